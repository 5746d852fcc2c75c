// The whole game played on the real program under the private X server,
// without a window manager and with one, one test per screen, each starting
// from the title: the tank view's care menu, the shop, the tank setup, the
// encyclopedia and the settings. Every step is checked on the screen: shapes,
// colours of the scene and numbers read by the digit shapes of the generated
// sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/digit_reader.h"
#include "tests/support/walkthrough.h"
#include "tests/support/window_manager.h"

namespace {

// The longest wait for a screen to show what a step leads to; only a
// failing step waits this long.
const int kWait = 20000;

// The parameter: whether a window manager runs on the display.
class WalkthroughTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
        if (GetParam()) {
            ASSERT_TRUE(manager.Start()) << "openbox did not start";
        }
        ASSERT_TRUE(play.Begin()) << play.session.ErrorOutput();
        ASSERT_TRUE(play.ToTankView()) << play.Keep("tank_view");
    }
    // Every screen's walk ends as a player ends the game: Esc, Esc.
    void TearDown() override {
        if (play.session.Running()) {
            EXPECT_TRUE(play.QuitWithEscape()) << play.session.ErrorOutput() << play.Keep("quit");
        }
    }
    // A pointer nudge: mouse input keeps the tank view's interface awake.
    std::function<void()> Nudge() {
        return [this] {
            nudge = !nudge;
            play.session.MoveTo(300 + (nudge ? 4 : 0), 300);
        };
    }
    long Temperature(const E2eScreenshot& s) const {
        return ReadDigitsByShape(s.rgb, s.width, 8, 266, 36, 288, 1, s.width / 640.0f);
    }

    E2eWindowManager manager;  // declared first: it outlives the program
    Walkthrough play;
    bool nudge = false;
};

// The message board's panel and its first text row.
struct Box {
    int x0, y0, x1, y1;
};
const Box kBoard = {145, 195, 495, 285};
const Box kText = {190, 228, 480, 254};

double MeanBlue(const E2eScreenshot& s, const Box& b) {
    double sum = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) sum += s.At(x, y) & 0xff;
    return sum / ((b.x1 - b.x0) * (b.y1 - b.y0));
}

// The board's white letters; bubbles behind the panel are darkened below this.
int TextInk(const E2eScreenshot& s) {
    const int area = (kText.x1 - kText.x0) * (kText.y1 - kText.y0);
    return (int)(s.ShareNear(kText.x0, kText.y0, kText.x1, kText.y1, 0xffffff, 55) * area);
}

// The columns a settings switch label's dark letters span on its light
// resting plate; 0 while the plate is not light (its page is open).
int LabelInkWidth(const E2eScreenshot& s, const Box& b) {
    auto brightness = [&s](int x, int y) {
        uint32_t c = s.At(x, y);
        return ((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff)) / 3.0;
    };
    double plate = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) plate += brightness(x, y);
    plate /= (b.x1 - b.x0) * (b.y1 - b.y0);
    if (plate < 170) return 0;
    int first = -1, last = -1;
    for (int x = b.x0; x < b.x1; ++x)
        for (int y = b.y0; y < b.y1; ++y)
            if (brightness(x, y) < plate - 60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// Orange: the slider's knob and a chosen switch value.
bool Orange(uint32_t c) {
    const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
    return r > 120 && r > b + 70 && g > 50 && g < r - 30;
}

// The centre column of the heater slider's knob on its scale; -1 without it.
double KnobX(const E2eScreenshot& s) {
    long sum = 0, n = 0;
    for (int y = 62; y < 90; ++y)
        for (int x = 140; x < 410; ++x)
            if (Orange(s.At(x, y))) sum += x, ++n;
    return n > 10 ? (double)sum / n : -1.0;
}

// An open switch page's square of the chosen value writes it in orange.
bool Chosen(const E2eScreenshot& s, const Box& b) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += Orange(s.At(x, y)) ? 1 : 0;
    return n > 5;
}

// A square of an open switch page: dark purple.
bool OpenSquare(const E2eScreenshot& s, const Box& b) {
    return s.ShareNear(b.x0, b.y0, b.x1, b.y1, 0x550055, 40) > 0.7;
}

// The water between the thermometer and the coin panel, above the sand
// (the pellets start just below the surface).
const int kWaterX0 = 60, kWaterX1 = 515, kWaterY1 = 330;

