// The fish-count panel's slide and fade timing, its rows and its counts.
#include <gtest/gtest.h>

#include "app/records.h"
#include "platform/testing.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/fish_count_panel.h"

namespace {

struct PanelFixture : ::testing::Test {
    TankRecord tank;
    CFishCountPanel panel;
    RecordingDevice device;

    void SetUp() override {
        for (int k = 0; k < 11; ++k) tank.count[k] = k % 10;
        tank.furtherSpecies = 0;
        panel.Build(640, 480, 0, 49, 0, &tank);
    }
    // Draws of DrawRows: the caption alone, or caption + 11 pictures + 11 counts.
    size_t RowDraws() {
        device.draws.clear();
        panel.DrawRows(&device);
        return device.draws.size();
    }
    float BodyBottom() const { return panel.body.vertices[2].y; }
    int CaptionAlpha() const { return (int)(panel.caption.vertices[0].diffuse >> 24); }
    int TabAlpha() const { return (int)(panel.tab.vertices[0].diffuse >> 24); }
};

}  // namespace

TEST_F(PanelFixture, ABuiltPanelIsIdleWithTheBodyUpAndNothingVisible) {
    EXPECT_EQ(panel.mode, CountPanelIdle);
    EXPECT_EQ(CaptionAlpha(), 0);
    EXPECT_EQ(TabAlpha(), 0);
    EXPECT_FALSE(panel.IsSlidIn());
    // The body's bottom edge lies above its top edge: the quad is reversed.
    EXPECT_FLOAT_EQ(panel.body.vertices[0].y, 69.0f);
    EXPECT_FLOAT_EQ(BodyBottom(), 49.0f);
    EXPECT_EQ(RowDraws(), 1u);
    EXPECT_FLOAT_EQ(panel.rows[3].vertices[0].x, 8.0f);
    EXPECT_FLOAT_EQ(panel.rows[3].vertices[0].y, 49.0f + 42 + 126);
    EXPECT_FLOAT_EQ(panel.counts[8].position.x, 69.0f + 42);
}

TEST_F(PanelFixture, AClickSlidesTheBodyDownIn100MsAndTheRowsShowOnlyWhenItIsDown) {
    UiSoundProbe sound;
    ASSERT_TRUE(sound.ok());
    panel.ClickTab(60, 69, sound.set());  // the tab's bottom edge counts
    EXPECT_EQ(sound.Take(), "Window");
    EXPECT_EQ(panel.mode, CountPanelSlidingIn);
    panel.Animate(50);
    EXPECT_FLOAT_EQ(BodyBottom(), 49.0f + 150.0f);
    EXPECT_EQ(RowDraws(), 1u);
    panel.Animate(49);
    EXPECT_EQ(RowDraws(), 1u);
    panel.Animate(10);
    EXPECT_EQ(panel.mode, CountPanelIdle);
    EXPECT_FLOAT_EQ(panel.body.vertices[0].y, 69.0f);
    EXPECT_FLOAT_EQ(BodyBottom(), 349.0f);
    EXPECT_FLOAT_EQ(panel.body.vertices[1].x, 130.0f);
    EXPECT_EQ(RowDraws(), 23u);

    // Clicking again slides it up; the rows go with the first step.
    panel.ClickTab(60, 59, sound.set());
    EXPECT_EQ(sound.Take(), "Window");
    panel.Animate(10);
    EXPECT_EQ(RowDraws(), 1u);
    // Reversed half-way: back down from the current progress.
    panel.ClickTab(60, 59, sound.set());
    EXPECT_EQ(panel.mode, CountPanelSlidingIn);
    EXPECT_EQ(sound.Take(), "Window");
    panel.Animate(20);
    EXPECT_EQ(panel.slideProgress, 1.0f);
    // Off the tab nothing happens.
    panel.ClickTab(131, 59, sound.set());
    panel.ClickTab(60, 70, sound.set());
    EXPECT_EQ(panel.mode, CountPanelIdle);
    EXPECT_EQ(sound.Take(), "");
}

