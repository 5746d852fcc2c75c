// Dialog buttons: the layout of both sides, and drawing, hover and clicks
// only while enabled.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/dialog_button.h"

namespace {

class UiButtons : public UiSoundTest {};

}  // namespace

TEST(UiDialogButton, LayoutOfBothSides) {
    CDialogButton yes, no;
    // The third argument picks the side and the last one the colours: 2 gives this button
    // 0xd7a0a0, while 0 gives 0xdacfda in the next test.
    yes.Build(640, 480, 0, 2);
    no.Build(640, 480, 1, 2);
    EXPECT_FALSE(yes.IsEnabled());
    EXPECT_FLOAT_EQ(yes.vertices[0].x, 11.0f);
    EXPECT_FLOAT_EQ(yes.vertices[3].x, 71.0f);
    EXPECT_FLOAT_EQ(yes.vertices[3].y, 468.0f);
    EXPECT_FLOAT_EQ(no.vertices[0].x, 103.0f);
    EXPECT_EQ(yes.vertices[0].diffuse, 0xffd7a0a0u);
    EXPECT_EQ(yes.outline.vertices[0].diffuse, 0xffa60000u);  // the frame shows the hover colour
    EXPECT_FLOAT_EQ(yes.label.vertices[0].x, 29.0f);
    EXPECT_FLOAT_EQ(yes.label.vertices[0].y, 452.0f);
    // Both labels come from one sheet, in rows 16 texels apart: v 212 for yes and 228 for no.
    EXPECT_NEAR(yes.label.vertices[0].u, 414 / 511.0f, 1e-6);
    EXPECT_NEAR(yes.label.vertices[0].v, 212 / 511.0f, 1e-6);
    EXPECT_FLOAT_EQ(no.label.vertices[0].x, 122.0f);
    EXPECT_NEAR(no.label.vertices[0].v, 228 / 511.0f, 1e-6);
    // This flag picks the click sound: Decide when it is 1, Refuse when it is 0.
    EXPECT_EQ(yes.decideSide, 1);
    EXPECT_EQ(no.decideSide, 0);
}

TEST_F(UiButtons, DialogButtonDrawsHoversAndClicksOnlyWhenEnabled) {
    CDialogButton yes;
    yes.Build(640, 480, 0, 0);
    RecordingDevice device;
    IDirect3DTexture8* sheet = reinterpret_cast<IDirect3DTexture8*>(&device);  // only compared

    // Disabled: draws nothing, keeps its flag, plays nothing.
    yes.Draw(&device, sheet);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(yes.Hover(30, 455, sound.set()), 0);
    EXPECT_EQ(yes.Click(30, 455, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");

    yes.SetEnabled(1);
    EXPECT_EQ(yes.Hover(30, 455, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Hover");
    // The mask leaves out the alpha byte, so only the colour is compared.
    EXPECT_EQ(yes.vertices[0].diffuse & 0xffffff, 0x50005au);
    EXPECT_EQ(yes.Hover(31, 455, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(yes.Hover(300, 300, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(yes.vertices[0].diffuse & 0xffffff, 0xdacfdau);
    EXPECT_EQ(yes.Click(11, 448, sound.set()), 1);  // edges included
    EXPECT_EQ(sound.Take(), "Decide");
    // A click needs no change of state to sound: a repeat at the same point plays Decide again,
    // unlike Hover.
    EXPECT_EQ(yes.Click(11, 448, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");

    // Disabled again: the last hovered flag is cleared by SetEnabled and then kept.
    yes.Hover(30, 455, sound.set());
    sound.Take();
    yes.SetEnabled(0);
    EXPECT_EQ(yes.hovered, 0);
    EXPECT_EQ(yes.vertices[0].diffuse & 0xffffff, 0xdacfdau);
    yes.SetEnabled(1);
    yes.Hover(30, 455, sound.set());
    sound.Take();
    // Writing the field directly bypasses SetEnabled, which would clear the hover. A disabled
    // Hover returns the stored flag without testing the point, hence 1 for a pointer far outside.
    yes.enabled = 0;  // as if disabled with the pointer inside
    EXPECT_EQ(yes.Hover(300, 300, sound.set()), 1);

    yes.enabled = 1;
    yes.Draw(&device, sheet);
    // The earlier disabled Draw recorded nothing, so all six come from this call. The order
    // matters: the untextured face goes first, then the four edges, and the label last with the
    // sheet.
    ASSERT_EQ(device.draws.size(), 6u);  // face, four edges, label
    EXPECT_EQ(device.draws[0].textures[0], nullptr);
    EXPECT_EQ(device.draws[4].textures[0], nullptr);
    EXPECT_EQ(device.draws[5].textures[0], static_cast<IDirect3DBaseTexture8*>(sheet));

    CDialogButton no;
    no.Build(640, 480, 1, 3);
    no.SetEnabled(1);
    // The no button starts at x 103, so x 120 is inside it. No Hover came first: Click tests the
    // point itself.
    EXPECT_EQ(no.Click(120, 455, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Refuse");
    EXPECT_EQ(no.vertices[0].diffuse & 0xffffff, 0xd64500u);
}
