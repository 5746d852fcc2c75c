// One of the six tank-background choices of the tank setup screen: a square
// pop icon whose second face marks the chosen background. The screen drives
// the flips and updates the icon itself.
#pragma once

#include "ui/pop_icon.h"

class CSoundSet;

constexpr int kBackgroundChoiceCount = 6;

class CBackgroundChoice {
public:
    CBackgroundChoice();

    // index 0..5, the TankRecord background it stands for.
    void Init(float screenWidth, float screenHeight, int index);
    // The caller binds the sheet and sets the vertex format.
    void Draw(IDirect3DDevice8* device);
    // Window sound on entering. Returns hovered.
    int Hover(float x, float y, CSoundSet* sound);
    // A press inside flips the icon (when idle) and plays Decide. Returns the hit.
    int Click(float x, float y, CSoundSet* sound, DWORD now);

    CPopIcon icon;
    int hovered;
    int hoverChanged;
};
