#include "ui/light_choice.h"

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

void CCaptionedChoice::InitCaptioned(float screenWidth, float screenHeight, const sheet_layout::SheetRect& picture,
                                     float x, float y, const sheet_layout::SheetRect& text, float captionX,
                                     float captionY) {
    InitIcon(screenWidth, screenHeight, picture, picture, x, y);
    const SpriteLayoutRecord layout = {(float)text.x, (float)text.y, (float)text.w, (float)text.h,
                                       captionX, captionY, 0.0f, 0.0f, 21.0f};
    caption.Init(screenWidth, screenHeight, layout, 0xffffffff, 511.0f, 511.0f);
    caption.SetAlpha(CaptionAlpha(icon));
}

void CCaptionedChoice::Draw(IDirect3DDevice8* device) {
    icon.Draw(device);
    caption.Draw(device);
}

void CCaptionedChoice::Update(DWORD now) {
    // Tested before the update, so the caption sinks with the shrink that
    // starts a flip back and stays clear while the first face shows.
    const int flipped = icon.IsFlipped();
    icon.Update(now);
    if (flipped) caption.SetAlpha(CaptionAlpha(icon));
}

void CLightChoice::Init(float screenWidth, float screenHeight, int index) {
    const LightRow& row = kRows[index];
    InitCaptioned(screenWidth, screenHeight, row.icon, row.x, row.y, row.caption, row.x, row.y);
}
