// 2D drawing on a real device: sprites at their scaled rectangles, glyph text
// at its layout position, the fade overlay and the exit overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

#include "media/exit_overlay.h"
#include "media/fade_overlay.h"
#include "media/glyph_text.h"
#include "media/mouse_cursor.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "platform/d3d8.h"
#include "platform/testing.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_fakes.h"

namespace {

constexpr DWORD kBlack = 0xFF000000u;

class Draw2d {
public:
    Draw2d(int width, int height) : width_(width), height_(height) {
        device_ = PlatformCreateTestDevice(width, height, &window_);
    }
    ~Draw2d() {
        if (device_) device_->Release();
        if (window_) PlatformDestroyTestWindow(window_);
    }
    IDirect3DDevice8* device() const { return device_; }

    // The device state the tank scene leaves for the 2D drawing after it.
    void States() {
        for (D3DTEXTURESTAGESTATETYPE op : {D3DTSS_COLOROP, D3DTSS_ALPHAOP})
            device_->SetTextureStageState(0, op, D3DTOP_MODULATE);
        for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG1, D3DTSS_ALPHAARG1})
            device_->SetTextureStageState(0, arg, D3DTA_TEXTURE);
        for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG2, D3DTSS_ALPHAARG2})
            device_->SetTextureStageState(0, arg, D3DTA_DIFFUSE);
    }
    void Begin(DWORD clear) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        device_->BeginScene();
        States();
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);  // pre-transformed vertices ignore it
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device_->SetVertexShader(SCREEN_VERTEX_FVF);
        device_->SetTexture(0, nullptr);
    }
    std::vector<uint32_t> End() {
        device_->EndScene();
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformReadBackBuffer(device_, &pixels, &w, &h));
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& p, int x, int y) const { return p[(size_t)y * width_ + x] | 0xFF000000u; }

    // Bounding box of the pixels that differ from `background`; false if none.
    bool Box(const std::vector<uint32_t>& p, uint32_t background, int box[4]) const {
        box[0] = width_, box[1] = height_, box[2] = -1, box[3] = -1;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(p, x, y) != background) {
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
                }
        return box[2] >= 0;
    }

    int width_, height_;
    HWND window_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
};

IDirect3DTexture8* SolidTexture(IDirect3DDevice8* device, int w, int h, DWORD argb) {
    std::vector<BYTE> tga = imagefiles::SolidTga(w, h, argb);
    IDirect3DTexture8* t = nullptr;
    D3DXCreateTextureFromFileInMemoryEx(device, tga.data(), (UINT)tga.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                        nullptr, nullptr, &t);
    return t;
}

TEST(Media2dDraw, SpriteCoversExactlyItsScaledRectangle) {
    struct Size {
        int w, h;
    } sizes[] = {{640, 480}, {1024, 768}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.w);
        Draw2d d(s.w, s.h);
        ASSERT_NE(d.device(), nullptr);
        CSprite sprite;
        sprite.Init((float)s.w, (float)s.h, SpriteLayoutRecord{0, 0, 200, 120, 100, 60, 0, 0, 0}, 0xFFFF0000,
                    511, 511);
        d.Begin(kBlack);
        sprite.Draw(d.device());
        std::vector<uint32_t> p = d.End();
        const float sx = s.w / 640.0f, sy = s.h / 480.0f;
        int box[4];
        ASSERT_TRUE(d.Box(p, kBlack, box));
        EXPECT_EQ(box[0], (int)(100 * sx));
        EXPECT_EQ(box[1], (int)(60 * sy));
        EXPECT_EQ(box[2], (int)(300 * sx) - 1);
        EXPECT_EQ(box[3], (int)(180 * sy) - 1);
        // Every pixel inside is the sprite's colour.
        int wrong = 0;
        for (int y = box[1]; y <= box[3]; ++y)
            for (int x = box[0]; x <= box[2]; ++x) wrong += d.At(p, x, y) != 0xFFFF0000u;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Media2dDraw, GlyphTextLandsAtItsLayoutPosition) {
    Draw2d d(1024, 768);
    ASSERT_NE(d.device(), nullptr);
    IDirect3DTexture8* atlas = SolidTexture(d.device(), 512, 512, 0xFFFFFFFF);
    ASSERT_NE(atlas, nullptr);
    g_glyphAtlas = &atlas;
    WORD code = u'A';
    g_glyphCodes = &code;
    g_glyphCodeCount = 1;

    CGlyphText text(16);
    const D3DXVECTOR2 at[1] = {{100, 200}};
    const WCHAR* lines[1] = {u"AA"};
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
    EXPECT_EQ(box[0], 161);
    EXPECT_EQ(box[1], 321);
    EXPECT_EQ(box[2], 237);  // 160.5 + 76.8 = 237.3
    EXPECT_EQ(box[3], 357);  // 320.5 + 36.8 = 357.3
    EXPECT_EQ(d.At(p, 200, 340), 0xFF00FF00u);
}

