// The tank setup screen's background choice: its layout, and the pop choice
// its sibling choices share: the sounds of hover and press, and a busy icon
// that does not flip.
#include <gtest/gtest.h>

#include "tests/support/ui_fakes.h"
#include "ui/aeration_choice.h"
#include "ui/background_choice.h"
#include "ui/light_choice.h"

namespace {

class SetupWidgets : public UiSoundTest {};

}  // namespace

TEST_F(SetupWidgets, BackgroundLayoutFollowsItsTable) {
    CBackgroundChoice bg;
    bg.Init(640, 480, 4);
    EXPECT_FLOAT_EQ(bg.icon.images[0].position.x, 57);
    EXPECT_FLOAT_EQ(bg.icon.images[0].position.y, 298);
    // Image 1 is the icon's second face; its texel corner (222, 252) is divided by 511 to give
    // texture coordinates.
    EXPECT_FLOAT_EQ(bg.icon.images[1].vertices[0].u, 222.0f / 511);
    EXPECT_FLOAT_EQ(bg.icon.images[1].vertices[0].v, 252.0f / 511);
    EXPECT_FLOAT_EQ(bg.icon.GetScale(), 0.0f);  // hidden until shown
}

TEST_F(SetupWidgets, HoverPlaysWindowOnEnteringOnlyAndHiddenIconsAnswer) {
    CBackgroundChoice bg;
    CAerationChoice air;
    CLightChoice light;
    bg.Init(640, 480, 0);     // (0, 241) 56 x 56
    air.Init(640, 480, 0);    // (57, 70) 57 x 57
    light.Init(640, 480, 0);  // (0, 184) 56 x 56
    // The three choices are separate types, so each probe wraps its Hover in a lambda and one loop
    // can hold them all to the same rules.
    struct Probe {
        const char* name;
        std::function<int(float, float)> hover;
        float inX, inY;
    } probes[] = {
        {"background", [&](float x, float y) { return bg.Hover(x, y, sound.set()); }, 20, 260},
        {"aeration", [&](float x, float y) { return air.Hover(x, y, sound.set()); }, 80, 90},
        {"light", [&](float x, float y) { return light.Hover(x, y, sound.set()); }, 20, 200},
    };
    // None of the icons has been shown, so their scale is still 0; the hit area must not depend on
    // it.
    for (Probe& p : probes) {
        EXPECT_EQ(p.hover(p.inX, p.inY), 1) << p.name;
        EXPECT_EQ(sound.Take(), "Window") << p.name;
        // One pixel further is still inside: the return value reports the hit, while the sound
        // marks only the entry.
        EXPECT_EQ(p.hover(p.inX + 1, p.inY + 1), 1) << p.name;
        EXPECT_EQ(sound.Take(), "") << p.name;
        // This point is outside all three icons. Leaving is silent but must clear the hover, or
        // the re-entry below would play nothing.
        EXPECT_EQ(p.hover(600, 10), 0) << p.name;
        EXPECT_EQ(sound.Take(), "") << p.name;
        EXPECT_EQ(p.hover(p.inX, p.inY), 1) << p.name;
        EXPECT_EQ(sound.Take(), "Window") << p.name;
    }
}

TEST_F(SetupWidgets, ClickOnABusyIconPlaysDecideButDoesNotFlip) {
    CBackgroundChoice bg;
    bg.Init(640, 480, 0);
    bg.icon.Show(1000, 0);
    bg.icon.Update(1060);  // still popping in
    // The 1 means that the icon was hit, not that it flipped.
    EXPECT_EQ(bg.Click(20, 260, sound.set(), 1060), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(bg.icon.state, PopIconGrowing);
    // By 1200 the growth is over and the icon is unflipped: the earlier click was dropped, not
    // kept for later.
    bg.icon.Update(1200);
    EXPECT_FALSE(bg.icon.IsFlipped());

    // Idle: the click flips it.
    EXPECT_EQ(bg.Click(20, 260, sound.set(), 1200), 1);
    EXPECT_EQ(bg.icon.state, PopIconShrinking);
    // A miss returns 0 and adds no sound, so the Decide read next belongs to the click before it.
    EXPECT_EQ(bg.Click(300, 300, sound.set(), 1200), 0);
    EXPECT_EQ(sound.Take(), "Decide");
}
