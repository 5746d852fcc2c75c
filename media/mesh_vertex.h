// The vertex layout shared by fish bodies, their dynamic buffers, the morph
// key meshes and the food and algae quads: position, normal, one 2D texture
// coordinate set (FVF 0x112, 32 bytes).
#pragma once

#include "platform/win32_types.h"

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

static_assert(sizeof(MeshVertex) == 32, "MeshVertex is stored on file as 32 bytes");

// D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
constexpr DWORD MESHVERTEX_FVF = 0x112;
constexpr DWORD MESHVERTEX_STRIDE = 32;
