// The fish shop on a fake device with the generated interface pack and a fake
// tank scene that records the hooks: coins and counts moved by the arrows,
// the limits, cancel and menu-bar exits writing the entry copies back, the
// confirmation creating records for the fish bought, also after a device
// reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/frame_clock.h"
#include "platform/random.h"
#include "screens/fish_shop_scene.h"
#include "tests/support/title_harness.h"
#include "tests/support/ui_fakes.h"

namespace {

// Drives the shop scene with simulated clicks and frames, then reads back the save record, the
// scene's fields, the tank's recorded calls and the sounds. Start brings a scene up and Select
// opens the detail of one species; from there the arrows change the shared record at once. The
// counts and coins copied at Init are the baseline: cancel and the menu-bar exits write them back,
// while a confirmed purchase moves them up. Calls and sounds pile up until emptied, so tests empty
// them just before the step they check.
class ShopFakeTank : public TitleRecordingTank {
public:
    // Only the name is recorded, not the argument, so expected lists hold the plain word.
    void OnPurchase(DWORD) override { calls.push_back("OnPurchase"); }
};

const DWORD kStart = 50000;

struct Pt {
    float x, y;
};
const Pt kMinus = {212, 323};
const Pt kPlus = {321, 323};
const Pt kConfirm = {40, 458};  // also the yes button
const Pt kCancel = {130, 458};  // also the no button
const float kMenuX = 612;
// Entries are 57 apart from 98 down, so entry 2 is at 212. Entry 6 stands off that grid at 425,
// where the formula would give 440.
Pt MenuEntry(int entry) { return {kMenuX, entry == 6 ? 425.0f : 98.0f + 57.0f * (float)entry}; }
const Pt kExitItem = {kMenuX, 471};
// The grid fills downwards in columns of six: entry 7 is column 1, row 1, so its centre is (85,
// 155).
Pt Entry(int i) { return {57.0f * (float)(i / 6) + 28.0f, 70.0f + 57.0f * (float)(i % 6) + 28.0f}; }

// These numbers serve both as grid entries and as indices into the record's counts and fish, so
// the two orders must stay the same.
enum { kTigerAngel = 0, kClownfish = 4, kRainbowAngel = 6, kAnemone = 7, kSeaSlug = 9, kTopShell = 10 };

struct ShopSceneFixture : TitleSceneFixture<CFishShopScene, ShopFakeTank, Pt, kStart> {
    void SetUp() override {
        TitleSceneFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would work on a harness that was not fully set up.
        if (HasFatalFailure()) return;
        harness.context.preGame = 0;  // the shop opens only after the tank view
        for (int& c : record().count) c = 0;
        record().coins = 999;
        record().furtherSpecies = 0;
    }
    void Start() {
        TitleSetFrameTime(kStart + t);
        ASSERT_EQ(scene->Init(&harness.context), 1);
        // Init reports the scene change to the tank; dropping that call lets tests list only what
        // follows.
        tank.calls.clear();
        // The longest pop-in delay is 700, so this runs past the start of the last icon.
        Frames(1000);
        sound.Take();
    }
    void Select(int species) {
        Click(Entry(species));
        // A failed ASSERT leaves only this helper and the calling test goes on, so later failures
        // may merely follow from this one.
        ASSERT_TRUE(scene->flags & FishShopDetailOpen);
        ASSERT_EQ(scene->selectedSpecies, species);
        sound.Take();
    }
};

}  // namespace

