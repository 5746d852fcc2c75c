// The thermometer gauge: its three-slice scale, the marker's head for the
// water temperature, the 300 ms fades and the colour they give the vertices.
#include <gtest/gtest.h>

#include "device/frame_clock.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/thermometer_gauge.h"

namespace {

CThermometerGauge Built(float w, float h, float temperature, DWORD now = 0) {
    // The frame clock is global; setting it before Build keeps a time left by another test out of
    // the gauge.
    g_frameClock.now = now;
    CThermometerGauge gauge;
    gauge.Build(w, h, 17, 77, 0.5f, temperature);
    return gauge;
}

DWORD Alpha(const CThermometerGauge& g) { return g.scaleVertices[0].diffuse >> 24; }

}  // namespace

TEST(MenusGauge, ScaleSlicesTheSheetPictureAtTheGaugesPlace) {
    CThermometerGauge g = Built(640, 480, 20);
    const float xs[2] = {17, 41};
    // The rows lie 0, 16, 158 and 186 units below y = 77. The middle slice stretches 8 texels over
    // 142 units, while the bottom one maps 28 to 28.
    const float ys[4] = {77, 93, 235, 263};
    const float us[2] = {426, 450};
    const float vs[4] = {2, 20, 28, 56};
    for (int i = 0; i < 8; ++i) {
        // Vertices come in pairs down the gauge: i & 1 picks the side, i / 2 the row.
        const ScreenVertex& v = g.scaleVertices[i];
        EXPECT_FLOAT_EQ(v.x, xs[i & 1]) << i;
        EXPECT_FLOAT_EQ(v.y, ys[i / 2]) << i;
        EXPECT_FLOAT_EQ(v.z, 0.5f);
        EXPECT_FLOAT_EQ(v.rhw, 1.0f);
        EXPECT_FLOAT_EQ(v.u, us[i & 1] / 511.0f);
        EXPECT_FLOAT_EQ(v.v, vs[i / 2] / 511.0f);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(g.markerVertices[i].u, (i & 1 ? 485.5f : 477.5f) / 511.0f);
        // The marker's last two rows share texel row 11, so the shaft can grow to any length
        // without distorting the head.
        EXPECT_FLOAT_EQ(g.markerVertices[i].v, (i < 2 ? 2.0f : 11.0f) / 511.0f);
        EXPECT_FLOAT_EQ(g.markerVertices[i].z, 0.5f);
    }

    RecordingDevice device;
    g.Draw(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].type, D3DPT_TRIANGLESTRIP);
    // A strip of n vertices has n - 2 triangles: 8 give 6 for the scale, 6 give 4 for the marker.
    EXPECT_EQ(device.draws[0].primitives, 6u);
    EXPECT_EQ(device.draws[1].primitives, 4u);
    EXPECT_FLOAT_EQ(device.draws[1].vertices[5].y, g.markerVertices[5].y);
}

TEST(MenusGauge, MarkerHeadRisesWithTheTemperature) {
    // L is 134 units times the scale s times (t - 15) / 20. At 25 the head is at 150 - 67 = 83, at
    // 35 at 150 - 134 = 16. At 15 the head's lower edge, 150 + 9, meets the foot at 159 and the
    // shaft has no length.
    const struct {
        float w, h, t;
        float headTop;  // Y + 150s - L
        float foot;     // Y + 159s
    } cases[] = {
        {640, 480, 15, 77 + 150, 77 + 159},
        {640, 480, 25, 77 + 83, 77 + 159},
        {640, 480, 35, 77 + 16, 77 + 159},
        {1024, 768, 15, 77 * 1.6f + 150 * 1.6f, 77 * 1.6f + 159 * 1.6f},
        {1024, 768, 35, 77 * 1.6f + 150 * 1.6f - 214.4f, 77 * 1.6f + 159 * 1.6f},
    };
    for (const auto& c : cases) {
        CThermometerGauge g = Built(c.w, c.h, c.t);
        const float r = c.w / 640.0f, s = c.h / 480.0f;
        const float x = 17 * r;
        EXPECT_NEAR(g.markerVertices[0].y, c.headTop, 1e-3) << c.t;
        EXPECT_NEAR(g.markerVertices[1].y, c.headTop, 1e-3);
        EXPECT_NEAR(g.markerVertices[2].y, c.headTop + 9 * s, 1e-3);  // the head's lower edge
        EXPECT_NEAR(g.markerVertices[4].y, c.foot, 1e-3);
        EXPECT_NEAR(g.markerVertices[5].y, c.foot, 1e-3);
        EXPECT_NEAR(g.markerVertices[0].x, x + 9 * r, 1e-3);
        EXPECT_NEAR(g.markerVertices[5].x, x + 16 * r, 1e-3);
    }
    // 24, 186 and 134 units, each times 1.6.
    CThermometerGauge big = Built(1024, 768, 15);
    EXPECT_NEAR(big.scaleVertices[7].x - big.scaleVertices[0].x, 38.4f, 1e-3);
    EXPECT_NEAR(big.scaleVertices[7].y - big.scaleVertices[0].y, 297.6f, 1e-3);
    EXPECT_NEAR(big.scaleLength, 214.4f, 1e-3);

    // Later readings move only the marker, from the same anchor.
    CThermometerGauge g = Built(640, 480, 15);
    g.SetTemperature(35);
    EXPECT_NEAR(g.markerVertices[0].y, 93, 1e-3);
    // Coming down from 35 must give the same place as a gauge built at 25: 77 + 150 - 67 = 160. A
    // head moved on from its last position would miss it.
    g.SetTemperature(25);
    EXPECT_NEAR(g.markerVertices[0].y, 160, 1e-3);
    EXPECT_NEAR(g.markerVertices[4].y, 236, 1e-3);
    EXPECT_FLOAT_EQ(g.value, 0.5f);
    EXPECT_FLOAT_EQ(g.scaleVertices[0].y, 77);
}

