// D3DX texture loading into a fake device: every file format, colour key,
// requested formats, and damaged files failing cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/d3dx8.h"
#include "tests/support/recording_device.h"
#include "tests/support/image_files.h"

namespace {

using namespace imagefiles;

// rows of w * channels bytes; colorType PNG_COLOR_TYPE_RGBA / RGB / GRAY.
Bytes MakePng(int w, int h, int colorType, const Bytes& pixels, bool interlace = false) {
    return Png(w, h, colorType, 8, interlace, pixels);
}

// A w x h RGB JPEG: the top half white, the bottom half pure red.
Bytes MakeJpeg(int w, int h, bool arithmetic = false, bool progressive = false) {
    return Jpeg(
        w, h, 3,
        [&](jpeg_compress_struct* c) {
            jpeg_set_quality(c, 95, TRUE);
            c->arith_code = arithmetic ? TRUE : FALSE;
            if (progressive) jpeg_simple_progression(c);
        },
        [&](unsigned y, unsigned char* row) {
            bool top = y < static_cast<unsigned>(h / 2);
            for (int x = 0; x < w; ++x) {
                row[x * 3] = 255;
                row[x * 3 + 1] = top ? 255 : 0;
                row[x * 3 + 2] = top ? 255 : 0;
            }
        });
}

// A grey progressive JPEG of 128 scans: the DC in two steps, then each AC
// coefficient on its own in two steps.
Bytes MakeManyScanJpeg() {
    std::vector<jpeg_scan_info> scans;
    auto add = [&](int ss, int se, int ah, int al) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = 0;
        scan.Ss = ss;
        scan.Se = se;
        scan.Ah = ah;
        scan.Al = al;
        scans.push_back(scan);
    };
    add(0, 0, 0, 1);
    for (int k = 1; k < 64; ++k) add(k, k, 0, 1);
    add(0, 0, 1, 0);
    for (int k = 1; k < 64; ++k) add(k, k, 1, 0);
    return Jpeg(
        8, 8, 1,
        [&](jpeg_compress_struct* c) {
            c->scan_info = scans.data();
            c->num_scans = static_cast<int>(scans.size());
        },
        [](unsigned, unsigned char* row) { std::fill(row, row + 8, 100); });
}

// About 2 KB of one-bit PNG that unpacks to a 4096 x 4096 picture.
Bytes PngBomb() { return Png(4096, 4096, PNG_COLOR_TYPE_GRAY, 1, false, Bytes(4096 * 512, 0)); }

// The JPEG with the size in its frame header replaced.
Bytes DeclaredJpegSize(Bytes jpg, uint16_t w, uint16_t h) {
    if (!DeclareJpegSize(&jpg, w, h)) ADD_FAILURE() << "no frame header";
    return jpg;
}

// The largest block obtained through operator new while counting is on: a
// picture refused for its declared size must be refused before its pixels
// are allocated.
size_t g_largestNew = 0;
bool g_countNew = false;

}  // namespace

void* operator new(size_t size) {
    if (g_countNew && size > g_largestNew) g_largestNew = size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (g_countNew && size > g_largestNew) g_largestNew = size;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// The replaced operator new allocates with malloc, which the compiler cannot
// see where it inlines these into a delete expression.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class D3dx8Texture : public ::testing::Test {
protected:
    // Loads through the in-memory entry point; the texture stays referenced by
    // the test until TearDown.
    HRESULT Load(const Bytes& file, D3DFORMAT format = D3DFMT_UNKNOWN, D3DCOLOR key = 0,
                 D3DXIMAGE_INFO* info = nullptr) {
        if (texture_) texture_->Release();
        texture_ = nullptr;
        return D3DXCreateTextureFromFileInMemoryEx(&device_, file.data(), static_cast<UINT>(file.size()), D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 1, 0, format, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                   D3DX_FILTER_LINEAR, key, info, nullptr, &texture_);
    }
    RecordingTexture* Tex() { return static_cast<RecordingTexture*>(texture_); }
    // Expects the texture to be w x h with these texels, row by row.
    void ExpectTexels(UINT w, UINT h, const std::vector<DWORD>& texels) {
        ASSERT_NE(texture_, nullptr);
        ASSERT_EQ(Tex()->width, w);
        ASSERT_EQ(Tex()->height, h);
        EXPECT_EQ(Tex()->levels, 1u);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                EXPECT_EQ(Tex()->Texel(x, y), texels[y * w + x]) << std::hex << "at " << x << "," << y;
    }
    void TearDown() override {
        if (texture_) texture_->Release();
        texture_ = nullptr;
        EXPECT_EQ(device_.LiveTextures(), 0);
    }

    RecordingDevice device_;
    IDirect3DTexture8* texture_ = nullptr;
};

