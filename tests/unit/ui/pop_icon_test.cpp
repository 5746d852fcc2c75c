// Pop icon timing (pop in 125 ms, out 62.5 ms, flips), its hit test and hover
// flags.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/pop_icon.h"

namespace {

// The faces are 56 x 56 pictures at (2, 2) and (60, 2) on the sheet. On screen the icon covers
// 100..156 by 50..106, which the centre and edge checks below rely on.
const PopIconLayoutRecord kLayout = {2, 2, 56, 56, 60, 2, 56, 56, 100, 50, 0};

// Measures the face being shown, so it stays right across a flip. The sprite is a strip: vertex 1
// is the top right corner and vertex 2 the bottom left.
float ShownWidth(const CPopIcon& icon) {
    const CSprite& s = icon.images[icon.shownImage];
    return s.vertices[1].x - s.vertices[0].x;
}
float ShownHeight(const CPopIcon& icon) {
    const CSprite& s = icon.images[icon.shownImage];
    return s.vertices[2].y - s.vertices[0].y;
}

// Axis 0 makes the pop change the width and axis 1 the height. The base is the index of the
// picture shown at rest.
CPopIcon MakeIcon(int axis = 0, int base = 0) {
    CPopIcon icon;
    icon.Init(640, 480, kLayout, 0xffffffff, axis, base, 511, 511);
    return icon;
}

CPopIcon ShownIcon() {
    CPopIcon icon = MakeIcon();
    icon.Show(0, 0);
    // 200 is past the 125 ms growth, so the icon is full size and idle. Flip needs that, being
    // ignored during an animation.
    icon.Update(200);
    return icon;
}

}  // namespace

TEST(UiPopIcon, StartsHiddenIdleEnabled) {
    CPopIcon icon = MakeIcon();
    EXPECT_FLOAT_EQ(icon.GetScale(), 0.0f);
    EXPECT_FLOAT_EQ(ShownWidth(icon), 0.0f);
    EXPECT_FLOAT_EQ(ShownHeight(icon), 56.0f);
    EXPECT_FALSE(icon.IsAnimating());
    EXPECT_TRUE(icon.IsEnabled());
    EXPECT_FALSE(icon.IsFlipped());
    // Collapsed to its vertical centre line.
    EXPECT_FLOAT_EQ(icon.images[0].vertices[0].x, 128.0f);
}

TEST(UiPopIcon, PopInTakes125MsLinearlyAboutTheCentre) {
    CPopIcon icon = MakeIcon();
    icon.Show(1000, 0);
    const struct {
        DWORD now;
        float scale;
        bool animating;
    } steps[] = {{1025, 0.2f, true}, {1050, 0.4f, true}, {1100, 0.8f, true}, {1124, 0.992f, true},
                 {1125, 1.0f, false}};
    // The scale is the time since Show over 125, so 25 ms gives 0.2 and 124 ms gives 0.992.
    // Updates come at uneven steps, and the sum must not depend on them.
    for (const auto& s : steps) {
        icon.Update(s.now);
        EXPECT_NEAR(icon.GetScale(), s.scale, 1e-4) << s.now;
        EXPECT_NEAR(ShownWidth(icon), 56.0f * s.scale, 1e-3) << s.now;
        EXPECT_EQ(icon.IsAnimating(), s.animating) << s.now;
    }
    EXPECT_FLOAT_EQ(icon.images[0].vertices[0].x, 100.0f);
    EXPECT_FLOAT_EQ(ShownHeight(icon), 56.0f);
}

TEST(UiPopIcon, PopOutTakes62AndAHalfMs) {
    CPopIcon icon = ShownIcon();
    icon.Hide(1000, 0);
    icon.Update(1031);
    EXPECT_NEAR(icon.GetScale(), 1.0f - 31.0f / 62.5f, 1e-4);
    // 62 of 62.5 ms leaves a scale of 0.008, so the icon still counts as animating. One
    // millisecond later the step would pass zero and is held there.
    icon.Update(1062);
    EXPECT_TRUE(icon.IsAnimating());
    EXPECT_NEAR(icon.GetScale(), 1.0f - 62.0f / 62.5f, 1e-4);
    icon.Update(1063);
    EXPECT_FALSE(icon.IsAnimating());
    EXPECT_FLOAT_EQ(icon.GetScale(), 0.0f);
    EXPECT_FLOAT_EQ(ShownWidth(icon), 0.0f);
}

