// Two further name lines of one of the eleven species, each after a small
// caption (sh05; the caller binds the sheet). The further species shows a
// placeholder on both lines until the tank's further-species flag was set
// when the plate was built.
#pragma once

#include "app/records.h"
#include "media/sprite.h"

class CSpeciesNamePlate {
public:
    CSpeciesNamePlate();

    // Captions at (x, y) and (x, y + 21), the lines at (x + 37, y + 1) and
    // (x + 37, y + 22). Every sprite has z 0; z is only kept for Rebuild.
    void Build(float screenWidth, float screenHeight, float x, float y, float z, int selected, int unlocked);
    void Rebuild(float screenWidth, float screenHeight);
    // Caption 1, caption 2, then both lines of the selected species.
    void Draw(IDirect3DDevice8* device);
    // The callers pass 0 to 10.
    void SetSelected(int species) { selected = species; }

    CSprite firstLines[kSpeciesCount];
    CSprite secondLines[kSpeciesCount];
    CSprite captions[2];
    D3DXVECTOR3 position;  // 640x480 units
    int selected;
    int unlocked;
};
