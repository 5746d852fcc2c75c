// DDS, TGA and BMP decoding, and the content sniffing in front of all
// decoders. Every size, pitch, palette count and packet is checked against
// the bytes present before it is used, and a picture is allocated only once
// the file is known to hold the bytes its declared size needs.
#include "platform/d3dx8/image_decode.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace platform {
namespace d3dx {
namespace {

// Both readers take single bytes, so the pointer needs no alignment and the host's byte order does
// not matter. They check nothing: the caller must know that 2 or 4 bytes are present.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    // Each byte is widened before its shift, because a plain int shifted by 24 would run into the
    // sign bit for bytes of 0x80 and up.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One copy per thread, starting at the defaults of ImageLimits. Only ScopedImageLimits changes it,
// and ImageWithinLimits reads it.
thread_local ImageLimits t_limits;
// Starts zeroed, so LoadError gives an empty string on a thread that has recorded nothing.
thread_local char t_loadError[160];

// Applies the fixed ceiling first, then the limits set for this thread, and only then sizes the
// pixel buffer. A refusal by either test records its reason.
bool Allocate(DecodedImage* out, uint32_t width, uint32_t height) {
    if (!ImageSizeAcceptable(width, height)) {
        SetLoadError("image too large (%ux%u)", width, height);
        return false;
    }
    if (!ImageWithinLimits(width, height)) return false;
    out->width = width;
    out->height = height;
    // Clearing first makes resize zero every texel and spares it from copying old ones when the
    // buffer grows.
    out->argb.clear();
    try {
        out->argb.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        // No reason is recorded here, and width and height are already set. DecodeImage supplies a
        // general message and resets the size.
        return false;
    }
    return true;
}

// Extracts a channel by its bit mask and scales it to 8 bits.
struct MaskChannel {
    // For a mask of 0x07E0 the constructor finds shift 5 (the lowest set bit) and bits 6 (the run
    // of ones from there).
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit MaskChannel(uint32_t m) : mask(m) {
        // A zero mask has no set bit to stop the first loop below, so it must leave here, with
        // bits still 0.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    // An absent channel yields `missing`: the decoders pass 255 for alpha, so pictures without
    // alpha come out opaque, and 0 for the colours.
    uint32_t Extract(uint32_t pixel, uint32_t missing) const {
        if (!mask) return missing;
        uint32_t v = (pixel & mask) >> shift;
        // Shifting a 32-bit value by 32 is undefined, so a full-width mask gets its maximum
        // directly.
        uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        // Wide channels keep their top eight bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
        if (bits >= 8) return v >> (bits - 8);
        // Adding max / 2 rounds to nearest. For a 5-bit 16 this is (16 * 255 + 15) / 31 = 132, and
        // 31 gives exactly 255.
        return (v * 255 + max / 2) / max;
    }
};

// ----------------------------------------------------------------------------
// DDS

constexpr uint32_t kDdsHeaderSize = 124;
// In DecodeDds the kDdpf bits are tested against the pixel format flags at h + 76, kDdsdPitch
// against the header flags at h + 4, and the kDdsCaps2 bits against h + 108.
constexpr uint32_t kDdpfAlphaPixels = 0x1;
constexpr uint32_t kDdpfFourCC = 0x4;
constexpr uint32_t kDdpfRgb = 0x40;
constexpr uint32_t kDdsdPitch = 0x8;
constexpr uint32_t kDdsCaps2Cubemap = 0x200;
constexpr uint32_t kDdsCaps2Volume = 0x200000;

// Repeats the top bits of each channel in its empty low bits, so that full scale reaches 255:
// green 63 gives 252 | 3 = 255, red 16 gives 128 | 4 = 132. The top byte stays 0, and the caller
// adds alpha.
uint32_t Expand565(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

// Blends the three colour bytes separately and leaves the alpha byte 0. The weights must add up to
// div, or a channel could spill into its neighbour. Division truncates: 255 and 0 with weights 2
// and 1 over 3 give 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / div) << shift;
    }
    return out;
}

// Decodes one 8-byte colour block into 16 ARGB texels. DXT1 blocks with
// c0 <= c1 have three colours and transparent black.
void DecodeColorBlock(const uint8_t* b, bool dxt1, uint32_t texels[16]) {
    // The order of the raw 16-bit values selects the palette mode, so they are kept beside their
    // expanded colours.
    uint16_t c0 = Le16(b), c1 = Le16(b + 2);
    uint32_t rgb0 = Expand565(c0), rgb1 = Expand565(c1);
    uint32_t palette[4];
    palette[0] = 0xFF000000u | rgb0;
    palette[1] = 0xFF000000u | rgb1;
    // The other DXT codes carry alpha in a block of their own, so they use four colours whatever
    // the order of c0 and c1.
    if (!dxt1 || c0 > c1) {
        palette[2] = 0xFF000000u | Mix(rgb0, rgb1, 2, 1, 3);
        palette[3] = 0xFF000000u | Mix(rgb0, rgb1, 1, 2, 3);
    } else {
        palette[2] = 0xFF000000u | Mix(rgb0, rgb1, 1, 1, 2);
        palette[3] = 0x00000000u;
    }
    // Two bits per texel, lowest bits first, left to right and then down. A low byte of 0xE4 (11
    // 10 01 00) gives the first row palette entries 0, 1, 2, 3.
    uint32_t bits = Le32(b + 4);
    for (int i = 0; i < 16; ++i) texels[i] = palette[(bits >> (2 * i)) & 3];
}

// The block size of a DXT four-character code, 0 for any other code.
size_t DxtBlockSize(uint32_t fourcc) {
    // DXT1 has only the 8-byte colour block; the others put 8 bytes of alpha in front of it. The 0
    // for other codes is how DecodeDds rejects them.
    if (fourcc == MAKEFOURCC('D', 'X', 'T', '1')) return 8;
    if (fourcc == MAKEFOURCC('D', 'X', 'T', '2') || fourcc == MAKEFOURCC('D', 'X', 'T', '3') ||
        fourcc == MAKEFOURCC('D', 'X', 'T', '4') || fourcc == MAKEFOURCC('D', 'X', 'T', '5'))
        return 16;
    return 0;
}

// Partial blocks count as whole ones: 5 x 5 texels need 2 x 2 blocks, 32 bytes in DXT1. The sides
// must have passed ImageSizeAcceptable, so that adding 3 cannot wrap.
uint64_t DxtBytes(uint32_t width, uint32_t height, size_t blockSize) {
    return static_cast<uint64_t>((width + 3) / 4) * ((height + 3) / 4) * blockSize;
}

// `out` is allocated and `size` holds DxtBytes of its size.
HRESULT DecodeDxt(const uint8_t* data, size_t size, uint32_t fourcc, DecodedImage* out) {
    bool dxt1 = fourcc == MAKEFOURCC('D', 'X', 'T', '1');
    // DXT2 shares its bit layout with DXT3, and DXT4 with DXT5, so each pair takes one path.
    bool dxt3 = fourcc == MAKEFOURCC('D', 'X', 'T', '3') || fourcc == MAKEFOURCC('D', 'X', 'T', '2');
    bool dxt5 = fourcc == MAKEFOURCC('D', 'X', 'T', '5') || fourcc == MAKEFOURCC('D', 'X', 'T', '4');
    if (!dxt1 && !dxt3 && !dxt5) return D3DXERR_INVALIDDATA;
    uint32_t bw = (out->width + 3) / 4, bh = (out->height + 3) / 4;
    size_t blockSize = dxt1 ? 8 : 16;
    if (DxtBytes(out->width, out->height, blockSize) > size) return D3DXERR_INVALIDDATA;

    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            // Blocks are stored row by row without padding between block rows.
            const uint8_t* block = data + (static_cast<size_t>(by) * bw + bx) * blockSize;
            uint32_t texels[16];
            // In a 16-byte block the colours are the second half; the alpha code below reads the
            // first half. The colours must be decoded first, since alpha is then written over the
            // opaque value they came with.
            DecodeColorBlock(dxt1 ? block : block + 8, dxt1, texels);
            if (dxt3) {
                for (int i = 0; i < 16; ++i) {
                    // Four bits of alpha per texel, low nibble first. Multiplying by 17 spreads 0
                    // to 15 over 0 to 255: 8 becomes 136, 15 becomes 255.
                    uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 0xF;
                    texels[i] = (texels[i] & 0x00FFFFFFu) | ((a * 17) << 24);
                }
            } else if (dxt5) {
                uint32_t a0 = block[0], a1 = block[1];
                uint32_t alphas[8] = {a0, a1};
                // As with the DXT1 colours, the order of the two end values picks the mode. Here
                // six steps lie between them: for 255 and 0 the first is 6 * 255 / 7 = 218 and the
                // last 255 / 7 = 36.
                if (a0 > a1) {
                    for (int i = 1; i < 7; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                } else {
                    // Only four steps here, which frees two entries for exact 0 and 255. For a0 =
                    // 0 and a1 = 100 the steps are 20, 40, 60 and 80.
                    for (int i = 1; i < 5; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                    alphas[6] = 0;
                    alphas[7] = 255;
                }
                // Sixteen 3-bit indices fill 48 bits and cross byte borders (texel 2 uses bits 6
                // to 8), so the six bytes are joined into one 64-bit value first.
                uint64_t bits = 0;
                for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i) {
                    uint32_t a = alphas[(bits >> (3 * i)) & 7];
                    texels[i] = (texels[i] & 0x00FFFFFFu) | (a << 24);
                }
            }
            for (int i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Blocks on the right and bottom edges can reach past the picture, and those
                // texels are dropped. In a picture 5 wide, the second block of a row supplies only
                // column 4.
                if (x < out->width && y < out->height) out->argb[static_cast<size_t>(y) * out->width + x] = texels[i];
            }
        }
    }
    // The D3DFMT_DXT values are the four-character codes themselves, so the cast is enough.
    out->fileFormat = static_cast<D3DFORMAT>(fourcc);
    return D3D_OK;
}

// Only reports which format the file used; the texels have been converted to ARGB regardless. An
// unlisted mask layout gives D3DFMT_UNKNOWN and is not an error.
D3DFORMAT UncompressedFormat(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return a ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return D3DFMT_R8G8B8;
    if (bits == 16 && r == 0xF800 && g == 0x07E0 && b == 0x1F) return D3DFMT_R5G6B5;
    if (bits == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x1F) return a ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    if (bits == 16 && r == 0x0F00 && g == 0x00F0 && b == 0x0F && a == 0xF000) return D3DFMT_A4R4G4B4;
    return D3DFMT_UNKNOWN;
}

}  // namespace