TEST(UiPopIcon, VerticalIconAnimatesItsHeight) {
    CPopIcon icon = MakeIcon(1);
    EXPECT_FLOAT_EQ(ShownWidth(icon), 56.0f);
    EXPECT_FLOAT_EQ(ShownHeight(icon), 0.0f);
    icon.Show(0, 0);
    icon.Update(50);
    EXPECT_NEAR(ShownHeight(icon), 56.0f * 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(ShownWidth(icon), 56.0f);
}

TEST(UiPopIcon, DelayedShowWaitsThenCountsTheOverrunAsGrowth) {
    CPopIcon icon = MakeIcon();
    icon.Show(0, 190);
    for (DWORD t = 20; t < 200; t += 20) {
        icon.Update(t);
        EXPECT_EQ(icon.state, PopIconWaiting) << t;
        EXPECT_FLOAT_EQ(icon.GetScale(), 0.0f) << t;
    }
    // The wait ended at 190, so the 10 ms beyond it already count as growth. The end then falls at
    // 190 + 125 = 315, however late the update that noticed it.
    icon.Update(200);
    EXPECT_EQ(icon.state, PopIconGrowing);
    EXPECT_NEAR(icon.GetScale(), 10.0f / 125.0f, 1e-5);
    EXPECT_FLOAT_EQ(ShownWidth(icon), 0.0f);  // the sprites wait for the next update
    icon.Update(220);
    EXPECT_NEAR(icon.GetScale(), 30.0f / 125.0f, 1e-5);
    EXPECT_NEAR(ShownWidth(icon), 56.0f * 30.0f / 125.0f, 1e-3);
    icon.Update(315);
    EXPECT_FALSE(icon.IsAnimating());
}

TEST(UiPopIcon, ShowIsIgnoredWhileWaitingOrGrowingAndTurnsAShrinkAround) {
    CPopIcon waiting = MakeIcon();
    waiting.Show(0, 100);
    // Had this call been taken, the icon would be growing by 90 instead of waiting until 100.
    waiting.Show(50, 0);  // ignored: still waiting for the first
    waiting.Update(90);
    EXPECT_EQ(waiting.state, PopIconWaiting);

    CPopIcon growing = MakeIcon();
    growing.Show(0, 0);
    growing.Update(50);
    growing.Show(50, 500);  // ignored: no wait begins
    // 100 of 125 ms gives 0.8, which shows that the second Show neither paused nor restarted the
    // growth.
    growing.Update(100);
    EXPECT_NEAR(growing.GetScale(), 0.8f, 1e-4);

    // Half-way through a flip's shrink the base face comes back at the same size.
    CPopIcon flipping = ShownIcon();
    // The shrink is at 1 - 31 / 62.5 = 0.504 when Show arrives. Growth goes on from there, and 25
    // ms more add 0.2 for 0.704.
    flipping.Flip(1000, 0);
    flipping.Update(1031);
    const float s = flipping.GetScale();
    flipping.Show(1031, 0);
    EXPECT_EQ(flipping.shownImage, 0);
    EXPECT_NEAR(ShownWidth(flipping), 56.0f * s, 1e-3);
    flipping.Update(1056);
    EXPECT_NEAR(flipping.GetScale(), s + 0.2f, 1e-4);
    flipping.Update(2000);
    EXPECT_FALSE(flipping.IsFlipped());
    EXPECT_FLOAT_EQ(flipping.GetScale(), 1.0f);
}

TEST(UiPopIcon, FlipShrinksSwapsAndGrowsIn187AndAHalfMs) {
    CPopIcon icon = ShownIcon();
    icon.Flip(1000, 400);  // the delay does not hold it back
    icon.Update(1062);
    EXPECT_EQ(icon.shownImage, 0);
    // The shrink ends at 1062.5, so this update swaps the faces and leaves the scale at 0. Unlike
    // the end of a delay, the overrun is not counted as growth, which runs from 1063 to 1188.
    icon.Update(1063);
    EXPECT_EQ(icon.shownImage, 1);
    EXPECT_TRUE(icon.IsFlipped());
    EXPECT_EQ(icon.state, PopIconGrowing);
    EXPECT_FLOAT_EQ(icon.GetScale(), 0.0f);
    icon.Update(1187);
    EXPECT_TRUE(icon.IsAnimating());
    icon.Update(1188);
    EXPECT_FALSE(icon.IsAnimating());
    EXPECT_FLOAT_EQ(ShownWidth(icon), 56.0f);

    // Hiding keeps the face that was showing. The Flip during the hide must be dropped, or the
    // icon would end on its base face.
    icon.Hide(1200, 0);
    icon.Flip(1210, 0);  // animating: ignored
    icon.Update(1300);
    EXPECT_TRUE(icon.IsFlipped());

    // The second flip brings the base face back.
    icon.Flip(1300, 0);
    // Two updates are needed: the first ends the shrink and swaps the faces, and the next does the
    // growth.
    icon.Update(1400);
    icon.Update(1600);
    EXPECT_FALSE(icon.IsFlipped());
}

TEST(UiPopIcon, BaseImageOneShowsTheSecondPicture) {
    CPopIcon icon = MakeIcon(0, 1);
    icon.Show(0, 0);
    icon.Update(125);
    EXPECT_EQ(icon.shownImage, 1);
    // Flipped means showing a face other than the base, not showing picture 1.
    EXPECT_FALSE(icon.IsFlipped());
    RecordingDevice device;
    icon.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].type, D3DPT_TRIANGLESTRIP);
    EXPECT_NEAR(device.draws[0].vertices[0].u, 60.0f / 511.0f, 1e-6);
}

