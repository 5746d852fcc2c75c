#include "app/frame_pace.h"

#include "app/main_window.h"

FramePace PaceFrame(DWORD now, DWORD lastFrameStart) {
    DWORD elapsed = now - lastFrameStart;
    FramePace pace = {0, 0};
    // Compared in floating point: exactly one interval is not yet "more than" it.
    if ((double)elapsed > 1000.0 / FRAME_RATE)
        pace.runFrame = 1;
    else
        pace.sleepMs = (DWORD)(1000.0 / FRAME_RATE) - elapsed;
    return pace;
}