// The initialiser list saves the old limits before the body replaces them. Scopes may nest if they
// end in reverse order, on the thread that opened them.
ScopedImageLimits::ScopedImageLimits(const ImageLimits& limits) : previous_(t_limits) { t_limits = limits; }
ScopedImageLimits::~ScopedImageLimits() { t_limits = previous_; }

bool ImageWithinLimits(uint64_t width, uint64_t height) {
    // Testing the sides first also keeps the product below from overflowing: both are then at most
    // a 32-bit value.
    if (width > t_limits.maxSide || height > t_limits.maxSide) {
        SetLoadError("image too large (%llux%llu)", (unsigned long long)width, (unsigned long long)height);
        return false;
    }
    if (width * height > t_limits.maxTexels) {
        SetLoadError("out of texture memory (%llux%llu)", (unsigned long long)width, (unsigned long long)height);
        return false;
    }
    return true;
}

// Replaces any earlier reason. Text longer than 159 characters is cut, and the result is always
// terminated.
void SetLoadError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(t_loadError, sizeof(t_loadError), format, args);
    va_end(args);
}
void ClearLoadError() { t_loadError[0] = 0; }
// Points into this thread's buffer, so the text changes with the next SetLoadError or
// ClearLoadError. Copy it to keep it.
const char* LoadError() { return t_loadError; }

