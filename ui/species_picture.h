// The picture of one of the eleven species (sh05; the caller binds the
// sheet). The further species is a black silhouette until the tank's
// further-species flag was set when the picture was built.
#pragma once

#include "app/records.h"
#include "media/sprite.h"

class CSpeciesPicture {
public:
    CSpeciesPicture();

    // Every sprite has z 0; z is only kept for Rebuild.
    void Build(float screenWidth, float screenHeight, const D3DXVECTOR3& position, int selected, int unlocked);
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

// A sprite of an interface sheet at (x, y) in 640x480 units, z 0, addressed
// with a texture size of 511.
void BuildSheetSprite(CSprite* sprite, float screenWidth, float screenHeight, int texelX, int texelY,
                      int width, int height, float x, float y, DWORD color);
