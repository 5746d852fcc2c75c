// The real program on the private X server with the generated data, driven as
// a user drives it: pointer moves, clicks, keys and the window's close button.
// Screens are checked with pixel probes of screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <string>

#include "tests/support/digit_reader.h"
#include "tests/support/e2e_session.h"

namespace {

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

// The title's logo over black, as the program's first frames show it.
bool ShowsLogo(const E2eScreenshot& shot) {
    return Brightness(shot, 0, 0, 640, 150) < 8.0 && Brightness(shot, 148, 216, 494, 264) > 8.0 &&
           1.0 - shot.ShareNear(148, 216, 494, 264, 0x000000, 16) > 0.1;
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

    E2eSession session;
    int width = 0;
    int height = 0;
};

TEST_F(ProgramTest, StartsOnTheTitleAndLeadsToTheStartMenu) {
    std::printf("window shown %d ms after launch\n", session.StartMilliseconds());
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // The logo shows over black while the tank is hidden behind the overlay.
    E2eScreenshot shot;
    EXPECT_TRUE(WaitForScreen(session, 10000, ShowsLogo, &shot))
        << "black above " << Brightness(shot, 0, 0, 640, 150) << ", the logo " << Brightness(shot, 148, 216, 494, 264);

    // Then the rippling picture covers the screen.
    EXPECT_TRUE(WaitForScreen(session, 10000, [](const E2eScreenshot& s) { return Brightness(s, 0, 0, 640, 480) > 30.0; },
                              &shot))
        << Brightness(shot, 0, 0, 640, 480);

    // A click on the idle title fades to the start menu: its white band.
    EXPECT_TRUE(WalkFromTitle(session)) << "the start menu's band";

    long peakKb = PeakMemoryKb(session.Pid());
    std::printf("peak memory %ld kB\n", peakKb);
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 300 * 1024);

    EXPECT_TRUE(QuitWithEscape(session)) << session.ErrorOutput();
}

TEST_F(ProgramTest, TheStartMenuLeadsToTheTankViewWithItsCoins) {
    // The coin panel at the top right shows the 200 coins of a new tank.
    E2eScreenshot shot;
    auto coins = [this](const E2eScreenshot& s) {
        return ReadDigitsByShape(s.rgb, s.width, 560, 20, 630, 55, 0, width / 640.0f);
    };
    EXPECT_TRUE(WalkFromTitle(session, StartMenuButton::Aquarium,
                              [&](const E2eScreenshot& s) { return ShowsTankView(s) && coins(s) == 200; }, &shot))
        << "the tank view with 200 coins, read " << coins(shot);
    EXPECT_LT(shot.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.5) << "the start menu has gone";
    EXPECT_TRUE(QuitWithEscape(session)) << session.ErrorOutput();
}

TEST_F(ProgramTest, EscapeShowsTheExitOverlayAndAClickEnds) {
    E2eScreenshot before, after;
    ASSERT_TRUE(WalkFromTitle(session, StartMenuButton::Stay, nullptr, &before));
    session.Key("Escape");
    // The start menu is no longer drawn; the tank shows behind the exit
    // overlay, whose panel (x 120 to 520, y 150 to 330) darkens it by half.
    auto inside = [](const E2eScreenshot& s) { return Brightness(s, 122, 152, 138, 185); };
    auto outside = [](const E2eScreenshot& s) { return Brightness(s, 100, 152, 116, 185); };
    EXPECT_TRUE(WaitForScreen(session, 5000, [&](const E2eScreenshot& s) {
        return s.ShareNear(0, 100, 640, 110, 0xffffff, 24) < 0.5 && inside(s) < outside(s) * 0.7 + 1;
    }, &after)) << "panel " << inside(after) << ", beside it " << outside(after);
    EXPECT_GT(outside(after), 20.0) << "the tank behind the overlay";
    EXPECT_GT(before.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.9) << "the start menu before";
    EXPECT_LT(after.ShareNear(0, 100, 640, 110, 0xffffff, 24), 0.5) << "no start menu while quitting";
    // The overlay's text rows (pr.dds) lie on the panel.
    EXPECT_GT(Brightness(after, 141, 190, 499, 290), inside(after));

    // Moving the pointer does not end it; a click does.
    session.MoveTo(100, 100);
    int code = -1;
    EXPECT_FALSE(session.WaitForExit(300, &code)) << "a move does not end";
    session.Click(300, 300);
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramTest, ClosingTheWindowAsksToQuitTheSameWay) {
    // The program runs its frames: the title shows.
    E2eScreenshot before;
    ASSERT_TRUE(WaitForScreen(session, 10000, ShowsLogo, &before));
    session.Close();
    // The request shows the exit overlay over the tank, as Esc does.
    EXPECT_TRUE(WaitForScreen(session, 5000, [&](const E2eScreenshot& s) {
        return MeanDifference(before, s, 120, 150, 520, 330) > 8;
    })) << "the exit overlay";
    int code = -1;
    EXPECT_FALSE(session.WaitForExit(300, &code)) << "the close request only asks";
    session.Close();
    ASSERT_TRUE(session.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramTest, ASecondStartBringsTheFirstForwardAndEnds) {
    // The first instance runs its frames, and so serves its window's channel.
    ASSERT_TRUE(WaitForScreen(session, 10000, ShowsLogo));
    pid_t second = session.StartAnother();
    ASSERT_GT(second, 0);
    int code = -1;
    ASSERT_TRUE(E2eSession::WaitForPid(second, 3000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(QuitWithEscape(session)) << session.ErrorOutput();
}

}  // namespace
