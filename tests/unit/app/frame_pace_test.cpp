// The application's frame-level rules: the message loop's pacing and frame
// counter, the order in which one frame is drawn, and the sound the scene
// factory and window activation start and stop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/frame_pace.h"
#include "app/main_window.h"
#include "device/frame_clock.h"
#include "platform/win32.h"
#include "tests/support/app_harness.h"
#include "tests/support/device_fake_d3d8.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"

using apptest::MakeApp;

namespace {

typedef std::vector<std::string> Log;

class LoggingDirect3D : public FakeDirect3D8 {
public:
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice8** device) override {
        if (parameters) lastParameters = *parameters;
        device_ = new RecordingDevice;
        *device = device_;
        return D3D_OK;
    }
    RecordingDevice* device_ = nullptr;

    // The calls of a frame, with the scenes' renders between them.
    Log Frame() const { return device_->Log({"BeginScene", "Clear", "Render", "DrawPrimitiveUP", "EndScene", "Present"}); }
};

// A scene whose render goes into the device's log, as "Render <name>".
class LoggingScene : public CScene {
public:
    LoggingScene(RecordingDevice* device, const char* name) : device_(device), name_(name) {}
    void Render(IDirect3DDevice8*) override { device_->log.push_back(std::string("Render ") + name_); }

private:
    RecordingDevice* device_;
    const char* name_;
};

}  // namespace

TEST(AppFrameRules, PacingRunsAFrameOnlyOnceMoreThanTwentyMsHavePassed) {
    const DWORD wrap = 0xFFFFFFF0u;  // 16 ms before the timer wraps
    struct Row {
        DWORD now, last;
        int run;
        DWORD sleep;
    } rows[] = {
        {1000, 1000, 0, 20}, {1019, 1000, 0, 1}, {1020, 1000, 0, 0},  // exactly 20 ms: a sleep of 0, no frame
        {1021, 1000, 1, 0},  {1500, 1000, 1, 0},                      // 21 ms and later: a frame
        {4, wrap, 0, 0},     {5, wrap, 1, 0},                          // the same across the wrap
    };
    for (const Row& r : rows) {
        FramePace pace = PaceFrame(r.now, r.last);
        EXPECT_EQ(pace.runFrame, r.run) << r.now << " after " << r.last;
        if (!r.run) {
            EXPECT_EQ(pace.sleepMs, r.sleep) << r.now << " after " << r.last;
        }
    }
}

TEST(AppFrameRules, CountFpsReportsTheLastFullSecond) {
    // The counter reads the frame clock, which the loop ticks after it.
    auto frameAt = [](DWORD t) {
        g_frameClock.now = t;
        return CountFps();
    };
    // The first call opens a window; a frame every 20 ms for a second.
    EXPECT_EQ(frameAt(5000), 0u);
    for (DWORD t = 5020; t < 6000; t += 20) EXPECT_EQ(frameAt(t), 0u) << t;
    // The frame that opens a window is not counted in it: 49 for 50 frames.
    EXPECT_EQ(frameAt(6000), 49u);
    EXPECT_EQ(frameAt(6999), 49u);  // 999 ms in: still the same window
    EXPECT_EQ(frameAt(7000), 1u);

    // Across the timer's wrap the window still lasts 1000 ms.
    EXPECT_EQ(frameAt(0xFFFFFE00u), 0u);
    EXPECT_EQ(frameAt(0x00000100u), 0u);  // 768 ms later
    EXPECT_EQ(frameAt(0x000001E7u), 0u);  // 999 ms
    EXPECT_EQ(frameAt(0x000001E8u), 2u);
}

TEST(AppFrameRules, RenderOrderAndTheTankHiddenBehindTheEncyclopedia) {
    auto app = MakeApp();
    // Entering the encyclopedia hides the tank; any other screen shows it.
    CScene* slot = nullptr;
    app->CreateScene(SceneEncyclopedia, &slot);
    delete slot;
    EXPECT_EQ(app->m_drawTank, 0);

    LoggingDirect3D d3d;
    FakeD3DAdapter adapter;
    adapter.modes = {FakeMode(640, 480, D3DFMT_R5G6B5)};
    d3d.adapters = {adapter};
    ASSERT_EQ(app->m_renderDevice.CreateFrom(&d3d), 1);
    app->m_renderDevice.SelectMode(1, DEFAULT_DISPLAY_SIZE);
    ASSERT_EQ(app->m_renderDevice.CreateOrResetDevice(nullptr), 1);
    ASSERT_NE(d3d.device_, nullptr);
    app->m_tankScene = new LoggingScene(d3d.device_, "tank");
    app->m_currentScene = new LoggingScene(d3d.device_, "scene");
    const std::string clearAll =
        "Clear " + std::to_string(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) + " " + std::to_string(0xFF000000u) + " 1";
    const std::string clearDepth = "Clear " + std::to_string(D3DCLEAR_ZBUFFER) + " 0 1";

    // Nothing is drawn before the first activation, nor while the device is unusable.
    d3d.device_->ClearRecords();
    app->Render();
    EXPECT_TRUE(d3d.Frame().empty());
    app->m_applicationActive = 1;
    d3d.device_->cooperativeLevel = D3DERR_DEVICENOTRESET;
    app->Render();
    EXPECT_TRUE(d3d.Frame().empty());
    d3d.device_->cooperativeLevel = D3D_OK;

    app->Render();
    EXPECT_EQ(d3d.Frame(), (Log{"BeginScene", clearAll, clearDepth, "Render scene", "EndScene", "Present"}));

    app->m_drawTank = 1;
    d3d.device_->ClearRecords();
    app->Render();
    EXPECT_EQ(d3d.Frame(), (Log{"BeginScene", clearAll, "Render tank", clearDepth, "Render scene", "EndScene", "Present"}));

    // Quitting over the encyclopedia: the tank comes back and the exit
    // overlay (its panel and four text strips) takes the scene's place.
    app->m_drawTank = 0;
    app->m_exitOverlay.texture = app->m_interfaceTextures.GetTexture(d3d.device_, "", 1);
    app->RequestQuit();
    d3d.device_->ClearRecords();
    app->Render();
    const std::string draw = "DrawPrimitiveUP";
    Log frame = d3d.Frame();
    for (std::string& line : frame) line = line.substr(0, line.compare(0, draw.size(), draw) ? line.size() : draw.size());
    EXPECT_EQ(frame, (Log{"BeginScene", clearAll, "Render tank", clearDepth, draw, draw, draw, draw, draw, "EndScene",
                          "Present"}));
    app->Shutdown();
}

