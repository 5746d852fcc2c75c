/*
 * Draws and tracks an arrow whose enabled flag gates drawing, hovering and hit testing alike.
 * Hover keeps the last hit result and recolours the sprite only when that result changes, so its
 * sound plays once per entry. Init and SetEnabled put the arrow back to its normal colour.
 */
#include "ui/arrow_button.h"

#include "media/sound_set.h"

CArrowButton::CArrowButton() : hovered(0), hoverChanged(0), enabled(0) {}

int CArrowButton::Init(float screenWidth, float screenHeight, int variant) {
    // One right-pointing arrowhead; the minus reads it mirrored.
    const SpriteLayoutRecord layout = variant == 0
                                          ? SpriteLayoutRecord{404.0f, 325.0f, -19.0f, 23.0f, 203.0f, 312.0f,
                                                               0.0f, 0.0f, 0.0f}
                                          : SpriteLayoutRecord{385.0f, 325.0f, 19.0f, 23.0f, 312.0f, 312.0f,
                                                               0.0f, 0.0f, 0.0f};
    // The minus starts at texel 404 with width -19 and so ends at 385, the same span the plus
    // reads from 385 to 404.
    CSprite::Init(screenWidth, screenHeight, layout, kArrowButtonColors[0], 511.0f, 511.0f);
    hovered = 0;
    hoverChanged = 0;
    return 1;
}

void CArrowButton::Draw(IDirect3DDevice8* device) {
    if (enabled) CSprite::Draw(device);
}

int CArrowButton::Hover(float x, float y, CSoundSet* sound) {
    if (!enabled) return hovered;
    const int hit = CSprite::HitTest(x, y);
    hoverChanged = hit != hovered;
    if (hoverChanged) {
        hovered = hit;
        SetColor(kArrowButtonColors[hovered ? 1 : 0]);
        if (hit && sound) sound->PlayEffect(SoundEffect::Hover, 0);
    }
    return hovered;
}

int CArrowButton::HitTest(float x, float y) const { return enabled ? CSprite::HitTest(x, y) : 0; }

void CArrowButton::SetEnabled(int flag) {
    // Repeating the current flag must not clear a running hover, or the next Hover would play its
    // sound again.
    if (flag == enabled) return;
    enabled = flag;
    hovered = 0;
    hoverChanged = 0;
    SetColor(kArrowButtonColors[0]);
}
