// The left (yes) or right (no) button of a confirmation at the bottom left of
// a menu screen: an untextured face that takes its style's hover colour, a
// frame always in the hover colour, and a label from sh00.
#pragma once

#include "media/sprite.h"
#include "ui/rect_outline.h"

class CSoundSet;

constexpr int kDialogButtonStyleCount = 4;
// (normal, hovered) face colour per style.
extern const DWORD g_dialogButtonColors[kDialogButtonStyleCount][2];

class CDialogButton : public CFadeSprite {
public:
    CDialogButton();

    // side 0 (decide) or 1 (refuse), style 0..3. Starts disabled.
    int Build(float screenWidth, float screenHeight, int side, int style);
    // Only when enabled: face and frame untextured, then the label with the sheet.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet);
    // Clears the hover flags and gives the face its normal colour.
    void SetEnabled(int flag);
    // Returns hovered (unchanged while disabled); Hover sound on entering.
    int Hover(float x, float y, CSoundSet* sound);
    // As Hover; a press inside plays Decide (side 0) or Refuse (side 1).
    int Click(float x, float y, CSoundSet* sound);
    int IsEnabled() const { return enabled; }
    int IsHovered() const { return hovered; }
    int HasHoverChanged() const { return hoverChanged; }

    CRectOutline outline;
    CSprite label;
    int decideSide;  // 1 for side 0
    int hovered;
    int hoverChanged;
    int enabled;
    int style;

private:
    int Track(float x, float y);
};
