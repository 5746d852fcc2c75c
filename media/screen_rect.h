// A rectangular hit area in back-buffer pixels, built from a 640x480 layout
// rectangle. Unlike a sprite's hit test it is half-open.
#pragma once

#include "platform/d3dx8.h"

class CScreenRect {
public:
    // rect: x, y, width, height in layout units.
    void Init(float screenWidth, float screenHeight, const float rect[4]);
    void Init(float screenWidth, float screenHeight, float x, float y, float w, float h);
    // left <= x < right and top <= y < bottom.
    int Contains(float x, float y) const;
    void GetOrigin(D3DXVECTOR3* out) const;
    // Only the second component, the height, is meaningful to its users.
    void GetSize(D3DXVECTOR2* out) const;

    float left;
    float right;
    float top;
    float bottom;
};
