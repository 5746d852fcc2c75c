// The backdrop of the menu screens: three horizontal bands (top 0-70, middle
// 70-411, bottom 411-480 in 640x480 units) in one triangle strip. The caller
// sets the vertex format and unbinds the texture.
#pragma once

#include "media/screen_vertex.h"

// The bands in 640x480 units, filled once before the entry point runs.
extern const ScreenVertex g_screenBandTemplate[16];
// Colour rows of (top, middle, bottom).
extern const DWORD g_screenBandColors[3][3];

enum ScreenBandMode {
    ScreenBandsWhiteFrame = 0,  // white top and bottom, translucent black middle
    ScreenBandsDarkFrame = 1,   // the reverse
    ScreenBandsAllWhite = 2,
};

class CScreenBands {
public:
    // mode is a ScreenBandMode.
    void Build(float screenWidth, float screenHeight, int mode);
    // 14 triangles; those joining the bands have no area.
    void Draw(IDirect3DDevice8* device);

    ScreenVertex vertices[16];
};
