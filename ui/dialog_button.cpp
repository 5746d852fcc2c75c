/*
 * Builds and runs one button of a yes/no pair, made of a coloured face, a frame and a label. Build
 * picks the place, label and press sound from the side and leaves the button disabled, so
 * SetEnabled has to follow before it draws or reacts. Hover and Click share Track, which updates
 * the hover flags and the face colour, and add their own sounds.
 */
#include "ui/dialog_button.h"

#include "media/sound_set.h"
#include "ui/sheet_layout.h"

const DWORD g_dialogButtonColors[kDialogButtonStyleCount][2] = {
    {0xffdacfda, 0xff50005a},
    {0xffd2d296, 0xff98a101},
    {0xffd7a0a0, 0xffa60000},
    {0xffe5936d, 0xffd64500},
};

CDialogButton::CDialogButton() : decideSide(0), hovered(0), hoverChanged(0), enabled(0), style(0) {}

int CDialogButton::Build(float screenWidth, float screenHeight, int side, int newStyle) {
    // The style indexes the colour table here and in later calls, so a value outside 0..3 falls
    // back to 0.
    style = (newStyle >= 0 && newStyle < kDialogButtonStyleCount) ? newStyle : 0;
    // The faces are 60 wide, so the left one spans 11..71 and the right one 103..163.
    const float x = side == 0 ? 11.0f : 103.0f;
    const float y = 448.0f;
    SpriteLayoutRecord face = {0.0f, 0.0f, 60.0f, 20.0f, x, y, 0.0f, 0.0f, 0.0f};
    CFadeSprite::Init(screenWidth, screenHeight, face, g_dialogButtonColors[style][0], 1.0f, 0);
    outline.Build(screenWidth, screenHeight, 60.0f, 20.0f, x, y, 0.0f, g_dialogButtonColors[style][1]);
    const sheet_layout::SheetRect r = side == 0 ? sheet_layout::kYes : sheet_layout::kNo;
    SpriteLayoutRecord text = {(float)r.x, (float)r.y, (float)r.w, (float)r.h,
                               side == 0 ? 29.0f : 122.0f, 452.0f, 0.0f, 0.0f, 0.0f};
    label.Init(screenWidth, screenHeight, text, 0xffffffff, 511.0f, 511.0f);
    decideSide = side == 0;
    hovered = 0;
    hoverChanged = 0;
    enabled = 0;
    return 1;
}

void CDialogButton::Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet) {
    if (!enabled) return;
    // Face and frame need the texture cleared, the label needs the sheet; the sheet stays bound on
    // return.
    device->SetTexture(0, nullptr);
    CSprite::Draw(device);
    outline.Draw(device);
    device->SetTexture(0, sheet);
    label.Draw(device);
}

// This resets the hover even when the flag is unchanged. Call it on a change only: repeated every
// frame, it would make each Hover inside count as a new entry and replay the sound.
void CDialogButton::SetEnabled(int flag) {
    enabled = flag;
    hovered = 0;
    hoverChanged = 0;
    SetColorKeepFade(g_dialogButtonColors[style][0]);
}

int CDialogButton::Track(float x, float y) {
    const int hit = CSprite::HitTest(x, y);
    hoverChanged = hit != hovered;
    hovered = hit;
    SetColorKeepFade(g_dialogButtonColors[style][hovered ? 1 : 0]);
    return hit;
}

int CDialogButton::Hover(float x, float y, CSoundSet* sound) {
    if (!enabled) return hovered;
    const int hit = Track(x, y);
    if (hoverChanged && hit && sound) {
        // Stopping first lets a new entry cut off a Hover effect that is still playing.
        sound->StopEffect(SoundEffect::Hover);
        sound->PlayEffect(SoundEffect::Hover, 0);
    }
    return hovered;
}

int CDialogButton::Click(float x, float y, CSoundSet* sound) {
    if (!enabled) return hovered;
    // Track stores the hit here too, so a press that arrives before any Hover leaves no entry
    // sound to play afterwards.
    const int hit = Track(x, y);
    if (hit && sound) sound->PlayEffect(decideSide ? SoundEffect::Decide : SoundEffect::Refuse, 0);
    return hovered;
}
