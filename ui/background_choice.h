// One of the six tank-background choices of the tank setup screen: a square
// pop icon whose second face marks the chosen background. The screen drives
// the flips and updates the icon itself.
//
// CPopChoice is the pop icon with hover and press handling that the
// background, light and aeration choices share.
#pragma once

#include "ui/pop_icon.h"
#include "ui/sheet_layout.h"

class CSoundSet;

constexpr int kBackgroundChoiceCount = 6;

class CPopChoice {
public:
    CPopChoice();

    // Window sound on entering. Returns hovered.
    int Hover(float x, float y, CSoundSet* sound);
    // A press inside flips the icon (when idle) and plays Decide. Returns the hit.
    int Click(float x, float y, CSoundSet* sound, DWORD now);

    CPopIcon icon;
    int hovered;
    int hoverChanged;

protected:
    // The icon with faces `first` and `second` at (x, y); clears the hover.
    void InitIcon(float screenWidth, float screenHeight, const sheet_layout::SheetRect& first,
                  const sheet_layout::SheetRect& second, float x, float y);
};

class CBackgroundChoice : public CPopChoice {
public:
    // index 0..5, the TankRecord background it stands for.
    void Init(float screenWidth, float screenHeight, int index);
    // The caller binds the sheet and sets the vertex format.
    void Draw(IDirect3DDevice8* device);
};
