/*
 * Combines an inherited background sprite with a separate text sprite and keeps the hover state
 * that links them to the mouse. Build must run first, since it places both and enables the button.
 * Hover and Click share one hit test on the background, so the text's own extent has no effect on
 * it.
 */
#include "ui/text_button.h"

#include "media/sound_set.h"
#include "ui/sheet_layout.h"

const DWORD g_textButtonColors[kTextButtonStyleCount][2] = {
    {0xffd7a0a0, 0xffa60000},
    {0xffe5936d, 0xffd64500},
};

CTextButton::CTextButton() : enabled(0), hovered(0), hoverChanged(0), positionIndex(0), style(0) {}

int CTextButton::Build(float screenWidth, float screenHeight, int index, int newStyle) {
    // An unknown style falls back to 0, which keeps every later lookup in the colour table within
    // bounds.
    style = (newStyle >= 0 && newStyle < kTextButtonStyleCount) ? newStyle : 0;
    positionIndex = index ? 1 : 0;
    const sheet_layout::SheetRect r = positionIndex == 0 ? sheet_layout::kDecide : sheet_layout::kUndo;
    SpriteLayoutRecord label = {(float)r.x, (float)r.y, (float)r.w, (float)r.h,
                                positionIndex == 0 ? 19.0f : 111.0f, 452.0f, 0.0f, 0.0f, 0.0f};
    text.Init(screenWidth, screenHeight, label, 0xffffffff, 511.0f, 511.0f);
    SpriteLayoutRecord background = {0.0f, 0.0f, 60.0f, 20.0f, positionIndex == 0 ? 12.0f : 103.0f, 448.0f,
                                     0.0f, 0.0f, 0.0f};
    CFadeSprite::Init(screenWidth, screenHeight, background, g_textButtonColors[style][0], 1.0f, 0);
    hovered = 0;
    hoverChanged = 0;
    enabled = 1;
    return 1;
}

void CTextButton::Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet) {
    if (!enabled) return;
    // The background must be drawn with no texture bound, and before the text, which would
    // otherwise be covered.
    device->SetTexture(0, nullptr);
    CSprite::Draw(device);
    device->SetTexture(0, sheet);
    text.Draw(device);
}

int CTextButton::Track(float x, float y) {
    const int hit = CSprite::HitTest(x, y);
    // The flag holds for one call only: a second call with the same hit clears it.
    hoverChanged = hit != hovered;
    hovered = hit;
    return hit;
}

int CTextButton::Hover(float x, float y, CSoundSet* sound) {
    if (!enabled) return 0;
    const int hit = Track(x, y);
    // Acting only on a change keeps the sound from restarting on each call while the pointer rests
    // inside.
    if (hoverChanged) {
        SetColorKeepFade(g_textButtonColors[style][hovered ? 1 : 0]);
        if (hit && sound) sound->PlayEffect(SoundEffect::Hover, 0);
    }
    return hit;
}

int CTextButton::Click(float x, float y, CSoundSet* sound) {
    if (!enabled) return 0;
    const int hit = Track(x, y);
    if (hit && sound) sound->PlayEffect(SoundEffect::Decide, 0);
    return hit;
}
