// Glyph text drawn on a real device at its layout position.
#include <gtest/gtest.h>

#include <vector>

#include "media/glyph_text.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_draw.h"

namespace {

// Draws the text "AA" from a plain white atlas and checks the bounding box and colour of the
// pixels that differ from black. The glyph globals are pointed at locals of the test for the draw
// and put back afterwards.
constexpr DWORD kBlack = 0xFF000000u;

IDirect3DTexture8* SolidTexture(IDirect3DDevice8* device, int w, int h, DWORD argb) {
    std::vector<BYTE> tga = imagefiles::SolidTga(w, h, argb);
    // Stays null if the texture can't be created, which the caller asserts on.
    IDirect3DTexture8* t = nullptr;
    D3DXCreateTextureFromFileInMemoryEx(device, tga.data(), (UINT)tga.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                        nullptr, nullptr, &t);
    return t;
}

TEST(Media2dDraw, GlyphTextLandsAtItsLayoutPosition) {
    Draw2d d(1024, 768);
    ASSERT_NE(d.device(), nullptr);
    IDirect3DTexture8* atlas = SolidTexture(d.device(), 512, 512, 0xFFFFFFFF);
    ASSERT_NE(atlas, nullptr);
    // The globals hold addresses of locals, so they must be reset before the test returns.
    g_glyphAtlas = &atlas;
    WORD code = u'A';
    g_glyphCodes = &code;
    g_glyphCodeCount = 1;

    CGlyphText text(16);
    const D3DXVECTOR2 at[1] = {{100, 200}};
    const WCHAR* lines[1] = {u"AA"};
    // The 1024 x 768 screen scales the layout by 1.6: 100 becomes 160 and 200 becomes 320.
    text.Build(1024, 768, at, lines, 1, 0xFF00FF00, 1.0f);
    d.Begin(kBlack);
    text.Draw(d.device());
    std::vector<uint32_t> p = d.End();
    g_glyphCodes = nullptr;
    g_glyphCodeCount = 0;
    g_glyphAtlas = &g_emptyTexture;
    atlas->Release();

    // Two cells of 38.4 x 36.8 pixels from (160.5, 320.5).
    int box[4];
    ASSERT_TRUE(d.Box(p, kBlack, box));
    // Pixel 160 lies left of the edge at 160.5, so 161 is the first one covered.
    EXPECT_EQ(box[0], 161);
    EXPECT_EQ(box[1], 321);
    EXPECT_EQ(box[2], 237);  // 160.5 + 76.8 = 237.3
    EXPECT_EQ(box[3], 357);  // 320.5 + 36.8 = 357.3
    EXPECT_EQ(d.At(p, 200, 340), 0xFF00FF00u);
}

}  // namespace
