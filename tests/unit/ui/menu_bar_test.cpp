// The menu bar: its entries opening one after another and closing from the
// bottom up, the hovered icon flipping, its plates, the selections the
// screens act on and the scenes its entries lead to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records.h"
#include "app/scene.h"
#include "device/frame_clock.h"
#include "platform/win32.h"
#include "tests/support/menu_steps.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/menu_bar.h"

namespace {

class MenusBar : public ::testing::Test {
protected:
    void SetUp() override {
        g_frameClock.now = 0;
        SetCursorPos(-100, -100);  // off every item
    }
    // A bar fully open on the given screen at `now`.
    void OpenBar(int screen) {
        bar.Init(nullptr, 640, 480, screen);
        bar.Open(now);
        RunTo(bar, now, now + 1000);
        ASSERT_EQ(bar.state, MenuOpen);
    }
    CMenuBar bar;
    DWORD now = 1000;
};

}  // namespace

TEST_F(MenusBar, OpensOneEntryAfterAnotherAndClosesFromTheBottom) {
    const struct {
        int screen, count;
    } cases[] = {{MenuBarTankView, 6}, {MenuBarSettings, 7}};
    for (const auto& c : cases) {
        bar.Init(nullptr, 640, 480, c.screen);
        EXPECT_TRUE(bar.IsClosed());
        EXPECT_EQ(bar.count, c.count);
        EXPECT_EQ(bar.GetSelected(), kMenuBarNone);
        const DWORD start = now;
        bar.Open(now);
        EXPECT_EQ(bar.state, MenuOpening);
        EXPECT_EQ(bar.exitItem.state, PopIconGrowing);
        std::vector<DWORD> at = OpeningSteps(bar, now, c.count);
        ASSERT_EQ((int)at.size(), c.count);
        for (int k = 0; k < c.count; ++k) EXPECT_EQ(at[k], 125u * (k + 1)) << c.screen << " entry " << k;
        EXPECT_EQ(bar.state, MenuOpen);
        EXPECT_EQ(now - start, 125u * c.count);
        EXPECT_FLOAT_EQ(bar.icons[6].GetScale(), c.count == 7 ? 1.0f : 0.0f);  // no toggle on the tank view

        // Open on an open bar does nothing.
        bar.Open(now);
        EXPECT_EQ(bar.state, MenuOpen);

        const DWORD closeAt = now;
        bar.Close(now);
        EXPECT_EQ(bar.state, MenuClosing);
        EXPECT_EQ(bar.cursor, c.count - 1);
        // 62.5 ms per entry: each hide ends at the first update at or past it.
        RunTo(bar, now, closeAt + 63u * c.count - 1);
        EXPECT_EQ(bar.state, MenuClosing);
        RunTo(bar, now, closeAt + 63u * c.count);
        EXPECT_TRUE(bar.IsClosed());
        EXPECT_EQ(bar.cursor, 0);
        for (int k = 0; k < c.count; ++k) EXPECT_FLOAT_EQ(bar.icons[k].GetScale(), 0.0f);
        // The exit item is not hidden, only no longer drawn.
        EXPECT_FLOAT_EQ(bar.exitItem.GetScale(), 1.0f);
        bar.Close(now);
        EXPECT_TRUE(bar.IsClosed());
    }
}

TEST_F(MenusBar, CloseWaitsForTwoEntriesAndOpenTurnsAClosingBarAround) {
    bar.Init(nullptr, 640, 480, MenuBarFishShop);
    const DWORD start = now;
    bar.Open(now);
    RunTo(bar, now, start + 60);  // first entry growing
    bar.Close(now);
    EXPECT_EQ(bar.state, MenuOpening);
    RunTo(bar, now, start + 200);  // second entry growing
    bar.Close(now);
    EXPECT_EQ(bar.state, MenuOpening);
    RunTo(bar, now, start + 300);  // third entry growing: entry 1 starts to hide
    bar.Close(now);
    EXPECT_EQ(bar.state, MenuClosing);
    EXPECT_EQ(bar.cursor, 1);
    EXPECT_EQ(bar.GetDrawnCount(), 2);
    RunTo(bar, now, now + 20);
    bar.Open(now);  // turns entry 1 around and goes on downward
    EXPECT_EQ(bar.state, MenuOpening);
    RunTo(bar, now, now + 2000);
    EXPECT_EQ(bar.state, MenuOpen);
    EXPECT_EQ(bar.cursor, 7);
}

