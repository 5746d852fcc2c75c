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

// A picture needs no more file bytes than this many texels per byte up to
// kFreeCompressedTexels: deflate packs at most about 1032 bytes into one, and
// a one-bit PNG holds 8 texels per byte, so only a bomb comes near 8000. A
// JPEG is counted in texels times scans, since every scan of a progressive
// file passes over the whole picture.
constexpr uint64_t kFreeCompressedTexels = 1ull << 20;
constexpr uint64_t kPngTexelsPerByte = 1024;
constexpr uint64_t kFreeJpegTexelScans = 1ull << 24;
constexpr uint64_t kJpegTexelScansPerByte = 1024;

// What the texture being loaded may take: its largest side (the device's
// largest texture) and its texel count (the texture memory left).
struct ImageLimits {
    uint32_t maxSide = kMaxImageSide;
    uint64_t maxTexels = kMaxImageTexels;
};

// Sets the limits for the decodes of this thread until the returned scope
// ends.
class ScopedImageLimits {
public:
    explicit ScopedImageLimits(const ImageLimits& limits);
    ~ScopedImageLimits();
    ScopedImageLimits(const ScopedImageLimits&) = delete;
    ScopedImageLimits& operator=(const ScopedImageLimits&) = delete;

private:
    ImageLimits previous_;
};

// True when a width x height picture fits the current limits; otherwise
// false with the reason recorded (see SetLoadError).
bool ImageWithinLimits(uint64_t width, uint64_t height);

// The reason the last texture load of this thread failed, for
// D3DXGetLastLoadError; printf-style.
void SetLoadError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ClearLoadError();
const char* LoadError();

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
