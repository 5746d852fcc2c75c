// Small picture files built byte by byte for the texture loader's tests, its
// benchmark and the fuzz corpus: TGA, BMP and DDS headers, PNG and JPEG
// files written by their libraries, and a JPEG's declared size rewritten.
// Fields may lie on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct jpeg_compress_struct;

namespace imagefiles {

typedef std::vector<uint8_t> Bytes;

// Little-endian fields.
void Put16(Bytes* b, uint32_t v);
void Put32(Bytes* b, uint32_t v);

// An 18-byte TGA header without id or colour map, followed by `body`.
Bytes Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t bpp, uint8_t descriptor, const Bytes& body);
// A w x h TGA of one colour (0xAARRGGBB): 32 bits, top row first.
Bytes SolidTga(int w, int h, uint32_t argb);

// A BMP with the 40-byte info header: file header, info, palette, pixels.
Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& palette, const Bytes& pixels, uint32_t colorsUsed = 0,
          uint32_t compression = 0);

// The 128 bytes before a DDS file's pixels; the pitch is w * bits / 8.
Bytes DdsHeader(uint32_t w, uint32_t h, uint32_t pfFlags, uint32_t fourcc, uint32_t bits, uint32_t r, uint32_t g,
                uint32_t b, uint32_t a, uint32_t caps2 = 0);

// A w x h PNG of the colour type and bit depth from `pixels`, rows of
// (w * channels * depth + 7) / 8 bytes. A palette (3 bytes an entry) and its
// alpha entries are written when given. Empty when the library refuses.
Bytes Png(int w, int h, int colorType, int depth, bool interlace, const Bytes& pixels, const Bytes& palette = Bytes(),
          const Bytes& paletteAlpha = Bytes());

// A w x h JPEG of 1 (grey) or 3 (RGB) components. `configure` adjusts the
// compressor after its defaults (quality, coding, scans); `fill` writes the
// row of scanline y.
Bytes Jpeg(int w, int h, int components, const std::function<void(jpeg_compress_struct*)>& configure,
           const std::function<void(unsigned y, unsigned char* row)>& fill);

// Replaces the size in a JPEG's frame header (baseline, progressive or
// arithmetic); 0 when it has none.
int DeclareJpegSize(Bytes* jpg, uint16_t w, uint16_t h);

}  // namespace imagefiles
