// Fixtures of the interface widget tests on the real device with the
// generated interface sheet, both at the 640 x 480 layout size: frames drawn
// in the state the tank scene leaves for the interface, read back, and
// compared with sheet pictures drawn alone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "device/frame_clock.h"
#include "media/sprite.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"
#include "ui/sheet_layout.h"

// Whole frames: the menus' and gauges' fixture.
class MenusDraw : public GlSheetDraw {
protected:
    struct Rgb {
        float r, g, b;
    };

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

// Frames begun and ended around the widget's drawing.
class UiDraw : public GlSheetDraw {
protected:
    // The state the tank scene leaves for the interface drawn over it.
    void Begin() { GlBeginInterfaceFrame(device); }
    std::vector<uint32_t> End() { return GlEndFrame(device, kWidth, kHeight); }
    static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[(size_t)y * kWidth + x] & 0xffffff; }
};
