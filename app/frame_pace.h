// The message loop's pacing decision, kept apart from the loop so that its
// boundaries can be checked without a window.
#pragma once

#include "platform/win32_types.h"

// What the loop does on a turn when no message waits and the application is
// active: run a frame now, or sleep the rest of the interval.
struct FramePace {
    int runFrame;   // 1: run a frame, and the frame start becomes `now`
    DWORD sleepMs;  // otherwise: how long to sleep (0 when exactly one interval has passed)
};

// The elapsed time is the unsigned difference, so a timer wrap is harmless.
FramePace PaceFrame(DWORD now, DWORD lastFrameStart);
