// Short key taps: a key pressed and released between two reads of the
// keyboard is still seen once, by the per-frame snapshot and by
// GetAsyncKeyState's low bit.
#include <gtest/gtest.h>

#include "device/keyboard_state.h"
#include "platform/win32.h"

namespace {

// Retrieves the key messages as the message loop does before a frame.
void Retrieve(UINT message, int vk) {
    ASSERT_TRUE(PostMessageA(nullptr, message, (WPARAM)vk, 0));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void Tap(int vk) {
    Retrieve(WM_KEYDOWN, vk);
    Retrieve(WM_KEYUP, vk);
}

TEST(Win32KeyTaps, ATapBetweenFramesIsOnePressThenARelease) {
    CKeyboardState keys;
    keys.Init();
    Tap(VK_SPACE);
    keys.Poll();
    EXPECT_EQ(keys.TestKey(VK_SPACE, KEY_PRESSED), 1);
    keys.Poll();
    EXPECT_EQ(keys.TestKey(VK_SPACE, KEY_RELEASED), 1);
    keys.Poll();
    EXPECT_EQ(keys.TestKey(VK_SPACE, KEY_PRESSED | KEY_HELD | KEY_RELEASED), 0);

    // Two taps between the same two frames are one press; a held key is
    // held, not pressed again on each frame.
    Tap(VK_LEFT);
    Tap(VK_LEFT);
    Retrieve(WM_KEYDOWN, VK_UP);
    keys.Poll();
    EXPECT_EQ(keys.TestKey(VK_LEFT, KEY_PRESSED), 1);
    EXPECT_EQ(keys.TestKey(VK_UP, KEY_PRESSED), 1);
    keys.Poll();
    EXPECT_EQ(keys.TestKey(VK_LEFT, KEY_PRESSED | KEY_HELD), 0);
    EXPECT_EQ(keys.TestKey(VK_UP, KEY_HELD), 1);
    Retrieve(WM_KEYUP, VK_UP);
    keys.Poll();
    EXPECT_EQ(keys.TestKey(VK_UP, KEY_RELEASED), 1);
}

TEST(Win32KeyTaps, AsyncLowBitLatchesAPressUntilTheNextCall) {
    GetAsyncKeyState(VK_RIGHT);
    Tap(VK_RIGHT);
    EXPECT_EQ(GetAsyncKeyState(VK_RIGHT) & 0xFFFF, 0x0001);  // up now, pressed since
    EXPECT_EQ(GetAsyncKeyState(VK_RIGHT) & 0xFFFF, 0);        // seen once
    Retrieve(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(GetAsyncKeyState(VK_RIGHT) & 0xFFFF, 0x8001);
    EXPECT_EQ(GetAsyncKeyState(VK_RIGHT) & 0xFFFF, 0x8000);
    Retrieve(WM_KEYUP, VK_RIGHT);
    EXPECT_EQ(GetAsyncKeyState(VK_RIGHT), 0);
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(300), 0);
}

}  // namespace
