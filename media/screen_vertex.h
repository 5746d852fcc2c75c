// The vertex of every 2D quad: pre-transformed position, colour, one texture
// coordinate pair (format D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1).
#pragma once

#include "platform/d3d8.h"

struct ScreenVertex {
    float x, y;  // back-buffer pixels
    float z;     // depth, 0 to 1
    float rhw;   // always 1.0
    DWORD diffuse;  // ARGB
    float u, v;
};

static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex is 28 bytes");

constexpr DWORD SCREEN_VERTEX_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x144
