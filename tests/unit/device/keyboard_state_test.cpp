// The keyboard's two snapshots: pressed, held and released masks over a
// key's frames, and polling.
#include <gtest/gtest.h>

#include "device/keyboard_state.h"
#include "platform/win32.h"

namespace {
// Lays a frame's snapshot into the buffer Poll would write next.
void Snapshot(CKeyboardState* k, int vk, bool down) {
    k->keys[k->index][vk] = down ? 0x80 : 0x00;
    k->index ^= 1;
}
}  // namespace

TEST(DeviceKeyboardState, MasksOverAPressHoldRelease) {
    CKeyboardState k;
    // Frames: up, down, down, down, up, up.
    const bool frames[] = {false, true, true, true, false, false};
    const int wantPressed[] = {0, 1, 0, 0, 0, 0};
    const int wantHeld[] = {0, 0, 1, 1, 0, 0};
    const int wantReleased[] = {0, 0, 0, 0, 1, 0};
    for (int f = 0; f < 6; ++f) {
        Snapshot(&k, VK_SPACE, frames[f]);
        EXPECT_EQ(k.TestKey(VK_SPACE, KEY_PRESSED), wantPressed[f]) << f;
        EXPECT_EQ(k.TestKey(VK_SPACE, KEY_HELD), wantHeld[f]) << f;
        EXPECT_EQ(k.TestKey(VK_SPACE, KEY_RELEASED), wantReleased[f]) << f;
        EXPECT_EQ(k.TestKey(VK_SPACE, KEY_PRESSED | KEY_HELD), wantPressed[f] | wantHeld[f]) << f;
        EXPECT_EQ(k.TestKey(VK_LEFT, KEY_PRESSED | KEY_HELD | KEY_RELEASED), 0) << f;
    }
    // Only bit 0x80 means down.
    Snapshot(&k, VK_UP, false);
    k.keys[k.index][VK_UP] = 0x01;  // toggled, not down
    k.index ^= 1;
    EXPECT_EQ(k.TestKey(VK_UP, KEY_PRESSED), 0);
    EXPECT_EQ(k.TestKey(-1, 7), 0);
    EXPECT_EQ(k.TestKey(256, 7), 0);
}

TEST(DeviceKeyboardState, PollSwapsBuffersAndInitClears) {
    CKeyboardState k;
    k.keys[0][VK_ESCAPE] = 0x80;
    k.keys[1][VK_ESCAPE] = 0x80;
    k.Init();  // zeroes both, then one poll
    EXPECT_EQ(k.index, 1);
    EXPECT_EQ(k.keys[1][VK_ESCAPE], 0);
    EXPECT_EQ(k.Poll(), 0);
    EXPECT_EQ(k.Poll(), 1);
    EXPECT_EQ(k.TestKey(VK_ESCAPE, KEY_PRESSED | KEY_HELD | KEY_RELEASED), 0);  // no key messages seen
}
