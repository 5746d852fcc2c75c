// The care menu on a real device with the generated interface sheet: its
// items in place, the hovered one flipped.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ui_draw.h"
#include "ui/care_menu.h"
#include "ui/sheet_layout.h"

TEST_F(MenusDraw, CareMenuDrawsItsItemsWithTheHoveredOneFlipped) {
    CCareMenu menu;
    menu.Init(kWidth, kHeight, 0);
    DWORD now = 0;
    menu.Open(now);
    Run(menu, now, 1000);
    menu.Hover(600, 200, now);  // remove algae
    Run(menu, now, now + 300);
    const std::vector<uint32_t> shown = Frame([&] { menu.Draw(device); });
    const struct {
        sheet_layout::SheetRect face;
        int y;
    } cases[] = {{sheet_layout::CareIcon(0), 70},
                 {sheet_layout::CareIcon(1), 127},
                 {sheet_layout::CareIconLit(2), 184},
                 {sheet_layout::CareIcon(3), 241},
                 {sheet_layout::kCareClose, 298}};
    for (const auto& c : cases) {
        const std::vector<uint32_t> ref = Reference(c.face, 584, (float)c.y);
        const Rgb want = Mean(ref, 586, c.y + 2, 52, c.face.h - 4);
        EXPECT_GT(want.r + want.g + want.b, 30.0f) << c.y;  // the sheet holds a picture there
        EXPECT_LT(Distance(Mean(shown, 586, c.y + 2, 52, c.face.h - 4), want), 3.0f) << c.y;
    }
    EXPECT_EQ(At(shown, 600, 330), 0u);
}