TEST_F(D3dx8Texture, UncompressedDdsFormats) {
    struct Case {
        const char* name;
        uint32_t pfFlags, bits, r, g, b, a;
        std::vector<uint32_t> pixels;  // 2 x 1
        std::vector<DWORD> expected;
        D3DFORMAT fileFormat;
    } cases[] = {
        {"A8R8G8B8", 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {0x80112233, 0xFFFFFFFF}, {0x80112233, 0xFFFFFFFF},
         D3DFMT_A8R8G8B8},
        {"X8R8G8B8", 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0, {0x00112233, 0x12ABCDEF}, {0xFF112233, 0xFFABCDEF},
         D3DFMT_X8R8G8B8},
        {"R5G6B5", 0x40, 16, 0xF800, 0x07E0, 0x1F, 0, {0xF800, 0x07FF}, {0xFFFF0000, 0xFF00FFFF}, D3DFMT_R5G6B5},
        {"A1R5G5B5", 0x41, 16, 0x7C00, 0x03E0, 0x1F, 0x8000, {0x7C00, 0x83E0}, {0x00FF0000, 0xFF00FF00},
         D3DFMT_A1R5G5B5},
        {"A4R4G4B4", 0x41, 16, 0x0F00, 0x00F0, 0x0F, 0xF000, {0x8F00, 0xF0F8}, {0x88FF0000, 0xFF00FF88},
         D3DFMT_A4R4G4B4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes d = DdsHeader(2, 1, c.pfFlags, 0, c.bits, c.r, c.g, c.b, c.a);
        for (uint32_t p : c.pixels) c.bits == 32 ? Put32(&d, p) : Put16(&d, p);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(Load(d, D3DFMT_UNKNOWN, 0, &info), D3D_OK);
        EXPECT_EQ(Tex()->format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(Tex()->pool, D3DPOOL_MANAGED);
        ExpectTexels(2, 1, c.expected);
        EXPECT_EQ(info.Width, 2u);
        EXPECT_EQ(info.Format, c.fileFormat);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    }
}

TEST_F(D3dx8Texture, DxtBlocksDecodeToTheirColours) {
    // DXT1, four-colour block: red and blue end points; the texel indices run
    // 0, 1, 2, 3 along each row.
    Bytes dxt1 = DdsHeader(4, 4, 0x4, MAKEFOURCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0);
    Put16(&dxt1, 0xF800);
    Put16(&dxt1, 0x001F);
    Put32(&dxt1, 0xE4E4E4E4);
    ASSERT_EQ(Load(dxt1), D3D_OK);
    std::vector<DWORD> row = {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA};
    std::vector<DWORD> all;
    for (int i = 0; i < 4; ++i) all.insert(all.end(), row.begin(), row.end());
    ExpectTexels(4, 4, all);

    // Three-colour block (c0 <= c1): index 2 the midpoint, index 3 transparent.
    // A 2 x 2 image uses the block's top-left corner.
    Bytes dxt1b = DdsHeader(2, 2, 0x4, MAKEFOURCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0);
    Put16(&dxt1b, 0x001F);
    Put16(&dxt1b, 0xF800);
    Put32(&dxt1b, 0x000000E4 | (0x0E << 8));  // row 0: 0, 1, 2, 3; row 1: 2, 3, 0, 0
    ASSERT_EQ(Load(dxt1b), D3D_OK);
    ExpectTexels(2, 2, {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000});

    // DXT5: alpha end points 255 and 0 (eight-value mode), alpha indices
    // 0..7 then 0..7; white colour block.
    Bytes dxt5 = DdsHeader(4, 4, 0x4, MAKEFOURCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0);
    dxt5.push_back(255);
    dxt5.push_back(0);
    uint64_t abits = 0;
    for (int i = 0; i < 16; ++i) abits |= static_cast<uint64_t>(i & 7) << (3 * i);
    for (int i = 0; i < 6; ++i) dxt5.push_back(static_cast<uint8_t>(abits >> (8 * i)));
    Put16(&dxt5, 0xFFFF);
    Put16(&dxt5, 0xFFFF);
    Put32(&dxt5, 0);
    ASSERT_EQ(Load(dxt5), D3D_OK);
    const DWORD alphas[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Tex()->Texel(i % 4, i / 4), (alphas[i & 7] << 24) | 0xFFFFFF) << i;

    // DXT5 six-value mode (a0 <= a1) ends with 0 and 255; DXT3 alpha nibbles.
    Bytes dxt5b = DdsHeader(4, 1, 0x4, MAKEFOURCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0);
    dxt5b.push_back(0);
    dxt5b.push_back(100);
    uint64_t bits6 = 6 | (7 << 3) | (2 << 6) | (1 << 9);
    for (int i = 0; i < 6; ++i) dxt5b.push_back(static_cast<uint8_t>(bits6 >> (8 * i)));
    Put16(&dxt5b, 0);
    Put16(&dxt5b, 0);
    Put32(&dxt5b, 0);
    ASSERT_EQ(Load(dxt5b), D3D_OK);
    ExpectTexels(4, 1, {0x00000000, 0xFF000000, 0x14000000, 0x64000000});

    Bytes dxt3 = DdsHeader(4, 1, 0x4, MAKEFOURCC('D', 'X', 'T', '3'), 0, 0, 0, 0, 0);
    dxt3.push_back(0xF0);  // texel 0 alpha 0, texel 1 alpha 15
    dxt3.push_back(0x58);  // texel 2 alpha 8, texel 3 alpha 5
    for (int i = 0; i < 6; ++i) dxt3.push_back(0);
    Put16(&dxt3, 0x07E0);
    Put16(&dxt3, 0x07E0);
    Put32(&dxt3, 0);
    ASSERT_EQ(Load(dxt3), D3D_OK);
    ExpectTexels(4, 1, {0x0000FF00, 0xFF00FF00, 0x8800FF00, 0x5500FF00});
}

TEST_F(D3dx8Texture, TgaOriginsRleAndGrey) {
    // 2 x 2, 32-bit, top-left origin (descriptor 0x28): rows as stored.
    Bytes body;
    for (uint32_t p : {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu}) Put32(&body, p);
    ASSERT_EQ(Load(Tga(2, 2, 2, 32, 0x28, body)), D3D_OK);
    ExpectTexels(2, 2, {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF});

    // 24-bit, bottom-left origin: the first stored row is the bottom one.
    Bytes rgb = {0, 0, 255, 0, 255, 0, /* bottom */ 255, 0, 0, 255, 255, 255 /* top */};
    ASSERT_EQ(Load(Tga(2, 2, 2, 24, 0, rgb)), D3D_OK);
    ExpectTexels(2, 2, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00});

    // Run-length, packets crossing the row end: a run of 3 red, a raw packet of 1 blue.
    Bytes rle = {0x82, 0, 0, 255, 0x00, 255, 0, 0};
    ASSERT_EQ(Load(Tga(10, 2, 2, 24, 0x20, rle)), D3D_OK);
    ExpectTexels(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF});

    // Grey, bottom-up; 16-bit with an alpha bit.
    ASSERT_EQ(Load(Tga(3, 1, 2, 8, 0, {0x10, 0xF0})), D3D_OK);
    ExpectTexels(1, 2, {0xFFF0F0F0, 0xFF101010});
    Bytes b16;
    Put16(&b16, 0x7C00);
    Put16(&b16, 0x801F);
    ASSERT_EQ(Load(Tga(2, 2, 1, 16, 0x21, b16)), D3D_OK);
    ExpectTexels(2, 1, {0x00FF0000, 0xFF0000FF});
}

