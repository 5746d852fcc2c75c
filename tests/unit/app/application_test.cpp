// The application: scene switching, updates and the quit flow, input routing,
// the scene factory, the order in which a frame is drawn, and the sound that
// scene changes and window activation start and stop.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aquarium/tank_scene.h"
#include "screens/encyclopedia_scene.h"
#include "screens/fish_shop_scene.h"
#include "screens/settings_scene.h"
#include "screens/tank_setup_scene.h"
#include "screens/start_menu_scene.h"
#include "screens/tank_view_scene.h"
#include "screens/title_scene.h"

#include "app/application.h"
#include "app/main_window.h"
#include "platform/win32.h"
#include "tests/support/app_harness.h"
#include "tests/support/device_fake_d3d8.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"

namespace {

// Records what the application asks of it.
struct CallLog {
    int updates = 0;
    int inits = 0;
    std::vector<const char*> mouse;
};

class FakeScene : public CScene {
public:
    explicit FakeScene(CallLog* log) : log_(log) {}
    int Init(SceneContext* context) override {
        ++log_->inits;
        return CScene::Init(context);
    }
    void Update() override {
        ++log_->updates;
        if (quitOnUpdate) m_playState->quitRequest = 1;
    }
    void OnLButtonDown(float, float, DWORD) override { log_->mouse.push_back("ldown"); }
    void OnLButtonUp(float, float, DWORD) override { log_->mouse.push_back("lup"); }
    void OnRButtonDown(float, float, DWORD) override { log_->mouse.push_back("rdown"); }
    void OnRButtonUp(float, float, DWORD) override { log_->mouse.push_back("rup"); }
    void OnMouseMove(float, float, DWORD) override { log_->mouse.push_back("move"); }
    void Finish(int next) {
        m_finished = 1;
        m_nextId = next;
    }
    bool quitOnUpdate = false;

private:
    CallLog* log_;
};

using apptest::DrainQuit;
using apptest::MakeApp;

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

FakeScene* Install(CApplication* app, CScene** slot, CallLog* log) {
    FakeScene* s = new FakeScene(log);
    s->Init(&app->m_sceneContext);
    *slot = s;
    return s;
}

}  // namespace

TEST(AppApplication, SceneSwitchGoesBackToThePreviousScene) {
    auto app = MakeApp();
    CallLog log, tankLog;
    Install(app.get(), &app->m_tankScene, &tankLog);
    app->m_currentId = SceneSettings;
    app->m_previousId = SceneStartMenu;
    FakeScene* s = Install(app.get(), &app->m_currentScene, &log);
    s->Finish(SCENE_PREVIOUS);

    app->RunFrame();
    // -1 returns to the previous id, and the scene left becomes the previous one.
    EXPECT_EQ(app->m_currentId, SceneStartMenu);
    EXPECT_EQ(app->m_previousId, SceneSettings);
    // Whether the new scene could start without a device or not, the frame
    // went on with the tank scene.
    EXPECT_EQ(tankLog.updates, 1);

    // A second -1 alternates between the two.
    delete app->m_currentScene;
    s = Install(app.get(), &app->m_currentScene, &log);
    s->Finish(SCENE_PREVIOUS);
    app->RunFrame();
    EXPECT_EQ(app->m_currentId, SceneSettings);
    EXPECT_EQ(app->m_previousId, SceneStartMenu);

    // An explicit id is taken as it is.
    delete app->m_currentScene;
    s = Install(app.get(), &app->m_currentScene, &log);
    s->Finish(SceneFishShop);
    app->RunFrame();
    EXPECT_EQ(app->m_currentId, SceneFishShop);
    EXPECT_EQ(app->m_previousId, SceneSettings);
    EXPECT_EQ(tankLog.updates, 3);
}

TEST(AppApplication, AFailedSceneInitLeavesTheSlotEmptyAndFramesGoOn) {
    auto app = MakeApp();
    CallLog log, tankLog;
    Install(app.get(), &app->m_tankScene, &tankLog);
    FakeScene* s = Install(app.get(), &app->m_currentScene, &log);
    // The title cannot find its sheets without a device and interface pack.
    s->Finish(SceneTitle);
    app->RunFrame();
    EXPECT_EQ(app->m_currentId, SceneTitle);
    EXPECT_EQ(app->m_currentScene, nullptr);
    app->RunFrame();
    EXPECT_EQ(tankLog.updates, 2);
}