TEST_P(WalkthroughTest, TankViewCareMenu) {
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return play.Coins(s) == 200; }, kWait))
        << "a new tank's coins: " << play.Coins(play.shot) << "; " << play.Keep("coins");
    const int before = CountNotBlue(play.shot, kWaterX0, 0, kWaterX1, kWaterY1, 30);

    // Feed: pellets appear near the surface in their colours and sink.
    ASSERT_TRUE(play.PickMenuEntry(0, ShowsCareMenu)) << play.Keep("care_menu");
    play.session.Click(612, 98);
    ASSERT_TRUE(play.WaitFor(
        [&](const E2eScreenshot& s) { return CountNotBlue(s, kWaterX0, 0, kWaterX1, kWaterY1, 30) > before + 15; },
        kWait))
        << play.Keep("feed");
    const double fedAt = MeanRowNotBlue(play.shot, kWaterX0, 0, kWaterX1, kWaterY1, 30);
    EXPECT_TRUE(play.WaitFor(
        [&](const E2eScreenshot& s) { return MeanRowNotBlue(s, kWaterX0, 0, kWaterX1, kWaterY1, 30) > fedAt + 5; },
        kWait))
        << "the pellets sink from row " << fedAt << "; " << play.Keep("pellets");

    // Water change, then algae removal: the message board darkens the water
    // behind it and writes the message of each, one after the other.
    ASSERT_TRUE(play.PickMenuEntry(0, ShowsCareMenu)) << play.Keep("care_menu");
    const double waterBlue = MeanBlue(play.shot, kBoard);
    play.session.Click(612, 155);
    ASSERT_TRUE(play.WaitFor(
        [&](const E2eScreenshot& s) { return MeanBlue(s, kBoard) < waterBlue * 0.85 && TextInk(s) > 40; }, kWait))
        << play.Keep("water_message");
    const E2eScreenshot waterMessage = play.shot;
    ASSERT_TRUE(play.PickMenuEntry(0, ShowsCareMenu)) << play.Keep("care_menu");
    play.session.Click(612, 212);
    EXPECT_TRUE(play.WaitFor(
        [&](const E2eScreenshot& s) {
            return TextInk(s) > 40 && MeanDifference(waterMessage, s, kText.x0, kText.y0, kText.x1, kText.y1) > 10;
        },
        kWait))
        << play.Keep("algae_message");

    // The heater: the slider appears at 25 °C; its knob dragged to 30 °C,
    // and the thermometer's number climbs after it.
    ASSERT_TRUE(play.PickMenuEntry(0, ShowsCareMenu)) << play.Keep("care_menu");
    play.session.Click(612, 269);
    // The slider's translucent white panel over the water at the top.
    ASSERT_TRUE(play.WaitFor(
        [](const E2eScreenshot& s) {
            double red = 0;
            for (int y = 8; y < 30; ++y)
                for (int x = 140; x < 400; ++x) red += s.At(x, y) >> 16 & 0xff;
            return red / (22 * 260) > 125;
        },
        kWait))
        << play.Keep("slider");
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return Temperature(s) == 25; }, kWait, Nudge()))
        << "shown " << Temperature(play.shot) << "; " << play.Keep("temperature_25");
    // The knob's 21 places run from x 158 (15 °C) to 385 (35 °C).
    EXPECT_NEAR(KnobX(play.shot), 158 + 10 * 11.35, 4) << play.Keep("knob_25");
    play.Drag(272, 76, 330, 76);
    EXPECT_TRUE(play.WaitFor([](const E2eScreenshot& s) { return std::abs(KnobX(s) - (158 + 15 * 11.35)) < 4; }, kWait))
        << "knob at " << KnobX(play.shot) << "; " << play.Keep("knob_30");
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return Temperature(s) >= 26; }, 60000, Nudge()))
        << "the water warms towards 30; shown " << Temperature(play.shot) << "; " << play.Keep("temperature");
    EXPECT_LE(Temperature(play.shot), 30) << play.Keep("temperature_30");
}

