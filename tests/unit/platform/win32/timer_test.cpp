// The multimedia timer: the monotonic clock in milliseconds and its period calls.
#include <gtest/gtest.h>
#include <time.h>

#include "platform/win32.h"

namespace {

TEST(Win32Timer, MillisecondsOfTheMonotonicClockModulo32Bits) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    DWORD expected = static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000ull + now.tv_nsec / 1000000);
    DWORD t = timeGetTime();
    EXPECT_LE(static_cast<DWORD>(t - expected), 50u);  // unsigned difference, safe across the wrap

    Sleep(15);
    EXPECT_GE(static_cast<DWORD>(timeGetTime() - t), 15u);

    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_NE(timeGetDevCaps(&caps, 2), (MMRESULT)TIMERR_NOERROR);
    // Unbalanced period calls do no harm.
    EXPECT_EQ(timeEndPeriod(1), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), (MMRESULT)TIMERR_NOERROR);
}

}  // namespace