TEST_F(ShopSceneFixture, InitTakesTheEntryCopiesLocksAndPopsInTheGrid) {
    record().count[kClownfish] = 2;
    record().coins = 345;
    SeedRandom(77);
    // This draw predicts the one Init makes: seeding again with the same value repeats the
    // sequence. It holds only while Init's draw for the delays is its first.
    const int r = Random() % 11;
    SeedRandom(77);
    TitleSetFrameTime(kStart);
    ASSERT_EQ(scene->Init(&harness.context), 1);
    // The three numbers are the scene, entering and changed: scene 4 is entered with nothing
    // changed.
    ASSERT_EQ(tank.calls, (std::vector<std::string>{"OnSceneChange 4 1 0"}));
    EXPECT_EQ(scene->entryCounts[kClownfish], 2);
    EXPECT_EQ(scene->entryCoins, 345);
    EXPECT_EQ(scene->flags, 0);
    EXPECT_EQ(scene->hoveredEntry, CFishShopScene::kNoEntry);
    EXPECT_NE(*scene->sheet00, nullptr);
    EXPECT_NE(*scene->sheet02, nullptr);
    EXPECT_NE(*scene->sheet05, nullptr);
    for (int i = 0; i < CFishShopScene::kEntryCount; ++i) EXPECT_EQ(scene->locked[i], i == 6 || i == 11) << i;
    EXPECT_TRUE(scene->lockedIcons[kRainbowAngel].IsFlagged());
    EXPECT_FALSE(scene->lockedIcons[11].IsFlagged());

    const DWORD delays[12] = {200, 550, 250, 500, 350, 700, 400, 450, 150, 650, 0, 300};
    for (int i = 0; i < CFishShopScene::kEntryCount; ++i) {
        const CPopIcon& icon = scene->locked[i] ? scene->lockedIcons[i].icon : scene->icons[i];
        // The delay table is rotated by r and wraps at 12. With r = 3, entry 0 gets delays[3] =
        // 500 and entry 9 gets delays[0] = 200, so each delay is used once.
        EXPECT_EQ(icon.delay, delays[(r + i) % 12]) << i;
    }

    // An entry reacts while it is still popping in; the locked ones never do.
    scene->OnMouseMove(Entry(3).x, Entry(3).y, 0);
    EXPECT_EQ(scene->hoveredEntry, 3);
    EXPECT_NE(sound.Take().find("Window"), std::string::npos);
    Frames(1000);
    EXPECT_TRUE(scene->icons[3].IsFlipped());
    for (int locked : {(int)kRainbowAngel, 11}) {
        Click(Entry(locked));
        // Moving onto a locked entry counts as leaving the grid. That also ends the hover on entry
        // 3, whose icon is therefore found turned back below.
        EXPECT_EQ(scene->hoveredEntry, CFishShopScene::kNoEntry);
        EXPECT_EQ(scene->flags & FishShopDetailOpen, 0);
    }
    Frames(500);
    EXPECT_FALSE(scene->icons[3].IsFlipped());

    scene->Render(device);
    EXPECT_EQ(tank.hudDraws, 1);
}

TEST_F(ShopSceneFixture, InitFailsWithoutTheInterfaceSheets) {
    CTextureManager empty;
    harness.context.interfaceTextures = &empty;
    TitleSetFrameTime(kStart);
    EXPECT_EQ(scene->Init(&harness.context), 0);
}

