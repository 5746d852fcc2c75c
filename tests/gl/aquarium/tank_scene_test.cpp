// The tank scene on the real offscreen device with the sample data: the whole
// world loads, steps and draws; the care actions and the messages follow the
// tank view's rules; a device loss restores every member; damaged or missing
// tank media fail Init cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aquarium/message_texts.h"
#include "aquarium/species_tables.h"
#include "aquarium/tank_hud.h"
#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "device/render_device.h"
#include "platform/random.h"
#include "tests/support/tank_harness.h"

namespace {

constexpr int kW = 640, kH = 480;

int Brightness(uint32_t c) { return ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff); }

double LitFraction(const std::vector<uint32_t>& pixels) {
    if (pixels.empty()) return 0.0;
    size_t lit = 0;
    for (uint32_t p : pixels)
        if (Brightness(p) > 24) ++lit;
    return (double)lit / (double)pixels.size();
}

// Mean brightness of a rectangle in back-buffer pixels.
double MeanBrightness(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            sum += Brightness(pixels[(size_t)y * kW + x]);
            ++n;
        }
    return n ? sum / n : 0.0;
}

void FillTank(TankRecord* tank, int perSpecies) {
    for (int s = 0; s < kSpeciesCount; ++s) tank->count[s] = perSpecies;
    tank->aeration = 1;
    tank->light = 1;
    tank->rocks[0] = -1;
    tank->rocks[1] = 1;
    tank->rocks[2] = 2;
}

DWORD RenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
    DWORD value = 0xdeadbeef;
    device->GetRenderState(state, &value);
    return value;
}

class TankSceneDraw : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(4242);
        ASSERT_TRUE(h.Open(kW, kH));
    }

    // Init, the HUD and the set-up the tank view applies.
    void Build(int perSpecies) {
        FillTank(&h.tank, perSpecies);
        ASSERT_EQ(h.CreateTank(), 1);
        tank = h.Tank();
        ASSERT_EQ(tank->InitHud(&h.context), 1);
        tank->RebuildRocks();
        tank->ApplySetup(1);
    }

    TankHarness h;
    CTankScene* tank = nullptr;
};

TEST_F(TankSceneDraw, WholeWorldStepsAndDrawsWithTheHud) {
    Build(2);
    for (int s = 0; s < kSpeciesCount; ++s) EXPECT_EQ(tank->GetSpecies(s)->GetCount(), 2) << s;
    EXPECT_EQ(tank->m_rockSet.GetKind(1), 1);
    EXPECT_EQ(tank->m_rockSet.GetKind(2), 2);
    EXPECT_EQ(tank->m_airStoneBubbles.IsActive(), 1);
    EXPECT_EQ(tank->m_outletBubbles.IsActive(), 0);
    EXPECT_EQ(tank->m_invertebrates[1], tank->GetSpecies(MoonJelly));
    EXPECT_EQ(tank->GetStatus(3), -1);
    EXPECT_EQ(tank->IsFinished(), 0);

    // The HUD is invisible until a screen fades it in.
    EXPECT_FLOAT_EQ(tank->m_hudCaption.GetPhase(), 0.0f);
    tank->OnSceneChange(SceneTankView, 1, 0);
    EXPECT_EQ(tank->IsHudInteractive(), 1);
    for (int i = 0; i < 25; ++i) h.Frame(20, true);
    EXPECT_NEAR(tank->m_hudPanel.GetPhase(), 0.5f, 0.02f);
    EXPECT_EQ(tank->m_coinDisplay.GetValue(), (DWORD)h.tank.coins);

    std::vector<uint32_t> pixels;
    h.Draw(&pixels);
    ASSERT_EQ(pixels.size(), (size_t)kW * kH);
    EXPECT_GT(LitFraction(pixels), 0.6);
    // Back to front leaves the states of the last pass: z test off, lighting
    // and alpha test on.
    EXPECT_EQ(RenderState(h.Device(), D3DRS_ZENABLE), (DWORD)FALSE);
    EXPECT_EQ(RenderState(h.Device(), D3DRS_LIGHTING), (DWORD)TRUE);
    EXPECT_EQ(RenderState(h.Device(), D3DRS_ALPHATESTENABLE), (DWORD)TRUE);

    // The HUD panel darkens the top right corner: compare with the HUD
    // faded out again.
    const int x0 = 520 * kW / 640 + 2, x1 = 640 * kW / 640 - 2, y0 = 3 * kH / 480 + 2, y1 = 59 * kH / 480 - 2;
    const double withHud = MeanBrightness(pixels, x0, y0, x1, y1);
    tank->OnSceneChange(SceneTankView, 0, 0);
    for (int i = 0; i < 30; ++i) h.Frame(20);
    h.Draw(&pixels);
    const double withoutHud = MeanBrightness(pixels, x0, y0, x1, y1);
    EXPECT_GT(std::abs(withHud - withoutHud), 3.0);

    // An empty tank steps and draws too.
    for (int s = 0; s < kSpeciesCount; ++s) h.tank.count[s] = 0;
    tank->RebuildFish();
    for (int s = 0; s < kSpeciesCount; ++s) EXPECT_EQ(tank->GetSpecies(s)->GetCount(), 0);
    h.Frame(20, true);
    h.Draw(&pixels);
    EXPECT_GT(LitFraction(pixels), 0.5);
}