TEST_F(MenusBar, HoverFollowsThePanelAndTheExitItem) {
    OpenBar(MenuBarSettings);
    const struct {
        float x, y;
        int entry;
    } cases[] = {
        {584, 70, 0},     {639.9f, 126, 0}, {600, 127, 1},   {600, 240, 2}, {600, 241, 3},
        {600, 380, 5},    {600, 420, 6},
        {600, 300, 7},    // settings' own icon: disabled
        {640, 100, 7},    // right edge of the panel is outside; the exit item is not there
        {583, 100, 7},    {600, 437.9f, 6},
        {600, 438, 7},    // just below the panel, above the exit item
        {600, 462, -1},   {640, 480, -1},  // the exit item's box includes both edges
        {600, 481, 7},
    };
    for (const auto& c : cases) {
        bar.Hover(c.x, c.y, now);
        EXPECT_EQ(bar.GetSelected(), c.entry) << c.x << "," << c.y;
    }
}

TEST_F(MenusBar, TheHoveredIconFlipsAndFlipsBackOnceIdle) {
    OpenBar(MenuBarSettings);
    // The current screen's icon shows its second face and has no plate.
    EXPECT_EQ(bar.icons[4].shownImage, 1);
    EXPECT_FALSE(bar.icons[4].IsFlipped());
    bar.Hover(600, 130, now);  // entry 1
    EXPECT_EQ(bar.GetSelected(), 1);
    EXPECT_EQ(bar.icons[1].state, PopIconShrinking);
    RunTo(bar, now, now + 190);
    EXPECT_TRUE(bar.icons[1].IsFlipped());
    bar.Hover(600, 130, now);  // staying: no new flip
    EXPECT_FALSE(bar.icons[1].IsAnimating());
    bar.Hover(600, 380, now);  // entry 5, the dimmed blank, flips like the others
    EXPECT_EQ(bar.GetSelected(), 5);
    RunTo(bar, now, now + 1);
    EXPECT_TRUE(bar.icons[1].IsAnimating());  // flipping back
    RunTo(bar, now, now + 200);
    EXPECT_FALSE(bar.icons[1].IsFlipped());
    EXPECT_TRUE(bar.icons[5].IsFlipped());

    // The exit item flips while hovered and back when left.
    bar.Hover(600, 470, now);
    EXPECT_EQ(bar.GetSelected(), kMenuBarExitItem);
    RunTo(bar, now, now + 200);
    EXPECT_TRUE(bar.exitItem.IsFlipped());
    bar.Hover(0, 0, now);
    RunTo(bar, now, now + 200);
    EXPECT_FALSE(bar.exitItem.IsFlipped());
}

TEST_F(MenusBar, CloseLeavesNothingSelected) {
    // On the tank view the count (6) would name the toggle entry.
    OpenBar(MenuBarTankView);
    bar.Hover(600, 200, now);
    EXPECT_EQ(bar.GetSelected(), 2);
    bar.Close(now);
    EXPECT_EQ(bar.GetSelected(), kMenuBarNone);
}

TEST_F(MenusBar, AnEntryPoppingInUnderARestingPointerIsHoveredAtOnce) {
    SetCursorPos(600, 200);  // entry 2; no window, so screen = client
    bar.Init(nullptr, 640, 480, MenuBarEncyclopedia);
    const DWORD start = now;
    bar.Open(now);
    RunTo(bar, now, start + 374);
    EXPECT_EQ(bar.GetSelected(), kMenuBarNone);
    RunTo(bar, now, start + 375);  // entry 2 fully shown
    EXPECT_EQ(bar.GetSelected(), 2);
    EXPECT_EQ(bar.icons[2].state, PopIconShrinking);
    // A closed bar still answers for its exit item.
    CMenuBar closed;
    closed.Init(nullptr, 640, 480, MenuBarTankSetup);
    SetCursorPos(610, 470);
    EXPECT_TRUE(closed.HoverAtCursor());
    EXPECT_EQ(closed.GetSelected(), kMenuBarExitItem);
}

