// A text button at one of the two places of a confirmation (decide at the
// left, undo at the right): an untextured background that takes its style's
// hover colour and a text from sh02.
#pragma once

#include "media/sprite.h"

class CSoundSet;

constexpr int kTextButtonStyleCount = 2;
// (normal, hovered) background colour per style.
extern const DWORD g_textButtonColors[kTextButtonStyleCount][2];

class CTextButton : public CFadeSprite {
public:
    CTextButton();

    // index 0 (left) or 1 (right), style 0 or 1. Starts enabled.
    int Build(float screenWidth, float screenHeight, int index, int style);
    // Only when enabled: background untextured, then the text with the sheet.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet);
    // Only the flag: hover state and colour stay.
    void SetEnabled(int flag) { enabled = flag; }
    // Returns the hit (0 while disabled); the colour follows a change of the
    // hovered flag, with the Hover sound on entering.
    int Hover(float x, float y, CSoundSet* sound);
    // Returns the hit (0 while disabled); Decide for a press inside.
    int Click(float x, float y, CSoundSet* sound);
    int IsEnabled() const { return enabled; }
    int IsHovered() const { return hovered; }
    int HasHoverChanged() const { return hoverChanged; }

    CSprite text;
    int enabled;
    int hovered;
    int hoverChanged;
    int positionIndex;
    int style;

private:
    int Track(float x, float y);
};
