// The menu screens' bands, title label and panels: layout on a scaled
// screen, the white panel's sine fade and its reversals, the sliding
// panel's glide.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/content_panel.h"
#include "ui/screen_bands.h"
#include "ui/sliding_panel.h"
#include "ui/title_label.h"
#include "ui/white_panel.h"

namespace {

BYTE Alpha(const CWhitePanel& p) { return (BYTE)(p.vertices[0].diffuse >> 24); }
BYTE SineAlpha(float phase) { return (BYTE)std::fabs(std::sin(phase * 3.14159265f) * 255.0f); }

}  // namespace

TEST(EncyPanels, BandsScaleAndTakeTheirModesColours) {
    const struct {
        int mode;
        DWORD top, middle, bottom;
    } cases[] = {{0, 0xffffffff, 0x70000000, 0xffffffff},
                 {1, 0x70000000, 0xffffffff, 0x70000000},
                 {2, 0xffffffff, 0xffffffff, 0xffffffff}};
    for (const auto& c : cases) {
        CScreenBands bands;
        bands.Build(1024, 768, c.mode);
        // Quads: top 0..3, middle 6..9, bottom 12..15.
        EXPECT_FLOAT_EQ(bands.vertices[0].y, 0.0f);
        EXPECT_FLOAT_EQ(bands.vertices[3].y, 112.0f);
        EXPECT_FLOAT_EQ(bands.vertices[6].y, 112.0f);
        EXPECT_FLOAT_EQ(bands.vertices[9].y, 657.6f);
        EXPECT_FLOAT_EQ(bands.vertices[12].y, 657.6f);
        EXPECT_FLOAT_EQ(bands.vertices[15].y, 768.0f);
        EXPECT_FLOAT_EQ(bands.vertices[15].x, 1024.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bands.vertices[i].diffuse, c.top) << c.mode;
            EXPECT_EQ(bands.vertices[6 + i].diffuse, c.middle) << c.mode;
            EXPECT_EQ(bands.vertices[12 + i].diffuse, c.bottom) << c.mode;
        }
        for (const ScreenVertex& v : bands.vertices) {
            EXPECT_FLOAT_EQ(v.z, 0.99f);
            EXPECT_FLOAT_EQ(v.rhw, 1.0f);
        }
    }
    CScreenBands bands;
    bands.Build(640, 480, 2);
    RecordingDevice device;
    bands.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(device.draws[0].primitives, 14u);
}

TEST(EncyPanels, TitlePictureStandsAtItsOwnPlaceWhateverTheLabelPosition) {
    CTitleLabel label;
    ASSERT_EQ(label.Build(1280, 960, D3DXVECTOR3(-252.0f, 16.5f, 0.5f), 3), 1);
    EXPECT_FLOAT_EQ(label.position.x, -504.0f);
    EXPECT_FLOAT_EQ(label.position.y, 33.0f);
    EXPECT_FLOAT_EQ(label.position.z, 0.5f);
    const ScreenVertex* v = label.title.vertices;
    EXPECT_FLOAT_EQ(v[0].x, 288.0f);
    EXPECT_FLOAT_EQ(v[0].y, 40.0f);
    EXPECT_FLOAT_EQ(v[3].x, 288.0f + 264.0f);
    EXPECT_FLOAT_EQ(v[3].y, 40.0f + 36.0f);
    EXPECT_FLOAT_EQ(v[0].u, 194.0f / 511.0f);
    EXPECT_FLOAT_EQ(v[0].v, 430.0f / 511.0f);
    EXPECT_FLOAT_EQ(v[3].v, 448.0f / 511.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].diffuse, 0xff646464u);
        EXPECT_FLOAT_EQ(v[i].z, 0.0f);
    }
    label.MoveTo(10, 20, 0);
    EXPECT_FLOAT_EQ(label.position.x, 10.0f);
    EXPECT_FLOAT_EQ(label.title.vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(label.title.vertices[0].y, 20.0f);
}

TEST(EncyPanels, ContentPanelCoversTheLeftOfTheMiddleBand) {
    CContentPanel panel;
    panel.Build(1280, 960);
    const float corners[4][2] = {{0, 140}, {852, 140}, {0, 822}, {852, 822}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(panel.vertices[i].x, corners[i][0]);
        EXPECT_FLOAT_EQ(panel.vertices[i].y, corners[i][1]);
        EXPECT_EQ(panel.vertices[i].diffuse, 0xffffffffu);
    }
}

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

TEST(EncyPanels, SlidingPanelGlidesIn150MsAndRestartsFromTheCurrentEdge) {
    CSlidingPanel panel;
    panel.Init(1280, 960, 0, 1, 228, 1000);
    EXPECT_FLOAT_EQ(panel.vertices[0].y, 140.0f);
    EXPECT_FLOAT_EQ(panel.vertices[3].y, 822.0f);
    EXPECT_FLOAT_EQ(panel.vertices[0].z, 0.1f);
    EXPECT_EQ(panel.vertices[0].diffuse, 0xffffffffu);
    panel.Update(1075);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 114.0f);
    EXPECT_FLOAT_EQ(panel.vertices[3].x, 114.0f);
    EXPECT_FLOAT_EQ(panel.vertices[0].x, 0.0f);
    EXPECT_EQ(panel.moving, 1);
    panel.Update(1150);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 228.0f);
    EXPECT_EQ(panel.moving, 0);

    // A new target mid-glide starts from where the edge is.
    panel.MoveTo(28, 2000);
    panel.Update(2075);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 128.0f);
    panel.MoveTo(228, 2075);
    panel.Update(2150);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 178.0f);

    CSlidingPanel still;
    still.Init(640, 480, 114, 0, 0, 0);
    EXPECT_EQ(still.moving, 0);
    still.MoveTo(114, 100);
    still.Update(200);
    EXPECT_EQ(still.moving, 1);
    still.Update(250);
    EXPECT_EQ(still.moving, 0);
    EXPECT_FLOAT_EQ(still.vertices[1].x, 114.0f);
}