TEST_F(TankSceneDraw, FeedingGivesGainSendsHungryFishAndDropsFoodOnce) {
    Build(2);
    for (int s = 0; s < kFishSpeciesCount; ++s) {
        CSpecies* group = tank->GetSpecies(s);
        group->GetCreature(0)->health = g_speciesMaxHealth[s] / 2;     // hungry
        group->GetCreature(1)->health = g_speciesMaxHealth[s] / 5 * 4;  // not
        group->GetCreature(1)->state = FishCruise;
    }
    EXPECT_EQ(tank->m_food.IsIdle(), 1);
    tank->PerformCareAction(kCareFeed);
    for (int s = 0; s < kFishSpeciesCount; ++s) {
        CSpecies* group = tank->GetSpecies(s);
        const int maximum = g_speciesMaxHealth[s];
        const int gain = g_speciesFeedGain[s][0];
        EXPECT_EQ(group->GetCreature(0)->health, std::min(maximum, maximum / 2 + gain)) << s;
        EXPECT_EQ(group->GetCreature(0)->state, FishToFood) << s;
        EXPECT_EQ(group->GetCreature(1)->health, maximum) << s;
        EXPECT_EQ(group->GetCreature(1)->state, FishCruise) << s;
    }
    EXPECT_FLOAT_EQ(static_cast<CFishSpecies*>(tank->GetSpecies(TigerAngel))->feedingPoint.y, 3.0f);
    EXPECT_EQ(tank->m_food.IsIdle(), 0);
    EXPECT_GT(tank->m_food.CountAlive(), 0);  // dropped already 120 steps on, some have sunk away

    // A second feeding while the pellets still sink drops nothing new.
    for (int i = 0; i < 5; ++i) h.Frame(20, true);
    const D3DXVECTOR3 sinking = tank->m_food.pellets[0].position;
    const DWORD life = tank->m_food.pellets[0].life;
    tank->PerformCareAction(kCareFeed);
    EXPECT_FLOAT_EQ(tank->m_food.pellets[0].position.y, sinking.y);
    EXPECT_EQ(tank->m_food.pellets[0].life, life);

    std::vector<uint32_t> pixels;
    h.Draw(&pixels);
    EXPECT_GT(LitFraction(pixels), 0.6);
}

