// The settings dialog drawn by the dialog engine into its own window.
#include <gtest/gtest.h>

#include <string>

#include "app/saver_dialog.h"
#include "platform/internal/window_gl.h"
#include "platform/win32.h"

#include <GL/gl.h>

namespace {

TEST(SaverDialogDraw, FaceFramesListAndButtonTextAreDrawn) {
    const DisplayModeEntry modes[] = {{640, 480, 0}, {800, 600, 0}};
    CSaverSettingsDialog dialog;
    testing::internal::CaptureStderr();
    ASSERT_EQ(dialog.Open(nullptr, "/tmp/", modes, 2, 0), 1);
    HWND window = reinterpret_cast<HWND>(dialog.GetWindowWord());
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // 209 x 203 dialog units in a 9-point font.
    EXPECT_EQ(client.right, 313);
    EXPECT_EQ(client.bottom, 329);
    SendMessageA(window, WM_PAINT, 0, 0);

    ASSERT_TRUE(platform::WindowMakeCurrent(window));
    const int height = client.bottom;
    auto pixel = [&](int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
    };
    EXPECT_EQ(pixel(4, 4), 0xF0F0F0);      // the face
    EXPECT_EQ(pixel(250, 22), 0xFFFFFF);   // the size list's box
    EXPECT_EQ(pixel(118, 295), 0x000000);  // the OK button's default frame
    int dark = 0;
    for (int y = 288; y < 306; ++y) {
        for (int x = 121; x < 190; ++x) dark += pixel(x, y) < 0x606060 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);  // "OK" in the dialog font

    dialog.PumpMessages();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
