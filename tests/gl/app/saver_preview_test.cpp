// The screensaver preview draws the top-left 152 x 112 pixels of sv.bmp into
// its child window and ends when the child is closed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/saver_preview.h"
#include "platform/internal/window_gl.h"
#include "platform/win32.h"
#include "tests/support/temp_folder.h"

#include <GL/gl.h>
#include <SDL.h>

namespace {

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// 200 x 150: the left 60 columns green, the rest red.
bool WritePicture(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 150, 24, SDL_PIXELFORMAT_BGR24);
    if (!s) return false;
    SDL_Rect left = {0, 0, 60, 150}, right = {60, 0, 140, 150};
    SDL_FillRect(s, &left, SDL_MapRGB(s->format, 0, 255, 0));
    SDL_FillRect(s, &right, SDL_MapRGB(s->format, 255, 0, 0));
    int saved = SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return saved == 0;
}

TEST(SaverPreviewDraw, PictureFillsTheChildUntilItCloses) {
    TempFolder temp("saver_preview");
    const std::string folder = temp.Path();
    ASSERT_TRUE(WritePicture(folder + "sv.bmp"));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "SaverPreviewDrawParent";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND parent = CreateWindowExA(0, "SaverPreviewDrawParent", "", WS_POPUP, 0, 0, 240, 180, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    ShowWindow(parent, SW_SHOWNA);  // only windows on show are painted
    ASSERT_TRUE(platform::WindowMakeCurrent(parent));
    // A light parent: outside the picture the child's class brush (black)
    // shows once the child is painted.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    CSaverPreview preview;
    ASSERT_EQ(preview.Open(nullptr, parent, folder.c_str()), 1);
    HWND child = preview.GetChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 180);

    // The child's first paint erases it; the preview draws after every message.
    MSG pending;
    while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
    PostMessageA(child, WM_NULL, 0, 0);
    PostMessageA(child, WM_CLOSE, 0, 0);
    preview.Run();

    ASSERT_TRUE(platform::WindowMakeCurrent(parent));
    auto pixel = [](int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, 180 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
    };
    EXPECT_EQ(pixel(5, 5), 0x00FF00);
    EXPECT_EQ(pixel(100, 100), 0xFF0000);
    EXPECT_EQ(pixel(151, 111), 0xFF0000);
    EXPECT_EQ(pixel(152, 5), 0x000000);  // 152 columns only
    EXPECT_EQ(pixel(5, 112), 0x000000);  // 112 rows only
    EXPECT_EQ(pixel(239, 179), 0x000000);

    // The parent closed the child: the preview is marked closed, the quit
    // message is posted and Run ends.
    EXPECT_EQ(preview.GetChild(), nullptr);
    EXPECT_FALSE(IsWindow(child));
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) quit = quit || message.message == WM_QUIT;
    EXPECT_TRUE(quit);

    DestroyWindow(parent);
    UnregisterClassA("SaverPreviewDrawParent", nullptr);
    remove((folder + "sv.bmp").c_str());
    rmdir(folder.c_str());
}

}  // namespace
