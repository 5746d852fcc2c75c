// The tank view stepped frame by frame on a fake device with the generated
// interface pack and a fake tank scene that records the hooks it is called
// through: care actions, the menu hand-over, the heater slider, the idle
// hide, the right click and the temperature number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "screens/tank_view_scene.h"
#include "tests/support/title_harness.h"
#include "tests/support/ui_fakes.h"

namespace {

const DWORD kStart = 200000;

// Centres of the care items (5-item menu) and the menu-bar icons, 640x480.
float ItemY(int place) { return 70.0f + 57.0f * (float)place + 28.0f; }
const float kColumnX = 612.0f;
const float kCloseY = 70.0f + 57.0f * 4 + 13.0f;  // the close item is 26 high
// This point lies on the count panel's tab. Pressing it slides the panel out, but only once the
// panel has left its fade-in.
const float kTabX = 60.0f, kTabY = 59.0f;
// Centre x of the slider knob at scale index i.
float KnobCentre(int i) { return 158.0f + 11.35f * (float)i; }
const float kKnobY = 76.0f;

// The one-off hooks are logged as strings, so a test can check both their arguments and their
// order. The hooks that run each frame or each render are only counted, which keeps them out of
// the log.
class FakeTankScene : public CScene {
public:
    void ApplySetup(int value) override { calls.push_back("ApplySetup " + std::to_string(value)); }
    void PerformCareAction(int action) override { calls.push_back("Care " + std::to_string(action)); }
    void OnSceneChange(int id, int entering, int changed) override {
        calls.push_back("SceneChange " + std::to_string(id) + " " + std::to_string(entering) + " " +
                        std::to_string(changed));
    }
    void StepSimulation(DWORD now, int active) override {
        ++steps;
        lastStep = now;
        lastActive = active;
    }
    void RenderHud(IDirect3DDevice8*) override { ++huds; }

    // Calls starting with prefix, then every call is forgotten.
    std::vector<std::string> Take(const std::string& prefix = "") {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        // The calls that did not match go too. Take("Care") therefore also drops any SceneChange
        // entry, and a second Take with another prefix finds nothing from before the first one.
        calls.clear();
        return out;
    }

    std::vector<std::string> calls;
    int steps = 0;
    DWORD lastStep = 0;
    // -1 is neither value of the flag, so a scene that never stepped the tank cannot pass for one
    // that stepped it with active 0 or 1.
    int lastActive = -1;
    int huds = 0;
};

struct TankViewFixture : ::testing::Test {
    RecordingDevice* device = new RecordingDevice;
    TitleHarness harness;
    UiSoundProbe sound;
    FakeTankScene tank;
    CTankViewScene* scene = new CTankViewScene;
    DWORD now = kStart;