// The side tests come before the product, so huge 64-bit arguments cannot wrap it into an
// acceptable number.
bool ImageSizeAcceptable(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImageTexels;
}

// The tighter texel count still allows long shapes: 8192 x 2048 passes, 8192 x 4096 does not.
bool CompressedImageSizeAcceptable(uint64_t width, uint64_t height) {
    return ImageSizeAcceptable(width, height) && width * height <= kMaxCompressedImageTexels;
}

HRESULT DecodeDds(const uint8_t* data, size_t size, DecodedImage* out) {
    // The length test must come first: it covers the comparison and every header read below, the
    // last of which ends at h + 112.
    if (size < 4 + kDdsHeaderSize || std::memcmp(data, "DDS ", 4) != 0) return D3DXERR_INVALIDDATA;
    const uint8_t* h = data + 4;
    // The header and the pixel format inside it each state their own size, and both must match.
    if (Le32(h) != kDdsHeaderSize || Le32(h + 72) != 32) return D3DXERR_INVALIDDATA;
    uint32_t flags = Le32(h + 4);
    // Height is stored before width.
    uint32_t height = Le32(h + 8), width = Le32(h + 12), pitch = Le32(h + 16);
    uint32_t pfFlags = Le32(h + 76), fourcc = Le32(h + 80), bitCount = Le32(h + 84);
    uint32_t rMask = Le32(h + 88), gMask = Le32(h + 92), bMask = Le32(h + 96), aMask = Le32(h + 100);
    uint32_t caps2 = Le32(h + 108);
    // Cube maps and volumes hold more than one image; only plain 2D textures load.
    if (caps2 & (kDdsCaps2Cubemap | kDdsCaps2Volume)) return D3DXERR_INVALIDDATA;
    // Must precede the size arithmetic below, which relies on sides that are small and not zero
    // (height - 1, width + 3).
    if (!ImageSizeAcceptable(width, height)) return D3DXERR_INVALIDDATA;
    out->fileType = D3DXIFF_DDS;
    const uint8_t* pixels = data + 4 + kDdsHeaderSize;
    size_t available = size - 4 - kDdsHeaderSize;

    // A four-character code takes precedence over RGB masks if both flags are set. Bytes left over
    // after the first image, such as smaller mip levels, are ignored.
    if (pfFlags & kDdpfFourCC) {
        size_t blockSize = DxtBlockSize(fourcc);
        if (!blockSize || DxtBytes(width, height, blockSize) > available) return D3DXERR_INVALIDDATA;
        if (!Allocate(out, width, height)) return D3DXERR_INVALIDDATA;
        return DecodeDxt(pixels, available, fourcc, out);
    }
    if (!(pfFlags & kDdpfRgb)) return D3DXERR_INVALIDDATA;
    if (bitCount != 16 && bitCount != 24 && bitCount != 32) return D3DXERR_INVALIDDATA;
    // Without the flag the mask field is not to be believed. Zeroing it makes alpha come out as
    // 255 and the reported format one without alpha.
    if (!(pfFlags & kDdpfAlphaPixels)) aMask = 0;
    if (!rMask || !gMask || !bMask) return D3DXERR_INVALIDDATA;

    uint32_t bytes = bitCount / 8;
    uint64_t row = static_cast<uint64_t>(width) * bytes;
    uint64_t stride = row;
    // A pitch larger than the row (padded rows) is honoured; a smaller one is a lie.
    if ((flags & kDdsdPitch) && pitch != 0) {
        if (pitch < row) return D3DXERR_INVALIDDATA;
        stride = pitch;
    }
    // The last row needs no padding: 3 x 2 texels of 24 bits with a pitch of 12 need 12 + 9 = 21
    // bytes, not 24.
    if (stride * (height - 1) + row > available) return D3DXERR_INVALIDDATA;
    if (!Allocate(out, width, height)) return D3DXERR_INVALIDDATA;

    MaskChannel r(rMask), g(gMask), b(bMask), a(aMask);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + stride * y;
        uint32_t* dst = &out->argb[static_cast<size_t>(y) * width];
        for (uint32_t x = 0; x < width; ++x, src += bytes) {
            // Each size is assembled lowest byte first, so the masks apply alike to 2, 3 and 4
            // bytes.
            uint32_t p = bytes == 4 ? Le32(src) : bytes == 3 ? (src[0] | (src[1] << 8) | (src[2] << 16)) : Le16(src);
            dst[x] = (a.Extract(p, 255) << 24) | (r.Extract(p, 0) << 16) | (g.Extract(p, 0) << 8) | b.Extract(p, 0);
        }
    }
    out->fileFormat = UncompressedFormat(bitCount, rMask, gMask, bMask, aMask);
    return D3D_OK;
}

