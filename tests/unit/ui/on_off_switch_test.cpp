// The settings screen's on/off switch on a recording fake device: nothing
// until opened, the right half's slide over a second, clicks that choose a
// half only while highlighted, and the resting display's fade.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/recording_device.h"
#include "tests/support/sprite_checks.h"
#include "tests/support/ui_fakes.h"
#include "ui/on_off_switch.h"

namespace {

const DWORD kT0 = 50000;

}  // namespace

TEST(SettingsSwitch, NothingShowsUntilOpenedThenTheRightHalfSlidesOutOverOneSecond) {
    COnOffSwitch sw;
    sw.Build(1024, 768, D3DXVECTOR3(57, 70, 0), 1, 0, 0);
    RecordingDevice device;
    sw.Draw(&device, nullptr);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(sw.GetState(), 1);
    EXPECT_EQ(SpriteRgb(sw.labels[0]), 0xffdc00u);  // the chosen half in yellow
    EXPECT_EQ(SpriteRgb(sw.labels[1]), 0xdacfdau);

    const float left = 57.0f * 1024 / 640;
    sw.Open(kT0);
    sw.SetHighlight(1);
    sw.Update(kT0 + 250);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, left + 91.2f * 0.25f, 1e-3);
    sw.Update(kT0 + 500);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, left + 45.6f, 1e-3);
    EXPECT_EQ(SpriteAlpha(sw.leftSquare), 255);  // the pair has faded in
    EXPECT_EQ(sw.slideState, SwitchSlideOpening);
    sw.Update(kT0 + 1100);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, left + 91.2f, 1e-3);
    EXPECT_NEAR(sw.labels[1].vertices[0].x - sw.labels[0].vertices[0].x, 91.2f, 1e-3);
    EXPECT_EQ(sw.slideState, SwitchSlideIdle);
    EXPECT_EQ(SpriteRgb(sw.rightSquare), 0x50005au);
}

TEST(SettingsSwitch, ClicksChooseAHalfOnlyWhileHighlighted) {
    UiSoundProbe sound;
    ASSERT_TRUE(sound.ok());
    COnOffSwitch sw;
    sw.Build(640, 480, D3DXVECTOR3(57, 70, 0), 1, 0, 0);
    sw.Open(kT0);
    sw.Update(kT0 + 500);  // right square half way: x 85.5 .. 141.5
    const float rightX = 57 + 28.5f + 40, y = 100;

    EXPECT_EQ(sw.Click(rightX, y, sound.set()), 0);  // highlight 0
    EXPECT_EQ(sound.Take(), "");

    sw.SetHighlight(1);
    EXPECT_EQ(sw.Click(57 + 57 + 40 + 20, y, sound.set()), 0);  // beyond where it is drawn now
    EXPECT_EQ(sw.Click(rightX, y, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(sw.GetState(), 0);
    EXPECT_EQ(SpriteRgb(sw.labels[1]), 0xffdc00u);
    EXPECT_EQ(SpriteRgb(sw.labels[0]), 0xdacfdau);

    // The chosen half again: a hit with the sound, and no colour changes.
    EXPECT_EQ(sw.Click(rightX, y, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(sw.GetState(), 0);
    EXPECT_EQ(SpriteRgb(sw.labels[1]), 0xffdc00u);

    // Closing shows the chosen value at rest: its label in the dark ink on the pale square.
    sw.Update(kT0 + 1000);
    sw.Close(kT0 + 1000);
    sw.Update(kT0 + 2000);
    EXPECT_EQ(sw.slideState, SwitchSlideIdle);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, 57.0f, 1e-3);
    EXPECT_EQ(sw.valueLabels[1].vertices[0].diffuse, 0xff2a0045u);
    EXPECT_EQ(sw.valueBack.vertices[0].diffuse, 0xffdacfdau);
    EXPECT_EQ(SpriteAlpha(sw.leftSquare), 0);
    RecordingDevice device;
    sw.Draw(&device, nullptr);
    // Both squares (faded out, phase 1), the value back, both labels, the value label.
    ASSERT_EQ(device.draws.size(), 6u);
    EXPECT_EQ(device.draws[2].vertices[0].diffuse, 0xffdacfdau);
    EXPECT_EQ(device.draws[5].vertices[0].diffuse, 0xff2a0045u);
    EXPECT_FLOAT_EQ(device.draws[5].vertices[0].u, 148.0f / 511.0f);  // the "OFF" picture at label 0's place
    EXPECT_FLOAT_EQ(device.draws[5].vertices[0].x, 57.0f + 14.0f);
}

TEST(SettingsSwitch, ShowValueFadesInTheRestingDisplayWithoutASlide) {
    COnOffSwitch sw;
    sw.Build(640, 480, D3DXVECTOR3(57, 298, 0), 0, 0, 1);  // window mode, windowed
    EXPECT_EQ(sw.GetState(), 0);
    sw.ShowValue(kT0);
    sw.Update(kT0 + 500);
    EXPECT_EQ(sw.slideState, SwitchSlideShowingValue);
    EXPECT_EQ(SpriteAlpha(sw.valueBack), 255);
    EXPECT_EQ(SpriteAlpha(sw.valueLabels[1]), 255);
    EXPECT_EQ(SpriteAlpha(sw.leftSquare), 0);
    EXPECT_FLOAT_EQ(sw.valueLabels[1].vertices[0].y, 298.0f + 14.0f);
    EXPECT_FLOAT_EQ(sw.valueLabels[1].vertices[0].v, 272.0f / 511.0f);
}