    void SetUp() override {
        // A fatal failure here skips the test body, but gtest still runs TearDown. That is why the
        // scene is created with the fixture and can be deleted whatever happens in SetUp.
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        ASSERT_TRUE(sound.ok());
        harness.context.sound = sound.set();
        harness.tankScene = &tank;
        TitleSetFrameTime(now);
    }
    void TearDown() override {
        // The scene goes first, while the device and the harness it was initialised with still
        // exist. The harness and the fake tank are members and outlive this function.
        delete scene;
        device->Release();
    }
    void Init() {
        ASSERT_EQ(scene->Init(&harness.context), 1);
        // The platform may or may not know a cursor position; wake as a real
        // pointer over an empty spot would.
        Move(300, 300);
    }
    void Frame(DWORD ms = 20) {
        // The clock moves before Update, so the scene sees the new time as this frame's time.
        // Tests rely on that when they compare lastStep with now.
        now += ms;
        TitleSetFrameTime(now);
        scene->Update();
    }
    // The condition is checked before each frame, so one that already holds costs no time, and
    // once more after the last frame. The default 200 frames of 20 ms cover 4 seconds, which is
    // longer than the 3 second idle limit: a long wait without a Move can end with the menus
    // hidden.
    template <class F>
    bool RunUntil(F done, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Move(float x, float y, DWORD keys = 0) {
        // The cursor position is stored as well as sent, because the menus read it from playState
        // during Update while the slider follows the event. Setting just one of the two would
        // leave them disagreeing.
        harness.playState.cursorX = x;
        harness.playState.cursorY = y;
        scene->OnMouseMove(x, y, keys);
    }
    // Pointer there, one frame (the menus hover at the cursor), press.
    void Click(float x, float y) {
        Move(x, y);
        Frame();
        // This is the press alone. A test that needs the release calls OnLButtonUp itself, which
        // lets it look at the state while the button is held.
        scene->OnLButtonDown(x, y, MK_LBUTTON);
    }
    void OpenCareMenu() {
        // The flag has to be set before Init: it makes Init start with the care menu (activeMenu
        // 1) instead of the menu bar (activeMenu 0).
        harness.playState.goToToolbar = 1;
        Init();
        ASSERT_EQ(scene->activeMenu, 1);
        ASSERT_TRUE(RunUntil([&] { return scene->careMenu.state == MenuOpen; }));
        // Both logs are emptied so that a test sees only what its own clicks cause, not the calls
        // and sounds of Init and of the opening menu.
        tank.Take();
        sound.Take();
    }
};

}  // namespace

TEST_F(TankViewFixture, InitTellsTheTankAndEveryUpdateStepsItOnceWithActiveSet) {
    // Init is called directly here, not through the fixture's helper, whose extra Move could add
    // calls of its own to the log.
    ASSERT_EQ(scene->Init(&harness.context), 1);
    std::vector<std::string> calls = tank.Take();
    // Stops the test before the two index accesses if the log is too short. Further calls after
    // the first two are allowed.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ApplySetup 1");
    EXPECT_EQ(calls[1], "SceneChange 8 1 0");
    EXPECT_EQ(scene->activeMenu, 0);
    EXPECT_FALSE(scene->menuBar.IsClosed());
    EXPECT_TRUE(scene->careMenu.IsClosed());
    EXPECT_FALSE(scene->slider.IsVisible());

    const DWORD day = harness.tank.dayTime;
    for (int i = 1; i <= 3; ++i) {
        Frame(25);
        EXPECT_EQ(tank.steps, i);
        EXPECT_EQ(tank.lastStep, now);
        EXPECT_EQ(tank.lastActive, 1);
    }
    // Three frames of 25 ms give the full 75 ms, so the first frame already counts the time since
    // Init instead of only setting a starting point.
    EXPECT_EQ(harness.tank.dayTime, day + 75u);

    scene->Render(device);
    EXPECT_EQ(tank.huds, 1);

    // A device reset runs Init again: the tank is told again, the slider is hidden.
    scene->slider.ShowAt(30.0f);
    tank.Take();
    scene->RestoreDevice(device, &harness.context);
    calls = tank.Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ApplySetup 1");
    EXPECT_EQ(calls[1], "SceneChange 8 1 0");
    EXPECT_FALSE(scene->slider.IsVisible());

    // Without a tank scene nothing is called and nothing fails.
    harness.tankScene = nullptr;
    Frame();
    scene->OnLButtonDown(300, 300, MK_LBUTTON);
    scene->Render(device);
    EXPECT_EQ(tank.steps, 3);
}

TEST_F(TankViewFixture, FeedingFeedsClosesTheCareMenuAndLeavesTheBarClosedUntilThePanel) {
    OpenCareMenu();
    Click(kColumnX, ItemY(0));
    EXPECT_EQ(tank.Take("Care"), std::vector<std::string>{"Care 0"});
    EXPECT_EQ(scene->careMenu.state, MenuClosing);
    // Closing takes several frames. The request stays at 1 for that time, and the switch to the
    // other menu clears it.
    EXPECT_EQ(scene->handOverRequest, 1);

    ASSERT_TRUE(RunUntil([&] { return scene->activeMenu == 0; }));
    EXPECT_TRUE(scene->careMenu.IsClosed());
    EXPECT_EQ(scene->handOverRequest, 0);
    Frame();
    // The cursor has rested in the menu column since the click, yet the bar stays closed. It takes
    // a move event inside the column to open it; the move to (300, 200) is outside and does
    // nothing.
    EXPECT_TRUE(scene->menuBar.IsClosed());
    Move(300, 200);
    EXPECT_TRUE(scene->menuBar.IsClosed());
    Move(kColumnX, ItemY(2));
    EXPECT_EQ(scene->menuBar.state, MenuOpening);
}

TEST_F(TankViewFixture, CareItemsChangeWaterRemoveAlgaeShowTheHeaterAndClose) {
    struct Case {
        float y;
        const char* care;  // expected care action, "" none
        int sliderShown;
    };
    const Case cases[] = {
        {ItemY(1), "Care 1", 0},
        {ItemY(2), "Care 2", 0},
        {ItemY(3), "", 1},
        {kCloseY, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Each case needs a scene whose menu has not been used. The pointer is replaced right
        // after the delete, so TearDown frees the last scene and none twice.
        delete scene;
        scene = new CTankViewScene;
        OpenCareMenu();
        // Set after the menu has opened, so the slider passes only if it reads the target at the
        // click and not during Init.
        harness.tank.heaterTarget = 27.0f;
        Click(kColumnX, c.y);
        std::vector<std::string> care = tank.Take("Care");
        if (*c.care)
            EXPECT_EQ(care, std::vector<std::string>{c.care});
        else
            EXPECT_TRUE(care.empty());
        EXPECT_EQ(scene->slider.IsVisible(), c.sliderShown);
        if (c.sliderShown) { EXPECT_EQ(scene->slider.GetValue(), 27.0f); }
        EXPECT_EQ(scene->careMenu.state, MenuClosing);
        EXPECT_EQ(scene->handOverRequest, 1);
        ASSERT_TRUE(RunUntil([&] { return scene->activeMenu == 0; }));
        // The slider outlasts the menu.
        EXPECT_EQ(scene->slider.IsVisible(), c.sliderShown);
    }
}

TEST_F(TankViewFixture, WhileTheSimulationIsPausedTheCareMenuHasFeedAndClose) {
    // Set before Init, which runs inside OpenCareMenu, so that the menu is built with the shorter
    // list.
    harness.settings.simulationPaused = 1;
    OpenCareMenu();
    EXPECT_EQ(scene->careMenu.count, 2);
    Click(kColumnX, ItemY(0));
    EXPECT_EQ(tank.Take("Care"), std::vector<std::string>{"Care 0"});
    ASSERT_TRUE(RunUntil([&] { return scene->activeMenu == 0; }));

    delete scene;
    scene = new CTankViewScene;
    OpenCareMenu();
    // The close item moves up to the second place and spans 127 to 153. ItemY(1) would be 155,
    // just below it, so the centre is worked out here as 70 + 57 + 13 = 140.
    Click(kColumnX, 70.0f + 57.0f + 13.0f);  // close, right below feed
    EXPECT_TRUE(tank.Take("Care").empty());
    EXPECT_EQ(scene->careMenu.state, MenuClosing);
    EXPECT_EQ(scene->handOverRequest, 1);
}

TEST_F(TankViewFixture, HeaterDragToThirtyWritesThirtyOnRelease) {
    OpenCareMenu();
    Click(kColumnX, ItemY(3));
    ASSERT_TRUE(scene->slider.IsVisible());
    // The slider starts at the harness's heater target of 25 degrees, which is scale index 10, so
    // the knob can be gripped at KnobCentre(10) below.
    EXPECT_EQ(scene->slider.GetValue(), 25.0f);

    Click(KnobCentre(10), kKnobY);
    EXPECT_TRUE(scene->slider.IsDragged());
    // Index 15 is 15 + 15 = 30 degrees. MK_LBUTTON must be passed, because a move without it ends
    // the drag.
    Move(KnobCentre(15), kKnobY + 3, MK_LBUTTON);
    EXPECT_EQ(harness.tank.heaterTarget, 25.0f);  // written only on the release
    scene->OnLButtonUp(KnobCentre(15), kKnobY + 3, 0);
    EXPECT_EQ(harness.tank.heaterTarget, 30.0f);
    EXPECT_FALSE(scene->slider.IsDragged());

    // A press and release without moving writes what the knob shows.
    harness.tank.heaterTarget = 20.0f;
    Click(KnobCentre(15), kKnobY);
    scene->OnLButtonUp(KnobCentre(15), kKnobY, 0);
    EXPECT_EQ(harness.tank.heaterTarget, 30.0f);

    // A press outside the panel hides it; the release writes nothing.
    harness.tank.heaterTarget = 20.0f;
    Click(300, 300);
    EXPECT_FALSE(scene->slider.IsVisible());
    scene->OnLButtonUp(300, 300, 0);
    EXPECT_EQ(harness.tank.heaterTarget, 20.0f);
}

// A drag that ends through a move must keep the last value set while the button was held, not the
// position of the move that reveals the release.
TEST_F(TankViewFixture, AMoveWithoutTheLeftButtonEndsTheDrag) {
    OpenCareMenu();
    Click(kColumnX, ItemY(3));
    Click(KnobCentre(10), kKnobY);
    ASSERT_TRUE(scene->slider.IsDragged());
    Move(KnobCentre(12), kKnobY, MK_LBUTTON);
    // The release happened outside the window: the next move has no button.
    Move(KnobCentre(18), kKnobY, 0);
    // The knob was last dragged to index 12, so 15 + 12 = 27 is written. Taking the position of
    // the buttonless move, index 18, would have given 33.
    EXPECT_EQ(harness.tank.heaterTarget, 27.0f);
    EXPECT_FALSE(scene->slider.IsDragged());
    Move(KnobCentre(4), kKnobY, 0);
    EXPECT_EQ(scene->slider.GetValue(), 27.0f);
    // A value that differs from the knob's 27 shows that the late button release writes nothing,
    // since the drag is already over.
    harness.tank.heaterTarget = 20.0f;
    scene->OnLButtonUp(KnobCentre(4), kKnobY, 0);
    EXPECT_EQ(harness.tank.heaterTarget, 20.0f);
}

TEST_F(TankViewFixture, MenuBarEntryZeroHandsOverToTheCareMenu) {
    Init();
    ASSERT_TRUE(RunUntil([&] { return scene->menuBar.state == MenuOpen; }));
    Click(kColumnX, ItemY(0));
    EXPECT_EQ(scene->menuBar.state, MenuClosing);
    EXPECT_EQ(scene->handOverRequest, 1);
    // Unlike the way back from the care menu, this hand-over opens the next menu at once: in the
    // frame where activeMenu becomes 1, the care menu is already opening.
    ASSERT_TRUE(RunUntil([&] { return scene->activeMenu == 1; }));
    EXPECT_TRUE(scene->menuBar.IsClosed());
    EXPECT_EQ(scene->careMenu.state, MenuOpening);
    EXPECT_EQ(scene->handOverRequest, 0);
}

TEST_F(TankViewFixture, EntryZeroWhileTheBarStillOpensIsIgnored) {
    Init();
    const DWORD opened = now;
    // The first icon is up after 125 ms, the second still grows.
    while (now + 20 <= opened + 140) Frame();
    ASSERT_EQ(scene->menuBar.cursor, 1);
    // The clock is set to 150 ms without an Update, so the bar stays as the frame at 140 ms left
    // it, with one icon up. The pointer is then placed by hand, because Click would run another
    // frame first.
    now = opened + 150;
    TitleSetFrameTime(now);
    harness.playState.cursorX = kColumnX;
    harness.playState.cursorY = ItemY(0);
    scene->OnMouseMove(kColumnX, ItemY(0), 0);
    ASSERT_EQ(scene->menuBar.GetSelected(), 0);
    scene->OnLButtonDown(kColumnX, ItemY(0), MK_LBUTTON);
    EXPECT_EQ(scene->handOverRequest, 0);

    // The idle hide then closes the bar; the care menu must not open.
    for (int i = 0; i < 225; ++i) {
        Frame();
        ASSERT_TRUE(scene->careMenu.IsClosed()) << "frame " << i;
    }
    EXPECT_EQ(scene->hidden, 1);
    EXPECT_TRUE(scene->menuBar.IsClosed());
    EXPECT_EQ(scene->activeMenu, 0);
}

TEST_F(TankViewFixture, MenuBarEntriesLeadToTheirScreensAndTheExitItemQuits) {
    struct Case {
        int entry;
        int finished;
        int next;
    };
    const Case cases[] = {{1, 1, SceneFishShop}, {2, 1, SceneTankSetup}, {3, 1, SceneEncyclopedia},
                          {4, 1, SceneSettings}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        delete scene;
        scene = new CTankViewScene;
        Init();
        ASSERT_TRUE(RunUntil([&] { return scene->menuBar.state == MenuOpen; }));
        Click(kColumnX, ItemY(c.entry));
        EXPECT_EQ(scene->IsFinished(), c.finished);
        if (c.finished) { EXPECT_EQ(scene->GetNextScene(), c.next); }
    }
    // playState outlives the scenes of the loop, so this one check covers the clicks of all five
    // cases.
    EXPECT_EQ(harness.playState.quitRequest, 0);
    Click(kColumnX, 471.0f);
    EXPECT_EQ(harness.playState.quitRequest, 1);
}

TEST_F(TankViewFixture, IdleForMoreThanThreeSecondsHidesAndAMoveWakes) {
    Init();
    ASSERT_EQ(scene->hidden, 0);
    // The idle time counts from the last mouse move, which here is the one at the end of the Init
    // helper.
    const DWORD woke = now;
    tank.Take();
    while (now + 20 <= woke + 3000) Frame();
    // The loop stops exactly at the limit, since 3000 is 150 frames of 20 ms, so this frame is 0
    // ms long. The hide needs more than 3000 ms, and the 1 ms frame below brings it.
    Frame(woke + 3000 - now);  // exactly 3 s: not yet
    EXPECT_EQ(scene->hidden, 0);
    EXPECT_TRUE(tank.Take("SceneChange").empty());
    Frame(1);
    EXPECT_EQ(scene->hidden, 1);
    EXPECT_EQ(tank.Take("SceneChange"), std::vector<std::string>{"SceneChange 8 0 0"});
    EXPECT_EQ(scene->gauge.fadeState, GaugeFadeOut);
    EXPECT_EQ(scene->countPanel.mode, CountPanelSlidingOut);
    EXPECT_EQ(scene->menuBar.state, MenuClosing);

    // Every further 3 s the hide is only sent again.
    ASSERT_TRUE(RunUntil([&] { return !tank.calls.empty() && tank.calls.back() == "SceneChange 8 0 0"; }, 200));
    EXPECT_EQ(scene->hidden, 1);

    // The pointer was already at (300, 300), so it is the move event that wakes the view and not a
    // change of position.
    Move(300, 300);
    EXPECT_EQ(scene->hidden, 0);
    // The log still starts with the repeated hide from the wait above, so only the last entry
    // tells of the waking.
    EXPECT_EQ(tank.Take("SceneChange").back(), "SceneChange 8 1 0");
    EXPECT_EQ(scene->gauge.fadeState, GaugeFadeIn);
    EXPECT_TRUE(scene->menuBar.IsClosed());
}

TEST_F(TankViewFixture, RightClickSoundsOnlyWhenSomethingWasOpen) {
    Init();
    ASSERT_TRUE(RunUntil([&] { return scene->menuBar.state == MenuOpen; }));
    // Drops the sounds made so far, so the next Take returns only what the right click plays.
    sound.Take();
    scene->OnRButtonDown(300, 300, 0);
    EXPECT_EQ(sound.Take(), "Window");
    ASSERT_TRUE(RunUntil([&] { return scene->menuBar.IsClosed(); }));

    // With the bar closed and the count panel not yet slid out there is nothing to close, so the
    // click stays silent.
    scene->OnRButtonDown(300, 300, 0);
    EXPECT_EQ(sound.Take(), "");

    Click(kTabX, kTabY);
    EXPECT_EQ(sound.Take(), "Window");
    ASSERT_TRUE(RunUntil([&] { return scene->countPanel.slideProgress == 1.0f; }));
    scene->OnRButtonDown(300, 300, 0);
    EXPECT_EQ(sound.Take(), "Window");
    EXPECT_EQ(scene->countPanel.mode, CountPanelSlidingOut);
}

TEST_F(TankViewFixture, TemperatureNumberShowsWholeDegrees) {
    Init();
    harness.tank.waterTemperature = 24.99f;
    Frame();
    // The fraction is cut off; rounding 24.99 would show 25. The fake tank does not change the
    // temperature, so the value set above is still there when the frame reads it.
    EXPECT_EQ(scene->temperatureNumber.GetValue(), 24u);
    harness.tank.waterTemperature = 35.0f;
    Frame();
    EXPECT_EQ(scene->temperatureNumber.GetValue(), 35u);
    // The number and the degree mark fade with the gauge.
    ASSERT_TRUE(RunUntil([&] { return !scene->gauge.IsFading(); }));
    // The top byte of the colour is its alpha, and 255 is fully opaque.
    EXPECT_EQ(scene->temperatureNumber.vertices[0].diffuse >> 24, 255u);
    EXPECT_EQ(scene->degreeMark.vertices[0].diffuse >> 24, 255u);
}

TEST_F(TankViewFixture, RenderDrawsWithTheSheetAndTheTabUntextured) {
    Init();
    // A click on the tab while the panel still fades in does nothing.
    Click(kTabX, kTabY);
    EXPECT_EQ(scene->countPanel.mode, CountPanelFadingIn);
    ASSERT_TRUE(RunUntil([&] { return scene->countPanel.mode == CountPanelIdle; }));
    Click(kTabX, kTabY);
    ASSERT_TRUE(RunUntil([&] { return scene->countPanel.slideProgress == 1.0f; }));
    device->ClearRecords();
    scene->Render(device);
    IDirect3DBaseTexture8* sheet = *scene->sheetTexture;
    ASSERT_NE(sheet, nullptr);
    int untextured = 0, textured = 0;
    // Both counters are int variables, so the conditional yields the chosen one itself and the
    // increment changes it.
    for (const RecordedDraw& d : device->draws) (d.textures[0] ? textured : untextured)++;
    // The tab and the body; the menu bar's plates.
    EXPECT_GE(untextured, 2);
    EXPECT_GT(textured, 20);
    EXPECT_EQ(device->draws[0].textures[0], sheet);
}
