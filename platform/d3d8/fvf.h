// Flexible-vertex-format decoding: where each element of a vertex lies.
#pragma once

#include "platform/d3d8.h"

namespace platform {

struct FvfLayout {
    bool rhw = false;          // pre-transformed screen position (x, y, z, rhw)
    int positionOffset = 0;    // always 0
    int blendWeights = 0;      // floats after the position (XYZB1..5)
    int normalOffset = -1;     // -1 when absent
    int pointSizeOffset = -1;
    int diffuseOffset = -1;    // D3DCOLOR
    int specularOffset = -1;   // D3DCOLOR
    int texCount = 0;
    int texOffset[8] = {};
    int texSize[8] = {};       // floats per set, 1 to 4
    int stride = 0;            // bytes per vertex
};

// Decodes an FVF code. False when it has no position, unknown bits or more
// than eight texture sets; `layout` is then left unspecified.
bool DecodeFvf(DWORD fvf, FvfLayout* layout);

}  // namespace platform
