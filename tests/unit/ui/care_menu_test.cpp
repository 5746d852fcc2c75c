// The care menu: its full and short rows of items, opening at 125 ms an item
// and closing at 62.5, reversals midway, the selections it names and the
// hovered item flipping.
#include <gtest/gtest.h>

#include <vector>

#include "device/frame_clock.h"
#include "platform/win32.h"
#include "tests/support/menu_steps.h"
#include "tests/support/recording_device.h"
#include "ui/care_menu.h"

TEST(MenusCare, FullAndShortMenusHaveTheirItemsInPlace) {
    CCareMenu full, paused;
    full.Init(640, 480, 0);
    paused.Init(640, 480, 1);
    ASSERT_EQ(full.count, 5);
    ASSERT_EQ(paused.count, 2);
    // A hovered value equal to the count means that no item is hovered, so the idle value differs
    // between the two menus.
    EXPECT_EQ(full.hovered, 5);
    EXPECT_EQ(paused.hovered, 2);
    // Items sit 57 apart from 70. The last is only 26 high, so it ends at 298 + 26 = 324.
    const float tops[5] = {70, 127, 184, 241, 298};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(full.order[i], i);
        EXPECT_FLOAT_EQ(full.items[i].images[0].position.y, tops[i]);
        EXPECT_FLOAT_EQ(full.items[i].images[0].size[1], i == 4 ? 26.0f : 56.0f);
    }
    // The order array maps a slot to an item id. In the short menu Close moves up to slot 1, so
    // its position follows the slot while its picture follows the id.
    EXPECT_EQ(paused.order[0], CareFeed);
    EXPECT_EQ(paused.order[1], CareClose);
    EXPECT_FLOAT_EQ(paused.items[1].images[0].position.y, 127.0f);
    EXPECT_FLOAT_EQ(paused.items[1].images[0].size[1], 26.0f);
    EXPECT_FLOAT_EQ(paused.items[1].images[0].vertices[0].u, 176.0f / 511.0f);
}

TEST(MenusCare, OpensAt125MsPerItemAndClosesAt62AndAHalf) {
    for (int shortMenu = 0; shortMenu < 2; ++shortMenu) {
        CCareMenu menu;
        menu.Init(640, 480, shortMenu);
        DWORD now = 500;
        menu.Open(now);
        std::vector<DWORD> at = OpeningSteps(menu, now, menu.count);
        ASSERT_EQ((int)at.size(), (int)menu.count);
        // Each item starts only when the one before it is done: the full menu is open after 5 x
        // 125 = 625 ms, the short one after 250.
        for (int i = 0; i < menu.count; ++i) EXPECT_EQ(at[i], 125u * (i + 1)) << shortMenu;
        EXPECT_EQ(menu.state, MenuOpen);
        menu.Open(now);
        EXPECT_EQ(menu.state, MenuOpen);

        // RunTo moves the clock on, so the start of the closing is kept for both deadlines.
        const DWORD closeAt = now;
        menu.Close(now);
        EXPECT_EQ(menu.state, MenuClosing);
        // The clock counts whole milliseconds, so each 62.5 ms step takes 63. Five items need 315
        // ms, not 312.5: the menu is still closing at 314 and closed at 315.
        RunTo(menu, now, closeAt + 63u * menu.count - 1);
        EXPECT_FALSE(menu.IsClosed());
        RunTo(menu, now, closeAt + 63u * menu.count);
        EXPECT_TRUE(menu.IsClosed());
        menu.Close(now);
        EXPECT_TRUE(menu.IsClosed());
        EXPECT_EQ(menu.cursor, 0);
    }
}

TEST(MenusCare, CloseDuringAnOpeningAndOpenDuringAClose) {
    CCareMenu menu;
    menu.Init(640, 480, 0);
    DWORD now = 0;
    menu.Open(now);
    RunTo(menu, now, 100);
    menu.Close(now);  // the first item still growing
    // With no item fully shown yet there is nothing to take back, so this Close leaves the menu
    // opening.
    EXPECT_EQ(menu.state, MenuOpening);
    RunTo(menu, now, 300);  // item 2 growing
    menu.Close(now);
    EXPECT_EQ(menu.state, MenuClosing);
    EXPECT_EQ(menu.cursor, 1);  // item 1 hides; item 2 finishes growing undrawn
    // The two drawn items are item 0, still shown, and item 1, which is hiding.
    EXPECT_EQ(menu.GetDrawnCount(), 2);
    RunTo(menu, now, 330);
    // Item 1 is only 30 ms into hiding here; opening again must still bring all five items back.
    menu.Open(now);
    EXPECT_EQ(menu.state, MenuOpening);
    RunTo(menu, now, 2000);
    EXPECT_EQ(menu.state, MenuOpen);
    EXPECT_EQ(menu.cursor, 5);
}

