// Full screen and back from the settings screen, as a user switches, on the
// private X server without a window manager and with one: after each switch
// the picture fills what it should (the whole screen, letterboxed to the
// back buffer's aspect, or the window at its place again), and a click on a
// widget hits the widget drawn there.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/support/e2e_session.h"
#include "tests/support/window_manager.h"

namespace {

// Colours of the window-mode switch: its resting value back, and its squares
// while the page is open.
const uint32_t kValueBack = 0xdacfda;
const uint32_t kOpenSquare = 0x50005a;
const uint32_t kBlack = 0x000000;

// Where the 640x480 back buffer lands in what the window shows: the window
// itself, or the letterboxed rectangle of the screen in full screen.
struct Picture {
    int x = 0, y = 0;
    double scale = 1.0;
    int X(double bx) const { return x + (int)(bx * scale); }
    int Y(double by) const { return y + (int)(by * scale); }
};

struct Case {
    bool windowManager;
    int width, height;  // the display size chosen before the switch
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.windowManager ? "openbox, " : "no manager, ") << c.width << "x" << c.height;
}

class FullScreenTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
        if (GetParam().windowManager) {
            ASSERT_TRUE(manager.Start()) << "openbox did not start";
        }
        ASSERT_TRUE(session.Start());
        ASSERT_TRUE(session.WaitForWindow(15000)) << session.ErrorOutput();
    }

    // Waits until the window's client area satisfies the test; false at the
    // time limit, with the last geometry seen in `seen`.
    bool WaitForGeometry(int timeoutMs, const std::function<bool(int, int, int, int)>& test) {
        long long end = E2eNowMs() + timeoutMs;
        while (E2eNowMs() < end) {
            int x, y, w, h;
            if (session.Geometry(&x, &y, &w, &h)) {
                seen = std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x) + "," + std::to_string(y);
                if (test(x, y, w, h)) return true;
            }
            E2eSleepMs(100);
        }
        return false;
    }
    std::string seen;

    static bool Near(const E2eScreenshot& s, const Picture& p, int bx, int by, int size, uint32_t colour) {
        return s.ShareNear(p.X(bx), p.Y(by), p.X(bx + size), p.Y(by + size), colour, 20) > 0.8;
    }

    // From the title through the start menu to the settings screen.
    void OpenSettings() {
        Picture window;  // 640x480 at the start
        ASSERT_TRUE(WalkFromTitle(session, StartMenuButton::Settings,
                                  [&](const E2eScreenshot& s) { return Near(s, window, 60, 302, 8, kValueBack); }))
            << "the settings screen with the window-mode value";
    }

    // Opens the window-mode page with a click on its tab and waits until its
    // right square has slid out.
    void OpenWindowModePage(const Picture& p, const char* where) {
        bool open = false;
        for (int attempt = 0; attempt < 3 && !open; ++attempt) {
            session.Click(p.X(28), p.Y(326));
            open = WaitForScreen(session, 4000, [&](const E2eScreenshot& s) { return Near(s, p, 158, 302, 8, kOpenSquare); });
        }
        ASSERT_TRUE(open) << "the window-mode page opens on a click on its tab, " << where;
    }

    // Moves the window as a user would, right away, and checks that it
    // stays where the move put it for longer than the layer ever kept
    // placing a window; that place in (x, y).
    void MoveAndKeep(int toX, int toY, int* x, int* y, const char* when) {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        ASSERT_TRUE(session.Geometry(&x0, &y0, &w, &h));
        session.MoveWindow(toX, toY);
        *x = x0;
        *y = y0;
        for (long long end = E2eNowMs() + 3000; E2eNowMs() < end && *x == x0 && *y == y0; E2eSleepMs(20))
            ASSERT_TRUE(session.Geometry(x, y, &w, &h));
        ASSERT_FALSE(*x == x0 && *y == y0) << "the move did not happen " << when;
        std::string place;
        EXPECT_TRUE(session.WaitForPlace(*x, *y, 2500, 6000, &place))
            << "the window left the user's place " << *x << "," << *y << " for " << place << " " << when;
    }

    E2eWindowManager manager;
    E2eSession session;
};

