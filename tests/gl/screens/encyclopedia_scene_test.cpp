// The encyclopedia drawn on the real offscreen device with the generated
// sheets and glyph font: white bands, the rose frames, the species picture,
// the description in black glyphs, and a page turn that changes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/glyph_text.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "screens/encyclopedia_scene.h"
#include "tests/support/gl_fixture.h"

namespace {

const DWORD kStart = 30000;
const uint32_t kWhite = 0x00ffffff;
const uint32_t kFrame = 0x00de686e;

struct EncyDraw : GlSceneDraw<CEncyclopediaScene> {
    CGlyphText text;

    void SetUp() override {
        SetCursorPos(-100, -100);
        ASSERT_NO_FATAL_FAILURE(OpenHarness());
        ASSERT_EQ(LoadGlyphFont(device, &harness.interfaceTextures, TitleDataFolder().c_str()), 1);
        harness.context.glyphText = &text;
        ASSERT_NO_FATAL_FAILURE(StartScene(kStart));
        for (DWORD t = 20; t < 2000; t += 20) {
            TitleSetFrameTime(kStart + t);
            scene->Update();
        }
    }
    void TearDown() override {
        // The scene goes before the font it draws with.
        delete scene;
        scene = nullptr;
        ReleaseGlyphFont();
        g_glyphAtlas = &g_emptyTexture;
        GlSceneDraw::TearDown();
    }
    // Pixels of the rectangle whose every channel is below 64.
    int Dark(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = Rgb(x, y);
                n += ((c >> 16) & 0xff) < 64 && ((c >> 8) & 0xff) < 64 && (c & 0xff) < 64;
            }
        return n;
    }
    int NotWhite(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Rgb(x, y) != kWhite;
        return n;
    }
    // Description line i's strip, left part of the frame.
    int DarkInLine(int i) const { return Dark(240, 93 + 26 * i, 560, 93 + 26 * i + 17); }
};

}  // namespace

TEST_F(EncyDraw, APageShowsItsFramesPictureAndDescription) {
    Draw();
    // All-white bands; the tank is not behind this screen.
    EXPECT_EQ(Rgb(10, 10), kWhite);
    EXPECT_EQ(Rgb(300, 240), kWhite);
    EXPECT_EQ(Rgb(10, 470), kWhite);
    // Frame edges: the description frame's top and the picture frame's left.
    EXPECT_EQ(Rgb(400, 70), kFrame);
    EXPECT_EQ(Rgb(17, 180), kFrame);
    EXPECT_EQ(Rgb(61, 440), kFrame);  // right edge of the previous-page button
    // The picture is inked, the description's first lines are black glyphs,
    // and page 0 has four lines only.
    EXPECT_GT(NotWhite(40, 134, 188, 228), 2000);
    for (int i = 0; i < 4; ++i) EXPECT_GT(DarkInLine(i), 40) << i;
    for (int i = 4; i < 10; ++i) EXPECT_EQ(DarkInLine(i), 0) << i;
    // The arrows and the title are grey ink.
    EXPECT_GT(NotWhite(29, 418, 48, 442), 20);
    EXPECT_GT(NotWhite(144, 20, 276, 38), 50);

    // Back from page 0 to page 10, then on to page 4, which has eight lines.
    scene->OnLButtonDown(39, 435, 0);
    ASSERT_EQ(scene->page, 10);
    for (int i = 0; i < 5; ++i) scene->OnLButtonDown(85, 435, 0);
    ASSERT_EQ(scene->page, 4);
    Draw();
    for (int i = 0; i < 8; ++i) EXPECT_GT(DarkInLine(i), 40) << i;
    for (int i = 8; i < 10; ++i) EXPECT_EQ(DarkInLine(i), 0) << i;
}

TEST_F(EncyDraw, TheLockedFurtherSpeciesIsABlackShape) {
    for (int i = 0; i < 6; ++i) scene->OnLButtonDown(85, 435, 0);
    ASSERT_EQ(scene->page, RainbowAngel);
    Draw();
    EXPECT_GT(Dark(40, 134, 188, 228), 2000);
    for (int i = 0; i < 3; ++i) EXPECT_GT(DarkInLine(i), 40) << i;
    EXPECT_EQ(DarkInLine(3), 0);
}
