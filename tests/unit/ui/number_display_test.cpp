// Number displays: layout of 1 to 10 places, right alignment, leading zeros,
// texture coordinates of each font, clamping of the place count; the big
// digit, the count cells and the display-size readout's fade.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/number_display.h"
#include "ui/sheet_layout.h"

namespace {

// The digit each place shows, read back from its texture coordinates; '.'
// for an empty place.
std::string Shown(const CNumberDisplay& n) {
    std::string out;
    const float w = g_digitFontSizes[n.font][0];
    const float x0 = g_digitFontOrigins[n.font][0];
    for (DWORD k = 0; k < n.digitCount; ++k) {
        // A place is two triangles, six vertices, so place k starts at 6 * k. Vertex 0 is its top
        // left corner and vertex 2 its bottom right.
        const ScreenVertex* v = n.vertices + 6 * k;
        // An empty place gets a texture rectangle of no height, so its top and bottom v are equal.
        // It must be caught here, since its u would otherwise read as a digit.
        if (v[0].v == v[2].v) {
            out += '.';
            continue;
        }
        // Undoes u = (digit * w + x0) / 511. With font 2, where w is 9 and x0 is 194, a left edge
        // at texel 257 gives (257 - 194) / 9 = 7.
        const float d = (v[0].u * 511.0f - x0) / w;
        // The added half rounds to the nearest digit, as float error may leave 6.9999 for a 7 and
        // the cast alone would cut that to 6.
        out += (char)('0' + (int)(d + 0.5f));
    }
    return out;
}

}  // namespace

// The glyph sizes and origins exist twice, in the display's own tables and in the sheet layout. A
// change to one without the other would make numbers sample the wrong texels.
TEST(UiNumberDisplay, FontTablesMatchTheSheet) {
    for (int f = 0; f < kDigitFontCount; ++f) {
        EXPECT_EQ(g_digitFontSizes[f][0], sheet_layout::kDigitFonts[f].w);
        EXPECT_EQ(g_digitFontSizes[f][1], sheet_layout::kDigitFonts[f].h);
        EXPECT_EQ(g_digitFontOrigins[f][0], sheet_layout::kDigitFonts[f].x0);
        EXPECT_EQ(g_digitFontOrigins[f][1], sheet_layout::kDigitFonts[f].y0);
    }
    // Literal values as well, so that both tables moving together is noticed. The texture
    // coordinate test below counts on 194 and 309.
    EXPECT_EQ(g_digitFontOrigins[2][0], 194.0f);
    EXPECT_EQ(g_digitFontOrigins[2][1], 309.0f);
}

TEST(UiNumberDisplay, ValuesAreRightAlignedWithOrWithoutLeadingZeros) {
    const struct {
        WORD places;
        DWORD value;
        int zeros;
        const char* shown;
    } cases[] = {
        {4, 640, 0, ".640"},  {4, 1024, 0, "1024"}, {3, 7, 0, "..7"},       {3, 7, 1, "007"},
        {3, 0, 0, "..0"},     {3, 999, 0, "999"},   {1, 0, 0, "0"},         {2, 10, 0, "10"},
        {10, 4294967295u, 0, "4294967295"},         {10, 5, 0, ".........5"}, {5, 1002, 1, "01002"},
        {4, 1002, 0, "1002"},
    };
    // Only zeros ahead of the first significant digit are blanked: 1002 keeps its inner zeros, and
    // a value of 0 still shows one digit. 4294967295, the largest DWORD, just fills the ten places
    // a display can have.
    for (const auto& c : cases) {
        CNumberDisplay n;
        EXPECT_EQ(n.Build(640, 480, c.places, c.value, 0, 0, 0, 1, 0xffffffff, c.zeros), 1);
        EXPECT_EQ(Shown(n), c.shown) << c.places << " " << c.value;
        EXPECT_EQ(n.GetValue(), c.value);
    }
}

