// The arrow button on a real device with the generated interface sheet: its
// arrowhead in the arrow colour, nothing outside its place.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ui_draw.h"
#include "ui/arrow_button.h"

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
            EXPECT_TRUE(x >= 312 && x < 331 && y >= 312 && y < 335) << x << "," << y;
            if (c == 0xc8c8c8u) ++lit;
        }
    EXPECT_GT(lit, 30);
}