TEST_F(D3dx8Texture, BmpDepthsAndOrientation) {
    // 24-bit 3 x 2, bottom-up, rows padded to 12 bytes.
    Bytes px = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,  // bottom: red green blue
                255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};  // top: white black grey
    ASSERT_EQ(Load(Bmp(3, 2, 24, {}, px)), D3D_OK);
    ExpectTexels(3, 2, {0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF});

    // 8-bit with a two-colour palette, top-down (negative height).
    Bytes palette = {0, 0, 255, 0, 255, 0, 0, 0};
    ASSERT_EQ(Load(Bmp(2, -2, 8, palette, {0, 1, 0, 0, 1, 1, 0, 0}, 2)), D3D_OK);
    ExpectTexels(2, 2, {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});

    // 32-bit: the fourth byte is not alpha.
    Bytes p32;
    Put32(&p32, 0x00123456);
    ASSERT_EQ(Load(Bmp(1, 1, 32, {}, p32)), D3D_OK);
    ExpectTexels(1, 1, {0xFF123456});
}

TEST_F(D3dx8Texture, PngAndJpeg) {
    Bytes rgba = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8};
    Bytes png = MakePng(3, 2, PNG_COLOR_TYPE_RGBA, rgba);
    ASSERT_FALSE(png.empty());
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load(png, D3DFMT_UNKNOWN, 0, &info), D3D_OK);
    ExpectTexels(3, 2, {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x280A141E, 0x04010203, 0x08050607});
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);

    // RGB without alpha, interlaced, and grey.
    Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    ASSERT_EQ(Load(MakePng(2, 2, PNG_COLOR_TYPE_RGB, rgb, true)), D3D_OK);
    ExpectTexels(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF090909});
    ASSERT_EQ(Load(MakePng(2, 1, PNG_COLOR_TYPE_GRAY, {0x40, 0xC0})), D3D_OK);
    ExpectTexels(2, 1, {0xFF404040, 0xFFC0C0C0});

    // JPEG: white top half above a red bottom half (v = 0 is the top row).
    Bytes jpg = MakeJpeg(16, 16);
    ASSERT_EQ(Load(jpg, D3DFMT_UNKNOWN, 0, &info), D3D_OK);
    ASSERT_EQ(Tex()->width, 16u);
    ASSERT_EQ(Tex()->height, 16u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    auto near = [](DWORD t, DWORD expect) {
        for (int s = 0; s < 32; s += 8) {
            int a = (t >> s) & 0xFF, b = (expect >> s) & 0xFF;
            if (a - b > 12 || b - a > 12) return false;
        }
        return true;
    };
    EXPECT_TRUE(near(Tex()->Texel(3, 2), 0xFFFFFFFF)) << std::hex << Tex()->Texel(3, 2);
    EXPECT_TRUE(near(Tex()->Texel(12, 13), 0xFFFF0000)) << std::hex << Tex()->Texel(12, 13);

    // Progressive: its scans stay within the scan limit.
    ASSERT_EQ(Load(MakeJpeg(16, 16, false, true)), D3D_OK);
    EXPECT_TRUE(near(Tex()->Texel(12, 13), 0xFFFF0000)) << std::hex << Tex()->Texel(12, 13);
}