TEST_P(WalkthroughTest, Shop) {
    ASSERT_TRUE(play.PickMenuEntry(1, ShowsShop)) << play.Keep("shop");
    ASSERT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return play.Coins(s) == 200; }, kWait))
        << play.Keep("shop_coins");
    // The clownfish's cell shows its price; one more, confirm, yes.
    auto price = [](const E2eScreenshot& s) { return ReadDigitsByShape(s.rgb, s.width, 300, 258, 345, 276, 2); };
    play.session.Click(28, 326);
    ASSERT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return price(s) > 0; }, kWait)) << play.Keep("detail");
    const long left = 200 - price(play.shot);
    EXPECT_EQ(left, 170) << "the sample clownfish costs 30";
    play.session.Click(321, 323);
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return play.Coins(s) == left; }, kWait))
        << "coins after one clownfish: " << play.Coins(play.shot) << "; " << play.Keep("bought");
    EXPECT_EQ(ReadDigitsByShape(play.shot.rgb, play.shot.width, 240, 290, 300, 360, kBigDigitFont), 1)
        << play.Keep("count_digit");
    ASSERT_TRUE(play.ConfirmWithYes()) << play.Keep("question");
    ASSERT_TRUE(play.WaitFor(ShowsTankView, kWait)) << play.Keep("after_shop");
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return play.Coins(s) == left; }, kWait))
        << "coins in the tank view: " << play.Coins(play.shot) << "; " << play.Keep("coins_after_shop");

    // The fish swims in the tank, over the water or the sand, up to the
    // water's surface: its orange body, redder than the sand, the coin (whose
    // panel is left out) or the menu's plates.
    auto orange = [](const E2eScreenshot& s) {
        int n = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 60; x < (y < 64 ? 515 : 580); ++x) {
                uint32_t c = s.At(x, y);
                int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
                n += r > g + 60 && r > b + 60 ? 1 : 0;
            }
        return n;
    };
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return orange(s) > 30; }, 45000, Nudge()))
        << play.Keep("fish");
    // The count panel's clownfish row shows 1. Its tab takes a click once
    // it has faded in, so the click waits until the tab stops changing.
    E2eScreenshot previous = play.shot;
    ASSERT_TRUE(play.WaitFor(
        [&previous](const E2eScreenshot& s) {
            bool settled = MeanDifference(previous, s, 75, 52, 125, 66) < 0.5 &&
                           s.ShareNear(75, 52, 125, 66, 0xa0c8ec, 40) > 0.8;
            previous = s;
            return settled;
        },
        kWait, Nudge()))
        << play.Keep("count_tab");
    play.session.Click(60, 58);
    EXPECT_TRUE(play.WaitFor(
        [](const E2eScreenshot& s) { return ReadDigitsByShape(s.rgb, s.width, 46, 254, 68, 278, 1) == 1; }, kWait,
        Nudge()))
        << play.Keep("count_panel");
}

TEST_P(WalkthroughTest, TankSetup) {
    E2eScreenshot tankBefore = play.shot;
    ASSERT_TRUE(play.PickMenuEntry(2, ShowsTankSetup)) << play.Keep("setup");
    // The rock tray, then its small rock B into the middle slot.
    play.session.Click(28, 98);
    // The tray's white panel, inside its frame where the tank showed, once
    // it has faded in (its pieces take a drag only then): the prices read.
    auto price = [](const E2eScreenshot& s) { return ReadDigitsByShape(s.rgb, s.width, 495, 185, 535, 201, 2); };
    E2eScreenshot previous = play.shot;
    ASSERT_TRUE(play.WaitFor(
        [&](const E2eScreenshot& s) {
            bool settled = s.ShareNear(138, 80, 150, 210, 0xffffff, 8) > 0.9 && price(s) > 0 &&
                           MeanDifference(previous, s, 140, 75, 550, 215) < 0.5;
            previous = s;
            return settled;
        },
        kWait))
        << play.Keep("tray");
    EXPECT_EQ(price(play.shot), 40) << "the sample small rock B costs 40";
    const long left = 200 - price(play.shot);
    play.Drag(503, 143, 344, 337);
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return play.Coins(s) == left; }, kWait))
        << "coins after rock B: " << play.Coins(play.shot) << "; " << play.Keep("rock");
    ASSERT_TRUE(play.ConfirmWithYes()) << play.Keep("question");
    ASSERT_TRUE(play.WaitFor(ShowsTankView, kWait)) << play.Keep("after_setup");
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return play.Coins(s) == left; }, kWait))
        << "coins in the tank view: " << play.Coins(play.shot) << "; " << play.Keep("coins_after_setup");
    // The rock stands on the sand in the middle of the tank.
    EXPECT_GT(MeanDifference(tankBefore, play.shot, 280, 330, 380, 400), 30) << play.Keep("rock_in_tank");
}