// ----------------------------------------------------------------------------
// TGA: types 2 (true colour), 3 (grey) and 10 (run-length true colour).

HRESULT DecodeTga(const uint8_t* data, size_t size, DecodedImage* out) {
    // TGA has no signature at its start, so these header tests are all that tells a TGA from
    // unknown data.
    if (size < 18) return D3DXERR_INVALIDDATA;
    uint32_t idLength = data[0], mapType = data[1], type = data[2];
    uint32_t mapLength = Le16(data + 5), mapEntryBits = data[7];
    uint32_t width = Le16(data + 12), height = Le16(data + 14), bpp = data[16], descriptor = data[17];
    if (mapType > 1 || (type != 2 && type != 3 && type != 10)) return D3DXERR_INVALIDDATA;
    if (type == 3 ? bpp != 8 : (bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32)) return D3DXERR_INVALIDDATA;
    if (!ImageSizeAcceptable(width, height)) return D3DXERR_INVALIDDATA;

    // A colour map in a true-colour file is skipped.
    uint64_t offset = 18 + static_cast<uint64_t>(idLength);
    // Entry sizes round up to whole bytes: 256 entries of 15 bits take 512 bytes.
    if (mapType == 1) offset += static_cast<uint64_t>(mapLength) * ((mapEntryBits + 7) / 8);
    if (offset > size) return D3DXERR_INVALIDDATA;
    const uint8_t* p = data + offset;
    const uint8_t* end = data + size;

    uint32_t bytes = (bpp + 7) / 8;
    // The pixels must fit in what follows the header: stored ones take their
    // bytes, and a run-length packet of at least 1 + bytes bytes gives at
    // most 128 pixels.
    uint64_t total64 = static_cast<uint64_t>(width) * height;
    uint64_t room = static_cast<uint64_t>(end - p);
    // For run-length data this is only an upper bound: 8 bytes of 24-bit packets could give 8 / 4
    // * 128 = 256 pixels. It stops a tiny file from claiming a large allocation, and the packet
    // loop still checks each read.
    if (type == 10 ? total64 > room / (1 + bytes) * 128 : total64 * bytes > room) return D3DXERR_INVALIDDATA;
    if (!Allocate(out, width, height)) return D3DXERR_INVALIDDATA;
    out->fileType = D3DXIFF_TGA;
    // The low four descriptor bits count the alpha bits. If they are 0, the top bit of a 16-bit
    // pixel is ignored and the pixel is opaque.
    bool alpha16 = (descriptor & 0x0F) != 0;
    // Turns one stored pixel of `bytes` bytes into ARGB. Colours are stored blue first, and the
    // caller has checked that the bytes are there.
    auto pixel = [&](const uint8_t* s) -> uint32_t {
        switch (bytes) {
            case 1: return 0xFF000000u | (s[0] << 16) | (s[0] << 8) | s[0];
            case 2: {
                uint32_t v = Le16(s);
                uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                uint32_t a = (!alpha16 || (v & 0x8000)) ? 255 : 0;
                return (a << 24) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
            }
            case 3: return 0xFF000000u | (s[2] << 16) | (s[1] << 8) | s[0];
            default: return (static_cast<uint32_t>(s[3]) << 24) | (s[2] << 16) | (s[1] << 8) | s[0];
        }
    };

    // Pixels in file order, then placed by the origin bits.
    size_t total = static_cast<size_t>(width) * height;
    std::vector<uint32_t>& px = out->argb;
    if (type == 10) {
        // The pixels are treated as one sequence, so a packet may run on from one row into the
        // next.
        size_t n = 0;
        while (n < total) {
            if (p >= end) return D3DXERR_INVALIDDATA;
            uint32_t header = *p++;
            // The low seven bits hold the count less one, and the top bit marks a run: 0x83
            // repeats one pixel 4 times, 0x03 is followed by 4 stored pixels.
            size_t count = (header & 0x7F) + 1;
            if (count > total - n) return D3DXERR_INVALIDDATA;  // packet runs past the image
            if (header & 0x80) {
                if (static_cast<size_t>(end - p) < bytes) return D3DXERR_INVALIDDATA;
                uint32_t v = pixel(p);
                p += bytes;
                for (size_t i = 0; i < count; ++i) px[n++] = v;
            } else {
                // The whole packet is checked at once, so its pixels can be read without further
                // tests.
                if (static_cast<size_t>(end - p) / bytes < count) return D3DXERR_INVALIDDATA;
                for (size_t i = 0; i < count; ++i, p += bytes) px[n++] = pixel(p);
            }
        }
    } else {
        if (static_cast<uint64_t>(end - p) < static_cast<uint64_t>(total) * bytes) return D3DXERR_INVALIDDATA;
        for (size_t i = 0; i < total; ++i, p += bytes) px[i] = pixel(p);
    }

    // A clear 0x20 bit means the bottom row comes first, so such a picture is flipped to the
    // top-first order of DecodedImage.
    bool bottomUp = !(descriptor & 0x20);
    bool rightToLeft = (descriptor & 0x10) != 0;
    if (bottomUp) {
        // Swaps row y with its mirror and stops halfway, as going on would undo the swaps. With 5
        // rows, 0 and 4 then 1 and 3 trade places, and row 2 stays.
        for (uint32_t y = 0; y < height / 2; ++y)
            std::swap_ranges(px.begin() + static_cast<size_t>(y) * width,
                             px.begin() + static_cast<size_t>(y + 1) * width,
                             px.begin() + static_cast<size_t>(height - 1 - y) * width);
    }
    if (rightToLeft) {
        for (uint32_t y = 0; y < height; ++y)
            std::reverse(px.begin() + static_cast<size_t>(y) * width, px.begin() + static_cast<size_t>(y + 1) * width);
    }
    out->fileFormat = bytes == 4 ? D3DFMT_A8R8G8B8 : bytes == 3 ? D3DFMT_R8G8B8 : bytes == 2 ? D3DFMT_A1R5G5B5 : D3DFMT_UNKNOWN;
    return D3D_OK;
}