TEST(UiNumberDisplay, PlacesAreLaidOutSideBySideForEveryCount) {
    for (WORD places = 1; places <= 10; ++places) {
        CNumberDisplay n;
        // The screen is twice 640 x 480, so (100, 50) lands at (200, 100). The depth is not
        // scaled.
        n.Build(1280, 960, places, 0, 100, 50, 0.25f, 0, 0xff123456, 0);
        ASSERT_EQ(n.GetDigitCount(), places);
        RecordingDevice device;
        n.Draw(&device);
        ASSERT_EQ(device.draws.size(), 1u);
        const RecordedDraw& d = device.draws[0];
        EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
        // The value is 0 without leading zeros, so all places but the last are empty, yet each
        // still yields two triangles. The vertex count depends on the places and not on the value.
        ASSERT_EQ(d.primitives, 2u * places);
        for (WORD k = 0; k < places; ++k) {
            // Font 0 is 18 x 24 texels: 36 x 48 pixels on this screen.
            const float left = 200.0f + 36.0f * k, right = left + 36.0f, top = 100.0f, bottom = 148.0f;
            // The corner order of the two triangles is top left, top right, bottom right, then top
            // left, bottom right, bottom left.
            const float xs[6] = {left, right, right, left, right, left};
            const float ys[6] = {top, top, bottom, top, bottom, bottom};
            for (int i = 0; i < 6; ++i) {
                const ScreenVertex& v = d.vertices[6 * k + i];
                EXPECT_FLOAT_EQ(v.x, xs[i]) << places << " " << k << " " << i;
                EXPECT_FLOAT_EQ(v.y, ys[i]);
                EXPECT_FLOAT_EQ(v.z, 0.25f);
                EXPECT_FLOAT_EQ(v.rhw, 1.0f);
                EXPECT_EQ(v.diffuse, 0xff123456u);
            }
        }
    }
}

TEST(UiNumberDisplay, PlaceCountIsHeldToOneToTen) {
    CNumberDisplay zero;
    // A count of 0 is raised to 1, so even then there is a place for the value.
    zero.Build(640, 480, 0, 7, 0, 0, 0, 2, 0xffffffff, 0);
    EXPECT_EQ(zero.GetDigitCount(), 1u);
    EXPECT_EQ(Shown(zero), "7");

    CNumberDisplay twelve;
    // Twelve places are cut to ten. The leading zeros then fill ten places, and the draw has 2 *
    // 10 = 20 triangles.
    twelve.Build(640, 480, 12, 123, 0, 0, 0, 2, 0xffffffff, 1);
    EXPECT_EQ(twelve.GetDigitCount(), 10u);
    EXPECT_EQ(Shown(twelve), "0000000123");
    RecordingDevice device;
    twelve.Draw(&device);
    EXPECT_EQ(device.draws[0].primitives, 20u);
}

TEST(UiNumberDisplay, TextureCoordinatesOfADigitAndOfAnEmptyPlace) {
    CNumberDisplay n;
    // Two places for a value of 7: the first is empty and the second, from vertex 6 on, holds the
    // digit.
    n.Build(640, 480, 2, 7, 0, 0, 0, 2, 0xffffffff, 0);
    const ScreenVertex* empty = n.vertices;
    EXPECT_FLOAT_EQ(empty[0].u, 194.0f / 511.0f);
    // The right edge of an empty place lies half a texel left of its left edge, while both v
    // values stay on the font's top row.
    EXPECT_FLOAT_EQ(empty[1].u, 193.5f / 511.0f);
    EXPECT_FLOAT_EQ(empty[0].v, 309.0f / 511.0f);
    EXPECT_FLOAT_EQ(empty[2].v, 309.0f / 511.0f);
    const ScreenVertex* seven = n.vertices + 6;
    // The cell of 7 starts at 7 * 9 + 194 = 257 and the next at 266. The right edge stops at 265,
    // one texel short of the following digit.
    const float uL = (7 * 9 + 194) / 511.0f, uR = (8 * 9 + 194 - 1) / 511.0f;
    const float vT = 309 / 511.0f, vB = 322 / 511.0f;
    const float us[6] = {uL, uR, uR, uL, uR, uL};
    const float vs[6] = {vT, vT, vB, vT, vB, vB};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(seven[i].u, us[i]) << i;
        EXPECT_FLOAT_EQ(seven[i].v, vs[i]) << i;
    }
}

