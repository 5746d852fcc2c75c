/*
 * Joins a face sprite, a glow sprite and a hit rectangle into one button. Hover and Click both go
 * through TestPoint, which records whether the pointer is inside and whether that just changed;
 * ShowHoverChange then turns a change into colour, glow and sound. Init has to run first, as it
 * sets the hit area and enables the button.
 */
#include "media/corner_button.h"

#include "media/sound_set.h"

CCornerButton::CCornerButton() : colors{0, 0}, hovered(0), changed(0), enabled(0) {
    area.left = area.right = area.top = area.bottom = 0.0f;
}

void CCornerButton::Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& faceLayout,
                         const SpriteLayoutRecord& glowLayout, const DWORD newColors[2]) {
    colors[0] = newColors[0];
    colors[1] = newColors[1];
    face.Init(screenWidth, screenHeight, faceLayout, colors[0], 1.0f, 0);
    glow.Init(screenWidth, screenHeight, glowLayout, colors[1], 0.0f, 0);
    if (faceLayout.screenX < 320.0f)
        area.Init(screenWidth, screenHeight, 0.0f, 410.0f, 160.0f, 70.0f);
    else
        area.Init(screenWidth, screenHeight, 480.0f, 410.0f, 160.0f, 70.0f);
    hovered = 0;
    changed = 0;
    enabled = 1;
}

void CCornerButton::Update(DWORD now) {
    face.Update(now);
    glow.Update(now);
}

void CCornerButton::Draw(IDirect3DDevice8* device) {
    face.Draw(device);
    glow.Draw(device);
}

void CCornerButton::TestPoint(float x, float y, int* inside) {
    *inside = area.Contains(x, y);
    // Compared before hovered is overwritten; in the other order changed would always be 0.
    changed = *inside != hovered;
    hovered = *inside;
}

void CCornerButton::ShowHoverChange(CSoundSet* sound, DWORD now, int withSound) {
    face.SetColorKeepFade(colors[hovered ? 1 : 0]);
    if (hovered) {
        glow.StartPulse(now);
        if (withSound && sound) sound->PlayEffect(SoundEffect::Hover, 0);
    } else {
        glow.FadeOut(now, 0);
    }
}

int CCornerButton::Hover(float x, float y, CSoundSet* sound, DWORD now) {
    if (!enabled) return 0;
    int inside;
    TestPoint(x, y, &inside);
    // Without this exit the pulse and the Hover sound would start again on every call while the
    // pointer rests inside.
    if (!changed) return hovered;
    ShowHoverChange(sound, now, 1);
    return hovered;
}

int CCornerButton::Click(float x, float y, CSoundSet* sound, DWORD now) {
    if (!enabled) return 0;
    int inside;
    TestPoint(x, y, &inside);
    if (inside && sound) sound->PlayEffect(SoundEffect::Decide, 0);
    // A press can also be the first contact with the button, so the look is updated here too, but
    // with sound off so that Hover does not play over Decide.
    if (changed) ShowHoverChange(sound, now, 0);
    return inside;
}

void CCornerButton::Show(DWORD now) { face.FadeIn(now); }
