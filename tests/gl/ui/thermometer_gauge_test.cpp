// The thermometer gauge on a real device with the generated interface sheet:
// the mercury standing at the water temperature, nothing left after a
// fade-out.
#include <gtest/gtest.h>

#include <vector>

#include "device/frame_clock.h"
#include "tests/support/ui_draw.h"
#include "ui/thermometer_gauge.h"

TEST_F(MenusDraw, MercuryStandsAtTheWaterTemperature) {
    // Channel centre x = 17 + 12.5; the head's top at 77 + 150 - 6.7 (t - 15).
    const struct {
        float t;
        int redFrom;  // first row of the column
    } cases[] = {{15, 228}, {25, 161}, {35, 94}};
    for (const auto& c : cases) {
        CThermometerGauge gauge;
        g_frameClock.now = 0;
        gauge.Build(kWidth, kHeight, 17, 77, 0, c.t);
        const std::vector<uint32_t> p = Frame([&] { gauge.Draw(device); });
        auto red = [&](int y) {
            const uint32_t v = At(p, 29, y);
            return ((v >> 16) & 0xff) > 150 && ((v >> 8) & 0xff) < 90;
        };
        auto glass = [&](int y) {
            const uint32_t v = At(p, 29, y);
            return ((v >> 8) & 0xff) > 150 && (v & 0xff) > 150;
        };
        for (int y = c.redFrom + 2; y < 234; y += 4) EXPECT_TRUE(red(y)) << c.t << " y " << y;
        for (int y = 98; y < c.redFrom - 3; y += 4) EXPECT_TRUE(glass(y)) << c.t << " y " << y;
        EXPECT_TRUE(red(250)) << c.t;  // the bulb
        EXPECT_EQ(At(p, 10, 150), 0u);
        EXPECT_EQ(At(p, 45, 150), 0u);
    }

    // A fade-out leaves nothing after 300 ms.
    CThermometerGauge gauge;
    g_frameClock.now = 0;
    gauge.Build(kWidth, kHeight, 17, 77, 0, 25);
    gauge.FadeIn(0);
    gauge.Update(300);
    gauge.FadeOut(300);
    gauge.Update(600);
    const std::vector<uint32_t> p = Frame([&] { gauge.Draw(device); });
    const Rgb m = Mean(p, 17, 77, 24, 186);
    EXPECT_EQ(m.r + m.g + m.b, 0.0f);
}