TEST(UiNumberDisplay, AValueTooWideForTheFieldOverrunsTheFirstPlace) {
    CNumberDisplay n;
    n.Build(640, 480, 1, 12, 0, 0, 0, 1, 0xffffffff, 0);
    // The first place takes all that the lower places leave over and is not reduced to 0..9. With
    // a single place that is the whole value, so a caller must ask for enough places for its
    // largest number.
    EXPECT_EQ(n.digits[0], 12u);
    // Font 1 has cells 12 texels wide starting at 2, so a "digit" of 12 points at texel 146,
    // beyond the cell of 9.
    EXPECT_FLOAT_EQ(n.vertices[0].u, (12 * 12 + 2) / 511.0f);
    n.SetValue(1234);
    EXPECT_EQ(n.digits[0], 1234u);
}

TEST(UiNumberDisplay, SetValueMoveToAndSetColorTouchOnlyTheirFields) {
    CNumberDisplay n;
    n.Build(640, 480, 3, 5, 566, 30, 0, 0, 0xffffffff, 0);
    EXPECT_FLOAT_EQ(n.vertices[0].x, 566.0f);
    n.SetColor(0x80ffffff);
    // Setting the value rewrites texture coordinates only. The position from Build and the colour
    // set just before must both survive it.
    n.SetValue(999);
    EXPECT_EQ(Shown(n), "999");
    EXPECT_FLOAT_EQ(n.vertices[0].x, 566.0f);
    // Three places make 18 vertices, so 17 is the last one and shows that the colour reached the
    // whole display.
    EXPECT_EQ(n.vertices[17].diffuse, 0x80ffffffu);
    n.MoveTo(10, 20, 0.5f);
    EXPECT_FLOAT_EQ(n.vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(n.vertices[2].y, 44.0f);
    // Vertex 12 opens the third place, two glyphs of 18 units to the right: 10 + 2 * 18 = 46.
    EXPECT_FLOAT_EQ(n.vertices[12].x, 46.0f);
    EXPECT_FLOAT_EQ(n.vertices[12].z, 0.5f);
    EXPECT_EQ(Shown(n), "999");  // the digits survive the move
    EXPECT_EQ(n.vertices[5].diffuse, 0x80ffffffu);
}

TEST(UiBigDigit, OneSpritePerValueDrawsTheValue) {
    CBigDigit big;
    big.Build(640, 480, 3, 200, 100, 0, 0xffa60000);
    RecordingDevice device;
    big.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    // The big digits stand 38 texels apart from 118 on, so 3 starts at 232. The quad itself is 37
    // x 57 units.
    EXPECT_NEAR(device.draws[0].vertices[0].u, (118 + 38 * 3) / 511.0f, 1e-6);
    EXPECT_NEAR(device.draws[0].vertices[0].v, 454 / 511.0f, 1e-6);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].x, 200.0f);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[3].x, 237.0f);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[3].y, 157.0f);
    big.SetValue(9);
    big.Draw(&device);
    // The device was not cleared, so the second draw is entry 1.
    EXPECT_NEAR(device.draws[1].vertices[0].u, (118 + 38 * 9) / 511.0f, 1e-6);
}

TEST(UiCountCell, PositionSignAndAbsoluteValue) {
    CCountCell cell;
    cell.Build(640, 480, 7, -3);
    EXPECT_FLOAT_EQ(cell.vertices[0].x, 93.0f);
    EXPECT_FLOAT_EQ(cell.vertices[0].y, 127.0f);
    EXPECT_EQ(cell.vertices[0].diffuse, 0xccffffffu);
    // The number display holds unsigned values, so the cell shows 3 and leaves the sign to a
    // separate sprite.
    EXPECT_EQ(Shown(cell.number), "3");
    EXPECT_FLOAT_EQ(cell.number.vertices[0].x, 102.0f);
    EXPECT_FLOAT_EQ(cell.number.vertices[0].y, 130.5f);
    EXPECT_EQ(cell.number.vertices[0].diffuse, 0xffa60000u);
    EXPECT_FLOAT_EQ(cell.minus.vertices[0].x, 97.0f);
    EXPECT_FLOAT_EQ(cell.minus.vertices[0].y, 135.5f);

    RecordingDevice device;
    cell.DrawBackground(&device);
    EXPECT_EQ(device.draws.size(), 2u);  // square and minus sign

    // Adds to the signed count: -3 + 5 = 2. The count is no longer negative, so the minus sign
    // drops out and the background is a single draw.
    cell.AddCount(5);
    EXPECT_EQ(cell.GetCount(), 2);
    EXPECT_EQ(Shown(cell.number), "2");
    device.draws.clear();
    cell.DrawBackground(&device);
    EXPECT_EQ(device.draws.size(), 1u);
    // Replaces the count instead of adding to it, and again shows the absolute value.
    cell.SetCount(-9);
    EXPECT_EQ(Shown(cell.number), "9");
    device.draws.clear();
    cell.DrawNumber(&device);
    EXPECT_EQ(device.draws[0].primitives, 2u);
}