TEST_F(D3dx8Texture, ColourKeyAndRequestedFormats) {
    Bytes body;
    for (uint32_t p : {0xFF000000u, 0xFF102030u}) Put32(&body, p);
    Bytes tga = Tga(2, 2, 1, 32, 0x28, body);
    ASSERT_EQ(Load(tga, D3DFMT_UNKNOWN, 0xFF000000), D3D_OK);
    ExpectTexels(2, 1, {0x00000000, 0xFF102030});
    ASSERT_EQ(Load(tga), D3D_OK);  // key 0: nothing is keyed
    ExpectTexels(2, 1, {0xFF000000, 0xFF102030});
    // Images without alpha are compared with alpha 255.
    Bytes bmp24 = Bmp(1, 1, 24, {}, {0x30, 0x20, 0x10, 0});
    ASSERT_EQ(Load(bmp24, D3DFMT_UNKNOWN, 0xFF102030), D3D_OK);
    ExpectTexels(1, 1, {0x00000000});

    // A supported uncompressed request is honoured; a compressed one is not.
    ASSERT_EQ(Load(tga, D3DFMT_R5G6B5), D3D_OK);
    EXPECT_EQ(Tex()->format, D3DFMT_R5G6B5);
    ExpectTexels(2, 1, {0x0000, (0x10 >> 3) << 11 | (0x20 >> 2) << 5 | (0x30 >> 3)});
    ASSERT_EQ(Load(tga, D3DFMT_A4R4G4B4), D3D_OK);
    ExpectTexels(2, 1, {0xF000, 0xF123});
    ASSERT_EQ(Load(tga, D3DFMT_DXT1), D3D_OK);
    EXPECT_EQ(Tex()->format, D3DFMT_A8R8G8B8);
    device_.refusedFormats = {D3DFMT_A1R5G5B5};
    ASSERT_EQ(Load(tga, D3DFMT_A1R5G5B5), D3D_OK);  // falls back
    EXPECT_EQ(Tex()->format, D3DFMT_A8R8G8B8);
    device_.refusedFormats = {D3DFMT_A8R8G8B8};
    EXPECT_TRUE(FAILED(Load(tga)));
    EXPECT_EQ(texture_, nullptr);
}

