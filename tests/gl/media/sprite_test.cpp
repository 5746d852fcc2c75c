// Sprites drawn on a real device at their scaled rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "media/sprite.h"
#include "platform/d3d8.h"
#include "tests/support/media2d_draw.h"

namespace {

// Draws one red sprite at two screen sizes and checks that it fills its scaled rectangle with no
// gap and no pixel outside. The layout is in 640 x 480 units, so the expected edges are scaled by
// the screen size.
constexpr DWORD kBlack = 0xFF000000u;

TEST(Media2dDraw, SpriteCoversExactlyItsScaledRectangle) {
    struct Size {
        int w, h;
    } sizes[] = {{640, 480}, {1024, 768}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.w);
        Draw2d d(s.w, s.h);
        ASSERT_NE(d.device(), nullptr);
        CSprite sprite;
        sprite.Init((float)s.w, (float)s.h, SpriteLayoutRecord{0, 0, 200, 120, 100, 60, 0, 0, 0}, 0xFFFF0000,
                    511, 511);
        d.Begin(kBlack);
        sprite.Draw(d.device());
        std::vector<uint32_t> p = d.End();
        const float sx = s.w / 640.0f, sy = s.h / 480.0f;
        int box[4];
        ASSERT_TRUE(d.Box(p, kBlack, box));
        EXPECT_EQ(box[0], (int)(100 * sx));
        EXPECT_EQ(box[1], (int)(60 * sy));
        // The right edge is exclusive. At 1024 wide, 300 x 1.6 = 480, so the last column is 479;
        // the first is 160.
        EXPECT_EQ(box[2], (int)(300 * sx) - 1);
        EXPECT_EQ(box[3], (int)(180 * sy) - 1);
        // Every pixel inside is the sprite's colour.
        int wrong = 0;
        // The box alone would not reveal holes, so each pixel inside is counted.
        for (int y = box[1]; y <= box[3]; ++y)
            for (int x = box[0]; x <= box[2]; ++x) wrong += d.At(p, x, y) != 0xFFFF0000u;
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
