// The thermostat slider: its knob positions, drag limits and presses, and its
// layout on the back buffer.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "screens/thermostat_slider.h"
#include "tests/support/recording_device.h"

namespace {

struct SliderFixture : ::testing::Test {
    CThermostatSlider slider;
    RecordingDevice device;
    void SetUp() override { slider.Init(nullptr, 640, 480); }
    // position.x is the knob's left edge, and 9 more reaches its centre at this screen size.
    float KnobCentre() const { return slider.knob.position.x + 9.0f; }
};

}  // namespace

TEST_F(SliderFixture, ShowAtPutsTheKnobOnTheScale) {
    EXPECT_FALSE(slider.IsVisible());
    slider.Press(KnobCentre(), 76);  // hidden: nothing
    EXPECT_FALSE(slider.TakeDragged());
    slider.ShowAt(25.0f);
    EXPECT_TRUE(slider.IsVisible());
    // The index is the whole number of degrees above 15. 25.0 gives 10, while 24.9 gives 9.9 and
    // is cut to 9. The centre follows as 158 + 11.35 * 10 = 271.5.
    EXPECT_EQ(slider.index, 10);
    EXPECT_NEAR(KnobCentre(), 271.5f, 1e-3);
    EXPECT_FLOAT_EQ(slider.knob.position.y, 67.0f);
    EXPECT_EQ(slider.GetValue(), 25.0f);
    slider.ShowAt(24.9f);
    EXPECT_EQ(slider.index, 9);
    slider.ShowAt(35.0f);
    EXPECT_NEAR(KnobCentre(), 385.0f, 1e-3);
    slider.ShowAt(15.0f);
    EXPECT_NEAR(KnobCentre(), 158.0f, 1e-3);

    // The caption is drawn upside down: its top row takes the picture's bottom.
    EXPECT_FLOAT_EQ(slider.caption[1].y, 34.0f);
    EXPECT_FLOAT_EQ(slider.caption[1].v, 139.0f / 511.0f);
    EXPECT_FLOAT_EQ(slider.panel[7].x, 410.0f);
    EXPECT_FLOAT_EQ(slider.panel[7].u, 416.0f / 511.0f);
}

TEST_F(SliderFixture, DraggingPastTheEndsStopsTheKnobAndPutsTheCursorBack) {
    slider.ShowAt(25.0f);
    slider.Press(KnobCentre(), 70);
    ASSERT_EQ(slider.dragged, 1);
    slider.Drag(&device, 20, 80, MK_LBUTTON);
    EXPECT_EQ(slider.index, 0);
    EXPECT_EQ(slider.GetValue(), 15.0f);
    EXPECT_EQ(device.cursorMoves, 1);
    // The cursor goes back to the knob's centre in whole pixels, 158 at the left end. Only x is
    // corrected; y stays where the mouse was.
    EXPECT_EQ(device.cursorX, (int)(slider.knob.position.x + 9.0f));
    EXPECT_EQ(device.cursorY, 80);
    slider.Drag(&device, 630, 80, MK_LBUTTON);
    EXPECT_EQ(slider.index, 20);
    EXPECT_EQ(slider.GetValue(), 35.0f);
    EXPECT_EQ(device.cursorMoves, 2);
    // Inside the scale the cursor is left alone.
    slider.Drag(&device, 300, 80, MK_LBUTTON);
    EXPECT_EQ(device.cursorMoves, 2);
    // TakeDragged reports the drag and ends it in one call, so the second call returns 0 and later
    // moves are ignored.
    EXPECT_EQ(slider.TakeDragged(), 1);
    EXPECT_EQ(slider.TakeDragged(), 0);
    slider.Drag(&device, 200, 80, MK_LBUTTON);  // not dragged: nothing moves
    EXPECT_EQ(device.cursorMoves, 2);
}

TEST_F(SliderFixture, AVerticalMoveKeepsTheKnobAtEveryPosition) {
    for (int i = 0; i <= 20; ++i) {
        SCOPED_TRACE(i);
        slider.ShowAt(15.0f + (float)i);
        // The grip is near the knob's left edge on purpose. At index 1 the left edge is 160.35, so
        // x is 161; taking that as the new centre would give 3 / 11.35 = 0.26 and drop the knob to
        // index 0.
        const float x = std::floor(slider.knob.position.x) + 1.0f;  // a whole pixel on the knob
        slider.Press(x, 70);
        ASSERT_EQ(slider.dragged, 1);
        slider.Drag(&device, x, 75, MK_LBUTTON);
        EXPECT_EQ(slider.index, i);
        // Ends this drag so that the next position starts with a fresh press.
        slider.TakeDragged();
    }
}

TEST_F(SliderFixture, PressesOffTheKnobDoNothingAndOutsideThePanelHide) {
    slider.ShowAt(25.0f);
    slider.Press(140, 10);  // panel, not knob
    EXPECT_TRUE(slider.IsVisible());
    EXPECT_FALSE(slider.TakeDragged());
    slider.Press(410, 50);  // the right edge is outside
    EXPECT_FALSE(slider.IsVisible());
    EXPECT_FALSE(slider.TakeDragged());
}

TEST(TankViewSliderScaling, LaidOutOnTheBackBuffer) {
    CThermostatSlider slider;
    slider.Init(nullptr, 1280, 960);
    slider.ShowAt(25.0f);
    // Everything doubles from 640x480: the centre 271.5 becomes 543, and the knob's top 67 becomes
    // 134. Half of size[0] is used here because the fixed 9 pixels hold only at the smaller size.
    EXPECT_NEAR(slider.knob.position.x + slider.knob.size[0] / 2, 543.0f, 1e-2);
    EXPECT_FLOAT_EQ(slider.knob.position.y, 134.0f);
    EXPECT_FLOAT_EQ(slider.panel[0].y, 184.0f);
}
