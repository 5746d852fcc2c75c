// The main loop on a clock of the test's: paced frames while active, naps
// while not, and the quit message's code at the end.
#include <gtest/gtest.h>

#include "app/message_loop.h"
#include "platform/win32.h"

namespace {

// Time in microseconds: every call costs a little, a frame 8 ms, a nap what
// it asks. Past `endUs` (or after far too many turns) the host posts the quit.
class ClockHost : public MessageLoopHost {
public:
    long long nowUs = 0, endUs = 0;
    int active = 1;
    int frames = 0, naps = 0, turns = 0, shutdowns = 0;
    long long nappedUs = 0;

    int IsActive() override {
        Step(1);
        return active;
    }
    DWORD Now() override {
        Step(50);
        return (DWORD)(nowUs / 1000);
    }
    void Nap(DWORD ms) override {
        ++naps;
        nappedUs += (long long)ms * 1000;
        Step((long long)ms * 1000 + 50);
    }
    void RunFrame() override {
        ++frames;
        Step(8000);
    }
    void Shutdown() override { ++shutdowns; }

private:
    void Step(long long us) {
        nowUs += us;
        if ((nowUs >= endUs || ++turns > 2000000) && !quitPosted_) {
            PostQuitMessage(7);
            quitPosted_ = true;
        }
    }
    bool quitPosted_ = false;
};

void DrainQueue() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(MessageLoop, ActiveRunsAFrameEachTwentyMillisecondsAndNapsBetween) {
    DrainQueue();
    ClockHost host;
    host.endUs = 2000 * 1000;
    EXPECT_EQ(RunMessageLoop(&host, 0), 7);
    EXPECT_EQ(host.shutdowns, 1);
    // 2 s at one frame per 21 ms or so: about 95, never the 250 of unpaced frames.
    EXPECT_GE(host.frames, 88);
    EXPECT_LE(host.frames, 100);
    // Between frames the loop sleeps instead of spinning.
    EXPECT_GE(host.nappedUs, 2000 * 1000 - host.frames * 8000 - 200 * 1000);
    EXPECT_LT(host.turns, 40 * host.frames);
}

TEST(MessageLoop, InactiveRunsNoFrameAndNapsAMillisecondATurn) {
    DrainQueue();
    ClockHost host;
    host.active = 0;
    host.endUs = 500 * 1000;
    EXPECT_EQ(RunMessageLoop(&host, 0), 7);
    EXPECT_EQ(host.frames, 0);
    EXPECT_GE(host.naps, 450);
    EXPECT_LE(host.naps, 500);
    EXPECT_GE(host.nappedUs, 450 * 1000);
}

TEST(MessageLoop, APendingQuitEndsTheLoopBeforeAnyFrame) {
    DrainQueue();
    ClockHost host;
    host.endUs = 1000 * 1000;
    PostMessageA(nullptr, WM_USER + 3, 0, 0);
    PostQuitMessage(4);
    EXPECT_EQ(RunMessageLoop(&host, 0), 4);
    EXPECT_EQ(host.frames, 0);
    EXPECT_EQ(host.shutdowns, 1);
    DrainQueue();
}

}  // namespace