TEST_F(D3dx8Texture, DamagedFilesFailCleanly) {
    Bytes goodDds = DdsHeader(2, 2, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    for (int i = 0; i < 4; ++i) Put32(&goodDds, 0xFFFFFFFF);
    ASSERT_EQ(Load(goodDds), D3D_OK);

    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"dds header cut", Bytes(goodDds.begin(), goodDds.begin() + 60)});
    cases.push_back({"dds pixels cut", Bytes(goodDds.begin(), goodDds.end() - 1)});
    Bytes big = DdsHeader(1024, 1024, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    Put32(&big, 0);
    cases.push_back({"dds lying size", big});
    cases.push_back({"dds huge size", DdsHeader(100000, 100000, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0)});
    cases.push_back({"dds zero size", DdsHeader(0, 4, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0)});
    Bytes smallPitch = goodDds;
    smallPitch[4 + 16] = 4;  // pitch 4 for a row of 8 bytes
    cases.push_back({"dds pitch below row", smallPitch});
    Bytes dxtShort = DdsHeader(8, 8, 0x4, MAKEFOURCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0);
    dxtShort.resize(dxtShort.size() + 16 * 3);  // four blocks needed
    cases.push_back({"dxt data short", dxtShort});
    Bytes unknownFourcc = DdsHeader(4, 4, 0x4, MAKEFOURCC('A', 'T', 'I', '2'), 0, 0, 0, 0, 0);
    unknownFourcc.resize(unknownFourcc.size() + 64);
    cases.push_back({"dds unknown fourcc", unknownFourcc});
    Bytes cube = DdsHeader(2, 2, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0xFE00);
    cube.resize(cube.size() + 16 * 6);
    cases.push_back({"dds cube map", cube});
    Bytes zeroMask = DdsHeader(2, 2, 0x40, 0, 32, 0, 0, 0, 0);
    zeroMask.resize(zeroMask.size() + 16);
    cases.push_back({"dds no masks", zeroMask});

    cases.push_back({"tga header cut", Bytes(10, 0)});
    cases.push_back({"tga rle past end", Tga(10, 2, 2, 24, 0x20, {0x84, 1, 2, 3})});
    cases.push_back({"tga rle truncated", Tga(10, 2, 2, 24, 0x20, {0x81, 1, 2, 3, 0x01, 4, 5})});
    cases.push_back({"tga raw truncated", Tga(2, 4, 4, 32, 0x28, Bytes(60, 0))});
    cases.push_back({"tga bad depth", Tga(2, 1, 1, 12, 0x28, Bytes(4, 0))});
    cases.push_back({"tga colour mapped type", Tga(1, 1, 1, 8, 0x28, Bytes(4, 0))});
    cases.push_back({"tga zero width", Tga(2, 0, 1, 32, 0x28, Bytes(4, 0))});
    Bytes mapPastEnd = Tga(2, 1, 1, 32, 0x28, Bytes(4, 0));
    mapPastEnd[1] = 1;
    mapPastEnd[5] = 0xFF;
    mapPastEnd[6] = 0xFF;
    mapPastEnd[7] = 32;
    cases.push_back({"tga colour map past end", mapPastEnd});
    Bytes idPastEnd = Tga(2, 1, 1, 32, 0x28, Bytes(4, 0));
    idPastEnd[0] = 200;
    cases.push_back({"tga id past end", idPastEnd});

    Bytes goodBmp = Bmp(3, 2, 24, {}, Bytes(24, 7));
    cases.push_back({"bmp rows cut", Bytes(goodBmp.begin(), goodBmp.end() - 1)});
    cases.push_back({"bmp header cut", Bytes(goodBmp.begin(), goodBmp.begin() + 30)});
    Bytes offsetPast = goodBmp;
    offsetPast[10] = 0xFF;
    offsetPast[11] = 0xFF;
    cases.push_back({"bmp offset past end", offsetPast});
    cases.push_back({"bmp palette count too big", Bmp(1, 1, 8, Bytes(4 * 300, 0), {0, 0, 0, 0}, 300)});
    cases.push_back({"bmp palette past end", Bmp(1, 1, 8, Bytes(8, 0), {0, 0, 0, 0}, 200)});
    cases.push_back({"bmp index past palette", Bmp(1, 1, 8, Bytes(8, 0), {5, 0, 0, 0}, 2)});
    cases.push_back({"bmp rle", Bmp(2, 2, 8, Bytes(8, 0), Bytes(8, 0), 2, 1)});
    cases.push_back({"bmp bad depth", Bmp(2, 2, 7, {}, Bytes(16, 0))});
    cases.push_back({"bmp zero width", Bmp(0, 2, 24, {}, Bytes(16, 0))});
    Bytes hugeBmp = Bmp(1, 1, 24, {}, Bytes(4, 0));
    hugeBmp[18 + 3] = 0x7F;  // width 0x7F000001
    cases.push_back({"bmp huge width", hugeBmp});
    // Bit-field masks take header bytes 40 to 52; a header of 41 to 51 bytes
    // at the very end of the file leaves them partly outside it.
    for (uint32_t infoSize = 41; infoSize <= 51; ++infoSize) {
        Bytes b = Bmp(1, 1, 32, {}, {}, 0, 3);
        b[14] = static_cast<uint8_t>(infoSize);
        b.resize(14 + infoSize);
        b[10] = static_cast<uint8_t>(b.size());  // pixel data offset at the end
        cases.push_back({"bmp bit fields after a header of " + std::to_string(infoSize), b});
    }

    Bytes png = MakePng(8, 8, PNG_COLOR_TYPE_RGB, Bytes(8 * 8 * 3, 77));
    ASSERT_EQ(Load(png), D3D_OK);
    cases.push_back({"png cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)});
    cases.push_back({"png cut in header", Bytes(png.begin(), png.begin() + 20)});
    Bytes pngCorrupt = png;
    pngCorrupt[png.size() / 2] ^= 0xFF;
    cases.push_back({"png corrupt data", pngCorrupt});
    Bytes pngLying = png;
    pngLying[18] = 0x40;  // IHDR width changed (CRC now wrong)
    cases.push_back({"png lying width", pngLying});

    Bytes jpg = MakeJpeg(32, 32);
    cases.push_back({"jpeg cut", Bytes(jpg.begin(), jpg.begin() + jpg.size() / 2)});
    cases.push_back({"jpeg cut in header", Bytes(jpg.begin(), jpg.begin() + 40)});
    Bytes jpgGarbage = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34, 0x56};
    cases.push_back({"jpeg garbage", jpgGarbage});
    // Within the size limit, but the bytes run out after the first blocks.
    cases.push_back({"jpeg declaring 4096 x 4096 with 32 x 32 of data", DeclaredJpegSize(jpg, 4096, 4096)});
    Bytes arithmetic = MakeJpeg(16, 16, true);
    cases.push_back({"arithmetic-coded jpeg", arithmetic});
    // Every scan passes over the whole picture.
    cases.push_back({"progressive jpeg of 128 scans", MakeManyScanJpeg()});
    cases.push_back({"noise", Bytes(300, 0xA5)});

    texture_->Release();
    texture_ = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(&device_, c.second.data(), static_cast<UINT>(c.second.size()),
                                                         D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                         D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                                         nullptr, nullptr, &texture_);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(texture_, nullptr);
        EXPECT_EQ(device_.LiveTextures(), 0);
    }
}

