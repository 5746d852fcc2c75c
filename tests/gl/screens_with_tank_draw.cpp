// The screens that change the tank, paired with the real tank scene on the
// offscreen device with the sample data: the tank view's feed item drops
// food that shows, a shop purchase puts the fish into the tank, a rock piece
// dropped into a slot reaches the rock set, and a setup choice changes the
// tank record and the tank's bubbles.
#include <gtest/gtest.h>

#include <vector>

#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "platform/win32.h"
#include "screens/fish_shop_scene.h"
#include "screens/tank_setup_scene.h"
#include "screens/tank_view_scene.h"
#include "tests/support/tank_harness.h"

namespace {

constexpr int kW = 640, kH = 480;
enum { kClownfish = 4 };

struct ScreensWithTank : ::testing::Test {
    void SetUp() override {
        SetCursorPos(-100, -100);
        ASSERT_TRUE(harness.Open(kW, kH));
        harness.context.preGame = 0;  // as after the first tank view
        for (int& c : harness.tank.count) c = 0;
        for (int& r : harness.tank.rocks) r = -1;
        harness.tank.coins = 200;
        harness.tank.aeration = 0;
        ASSERT_EQ(harness.CreateTank(), 1);
        tank = harness.Tank();
    }
    void TearDown() override { delete scene; }

    template <class Scene>
    void Enter() {
        delete scene;
        scene = new Scene;
        ASSERT_EQ(scene->Init(&harness.context), 1);
        Frames(1500);  // menus and panels popped in
    }
    // Frames as the application runs them: the screen, then the tank.
    void Frames(int ms) {
        for (int t = 0; t < ms; t += 20) {
            g_frameClock.now += 20;
            g_frameClock.delta = 20;
            harness.playState.cursorX = x;
            harness.playState.cursorY = y;
            scene->Update();
            tank->Update();
        }
    }
    void Move(float toX, float toY) {
        x = toX;
        y = toY;
        scene->OnMouseMove(x, y, 0);
        tank->OnMouseMove(x, y, 0);
        Frames(40);
    }
    // A click as the application routes it: the screen first, then the tank.
    void Click(float atX, float atY) {
        Move(atX, atY);
        scene->OnLButtonDown(x, y, 0);
        tank->OnLButtonDown(x, y, 0);
        scene->OnLButtonUp(x, y, 0);
        tank->OnLButtonUp(x, y, 0);
        Frames(40);
    }
    std::vector<uint32_t> Draw() {
        std::vector<uint32_t> pixels;
        harness.Draw(&pixels);
        return pixels;
    }

    TankHarness harness;
    CTankScene* tank = nullptr;
    CScene* scene = nullptr;
    float x = 300, y = 300;
};

// Pixels of the water above the sand, between the thermometer and the coin
// panel, whose red clearly passes their blue: the pellets' warm colours in
// the blue water (they start just below the surface, at the top).
int WarmPixels(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (int yy = 0; yy < 330; ++yy)
        for (int xx = 60; xx < 515; ++xx) {
            uint32_t c = pixels[(size_t)yy * kW + xx];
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

TEST_F(ScreensWithTank, ARockPieceDroppedInASlotReachesTheRockSetAndAChoiceTheBubbles) {
    ASSERT_NO_FATAL_FAILURE(Enter<CTankSetupScene>());
    ASSERT_EQ(tank->m_rockSet.GetKind(1), -1);
    ASSERT_EQ(tank->m_outletBubbles.IsActive(), 0);

    // The second aeration device, the outlet: the record and the tank's
    // bubbles change at once.
    Click(28, 98);  // the tray toggle
    Frames(600);
    Click(85, 155);
    EXPECT_EQ(harness.tank.aeration, 2);
    EXPECT_EQ(tank->m_outletBubbles.IsActive(), 1);

    // The smallest piece, dragged from the tray onto the middle slot.
    Click(28, 98);
    Frames(600);
    Move(503, 143);
    scene->OnLButtonDown(x, y, 0);
    tank->OnLButtonDown(x, y, 0);
    Move(344, 337);
    scene->OnLButtonUp(x, y, 0);
    tank->OnLButtonUp(x, y, 0);
    Frames(100);
    EXPECT_EQ(harness.tank.rocks[1], 2);
    EXPECT_LT(harness.tank.coins, 200);

    Click(40, 458);  // confirm
    Frames(300);
    Click(40, 458);  // yes
    ASSERT_TRUE(scene->IsFinished());
    EXPECT_EQ(tank->m_rockSet.GetKind(1), 2);
    EXPECT_EQ(harness.tank.aeration, 2);
}
