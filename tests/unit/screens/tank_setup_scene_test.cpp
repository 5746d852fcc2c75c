// The tank setup screen on a fake device with the generated interface pack and
// a fake tank scene that records the hooks: choices written at once, rock
// pieces bought, moved and taken out with their coins, the tray enabling, and
// the entry copies written back by every exit but the confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/frame_clock.h"
#include "screens/tank_setup_scene.h"
#include "tests/support/title_harness.h"
#include "tests/support/ui_fakes.h"

namespace {

// Records the calls the screen makes into the tank.
class SetupFakeTank : public TitleRecordingTank {
public:
    void ApplySetup(int value) override { calls.push_back("ApplySetup " + std::to_string(value)); }
    void RebuildRocks() override { calls.push_back("RebuildRocks"); }
};

const DWORD kStart = 50000;

struct Pt {
    float x, y;
};
const Pt kToggle = {28, 98};
const Pt kTrayPiece[3] = {{251, 143}, {410, 143}, {503, 143}};  // centres
const Pt kSlotCentre[3] = {{278, 337}, {344, 337}, {410, 337}};
const Pt kConfirm = {40, 458};  // also the yes button
const Pt kReset = {130, 458};   // also the no button
const Pt kOutside = {100, 440};

struct SetupSceneFixture : TitleSceneFixture<CTankSetupScene, SetupFakeTank, Pt, kStart> {
    void SetUp() override {
        TitleSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        harness.tank.coins = 120;
        harness.tank.background = 1;
        harness.tank.aeration = 1;
        harness.tank.light = 1;
        for (int& r : harness.tank.rocks) r = -1;
    }
    void Start() {
        TitleSetFrameTime(kStart);
        ASSERT_EQ(scene->Init(&harness.context), 1);
        tank.calls.clear();
        Frames(1000);
        sound.Take();
    }
    void OpenTray() {
        Click(kToggle);
        Frames(600);
        ASSERT_TRUE(scene->whitePanel.IsShown());
        sound.Take();
    }
    // Press on `from`, drag by the offset to `to`, release.
    void Drag(Pt from, Pt to) {
        scene->OnMouseMove(from.x, from.y, 0);
        scene->OnLButtonDown(from.x, from.y, 0);
        scene->OnMouseMove(to.x, to.y, 0);
        scene->OnLButtonUp(to.x, to.y, 0);
    }
    std::vector<int> Rocks() { return {record().rocks[0], record().rocks[1], record().rocks[2]}; }
    std::vector<int> Enabled() {
        return {scene->trayPieces[0].IsEnabled(), scene->trayPieces[1].IsEnabled(), scene->trayPieces[2].IsEnabled()};
    }
};

}  // namespace

TEST_F(SetupSceneFixture, InitTakesTheEntryCopiesAndTellsTheTank) {
    record().rocks[1] = 2;
    record().coins = 45;
    TitleSetFrameTime(kStart);
    ASSERT_EQ(scene->Init(&harness.context), 1);
    ASSERT_EQ(tank.calls.size(), 1u);
    EXPECT_EQ(tank.calls[0], "OnSceneChange 5 1 0");
    EXPECT_EQ(scene->entryCoins, 45);
    EXPECT_EQ(scene->entrySlots[1], 2);
    EXPECT_EQ(scene->entryKindCounts[2], 1);
    EXPECT_EQ(record().coins, 45);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, 2, -1}));
    EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 1}));  // 45: only the 40-coin piece
    EXPECT_NE(*scene->sheet00, nullptr);
    EXPECT_NE(*scene->sheet02, nullptr);
    EXPECT_EQ(scene->flags, 0);

    // The current entry of each set turns to its second face.
    Frames(1000);
    for (int i = 0; i < kBackgroundChoiceCount; ++i) EXPECT_EQ(scene->backgroundChoices[i].icon.IsFlipped(), i == 1);
    for (int i = 0; i < kAerationChoiceCount; ++i) EXPECT_EQ(scene->aerationChoices[i].icon.IsFlipped(), i == 1);
    for (int i = 0; i < kLightChoiceCount; ++i) EXPECT_EQ(scene->lightChoices[i].icon.IsFlipped(), i == 1);

    scene->Render(device);
    EXPECT_EQ(tank.hudDraws, 1);
}

