// The real program on the private X server with the generated data, driven as
// a user drives it: pointer moves, clicks, keys and the window's close button.
// Screens are checked with pixel probes of screenshots.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <string>

#include "tests/support/digit_reader.h"
#include "tests/support/e2e_session.h"

namespace {

void SleepMs(int ms) {
    timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000};
    nanosleep(&ts, nullptr);
}

double Brightness(const E2eScreenshot& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t c = shot.At(x, y);
            sum += ((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

// Peak resident memory of a running process in kB, from /proc.
long PeakMemoryKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (in >> key) {
        if (key == "VmHWM:") {
            in >> value;
            break;
        }
        std::getline(in, key);
    }
    return value;
}


class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
        ASSERT_TRUE(session.Start());
        ASSERT_TRUE(session.WaitForWindow(10000)) << session.ErrorOutput();
        int x, y;
        ASSERT_TRUE(session.Geometry(&x, &y, &width, &height));
    }

    // Waits until the title accepts clicks (3.5 s after it starts), clicks,
    // and waits for the start menu's band; a click that came too early on a
    // busy machine is repeated, as a user would.
    void ClickThroughTitle() {
        SleepMs(4200);
        for (int attempt = 0; attempt < 4; ++attempt) {
            session.Click(width / 2, height / 2);
            for (int wait = 0; wait < 10; ++wait) {
                SleepMs(300);
                E2eScreenshot shot;
                if (session.Screenshot(&shot) && shot.ShareNear(0, 100, 640, 110, 0xffffff, 24) > 0.9) {
                    SleepMs(500);  // the buttons fade in
                    return;
                }
            }
        }
    }

    E2eSession session;
    int width = 0;
    int height = 0;
};

TEST_F(ProgramTest, StartsOnTheTitleAndLeadsToTheStartMenu) {
    std::printf("window shown %d ms after launch\n", session.StartMilliseconds());
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // The logo shows over black while the tank is hidden behind the overlay.
    SleepMs(900);
    E2eScreenshot shot;
    ASSERT_TRUE(session.Screenshot(&shot));
    EXPECT_LT(Brightness(shot, 0, 0, 640, 150), 8.0) << "black above the logo";
    EXPECT_GT(Brightness(shot, 148, 216, 494, 264), 8.0) << "the logo";
    EXPECT_GT(1.0 - shot.ShareNear(148, 216, 494, 264, 0x000000, 16), 0.1) << "the logo's ink";

    // Then the rippling picture covers the screen.
    SleepMs(2800);
    ASSERT_TRUE(session.Screenshot(&shot));
    EXPECT_GT(Brightness(shot, 0, 0, 640, 480), 30.0);

    // A click on the idle title fades to the start menu: its white band.
    session.Click(320, 240);
    SleepMs(2500);
    ASSERT_TRUE(session.Screenshot(&shot));
    EXPECT_GT(shot.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.9) << "the start menu's band";

    long peakKb = PeakMemoryKb(session.Pid());
    std::printf("peak memory %ld kB\n", peakKb);
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 300 * 1024);

    session.Key("Escape");
    SleepMs(500);
    session.Key("Escape");
    int code = -1;
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramTest, TheStartMenuLeadsToTheTankViewWithItsCoins) {
    ClickThroughTitle();
    // The start menu acts on the button the pointer last hovered. On a busy
    // machine a hover can land before the buttons take input, so the user's
    // second try is allowed.
    E2eScreenshot shot;
    for (int attempt = 0; attempt < 3; ++attempt) {
        session.MoveTo(250, 190);
        SleepMs(150);
        session.MoveTo(300, 204);
        SleepMs(200);
        session.Click(302, 205);
        SleepMs(2500);
        ASSERT_TRUE(session.Screenshot(&shot));
        if (shot.ShareNear(0, 100, 640, 110, 0xffffff, 24) < 0.5) break;
    }
    EXPECT_LT(shot.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.5) << "the start menu has gone";
    // The coin panel at the top right shows the 200 coins of a new tank.
    EXPECT_EQ(ReadDigitsByShape(shot.rgb, shot.width, 560, 20, 630, 55, 0, width / 640.0f), 200);
    session.Key("Escape");
    SleepMs(300);
    session.Key("Escape");
    int code = -1;
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramTest, EscapeShowsTheExitOverlayAndAClickEnds) {
    ClickThroughTitle();
    E2eScreenshot before, after;
    ASSERT_TRUE(session.Screenshot(&before));
    session.Key("Escape");
    SleepMs(500);
    ASSERT_TRUE(session.Screenshot(&after));
    // The start menu is no longer drawn; the tank shows behind the exit
    // overlay, whose panel (x 120 to 520, y 150 to 330) darkens it by half.
    double inside = Brightness(after, 122, 152, 138, 185), outside = Brightness(after, 100, 152, 116, 185);
    EXPECT_LT(inside, outside * 0.7 + 1) << "panel " << inside << ", beside it " << outside;
    EXPECT_GT(outside, 20.0) << "the tank behind the overlay";
    EXPECT_GT(before.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.9) << "the start menu before";
    EXPECT_LT(after.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.5) << "no start menu while quitting";
    // The overlay's text rows (pr.dds) lie on the panel.
    EXPECT_GT(Brightness(after, 141, 190, 499, 290), inside);

    // Moving the pointer does not end it; a click does.
    session.MoveTo(100, 100);
    SleepMs(300);
    ASSERT_TRUE(session.Running());
    session.Click(300, 300);
    int code = -1;
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramTest, ClosingTheWindowAsksToQuitTheSameWay) {
    SleepMs(1500);
    session.Close();
    SleepMs(500);
    int code = -1;
    EXPECT_FALSE(session.WaitForExit(300, &code)) << "the close request only asks";
    session.Close();
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramTest, ASecondStartBringsTheFirstForwardAndEnds) {
    SleepMs(800);
    pid_t second = session.StartAnother();
    ASSERT_GT(second, 0);
    int code = -1;
    ASSERT_TRUE(E2eSession::WaitForPid(second, 3000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(session.Running());
    session.Key("Escape");
    SleepMs(300);
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

}  // namespace