// ----------------------------------------------------------------------------
// BMP: 1, 4, 8 bits with a palette, 16, 24 and 32 bits, uncompressed or with
// bit fields; rows bottom-up unless the height is negative.

HRESULT DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out) {
    // The 14-byte file header and the smallest accepted info header, 40 bytes, must be present
    // before any field is read.
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return D3DXERR_INVALIDDATA;
    uint32_t pixelOffset = Le32(data + 10);
    const uint8_t* info = data + 14;
    uint32_t infoSize = Le32(info);
    // Since size is at least 54, the subtraction cannot wrap. Passing this test also means
    // afterHeader starts out within the file.
    if (infoSize < 40 || infoSize > size - 14) return D3DXERR_INVALIDDATA;
    int32_t w = static_cast<int32_t>(Le32(info + 4));
    int32_t h = static_cast<int32_t>(Le32(info + 8));
    uint32_t planes = Le16(info + 12), bits = Le16(info + 14), compression = Le32(info + 16);
    uint32_t colorsUsed = Le32(info + 32);
    // INT32_MIN has no positive counterpart, so it must be refused before the height is negated
    // below.
    if (planes != 1 || w <= 0 || h == 0 || h == INT32_MIN) return D3DXERR_INVALIDDATA;
    bool topDown = h < 0;
    uint32_t width = static_cast<uint32_t>(w), height = static_cast<uint32_t>(topDown ? -h : h);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return D3DXERR_INVALIDDATA;

    const uint32_t kBiRgb = 0, kBiBitfields = 3;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    size_t afterHeader = 14 + infoSize;
    if (compression == kBiBitfields) {
        if (bits != 16 && bits != 32) return D3DXERR_INVALIDDATA;
        // The three masks take bytes 40 to 52 of the header, or follow a
        // header that ends before them (40 bytes, or a damaged size up to
        // 51): either way the file must hold all twelve bytes.
        const uint8_t* masks = info + 40;
        if (size < 14 + 40 + 12) return D3DXERR_INVALIDDATA;
        if (afterHeader < 14 + 40 + 12) afterHeader = 14 + 40 + 12;
        rMask = Le32(masks);
        gMask = Le32(masks + 4);
        bMask = Le32(masks + 8);
        // Only a header of 56 bytes or more has the alpha mask inside it. The infoSize test above
        // already proved those bytes present.
        if (infoSize >= 56) aMask = Le32(masks + 12);
        if (!rMask || !gMask || !bMask) return D3DXERR_INVALIDDATA;
    } else if (compression == kBiRgb) {
        // Without bit fields the layouts are fixed: 5 bits per colour, or 8. aMask stays 0, so the
        // spare bits are ignored and pixels are opaque.
        if (bits == 16) {
            rMask = 0x7C00;
            gMask = 0x03E0;
            bMask = 0x001F;
        } else if (bits == 32) {
            rMask = 0xFF0000;
            gMask = 0xFF00;
            bMask = 0xFF;
        }
    } else {
        return D3DXERR_INVALIDDATA;  // run-length BMPs are not read
    }

    std::vector<uint32_t> palette;
    if (bits <= 8) {
        uint32_t maxColors = 1u << bits;
        // Zero colours used means a full palette, 16 entries for 4 bits. A smaller count is
        // allowed, which is why each index is tested later.
        uint32_t count = colorsUsed ? colorsUsed : maxColors;
        if (count > maxColors) return D3DXERR_INVALIDDATA;
        if (afterHeader + static_cast<uint64_t>(count) * 4 > size) return D3DXERR_INVALIDDATA;
        palette.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + afterHeader + i * 4;
            // Entries are blue, green, red and a fourth byte that is ignored; alpha is set to 255.
            palette[i] = 0xFF000000u | (e[2] << 16) | (e[1] << 8) | e[0];
        }
    }

    if (!ImageSizeAcceptable(width, height)) return D3DXERR_INVALIDDATA;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, 12 bytes.
    uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap. Unlike in DecodeDds, the
    // last row must have its padding too.
    if (pixelOffset > size || stride * height > size - pixelOffset) return D3DXERR_INVALIDDATA;
    if (!Allocate(out, width, height)) return D3DXERR_INVALIDDATA;
    out->fileType = D3DXIFF_BMP;

    MaskChannel r(rMask), g(gMask), b(bMask), a(aMask);
    for (uint32_t y = 0; y < height; ++y) {
        // Output row 0 is the top one, so in a bottom-up file it is read from the last stored row.
        const uint8_t* row = data + pixelOffset + stride * (topDown ? y : height - 1 - y);
        uint32_t* dst = &out->argb[static_cast<size_t>(y) * width];
        for (uint32_t x = 0; x < width; ++x) {
            if (bits <= 8) {
                uint32_t bitPos = x * bits;
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 1 has bitPos 4 and
                // shift 8 - 4 - 4 = 0, the low nibble of byte 0.
                uint32_t index = (row[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                // This can fail with part of the picture already written; DecodeImage empties it
                // again.
                if (index >= palette.size()) return D3DXERR_INVALIDDATA;
                dst[x] = palette[index];
            } else if (bits == 24) {
                const uint8_t* s = row + x * 3;
                dst[x] = 0xFF000000u | (s[2] << 16) | (s[1] << 8) | s[0];
            } else {
                uint32_t p = bits == 32 ? Le32(row + x * 4) : Le16(row + x * 2);
                dst[x] = (a.Extract(p, 255) << 24) | (r.Extract(p, 0) << 16) | (g.Extract(p, 0) << 8) | b.Extract(p, 0);
            }
        }
    }
    // For 16 bits the red mask alone decides between the two reported formats.
    out->fileFormat = bits == 32 ? (aMask ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8)
                      : bits == 24 ? D3DFMT_R8G8B8
                      : bits == 16 ? (rMask == 0xF800 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5)
                                   : D3DFMT_UNKNOWN;
    return D3D_OK;
}

HRESULT DecodeImage(const uint8_t* data, size_t size, DecodedImage* out) {
    // Clearing first keeps a reason left by an earlier load from being reported for this one.
    ClearLoadError();
    if (!data || !out || size == 0) {
        SetLoadError("empty file");
        return D3DXERR_INVALIDDATA;
    }
    HRESULT hr;
    // Each signature is compared only after a length test. TGA comes last because it has none. No
    // valid TGA is diverted by the tests before it: their second bytes ('D', 'P', 0xD8, 'M') are
    // all above 1, the largest map type DecodeTga accepts.
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) {
        hr = DecodeDds(data, size, out);
    } else if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
        hr = DecodePng(data, size, out);
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        hr = DecodeJpeg(data, size, out);
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        hr = DecodeBmp(data, size, out);
    } else {
        hr = DecodeTga(data, size, out);
    }
    if (FAILED(hr)) {
        // The first reason recorded is the most precise; a bare failure gets
        // the general one.
        if (!LoadError()[0]) SetLoadError("damaged or unsupported image");
        // Callers of DecodeImage thus never see a half-decoded picture. A format decoder called
        // directly does not clean up this way, and fileType may have been changed even here.
        out->argb.clear();
        out->width = out->height = 0;
    }
    return hr;
}

}  // namespace d3dx
}  // namespace platform
