// The settings screen stepped frame by frame on a fake device with the
// generated interface pack: tabs opening pages, switches writing the settings
// at once (music on and off), the display-size pick, the save page's panels,
// the caption line, leaving through the menu bar or the back button, and the
// rebuild after a device reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/save_data.h"
#include "screens/settings_scene.h"
#include "tests/support/title_harness.h"
#include "tests/support/ui_fakes.h"
#include "ui/sheet_layout.h"

namespace {

const DWORD kStart = 70000;

// Stands in for the tank scene behind the screen.
class SettingsFakeTank : public CScene {
public:
    void OnSceneChange(int sceneId, int entering, int changed) override {
        calls.push_back(std::to_string(sceneId) + "," + std::to_string(entering) + "," + std::to_string(changed));
    }
    void RenderHud(IDirect3DDevice8*) override { ++huds; }
    std::vector<std::string> calls;
    int huds = 0;
};

// Centre of tab i and of switch half h once the switch has slid open.
float TabX() { return 28; }
float TabY(int i) { return 70 + 57 * i + 28; }
const float kSwitchY[6] = {98, 155, 0, 0, 326, 383};
float HalfX(int h) { return h == 0 ? 85 : 142; }

struct SettingsFixture : ::testing::Test {
    RecordingDevice* device = new RecordingDevice;
    TitleHarness harness;
    UiSoundProbe sound;
    CSaveData saveData;
    SettingsFakeTank tank;
    CSettingsScene* scene = new CSettingsScene;
    DWORD t = 0;

    void SetUp() override {
        ASSERT_TRUE(sound.ok());
        harness.d3d.adapters[0].modes = {FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode(800, 600, D3DFMT_R5G6B5)};
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480)) << harness.error;
        harness.context.sound = sound.set();
        harness.context.saveData = &saveData;
        harness.tankScene = &tank;
    }
    void TearDown() override {
        delete scene;
        device->Release();
    }
    void Start(int preGame) {
        harness.context.preGame = preGame;
        TitleSetFrameTime(kStart);
        ASSERT_EQ(scene->Init(&harness.context), 1);
        sound.Take();
    }
    void Frames(DWORD ms) {
        for (DWORD end = t + ms; t < end;) {
            t += 20;
            TitleSetFrameTime(kStart + t);
            scene->Update();
        }
    }
    void Click(float x, float y) {
        scene->OnMouseMove(x, y, 0);
        scene->OnLButtonDown(x, y, 0);
    }
    int* Field(int page) {
        switch (page) {
            case 0: return &harness.settings.messageBoardOff;
            case 1: return &harness.settings.musicOff;
            case 4: return &harness.settings.windowed;
            default: return &harness.settings.simulationPaused;
        }
    }
};

}  // namespace

TEST_F(SettingsFixture, InitFadesTheTabsAndRestingValuesInAndTellsTheTank) {
    Start(1);
    EXPECT_EQ(scene->GetOpenPage(), SettingsPageNone);
    EXPECT_EQ(scene->GetFlags(), 0);
    ASSERT_EQ(tank.calls.size(), 1u);
    EXPECT_EQ(tank.calls[0], "2,1,1");
    for (const CTabButton& tab : scene->tabs) EXPECT_EQ(tab.GetState(), TabFadingIn);
    for (const COnOffSwitch& s : scene->switches) EXPECT_EQ(s.slideState, SwitchSlideShowingValue);
    Frames(600);
    EXPECT_EQ(scene->tabs[5].images[0].vertices[0].diffuse >> 24, 255u);
    EXPECT_FLOAT_EQ(scene->slidingPanel.vertices[1].x, 114.0f);
    EXPECT_EQ(scene->readout.GetAlpha(), 1.0f);
    // Defaults: board shown, music on, windowed, running.
    EXPECT_EQ(scene->switches[0].GetState(), 1);
    EXPECT_EQ(scene->switches[2].GetState(), 0);
    for (const CSaveSlotPanel& p : scene->slotPanels) {
        EXPECT_EQ(p.IsValid(), 0);
        EXPECT_EQ(p.GetPhase(), 0.0f);
    }
    scene->Render(device);
    EXPECT_EQ(tank.huds, 1);
    EXPECT_FALSE(device->draws.empty());
}

