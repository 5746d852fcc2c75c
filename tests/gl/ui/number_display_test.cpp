// Number displays on a real device with the generated interface sheets: each
// digit's shape in its own place, read alike at every screen scale, and
// tinted by the vertex colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/digit_reader.h"
#include "tests/support/ui_draw.h"
#include "ui/number_display.h"

// Each row of the table checks one rule. The first and third values hold all ten digits, the
// second exceeds 2147483647 and so needs an unsigned value, and the last two show that places
// before the number stay empty while the closing zero of 40 is drawn.
TEST_F(UiDraw, NumberDisplaysShowEachDigitInItsPlace) {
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
        // One place is as wide as the font's digit size, so place k starts at 100 + k * w and its
        // box holds just that digit.
        const int w = (int)g_digitFontSizes[c.font][0], h = (int)g_digitFontSizes[c.font][1];
        for (int k = 0; k < c.places; ++k) {
            const int left = 100 + k * w, top = (int)c.y;
            // An empty place must read as -1, the reader's answer for no digit, so a drawn leading
            // zero fails here.
            const int expected = c.shown[k] == '.' ? -1 : c.shown[k] - '0';
            EXPECT_EQ(ReadDigitsByShape(p, kWidth, left, top, left + w, top + h, c.font), expected) << "font " << c.font << " place " << k;
        }
        // Nothing outside the field.
        EXPECT_EQ(ReadDigitsByShape(p, kWidth, 0, 0, 99, kHeight, c.font), -1) << c.font;
        EXPECT_EQ(ReadDigitsByShape(p, kWidth, 100 + c.places * w + 1, 0, kWidth, kHeight, c.font), -1) << c.font;
    }
}

// The reader follows the screen scale: the same numbers, drawn at 640 x 480
// and enlarged as an 800 x 600 or 1024 x 768 screen shows them, read alike.
TEST_F(UiDraw, DigitsReadByShapeAtEveryScreenScale) {
    // Between them the three values hold all ten digits, one value for each font.
    const struct { int font; WORD places; DWORD value; float y; } cases[] = {
        {0, 5, 20368, 40}, {1, 4, 1947, 120}, {2, 6, 583920, 200}};
    CNumberDisplay numbers[3];
    Begin();
    device->SetTexture(0, sheet);
    for (int i = 0; i < 3; ++i) {
        // The second display is tinted yellow, without any blue, so the reader also has to cope
        // with coloured ink.
        numbers[i].Build(kWidth, kHeight, cases[i].places, cases[i].value, 100, cases[i].y, 0, cases[i].font,
                         i == 1 ? 0xffffdc00 : 0xffffffff, 0);
        numbers[i].Draw(device);
    }
    const std::vector<uint32_t> p = End();
    for (const float scale : {1.0f, 1.25f, 1.6f}) {
        // Bilinear enlargement, as a larger back buffer samples the sheet.
        const int w = (int)(kWidth * scale), h = (int)(kHeight * scale);
        std::vector<uint32_t> big((size_t)w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixel centres are mapped back to the 640-wide picture. At scale 1.25, x = 0
                // gives -0.1, raised to 0. The upper limit of 638.999 keeps x0 + 1 at 639, inside
                // the row.
                const float sx = std::min(kWidth - 1.001f, std::max(0.0f, (x + 0.5f) / scale - 0.5f));
                const float sy = std::min(kHeight - 1.001f, std::max(0.0f, (y + 0.5f) / scale - 0.5f));
                const int x0 = (int)sx, y0 = (int)sy;
                const float fx = sx - x0, fy = sy - y0;
                uint32_t c = 0;
                for (int sh = 0; sh < 24; sh += 8) {
                    auto ch = [&](int xx, int yy) { return (float)((At(p, xx, yy) >> sh) & 255); };
                    const float v = (ch(x0, y0) * (1 - fx) + ch(x0 + 1, y0) * fx) * (1 - fy) +
                                    (ch(x0, y0 + 1) * (1 - fx) + ch(x0 + 1, y0 + 1) * fx) * fy;
                    // Adding 0.5 rounds to nearest. A blend of bytes cannot exceed 255, so no
                    // channel spills into the next.
                    c |= (uint32_t)(v + 0.5f) << sh;
                }
                big[(size_t)y * w + x] = c;
            }
        for (const auto& c : cases) {
            const int fw = (int)g_digitFontSizes[c.font][0], fh = (int)g_digitFontSizes[c.font][1];
            // The box leaves 4 units at the sides and 3 above and below before scaling: at 1.25
            // its left edge is 120.
            const int x0 = (int)(96 * scale), y0 = (int)((c.y - 3) * scale);
            const int x1 = (int)((104 + c.places * fw) * scale), y1 = (int)((c.y + fh + 3) * scale);
            // The whole field is read as one number, so order and count matter as well as shapes.
            EXPECT_EQ(ReadDigitsByShape(big, w, x0, y0, x1, y1, c.font, scale), (long)c.value)
                << "font " << c.font << " at scale " << scale;
        }
    }
}

TEST_F(UiDraw, TintedDigitsTakeTheVertexColour) {
    CNumberDisplay n;
    n.Build(kWidth, kHeight, 1, 0, 300, 200, 0, 0, 0xffa60000, 0);  // white ink, tinted red
    Begin();
    device->SetTexture(0, sheet);
    n.Draw(device);
    std::vector<uint32_t> p = End();
    // Starting from black means that a display which draws nothing fails the red check below.
    uint32_t brightest = 0;
    for (int y = 200; y < 224; ++y)
        for (int x = 300; x < 318; ++x)
            if (((At(p, x, y) >> 16) & 0xff) > ((brightest >> 16) & 0xff)) brightest = At(p, x, y);
    EXPECT_NEAR((int)((brightest >> 16) & 0xff), 0xa6, 3);
    // The low 16 bits hold green and blue together. One step of green already adds 256, so green
    // must be zero and blue at most 3.
    EXPECT_LE((int)(brightest & 0xffff), 3);
}
