// One of the three aeration choices of the tank setup screen (none, air
// stone, outlet): a pop icon with the same picture on both faces and a caption
// that shows only while the icon is turned to its second face.
#pragma once

#include "media/sprite.h"
#include "ui/pop_icon.h"

class CSoundSet;

constexpr int kAerationChoiceCount = 3;

class CAerationChoice {
public:
    CAerationChoice();

    // index 0..2, the TankRecord aeration device it stands for.
    void Init(float screenWidth, float screenHeight, int index);
    // The icon, then the caption; the caller binds the sheet.
    void Draw(IDirect3DDevice8* device);
    // Window sound on entering. Returns hovered.
    int Hover(float x, float y, CSoundSet* sound);
    // A press inside flips the icon (when idle) and plays Decide. Returns the hit.
    int Click(float x, float y, CSoundSet* sound, DWORD now);
    // The icon's animation; the caption follows it while the second face shows.
    void Update(DWORD now);

    CPopIcon icon;
    CSprite caption;
    int hovered;
    int hoverChanged;
    int index;
};
