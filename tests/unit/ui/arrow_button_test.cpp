// Arrow buttons: disabled until enabled, then hover flags and the sounds of
// each move and press.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/arrow_button.h"

namespace {

class UiButtons : public UiSoundTest {};

}  // namespace

TEST_F(UiButtons, ArrowButtonIsDisabledUntilEnabled) {
    CArrowButton minus, plus;
    // The constructor alone must leave the button disabled, because this hit test runs before
    // Init.
    EXPECT_EQ(minus.HitTest(0, 0), 0);
    minus.Init(640, 480, 0);
    plus.Init(640, 480, 1);
    // The point lies inside the minus box, which runs from (203, 312) to (222, 335), so the 0
    // comes from the button being disabled and not from a miss.
    EXPECT_EQ(minus.HitTest(210, 320), 0);
    EXPECT_EQ(minus.Hover(210, 320, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    RecordingDevice device;
    minus.Draw(&device);
    EXPECT_TRUE(device.draws.empty());

    // The minus is the plus arrow's picture mirrored.
    EXPECT_FLOAT_EQ(minus.vertices[0].x, 203.0f);
    EXPECT_FLOAT_EQ(minus.vertices[3].x, 222.0f);
    EXPECT_FLOAT_EQ(minus.vertices[3].y, 335.0f);
    // The mirroring lies in u: the left vertex takes texel column 404 and the right one 385, while
    // plus runs from 385 to 404.
    EXPECT_NEAR(minus.vertices[0].u, 404 / 511.0f, 1e-6);
    EXPECT_NEAR(minus.vertices[1].u, 385 / 511.0f, 1e-6);
    EXPECT_FLOAT_EQ(plus.vertices[0].x, 312.0f);
    EXPECT_NEAR(plus.vertices[0].u, 385 / 511.0f, 1e-6);
    EXPECT_NEAR(plus.vertices[1].u, 404 / 511.0f, 1e-6);
    EXPECT_EQ(plus.vertices[0].diffuse, 0xffc8c8c8u);

    minus.SetEnabled(1);
    EXPECT_EQ(minus.HitTest(203, 312), 1);
    EXPECT_EQ(minus.HitTest(222, 335), 1);
    // Both corners of the box count as hits, so the miss starts just past the right edge.
    EXPECT_EQ(minus.HitTest(222.1f, 335), 0);
    EXPECT_EQ(sound.Take(), "");  // the test itself is silent

    EXPECT_EQ(minus.Hover(210, 320, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Hover");
    EXPECT_EQ(minus.vertices[0].diffuse, 0xffa60000u);
    // Still inside: the answer stays 1, but no change is flagged and no second sound plays.
    EXPECT_EQ(minus.Hover(211, 320, sound.set()), 1);
    EXPECT_EQ(minus.HasHoverChanged(), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(minus.Hover(100, 100, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(minus.vertices[0].diffuse, 0xffc8c8c8u);

    minus.Hover(210, 320, sound.set());
    minus.SetEnabled(1);  // no change: the hover state stays
    EXPECT_EQ(minus.IsHovered(), 1);
    // Disabling drops the hover and restores the idle colour at once, without another Hover call.
    minus.SetEnabled(0);
    EXPECT_EQ(minus.IsHovered(), 0);
    EXPECT_EQ(minus.vertices[0].diffuse, 0xffc8c8c8u);
    EXPECT_EQ(minus.HitTest(210, 320), 0);
}