TEST_F(MenusBar, DrawsShownEntriesThenPlatesUntextured) {
    RecordingDevice device;
    RecordingTexture texture(4, 4);
    IDirect3DBaseTexture8* sheet = &texture;
    bar.Init(nullptr, 640, 480, MenuBarSettings);
    bar.Draw(&device, sheet);
    EXPECT_TRUE(device.draws.empty());  // closed

    OpenBar(MenuBarSettings);
    bar.Hover(600, 130, now);  // entry 1 flips: no plate over it
    RunTo(bar, now, now + 200);
    device.draws.clear();
    bar.Draw(&device, sheet);
    // exit item, 7 entries, plates 0, 2, 3, 5 (4 is the current screen, 1 is flipped).
    ASSERT_EQ(device.draws.size(), 1u + 7u + 4u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(device.draws[i].textures[0], sheet) << i;
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].y, 462.0f);  // the exit item first
    const float plateTops[4] = {70, 184, 241, 355};
    for (size_t i = 0; i < 4; ++i) {
        const RecordedDraw& d = device.draws[8 + i];
        EXPECT_EQ(d.textures[0], nullptr);
        ASSERT_EQ(d.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(d.vertices[0].y, plateTops[i]);
        EXPECT_FLOAT_EQ(d.vertices[3].y, plateTops[i] + 56.0f);
        EXPECT_EQ(d.vertices[0].diffuse, i == 3 ? 0x2f50005au : 0xcd50005au);
    }
    EXPECT_FLOAT_EQ(device.draws[7].vertices[0].y, 412.0f);  // the toggle item
    EXPECT_EQ(device.draws[6].vertices[0].diffuse, 0x2fffffffu);  // entry 5 dimmed
}

TEST_F(MenusBar, PlatesGrowWithTheirIcons) {
    RecordingDevice device;
    bar.Init(nullptr, 640, 480, MenuBarTankView);
    bar.Open(now);
    RunTo(bar, now, now + 50);  // entry 0 at 0.4
    bar.Draw(&device, nullptr);
    ASSERT_EQ(device.draws.size(), 3u);  // exit item, entry 0, plate 0
    const RecordedDraw& icon = device.draws[1];
    const RecordedDraw& plate = device.draws[2];
    EXPECT_NEAR(icon.vertices[2].y - icon.vertices[0].y, 56.0f * 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(plate.vertices[0].y, icon.vertices[0].y);
    EXPECT_FLOAT_EQ(plate.vertices[2].y, icon.vertices[2].y);
    EXPECT_EQ(plate.vertices[0].diffuse, 0xcd800040u);
}

TEST(MenusBarChoice, EntriesLeadToTheirScenesAndTheExitItemAsksToQuit) {
    const struct {
        int entry;
        int finishes, scene, quit, toolbar;
    } cases[] = {
        {-1, 0, -5, 1, 0},
        {0, 1, SceneTankView, 0, 1},
        {1, 1, SceneFishShop, 0, 0},
        {2, 1, SceneTankSetup, 0, 0},
        {3, 1, SceneEncyclopedia, 0, 0},
        {4, 1, SceneSettings, 0, 0},
        {5, 0, -5, 0, 0},
        {6, 1, SceneTankView, 0, 0},
        {7, 0, -5, 0, 0},
    };
    for (const auto& c : cases) {
        PlayStateRecord play;
        int scene = -5;
        EXPECT_EQ(TakeMenuBarChoice(c.entry, &play, &scene), c.finishes) << c.entry;
        EXPECT_EQ(scene, c.scene) << c.entry;
        EXPECT_EQ(play.quitRequest, c.quit) << c.entry;
        EXPECT_EQ(play.goToToolbar, c.toolbar) << c.entry;
    }
    const int table[7] = {8, 4, 5, 6, 2, 0, 8};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(g_menuBarScenes[k], table[k]);
}