TEST(MenusGauge, FadesTakeThreeHundredMsWhateverTheFrameRate) {
    for (DWORD step : {1u, 7u, 16u, 20u, 33u, 50u, 100u, 300u}) {
        CThermometerGauge g = Built(640, 480, 25, 1000);
        // Build leaves the fade value at 0 and the vertices opaque, so the two disagree until a
        // fade has run.
        EXPECT_EQ(g.scaleVertices[0].diffuse, 0xffffffffu);  // opaque until a fade
        EXPECT_FLOAT_EQ(g.GetFadeValue(), 0.0f);
        g.FadeIn(2000);
        EXPECT_TRUE(g.IsFading());
        DWORD now = 2000;
        while (now < 2300) {
            EXPECT_TRUE(g.IsFading()) << step << " at " << now;
            now += step;
            // The last step is cut to land on 2300, as 300 is no multiple of steps such as 7 or
            // 33. The fade must end there and not a step earlier.
            if (now > 2300) now = 2300;
            g.Update(now);
        }
        EXPECT_FALSE(g.IsFading()) << step;
        EXPECT_FLOAT_EQ(g.GetFadeValue(), 1.0f);
        EXPECT_EQ(g.markerVertices[5].diffuse, 0xffffffffu);

        g.FadeOut(now);
        const DWORD start = now;
        while (now < start + 300) {
            now += step;
            if (now > start + 300) now = start + 300;
            g.Update(now);
        }
        EXPECT_FALSE(g.IsFading()) << step;
        EXPECT_FLOAT_EQ(g.GetFadeValue(), 0.0f);
        // Fading out takes the alpha alone; the RGB stays white.
        EXPECT_EQ(g.scaleVertices[3].diffuse, 0x00ffffffu);
    }
}

TEST(MenusGauge, FadeStartsAndReversals) {
    CThermometerGauge g = Built(640, 480, 25, 0);
    g.FadeOut(10);  // hidden already
    EXPECT_FALSE(g.IsFading());
    g.FadeIn(100);
    g.Update(100);  // no time passed: nothing moves
    EXPECT_EQ(g.lastTime, 100u);
    g.Update(101);  // 1/300 < 1/255: truncated to alpha 0
    EXPECT_EQ(Alpha(g), 0u);
    // 150 ms of 300 give 0.5, and 127.5 is cut to 127.
    g.Update(250);
    EXPECT_NEAR(g.GetFadeValue(), 0.5f, 1e-5);
    EXPECT_EQ(Alpha(g), 127u);
    g.FadeIn(260);  // already fading in: keeps its time base
    EXPECT_EQ(g.lastTime, 250u);
    // Reversing sets the time base to 280, so 30 ms have passed at 310: 0.5 - 0.1 = 0.4. Counted
    // from 250 it would be 0.3.
    g.FadeOut(280);  // reverses from the current value
    g.Update(310);
    EXPECT_NEAR(g.GetFadeValue(), 0.4f, 1e-5);
    g.FadeIn(310);
    // 180 ms add 0.6 to the 0.4, just reaching the end.
    g.Update(490);
    EXPECT_NEAR(g.GetFadeValue(), 1.0f, 1e-5);
    EXPECT_FALSE(g.IsFading());
    // At full value a further FadeIn does nothing, not even to lastTime, which is still 490 below.
    g.FadeIn(500);  // fully shown
    EXPECT_FALSE(g.IsFading());
    // An idle gauge keeps its last time.
    g.Update(900);
    EXPECT_EQ(g.lastTime, 490u);

    // Overwrites scale and marker alike, alpha included.
    g.SetColor(0x80112233);
    for (const ScreenVertex& v : g.scaleVertices) EXPECT_EQ(v.diffuse, 0x80112233u);
    for (const ScreenVertex& v : g.markerVertices) EXPECT_EQ(v.diffuse, 0x80112233u);
}