TEST(AppFrameRules, SceneFactorySoundRules) {
    UiSoundProbe probe;
    auto app = MakeApp();
    ASSERT_TRUE(probe.Load(&app->m_sound));
    CSoundSet& sound = app->m_sound;
    // As a frame switches scenes: the old one goes, then the new one comes
    // (without a device it may not start).
    CScene* current = nullptr;
    auto enter = [&](int id) {
        delete current;
        current = nullptr;
        if (id == SceneTank) {
            CScene* tank = nullptr;
            app->CreateScene(id, &tank);
            delete tank;
        } else {
            app->CreateScene(id, &current);
        }
    };
    auto bubbling = [&] { return sound.IsEffectPlaying(SoundEffect::Bubble) != 0; };
    auto music = [&] { return sound.IsClipPlaying(0) != 0; };

    // The tank scene itself starts no music; the first screen does.
    enter(SceneTank);
    EXPECT_FALSE(music());
    enter(SceneTitle);
    EXPECT_TRUE(music());
    EXPECT_FALSE(bubbling());

    // The bubbling loops in the tank view only with an aeration device.
    app->m_tank.aeration = 0;
    enter(SceneTankView);
    EXPECT_FALSE(bubbling());
    for (int leaveTo : {SceneFishShop, SceneTankSetup, SceneEncyclopedia, SceneSettings}) {
        app->m_tank.aeration = 1;
        enter(SceneTankView);
        EXPECT_TRUE(bubbling()) << "entering the tank view before " << leaveTo;
        enter(leaveTo);
        EXPECT_FALSE(bubbling()) << "leaving for " << leaveTo;
        EXPECT_TRUE(music()) << "the music goes on in " << leaveTo;
    }
    app->m_tank.aeration = 2;
    enter(SceneTankView);
    EXPECT_TRUE(bubbling());

    // With the music switched off no scene change starts it.
    sound.StopBgm();
    app->m_settings.musicOff = 1;
    enter(SceneStartMenu);
    enter(SceneTankView);
    EXPECT_FALSE(music());
    EXPECT_TRUE(bubbling());
    delete current;
}

TEST(AppFrameRules, DeactivationStopsAllSoundAndActivationResumesIt) {
    UiSoundProbe probe;
    auto app = MakeApp();
    ASSERT_TRUE(probe.Load(&app->m_sound));
    CSoundSet& sound = app->m_sound;
    app->m_tank.aeration = 1;
    CScene* slot = nullptr;
    app->CreateScene(SceneTankView, &slot);
    delete slot;
    sound.PlayEffect(SoundEffect::Coin, 0);
    ASSERT_TRUE(sound.IsClipPlaying(0));
    ASSERT_TRUE(sound.IsEffectPlaying(SoundEffect::Bubble));

    app->OnActivate(nullptr, WA_INACTIVE);
    EXPECT_EQ(app->m_windowActive, 0);
    EXPECT_FALSE(sound.IsClipPlaying(0));
    for (int e = 0; e < kSoundEffectCount; ++e) EXPECT_FALSE(sound.IsEffectPlaying(static_cast<SoundEffect>(e)));

    // Back in the tank view: the music and the bubbling, not the one-shot.
    app->OnActivate(nullptr, WA_ACTIVE);
    EXPECT_EQ(app->m_windowActive, 1);
    EXPECT_TRUE(sound.IsClipPlaying(0));
    EXPECT_TRUE(sound.IsEffectPlaying(SoundEffect::Bubble));
    EXPECT_FALSE(sound.IsEffectPlaying(SoundEffect::Coin));

    // Elsewhere, or without aeration, only the music; with the music off, nothing.
    struct Row {
        int scene, aeration, musicOff;
        bool music, bubbling;
    } rows[] = {
        {SceneFishShop, 1, 0, true, false},
        {SceneTankView, 0, 0, true, false},
        {SceneTankView, 1, 1, false, true},
        {SceneSettings, 0, 1, false, false},
    };
    for (const Row& r : rows) {
        app->OnActivate(nullptr, WA_INACTIVE);
        app->m_playState.currentSceneId = r.scene;
        app->m_tank.aeration = r.aeration;
        app->m_settings.musicOff = r.musicOff;
        app->OnActivate(nullptr, WA_CLICKACTIVE);
        EXPECT_EQ(sound.IsClipPlaying(0) != 0, r.music) << "scene " << r.scene << ", aeration " << r.aeration;
        EXPECT_EQ(sound.IsEffectPlaying(SoundEffect::Bubble) != 0, r.bubbling)
            << "scene " << r.scene << ", aeration " << r.aeration;
    }
}