TEST_F(SettingsFixture, EachSwitchWritesItsFieldAtOnceAndClosesItsPage) {
    Start(1);
    Frames(600);
    for (int page : {0, 1, 4, 5}) {
        SCOPED_TRACE(page);
        const int before = *Field(page);
        Click(TabX(), TabY(page));
        EXPECT_EQ(scene->GetOpenPage(), page);
        EXPECT_EQ(scene->GetFlags(), kSettingsFlagSwitchPage);
        EXPECT_EQ(sound.Take(), "Window");
        Frames(1100);
        EXPECT_EQ(scene->tabs[page].GetShownImage(), 1);

        // The other half: the field flips, the page closes with the same click.
        Click(HalfX(1 - before), kSwitchY[page]);
        EXPECT_EQ(*Field(page), 1 - before);
        EXPECT_EQ(scene->GetOpenPage(), SettingsPageNone);
        EXPECT_EQ(scene->GetFlags(), 0);
        EXPECT_EQ(scene->SwitchOf(page)->slideState, SwitchSlideClosing);
        EXPECT_EQ(sound.Take(), "Decide");
        Frames(1100);
        EXPECT_EQ(scene->tabs[page].GetShownImage(), 0);

        // The chosen half again writes the same value and closes too.
        Click(TabX(), TabY(page));
        Frames(1100);
        Click(HalfX(1 - before), kSwitchY[page]);
        EXPECT_EQ(*Field(page), 1 - before);
        EXPECT_EQ(scene->GetOpenPage(), SettingsPageNone);
        sound.Take();
        Frames(1100);
    }
    EXPECT_EQ(harness.settings.messageBoardOff, 1);
    EXPECT_EQ(harness.settings.windowed, 0);
    EXPECT_EQ(harness.settings.simulationPaused, 1);
}

TEST_F(SettingsFixture, TheMusicStopsAndRestartsWithItsSwitch) {
    Start(1);
    sound.set()->PlayBgm(0, 1);
    ASSERT_TRUE(sound.set()->IsClipPlaying(0));
    Frames(600);
    Click(TabX(), TabY(1));
    Frames(1100);
    Click(HalfX(1), kSwitchY[1]);
    EXPECT_EQ(harness.settings.musicOff, 1);
    EXPECT_FALSE(sound.set()->IsClipPlaying(0));
    Frames(1100);
    Click(TabX(), TabY(1));
    Frames(1100);
    Click(HalfX(0), kSwitchY[1]);
    EXPECT_EQ(harness.settings.musicOff, 0);
    EXPECT_TRUE(sound.set()->IsClipPlaying(0));
}

TEST_F(SettingsFixture, TabsSwitchPagesWithOneWindowSound) {
    Start(1);
    Frames(600);
    Click(TabX(), TabY(0));
    sound.Take();
    Frames(1100);
    // The open page's own tab changes nothing.
    Click(TabX(), TabY(0));
    EXPECT_EQ(scene->GetOpenPage(), 0);
    EXPECT_EQ(scene->switches[0].slideState, SwitchSlideIdle);
    EXPECT_EQ(sound.Take(), "");
    // Another tab closes the open switch and opens the display-size page.
    Click(TabX(), TabY(3));
    EXPECT_EQ(sound.Take(), "Window");
    EXPECT_EQ(scene->switches[0].slideState, SwitchSlideClosing);
    EXPECT_EQ(scene->GetFlags(), kSettingsFlagDisplayPage);
    Frames(200);
    EXPECT_FLOAT_EQ(scene->slidingPanel.vertices[1].x, 426.0f);
    // And back to a switch page: the panel glides back to 114.
    Click(TabX(), TabY(5));
    Frames(200);
    EXPECT_FLOAT_EQ(scene->slidingPanel.vertices[1].x, 114.0f);
    EXPECT_EQ(scene->GetFlags(), kSettingsFlagSwitchPage);
    Frames(700);
    EXPECT_EQ(scene->tabs[3].GetShownImage(), 0);
    EXPECT_EQ(scene->tabs[5].GetShownImage(), 1);
}

TEST_F(SettingsFixture, PickingASizeWritesItAndKeepsThePageOpen) {
    Start(1);
    Frames(600);
    Click(TabX(), TabY(3));
    sound.Take();
    ASSERT_EQ(scene->modeList.GetRowCount(), 2);
    EXPECT_EQ(scene->modeList.GetSelected(), 0);  // 640 x 480, the current size
    scene->OnMouseMove(250, 100, 0);
    EXPECT_EQ(sound.Take(), "Hover");
    scene->OnLButtonDown(250, 100, 0);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(harness.settings.displaySize, PackDisplaySize(800, 600));
    EXPECT_EQ(scene->readout.widthNumber.GetValue(), 800u);
    EXPECT_EQ(scene->readout.heightNumber.GetValue(), 600u);
    EXPECT_EQ(scene->GetOpenPage(), SettingsPageDisplaySize);
    EXPECT_EQ(scene->GetFlags(), kSettingsFlagDisplayPage);

    // The device reset that follows rebuilds the screen with every page closed.
    TitleSetFrameTime(kStart + t);
    scene->RestoreDevice(device, &harness.context);
    EXPECT_EQ(scene->GetOpenPage(), SettingsPageNone);
    EXPECT_EQ(scene->GetFlags(), 0);
    EXPECT_EQ(scene->readout.widthNumber.GetValue(), 800u);
    // Opening the page again puts the bar on the stored size.
    Click(TabX(), TabY(3));
    EXPECT_EQ(scene->modeList.GetSelected(), 1);
}