TEST(UiPopIcon, AnUpdateWithoutProgressKeepsTheStartTime) {
    CPopIcon icon = MakeIcon();
    icon.Show(100, 0);
    icon.Update(100);
    EXPECT_EQ(icon.startTime, 100u);
    EXPECT_FLOAT_EQ(icon.GetScale(), 0.0f);
    icon.Update(150);
    // The start time moves up to each update that makes progress, and the scale adds up the steps.
    // A second update at 150 has no time to add and must change nothing.
    EXPECT_EQ(icon.startTime, 150u);
    icon.Update(150);
    EXPECT_EQ(icon.startTime, 150u);
    EXPECT_NEAR(icon.GetScale(), 0.4f, 1e-5);
}

TEST(UiPopIcon, HitTestIncludesBothEdgesAndIgnoresTheAnimation) {
    CPopIcon icon = MakeIcon();  // hidden
    const struct {
        float x, y;
        int hit;
    } points[] = {{100, 50, 1}, {156, 106, 1}, {128, 80, 1}, {99.9f, 60, 0}, {156.1f, 60, 0},
                  {120, 49.9f, 0}, {120, 106.1f, 0}};
    // The icon is still hidden and drawn with no width, yet the whole resting box answers, both
    // edges included.
    for (const auto& p : points) EXPECT_EQ(icon.HitTest(p.x, p.y), p.hit) << p.x << "," << p.y;

    CPopIcon big;
    big.Init(1280, 960, kLayout, 0xffffffff, 0, 0, 511, 511);
    // At twice the base size the box is 200..312 by 100..212, so 312 is its last column and 313 is
    // outside.
    EXPECT_EQ(big.HitTest(312, 212), 1);
    EXPECT_EQ(big.HitTest(313, 150), 0);
}

TEST(UiPopIcon, HoverFlagsAndDisabledIcon) {
    CPopIcon icon = MakeIcon();
    EXPECT_EQ(icon.HitTest(120, 60), 1);
    // The flag compares the latest hit test with the one before, so it is set on entering and on
    // leaving and clears while the pointer stays.
    EXPECT_EQ(icon.HasHoverChanged(), 1);
    EXPECT_EQ(icon.HitTest(121, 60), 1);
    EXPECT_EQ(icon.HasHoverChanged(), 0);
    EXPECT_EQ(icon.HitTest(10, 10), 0);
    EXPECT_EQ(icon.HasHoverChanged(), 1);
    EXPECT_EQ(icon.HitTest(120, 60), 1);

    // Disabled: never hovered, and the change flag is left as it was.
    icon.HitTest(121, 60);
    icon.SetEnabled(0);
    // The hit test before disabling left the pointer inside with the change flag at 0. Now the
    // hover is dropped without raising the flag, so a caller watching only the flag does not learn
    // of it.
    EXPECT_EQ(icon.HitTest(120, 60), 0);
    EXPECT_EQ(icon.hovered, 0);
    EXPECT_EQ(icon.HasHoverChanged(), 0);
}
