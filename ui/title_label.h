// The title picture of a menu screen at the top left, one of the seven title
// images of sh00 (the caller binds the sheet).
#pragma once

#include "media/sprite.h"
#include "media/transform.h"

// Image indices: 1 fish shop, 2 tank setup, 3 encyclopedia, 4 settings.
class CTitleLabel : public CTransform {
public:
    CTitleLabel();

    // Stores the position scaled to the screen. The picture itself always
    // stands at (144, 20). Returns 1.
    int Build(float screenWidth, float screenHeight, const D3DXVECTOR3& position, int image);
    void Draw(IDirect3DDevice8* device);
    // Moves the label and its picture to the point.
    void MoveTo(float x, float y, float z);

    CSprite title;
};
