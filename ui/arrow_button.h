// The minus and plus arrows beside the fish shop's count: one arrowhead of
// sh00, mirrored for the minus. Disabled until its owner enables it.
#pragma once

#include "media/sprite.h"

class CSoundSet;

constexpr DWORD kArrowButtonColors[2] = {0xffc8c8c8, 0xffa60000};  // normal, hovered

class CArrowButton : public CSprite {
public:
    // Starts disabled and not hovered.
    CArrowButton();

    // variant 0 minus (mirrored), 1 plus. Clears the hover flags; leaves the
    // enabled flag alone.
    int Init(float screenWidth, float screenHeight, int variant);
    // Only when enabled; the caller binds the sheet.
    void Draw(IDirect3DDevice8* device);
    // While enabled, a change of the hovered flag sets the colour, with the
    // Hover sound on entering. Returns hovered.
    int Hover(float x, float y, CSoundSet* sound);
    // The sprite's inclusive test while enabled, else 0. No sound.
    int HitTest(float x, float y) const;
    // Only a change: clears the hover flags and sets the normal colour.
    void SetEnabled(int flag);
    int IsEnabled() const { return enabled; }
    int IsHovered() const { return hovered; }
    int HasHoverChanged() const { return hoverChanged; }

    int hovered;
    int hoverChanged;
    int enabled;
};
