/*
 * Keeps two keyboard snapshots in alternating slots and compares them to find key changes. Poll
 * fills the slot at index and then flips it, so afterwards index names the older snapshot and
 * index ^ 1 the newest.
 */
#include "device/keyboard_state.h"

#include <cstring>

#include "platform/win32.h"

CKeyboardState::CKeyboardState() : index(0) { std::memset(keys, 0, sizeof(keys)); }

void CKeyboardState::Init() {
    index = 0;
    std::memset(keys, 0, sizeof(keys));
    Poll();
}

int CKeyboardState::Poll() {
    // A failed read counts as every key up for this frame.
    if (!GetKeyboardState(keys[index])) std::memset(keys[index], 0, sizeof(keys[index]));
    index ^= 1;
    return index;
}

int CKeyboardState::TestKey(int vk, int mask) const {
    if (vk < 0 || vk > 255) return 0;
    bool now = (keys[index ^ 1][vk] & 0x80) != 0;
    bool before = (keys[index][vk] & 0x80) != 0;
    if ((mask & KEY_PRESSED) && now && !before) return 1;
    if ((mask & KEY_HELD) && now && before) return 1;
    if ((mask & KEY_RELEASED) && !now && before) return 1;
    return 0;
}