TEST_F(ShopSceneFixture, FishPresentAtEntryAreFreeAndOnlyNewOnesArePaid) {
    record().count[kClownfish] = 2;
    record().coins = 100;
    Start();
    Select(kClownfish);
    EXPECT_EQ(scene->countDigit.GetValue(), 2);
    EXPECT_EQ(scene->priceDisplay.GetValue(), 30u);
    EXPECT_EQ(scene->maxDisplay.GetValue(), 9u);

    // The cell shows the change since entry, here from 2 fish: a count of 1 gives -1. Coins move
    // only above the entry count, so going from 2 to 3 takes 30 and going back returns all 30.
    struct Step {
        Pt arrow;
        int count, coins, cell;
    } steps[] = {{kMinus, 1, 100, -1}, {kMinus, 0, 100, -2}, {kPlus, 1, 100, -1},
                 {kPlus, 2, 100, 0},   {kPlus, 3, 70, 1},    {kMinus, 2, 100, 0}};
    for (const Step& s : steps) {
        tank.calls.clear();
        Click(s.arrow);
        EXPECT_EQ(record().count[kClownfish], s.count);
        EXPECT_EQ(record().coins, s.coins);
        EXPECT_EQ(scene->cells[kClownfish].GetCount(), s.cell);
        EXPECT_EQ(scene->countDigit.GetValue(), s.count);
        // Free steps are reported to the tank as well, not just those that move coins.
        EXPECT_EQ(tank.calls, (std::vector<std::string>{"OnPurchase"}));
        EXPECT_NE(sound.Take().find("Coin"), std::string::npos);
    }

    // At zero the minus arrow is disabled.
    Click(kMinus);
    Click(kMinus);
    EXPECT_EQ(record().count[kClownfish], 0);
    EXPECT_FALSE(scene->minusArrow.IsEnabled());
    tank.calls.clear();
    Click(kMinus);
    EXPECT_TRUE(tank.calls.empty());
    sound.Take();

    // Cancel: the entry counts and coins come back and the detail closes.
    Click(kPlus);
    Click(kPlus);
    Click(kPlus);
    // From 0 to 3 only the third fish is paid for, as two were there at entry: 100 - 30 = 70.
    EXPECT_EQ(record().coins, 70);
    Click(kCancel);
    EXPECT_EQ(record().count[kClownfish], 2);
    EXPECT_EQ(record().coins, 100);
    EXPECT_EQ(scene->cells[kClownfish].GetCount(), 0);
    EXPECT_EQ(scene->flags & FishShopDetailOpen, 0);
    EXPECT_FALSE(scene->IsFinished());
}

TEST_F(ShopSceneFixture, PlusNeedsThePriceAndStopsAtTheLimit) {
    // 200 coins do not buy a 300-coin fish: the arrow is disabled and silent.
    record().coins = 200;
    Start();
    Select(kTigerAngel);
    EXPECT_FALSE(scene->plusArrow.IsEnabled());
    Click(kPlus);
    EXPECT_EQ(record().count[kTigerAngel], 0);
    EXPECT_EQ(record().coins, 200);
    EXPECT_TRUE(tank.calls.empty());
    // A disabled arrow does not take the click at all, so not even the refusal sound is heard.
    EXPECT_EQ(sound.Take().find("Refuse"), std::string::npos);

    // Also a fish taken out in this visit cannot be put back while the coins
    // are below the price, though it would cost nothing.
    Click(kCancel);
    // Baseline and record are changed together, so that the fish counts as present at entry
    // without running Init again.
    scene->entryCounts[kTigerAngel] = 1;
    record().count[kTigerAngel] = 1;
    record().coins = 0;
    Select(kTigerAngel);
    EXPECT_TRUE(scene->minusArrow.IsEnabled());
    Click(kMinus);
    EXPECT_EQ(record().count[kTigerAngel], 0);
    EXPECT_EQ(record().coins, 0);
    EXPECT_EQ(scene->cells[kTigerAngel].GetCount(), -1);
    EXPECT_FALSE(scene->plusArrow.IsEnabled());
}

TEST_F(ShopSceneFixture, EachSpeciesStopsAtItsMaximum) {
    // This unlocks the rainbow angel; otherwise Select would fail on it in the loop below.
    record().furtherSpecies = 1;
    Start();
    ASSERT_EQ(scene->locked[kRainbowAngel], 0);
    const int maxima[kSpeciesCount] = {9, 9, 9, 9, 9, 9, 1, 3, 9, 3, 9};
    for (int s = 0; s < kSpeciesCount; ++s) {
        EXPECT_EQ(g_fishPrices[s].maxCount, maxima[s]);
        Select(s);
        // Twelve clicks are more than the highest maximum, 9, so the surplus ones must have no
        // effect.
        for (int i = 0; i < 12; ++i) {
            record().coins = 999;  // money is never what stops it here
            // The coins were written behind the scene's back, so the arrows have to be worked out
            // again before the click.
            scene->RefreshCountButtons();
            Click(kPlus);
        }
        EXPECT_EQ(record().count[s], maxima[s]) << s;
        record().coins = 999;
        scene->RefreshCountButtons();
        EXPECT_FALSE(scene->plusArrow.IsEnabled()) << s;
        // Past the limit the count refuses outright.
        EXPECT_FALSE(scene->ChangeCount(1)) << s;
        EXPECT_EQ(record().count[s], maxima[s]);
        // Cancel puts the count back to 0 and closes the detail, so the next species starts from
        // the same state.
        Click(kCancel);
        EXPECT_EQ(record().count[s], 0);
    }
}

