#include "tests/support/image_files.h"

#include <cstddef>

namespace imagefiles {

void Put16(Bytes* b, uint32_t v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes* b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

Bytes Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t bpp, uint8_t descriptor, const Bytes& body) {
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

Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& palette, const Bytes& pixels, uint32_t colorsUsed,
          uint32_t compression) {
    Bytes b = {'B', 'M'};
    uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
    Put32(&b, offset + static_cast<uint32_t>(pixels.size()));
    Put32(&b, 0);
    Put32(&b, offset);
    Put32(&b, 40);
    Put32(&b, static_cast<uint32_t>(w));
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
    Put32(&d, 124);
    Put32(&d, 0x100F);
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

int DeclareJpegSize(Bytes* jpg, uint16_t w, uint16_t h) {
    Bytes& j = *jpg;
    for (size_t i = 2; i + 9 < j.size(); ++i) {
        if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2 || j[i + 1] == 0xC9)) {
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