// Picks a size on the display-size page, whose list rows are 30 units high
// from y 60 (640x400, 640x480, 800x600, ...), and waits for the window to take it.
void PickDisplaySize(E2eSession& session, int row, int width, int height) {
    bool resized = false;
    for (int attempt = 0; attempt < 4 && !resized; ++attempt) {
        session.Click(28, 269);  // the page's tab
        // The white panel glides open over the tank to x 426; the list is
        // clicked once the panel's edge is out there and two screenshots
        // are alike over the panel.
        E2eScreenshot previous;
        bool open = WaitForScreen(session, 3000, [&](const E2eScreenshot& s) {
            bool still = previous.width == s.width && previous.height == s.height &&
                         MeanDifference(previous, s, 0, 70, 426, 411) < 1.0;
            previous = s;
            return still && s.ShareNear(400, 80, 420, 400, 0xffffff, 8) > 0.98;
        });
        if (!open) continue;  // the click came before the screen took input
        session.MoveTo(270, 60 + 30 * row + 10);
        E2eSleepMs(100);
        session.Click(275, 60 + 30 * row + 15);
        long long end = E2eNowMs() + 4000;
        while (!resized && E2eNowMs() < end) {
            int x, y, w, h;
            resized = session.Geometry(&x, &y, &w, &h) && w == width && h == height;
            if (!resized) E2eSleepMs(100);
        }
    }
    ASSERT_TRUE(resized) << "the window takes the display size " << width << "x" << height;
}

TEST_P(FullScreenTest, FullScreenAndBackWithClicksThatHitWhatIsDrawn) {
    const Case c = GetParam();
    int x0, y0, width, height;
    ASSERT_TRUE(session.Geometry(&x0, &y0, &width, &height));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    if (c.width != 640) {
        ASSERT_NO_FATAL_FAILURE(PickDisplaySize(session, 2, c.width, c.height));
    }
    // The place to come back to, once a window manager has framed the
    // window: the program centres it again after full screen.
    ASSERT_TRUE(session.Geometry(&x0, &y0, &width, &height));
    // A user's move right after the size change is kept.
    int movedX = 0, movedY = 0;
    ASSERT_NO_FATAL_FAILURE(MoveAndKeep(100, 120, &movedX, &movedY, "after the size change"));
    // Every screen is laid out in 640x480 units scaled to the back buffer.
    Picture window;
    window.scale = c.width / 640.0;
    ASSERT_TRUE(WaitForScreen(session, 5000, [&](const E2eScreenshot& s) { return Near(s, window, 60, 302, 8, kValueBack); }))
        << "the settings screen at " << c.width << "x" << c.height;
    ASSERT_NO_FATAL_FAILURE(OpenWindowModePage(window, "in a window"));

    // The left square is full screen.
    session.Click(window.X(85), window.Y(326));
    ASSERT_TRUE(WaitForGeometry(8000, [&](int x, int y, int w, int h) {
        return x == 0 && y == 0 && w == 1280 && h == 1024;
    })) << "the window covers the 1280x1024 screen, not " << seen;

    // A 4:3 back buffer in 1280x1024: 1280x960, with bars of 32 rows above
    // and below; the rebuilt settings screen shows its resting values.
    Picture full;
    full.y = 32;
    full.scale = 2.0;
    E2eScreenshot shot;
    EXPECT_TRUE(WaitForScreen(session, 5000, [&](const E2eScreenshot& s) { return Near(s, full, 60, 302, 8, kValueBack); }, &shot))
        << "the settings screen scaled over the screen";
    EXPECT_GT(shot.ShareNear(0, 0, 1280, 30, kBlack, 4), 0.98) << "the bar above";
    EXPECT_GT(shot.ShareNear(0, 994, 1280, 1024, kBlack, 4), 0.98) << "the bar below";
    EXPECT_GT(shot.ShareNear(0, 36, 1280, 50, 0xfaf8fb, 12), 0.9) << "the screen's white top from the bar's edge";
    EXPECT_GT(shot.ShareNear(1200, 36, 1280, 50, 0xfaf8fb, 12), 0.9) << "across the whole width";

    // A click on the tab as drawn opens the page, and a click on its right
    // square as drawn gives the window back.
    ASSERT_NO_FATAL_FAILURE(OpenWindowModePage(full, "in full screen"));
    session.Click(full.X(142), full.Y(326));
    EXPECT_TRUE(WaitForGeometry(8000, [&](int x, int y, int w, int h) {
        return w == c.width && h == c.height && x == x0 && y == y0;
    })) << "the window has its size and place again: " << c.width << "x" << c.height << " at " << x0 << ","
         << y0 << ", not " << seen;
    EXPECT_TRUE(WaitForScreen(session, 5000, [&](const E2eScreenshot& s) {
        return s.width == c.width && Near(s, window, 60, 302, 8, kValueBack);
    })) << "the settings screen in the window again";
    ASSERT_NO_FATAL_FAILURE(OpenWindowModePage(window, "back in the window"));
    ASSERT_NO_FATAL_FAILURE(MoveAndKeep(200, 90, &movedX, &movedY, "back from full screen"));

    EXPECT_TRUE(QuitWithEscape(session)) << session.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenTest,
                         ::testing::Values(Case{false, 640, 480}, Case{true, 640, 480}, Case{false, 800, 600},
                                           Case{true, 800, 600}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.windowManager ? "WithWindowManager" : "WithoutWindowManager") +
                                    "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
