// Image file decoding for the D3DX texture loaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx8.h"

namespace platform {
namespace d3dx {

// Largest width or height accepted (the device's largest texture), and the
// largest texel count: a header claiming more is treated as damaged rather
// than allocated. The uncompressed and run-length formats are further bound
// by the bytes they hold; PNG and JPEG can declare a huge picture in a few
// bytes, so they are held to a texture of 4096 x 4096 texels.
constexpr uint32_t kMaxImageSide = 8192;
constexpr uint64_t kMaxImageTexels = 1ull << 26;
constexpr uint64_t kMaxCompressedImageTexels = 1ull << 24;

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
// The same for PNG and JPEG, whose size the file length does not bound.
bool CompressedImageSizeAcceptable(uint64_t width, uint64_t height);

}  // namespace d3dx
}  // namespace platform