TEST_F(SetupSceneFixture, InitFailsWithoutTheInterfaceSheets) {
    CTextureManager empty;
    harness.context.interfaceTextures = &empty;
    TitleSetFrameTime(kStart);
    EXPECT_EQ(scene->Init(&harness.context), 0);
}

TEST_F(SetupSceneFixture, ChoicesAreWrittenAtOnceAndSurviveAMenuBarExit) {
    Start();
    record().rocks[2] = 1;  // changed behind the screen's back: the exit restores entry
    OpenTray();
    struct {
        Pt at;
        int TankRecord::*field;
        int value;
    } cases[] = {{{85, 269}, &TankRecord::background, 3},
                 {{85, 155}, &TankRecord::aeration, 2},
                 {{28, 212}, &TankRecord::light, 0}};
    for (const auto& c : cases) {
        tank.calls.clear();
        Click(c.at);
        EXPECT_EQ(record().*c.field, c.value);
        ASSERT_EQ(tank.calls.size(), 1u);
        EXPECT_EQ(tank.calls[0], "ApplySetup 1");
        EXPECT_NE(sound.Take().find("Decide"), std::string::npos);
        EXPECT_EQ(scene->flags & TankSetupTrayOpen, 0);  // a choice closes the tray
        Frames(300);
        OpenTray();
    }
    EXPECT_EQ(scene->currentBackground, 3);
    EXPECT_TRUE(scene->backgroundChoices[3].icon.IsFlipped());
    EXPECT_FALSE(scene->backgroundChoices[1].icon.IsFlipped());

    // Entry 1 of the menu bar (fish shop).
    tank.calls.clear();
    Click({612, 155});
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SceneFishShop);
    EXPECT_EQ(record().background, 3);
    EXPECT_EQ(record().aeration, 2);
    EXPECT_EQ(record().light, 0);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(record().coins, 120);
    ASSERT_EQ(tank.calls.size(), 1u);
    EXPECT_EQ(tank.calls[0], "OnSceneChange 5 0 1");
}

TEST_F(SetupSceneFixture, TheLargePieceTakesAllCoinsItCanAndGivesThemBack) {
    Start();
    OpenTray();
    EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1}));
    // Picked up at its centre and dropped with its centre over the middle slot.
    Drag(kTrayPiece[0], kSlotCentre[1]);
    EXPECT_EQ(Rocks(), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(record().coins, 20);
    EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(scene->flags & TankSetupDragging, 0);

    // A disabled tray piece refuses and starts no drag.
    scene->OnLButtonDown(kTrayPiece[2].x, kTrayPiece[2].y, 0);
    EXPECT_EQ(scene->flags & TankSetupDragging, 0);
    EXPECT_NE(sound.Take().find("Refuse"), std::string::npos);

    // Out of the slot and dropped outside them.
    Drag({300, 330}, kOutside);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(record().coins, 120);
    EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1}));
}