TEST_F(ShopSceneFixture, ConfirmCreatesRecordsOnlyForFishBought) {
    record().count[kTopShell] = 1;
    record().fish[kTopShell][0].InitNew(kTopShell, 2);
    // An odd health value marks this record: if confirming created it anew, the mark would be
    // lost.
    record().fish[kTopShell][0].health = 1234;
    record().count[kSeaSlug] = 2;
    record().fish[kSeaSlug][1].InitNew(kSeaSlug, 2);
    record().coins = 100;
    Start();
    Select(kTopShell);
    Click(kPlus);
    Click(kPlus);
    Select(kSeaSlug);
    Click(kMinus);
    // Two top shells at 20 each take 40 from 100. The sea slug taken out gives nothing back, as it
    // was there at entry.
    EXPECT_EQ(record().coins, 60);
    EXPECT_EQ(scene->cells[kSeaSlug].GetCount(), -1);

    Click(kConfirm);
    EXPECT_TRUE(scene->flags & FishShopConfirming);
    EXPECT_TRUE(scene->yesButton.IsEnabled());
    EXPECT_FALSE(scene->confirmButton.IsEnabled());
    // The grid is frozen while the confirmation is shown.
    Click(Entry(0));
    EXPECT_EQ(scene->selectedSpecies, kSeaSlug);
    // No goes back to the detail, keeping the changes.
    Click(kCancel);
    EXPECT_FALSE(scene->flags & FishShopConfirming);
    EXPECT_TRUE(scene->confirmButton.IsEnabled());
    EXPECT_EQ(record().count[kTopShell], 3);

    Click(kConfirm);
    tank.calls.clear();
    // The same spot is now the yes button, so this second click completes the purchase.
    Click(kConfirm);  // yes
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->GetNextScene(), SceneTankView);
    // The scene is left, and the last number tells the tank that something changed.
    EXPECT_EQ(tank.calls, (std::vector<std::string>{"OnSceneChange 4 0 1"}));
    EXPECT_EQ(record().coins, 60);
    EXPECT_EQ(record().count[kTopShell], 3);
    EXPECT_EQ(record().fish[kTopShell][0].state, 2);
    EXPECT_EQ(record().fish[kTopShell][0].health, 1234);
    for (int j : {1, 2}) {
        // Bought fish get state 1, while the record present at entry keeps the state 2 it was
        // given above.
        EXPECT_EQ(record().fish[kTopShell][j].state, 1);
        EXPECT_EQ(record().fish[kTopShell][j].species, kTopShell);
    }
    // The slot just past the new count of 3 stays unused.
    EXPECT_EQ(record().fish[kTopShell][3].state, 0);
    // A species whose count went down keeps its records; only the count drops.
    EXPECT_EQ(record().count[kSeaSlug], 1);
    EXPECT_EQ(record().fish[kSeaSlug][1].state, 2);
    // The confirmed count becomes the new baseline, so the cell's change goes back to 0.
    EXPECT_EQ(scene->entryCounts[kTopShell], 3);
    EXPECT_EQ(scene->cells[kTopShell].GetCount(), 0);
}

