// The generated packs on a real device: every texture is made at its size,
// and the HUD font's digits draw as white ink that tests read back by shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/glyph_text.h"
#include "media/screen_vertex.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "platform/d3d8.h"
#include "platform/testing.h"
#include "tests/support/digit_reader.h"
#include "ui/sheet_layout.h"

namespace {

// Pack folder names are appended to this directly, so the configured directory has to end in a
// path separator.
const std::string kData = KAIROMI_DATA_DIR;

// One expected texture: the pack whose manager is asked for it, its name inside that pack, and the
// width and height its top mip level must report.
struct Expect {
    const char* pack;
    const char* name;
    UINT w, h;
};
const Expect kTextures[] = {
    {"periphery", "sh00.dds", 512, 512}, {"periphery", "sh01.dds", 512, 128}, {"periphery", "sh02.dds", 512, 512},
    {"periphery", "sh04.dds", 512, 512}, {"periphery", "sh05.dds", 512, 512}, {"periphery", "sh06.dds", 512, 512},
    {"periphery", "pr.dds", 512, 128},   {"periphery", "fonts.dds", 512, 512}, {"periphery", "mdl3.dds", 64, 64},
    {"aqua", "bg1.dds", 512, 256},       {"aqua", "bg5.dds", 512, 256},       {"aqua", "kk_01.dds", 512, 512},
    {"aqua", "bub.dds", 32, 32},         {"aqua", "es_1a.dds", 64, 64},       {"aqua", "Caust29.dds", 128, 128},
    {"aqua", "sand.dds", 256, 256},      {"rock", "rock.dds", 256, 256},      {"rock", "weed.dds", 128, 128},
    {"rock", "lb_2.dds", 512, 512},      {"fish", "body07.dds", 256, 128},    {"fish", "fin08u.dds", 128, 64},
    {"fish", "jelly.dds", 128, 128}};

} // namespace

TEST(SampleTextures, PacksMakeTexturesOfTheirSizes) {
    HWND window = nullptr;
    IDirect3DDevice8* device = PlatformCreateTestDevice(64, 64, &window);
    ASSERT_NE(device, nullptr);
    {
        // The managers live in an inner block so that their destructors run before the device is
        // released below.
        CTextureManager a, b;
        a.SetFolder((kData + "periphery\\").c_str());
        ASSERT_EQ(a.AddPack(device, "periphery.dat", 1), 1);
        // All three packs are added to one manager, with the folder switched before each, so a
        // texture is later found among them by name alone.
        for (const char* p : {"fish", "aqua", "rock"}) {
            b.SetFolder((kData + p + "\\").c_str());
            ASSERT_EQ(b.AddPack(device, (std::string(p) + ".dat").c_str(), 1), 1) << p;
        }
        for (const Expect& e : kTextures) {
            // Any pack name other than "periphery" selects b, so a new row from another pack also
            // needs that pack in the loop above.
            CTextureManager& m = std::string(e.pack) == "periphery" ? a : b;
            TextureHandle h = m.GetTexture(device, e.name, 1);
            // This has to stop the test on a null texture because the next step calls through it;
            // a wrong size is only recorded, and the remaining rows still run.
            ASSERT_NE(*h, nullptr) << e.name;
            D3DSURFACE_DESC desc;
            ASSERT_EQ((*h)->GetLevelDesc(0, &desc), D3D_OK);
            EXPECT_EQ(desc.Width, e.w) << e.name;
            EXPECT_EQ(desc.Height, e.h) << e.name;
        }
        // The font is built from the first manager, so it is loaded and released while that
        // manager is alive.
        EXPECT_EQ(LoadGlyphFont(device, &a, kData.c_str()), 1);
        ReleaseGlyphFont();
    }
    device->Release();
    PlatformDestroyTestWindow(window);
}

TEST(SampleTextures, DigitsDrawWhiteAndReadBackByShape) {
    HWND window = nullptr;
    IDirect3DDevice8* device = PlatformCreateTestDevice(640, 480, &window);
    ASSERT_NE(device, nullptr);
    {
        CTextureManager a;
        a.SetFolder((kData + "periphery\\").c_str());
        ASSERT_EQ(a.AddPack(device, "periphery.dat", 1), 1);
        TextureHandle sheet = a.GetTexture(device, "sh00.dds", 1);
        ASSERT_NE(*sheet, nullptr);
        const auto& f = sheet_layout::kDigitFonts[0];
        // Each digit drawn untinted over black.
        std::vector<CSprite> digits(10);
        // Digit d is cut from the d-th cell of a single row in the sheet and placed 60 pixels
        // after the previous one: digit 3 starts at x = 190.
        for (int d = 0; d < 10; ++d)
            digits[d].Init(640, 480,
                           SpriteLayoutRecord{float(f.x0 + d * f.w), float(f.y0), float(f.w), float(f.h),
                                              float(10 + 60 * d), 100, 0, 0, 0},
                           0xffffffff, 511, 511);
        for (int d = 0; d < 10; ++d) digits[d].MoveTo(float(10 + 60 * d), 100, 0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->BeginScene();
        // Texture times vertex colour, for both colour and alpha: a vertex colour of 0xffffffff
        // leaves the texel as it is in the sheet.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // Over the black clear, a pixel ends up as its colour scaled by its alpha: white at alpha
        // 128 reads back as about 128, so only nearly opaque ink can pass the check for white.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Point sampling keeps neighbouring texels from being mixed, which would soften the
        // strokes and could pull in ink from the next digit's cell.
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device->SetVertexShader(SCREEN_VERTEX_FVF);
        device->SetTexture(0, *sheet);
        for (auto& s : digits) s.Draw(device);
        device->EndScene();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadBackBuffer(device, &px, &w, &h));
        for (int d = 0; d < 10; ++d) {
            // The brightest pixel of the digit's box is white.
            uint32_t best = 0;
            // Starting below zero makes the first pixel count even if it is black, so best always
            // comes from the box.
            int bestSum = -1;
            const int left = 10 + 60 * d;
            for (int y = 100; y < 100 + f.h; ++y)
                for (int x = left; x < left + f.w; ++x) {
                    uint32_t c = px[size_t(y) * w + x];
                    int sum = int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
                    if (sum > bestSum) { bestSum = sum; best = c; }
                }
            // Each channel is checked separately, since a sum could hide a tint: 255, 255, 200 is
            // bright but fails on blue.
            for (int sh : {16, 8, 0}) EXPECT_GE(int((best >> sh) & 255), 250) << "digit " << d;
            // The reader gets the cell with a 4 pixel margin on every side, for digit 2 starting
            // at x = 126, y = 96, and must return the digit drawn there.
            EXPECT_EQ(ReadDigitsByShape(px, w, left - 4, 96, left + f.w + 4, 100 + f.h + 4, 0), d);
        }
    }
    device->Release();
    PlatformDestroyTestWindow(window);
}
