// The screensaver preview without its picture or without a parent window:
// Open fails, leaves no child behind and Run returns at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/saver_preview.h"
#include "platform/win32.h"

namespace {

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SaverPreview, WithoutPictureOrParentOpenFailsAndRunEndsAtOnce) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "SaverPreviewParent";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND parent =
        CreateWindowExA(0, "SaverPreviewParent", "", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    std::string folder = "/tmp/saver_preview_missing_" + std::to_string(getpid()) + "/";
    {
        CSaverPreview preview;
        EXPECT_EQ(preview.Open(nullptr, parent, folder.c_str()), 0);
        EXPECT_EQ(preview.GetChild(), nullptr);
        preview.Run();  // no child: returns without waiting for a message
    }
    {
        CSaverPreview preview;
        EXPECT_EQ(preview.Open(nullptr, reinterpret_cast<HWND>(0x1234), folder.c_str()), 0);
        preview.Run();
    }
    // The child that could not show its picture is gone, quietly: no quit
    // message is left for the caller.
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) quit = quit || message.message == WM_QUIT;
    EXPECT_FALSE(quit);
    // The class went with the preview, so another preview can register it.
    WNDCLASSA again = {};
    again.lpfnWndProc = ParentProc;
    again.lpszClassName = "cls_scrpreview";
    EXPECT_NE(RegisterClassA(&again), 0);
    UnregisterClassA("cls_scrpreview", nullptr);
    DestroyWindow(parent);
    UnregisterClassA("SaverPreviewParent", nullptr);
}

}  // namespace
