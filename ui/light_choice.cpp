#include "ui/light_choice.h"

#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

struct LightRow {
    sheet_layout::SheetRect icon;
    float x, y;
    sheet_layout::SheetRect caption;
};

// The captions stand at the icons' own positions, lowered by their offset.
const LightRow kRows[kLightChoiceCount] = {
    {sheet_layout::kLightOff, 0, 184, sheet_layout::kLightOffCaption},
    {sheet_layout::kLightOn, 57, 184, sheet_layout::kLightOnCaption},
};

BYTE CaptionAlpha(const CPopIcon& icon) { return (BYTE)(int)(icon.GetScale() * 255.0f); }

}  // namespace

CLightChoice::CLightChoice() : hovered(0), hoverChanged(0) {}

void CLightChoice::Init(float screenWidth, float screenHeight, int index) {
    const LightRow& row = kRows[index];
    const PopIconLayoutRecord layout = {(float)row.icon.x, (float)row.icon.y, (float)row.icon.w, (float)row.icon.h,
                                        (float)row.icon.x, (float)row.icon.y, (float)row.icon.w, (float)row.icon.h,
                                        row.x, row.y, 0.0f};
    icon.Init(screenWidth, screenHeight, layout, 0xffffffff, 0, 0, 511.0f, 511.0f);
    const SpriteLayoutRecord text = {(float)row.caption.x, (float)row.caption.y, (float)row.caption.w,
                                     (float)row.caption.h, row.x, row.y, 0.0f, 0.0f, 21.0f};
    caption.Init(screenWidth, screenHeight, text, 0xffffffff, 511.0f, 511.0f);
    caption.SetAlpha(CaptionAlpha(icon));
    hovered = 0;
    hoverChanged = 0;
}

void CLightChoice::Draw(IDirect3DDevice8* device) {
    icon.Draw(device);
    caption.Draw(device);
}

int CLightChoice::Hover(float x, float y, CSoundSet* sound) {
    const int hit = icon.HitTest(x, y);
    hoverChanged = hit != hovered;
    if (hoverChanged && hit && sound) sound->PlayEffect(SoundEffect::Window, 0);
    hovered = hit;
    return hit;
}

int CLightChoice::Click(float x, float y, CSoundSet* sound, DWORD now) {
    const int hit = icon.HitTest(x, y);
    hoverChanged = hit != hovered;
    if (hit) {
        icon.Flip(now, 0);
        if (sound) sound->PlayEffect(SoundEffect::Decide, 0);
    }
    hovered = hit;
    return hit;
}

void CLightChoice::Update(DWORD now) {
    // Tested before the update, so the caption sinks with the shrink that
    // starts a flip back and stays clear while the first face shows.
    const int flipped = icon.IsFlipped();
    icon.Update(now);
    if (flipped) caption.SetAlpha(CaptionAlpha(icon));
}
