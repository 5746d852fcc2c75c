// The main window where the user puts it, on the private X server without a
// window manager and with one: a move right after the window appears is
// kept, while the layer's own placing (the manager's frame made good) has
// already happened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/e2e_session.h"
#include "tests/support/window_manager.h"

namespace {

class WindowPlacementTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
        if (GetParam()) {
            ASSERT_TRUE(manager.Start()) << "openbox did not start";
        }
    }
    E2eWindowManager manager;
    E2eSession session;
};

TEST_P(WindowPlacementTest, AMoveRightAfterTheWindowAppearsIsKept) {
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.WaitForWindow(15000)) << session.ErrorOutput();
    // Centred on the 1280x1024 screen by its outer size (a 3-pixel border
    // and a 22-pixel caption), with or without a manager's frame.
    std::string seen;
    ASSERT_TRUE(session.WaitForPlace(320, 283, 0, 5000, &seen)) << "the centred place, not " << seen;

    session.MoveWindow(100, 150);
    int x = 320, y = 283, w = 0, h = 0;
    for (long long end = E2eNowMs() + 3000; E2eNowMs() < end && x == 320 && y == 283; E2eSleepMs(20))
        ASSERT_TRUE(session.Geometry(&x, &y, &w, &h));
    ASSERT_FALSE(x == 320 && y == 283) << "the move did not happen";
    // Where the manager put it for the move: within its frame of (100, 150).
    EXPECT_LE(std::abs(x - 100), 10);
    EXPECT_LE(std::abs(y - 150), 40);
    // Longer than the layer ever kept placing the window.
    EXPECT_TRUE(session.WaitForPlace(x, y, 2500, 6000, &seen))
        << "the window left the user's place " << x << "," << y << " for " << seen;
    EXPECT_TRUE(session.Running());
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowPlacementTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithWindowManager" : "WithoutWindowManager");
                         });

}  // namespace
