// Interface widgets on a real device with the generated interface sheets:
// number displays show each digit's own colour in its own place, buttons
// draw their face, frame and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/support/gl_fixture.h"
#include "ui/arrow_button.h"
#include "ui/dialog_button.h"
#include "ui/number_display.h"
#include "ui/sheet_layout.h"

namespace {

// Draws interface widgets on a GL device and judges them by the pixels read back. Each test builds
// a widget for a 640 by 480 frame, calls Begin, binds the interface sheet or passes it to Draw,
// and takes the finished frame from End as one packed colour per pixel. The number tests hand that
// frame to ReadDigitsByShape, which gives the number seen in a rectangle, or -1 where there is
// none. The tint and button tests look at pixels directly.
constexpr int kWidth = 640, kHeight = 480;

class UiDraw : public GlSheetDraw {
protected:
    // The state the tank scene leaves for the interface drawn over it.
    void Begin() { GlBeginInterfaceFrame(device); }
    std::vector<uint32_t> End() { return GlEndFrame(device, kWidth, kHeight); }
    // Pixels lie row by row, kWidth to a row, so (15, 465) is index 465 * 640 + 15 = 297615. The
    // mask drops the top byte and leaves 0xRRGGBB to compare.
    static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[(size_t)y * kWidth + x] & 0xffffff; }

    // The digit whose sample colour most pixels of the box show, compared by
    // channel ratios (coverage over black scales all three alike); -1 when
    // the box is black.
    static int DigitIn(const std::vector<uint32_t>& p, int left, int top, int right, int bottom) {
        int votes[10] = {0};
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t c = At(p, x, y);
                const float r = (float)((c >> 16) & 0xff), g = (float)((c >> 8) & 0xff), b = (float)(c & 0xff);
                const float m = std::max(r, std::max(g, b));
                if (m < 48.0f) continue;
                int digit = 0;
                float bestDistance = 1e9f;
                for (int d = 0; d < 10; ++d) {
                    const uint32_t k = sheet_layout::kDigitColours[d];
                    const float kr = (float)((k >> 16) & 0xff), kg = (float)((k >> 8) & 0xff), kb = (float)(k & 0xff);
                    const float km = std::max(kr, std::max(kg, kb));
                    const float dr = r / m - kr / km, dg = g / m - kg / km, db = b / m - kb / km;
                    const float distance = dr * dr + dg * dg + db * db;
                    if (distance < bestDistance) digit = d, bestDistance = distance;
                }
                ++votes[digit];
            }
        int best = -1;
        for (int d = 0; d < 10; ++d)
            if (votes[d] > 0 && (best < 0 || votes[d] > votes[best])) best = d;
        return best;
    }

};

}  // namespace

TEST_F(UiDraw, NumberDisplaysShowEachDigitsColourInItsPlace) {
    const struct {
        int font;
        WORD places;
        DWORD value;
        float y;
        const char* shown;  // '.' an empty place
    } cases[] = {
        {0, 10, 1234567890, 40, "1234567890"},
        {1, 10, 4076543219u, 120, "4076543219"},
        {2, 10, 1029384756, 200, "1029384756"},
        {0, 4, 7, 280, "...7"},
        {1, 5, 40, 340, "...40"},
    };
    for (const auto& c : cases) {
        CNumberDisplay n;
        n.Build(kWidth, kHeight, c.places, c.value, 100, c.y, 0, c.font, 0xffffffff, 0);
        Begin();
        device->SetTexture(0, sheet);
        n.Draw(device);
        std::vector<uint32_t> p = End();
        const int w = (int)g_digitFontSizes[c.font][0], h = (int)g_digitFontSizes[c.font][1];
        for (int k = 0; k < c.places; ++k) {
            const int left = 100 + k * w, top = (int)c.y;
            const int expected = c.shown[k] == '.' ? -1 : c.shown[k] - '0';
            EXPECT_EQ(DigitIn(p, left, top, left + w, top + h), expected) << "font " << c.font << " place " << k;
        }
        // Nothing outside the field.
        EXPECT_EQ(DigitIn(p, 0, 0, 99, kHeight), -1) << c.font;
        EXPECT_EQ(DigitIn(p, 100 + c.places * w + 1, 0, kWidth, kHeight), -1) << c.font;
    }
}

