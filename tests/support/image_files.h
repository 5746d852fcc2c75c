// Small picture files built byte by byte for the texture loader's tests, its
// benchmark and the fuzz corpus: TGA, BMP and DDS headers, and a JPEG's
// declared size rewritten. Fields may lie on purpose.
#pragma once

#include <cstdint>
#include <vector>

namespace imagefiles {

typedef std::vector<uint8_t> Bytes;

// Little-endian fields.
void Put16(Bytes* b, uint32_t v);
void Put32(Bytes* b, uint32_t v);

// An 18-byte TGA header without id or colour map, followed by `body`.
Bytes Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t bpp, uint8_t descriptor, const Bytes& body);

// A BMP with the 40-byte info header: file header, info, palette, pixels.
Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& palette, const Bytes& pixels, uint32_t colorsUsed = 0,
          uint32_t compression = 0);

// The 128 bytes before a DDS file's pixels; the pitch is w * bits / 8.
Bytes DdsHeader(uint32_t w, uint32_t h, uint32_t pfFlags, uint32_t fourcc, uint32_t bits, uint32_t r, uint32_t g,
                uint32_t b, uint32_t a, uint32_t caps2 = 0);

// Replaces the size in a JPEG's frame header (baseline, progressive or
// arithmetic); 0 when it has none.
int DeclareJpegSize(Bytes* jpg, uint16_t w, uint16_t h);

}  // namespace imagefiles