TEST_F(SettingsFixture, TheSavePageFadesItsEmptySlotsInAndOut) {
    Start(1);
    Frames(600);
    Click(TabX(), TabY(2));
    EXPECT_EQ(sound.Take(), "Window");
    EXPECT_EQ(scene->GetFlags(), 0);
    Frames(600);
    for (const CSaveSlotPanel& p : scene->slotPanels) EXPECT_EQ(p.GetPhase(), 0.5f);
    // A click on a panel does nothing.
    Click(200, 120);
    EXPECT_EQ(scene->GetOpenPage(), SettingsPageSaveData);
    EXPECT_EQ(sound.Take(), "");
    device->ClearRecords();
    scene->Render(device);
    int noData = 0;
    for (const RecordedDraw& d : device->draws)
        if (!d.vertices.empty() && d.vertices[0].u == 352.0f / 511.0f && d.vertices[0].v == 472.0f / 511.0f) ++noData;
    EXPECT_EQ(noData, 3);

    Click(TabX(), TabY(0));
    Frames(600);
    for (const CSaveSlotPanel& p : scene->slotPanels) EXPECT_EQ(p.GetPhase(), 1.0f);
}

TEST_F(SettingsFixture, TheCaptionLineFollowsTheHoveredTabUntilAPageIsOpen) {
    Start(1);
    Frames(600);
    auto captionDrawn = [&](int i) {
        device->ClearRecords();
        scene->Render(device);
        const sheet_layout::SheetRect r = i < 5 ? sheet_layout::TabCaption(i) : sheet_layout::kPauseCaption;
        for (const RecordedDraw& d : device->draws)
            if (!d.vertices.empty() && d.vertices[0].u == r.x / 511.0f && d.vertices[0].v == r.y / 511.0f &&
                d.vertices[0].x == 11.0f && d.vertices[0].y == 427.0f)
                return true;
        return false;
    };
    EXPECT_FALSE(captionDrawn(1));
    scene->OnMouseMove(TabX(), TabY(1), 0);
    EXPECT_EQ(scene->GetHoveredTab(), 1);
    EXPECT_TRUE(captionDrawn(1));
    scene->OnMouseMove(TabX(), TabY(5), 0);
    EXPECT_TRUE(captionDrawn(5));
    scene->OnMouseMove(300, 300, 0);
    EXPECT_EQ(scene->GetHoveredTab(), SettingsPageNone);

    Click(TabX(), TabY(4));
    scene->OnMouseMove(TabX(), TabY(1), 0);
    EXPECT_EQ(scene->GetHoveredTab(), SettingsPageNone);
    EXPECT_TRUE(captionDrawn(4));
    EXPECT_FALSE(captionDrawn(1));
}

TEST_F(SettingsFixture, TheBackButtonReturnsToThePreviousScreenBeforeTheFirstGame) {
    Start(1);
    Frames(600);
    Click(300, 300);
    EXPECT_FALSE(scene->IsFinished());
    Click(620, 470);
    EXPECT_EQ(sound.Take(), "Hover Decide");  // the move onto it, then the press
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SCENE_PREVIOUS);
    ASSERT_EQ(tank.calls.size(), 2u);
    EXPECT_EQ(tank.calls[1], "2,0,1");
}

TEST_F(SettingsFixture, TheMenuBarLeadsToTheChosenScreenLater) {
    Start(0);
    EXPECT_EQ(tank.calls[0], "2,1,0");
    Frames(2000);
    // A click that hovers no entry leaves the screen.
    Click(300, 300);
    EXPECT_FALSE(scene->IsFinished());
    // Entry 1, the fish shop, in the right-hand column.
    Click(612, 127 + 28);
    ASSERT_EQ(scene->menuBar.GetSelected(), 1);
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SceneFishShop);
    EXPECT_EQ(tank.calls.back(), "2,0,1");
}

TEST_F(SettingsFixture, InitFailsWithoutTheSheets) {
    harness.interfaceTextures.FreeAll();
    TitleSetFrameTime(kStart);
    EXPECT_EQ(scene->Init(&harness.context), 0);
}
