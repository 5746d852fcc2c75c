// The settings screen on the real offscreen device with the generated sheets:
// the white frame bands, the panel strip with the tabs and the resting
// values, the display-size page with its list, and the save page's panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/save_data.h"
#include "platform/testing.h"
#include "screens/settings_scene.h"
#include "tests/support/gl_fixture.h"

namespace {

const DWORD kStart = 30000;

struct SettingsDraw : GlSceneDraw<CSettingsScene> {
    CSaveData saveData;
    DWORD t = 0;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenHarness());
        harness.context.saveData = &saveData;
        ASSERT_NO_FATAL_FAILURE(StartScene(kStart));
    }
    void Frames(DWORD ms) {
        for (DWORD end = t + ms; t < end;) {
            t += 20;
            TitleSetFrameTime(kStart + t);
            scene->Update();
        }
    }
    // Pixels of a rectangle whose colour is none of the two given.
    int Other(int x0, int y0, int x1, int y1, uint32_t a, uint32_t b) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (Rgb(x, y) != a && Rgb(x, y) != b) ? 1 : 0;
        return n;
    }
    void Click(float x, float y) {
        scene->OnMouseMove(x, y, 0);
        scene->OnLButtonDown(x, y, 0);
    }
};

}  // namespace

TEST_F(SettingsDraw, TheRestingScreenShowsBandsStripTabsAndValues) {
    Frames(600);
    Draw();
    EXPECT_EQ(Rgb(400, 40), 0xffffffu);   // top band
    EXPECT_EQ(Rgb(400, 450), 0xffffffu);  // bottom band, left of the back button
    EXPECT_EQ(Rgb(300, 200), 0x000000u);  // translucent middle over the cleared frame
    EXPECT_EQ(Rgb(100, 205), 0xffffffu);  // the panel strip, 114 wide
    EXPECT_EQ(Rgb(120, 205), 0x000000u);
    // The resting value backs beside the tabs, pale violet with the label ink.
    EXPECT_EQ(Rgb(60, 73), 0xdacfdau);
    EXPECT_EQ(Rgb(60, 358), 0xdacfdau);
    EXPECT_GT(Other(57, 70, 113, 126, 0xdacfda, 0xffffff), 20);
    // Each tab picture is drawn in the column at the left edge.
    for (int i = 0; i < 6; ++i) EXPECT_GT(Other(0, 70 + 57 * i, 56, 126 + 57 * i, 0xffffff, 0x000000), 100) << i;
    // The title picture in the top band.
    EXPECT_GT(Other(144, 20, 276, 38, 0xffffff, 0xffffff), 20);
}

TEST_F(SettingsDraw, TheDisplaySizePageWidensTheStripAndShowsTheList) {
    Frames(600);
    Click(28, 70 + 57 * 3 + 28);
    Frames(400);
    Draw();
    EXPECT_EQ(Rgb(400, 205), 0xffffffu);  // the strip now reaches 426
    EXPECT_EQ(Rgb(430, 205), 0x000000u);
    EXPECT_EQ(Rgb(180, 80), 0xdacfdau);   // the bar on the first row, 640 x 480
    // Row 0's width, sign and height in the dark ink on the bar.
    EXPECT_GT(Other(200, 70, 250, 86, 0xdacfda, 0xffffff), 20);
    EXPECT_GT(Other(272, 70, 284, 86, 0xdacfda, 0xffffff), 5);
}

TEST_F(SettingsDraw, TheSavePageShowsThreeEmptySlots) {
    Frames(600);
    Click(28, 70 + 57 * 2 + 28);
    Frames(600);
    Draw();
    for (int i = 0; i < 3; ++i) {
        const int y = 70 + 114 * i;
        EXPECT_EQ(Rgb(125, y + 10), 0xd2d296u) << i;  // the khaki face
        EXPECT_GT(Other(189, y + 49, 349, y + 69, 0xd2d296, 0xd2d296), 50) << i;  // "NO DATA"
    }
}