TEST(UiDisplaySizeReadout, FourFigureNumbersSitFourUnitsFurtherRight) {
    CDisplaySizeReadout r;
    const SpriteLayoutRecord frame = {0, 0, 60, 56, 300, 200, 0, 0, 0};
    r.Init(640, 480, frame, 1024, 768, nullptr);
    // 1024 has four figures and starts at 310, while 768 starts at 306. Both fields have four
    // places, so the shorter number begins with an empty one.
    EXPECT_FLOAT_EQ(r.widthNumber.vertices[0].x, 310.0f);
    EXPECT_FLOAT_EQ(r.widthNumber.vertices[0].y, 209.0f);
    EXPECT_FLOAT_EQ(r.heightNumber.vertices[0].x, 306.0f);
    EXPECT_FLOAT_EQ(r.heightNumber.vertices[0].y, 235.0f);
    EXPECT_EQ(Shown(r.widthNumber), "1024");
    EXPECT_EQ(Shown(r.heightNumber), ".768");
    r.SetSize(800, 1200);
    EXPECT_EQ(Shown(r.widthNumber), ".800");
    EXPECT_FLOAT_EQ(r.widthNumber.vertices[0].x, 310.0f);  // x stays where Init put it
    // Invisible until faded in, the numbers in 0x2a0045.
    EXPECT_EQ(r.frame.vertices[0].diffuse, 0x00dacfdau);
    // The low 24 bits hold the final colour from the start, and the fade moves only the top byte.
    EXPECT_EQ(r.widthNumber.vertices[0].diffuse, 0x002a0045u);

    RecordingDevice device;
    IDirect3DTexture8* sheet = reinterpret_cast<IDirect3DTexture8*>(&device);  // only compared
    r.Draw(&device, sheet);
    ASSERT_EQ(device.draws.size(), 3u);
    // The frame is a plain coloured quad, so the sheet must not be bound until the numbers are
    // drawn.
    EXPECT_EQ(device.draws[0].textures[0], nullptr);
    EXPECT_EQ(device.draws[1].textures[0], static_cast<IDirect3DBaseTexture8*>(sheet));
}

TEST(UiDisplaySizeReadout, DelayedFadeInStaysInvisibleThenTakes300Ms) {
    CDisplaySizeReadout r;
    const SpriteLayoutRecord frame = {0, 0, 60, 56, 300, 200, 0, 0, 0};
    r.Init(640, 480, frame, 640, 480, nullptr);
    // A start at 1000 with a delay of 500 puts the fade itself between 1500 and 1800.
    r.FadeIn(1000, 500);
    for (DWORD t = 1100; t < 1500; t += 100) {
        r.Update(t);
        EXPECT_EQ(r.frame.vertices[0].diffuse >> 24, 0u) << t;
    }
    r.Update(1500);
    EXPECT_EQ(r.state, ReadoutFadingIn);
    r.FadeIn(1500, 0);  // already fading in: nothing
    r.Update(1650);
    // 150 of 300 ms gives 0.5. As a byte that is 127.5, cut down to 0x7f and not rounded up to
    // 0x80.
    EXPECT_NEAR(r.GetAlpha(), 0.5f, 1e-5);
    EXPECT_EQ(r.frame.vertices[0].diffuse, 0x7fdacfdau);
    EXPECT_EQ(r.heightNumber.vertices[0].diffuse, 0x7f2a0045u);
    r.Update(1799);
    EXPECT_EQ(r.state, ReadoutFadingIn);
    r.Update(1800);
    EXPECT_EQ(r.state, ReadoutIdle);
    EXPECT_EQ(r.frame.vertices[0].diffuse, 0xffdacfdau);
    EXPECT_EQ(r.widthNumber.vertices[0].diffuse, 0xff2a0045u);
}
