// Rectangle outlines: edges one unit wide, the inclusive hit test, one alpha
// for all, and the sounds of hover and press.
#include <gtest/gtest.h>

#include "tests/support/ui_fakes.h"
#include "ui/rect_outline.h"

namespace {

// Supplies sound, whose set() goes into Hover and Click and whose Take() tells what was played.
class UiButtons : public UiSoundTest {};

}  // namespace

TEST(UiRectOutline, EdgesAreOneUnitWideAndTheSidesCoverTheBottomCorners) {
    CRectOutline o;
    // The arguments after the screen size are width, height, x and y in 640x480 units. The box
    // spans width + 1 by height + 1: the right side ends at (11 + 60 + 1) * 2 = 144, the bottom at
    // (448 + 20 + 1) * 2 = 938.
    o.Build(1280, 960, 60, 20, 11, 448, 0.5f, 0xff50005a);
    // top, right, bottom, left: left, right, top, bottom in pixels (2 per unit)
    const float quads[4][4] = {{22, 142, 896, 898}, {142, 144, 896, 938}, {22, 142, 936, 938}, {22, 24, 896, 938}};
    for (int q = 0; q < 4; ++q) {
        // Four vertices per edge in strip order: upper left, upper right, lower left, lower right.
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
    // Draw goes top, bottom, left, right, which is not the order of the edges in the array.
    const float firstX[4] = {22, 22, 22, 142};  // top, bottom, left, right
    const float firstY[4] = {896, 936, 896, 896};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device.draws[i].type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(device.draws[i].primitives, 2u);
        EXPECT_FLOAT_EQ(device.draws[i].vertices[0].x, firstX[i]) << i;
        EXPECT_FLOAT_EQ(device.draws[i].vertices[0].y, firstY[i]) << i;
    }
    // Rebuild gets just a screen size and lays the kept box out again. Vertex 5 is the right
    // edge's upper right corner: 11 + 60 + 1 = 72 at scale 1.
    o.Rebuild(640, 480);
    EXPECT_FLOAT_EQ(o.vertices[5].x, 72.0f);
}

TEST(UiRectOutline, HitTestIncludesTheOuterBorder) {
    CRectOutline o;
    o.Build(640, 480, 60, 20, 11, 448, 0, 0xffffffff);
    // The hit area is the outer box, 11..72 by 448..469; a tenth of a unit beyond a side already
    // misses.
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
    // With one vertex white, the loop below would catch a SetAlpha that kept each vertex's own
    // RGB.
    o.vertices[7].diffuse = 0xffffffff;
    o.SetAlpha(0x40);
    for (const ScreenVertex& v : o.vertices) EXPECT_EQ(v.diffuse, 0x40102030u);
}

TEST_F(UiButtons, OutlineHoverPlaysOnlyOnEnteringClickOnEveryPressInside) {
    CRectOutline o;
    o.Build(640, 480, 60, 20, 11, 448, 0, 0xffffffff);
    // Click updates the hovered flag as well. After the pointer left at x = 100, the press at x =
    // 30 enters and presses at once: changed is 1, but Decide is the one sound heard. A press
    // outside clears the flag silently.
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
