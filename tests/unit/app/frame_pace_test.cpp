// The message loop's pacing: when a frame runs and how long to sleep first.
#include <gtest/gtest.h>

#include "app/frame_pace.h"
#include "platform/win32.h"

TEST(AppFrameRules, PacingRunsAFrameOnlyOnceMoreThanTwentyMsHavePassed) {
    const DWORD wrap = 0xFFFFFFF0u;  // 16 ms before the timer wraps
    struct Row {
        DWORD now, last;
        int run;
        DWORD sleep;
    } rows[] = {
        {1000, 1000, 0, 20}, {1019, 1000, 0, 1}, {1020, 1000, 0, 0},  // exactly 20 ms: a sleep of 0, no frame
        {1021, 1000, 1, 0},  {1500, 1000, 1, 0},                      // 21 ms and later: a frame
        {4, wrap, 0, 0},     {5, wrap, 1, 0},                          // the same across the wrap
    };
    for (const Row& r : rows) {
        FramePace pace = PaceFrame(r.now, r.last);
        EXPECT_EQ(pace.runFrame, r.run) << r.now << " after " << r.last;
        if (!r.run) {
            EXPECT_EQ(pace.sleepMs, r.sleep) << r.now << " after " << r.last;
        }
    }
}
