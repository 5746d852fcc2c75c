// The tank view's interface on the real offscreen device with the generated
// sheets (no tank behind it): the menu bar, the thermometer with its number,
// the count panel's tab with the body culled while up and shown when down,
// and the thermostat slider.
// Paired with the real tank scene, the care menu's feed item drops food that
// shows and sinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "screens/tank_view_scene.h"
#include "tests/support/digit_reader.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/screens_with_tank.h"
#include "ui/sheet_layout.h"

namespace {

const DWORD kStart = 40000;

struct TankViewDraw : GlSceneDraw<CTankViewScene> {
    DWORD now = kStart;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenHarness());
        ASSERT_NO_FATAL_FAILURE(StartScene(now));
        Move(300, 300);
    }
    void Move(float x, float y) {
        harness.playState.cursorX = x;
        harness.playState.cursorY = y;
        scene->OnMouseMove(x, y, 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 20;
            TitleSetFrameTime(now);
            scene->Update();
        }
    }
    static int R(uint32_t c) { return (int)((c >> 16) & 0xff); }
    static int G(uint32_t c) { return (int)((c >> 8) & 0xff); }
    static int B(uint32_t c) { return (int)(c & 0xff); }
    // Pixels of the rectangle brighter than near black.
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (R(At(x, y)) + G(At(x, y)) + B(At(x, y)) > 60) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(TankViewDraw, TheInterfaceOverAnEmptyTankAndThePanelSlidDown) {
    harness.tank.waterTemperature = 25.4f;
    Frames(60);  // menu bar open, gauge and panel faded in
    Draw();

    // The tab: translucent white over black, about half grey.
    const uint32_t tab = At(8, 60);
    EXPECT_GT(R(tab), 100);
    EXPECT_LT(R(tab), 160);
    // The body is up: its reversed quad is culled, nothing below the tab.
    EXPECT_EQ(Lit(60, 75, 128, 340), 0);  // right of the thermometer
    // Menu bar icons down the right edge, the thermometer at the left.
    EXPECT_GT(Lit(584, 70, 640, 126), 500);
    EXPECT_GT(Lit(17, 77, 60, 260), 50);
    // "25" beside the degree mark.
    EXPECT_EQ(ReadDigitsByShape(pixels, width, 6, 266, 36, 290, 1), 25);
    EXPECT_GT(Lit(37, 272, 52, 286), 3);  // the degree mark
    // No slider yet.
    EXPECT_EQ(Lit(136, 6, 410, 30), 0);

    // Slide the body down and show the slider.
    scene->OnLButtonDown(60, 59, MK_LBUTTON);
    scene->slider.ShowAt(25.0f);
    Frames(10);
    Draw();
    const uint32_t body = At(120, 330);
    EXPECT_GT(G(body), 5);
    EXPECT_LT(G(body), 30);
    EXPECT_GT(Lit(8, 91, 42, 119), 100);  // species 0's picture
    EXPECT_GT(Lit(138, 8, 150, 90), 500);  // the slider panel's left end
    EXPECT_GT(Lit(263, 68, 280, 84), 50);  // the knob
}

namespace {

// Pixels of the water above the sand, between the thermometer and the coin
// panel, whose red clearly passes their blue: the pellets' warm colours in
// the blue water (they start just below the surface, at the top).
int WarmPixels(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (int yy = 0; yy < 330; ++yy)
        for (int xx = 60; xx < 515; ++xx) {
            uint32_t c = pixels[(size_t)yy * ScreensWithTank::kW + xx];
            n += ((c >> 16) & 0xff) > (c & 0xff) + 20 ? 1 : 0;
        }
    return n;
}

}  // namespace

TEST_F(ScreensWithTank, TheCareMenusFeedItemDropsFoodThatShowsAndSinks) {
    ASSERT_NO_FATAL_FAILURE(Enter<CTankViewScene>());
    ASSERT_EQ(tank->m_food.IsIdle(), 1);
    const int before = WarmPixels(Draw());

    // Menu-bar entry 0 opens the care menu; its first item feeds.
    Click(612, 98);
    Frames(1000);
    Click(612, 98);
    EXPECT_EQ(tank->m_food.IsIdle(), 0);
    ASSERT_GT(tank->m_food.CountAlive(), 0);
    int live = 0;
    while (!tank->m_food.pellets[live].alive) ++live;  // some fall outside the food's box at once
    const float top = tank->m_food.pellets[live].position.y;
    const int after = WarmPixels(Draw());
    EXPECT_GT(after, before + 20) << "warm pixels before " << before << ", after " << after;

    Frames(1000);
    EXPECT_LT(tank->m_food.pellets[live].position.y, top);
}
