#include "ui/aeration_choice.h"

#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

struct AerationRow {
    sheet_layout::SheetRect icon;
    float x, y;
    sheet_layout::SheetRect caption;
    float captionX, captionY;
};

const AerationRow kRows[kAerationChoiceCount] = {
    {sheet_layout::kAeration[0], 57, 70, sheet_layout::kAerationNone, 65, 70},
    {sheet_layout::kAeration[1], 0, 127, sheet_layout::kAerationStone, 8, 119},
    {sheet_layout::kAeration[2], 57, 127, sheet_layout::kAerationFilter, 65, 119},
};

BYTE CaptionAlpha(const CPopIcon& icon) { return (BYTE)(int)(icon.GetScale() * 255.0f); }

}  // namespace

CAerationChoice::CAerationChoice() : hovered(0), hoverChanged(0), index(0) {}

void CAerationChoice::Init(float screenWidth, float screenHeight, int newIndex) {
    const AerationRow& row = kRows[newIndex];
    const PopIconLayoutRecord layout = {(float)row.icon.x, (float)row.icon.y, (float)row.icon.w, (float)row.icon.h,
                                        (float)row.icon.x, (float)row.icon.y, (float)row.icon.w, (float)row.icon.h,
                                        row.x, row.y, 0.0f};
    icon.Init(screenWidth, screenHeight, layout, 0xffffffff, 0, 0, 511.0f, 511.0f);
    const SpriteLayoutRecord text = {(float)row.caption.x, (float)row.caption.y, (float)row.caption.w,
                                     (float)row.caption.h, row.captionX, row.captionY, 0.0f, 0.0f, 21.0f};
    caption.Init(screenWidth, screenHeight, text, 0xffffffff, 511.0f, 511.0f);
    caption.SetAlpha(CaptionAlpha(icon));
    index = newIndex;
    hovered = 0;
    hoverChanged = 0;
}

void CAerationChoice::Draw(IDirect3DDevice8* device) {
    icon.Draw(device);
    caption.Draw(device);
}

int CAerationChoice::Hover(float x, float y, CSoundSet* sound) {
    const int hit = icon.HitTest(x, y);
    hoverChanged = hit != hovered;
    if (hoverChanged && hit && sound) sound->PlayEffect(SoundEffect::Window, 0);
    hovered = hit;
    return hit;
}

int CAerationChoice::Click(float x, float y, CSoundSet* sound, DWORD now) {
    const int hit = icon.HitTest(x, y);
    hoverChanged = hit != hovered;
    if (hit) {
        icon.Flip(now, 0);
        if (sound) sound->PlayEffect(SoundEffect::Decide, 0);
    }
    hovered = hit;
    return hit;
}

void CAerationChoice::Update(DWORD now) {
    // Tested before the update, so the caption sinks with the shrink that
    // starts a flip back and stays clear while the first face shows.
    const int flipped = icon.IsFlipped();
    icon.Update(now);
    if (flipped) caption.SetAlpha(CaptionAlpha(icon));
}
