// The start menu on the real offscreen device with the generated sheet: the
// white band, the two grey buttons on it, and the band over the whole screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "screens/start_menu_scene.h"
#include "tests/support/gl_fixture.h"

namespace {

const DWORD kStart = 20000;
const uint32_t kWhite = 0x00ffffff;

struct StartMenuDraw : GlSceneDraw<CStartMenuScene> {
    DWORD t = 0;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenHarness());
        ASSERT_NO_FATAL_FAILURE(StartScene(kStart));
    }
    void Frame() {
        TitleSetFrameTime(kStart + t);
        scene->Update();
        t += 20;
    }
    // Pixels of a rectangle that are neither white nor black.
    int Inked(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (Rgb(x, y) != kWhite && Rgb(x, y) != 0) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(StartMenuDraw, TheBandCarriesTheButtonsAndThenCoversTheScreen) {
    // Half open: a white band about the middle, black above and below it.
    for (int i = 0; i < 6; ++i) Frame();
    Draw();
    EXPECT_EQ(Rgb(10, 240), kWhite);
    EXPECT_EQ(Rgb(630, 240), kWhite);
    EXPECT_EQ(Rgb(10, 75), 0u);
    EXPECT_EQ(Rgb(10, 405), 0u);

    while (scene->state != StartMenuInteractive && t < 2000) Frame();
    for (int i = 0; i < 30; ++i) Frame();
    Draw();
    // The band covers lines 70..410; the buttons' grey lettering lies on it.
    EXPECT_EQ(Rgb(10, 75), kWhite);
    EXPECT_EQ(Rgb(10, 405), kWhite);
    EXPECT_EQ(Rgb(10, 60), 0u);
    EXPECT_EQ(Rgb(10, 420), 0u);
    EXPECT_GT(Inked(244, 196, 398, 215), 40);
    EXPECT_GT(Inked(274, 264, 428, 283), 40);
    EXPECT_EQ(Inked(0, 100, 200, 180), 0);
    // The darkest lettering is the buttons' normal grey 0x787878 (on white, at full alpha).
    uint32_t darkest = kWhite;
    for (int x = 244; x < 398; ++x)
        for (int y = 196; y < 215; ++y)
            if ((Rgb(x, y) & 0xff) < (darkest & 0xff)) darkest = Rgb(x, y);
    EXPECT_NEAR((int)(darkest & 0xff), 0x78, 6) << std::hex << darkest;
    EXPECT_EQ(darkest & 0xff, (darkest >> 8) & 0xff) << std::hex << darkest;
    EXPECT_EQ(darkest & 0xff, (darkest >> 16) & 0xff) << std::hex << darkest;

    // Choose the first button: the band grows over the whole screen.
    scene->OnMouseMove(321, 205, 0);
    scene->OnLButtonDown(321, 205, 0);
    while (!(scene->IsFinished() & 1) && t < 4000) Frame();
    ASSERT_EQ(scene->IsFinished() & 1, 1);
    EXPECT_EQ(scene->GetNextScene(), SceneTankView);
    Draw();
    for (int y : {0, 120, 240, 360, 479})
        for (int x : {0, 320, 639}) EXPECT_EQ(Rgb(x, y), kWhite) << x << "," << y;
}