TEST_P(WalkthroughTest, Encyclopedia) {
    ASSERT_TRUE(play.PickMenuEntry(3, ShowsEncyclopedia)) << play.Keep("encyclopedia");
    const E2eScreenshot first = play.shot;
    // The species picture of each page.
    auto other = [](const E2eScreenshot& a) {
        return [&a](const E2eScreenshot& s) { return MeanDifference(a, s, 20, 112, 205, 248) > 8; };
    };
    auto same = [](const E2eScreenshot& a) {
        return [&a](const E2eScreenshot& s) { return MeanDifference(a, s, 20, 112, 205, 248) < 2; };
    };
    play.session.Click(85, 435);  // next
    ASSERT_TRUE(play.WaitFor(other(first), kWait)) << play.Keep("next");
    const E2eScreenshot second = play.shot;
    play.session.Click(38, 435);  // back
    ASSERT_TRUE(play.WaitFor(same(first), kWait)) << play.Keep("back");
    // Back again from the first page wraps to the last, and next returns.
    play.session.Click(38, 435);
    ASSERT_TRUE(play.WaitFor(other(first), kWait)) << play.Keep("wrap");
    EXPECT_GT(MeanDifference(second, play.shot, 20, 112, 205, 248), 8) << "the last page is not the second";
    play.session.Click(85, 435);
    EXPECT_TRUE(play.WaitFor(same(first), kWait)) << play.Keep("wrap_back");
}

TEST_P(WalkthroughTest, Settings) {
    ASSERT_TRUE(play.PickMenuEntry(4, ShowsSettings)) << play.Keep("settings");
    // The music switch: its page opens with ON chosen; OFF is chosen.
    const Box messageLabel = {60, 88, 110, 108}, musicLabel = {60, 145, 110, 165};
    const Box onSquare = {58, 130, 113, 180}, offSquare = {115, 130, 170, 180};
    const int on = LabelInkWidth(play.shot, messageLabel);
    ASSERT_GT(on, 4) << play.Keep("labels");
    ASSERT_EQ(LabelInkWidth(play.shot, musicLabel), on) << "the music is on at the start";
    play.session.Click(28, 155);
    ASSERT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return Chosen(s, onSquare) && OpenSquare(s, offSquare); },
                             kWait))
        << play.Keep("music_page");
    play.session.Click(142, 155);
    EXPECT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return Chosen(s, offSquare) && !Chosen(s, onSquare); },
                             kWait))
        << play.Keep("music_off");

    // The display size list, 800 x 600: the music page closes, its label
    // now wider than the message board's "ON", and the window takes the new
    // size.
    play.session.Click(28, 269);
    // The list's white page takes the tank's place.
    ASSERT_TRUE(play.WaitFor([](const E2eScreenshot& s) { return s.ShareNear(150, 150, 450, 380, 0xffffff, 8) > 0.8; },
                             kWait))
        << play.Keep("mode_list");
    EXPECT_GE(LabelInkWidth(play.shot, musicLabel), on + 3) << "the music label reads OFF; " << play.Keep("off_label");
    play.session.Click(280, 135);
    ASSERT_TRUE(play.WaitFor([&](const E2eScreenshot& s) { return s.width == 800 && s.height == 600; }, kWait))
        << "window " << play.shot.width << " x " << play.shot.height;
    // The interface is drawn again at the new size: the white band across
    // the top and the coins, scaled.
    EXPECT_TRUE(play.WaitFor(
        [&](const E2eScreenshot& s) { return s.ShareNear(0, 0, 625, 15, 0xffffff, 8) > 0.95 && play.Coins(s) == 200; },
        kWait))
        << play.Keep("800x600");

    // Esc, Esc: the exit overlay at the new size, then the end with status 0.
    EXPECT_TRUE(play.QuitWithEscape()) << play.Keep("quit_800x600");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WalkthroughTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithWindowManager" : "WithoutWindowManager");
});

}  // namespace
