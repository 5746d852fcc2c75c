// The tank setup screen's light choice: its layout, and the caption its
// captioned choices show only while the second face shows.
#include <gtest/gtest.h>

#include "tests/support/ui_fakes.h"
#include "ui/aeration_choice.h"
#include "ui/light_choice.h"

namespace {

BYTE Alpha(DWORD c) { return (BYTE)(c >> 24); }

class SetupWidgets : public UiSoundTest {};

}  // namespace

TEST_F(SetupWidgets, LightLayoutFollowsItsTable) {
    CLightChoice light;
    light.Init(640, 480, 1);
    EXPECT_FLOAT_EQ(light.icon.images[0].position.x, 57);
    EXPECT_FLOAT_EQ(light.caption.vertices[0].y, 205);
    EXPECT_FLOAT_EQ(light.caption.vertices[0].u, 234.0f / 511);
    EXPECT_FLOAT_EQ(light.caption.vertices[3].x, 113);
}

TEST_F(SetupWidgets, CaptionShowsOnlyWhileTheSecondFaceShows) {
    CAerationChoice air;
    CLightChoice light;
    air.Init(640, 480, 2);
    light.Init(640, 480, 0);
    struct Target {
        CPopIcon* icon;
        CSprite* caption;
        std::function<void(DWORD)> update;
    } targets[] = {{&air.icon, &air.caption, [&](DWORD t) { air.Update(t); }},
                   {&light.icon, &light.caption, [&](DWORD t) { light.Update(t); }}};
    for (Target& t : targets) {
        auto alpha = [&] { return Alpha(t.caption->vertices[0].diffuse); };
        t.icon->Show(0, 0);
        t.update(200);
        EXPECT_EQ(alpha(), 0);  // full on the first face: still clear
        t.icon->Flip(200, 0);
        t.update(300);  // shrunk, swapped, growing on the second face
        t.update(500);
        EXPECT_TRUE(t.icon->IsFlipped());
        EXPECT_EQ(alpha(), 255);
        t.icon->Flip(500, 0);
        t.update(531);  // half shrunk: the caption sinks with it
        EXPECT_GT(alpha(), 100);
        EXPECT_LT(alpha(), 160);
        t.update(600);
        t.update(800);
        EXPECT_FALSE(t.icon->IsFlipped());
        EXPECT_EQ(alpha(), 0);
    }
}
