// The window icon, resource 169: LoadIconA finds it once it is registered,
// and its pictures are a fish on a tile with transparent corners.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"
#include "resources/app_icon.h"

namespace {

TEST(AppIconTest, LoadIconFindsTheProgramsIconOnly) {
    RegisterIconResources();
    HINSTANCE module = GetModuleHandleA(nullptr);
    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(169));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(169)), icon) << "one shared icon";
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(170)), nullptr);
    EXPECT_EQ(LoadIconA(module, "kairomi"), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), nullptr) << "no system icons";

    // A class with the icon makes windows as before.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = module;
    wc.hIcon = icon;
    wc.lpszClassName = "AppIconTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "AppIconTest", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, module, nullptr);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
    UnregisterClassA("AppIconTest", module);
}

TEST(AppIconTest, EverySizeIsATileWithTransparentCorners) {
    for (int size : kAppIconSizes) {
        SCOPED_TRACE(size);
        std::vector<uint32_t> argb(static_cast<size_t>(size) * size, 0xDEADBEEFu);
        DrawAppIcon(size, argb.data());
        auto at = [&](int x, int y) { return argb[static_cast<size_t>(y) * size + x]; };
        for (int corner : {0, size - 1}) {
            EXPECT_EQ(at(corner, 0) >> 24, 0u);
            EXPECT_EQ(at(corner, size - 1) >> 24, 0u);
        }
        // Opaque across the middle, where the fish lies; edges smoothed.
        int partial = 0;
        for (int x = 0; x < size; ++x) {
            uint32_t alpha = at(x, size / 2) >> 24;
            if (x > size / 10 && x < size - size / 10) {
                EXPECT_EQ(alpha, 255u) << x;
            }
            partial += alpha > 0 && alpha < 255;
        }
        for (int i = 0; i < size; ++i) partial += (at(i, i) >> 24) > 0 && (at(i, i) >> 24) < 255;
        EXPECT_GT(partial, 0) << "smoothed edges";
    }
}

}  // namespace
