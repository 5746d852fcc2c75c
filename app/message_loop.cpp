/*
 * Alternates between draining the thread's messages and asking PaceFrame whether the host should
 * draw or nap, until GetMessageA reports quit or failure.
 */
#include "app/message_loop.h"

#include "app/frame_pace.h"
#include "platform/win32.h"

int RunMessageLoop(MessageLoopHost* host, DWORD firstFrameStart) {
    DWORD lastFrameStart = firstFrameStart;
    MSG message;
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            BOOL result = GetMessageA(&message, nullptr, 0, 0);
            // Zero is the quit message; -1 is a failure, which also ends the loop but returns 0.
            if (result <= 0) {
                host->Shutdown();
                return result == 0 ? (int)message.wParam : 0;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (!host->IsActive()) {
            host->Nap(1);
            continue;
        }
        DWORD now = host->Now();
        FramePace pace = PaceFrame(now, lastFrameStart);
        if (pace.runFrame) {
            host->RunFrame();
            // Holds the time read before RunFrame, so drawing counts towards the interval: an 8 ms
            // frame leaves a 12 ms nap.
            lastFrameStart = now;
        } else {
            host->Nap(pace.sleepMs);
        }
    }
}
