// The keyboard state of the last two frames, so a scene can ask whether a key
// was just pressed, is held or was just released.
#pragma once

#include "platform/win32_types.h"

enum {
    KEY_PRESSED = 1,   // down now, up before
    KEY_HELD = 2,      // down now and before
    KEY_RELEASED = 4,  // up now, down before
};

class CKeyboardState {
public:
    CKeyboardState();
    void Init();
    // Takes this frame's snapshot; returns the new index.
    int Poll();
    // 1 when any condition selected by the mask holds for the key.
    int TestKey(int vk, int mask) const;

    int index;
    BYTE keys[2][256];  // bit 0x80: the key is down
};
