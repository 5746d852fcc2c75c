// Image file decoding for the D3DX texture loaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx8.h"

namespace platform {
namespace d3dx {

// Largest width or height accepted, and the largest texel count: a header
// claiming more is treated as damaged rather than allocated.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImageTexels = 1ull << 26;

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first
    D3DFORMAT fileFormat = D3DFMT_UNKNOWN;
    D3DXIMAGE_FILEFORMAT fileType = D3DXIFF_BMP;
};

// Recognises the file by its content (DDS, PNG, JPEG, BMP, else TGA) and
// decodes it. Images without alpha come out with alpha 255. D3D_OK, or
// D3DXERR_INVALIDDATA for damaged, truncated or unsupported data.
HRESULT DecodeImage(const uint8_t* data, size_t size, DecodedImage* out);

HRESULT DecodeDds(const uint8_t* data, size_t size, DecodedImage* out);
HRESULT DecodeTga(const uint8_t* data, size_t size, DecodedImage* out);
HRESULT DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out);
HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage* out);
HRESULT DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out);

// True when width x height is within the limits above (and not empty).
bool ImageSizeAcceptable(uint64_t width, uint64_t height);

}  // namespace d3dx
}  // namespace platform
