// The dialog button on a real device with the generated interface sheet: its
// face, frame and label, and nothing while disabled.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/ui_draw.h"
#include "ui/dialog_button.h"

TEST_F(UiDraw, DialogButtonDrawsFaceFrameAndLabel) {
    CDialogButton yes;
    yes.Build(kWidth, kHeight, 0, 2);
    yes.SetEnabled(1);
    Begin();
    yes.Draw(device, sheet);
    std::vector<uint32_t> p = End();
    // Face 0xd7a0a0 at alpha 254 over black.
    const uint32_t face = At(p, 15, 465);
    EXPECT_NEAR((int)((face >> 16) & 0xff), 0xd6, 2);
    EXPECT_NEAR((int)((face >> 8) & 0xff), 0x9f, 2);
    // The one-unit frame in the hover colour, on all four sides.
    for (auto xy : {std::pair<int, int>{40, 448}, {40, 468}, {11, 458}, {71, 458}})
        EXPECT_EQ(At(p, xy.first, xy.second), 0xa60000u) << xy.first << "," << xy.second;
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
    for (uint32_t c : p) ASSERT_EQ(c & 0xffffff, 0u);
}
