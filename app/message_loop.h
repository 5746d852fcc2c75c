// The paced message loop of the entry point, kept apart from WinMain so that
// its pacing, its naps and its end can be checked with a clock of the test's.
#pragma once

#include "platform/win32_types.h"

// What the loop drives: the application and the time.
class MessageLoopHost {
public:
    virtual ~MessageLoopHost() = default;
    virtual int IsActive() = 0;
    virtual DWORD Now() = 0;
    virtual void Nap(DWORD ms) = 0;
    virtual void RunFrame() = 0;
    virtual void Shutdown() = 0;
};

// Messages first; a frame once more than 20 ms have passed since the last one
// began, napping the rest; 1 ms naps while another application is active.
// Returns the quit message's code after the host's Shutdown.
int RunMessageLoop(MessageLoopHost* host, DWORD firstFrameStart);