TEST(AppApplication, UpdateOrderAndQuitHandOver) {
    auto app = MakeApp();
    CallLog log, tankLog;
    Install(app.get(), &app->m_tankScene, &tankLog);
    FakeScene* s = Install(app.get(), &app->m_currentScene, &log);
    int index = app->m_keyboard.index;

    app->RunFrame();
    EXPECT_EQ(log.updates, 1);
    EXPECT_EQ(tankLog.updates, 1);
    EXPECT_NE(app->m_keyboard.index, index);  // polled once
    EXPECT_EQ(app->m_playState.quitRequest, 0);

    // A menu bar's quit request takes effect on the next update and then
    // stays; the scene is still updated, and nothing is posted.
    s->quitOnUpdate = true;
    app->m_drawTank = 0;
    app->RunFrame();
    EXPECT_EQ(app->m_playState.quitRequest, 1);
    EXPECT_EQ(app->m_drawTank, 1);
    s->quitOnUpdate = false;
    app->RunFrame();
    EXPECT_EQ(app->m_playState.quitRequest, 1);
    EXPECT_EQ(log.updates, 3);
    EXPECT_FALSE(DrainQuit());

    // Without a foreground scene only the tank is updated and the keyboard rests.
    delete app->m_currentScene;
    app->m_currentScene = nullptr;
    index = app->m_keyboard.index;
    app->RunFrame();
    EXPECT_EQ(tankLog.updates, 4);
    EXPECT_EQ(app->m_keyboard.index, index);
}

TEST(AppApplication, RequestQuitTwicePostsTheQuitMessage) {
    auto app = MakeApp();
    app->m_drawTank = 0;  // as over the encyclopedia
    app->RequestQuit();
    EXPECT_EQ(app->m_playState.quitRequest, 1);
    EXPECT_EQ(app->m_drawTank, 1);
    EXPECT_FALSE(DrainQuit());
    app->RequestQuit();
    EXPECT_TRUE(DrainQuit());
    EXPECT_EQ(app->m_playState.quitRequest, 1);
}

TEST(AppApplication, MouseMoveFilter) {
    auto app = MakeApp();
    struct Step {
        int x, y, want;
    } steps[] = {
        {100, 100, 0},  // the first call seeds the history
        {100, 100, 0},  // a repeat at the same place
        {101, 100, 0},  // within one pixel of both
        {102, 100, 1},  // one pixel a message is two from the older position
        {103, 101, 1},
        {102, 101, 0},  // jitter back within one pixel of both
        {103, 101, 0},
        {103, 104, 1},
    };
    for (const Step& s : steps) EXPECT_EQ(app->IsRealMouseMove(s.x, s.y), s.want) << s.x << "," << s.y;
}

TEST(AppApplication, MouseRoutingAndTheQuitFlow) {
    auto app = MakeApp();
    CallLog log, tankLog;
    Install(app.get(), &app->m_tankScene, &tankLog);
    Install(app.get(), &app->m_currentScene, &log);
    app->m_currentId = SceneTitle;

    app->OnMouseMove(nullptr, 10, 10, 0);  // seeds the filter, goes nowhere
    app->OnMouseMove(nullptr, 20, 20, 0);
    app->OnLButtonDown(nullptr, 20, 20, 0);
    app->OnLButtonUp(nullptr, 20, 20, 0);
    app->OnRButtonDown(nullptr, 20, 20, 0);
    app->OnRButtonUp(nullptr, 20, 20, 0);
    EXPECT_EQ(log.mouse, (std::vector<const char*>{"move", "ldown", "lup", "rdown", "rup"}));
    // The tank scene gets the buttons, but moves only in the tank view.
    EXPECT_EQ(tankLog.mouse, (std::vector<const char*>{"ldown", "lup", "rdown", "rup"}));
    app->m_currentId = SceneTankView;
    app->OnMouseMove(nullptr, 40, 40, 0);
    EXPECT_EQ(tankLog.mouse.back(), std::string("move"));

    // Quitting: moves and releases do nothing, a left press only quits, a
    // right press quits and still reaches the scenes.
    app->RequestQuit();
    log.mouse.clear();
    tankLog.mouse.clear();
    app->OnMouseMove(nullptr, 80, 80, 0);
    app->OnLButtonUp(nullptr, 80, 80, 0);
    app->OnRButtonUp(nullptr, 80, 80, 0);
    EXPECT_TRUE(log.mouse.empty());
    EXPECT_FALSE(DrainQuit());
    app->OnLButtonDown(nullptr, 80, 80, 0);
    EXPECT_TRUE(log.mouse.empty());
    EXPECT_TRUE(DrainQuit());
    app->OnRButtonDown(nullptr, 80, 80, 0);
    EXPECT_EQ(log.mouse, (std::vector<const char*>{"rdown"}));
    EXPECT_TRUE(DrainQuit());
}

