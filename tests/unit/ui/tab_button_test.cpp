// The settings screen's tab buttons on a recording fake device: the fade in
// over a third of a second, toggling through transparent, and a delayed fade.
#include <gtest/gtest.h>

#include "app/records.h"
#include "platform/win32.h"
#include "tests/support/recording_device.h"
#include "tests/support/sprite_checks.h"
#include "tests/support/ui_fakes.h"
#include "ui/tab_button.h"

namespace {

const DWORD kT0 = 50000;

}  // namespace

TEST(SettingsTab, FadesInOverAThirdOfASecondAndTogglesThroughTransparent) {
    CTabButton tab;
    PopIconLayoutRecord layout = {2, 2, 56, 56, 60, 2, 56, 56, 0, 70, 0};
    tab.Init(640, 480, layout, 0);
    EXPECT_EQ(SpriteAlpha(tab.images[0]), 0);
    tab.Update(kT0);
    EXPECT_EQ(SpriteAlpha(tab.images[0]), 0);
    // Hit tests use image 0's quad, also while transparent; edges included.
    EXPECT_TRUE(tab.HitTest(0, 70));
    EXPECT_TRUE(tab.HitTest(56, 126));
    EXPECT_FALSE(tab.HitTest(56.5f, 100));

    tab.FadeIn(kT0, 0);
    tab.Update(kT0 + 150);
    EXPECT_EQ(SpriteAlpha(tab.images[0]), 127);
    tab.FadeIn(kT0 + 150, 0);  // ignored while fading in
    tab.Toggle(kT0 + 150);     // ignored while fading
    tab.Update(kT0 + 300);
    EXPECT_EQ(tab.GetState(), TabIdle);
    EXPECT_EQ(SpriteAlpha(tab.images[0]), 255);

    tab.Toggle(kT0 + 1000);
    tab.Update(kT0 + 1150);
    EXPECT_EQ(tab.GetShownImage(), 0);
    EXPECT_EQ(SpriteAlpha(tab.images[0]), 127);
    tab.Update(kT0 + 1300);
    EXPECT_EQ(tab.GetShownImage(), 1);
    EXPECT_EQ(SpriteAlpha(tab.images[1]), 0);
    tab.Update(kT0 + 1450);
    EXPECT_EQ(SpriteAlpha(tab.images[1]), 127);
    tab.Update(kT0 + 1600);
    EXPECT_EQ(tab.GetState(), TabIdle);
    EXPECT_EQ(SpriteAlpha(tab.images[1]), 255);

    RecordingDevice device;
    tab.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].u, 60.0f / 511.0f);
}

TEST(SettingsTab, ADelayedFadeInWaitsFirst) {
    CTabButton tab;
    PopIconLayoutRecord layout = {2, 60, 56, 56, 60, 60, 56, 56, 0, 127, 0};
    tab.Init(640, 480, layout, 0);
    tab.FadeIn(kT0, 200);
    tab.Update(kT0 + 100);
    EXPECT_EQ(tab.GetState(), TabWaiting);
    EXPECT_EQ(tab.GetFadeValue(), 0.0f);
    tab.Update(kT0 + 350);  // 150 ms past the wait
    EXPECT_EQ(tab.GetState(), TabFadingIn);
    EXPECT_EQ(SpriteAlpha(tab.images[0]), 127);
}