TEST_F(UiDraw, TintedDigitsTakeTheVertexColour) {
    CNumberDisplay n;
    n.Build(kWidth, kHeight, 1, 0, 300, 200, 0, 0, 0xffa60000, 0);  // white ink, tinted red
    Begin();
    device->SetTexture(0, sheet);
    n.Draw(device);
    std::vector<uint32_t> p = End();
    uint32_t brightest = 0;
    // Digit edges may be darker than the ink, so the pixel with the most red stands for the full
    // tint. Value 0 in one place must still draw a digit, or this would stay black.
    for (int y = 200; y < 224; ++y)
        for (int x = 300; x < 318; ++x)
            if (((At(p, x, y) >> 16) & 0xff) > ((brightest >> 16) & 0xff)) brightest = At(p, x, y);
    EXPECT_NEAR((int)((brightest >> 16) & 0xff), 0xa6, 3);
    // Green and blue are tested together: one step of green already adds 256, so the limit of 3
    // demands zero green and nearly no blue.
    EXPECT_LE((int)(brightest & 0xffff), 3);
}

TEST_F(UiDraw, DialogButtonDrawsFaceFrameAndLabel) {
    CDialogButton yes;
    yes.Build(kWidth, kHeight, 0, 2);
    yes.SetEnabled(1);
    Begin();
    yes.Draw(device, sheet);
    std::vector<uint32_t> p = End();
    // Face 0xd7a0a0 at alpha 254 over black.
    const uint32_t face = At(p, 15, 465);
    // Blending over black scales each channel by 254 / 255: 0xd7 is 215 and becomes about 214,
    // 0xd6, and 0xa0 is 160 and becomes about 159, 0x9f. The sample point lies left of the label
    // box scanned below.
    EXPECT_NEAR((int)((face >> 16) & 0xff), 0xd6, 2);
    EXPECT_NEAR((int)((face >> 8) & 0xff), 0x9f, 2);
    // The one-unit frame in the hover colour, on all four sides.
    for (auto xy : {std::pair<int, int>{40, 448}, {40, 468}, {11, 458}, {71, 458}})
        EXPECT_EQ(At(p, xy.first, xy.second), 0xa60000u) << xy.first << "," << xy.second;
    // Two pixels beyond the right and bottom frame lines the frame is still black, so the button
    // does not spread past its border.
    EXPECT_EQ(At(p, 73, 458), 0u);
    EXPECT_EQ(At(p, 40, 470), 0u);
    // The label changes some pixels of the face inside its box.
    int differing = 0;
    for (int y = 452; y < 466; ++y)
        for (int x = 29; x < 55; ++x) differing += At(p, x, y) != face;
    EXPECT_GT(differing, 20);

    // Disabled: nothing at all.
    yes.SetEnabled(0);
    Begin();
    yes.Draw(device, sheet);
    p = End();
    // ASSERT stops at the first lit pixel; EXPECT could report a failure for each of the 307200
    // pixels.
    for (uint32_t c : p) ASSERT_EQ(c & 0xffffff, 0u);
}

TEST_F(UiDraw, ArrowButtonDrawsItsArrowheadInTheArrowColour) {
    CArrowButton plus;
    plus.Init(kWidth, kHeight, 1);
    plus.SetEnabled(1);
    Begin();
    device->SetTexture(0, sheet);
    plus.Draw(device);
    std::vector<uint32_t> p = End();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = At(p, x, y);
            if (!c) continue;
            // Any pixel that is not black must fall in this box of 19 by 23 pixels, whatever its
            // shade. Just those in the exact arrow colour count as lit, so other shades within the
            // box are allowed.
            EXPECT_TRUE(x >= 312 && x < 331 && y >= 312 && y < 335) << x << "," << y;
            if (c == 0xc8c8c8u) ++lit;
        }
    EXPECT_GT(lit, 30);
}
