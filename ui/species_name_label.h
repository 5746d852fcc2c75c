// The name of one of the eleven species in one line (sh02; the caller binds
// the sheet). The further species shows a placeholder until the tank's
// further-species flag was set when the label was built.
#pragma once

#include "app/records.h"
#include "media/sprite.h"

class CSpeciesNameLabel {
public:
    CSpeciesNameLabel();

    // Every sprite has z 0; z is only kept for Rebuild.
    void Build(float screenWidth, float screenHeight, float x, float y, float z, int selected, int unlocked);
    void Rebuild(float screenWidth, float screenHeight);
    // The selected species only.
    void Draw(IDirect3DDevice8* device);
    // The callers pass 0 to 10.
    void SetSelected(int species) { selected = species; }

    CSprite sprites[kSpeciesCount];
    D3DXVECTOR3 position;  // 640x480 units
    int selected;
    int unlocked;
};
