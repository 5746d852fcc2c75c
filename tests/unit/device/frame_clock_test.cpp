// The frame clock: its first tick, wrap-around and the global readers.
#include <gtest/gtest.h>

#include "device/frame_clock.h"
#include "platform/win32.h"

TEST(DeviceFrameClock, InitAndWrap) {
    CFrameClock clock;
    clock.now = 0;
    clock.speed = 3.0f;
    DWORD now = clock.Init();
    EXPECT_FLOAT_EQ(clock.GetSpeed(), 1.0f);
    EXPECT_EQ(clock.now, now);
    EXPECT_EQ(clock.GetDelta(), now);  // the first tick measures from 0

    // A timer that wrapped past 2^32 since the last tick still gives the
    // short time in between.
    clock.now = 0xFFFFFF00u;
    DWORD t = clock.Tick();
    EXPECT_EQ(clock.GetDelta(), t + 0x100u);
    EXPECT_LT(clock.GetDelta() - 0x100u, 0x80000000u);
}

TEST(DeviceFrameClock, GlobalReadersAgreeBetweenTicks) {
    InitFrameClock();
    EXPECT_FLOAT_EQ(GetTimeScale(), 1.0f);
    TickFrameClock();
    DWORD a = GetFrameTime();
    Sleep(3);
    EXPECT_EQ(GetFrameTime(), a);
    TickFrameClock();
    EXPECT_GE(GetFrameTime() - a, 3u);
    EXPECT_EQ(GetFrameDelta(), GetFrameTime() - a);
    SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(GetTimeScale(), 2.0f);
    SetTimeScale(1.0f);
}
