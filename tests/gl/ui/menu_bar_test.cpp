// The menu bar on a real device with the generated interface sheet: faces in
// place, plates tinting the icons that are neither hovered nor current.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ui_draw.h"
#include "ui/menu_bar.h"
#include "ui/sheet_layout.h"

TEST_F(MenusDraw, MenuBarShowsFacesAndTintsTheOtherIcons) {
    CMenuBar bar;
    bar.Init(nullptr, kWidth, kHeight, MenuBarSettings);
    DWORD now = 0;
    const std::vector<uint32_t> closed = Frame([&] { bar.Draw(device, sheet); });
    EXPECT_EQ(Mean(closed, 560, 60, 80, 420).r + Mean(closed, 560, 60, 80, 420).g, 0.0f);

    bar.Open(now);
    Run(bar, now, 1500);
    bar.Hover(600, 150, now);  // entry 1
    Run(bar, now, now + 300);
    ASSERT_TRUE(bar.icons[1].IsFlipped());
    const std::vector<uint32_t> shown = Frame([&] { bar.Draw(device, sheet); });

    // Hovered and current icons show their second face untinted.
    const struct {
        sheet_layout::SheetRect face;
        int y;
    } clear[] = {{sheet_layout::MenuIconLit(1), 127}, {sheet_layout::MenuIconLit(4), 298},
                 {sheet_layout::ExitButton(4), 462}, {sheet_layout::kTankToggle[3], 412}};
    for (const auto& c : clear) {
        const std::vector<uint32_t> ref = Reference(c.face, 584, (float)c.y);
        EXPECT_LT(Distance(Mean(shown, 586, c.y + 2, 52, c.face.h - 4), Mean(ref, 586, c.y + 2, 52, c.face.h - 4)), 3.0f)
            << c.y;
    }
    // The others lie under the plate tint 0xcd50005a (entry 5: alpha 0x2f over a dimmed icon).
    for (int k : {0, 2, 3}) {
        const std::vector<uint32_t> ref = Reference(sheet_layout::MenuIcon(k), 584, 70.0f + 57 * k);
        const Rgb under = Mean(ref, 586, 72 + 57 * k, 52, 52);
        const float a = 0xcd / 255.0f;
        const Rgb expected = {a * 0x50 + (1 - a) * under.r, (1 - a) * under.g, a * 0x5a + (1 - a) * under.b};
        EXPECT_LT(Distance(Mean(shown, 586, 72 + 57 * k, 52, 52), expected), 6.0f) << k;
    }
    // Nothing right of the column's left edge... but left of it stays black.
    EXPECT_EQ(At(shown, 580, 100), 0u);
}
