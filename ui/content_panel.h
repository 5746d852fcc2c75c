// An opaque white rectangle over the left part of the middle band (0..426 x
// 70..411 in 640x480 units), drawn untextured.
#pragma once

#include "media/screen_vertex.h"
#include "media/transform.h"

class CContentPanel : public CTransform {
public:
    CContentPanel();

    void Build(float screenWidth, float screenHeight);
    void Draw(IDirect3DDevice8* device);

    ScreenVertex vertices[4];  // TL, TR, BL, BR
};

// Fills a TL, TR, BL, BR quad of 640x480 units, scaled to the screen.
void BuildPanelQuad(ScreenVertex* quad, float screenWidth, float screenHeight, float left, float top,
                    float right, float bottom, float z, DWORD color);
