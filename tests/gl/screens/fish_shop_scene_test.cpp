// The fish shop drawn on the real offscreen device with the generated sheets:
// the white strip behind the grid with its icons, the grey locked cells, and
// the detail view's white panel, picture and red count digit once a species
// is chosen.
// Paired with the real tank scene, a purchase puts the fish into the tank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"
#include "screens/fish_shop_scene.h"
#include "tests/support/digit_reader.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/screens_with_tank.h"

namespace {

const DWORD kStart = 30000;
const uint32_t kWhite = 0x00ffffff;
const uint32_t kLockedGrey = 0x00d5d5d5;

struct ShopDraw : GlSceneDraw<CFishShopScene> {
    DWORD t = 0;

    void SetUp() override {
        SetCursorPos(-100, -100);
        ASSERT_NO_FATAL_FAILURE(OpenHarness());
        harness.context.preGame = 0;
        harness.tank.furtherSpecies = 0;
        harness.tank.coins = 500;
        for (int& c : harness.tank.count) c = 0;
        ASSERT_NO_FATAL_FAILURE(StartScene(kStart));
        Frames(2000);
    }
    void Frames(DWORD ms) {
        for (DWORD end = t + ms; t < end;) {
            t += 20;
            TitleSetFrameTime(kStart + t);
            scene->Update();
        }
    }
    int Count(int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(Rgb(x, y));
        return n;
    }
    static bool NotWhite(uint32_t c) { return c != kWhite; }
    static bool RedTinted(uint32_t c) { return ((c >> 16) & 0xff) > ((c >> 8) & 0xff) + 30; }
    // Strong red, little green and blue: the shop's ink.
    static bool Reddish(uint32_t c) {
        return ((c >> 16) & 0xff) > 120 && ((c >> 8) & 0xff) < 80 && (c & 0xff) < 80;
    }
};

}  // namespace

TEST_F(ShopDraw, TheGridStandsOnItsStripAndAChosenSpeciesOpensTheDetail) {
    Draw();
    // White top band, the translucent middle over black, the strip behind
    // the grid glided out to 114.
    EXPECT_EQ(Rgb(300, 10), kWhite);
    EXPECT_NE(Rgb(300, 200), kWhite);
    EXPECT_EQ(Rgb(113, 240), kWhite);
    EXPECT_NE(Rgb(116, 240), kWhite);
    // An open entry is inked; the locked further species and the filler are
    // plain grey squares (the further species with its red bar).
    EXPECT_GT(Count(2, 92, 54, 124, NotWhite), 100);
    EXPECT_EQ(Rgb(60, 73), kLockedGrey);
    EXPECT_EQ(Rgb(60, 360), kLockedGrey);
    EXPECT_GT(Count(70, 90, 100, 108, RedTinted), 5);

    // Clownfish chosen and one bought.
    scene->OnMouseMove(28, 326, 0);
    scene->OnLButtonDown(28, 326, 0);
    ASSERT_TRUE(scene->flags & FishShopDetailOpen);
    scene->OnMouseMove(321, 323, 0);
    scene->OnLButtonDown(321, 323, 0);
    ASSERT_EQ(harness.tank.count[4], 1);
    Frames(500);
    Draw();
    EXPECT_EQ(Rgb(400, 200), kWhite);  // the content panel
    EXPECT_GT(Count(190, 114, 346, 216, NotWhite), 2000);  // the picture
    EXPECT_GT(Count(248, 298, 285, 355, Reddish), 100);     // the big digit
    EXPECT_EQ(ReadDigitsByShape(pixels, width, 244, 294, 292, 360, kBigDigitFont), 1);
    EXPECT_GT(Count(312, 312, 331, 335, Reddish), 20);      // the plus arrow
}

namespace {

enum { kClownfish = 4 };

}  // namespace

TEST_F(ScreensWithTank, AClownfishBoughtInTheShopSwimsInTheTank) {
    ASSERT_NO_FATAL_FAILURE(Enter<CFishShopScene>());
    CSpecies* clownfish = tank->GetSpecies(kClownfish);
    ASSERT_NE(clownfish, nullptr);
    ASSERT_EQ(clownfish->GetCount(), 0);

    Click(28, 70 + 57 * kClownfish + 28);  // its cell in the grid
    Frames(600);
    Click(321, 323);  // plus
    Click(40, 458);   // confirm
    Frames(300);
    Click(40, 458);  // yes
    ASSERT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SceneTankView);
    EXPECT_LT(harness.tank.coins, 200);
    EXPECT_EQ(harness.tank.count[kClownfish], 1);
    EXPECT_EQ(harness.tank.fish[kClownfish][0].state, 1) << "a new record";
    EXPECT_EQ(clownfish->GetCount(), 1);
}