TEST_F(D3dx8Texture, BmpBitFieldMasksAfterAnOddHeaderAreReadFromTheFile) {
    // With the masks present, a header of 41 to 51 bytes still reads them at
    // bytes 40 to 52, and the pixels where the offset says.
    for (uint32_t infoSize = 41; infoSize <= 51; ++infoSize) {
        SCOPED_TRACE(infoSize);
        Bytes b = Bmp(1, 1, 32, {}, {}, 0, 3);
        b[14] = static_cast<uint8_t>(infoSize);
        b.resize(14 + 52);
        for (int i = 0; i < 3; ++i) b[14 + 40 + 4 * i + 2 - i] = 0xFF;  // red 0xFF0000, green 0xFF00, blue 0xFF
        b[10] = static_cast<uint8_t>(b.size());
        Put32(&b, 0x00336699);
        ASSERT_EQ(Load(b), D3D_OK);
        ExpectTexels(1, 1, {0xFF336699});
    }
}

TEST_F(D3dx8Texture, PicturesDeclaringMoreThanTheirBytesHoldAreRefusedBeforeAllocating) {
    Bytes tgaRaw = Tga(2, 8192, 8192, 32, 0x28, Bytes(100, 0));
    Bytes tgaRle = Tga(10, 8192, 8192, 32, 0x28, Bytes(100, 0x7F));
    Bytes dds = DdsHeader(8192, 8192, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    dds.resize(dds.size() + 100);
    Bytes dxt = DdsHeader(8192, 8192, 0x4, MAKEFOURCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0);
    dxt.resize(dxt.size() + 100);
    Bytes bmp = Bmp(8192, 8192, 24, {}, Bytes(100, 0));
    // A few hundred bytes of JPEG claiming 4099 x 12033 texels, and a PNG
    // header claiming 8192 x 4096: both past what a texture may be.
    Bytes jpg = DeclaredJpegSize(MakeJpeg(8, 8), 4099, 12033);
    Bytes png = MakePng(8, 8, PNG_COLOR_TYPE_RGB, Bytes(8 * 8 * 3, 77));
    png[18] = 0x20;  // width 8192
    png[22] = 0x10;  // height 4096
    // Within the largest picture, but far more than their bytes can hold:
    // 2 KB of PNG for 4096 x 4096 texels, and a progressive JPEG whose every
    // scan passes over 4096 x 4096 texels.
    Bytes pngBomb = PngBomb();
    Bytes manyScans = DeclaredJpegSize(MakeManyScanJpeg(), 4096, 4096);
    const std::pair<const char*, const Bytes*> cases[] = {
        {"raw tga", &tgaRaw},    {"rle tga", &tgaRle},           {"dds", &dds}, {"dxt1", &dxt},
        {"bmp", &bmp},           {"jpeg", &jpg},                 {"png", &png}, {"2 KB png of 4096 x 4096", &pngBomb},
        {"jpeg of 128 scans of 4096 x 4096", &manyScans},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        g_largestNew = 0;
        g_countNew = true;
        HRESULT hr = Load(*c.second);
        g_countNew = false;
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(texture_, nullptr);
        EXPECT_LT(g_largestNew, 1u << 20);
    }
}

TEST_F(D3dx8Texture, RefusalsNameTheirReason) {
    ASSERT_LT(PngBomb().size(), 4096u);
    EXPECT_TRUE(FAILED(Load(PngBomb())));
    EXPECT_EQ(std::string(D3DXGetLastLoadError()),
              "image too large for its " + std::to_string(PngBomb().size()) + " bytes (4096x4096)");
    EXPECT_TRUE(FAILED(Load(Bytes(300, 0xA5))));
    EXPECT_STREQ(D3DXGetLastLoadError(), "damaged or unsupported image");
    ASSERT_EQ(Load(MakeJpeg(16, 16)), D3D_OK);
    EXPECT_STREQ(D3DXGetLastLoadError(), "");
}

// The texture memory the device reports left bounds each picture before its
// pixels are decoded, and what a released texture held is free again.
TEST_F(D3dx8Texture, PicturesPastTheTextureMemoryLeftAreRefused) {
    Bytes png = MakePng(256, 256, PNG_COLOR_TYPE_RGB, Bytes(256 * 256 * 3, 9));
    device_.textureBudget = 256 * 256 * 4 + 256 * 12;  // one texture and its pitch padding
    ASSERT_EQ(Load(png), D3D_OK);
    IDirect3DTexture8* first = texture_;
    texture_ = nullptr;
    g_largestNew = 0;
    g_countNew = true;
    EXPECT_TRUE(FAILED(Load(png)));
    g_countNew = false;
    EXPECT_LT(g_largestNew, 64u * 1024);
    EXPECT_STREQ(D3DXGetLastLoadError(), "out of texture memory (256x256)");
    first->Release();
    EXPECT_EQ(Load(png), D3D_OK);
}

// libjpeg warns about damage it works around. Stray bytes between segments
// lose nothing, so the picture loads; a cut file or broken entropy data lose
// part of it, so the file is refused like any damaged one.
TEST_F(D3dx8Texture, JpegWarningsRefuseOnlyLostPictureData) {
    Bytes jpg = MakeJpeg(64, 64);
    ASSERT_EQ(Load(jpg), D3D_OK);
    const std::vector<BYTE> whole = Tex()->bits;
    Bytes stray = jpg;
    stray.insert(stray.end() - 2, 20, 0x11);  // before the end marker
    ASSERT_EQ(Load(stray), D3D_OK);
    EXPECT_EQ(Tex()->bits, whole);

    Bytes cut(jpg.begin(), jpg.end() - 40);
    EXPECT_TRUE(FAILED(Load(cut)));
    EXPECT_NE(std::string(D3DXGetLastLoadError()).find("Premature end"), std::string::npos)
        << D3DXGetLastLoadError();
    // Ones inside the scan's data: no Huffman code of the file is that long.
    size_t sos = 2;
    while (sos + 1 < jpg.size() && !(jpg[sos] == 0xFF && jpg[sos + 1] == 0xDA)) ++sos;
    ASSERT_LT(sos + 40, jpg.size());
    Bytes corrupt = jpg;
    for (size_t i = sos + 20; i < sos + 40; ++i) corrupt[i] = 0xFE;
    EXPECT_TRUE(FAILED(Load(corrupt)));
    EXPECT_NE(std::string(D3DXGetLastLoadError()).find("Corrupt JPEG data"), std::string::npos)
        << D3DXGetLastLoadError();
}

TEST_F(D3dx8Texture, LoadsFilesThroughTheirPath) {
    std::string dir = testing::TempDir() + "d3dx8_texture_dir";
    std::string mkdir = "mkdir -p " + dir;
    ASSERT_EQ(std::system(mkdir.c_str()), 0);
    Bytes body;
    Put32(&body, 0xFF445566);
    Bytes tga = Tga(2, 1, 1, 32, 0x28, body);
    std::string path = dir + "/Cursor.tga";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(tga.data(), 1, tga.size(), f);
    std::fclose(f);

    // Backslashes and a different letter case still find the file.
    std::string windowsPath = dir + "\\cursor.TGA";
    ASSERT_EQ(D3DXCreateTextureFromFileExA(&device_, windowsPath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                           nullptr, nullptr, &texture_),
              D3D_OK);
    ExpectTexels(1, 1, {0xFF445566});
    texture_->Release();
    texture_ = nullptr;

    std::string missing = dir + "/missing.tga";
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(&device_, missing.c_str(), &texture_)));
    EXPECT_EQ(texture_, nullptr);
    std::remove(path.c_str());
}

}  // namespace
