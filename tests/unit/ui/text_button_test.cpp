// Outline, dialog, text and arrow buttons: layout, inclusive hit tests, hover
// flags, colours by hovered flag, and which sound each move or press plays.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/arrow_button.h"
#include "ui/dialog_button.h"
#include "ui/rect_outline.h"
#include "ui/text_button.h"

namespace {

class UiButtons : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sound.ok()); }
    UiSoundProbe sound;
};

}  // namespace

TEST(UiRectOutline, EdgesAreOneUnitWideAndTheSidesCoverTheBottomCorners) {
    CRectOutline o;
    o.Build(1280, 960, 60, 20, 11, 448, 0.5f, 0xff50005a);
    // top, right, bottom, left: left, right, top, bottom in pixels (2 per unit)
    const float quads[4][4] = {{22, 142, 896, 898}, {142, 144, 896, 938}, {22, 142, 936, 938}, {22, 24, 896, 938}};
    for (int q = 0; q < 4; ++q) {
        const ScreenVertex* v = o.vertices + 4 * q;
        EXPECT_FLOAT_EQ(v[0].x, quads[q][0]) << q;
        EXPECT_FLOAT_EQ(v[1].x, quads[q][1]) << q;
        EXPECT_FLOAT_EQ(v[2].x, quads[q][0]) << q;
        EXPECT_FLOAT_EQ(v[3].x, quads[q][1]) << q;
        EXPECT_FLOAT_EQ(v[0].y, quads[q][2]) << q;
        EXPECT_FLOAT_EQ(v[1].y, quads[q][2]) << q;
        EXPECT_FLOAT_EQ(v[2].y, quads[q][3]) << q;
        EXPECT_FLOAT_EQ(v[3].y, quads[q][3]) << q;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].z, 0.5f);
            EXPECT_EQ(v[i].diffuse, 0xff50005au);
        }
    }
    RecordingDevice device;
    o.Draw(&device);
    ASSERT_EQ(device.draws.size(), 4u);
    const float firstX[4] = {22, 22, 22, 142};  // top, bottom, left, right
    const float firstY[4] = {896, 936, 896, 896};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device.draws[i].type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(device.draws[i].primitives, 2u);
        EXPECT_FLOAT_EQ(device.draws[i].vertices[0].x, firstX[i]) << i;
        EXPECT_FLOAT_EQ(device.draws[i].vertices[0].y, firstY[i]) << i;
    }
    o.Rebuild(640, 480);
    EXPECT_FLOAT_EQ(o.vertices[5].x, 72.0f);
}