TEST_F(PanelFixture, FadesFollowTheOverlayAndTheFadeOutSlidesUpFirst) {
    panel.Open(1, nullptr);
    EXPECT_EQ(panel.mode, CountPanelFadingIn);
    panel.Animate(250);
    EXPECT_EQ(CaptionAlpha(), 127);
    EXPECT_EQ(TabAlpha(), 63);
    panel.Animate(250);
    EXPECT_EQ(panel.mode, CountPanelIdle);
    EXPECT_EQ(CaptionAlpha(), 255);
    EXPECT_EQ(TabAlpha(), 127);
    // A click while fading in does nothing.
    panel.Open(1, nullptr);
    panel.ClickTab(60, 59, nullptr);
    EXPECT_EQ(panel.mode, CountPanelFadingIn);
    panel.Animate(10);

    // Body down, then Close(fade): 100 ms up, then 500 ms fading out.
    panel.ClickTab(60, 59, nullptr);
    panel.Animate(100);
    panel.Close(1, nullptr);
    panel.Animate(100);
    EXPECT_EQ(panel.slideProgress, 0.0f);
    EXPECT_EQ(panel.mode, CountPanelFadingOut);
    EXPECT_EQ(CaptionAlpha(), 255);
    panel.Animate(500);
    EXPECT_EQ(panel.mode, CountPanelIdle);
    EXPECT_EQ(CaptionAlpha(), 0);
    EXPECT_EQ(TabAlpha(), 0);

    // With the body already up, the fade-out starts at the next Animate.
    panel.Open(1, nullptr);
    panel.Animate(500);
    panel.Close(1, nullptr);
    panel.Animate(20);
    EXPECT_EQ(panel.mode, CountPanelFadingOut);
    panel.Animate(250);
    // A click during the fade-out fades back in from there, silently.
    UiSoundProbe sound;
    panel.ClickTab(60, 59, sound.set());
    EXPECT_EQ(panel.mode, CountPanelFadingIn);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(panel.slideProgress, 0.0f);
}

TEST_F(PanelFixture, AFadeInDuringTheSlideOutWaitsForTheSlideToEnd) {
    panel.Open(1, nullptr);
    panel.Animate(500);
    panel.ClickTab(60, 59, nullptr);
    panel.Animate(100);
    ASSERT_EQ(panel.slideProgress, 1.0f);

    panel.Close(1, nullptr);
    panel.Animate(50);
    panel.Open(1, nullptr);
    panel.Animate(700);
    EXPECT_EQ(panel.slideProgress, 0.0f);
    panel.Animate(20);
    EXPECT_EQ(panel.fadeValue, 1.0f);
    EXPECT_EQ(panel.mode, CountPanelIdle);
    // Open again: the rows need another click.
    EXPECT_EQ(RowDraws(), 1u);
}

TEST_F(PanelFixture, RightButtonCloseIsSilentAndCountsFollowTheRecord) {
    UiSoundProbe sound;
    panel.Close(0, sound.set());  // body up: nothing
    EXPECT_EQ(panel.mode, CountPanelIdle);
    panel.ClickTab(60, 59, nullptr);
    panel.Animate(100);
    panel.Close(0, nullptr);
    EXPECT_EQ(panel.mode, CountPanelSlidingOut);
    EXPECT_EQ(sound.Take(), "");
    panel.Close(0, sound.set());
    EXPECT_EQ(sound.Take(), "Window");
    panel.ClickTab(60, 59, nullptr);
    panel.Animate(100);

    // Species 6 shows the placeholder until unlocked; its count always.
    tank.count[6] = 4;
    tank.count[2] = 9;
    panel.RefreshCounts(&tank);
    EXPECT_EQ(panel.counts[6].GetValue(), 4u);
    EXPECT_EQ(panel.counts[2].GetValue(), 9u);
    device.draws.clear();
    panel.DrawRows(&device);
    ASSERT_EQ(device.draws.size(), 23u);
    // caption, then (picture, count) pairs: species 6 is draws 13 and 14.
    EXPECT_FLOAT_EQ(device.draws[13].vertices[0].x, 74.0f);
    EXPECT_FLOAT_EQ(device.draws[13].vertices[0].y, 49.0f + 45.0f);
    panel.Unlock();
    device.draws.clear();
    panel.DrawRows(&device);
    EXPECT_FLOAT_EQ(device.draws[13].vertices[0].x, 69.0f);
    EXPECT_FLOAT_EQ(device.draws[13].vertices[0].u, 478.0f / 511.0f);
}