TEST_F(TankSceneDraw, CareActionsAndMessagesFollowTheTankView) {
    Build(1);
    tank->OnSceneChange(SceneTankView, 1, 0);
    CMessageBoard& board = tank->m_messageBoard;
    EXPECT_EQ(board.IsEnabled(), 1);

    // Water change and algae removal start their models and are acknowledged.
    tank->PerformCareAction(kCareChangeWater);
    EXPECT_EQ(tank->GetWaterModel()->cleaning, 1);
    EXPECT_EQ(board.GetCurrent(), &board.waterMessage);
    tank->PerformCareAction(kCareRemoveAlgae);
    EXPECT_EQ(tank->GetAlgaeModel()->cleaning, 1);
    EXPECT_EQ(board.GetCurrent(), &board.algaeMessage);
    h.tank.waterTemperature = 29.5f;
    tank->PerformCareAction(kCareResetHeater);
    EXPECT_FLOAT_EQ(tank->GetTemperatureModel()->temperature, 29.5f);
    tank->PerformCareAction(7);  // nothing

    // Leaving the settings with changes restarts the models from the record
    // and resets the board.
    tank->OnSceneChange(SceneSettings, 0, 1);
    EXPECT_EQ(tank->GetWaterModel()->cleaning, 0);
    EXPECT_EQ(tank->GetAlgaeModel()->cleaning, 0);
    EXPECT_EQ(board.GetCurrent(), nullptr);
    EXPECT_EQ(tank->IsHudInteractive(), 0);

    // Paused: the camera still works but nothing of the simulation moves.
    tank->OnSceneChange(SceneTankView, 1, 0);
    h.settings.simulationPaused = 1;
    tank->GetWaterModel()->Init(0.6f);
    const float cloud = h.tank.cloudiness;
    const int health = tank->GetSpecies(TigerAngel)->GetCreature(0)->health;
    h.Frame(20, true);
    EXPECT_FLOAT_EQ(h.tank.cloudiness, cloud);
    EXPECT_EQ(tank->GetSpecies(TigerAngel)->GetCreature(0)->health, health);
    EXPECT_EQ(board.GetCurrent(), nullptr);

    // Running again, the level raises the cloudy-water message.
    h.settings.simulationPaused = 0;
    h.Frame(20, true);
    EXPECT_NEAR(h.tank.cloudiness, 0.6f, 1e-4f);
    EXPECT_LT(tank->GetSpecies(TigerAngel)->GetCreature(0)->health, health);
    EXPECT_EQ(board.GetCurrent(), &board.waterMessage);

    // Outside the tank view nothing of the simulation runs.
    tank->OnSceneChange(SceneTankView, 0, 0);
    const int h2 = tank->GetSpecies(TigerAngel)->GetCreature(0)->health;
    h.Frame(20, false);
    EXPECT_EQ(tank->GetSpecies(TigerAngel)->GetCreature(0)->health, h2);

    // A death names the species and the cause: clear water at 25 degrees
    // means lack of food.
    tank->OnSceneChange(SceneTankView, 1, 0);
    tank->GetWaterModel()->Init(0.0f);
    h.tank.heaterTarget = 25.0f;
    tank->GetTemperatureModel()->Init(25.0f);
    tank->GetSpecies(EmperorAngel)->GetCreature(0)->health = 1;
    const int coins = h.tank.coins;
    h.Frame(20, true);
    EXPECT_EQ(tank->GetSpecies(EmperorAngel)->GetCount(), 0);
    EXPECT_EQ(h.tank.count[EmperorAngel], 0);
    EXPECT_EQ(h.playState.lossFlags[EmperorAngel], 1);
    EXPECT_EQ(h.tank.coins, std::max(0, coins - g_speciesDeathPoints[EmperorAngel]));
    ASSERT_EQ(board.GetCurrent(), &board.deathMessage);
    EXPECT_EQ(std::u16string(board.deathMessage.lines[0]), std::u16string(g_deathSpeciesLines[EmperorAngel]));
    EXPECT_EQ(std::u16string(board.deathMessage.lines[1]), std::u16string(g_deathCauseLines[4]));

    // With the message board switched off, the board shows nothing.
    h.settings.messageBoardOff = 1;
    tank->OnSceneChange(SceneSettings, 0, 1);
    EXPECT_EQ(board.IsEnabled(), 0);
}

