// The tank setup screen over the real tank on the offscreen device with the
// sample data: the bands and the left column, the tray on the white panel
// with its orange frame, a refused piece drawn as a black silhouette, and a
// piece standing in a slot once it has been dragged there.
// Paired with the real tank scene, a rock piece dropped into a slot reaches
// the rock set, and a setup choice changes the tank record and the bubbles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "screens/tank_setup_scene.h"
#include "tests/support/screens_with_tank.h"
#include "tests/support/tank_harness.h"

namespace {

constexpr int kW = 640, kH = 480;

struct SetupDraw : ::testing::Test {
    TankHarness h;
    CTankSetupScene* scene = nullptr;
    std::vector<uint32_t> pixels;

    void SetUp() override {
        SeedRandom(77);
        ASSERT_TRUE(h.Open(kW, kH));
        h.tank.coins = 60;  // below the large piece's 100
        for (int& r : h.tank.rocks) r = -1;
        ASSERT_EQ(h.CreateTank(), 1);
        CScene* tank = h.tankScene;
        ASSERT_EQ(tank->InitHud(&h.context), 1);
        tank->RebuildRocks();
        tank->ApplySetup(1);
        scene = new CTankSetupScene;
        ASSERT_EQ(scene->Init(&h.context), 1);
    }
    void TearDown() override { delete scene; }

    void Frames(DWORD ms) {
        for (DWORD done = 0; done < ms; done += 20) {
            h.Frame(20);
            scene->Update();
        }
    }
    void Draw() {
        IDirect3DDevice8* device = h.Device();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->BeginScene();
        h.tankScene->Render(device);
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        scene->Render(device);
        device->EndScene();
        int w = 0, hh = 0;
        ASSERT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &hh));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(hh, kH);
        std::string message;
        EXPECT_TRUE(PlatformGlErrorFree(&message)) << message;
    }
    uint32_t Rgb(int x, int y) const { return pixels[(size_t)y * kW + x] & 0x00ffffff; }
    int Count(int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(Rgb(x, y)) ? 1 : 0;
        return n;
    }
};

bool IsWhite(uint32_t c) { return c == 0x00ffffff; }
bool IsBlack(uint32_t c) { return ((c >> 16) & 0xff) < 16 && ((c >> 8) & 0xff) < 16 && (c & 0xff) < 16; }
bool IsOrange(uint32_t c) { return ((c >> 16) & 0xff) > 0xe0 && ((c >> 8) & 0xff) > 0x60 && ((c >> 8) & 0xff) < 0xa0 && (c & 0xff) < 0x30; }
bool IsInked(uint32_t c) { return c != 0x00ffffff && !IsBlack(c); }

}  // namespace

TEST_F(SetupDraw, TheTrayOpensOverTheTankAndAPlacedPieceStandsInItsSlot) {
    Frames(1000);
    Draw();
    // White top band, the tank through the translucent middle, the choices.
    EXPECT_TRUE(IsWhite(Rgb(400, 40)));
    EXPECT_FALSE(IsWhite(Rgb(300, 250)));
    EXPECT_GT(Count(0, 241, 113, 411, IsInked), 4000);  // the six backgrounds
    EXPECT_EQ(Count(136, 71, 555, 220, IsOrange), 0);  // no tray yet

    scene->OnMouseMove(28, 98, 0);
    scene->OnLButtonDown(28, 98, 0);
    Frames(600);
    ASSERT_TRUE(scene->whitePanel.IsShown());
    Draw();
    EXPECT_TRUE(IsWhite(Rgb(200, 250)));  // the white panel
    EXPECT_TRUE(IsOrange(Rgb(135, 150)));  // the tray frame's left edge
    EXPECT_TRUE(IsOrange(Rgb(300, 70)));
    // The large piece is refused at 60 coins: a black silhouette.
    EXPECT_FALSE(scene->trayPieces[0].IsEnabled());
    EXPECT_GT(Count(152, 103, 350, 183, IsBlack), 2000);
    EXPECT_LT(Count(377, 103, 443, 183, IsBlack), 200);  // the small one in colour
    const std::vector<uint32_t> before = pixels;

    // A small piece dragged by its centre into slot 0.
    scene->OnLButtonDown(410, 143, 0);
    scene->OnMouseMove(278, 337, 0);
    scene->OnLButtonUp(278, 337, 0);
    ASSERT_EQ(h.tank.rocks[0], 1);
    EXPECT_EQ(h.tank.coins, 10);
    Frames(40);
    Draw();
    int changed = 0;
    for (int y = 298; y < 377; ++y)
        for (int x = 246; x < 310; ++x) {
            const size_t k = (size_t)y * kW + x;
            changed += (before[k] & 0x00ffffff) != Rgb(x, y) ? 1 : 0;
        }
    EXPECT_GT(changed, 2500);  // of 64 x 79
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