TEST_F(SetupSceneFixture, PricingCountsOnlyPiecesBeyondThoseOfEntry) {
    record().rocks[0] = 1;
    record().coins = 100;
    Start();
    OpenTray();
    // Moving the entry piece from slot 0 to slot 2 costs nothing.
    Drag(kSlotCentre[0], kSlotCentre[2]);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, -1, 1}));
    EXPECT_EQ(record().coins, 100);
    // A second piece of the same kind is paid for; a piece of kind 2 too.
    Drag(kTrayPiece[1], kSlotCentre[0]);
    EXPECT_EQ(record().coins, 50);
    Drag(kTrayPiece[2], kSlotCentre[1]);
    EXPECT_EQ(Rocks(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(record().coins, 10);
    EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 0}));
    // Taking one kind-1 piece out refunds the bought one only; the second goes free.
    Drag(kSlotCentre[2], kOutside);
    EXPECT_EQ(record().coins, 60);
    Drag(kSlotCentre[0], kOutside);
    EXPECT_EQ(record().coins, 60);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, 2, -1}));
    // A small piece dropped on an occupied slot is lost on the way.
    Drag(kSlotCentre[1], kSlotCentre[1]);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, 2, -1}));  // back into its own, now empty slot
    scene->OnLButtonDown(kSlotCentre[1].x, kSlotCentre[1].y, 0);
    EXPECT_EQ(record().coins, 100);  // in hand: no longer paid for
    scene->PlaceRock(1, 0);
    scene->OnMouseMove(kSlotCentre[0].x, kSlotCentre[0].y, 0);
    scene->OnLButtonUp(kSlotCentre[0].x, kSlotCentre[0].y, 0);
    EXPECT_EQ(Rocks(), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(record().coins, 100);
    // Nothing small goes beside the large piece.
    scene->PlaceRock(-1, 0);
    scene->PlaceRock(0, 2);
    EXPECT_EQ(Rocks(), (std::vector<int>{0, -1, -1}));
    scene->PlaceRock(2, 1);
    EXPECT_EQ(Rocks(), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(record().coins, 0);
}

TEST_F(SetupSceneFixture, ResetRestoresTheEntryAndTheConfirmationKeepsTheLayout) {
    record().rocks[1] = 2;
    Start();
    OpenTray();
    Drag(kTrayPiece[1], kSlotCentre[0]);
    EXPECT_EQ(Rocks(), (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(record().coins, 70);

    // Reset: the entry layout and coins, and the tray closes.
    Click(kReset);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, 2, -1}));
    EXPECT_EQ(record().coins, 120);
    EXPECT_EQ(scene->flags, 0);
    EXPECT_FALSE(scene->IsFinished());

    // Confirm, then no, then confirm and yes: the layout becomes final.
    Frames(600);
    OpenTray();
    Drag(kTrayPiece[2], kSlotCentre[2]);
    EXPECT_EQ(record().coins, 80);
    Click(kConfirm);
    EXPECT_EQ(scene->flags, TankSetupTrayOpen | TankSetupConfirming);
    EXPECT_FALSE(scene->confirmButton.IsEnabled());
    EXPECT_TRUE(scene->yesButton.IsEnabled());
    Click(kReset);  // the no button in the same place
    EXPECT_EQ(scene->flags, TankSetupTrayOpen);
    EXPECT_EQ(record().coins, 80);
    EXPECT_TRUE(scene->confirmButton.IsEnabled());
    EXPECT_FALSE(scene->noButton.IsEnabled());
    Click(kConfirm);
    tank.calls.clear();
    Click(kConfirm);  // yes
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SceneTankView);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, 2, 2}));
    EXPECT_EQ(record().coins, 80);
    ASSERT_EQ(tank.calls.size(), 1u);
    EXPECT_EQ(tank.calls[0], "OnSceneChange 5 0 1");
}

TEST_F(SetupSceneFixture, MenuBarExitsRestoreRocksAndCoinsAndTheExitItemOnlyAsksToQuit) {
    Start();
    OpenTray();
    Drag(kTrayPiece[2], kSlotCentre[0]);
    EXPECT_EQ(record().coins, 80);

    // The exit item at the bottom right only sets the quit request.
    Click({612, 471});
    EXPECT_EQ(harness.playState.quitRequest, 1);
    EXPECT_FALSE(scene->IsFinished());
    EXPECT_EQ(record().coins, 80);

    // Entry 0 leads to the tank view with its care menu.
    Click({612, 98});
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SceneTankView);
    EXPECT_EQ(harness.playState.goToToolbar, 1);
    EXPECT_EQ(Rocks(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(record().coins, 120);
}