TEST_F(TankSceneDraw, ArrowKeysTurnTheCameraInSteps) {
    Build(0);
    const D3DXVECTOR3 home = *tank->GetCamera()->GetPositionRef();
    EXPECT_FLOAT_EQ(home.z, -1.89f);
    // Left: 11 frames of turning, then idle; a second Left is refused.
    // A fresh press: down in this frame's snapshot, up in the last one.
    auto press = [&](int vk) {
        std::memset(h.keyboard.keys, 0, sizeof(h.keyboard.keys));
        h.keyboard.keys[h.keyboard.index ^ 1][vk] = 0x80;
        tank->UpdateKeyboardCamera();
        std::memset(h.keyboard.keys, 0, sizeof(h.keyboard.keys));
    };
    press(VK_LEFT);
    EXPECT_EQ(tank->IsTurning(), 1);
    EXPECT_EQ(tank->GetYawPosition(), -1);
    int frames = 0;
    while (tank->IsTurning() && frames < 100) {
        tank->UpdateKeyboardCamera();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_NEAR(tank->m_turned, 11.0f, 1e-3f);
    const D3DXVECTOR3 turned = *tank->GetCamera()->GetPositionRef();
    EXPECT_NEAR(std::sqrt(turned.x * turned.x + turned.z * turned.z), 1.89f, 1e-4f);
    EXPECT_NEAR(std::atan2(-turned.x, -turned.z), 11.0f * 0.0174532924f, 1e-4f);
    press(VK_LEFT);
    EXPECT_EQ(tank->IsTurning(), 0);
    // Up once, not twice; Space goes home.
    press(VK_UP);
    EXPECT_EQ(tank->GetPitchPosition(), 1);
    frames = 0;
    while (tank->IsTurning() && frames < 100) {
        tank->UpdateKeyboardCamera();
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    press(VK_UP);
    EXPECT_EQ(tank->IsTurning(), 0);
    press(VK_SPACE);
    const D3DXVECTOR3 back = *tank->GetCamera()->GetPositionRef();
    EXPECT_FLOAT_EQ(back.x, home.x);
    EXPECT_FLOAT_EQ(back.y, home.y);
    EXPECT_FLOAT_EQ(back.z, home.z);
    EXPECT_EQ(tank->GetYawPosition(), 0);
    EXPECT_EQ(tank->GetPitchPosition(), 0);
}

// A pixel that shows no water: black (the clear colour), or grey (the glass
// over it): every channel within a quarter of the brightest.
bool Flat(uint32_t c) {
    const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    return hi < 60 || (hi - lo) * 4 < hi;
}

// At every camera angle the arrow keys reach (one step left or right, one
// up, in either order), on a fresh device, after a device loss and after a
// change to every display size the device offers, the screen's edges show
// water to their last column: where the view passes the backdrop's edges,
// the tank's glass shows the water behind it, never the black clear colour
// nor a flat grey pane over it (the projection keeps the 640 x 480 aspect,
// so every size sees the same world; the sizes differ in pixels).
TEST_F(TankSceneDraw, ScreenEdgesShowWaterAtEveryCameraAngleAndSize) {
    {
        TankHarness t;
        ASSERT_TRUE(t.Open(640, 480));
        FillTank(&t.tank, 0);
        t.tank.background = 0;  // open blue water: never near black or grey
        for (int& r : t.tank.rocks) r = -1;  // nothing dark on the sand
        ASSERT_EQ(t.CreateTank(), 1);
        CTankScene* scene = t.Tank();
        ASSERT_EQ(scene->InitHud(&t.context), 1);
        scene->RebuildRocks();
        scene->ApplySetup(1);
        auto press = [&](int vk) {
            std::memset(t.keyboard.keys, 0, sizeof(t.keyboard.keys));
            t.keyboard.keys[t.keyboard.index ^ 1][vk] = 0x80;
            scene->UpdateKeyboardCamera();
            std::memset(t.keyboard.keys, 0, sizeof(t.keyboard.keys));
            for (int f = 0; f < 100 && scene->IsTurning(); ++f) scene->UpdateKeyboardCamera();
        };
        // Dark pixels anywhere, and flat columns at both edges: the two
        // outermost columns, over the rows where the screen's middle column
        // shows water (blue well above red).
        auto check = [&](const std::string& what) {
            std::vector<uint32_t> p;
            t.Frame(20, true);  // the view follows the camera
            t.Draw(&p);
            const int w = t.width, ht = t.height;
            ASSERT_EQ(p.size(), (size_t)w * ht) << what;
            auto at = [&](int x, int y) { return p[(size_t)y * w + x]; };
            int dark = 0;
            std::string firstDark;
            for (int y = 0; y < ht; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t c = at(x, y);
                    if (((c >> 16) & 0xff) < 60 && ((c >> 8) & 0xff) < 60 && (c & 0xff) < 60 && dark++ == 0)
                        firstDark = std::to_string(x) + "," + std::to_string(y);
                }
            EXPECT_EQ(dark, 0) << what << ": dark pixels, the first at " << firstDark;
            std::vector<int> water;
            for (int y = 0; y < ht; ++y) {
                const uint32_t c = at(w / 2, y);
                if ((int)(c & 0xff) > (int)((c >> 16) & 0xff) + 40) water.push_back(y);
            }
            ASSERT_GT(water.size(), (size_t)ht / 3) << what;
            for (const int x : {0, 1, w - 2, w - 1}) {
                int flat = 0;
                for (const int y : water) flat += Flat(at(x, y)) ? 1 : 0;
                EXPECT_LT(flat * 4, (int)water.size()) << what << ": column " << x << " is flat in " << flat << " of "
                                                     << water.size() << " water rows, e.g. " << std::hex
                                                     << at(x, water[water.size() / 2]) << std::dec;
            }
        };
        auto everyAngle = [&](const std::string& when) {
            for (const char* keys : {"", "L", "R", "U", "LU", "UL", "RU", "UR", "LRR", "ULRR"}) {
                press(VK_SPACE);
                for (const char* k = keys; *k; ++k) press(*k == 'L' ? VK_LEFT : *k == 'R' ? VK_RIGHT : VK_UP);
                check(std::to_string(t.width) + "x" + std::to_string(t.height) + " " + when + ", keys \"" + keys +
                      "\"");
            }
        };
        everyAngle("fresh");
        ASSERT_TRUE(t.LoseAndRestoreDevice());
        everyAngle("after a device loss");
        // Every size the settings offer, each reached by a size change; a
        // window as large as the desktop shrinks to fit inside it.
        DisplayModeEntry modes[64];
        UINT count = 64;
        const UINT listed = t.renderDevice.ListModes(modes, &count);
        ASSERT_GE(listed, 2u);
        for (UINT m = 0; m < listed && m < 64; ++m) {
            const int w = (int)modes[m].width, ht = (int)modes[m].height;
            if (w == t.width && ht == t.height) continue;
            ASSERT_TRUE(t.ChangeSize(w, ht)) << w << "x" << ht;
            EXPECT_GE(t.width * 10, w * 9) << w << "x" << ht;
            everyAngle("after a size change to " + std::to_string(w) + "x" + std::to_string(ht));
        }
    }
}

TEST_F(TankSceneDraw, DeviceLossRestoresEveryMember) {
    Build(2);
    tank->OnSceneChange(SceneTankView, 1, 0);
    for (int i = 0; i < 25; ++i) h.Frame(20, true);
    std::vector<uint32_t> before;
    h.Draw(&before);
    const double litBefore = LitFraction(before);

    ASSERT_TRUE(h.LoseAndRestoreDevice());
    // Device state after the restore.
    EXPECT_EQ(RenderState(h.Device(), D3DRS_ZENABLE), (DWORD)TRUE);
    EXPECT_EQ(RenderState(h.Device(), D3DRS_ALPHAREF), 7u);
    EXPECT_EQ(RenderState(h.Device(), D3DRS_ALPHAFUNC), (DWORD)D3DCMP_GREATEREQUAL);
    // Buffers and textures are back in every device-owning member.
    EXPECT_NE(*tank->m_background.GetQuadHandle(), nullptr);
    EXPECT_NE(*tank->m_background.GetPicture(0), nullptr);
    EXPECT_NE(*tank->m_lightOverlay.quad, nullptr);
    EXPECT_NE(*tank->m_murkOverlay.quad, nullptr);
    EXPECT_NE(*tank->m_algaeOverlay.quad, nullptr);
    EXPECT_NE(*tank->m_airStoneBubbles.quad, nullptr);
    EXPECT_NE(*tank->m_outletBubbles.quad, nullptr);
    EXPECT_NE(*tank->m_bubbleSprites.quad, nullptr);
    EXPECT_NE(*tank->m_food.quad, nullptr);
    EXPECT_NE(*tank->m_food.texture, nullptr);
    EXPECT_NE(*tank->m_causticGround.quad, nullptr);
    EXPECT_NE(*tank->m_causticGround.GetPictureHandle(0), nullptr);
    EXPECT_NE(*tank->m_hudSheet, nullptr);
    for (int s = 0; s < kSpeciesCount; ++s) EXPECT_EQ(tank->GetSpecies(s)->GetCount(), 2) << s;
    // The HUD was rebuilt invisible and comes back with the tank view's restore.
    EXPECT_FLOAT_EQ(tank->m_hudCaption.GetPhase(), 0.0f);
    EXPECT_EQ(tank->IsHudInteractive(), 0);
    tank->OnSceneChange(SceneTankView, 1, 0);

    for (int i = 0; i < 25; ++i) h.Frame(20, true);
    std::vector<uint32_t> after;
    h.Draw(&after);
    EXPECT_NEAR(LitFraction(after), litBefore, 0.1);
    // The backdrop band left of the tank's middle looks as before.
    EXPECT_NEAR(MeanBrightness(after, 10, 40, 60, 90), MeanBrightness(before, 10, 40, 60, 90), 25.0);
}

TEST_F(TankSceneDraw, HudFadesWithTheScreensAndFollowsTheCoins) {
    Build(0);
    h.tank.coins = 7;
    // Built invisible; the pre-game settings screen does not fade it in.
    tank->OnSceneChange(SceneSettings, 1, 1);
    h.Frame(20);
    EXPECT_FLOAT_EQ(tank->m_hudCaption.GetPhase(), 0.0f);
    EXPECT_EQ(tank->m_coinDisplay.GetValue(), 7u);
    // The medal spins once for the starting coins, then rests on frame 0.
    for (int i = 0; i < 20; ++i) h.Frame(20);
    EXPECT_EQ(tank->m_medal.IsSpinning(), 0);
    EXPECT_EQ(tank->m_medal.GetFrame(), 0);

    tank->OnSceneChange(SceneFishShop, 1, 0);
    for (int i = 0; i < 10; ++i) {
        h.Frame(20);
        const DWORD expected = HudCoinFadeColor(tank->m_hudPanel.GetPhase());
        EXPECT_EQ(tank->m_coinDisplay.vertices[0].diffuse, expected) << i;
    }
    // A coin gained spins the medal.
    h.tank.coins = 8;
    h.Frame(20);
    EXPECT_EQ(tank->m_medal.IsSpinning(), 1);
    EXPECT_EQ(tank->m_coinDisplay.GetValue(), 8u);
    // Leaving the shop without changes rebuilds nothing.
    tank->OnSceneChange(SceneFishShop, 0, 0);
    EXPECT_EQ(tank->IsHudInteractive(), 0);
}

// Damaged or missing media: Init returns 0, and the half-built scene is
// destroyed without harm.
TEST(TankSceneMedia, DamagedOrMissingTankMediaFailInit) {
    struct Case {
        const char* file;
        int truncateTo;  // -1 removes the file
    };
    const Case cases[] = {
        {"aqua/aqua.dat", 40},    {"fish/fish.dat", -1},   {"aqua/aqua.msh", 30},  {"aqua/ground.x", -1},
        {"aqua/ground.msh", 20},  {"rock/li_02.msh", -1},  {"rock/hli03.x", -1},   {"rock/ali01.x", 12},
        {"fish/fh04.fh", 50},     {"fish/fn07.msh", -1},   {"fish/kr00.msh", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string data = TankCopySampleData();
        ASSERT_FALSE(data.empty());
        const std::string path = data + c.file;
        if (c.truncateTo < 0) {
            ASSERT_TRUE(std::filesystem::remove(path));
        } else {
            std::filesystem::resize_file(path, (uintmax_t)c.truncateTo);
        }
        {
            TankHarness h;
            ASSERT_TRUE(h.Open(kW, kH, data));
            FillTank(&h.tank, 1);
            EXPECT_EQ(h.CreateTank(), 0);
        }
        TankRemoveFolder(data);
    }
}

// ground.msh of another vertex layout is refused.
TEST(TankSceneMedia, CausticGroundOfAnotherLayoutFailsInit) {
    const std::string data = TankCopySampleData();
    ASSERT_FALSE(data.empty());
    {
        // Bytes 8..11 hold the FVF, 12..15 the stride.
        std::fstream f(data + "aqua/ground.msh", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        f.seekp(8);
        const unsigned char fvf[4] = {0x12, 0x01, 0, 0};
        f.write(reinterpret_cast<const char*>(fvf), 4);
    }
    {
        TankHarness h;
        ASSERT_TRUE(h.Open(kW, kH, data));
        EXPECT_EQ(h.CreateTank(), 0);
    }
    TankRemoveFolder(data);
}

}  // namespace
