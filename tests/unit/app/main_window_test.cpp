// The main window's frame counter and its window procedure, which talks to the
// one global application.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/main_window.h"
#include "device/frame_clock.h"
#include "platform/win32.h"
#include "tests/support/app_harness.h"

using apptest::DrainQuit;

TEST(AppFrameRules, CountFpsReportsTheLastFullSecond) {
    // The counter reads the frame clock, which the loop ticks after it.
    auto frameAt = [](DWORD t) {
        g_frameClock.now = t;
        return CountFps();
    };
    // The first call opens a window; a frame every 20 ms for a second.
    EXPECT_EQ(frameAt(5000), 0u);
    for (DWORD t = 5020; t < 6000; t += 20) EXPECT_EQ(frameAt(t), 0u) << t;
    // The frame that opens a window is not counted in it: 49 for 50 frames.
    EXPECT_EQ(frameAt(6000), 49u);
    EXPECT_EQ(frameAt(6999), 49u);  // 999 ms in: still the same window
    EXPECT_EQ(frameAt(7000), 1u);

    // Across the timer's wrap the window still lasts 1000 ms.
    EXPECT_EQ(frameAt(0xFFFFFE00u), 0u);
    EXPECT_EQ(frameAt(0x00000100u), 0u);  // 768 ms later
    EXPECT_EQ(frameAt(0x000001E7u), 0u);  // 999 ms
    EXPECT_EQ(frameAt(0x000001E8u), 2u);
}

TEST(AppApplication, WindowProcedureRoutesCloseAndKeys) {
    // The window procedure talks to the one global application.
    DrainQuit();
    g_app.m_playState.quitRequest = 0;
    EXPECT_EQ(MainWndProc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(g_app.m_playState.quitRequest, 1);  // the window is not destroyed
    EXPECT_FALSE(DrainQuit());
    EXPECT_EQ(MainWndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_TRUE(DrainQuit());
    g_app.m_playState.quitRequest = 0;

    EXPECT_EQ(MainWndProc(nullptr, WM_ACTIVATEAPP, 1, 0), 1);
    EXPECT_EQ(g_app.IsActive(), 1);
    EXPECT_EQ(MainWndProc(nullptr, WM_ACTIVATEAPP, 0, 0), 1);
    EXPECT_EQ(g_app.IsActive(), 0);
    MainWndProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(g_app.m_mouseInClient, 1);
    MainWndProc(nullptr, WM_NCMOUSEMOVE, 0, 0);
    EXPECT_EQ(g_app.m_mouseInClient, 0);
}
