// The white panel: its sine fade in and out, the rest between, and its
// reversals from the current alpha.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/recording_device.h"
#include "ui/white_panel.h"

namespace {

BYTE Alpha(const CWhitePanel& p) { return (BYTE)(p.vertices[0].diffuse >> 24); }
BYTE SineAlpha(float phase) { return (BYTE)std::fabs(std::sin(phase * 3.14159265f) * 255.0f); }

}  // namespace

TEST(EncyPanels, WhitePanelFadesInOverHalfASecondAndOutAfterAnyRest) {
    CWhitePanel panel;
    panel.Build(640, 480);
    EXPECT_EQ(panel.vertices[0].diffuse, 0x00ffffffu);
    EXPECT_FLOAT_EQ(panel.vertices[3].y, 411.0f);
    RecordingDevice device;
    panel.Draw(&device);
    EXPECT_TRUE(device.draws.empty());  // phase 0 draws nothing

    DWORD now = 10000;
    panel.Show(now);
    BYTE last = 0;
    while (panel.state == WhitePanelShowing) {
        EXPECT_FALSE(panel.IsShown());
        now += 20;
        panel.Update(now);
        EXPECT_GE(Alpha(panel), last);
        last = Alpha(panel);
        ASSERT_LT(now, 11000u);
    }
    // Phase steps of 0.02 summed in float land on or one frame past the end.
    EXPECT_GE(now, 10500u);
    EXPECT_LE(now, 10520u);
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(Alpha(panel), 255);
    panel.Draw(&device);
    EXPECT_EQ(device.draws.size(), 1u);

    // Resting does not count towards the fade out.
    for (int i = 0; i < 250; ++i) panel.Update(now += 20);
    EXPECT_TRUE(panel.IsShown());
    panel.Hide(now);
    const DWORD hideStart = now;
    panel.Update(now += 20);
    EXPECT_EQ(Alpha(panel), SineAlpha(0.52f));
    while (panel.state == WhitePanelHiding) {
        EXPECT_FALSE(panel.IsShown());
        panel.Update(now += 20);
        ASSERT_LT(now - hideStart, 1000u);
    }
    EXPECT_GE(now - hideStart, 500u);
    EXPECT_LE(now - hideStart, 520u);
    EXPECT_FLOAT_EQ(panel.phase, 1.0f);
    EXPECT_EQ(Alpha(panel), 0);
}

TEST(EncyPanels, WhitePanelReversesFromItsCurrentAlpha) {
    CWhitePanel panel;
    panel.Build(640, 480);
    panel.Show(0);
    panel.Update(200);
    panel.Show(300);  // already showing: the timing goes on from 200
    panel.Update(300);
    EXPECT_FLOAT_EQ(panel.phase, 0.3f);
    const BYTE before = Alpha(panel);
    panel.Hide(300);
    EXPECT_FLOAT_EQ(panel.phase, 0.7f);
    panel.Update(300);
    EXPECT_EQ(Alpha(panel), before);
    panel.Update(400);
    EXPECT_LT(Alpha(panel), before);
    panel.Show(400);
    EXPECT_NEAR(panel.phase, 0.2f, 1e-6);
    panel.Update(700);
    EXPECT_TRUE(panel.IsShown());
}

TEST(EncyPanels, HidingAPanelNeverShownKeepsItInvisible) {
    CWhitePanel panel;
    panel.Build(640, 480);
    panel.Hide(500);
    EXPECT_EQ(panel.state, WhitePanelHiding);
    EXPECT_FLOAT_EQ(panel.phase, 1.0f);
    panel.Update(520);
    EXPECT_EQ(panel.state, WhitePanelIdle);
    EXPECT_EQ(Alpha(panel), 0);
    // At phase 1 a further Hide does nothing.
    panel.Hide(900);
    EXPECT_EQ(panel.state, WhitePanelIdle);
    EXPECT_EQ(panel.startTime, 520u);
}