TEST_F(ShopSceneFixture, MenuBarExitsRestoreTheEntryRecordButQuitDoesNot) {
    struct {
        int entry, next, toolbar;
    } cases[] = {{0, SceneTankView, 1}, {2, SceneTankSetup, 0}, {3, SceneEncyclopedia, 0},
                 {4, SceneSettings, 0}, {6, SceneTankView, 0}};
    for (const auto& c : cases) {
        delete scene;
        scene = new CFishShopScene;
        harness.playState.goToToolbar = 0;
        for (int& n : record().count) n = 0;
        // The record must be filled before Start, because Init takes its entry copies from it.
        record().count[kClownfish] = 1;
        record().coins = 500;
        Start();
        Select(kClownfish);
        Click(kPlus);
        Click(kPlus);
        // One clownfish was there at entry, so both clicks are paid: 500 - 2 * 30 = 440.
        EXPECT_EQ(record().coins, 440);
        // Also from the confirmation.
        if (c.entry == 2) Click(kConfirm);
        tank.calls.clear();
        Click(MenuEntry(c.entry));
        EXPECT_EQ(scene->IsFinished(), 1) << c.entry;
        EXPECT_EQ(scene->GetNextScene(), c.next) << c.entry;
        EXPECT_EQ(harness.playState.goToToolbar, c.toolbar) << c.entry;
        EXPECT_EQ(record().count[kClownfish], 1) << c.entry;
        EXPECT_EQ(record().coins, 500) << c.entry;
        // The purchase was undone, so no record may have been created for the second fish.
        EXPECT_EQ(record().fish[kClownfish][1].state, 0) << c.entry;
        EXPECT_EQ(tank.calls, (std::vector<std::string>{"OnSceneChange 4 0 1"})) << c.entry;
    }

    // The shop's own entry is disabled; the exit item only asks to quit.
    delete scene;
    scene = new CFishShopScene;
    record().coins = 500;
    Start();
    Select(kClownfish);
    Click(kPlus);
    Click(MenuEntry(1));
    EXPECT_FALSE(scene->IsFinished());
    Click(kExitItem);
    EXPECT_FALSE(scene->IsFinished());
    EXPECT_EQ(harness.playState.quitRequest, 1);
    // The last case left one clownfish in the record, so this click is a paid one. Asking to quit
    // keeps both the lower coins and the count of 2.
    EXPECT_EQ(record().coins, 470);
    EXPECT_EQ(record().count[kClownfish], 2);
}

TEST_F(ShopSceneFixture, ADeviceResetKeepsThePurchasesAsTheNewBaseline) {
    record().count[kClownfish] = 1;
    record().fish[kClownfish][0].InitNew(kClownfish, 2);
    record().coins = 100;
    Start();
    Select(kClownfish);
    Click(kPlus);
    EXPECT_EQ(record().coins, 70);

    tank.calls.clear();
    scene->RestoreDevice(device, &harness.context);
    EXPECT_EQ(tank.calls, (std::vector<std::string>{"OnSceneChange 4 1 0"}));
    // The reset creates the record for the fish bought but not yet confirmed: the count went from
    // 1 to 2, so slot 1 is filled.
    EXPECT_EQ(record().fish[kClownfish][1].state, 1);
    EXPECT_EQ(scene->entryCounts[kClownfish], 2);
    EXPECT_EQ(scene->entryCoins, 70);
    EXPECT_EQ(scene->cells[kClownfish].GetCount(), 0);
    EXPECT_EQ(scene->flags, 0);

    // Cancel now goes back to the new baseline, and confirm keeps the record.
    Frames(1000);
    Select(kClownfish);
    Click(kCancel);
    EXPECT_EQ(record().count[kClownfish], 2);
    EXPECT_EQ(record().coins, 70);
    Select(kClownfish);
    Click(kConfirm);
    // The first click asks and this one answers yes. The count equals the baseline by now, so no
    // record is created and both fish keep their states.
    Click(kConfirm);
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(record().count[kClownfish], 2);
    EXPECT_EQ(record().fish[kClownfish][0].state, 2);
    EXPECT_EQ(record().fish[kClownfish][1].state, 1);
    EXPECT_EQ(record().fish[kClownfish][1].species, kClownfish);
}