TEST(AppApplication, KeysAndScreensaverQuit) {
    auto app = MakeApp();
    app->OnKeyDown(nullptr, VK_SPACE, 0);
    EXPECT_EQ(app->m_playState.quitRequest, 0);
    app->OnKeyDown(nullptr, VK_ESCAPE, 0);
    EXPECT_EQ(app->m_playState.quitRequest, 1);
    app->OnKeyDown(nullptr, VK_ESCAPE, 0);  // a held Esc ends the program
    EXPECT_TRUE(DrainQuit());

    auto saver = MakeApp();
    saver->m_sceneContext.screensaver = 1;
    saver->m_startCursorX = 50;
    saver->m_startCursorY = 50;
    saver->OnMouseMove(nullptr, 50, 50, 0);
    saver->OnMouseMove(nullptr, 53, 50, 0);  // passes the filter, away from the start
    EXPECT_EQ(saver->m_playState.quitRequest, 1);
    saver->OnMouseMove(nullptr, 90, 90, 0);  // further moves are ignored
    EXPECT_FALSE(DrainQuit());
    saver->OnKeyDown(nullptr, 'A', 0);  // any key
    EXPECT_TRUE(DrainQuit());
}

TEST(AppApplication, FactoryRejectsUnknownIdsAndLeavesTheSlot) {
    auto app = MakeApp();
    CallLog log;
    CScene* sentinel = new FakeScene(&log);
    CScene* slot = sentinel;
    EXPECT_EQ(app->CreateScene(3, &slot), 0);
    EXPECT_EQ(slot, sentinel);
    EXPECT_EQ(app->CreateScene(9, &slot), 0);
    EXPECT_EQ(slot, sentinel);
    delete sentinel;

    app->m_sceneContext.preGame = 1;
    slot = nullptr;
    app->CreateScene(SceneTitle, &slot);
    EXPECT_EQ(app->m_sceneContext.preGame, 1);
    app->CreateScene(SceneTankView, &slot);
    EXPECT_EQ(app->m_sceneContext.preGame, 0);  // for the rest of the run
    delete slot;
}

TEST(AppApplication, FactoryBuildsTheSceneOfEachId) {
    auto app = MakeApp();
    struct Row {
        int id;
        bool (*is)(CScene*);
    };
    const Row rows[] = {
        {SceneTitle, [](CScene* s) { return dynamic_cast<CTitleScene*>(s) != nullptr; }},
        {SceneStartMenu, [](CScene* s) { return dynamic_cast<CStartMenuScene*>(s) != nullptr; }},
        {SceneSettings, [](CScene* s) { return dynamic_cast<CSettingsScene*>(s) != nullptr; }},
        {SceneFishShop, [](CScene* s) { return dynamic_cast<CFishShopScene*>(s) != nullptr; }},
        {SceneTankSetup, [](CScene* s) { return dynamic_cast<CTankSetupScene*>(s) != nullptr; }},
        {SceneEncyclopedia, [](CScene* s) { return dynamic_cast<CEncyclopediaScene*>(s) != nullptr; }},
        {SceneTank, [](CScene* s) { return dynamic_cast<CTankScene*>(s) != nullptr; }},
        {SceneTankView, [](CScene* s) { return dynamic_cast<CTankViewScene*>(s) != nullptr; }},
    };
    for (const Row& row : rows) {
        CScene* slot = nullptr;
        app->CreateScene(row.id, &slot);  // without a device the scene may not start
        EXPECT_TRUE(slot && row.is(slot)) << "id " << row.id;
        delete slot;
    }
}

