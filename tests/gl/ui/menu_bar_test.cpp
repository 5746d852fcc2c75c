// The menu bar, the care menu and the thermometer gauge on a real device with
// the generated interface sheet: faces in place, plates tinting the icons
// that are neither hovered nor current, the mercury standing at the water
// temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "device/frame_clock.h"
#include "media/sprite.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"
#include "ui/care_menu.h"
#include "ui/menu_bar.h"
#include "ui/sheet_layout.h"
#include "ui/thermometer_gauge.h"

namespace {

// The layout size the interface is drawn at.
enum { kWidth = 640, kHeight = 480 };

struct Rgb {
    float r, g, b;
};

class MenusDraw : public GlSheetDraw {
protected:
    void SetUp() override {
        GlSheetDraw::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        SetCursorPos(-100, -100);
    }

    // One frame in the state the tank scene leaves for the interface.
    std::vector<uint32_t> Frame(const std::function<void()>& draw) {
        GlBeginInterfaceFrame(device);
        device->SetTexture(0, sheet);
        draw();
        return GlEndFrame(device, kWidth, kHeight);
    }
    // One sheet picture drawn alone at (x, y), untinted.
    std::vector<uint32_t> Reference(const sheet_layout::SheetRect& r, float x, float y) {
        CSprite sprite;
        const SpriteLayoutRecord layout = {(float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y, 0, 0, 0};
        sprite.Init(kWidth, kHeight, layout, 0xffffffff, 511, 511);
        return Frame([&] { sprite.Draw(device); });
    }
    static Rgb Mean(const std::vector<uint32_t>& p, int x0, int y0, int w, int h) {
        Rgb m{0, 0, 0};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint32_t c = p[(size_t)y * kWidth + x];
                m.r += (float)((c >> 16) & 0xff);
                m.g += (float)((c >> 8) & 0xff);
                m.b += (float)(c & 0xff);
            }
        const float n = (float)(w * h);
        return {m.r / n, m.g / n, m.b / n};
    }
    static float Distance(Rgb a, Rgb b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }
    static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[(size_t)y * kWidth + x] & 0xffffff; }

    template <class Menu>
    static void Run(Menu& menu, DWORD& now, DWORD until) {
        while (now < until) {
            now += 5;
            g_frameClock.now = now;
            menu.Update(now);
        }
    }

};

}  // namespace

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

TEST_F(MenusDraw, MercuryStandsAtTheWaterTemperature) {
    // Channel centre x = 17 + 12.5; the head's top at 77 + 150 - 6.7 (t - 15).
    const struct {
        float t;
        int redFrom;  // first row of the column
    } cases[] = {{15, 228}, {25, 161}, {35, 94}};
    for (const auto& c : cases) {
        CThermometerGauge gauge;
        g_frameClock.now = 0;
        gauge.Build(kWidth, kHeight, 17, 77, 0, c.t);
        const std::vector<uint32_t> p = Frame([&] { gauge.Draw(device); });
        auto red = [&](int y) {
            const uint32_t v = At(p, 29, y);
            return ((v >> 16) & 0xff) > 150 && ((v >> 8) & 0xff) < 90;
        };
        auto glass = [&](int y) {
            const uint32_t v = At(p, 29, y);
            return ((v >> 8) & 0xff) > 150 && (v & 0xff) > 150;
        };
        for (int y = c.redFrom + 2; y < 234; y += 4) EXPECT_TRUE(red(y)) << c.t << " y " << y;
        for (int y = 98; y < c.redFrom - 3; y += 4) EXPECT_TRUE(glass(y)) << c.t << " y " << y;
        EXPECT_TRUE(red(250)) << c.t;  // the bulb
        EXPECT_EQ(At(p, 10, 150), 0u);
        EXPECT_EQ(At(p, 45, 150), 0u);
    }

    // A fade-out leaves nothing after 300 ms.
    CThermometerGauge gauge;
    g_frameClock.now = 0;
    gauge.Build(kWidth, kHeight, 17, 77, 0, 25);
    gauge.FadeIn(0);
    gauge.Update(300);
    gauge.FadeOut(300);
    gauge.Update(600);
    const std::vector<uint32_t> p = Frame([&] { gauge.Draw(device); });
    const Rgb m = Mean(p, 17, 77, 24, 186);
    EXPECT_EQ(m.r + m.g + m.b, 0.0f);
}
