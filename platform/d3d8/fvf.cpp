/*
 * Turns a vertex format code into byte offsets by walking the elements in Direct3D's fixed order,
 * from position to texture sets. One running offset gives each element its place and ends up as
 * the stride. The result is built in a local and copied out only on success.
 */
#include "platform/d3d8/fvf.h"

namespace platform {

bool DecodeFvf(DWORD fvf, FvfLayout* layout) {
    FvfLayout out;
    int offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: offset = 12; break;
    case D3DFVF_XYZRHW: out.rhw = true; offset = 16; break;
    case D3DFVF_XYZB1: out.blendWeights = 1; break;
    case D3DFVF_XYZB2: out.blendWeights = 2; break;
    case D3DFVF_XYZB3: out.blendWeights = 3; break;
    case D3DFVF_XYZB4: out.blendWeights = 4; break;
    case D3DFVF_XYZB5: out.blendWeights = 5; break;
    default: return false;
    }
    // Weights follow the three position floats, so XYZB2 ends at 12 + 4 * 2 = 20.
    if (out.blendWeights > 0) offset = 12 + 4 * out.blendWeights;
    if (fvf & D3DFVF_RESERVED0) return false;
    if (fvf & D3DFVF_NORMAL) {
        if (out.rhw) return false;
        out.normalOffset = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
        out.pointSizeOffset = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        out.diffuseOffset = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        out.specularOffset = offset;
        offset += 4;
    }
    out.texCount = (int)((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    if (out.texCount > 8) return false;
    for (int i = 0; i < out.texCount; ++i) {
        static const int kSizes[4] = {2, 3, 4, 1};
        // Each set has a two-bit code from bit 16 up, where 0 means two floats and 3 means one.
        // XYZ with a normal and one set of code 0 puts the set at 24 and gives a stride of 32.
        out.texSize[i] = kSizes[(fvf >> (16 + 2 * i)) & 3];
        out.texOffset[i] = offset;
        offset += 4 * out.texSize[i];
    }
    // Size bits of sets beyond the count, and the bits between the texture
    // count and the size fields, are not part of a valid code.
    DWORD sizeBits = fvf >> 16;
    if (out.texCount < 8 && (sizeBits >> (2 * out.texCount)) != 0) return false;
    if (fvf & 0x0000f000) return false;
    out.stride = offset;
    *layout = out;
    return true;
}

}  // namespace platform
