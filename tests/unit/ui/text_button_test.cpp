// Text buttons: enabled from the start, their colour by hovered flag kept
// across disabling, and the sounds of each move and press.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/text_button.h"

namespace {

class UiButtons : public UiSoundTest {};

}  // namespace

TEST_F(UiButtons, TextButtonStartsEnabledAndKeepsItsColourAcrossDisabling) {
    CTextButton decide;
    decide.Build(640, 480, 0, 1);
    EXPECT_TRUE(decide.IsEnabled());
    EXPECT_FLOAT_EQ(decide.vertices[0].x, 12.0f);
    // The text sits 7 units in from this button's left edge, and 8 in from the other's.
    EXPECT_FLOAT_EQ(decide.text.vertices[0].x, 19.0f);
    EXPECT_NEAR(decide.text.vertices[0].u, 337 / 511.0f, 1e-6);
    EXPECT_NEAR(decide.text.vertices[0].v, 145 / 511.0f, 1e-6);
    EXPECT_EQ(decide.vertices[0].diffuse, 0xffe5936du);

    CTextButton undo;
    undo.Build(640, 480, 1, 0);
    EXPECT_FLOAT_EQ(undo.vertices[0].x, 103.0f);
    EXPECT_FLOAT_EQ(undo.text.vertices[0].x, 111.0f);
    // The second caption's texels begin 14 rows below the first one's 145.
    EXPECT_NEAR(undo.text.vertices[0].v, 159 / 511.0f, 1e-6);

    // Entering plays the sound and switches to the hover colour; the masks below leave alpha out
    // of the comparison.
    EXPECT_EQ(decide.Hover(20, 450, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Hover");
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xd64500u);
    EXPECT_EQ(decide.Hover(21, 450, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "");

    // Disabled while hovered: Hover and Click return 0 without a sound at a point that hit before,
    // and Draw issues nothing, neither button nor text.
    decide.SetEnabled(0);
    EXPECT_EQ(decide.Hover(21, 450, sound.set()), 0);
    EXPECT_EQ(decide.Click(21, 450, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    RecordingDevice device;
    decide.Draw(&device, nullptr);
    EXPECT_TRUE(device.draws.empty());

    // Re-enabled: the hover colour stays until the hovered flag changes.
    decide.SetEnabled(1);
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xd64500u);
    EXPECT_EQ(decide.Hover(22, 450, sound.set()), 1);
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xd64500u);
    // Leaving changes the flag, and that is what brings the normal colour back.
    EXPECT_EQ(decide.Hover(200, 200, sound.set()), 0);
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xe5936du);

    // x = 72 still hits and 73 does not; the miss plays nothing.
    EXPECT_EQ(decide.Click(72, 468, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xe5936du);  // a click leaves the colour
    EXPECT_EQ(decide.Click(73, 468, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
}