TEST(UiRectOutline, HitTestIncludesTheOuterBorder) {
    CRectOutline o;
    o.Build(640, 480, 60, 20, 11, 448, 0, 0xffffffff);
    const struct {
        float x, y;
        int hit;
    } points[] = {{11, 448, 1}, {72, 469, 1}, {40, 460, 1}, {10.9f, 460, 0}, {72.1f, 460, 0}, {40, 447.9f, 0},
                  {40, 469.1f, 0}};
    for (const auto& p : points) EXPECT_EQ(o.HitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
}

TEST(UiRectOutline, SetAlphaTakesVertexZerosColourForAll) {
    CRectOutline o;
    o.Build(640, 480, 10, 10, 0, 0, 0, 0xff102030);
    o.vertices[7].diffuse = 0xffffffff;
    o.SetAlpha(0x40);
    for (const ScreenVertex& v : o.vertices) EXPECT_EQ(v.diffuse, 0x40102030u);
}

TEST_F(UiButtons, OutlineHoverPlaysOnlyOnEnteringClickOnEveryPressInside) {
    CRectOutline o;
    o.Build(640, 480, 60, 20, 11, 448, 0, 0xffffffff);
    const struct {
        bool click;
        float x, y;
        int hovered, changed;
        const char* sound;
    } steps[] = {
        {false, 0, 0, 0, 0, ""},        {false, 11, 448, 1, 1, "Hover"}, {false, 30, 450, 1, 0, ""},
        {false, 100, 450, 0, 1, ""},    {true, 30, 450, 1, 1, "Decide"}, {true, 31, 450, 1, 0, "Decide"},
        {true, 100, 100, 0, 1, ""},
    };
    for (const auto& s : steps) {
        const int r = s.click ? o.Click(s.x, s.y, sound.set()) : o.Hover(s.x, s.y, sound.set());
        EXPECT_EQ(r, s.hovered) << s.x;
        EXPECT_EQ(o.HasHoverChanged(), s.changed) << s.x;
        EXPECT_EQ(sound.Take(), s.sound) << s.x;
    }
}

TEST(UiDialogButton, LayoutOfBothSides) {
    CDialogButton yes, no;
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
    EXPECT_NEAR(yes.label.vertices[0].u, 414 / 511.0f, 1e-6);
    EXPECT_NEAR(yes.label.vertices[0].v, 212 / 511.0f, 1e-6);
    EXPECT_FLOAT_EQ(no.label.vertices[0].x, 122.0f);
    EXPECT_NEAR(no.label.vertices[0].v, 228 / 511.0f, 1e-6);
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
    EXPECT_EQ(yes.vertices[0].diffuse & 0xffffff, 0x50005au);
    EXPECT_EQ(yes.Hover(31, 455, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(yes.Hover(300, 300, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(yes.vertices[0].diffuse & 0xffffff, 0xdacfdau);
    EXPECT_EQ(yes.Click(11, 448, sound.set()), 1);  // edges included
    EXPECT_EQ(sound.Take(), "Decide");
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
    yes.enabled = 0;  // as if disabled with the pointer inside
    EXPECT_EQ(yes.Hover(300, 300, sound.set()), 1);

    yes.enabled = 1;
    yes.Draw(&device, sheet);
    ASSERT_EQ(device.draws.size(), 6u);  // face, four edges, label
    EXPECT_EQ(device.draws[0].textures[0], nullptr);
    EXPECT_EQ(device.draws[4].textures[0], nullptr);
    EXPECT_EQ(device.draws[5].textures[0], static_cast<IDirect3DBaseTexture8*>(sheet));

    CDialogButton no;
    no.Build(640, 480, 1, 3);
    no.SetEnabled(1);
    EXPECT_EQ(no.Click(120, 455, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Refuse");
    EXPECT_EQ(no.vertices[0].diffuse & 0xffffff, 0xd64500u);
}

TEST_F(UiButtons, TextButtonStartsEnabledAndKeepsItsColourAcrossDisabling) {
    CTextButton decide;
    decide.Build(640, 480, 0, 1);
    EXPECT_TRUE(decide.IsEnabled());
    EXPECT_FLOAT_EQ(decide.vertices[0].x, 12.0f);
    EXPECT_FLOAT_EQ(decide.text.vertices[0].x, 19.0f);
    EXPECT_NEAR(decide.text.vertices[0].u, 337 / 511.0f, 1e-6);
    EXPECT_NEAR(decide.text.vertices[0].v, 145 / 511.0f, 1e-6);
    EXPECT_EQ(decide.vertices[0].diffuse, 0xffe5936du);

    CTextButton undo;
    undo.Build(640, 480, 1, 0);
    EXPECT_FLOAT_EQ(undo.vertices[0].x, 103.0f);
    EXPECT_FLOAT_EQ(undo.text.vertices[0].x, 111.0f);
    EXPECT_NEAR(undo.text.vertices[0].v, 159 / 511.0f, 1e-6);

    EXPECT_EQ(decide.Hover(20, 450, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Hover");
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xd64500u);
    EXPECT_EQ(decide.Hover(21, 450, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "");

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
    EXPECT_EQ(decide.Hover(200, 200, sound.set()), 0);
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xe5936du);

    EXPECT_EQ(decide.Click(72, 468, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(decide.vertices[0].diffuse & 0xffffff, 0xe5936du);  // a click leaves the colour
    EXPECT_EQ(decide.Click(73, 468, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
}

TEST_F(UiButtons, ArrowButtonIsDisabledUntilEnabled) {
    CArrowButton minus, plus;
    EXPECT_EQ(minus.HitTest(0, 0), 0);
    minus.Init(640, 480, 0);
    plus.Init(640, 480, 1);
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
    EXPECT_NEAR(minus.vertices[0].u, 404 / 511.0f, 1e-6);
    EXPECT_NEAR(minus.vertices[1].u, 385 / 511.0f, 1e-6);
    EXPECT_FLOAT_EQ(plus.vertices[0].x, 312.0f);
    EXPECT_NEAR(plus.vertices[0].u, 385 / 511.0f, 1e-6);
    EXPECT_NEAR(plus.vertices[1].u, 404 / 511.0f, 1e-6);
    EXPECT_EQ(plus.vertices[0].diffuse, 0xffc8c8c8u);

    minus.SetEnabled(1);
    EXPECT_EQ(minus.HitTest(203, 312), 1);
    EXPECT_EQ(minus.HitTest(222, 335), 1);
    EXPECT_EQ(minus.HitTest(222.1f, 335), 0);
    EXPECT_EQ(sound.Take(), "");  // the test itself is silent

    EXPECT_EQ(minus.Hover(210, 320, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Hover");
    EXPECT_EQ(minus.vertices[0].diffuse, 0xffa60000u);
    EXPECT_EQ(minus.Hover(211, 320, sound.set()), 1);
    EXPECT_EQ(minus.HasHoverChanged(), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(minus.Hover(100, 100, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(minus.vertices[0].diffuse, 0xffc8c8c8u);

    minus.Hover(210, 320, sound.set());
    minus.SetEnabled(1);  // no change: the hover state stays
    EXPECT_EQ(minus.IsHovered(), 1);
    minus.SetEnabled(0);
    EXPECT_EQ(minus.IsHovered(), 0);
    EXPECT_EQ(minus.vertices[0].diffuse, 0xffc8c8c8u);
    EXPECT_EQ(minus.HitTest(210, 320), 0);
}
