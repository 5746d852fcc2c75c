#include "ui/screen_bands.h"

namespace {

constexpr ScreenVertex BandVertex(float x, float y) { return ScreenVertex{x, y, 0.99f, 1.0f, 0, 0.0f, 0.0f}; }

}  // namespace

// Each band's quad is TL, TR, BL, BR; the repeated vertices between them
// carry the strip from one band to the next.
const ScreenVertex g_screenBandTemplate[16] = {
    BandVertex(0, 0),     BandVertex(640, 0),   BandVertex(0, 70),    BandVertex(640, 70),
    BandVertex(640, 70),  BandVertex(0, 70),    BandVertex(0, 70),    BandVertex(640, 70),
    BandVertex(0, 411),   BandVertex(640, 411), BandVertex(640, 411), BandVertex(0, 411),
    BandVertex(0, 411),   BandVertex(640, 411), BandVertex(0, 480),   BandVertex(640, 480),
};

const DWORD g_screenBandColors[3][3] = {
    {0x70000000, 0xffffffff, 0x70000000},
    {0xffffffff, 0x70000000, 0xffffffff},
    {0xffffffff, 0xffffffff, 0xffffffff},
};

void CScreenBands::Build(float screenWidth, float screenHeight, int mode) {
    const float r = screenWidth / 640.0f;
    const float s = screenHeight / 480.0f;
    // Modes 0 and 1 take each other's row; mode 2 keeps its own.
    int row = mode == 2 ? 2 : (mode ^ 1);
    if (row < 0 || row > 2) row = 2;
    for (int i = 0; i < 16; ++i) {
        ScreenVertex& v = vertices[i];
        v = g_screenBandTemplate[i];
        v.x *= r;
        v.y *= s;
        const int band = i < 5 ? 0 : (i < 10 ? 1 : 2);
        v.diffuse = g_screenBandColors[row][band];
    }
}

void CScreenBands::Draw(IDirect3DDevice8* device) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 14, vertices, sizeof(ScreenVertex));
}