TEST(Media2dDraw, FadeOverlayCoversTheScreenWithoutDepthTest) {
    Draw2d d(640, 480);
    ASSERT_NE(d.device(), nullptr);
    CFadeOverlay overlay;
    overlay.Init(640, 480, 0x80FF0000, 1.0f, 0, 0);
    d.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 0.0f, 0);
    d.device()->BeginScene();
    d.States();
    d.device()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d.device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.device()->SetRenderState(D3DRS_ZENABLE, TRUE);
    d.device()->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);  // z 0 against a depth of 0 would fail
    d.device()->SetVertexShader(SCREEN_VERTEX_FVF);
    d.device()->SetTexture(0, nullptr);
    overlay.Draw(d.device());
    std::vector<uint32_t> p = d.End();
    const int points[3][2] = {{0, 0}, {639, 479}, {320, 240}};
    for (const auto& pt : points) {
        uint32_t c = d.At(p, pt[0], pt[1]);
        EXPECT_NEAR((int)((c >> 16) & 0xFF), 128, 2);
        EXPECT_NEAR((int)(c & 0xFF), 127, 2);
    }
}

TEST(Media2dDraw, ExitOverlayDrawsPanelAndText) {
    TempFolder temp("media2d");
    std::string dir = temp.Path().substr(0, temp.Path().size() - 1);
    ASSERT_FALSE(dir.empty());
    mkdir((dir + "/periphery").c_str(), 0755);
    // "pr.dds": the four text rows white, the rest transparent.
    std::vector<BYTE> pr = imagefiles::SolidTga(512, 128, 0);
    for (int y = 25; y < 125; ++y)
        for (int x = 0; x < 358; ++x)
            for (int c = 0; c < 4; ++c) pr[18 + ((size_t)y * 512 + x) * 4 + c] = 0xFF;
    Media2dWriteFile(dir + "/periphery/pr.dds", pr);

    Draw2d d(1024, 768);
    ASSERT_NE(d.device(), nullptr);
    {
        CTextureManager textures;
        CExitOverlay overlay;
        ASSERT_EQ(overlay.Load(d.device(), 1024, 768, (dir + "\\").c_str(), nullptr, &textures), 1);
        ASSERT_NE(*overlay.texture, nullptr);
        overlay.Build(d.device(), 1024, 768);
        const DWORD grey = 0xFF808080u;
        d.Begin(grey);
        overlay.Draw(d.device());
        std::vector<uint32_t> p = d.End();
        EXPECT_EQ(d.At(p, 100, 100), grey);                    // outside the panel
        uint32_t panel = d.At(p, 200, 260);                    // panel, above the text
        EXPECT_NEAR((int)((panel >> 8) & 0xFF), 64, 2);        // grey x (1 - 0.5)
        EXPECT_EQ(d.At(p, 400, 320), 0xFFFFFFFFu);             // first text row
        EXPECT_EQ(d.At(p, 400, 460), 0xFFFFFFFFu);             // last text row
        EXPECT_EQ(d.At(p, 810, 320), panel);                   // right of the text: panel only
    }
}

TEST(Media2dDraw, GeneratedInterfaceMediaLoad) {
    std::string data = KAIROMI_DATA_DIR;
    struct stat st;
    if (stat((data + "periphery/periphery.dat").c_str(), &st) != 0) GTEST_SKIP() << "no generated data";
    for (char& c : data)
        if (c == '/') c = '\\';
    Draw2d d(640, 480);
    ASSERT_NE(d.device(), nullptr);
    CTextureManager textures;
    textures.SetFolder((data + "periphery\\").c_str());
    ASSERT_EQ(textures.AddPack(d.device(), "periphery.dat", 1), 1);
    for (const char* name : {"sh00.dds", "sh01.dds", "sh06.dds", "pr.dds", "fonts.dds"})
        EXPECT_NE(*textures.GetTexture(d.device(), name, 1), nullptr) << name;
    EXPECT_EQ(LoadGlyphFont(d.device(), &textures, data.c_str()), 1);
    EXPECT_GT(g_glyphCodeCount, 0u);
    ReleaseGlyphFont();
    g_glyphAtlas = &g_emptyTexture;
    CMouseCursor cursor;
    EXPECT_EQ(cursor.Load(d.device(), 1, data.c_str(), &textures), 1);
}

}  // namespace
