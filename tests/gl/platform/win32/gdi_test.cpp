// A BMP picture loaded from a file and copied with BitBlt into a child
// window lands at the child's place in its top-level window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/internal/window_gl.h"
#include "platform/win32.h"

#include <GL/gl.h>
#include <SDL.h>

namespace {

// Leaves every message to the default handling, so the picture's colours in the window can come
// only from the BitBlt under test.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// 160 x 120: the left 80 columns red, the rest blue.
std::string WritePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 24, SDL_PIXELFORMAT_BGR24);
    if (!s) return std::string();
    SDL_Rect left = {0, 0, 80, 120}, right = {80, 0, 80, 120};
    SDL_FillRect(s, &left, SDL_MapRGB(s->format, 255, 0, 0));
    SDL_FillRect(s, &right, SDL_MapRGB(s->format, 0, 0, 255));
    std::string path = "/tmp/win32_gdi_" + std::to_string(getpid()) + ".bmp";
    int saved = SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    // An empty path reports a failed save, as it does a failed surface; callers assert on it
    // before using the file.
    return saved == 0 ? path : std::string();
}

TEST(Win32Gdi, BitBltDrawsThePictureIntoTheChildWindow) {
    std::string path = WritePicture();
    ASSERT_FALSE(path.empty());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "Win32GdiCls";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND parent = CreateWindowExA(0, "Win32GdiCls", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // The child sits at (10, 20) in the parent, so its pixel (x, y) is expected at (x + 10, y +
    // 20) there.
    HWND child = CreateWindowExA(0, "Win32GdiCls", "", WS_CHILD | WS_VISIBLE, 10, 20, 300, 200, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(platform::WindowMakeCurrent(parent));
    // Black occurs nowhere in the picture, so a black pixel later means that the copy did not
    // touch it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    std::string windowsPath = path;
    // The picture is loaded through a backslash path, as Windows programs write it, while the file
    // itself was saved under the slash form.
    for (char& c : windowsPath) {
        if (c == '/') c = '\\';
    }
    HANDLE picture = LoadImageA(nullptr, windowsPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    ASSERT_NE(picture, nullptr);
    HDC window = GetDC(child);
    HDC memory = CreateCompatibleDC(window);
    // The previous object is kept because selecting it again is what releases the picture from the
    // memory DC.
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(picture));
    ASSERT_NE(old, nullptr);
    // Copies 8 columns and 8 rows less than the 160 x 120 picture, so the checks below can tell
    // the requested size from the whole picture.
    EXPECT_TRUE(BitBlt(window, 0, 0, 152, 112, memory, 0, 0, SRCCOPY));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(picture)));  // still selected

    ASSERT_TRUE(platform::WindowMakeCurrent(parent));
    // GL rows count from the bottom of the 200-pixel window.
    auto pixel = [](int x, int y) {
        unsigned char rgba[4] = {};
        // Window row 25, for example, is GL row 200 - 1 - 25 = 174.
        glReadPixels(x, 200 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
    };
    EXPECT_EQ(pixel(10 + 5, 20 + 5), 0xFF0000);     // the picture's left half
    // Picture column 100 lies past the 80 red ones, so it is blue.
    EXPECT_EQ(pixel(10 + 100, 20 + 100), 0x0000FF);  // its right half
    EXPECT_EQ(pixel(10 + 152, 20 + 5), 0x000000);    // 152 pixels wide only
    EXPECT_EQ(pixel(10 + 5, 20 + 112), 0x000000);    // 112 rows only
    EXPECT_EQ(pixel(5, 5), 0x000000);                // outside the child

    // Deselects the picture, so that the DeleteObject refused above succeeds below.
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(child, window), 1);
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(picture)));
    // Takes the child with it; the class can be unregistered only once no window uses it.
    DestroyWindow(parent);
    UnregisterClassA("Win32GdiCls", nullptr);
    remove(path.c_str());
}

TEST(Win32Gdi, MissingOrDamagedPicturesFailToLoad) {
    EXPECT_EQ(LoadImageA(nullptr, "\\tmp\\no_such_picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::string path = WritePicture();
    ASSERT_FALSE(path.empty());
    // A BMP's file header takes 14 bytes and its info header at least 40 more here, so 40 bytes
    // end inside the info header, before any pixel.
    ASSERT_EQ(truncate(path.c_str(), 40), 0);  // header cut short
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    remove(path.c_str());
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

}  // namespace
