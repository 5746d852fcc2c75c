/*
 * Each builder returns a finished file as a byte vector in memory, and no state is kept between
 * calls. TGA, BMP and DDS headers are appended field by field in file order through Put16 and
 * Put32, with no check that the stated size, depth or type fits the pixel bytes, so a caller can
 * make them disagree. Png and Jpeg hand rows to libpng and libjpeg and collect the encoded stream.
 * DeclareJpegSize patches such a stream afterwards and leaves its coded data as it was.
 */
#include "tests/support/image_files.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace imagefiles {

// Bits above the low 16 are dropped: 0x12345 is stored as 45 23.
void Put16(Bytes* b, uint32_t v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes* b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

Bytes Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t bpp, uint8_t descriptor, const Bytes& body) {
    // The type sits at offset 2; these 8 bytes and the 10 appended below make the 18.
    Bytes t = {0, 0, type, 0, 0, 0, 0, 0};
    Put16(&t, 0);
    Put16(&t, 0);
    Put16(&t, w);
    Put16(&t, h);
    t.push_back(bpp);
    t.push_back(descriptor);
    t.insert(t.end(), body.begin(), body.end());
    return t;
}

Bytes SolidTga(int w, int h, uint32_t argb) {
    Bytes body;
    for (int i = 0; i < w * h; ++i) Put32(&body, argb);
    // In descriptor 0x28, bit 5 puts the first row at the top and the low four bits declare 8
    // alpha bits. Put32 stores each pixel as B, G, R, A, the order TGA uses.
    return Tga(2, (uint16_t)w, (uint16_t)h, 32, 0x28, body);
}

Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& palette, const Bytes& pixels, uint32_t colorsUsed,
          uint32_t compression) {
    Bytes b = {'B', 'M'};
    // Pixels start after both headers and the palette: 256 entries of 4 bytes give 14 + 40 + 1024
    // = 1078.
    uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
    Put32(&b, offset + static_cast<uint32_t>(pixels.size()));
    Put32(&b, 0);
    Put32(&b, offset);
    Put32(&b, 40);
    Put32(&b, static_cast<uint32_t>(w));
    // A negative height keeps its two's complement bits, which BMP reads as rows stored top first:
    // -2 becomes 0xFFFFFFFE.
    Put32(&b, static_cast<uint32_t>(h));
    Put16(&b, 1);
    Put16(&b, bits);
    Put32(&b, compression);
    Put32(&b, static_cast<uint32_t>(pixels.size()));
    Put32(&b, 2835);
    Put32(&b, 2835);
    Put32(&b, colorsUsed);
    Put32(&b, 0);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes DdsHeader(uint32_t w, uint32_t h, uint32_t pfFlags, uint32_t fourcc, uint32_t bits, uint32_t r, uint32_t g,
                uint32_t b, uint32_t a, uint32_t caps2) {
    Bytes d = {'D', 'D', 'S', ' '};
    // The stated size leaves out the four magic bytes, hence 124 of the 128.
    Put32(&d, 124);
    Put32(&d, 0x100F);
    // DDS stores height before width, unlike the parameter order.
    Put32(&d, h);
    Put32(&d, w);
    Put32(&d, w * (bits / 8));  // pitch
    Put32(&d, 0);
    Put32(&d, 0);
    for (int i = 0; i < 11; ++i) Put32(&d, 0);
    Put32(&d, 32);
    Put32(&d, pfFlags);
    Put32(&d, fourcc);
    Put32(&d, bits);
    Put32(&d, r);
    Put32(&d, g);
    Put32(&d, b);
    Put32(&d, a);
    Put32(&d, 0x1000);
    Put32(&d, caps2);
    Put32(&d, 0);
    Put32(&d, 0);
    Put32(&d, 0);
    return d;
}

namespace {

// libpng calls this repeatedly with pieces of the stream; the io pointer is the vector given to
// png_set_write_fn.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void PngFlush(png_structp) {}

}  // namespace

Bytes Png(int w, int h, int colorType, int depth, bool interlace, const Bytes& pixels, const Bytes& palette,
          const Bytes& paletteAlpha) {
    int channels = colorType == PNG_COLOR_TYPE_RGBA         ? 4
                   : colorType == PNG_COLOR_TYPE_RGB        ? 3
                   : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                            : 1;
    // Rows are rounded up to whole bytes: 3 grey pixels at 4 bits are 12 bits, so 2 bytes.
    size_t rowBytes = (static_cast<size_t>(w) * channels * depth + 7) / 8;
    // Too few pixels would make the row pointers below run past the buffer; surplus bytes are
    // ignored.
    if (w <= 0 || h <= 0 || pixels.size() < rowBytes * h) return Bytes();
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must precede the calls that set up and
    // write the image.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, w, h, depth, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors(palette.size() / 3);
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    // The palette and its alpha must be set before png_write_info, which writes their chunks.
    if (!colors.empty()) png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(paletteAlpha.data()), static_cast<int>(paletteAlpha.size()),
                     nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = const_cast<png_bytep>(pixels.data()) + y * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes Jpeg(int w, int h, int components, const std::function<void(jpeg_compress_struct*)>& configure,
           const std::function<void(unsigned y, unsigned char* row)>& fill) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The standard handler ends the process on a fatal error, so a bad setting does not come back
    // as an empty result.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates and grows its own; the final pointer and size are
    // valid only after jpeg_finish_compress, and the caller frees it.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so it is set first; `configure` runs afterwards or
    // its choices would be overwritten.
    jpeg_set_defaults(&c);
    if (configure) configure(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * components);
    while (c.next_scanline < c.image_height) {
        // The row buffer is reused, so bytes `fill` leaves alone keep the previous row's values.
        fill(c.next_scanline, row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

int DeclareJpegSize(Bytes* jpg, uint16_t w, uint16_t h) {
    Bytes& j = *jpg;
    // The search starts after the two-byte start marker, and the bound keeps i + 8 inside the
    // data.
    for (size_t i = 2; i + 9 < j.size(); ++i) {
        if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2 || j[i + 1] == 0xC9)) {
            // After the marker come a two-byte length and one precision byte, then height and
            // width, high byte first: a width of 300 is stored as 01 2C.
            j[i + 5] = static_cast<uint8_t>(h >> 8);
            j[i + 6] = static_cast<uint8_t>(h);
            j[i + 7] = static_cast<uint8_t>(w >> 8);
            j[i + 8] = static_cast<uint8_t>(w);
            return 1;
        }
    }
    return 0;
}

}  // namespace imagefiles
