// The corner button: hover, click and the glow's pulse and fade, disabled,
// and its area on either side.
#include <gtest/gtest.h>

#include "media/corner_button.h"
#include "media/sound_set.h"
#include "tests/support/media2d_fakes.h"

namespace {

TEST(Media2dCornerButton, HoverClickAndDisabled) {
    CSoundSet silent;  // never initialised: plays nothing
    CCornerButton b;
    const DWORD colors[2] = {0xFF808080, 0xFFFFFF00};
    b.Init(1024, 768, Media2dLayout(0, 0, 100, 40, 500, 420), Media2dLayout(0, 50, 100, 40, 500, 420), colors);
    EXPECT_FLOAT_EQ(b.area.left, 768);
    b.Show(0);
    EXPECT_FLOAT_EQ(b.face.GetPhase(), 0.0f);

    EXPECT_EQ(b.Hover(800, 700, &silent, 100), 1);
    EXPECT_EQ(b.changed, 1);
    EXPECT_EQ(b.glow.state, FadeStatePulse);
    // Still inside the area, so the result stays 1 but changed drops to 0: it marks the call on
    // which hovering begins, not every hovering call.
    EXPECT_EQ(b.Hover(810, 700, &silent, 120), 1);
    EXPECT_EQ(b.changed, 0);
    EXPECT_EQ(b.Click(810, 700, &silent, 130), 1);

    b.glow.Update(820);  // pulse phase 0.72 (started at 100)
    // The glow is brought up to 820 first, so leaving starts the fade from the pulse's current
    // 0.72 instead of jumping to full or zero.
    EXPECT_EQ(b.Hover(10, 10, &silent, 820), 0);
    EXPECT_EQ(b.glow.state, FadeStateOut);
    EXPECT_NEAR(b.glow.GetPhase(), 0.72f, 1e-5f);

    b.SetEnabled(0);
    // Taken after disabling, so the comparison below shows that hovering and clicking leave the
    // disabled colour alone.
    DWORD face = b.face.vertices[0].diffuse;
    EXPECT_EQ(b.Hover(800, 700, &silent, 900), 0);
    EXPECT_EQ(b.Click(800, 700, &silent, 900), 0);
    EXPECT_EQ(b.hovered, 0);
    EXPECT_EQ(b.face.vertices[0].diffuse, face);

    CCornerButton left;
    left.Init(640, 480, Media2dLayout(0, 0, 100, 40, 20, 420), Media2dLayout(0, 0, 100, 40, 20, 420), colors);
    // The area reaches the screen edge although the layout starts at x = 20.
    EXPECT_TRUE(left.area.Contains(0, 410));
    EXPECT_FALSE(left.area.Contains(160, 420));
}

}  // namespace