TEST(AppApplication, ShutdownTwiceReleasesOnce) {
    auto app = MakeApp();
    CallLog log, tankLog;
    Install(app.get(), &app->m_tankScene, &tankLog);
    Install(app.get(), &app->m_currentScene, &log);
    app->Shutdown();
    EXPECT_EQ(app->m_currentScene, nullptr);
    EXPECT_EQ(app->m_tankScene, nullptr);
    EXPECT_EQ(app->m_initialised, 0);
    app->Shutdown();
}

TEST(AppApplication, SetFpsFormatsTheCount) {
    auto app = MakeApp();
    app->SetFps(49);
    EXPECT_STREQ(app->m_fpsText, "49 fps");
}

namespace {

// The settings screen's click: switches the window mode or the size.
class SettingsClickScene : public CScene {
public:
    void OnLButtonDown(float, float, DWORD) override {
        if (toggleWindowed) m_settings->windowed ^= 1;
        if (newSize) m_settings->displaySize = newSize;
    }
    bool toggleWindowed = false;
    DWORD newSize = 0;
};

}  // namespace

TEST(AppApplication, SettingsClickRebuildsTheDeviceAndAFailedRebuildLeavesNoDevice) {
    FakeDirect3D8 d3d;
    FakeD3DAdapter adapter;
    adapter.modes = {FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode(800, 600, D3DFMT_R5G6B5)};
    d3d.adapters = {adapter};
    auto app = MakeApp();
    ASSERT_EQ(app->m_renderDevice.CreateFrom(&d3d), 1);
    app->m_renderDevice.SelectMode(1, DEFAULT_DISPLAY_SIZE);
    ASSERT_EQ(app->m_renderDevice.CreateOrResetDevice(nullptr), 1);
    app->m_sceneContext.device = &app->m_renderDevice;
    SettingsClickScene* scene = new SettingsClickScene;
    scene->Init(&app->m_sceneContext);
    app->m_currentScene = scene;

    // A new size takes effect after the click, through a fresh device.
    scene->newSize = PackDisplaySize(800, 600);
    app->OnLButtonDown(nullptr, 1, 1, 0);
    EXPECT_EQ(d3d.lastParameters.BackBufferWidth, 800u);
    EXPECT_FLOAT_EQ(app->m_sceneContext.screenWidth, 800.0f);
    scene->newSize = 0;

    // Full screen, then a device that cannot be made again.
    d3d.createDefault = E_FAIL;
    scene->toggleWindowed = true;
    app->OnLButtonDown(nullptr, 1, 1, 0);
    EXPECT_EQ(d3d.lastParameters.Windowed, FALSE);
    EXPECT_EQ(app->m_renderDevice.GetDevice(), nullptr);
    scene->toggleWindowed = false;

    // The program runs on without drawing until it is quit.
    app->m_applicationActive = 1;
    CallLog tankLog;
    Install(app.get(), &app->m_tankScene, &tankLog);
    app->RunFrame();
    app->OnSetCursor();
    app->OnActivateApp(nullptr, 0);
    app->OnActivateApp(nullptr, 1);
    app->OnMouseMove(nullptr, 30, 30, 0);
    app->OnRButtonUp(nullptr, 30, 30, 0);
    EXPECT_EQ(tankLog.updates, 1);
    app->RequestQuit();
    app->RequestQuit();
    EXPECT_TRUE(DrainQuit());
    app->Shutdown();
}

TEST(AppApplication, RenderOrderAndTheTankHiddenBehindTheEncyclopedia) {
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

TEST(AppApplication, SceneFactorySoundRules) {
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

TEST(AppApplication, DeactivationStopsAllSoundAndActivationResumesIt) {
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
