// How the dialog engine draws a radio button: a round mark, as desktops
// draw them, with a dot when it is set, and nothing of it in the corners of
// its square.
#include <gtest/gtest.h>

#include <string>

#include "app/saver_dialog.h"
#include "platform/dialogs.h"
#include "platform/internal/window_gl.h"
#include "platform/win32.h"
#include "resources/dialogs.h"

#include <GL/gl.h>

namespace {

TEST(DialogDraw, RadioButtonsAreRound) {
    const DisplayModeEntry modes[] = {{640, 480, 0}};
    CSaverSettingsDialog dialog;
    testing::internal::CaptureStderr();
    ASSERT_EQ(dialog.Open(nullptr, "/tmp/", modes, 1, 0), 1);
    HWND window = reinterpret_cast<HWND>(dialog.GetWindowWord());
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    SendMessageA(window, WM_PAINT, 0, 0);
    ASSERT_TRUE(platform::WindowMakeCurrent(window));
    auto pixel = [&](int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, client.bottom - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
    };

    // The mark of music "ON" (set): a 12-pixel square (the 9-point font's
    // height) at the left of the control, centred on its height; a dialog
    // unit is 6/4 by 13/8 pixels.
    const DialogTemplate* tpl = platform::FindDialogTemplate(kDialogSaverSettings);
    ASSERT_NE(tpl, nullptr);
    const DialogItemTemplate* on = nullptr;
    for (int i = 0; i < tpl->itemCount; ++i)
        if (tpl->items[i].id == kIdSaverMusicOn) on = &tpl->items[i];
    ASSERT_NE(on, nullptr);
    const int left = on->x * 6 / 4, top = on->y * 13 / 8, bottom = (on->y + on->cy) * 13 / 8;
    const int size = 12, y0 = top + (bottom - top - size) / 2;
    const int face = 0xF0F0F0;
    for (int corner = 0; corner < 4; ++corner) {
        int x = left + (corner % 2) * (size - 1), y = y0 + (corner / 2) * (size - 1);
        EXPECT_EQ(pixel(x, y), face) << "corner " << x << "," << y;
    }
    // Its rim at the middle of each side, white inside, the dot in the centre.
    for (auto [x, y] : {std::pair{left, y0 + size / 2}, {left + size - 1, y0 + size / 2}, {left + size / 2, y0},
                        {left + size / 2, y0 + size - 1}})
        EXPECT_LT(pixel(x, y), 0xC0C0C0) << "rim " << x << "," << y;
    EXPECT_EQ(pixel(left + 2, y0 + size / 2), 0xFFFFFF);
    EXPECT_EQ(pixel(left + size / 2, y0 + size / 2), 0x000000);

    dialog.PumpMessages();
    testing::internal::GetCapturedStderr();
}

}  // namespace