TEST(MenusCare, SelectionNamesOnlyShownItems) {
    CCareMenu menu;
    menu.Init(640, 480, 0);
    DWORD now = 0;
    menu.Open(now);
    RunTo(menu, now, 260);  // items 0 and 1 shown, item 2 growing
    ASSERT_EQ(menu.cursor, 2);
    // Item 1 covers y 127 to 183 and starts at x 584, so its case tests the corner. At y 200 the
    // pointer is over item 2, which cannot be selected while it grows.
    const struct {
        float x, y;
        int id;
    } opening[] = {{600, 100, CareFeed}, {584, 183, CareChangeWater}, {600, 200, CareNone}, {600, 460, CareNone},
                   {500, 100, CareNone}};
    for (const auto& c : opening) {
        menu.Hover(c.x, c.y, now);
        EXPECT_EQ(menu.GetSelectedId(), c.id) << c.y;
    }
    RunTo(menu, now, 2000);
    // Edges count as inside: (640, 241) is the top right corner of item 3, and 324 is the last
    // line of Close.
    const struct {
        float x, y;
        int id;
    } open[] = {{600, 200, CareRemoveAlgae}, {640, 241, CareHeater}, {600, 324, CareClose}, {600, 325, CareNone}};
    for (const auto& c : open) {
        menu.Hover(c.x, c.y, now);
        EXPECT_EQ(menu.GetSelectedId(), c.id) << c.y;
    }
    EXPECT_EQ(menu.hovered, 5);

    CCareMenu paused;
    paused.Init(640, 480, 1);
    now = 0;
    paused.Open(now);
    RunTo(paused, now, 1000);
    // Close covers y 127 to 153 here, so y 200, which names an item in the full menu, selects
    // nothing.
    const struct {
        float y;
        int id;
    } shortCases[] = {{90, CareFeed}, {130, CareClose}, {200, CareNone}};
    for (const auto& c : shortCases) {
        paused.Hover(600, c.y, now);
        EXPECT_EQ(paused.GetSelectedId(), c.id) << c.y;
    }
}

TEST(MenusCare, MovingToTheNextItemFlipsTheFirstBack) {
    CCareMenu menu;
    menu.Init(640, 480, 0);
    DWORD now = 0;
    menu.Open(now);
    RunTo(menu, now, 1000);
    menu.Hover(600, 100, now);
    EXPECT_EQ(menu.items[0].state, PopIconShrinking);
    RunTo(menu, now, now + 50);
    menu.Hover(600, 150, now);  // item 0 still flipping: its flip back waits
    // 200 ms after the first hover item 0 has finished its flip and started back, while item 1 is
    // still turning: the two overlap.
    RunTo(menu, now, now + 150);
    EXPECT_TRUE(menu.items[0].IsAnimating());  // flipping back
    EXPECT_TRUE(menu.items[1].IsAnimating());
    RunTo(menu, now, now + 400);
    EXPECT_FALSE(menu.items[0].IsFlipped());
    EXPECT_TRUE(menu.items[1].IsFlipped());

    RecordingDevice device;
    menu.Draw(&device);
    // One draw for each shown item, in slot order, so draw 1 is the flipped item 1.
    ASSERT_EQ(device.draws.size(), 5u);
    EXPECT_FLOAT_EQ(device.draws[1].vertices[0].v, 60.0f / 511.0f);  // the second face
    menu.Close(now);
    // One second is well past the 315 ms that five items need to close, after which nothing may be
    // drawn.
    RunTo(menu, now, now + 1000);
    device.draws.clear();
    menu.Draw(&device);
    EXPECT_TRUE(device.draws.empty());
}
