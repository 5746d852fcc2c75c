// Full screen on whatever desktop the user has. SDL asks the window manager
// for full screen; SDL then takes the window to be as large as the screen,
// whatever the window manager did. So the layer reads the size the window
// really has from the display, places the window over the screen itself when
// no window manager runs or none has done it in time, and presents the back
// buffer letterboxed into what the window really covers.
#include <algorithm>
#include <cmath>

#include "platform/internal/window_gl.h"
#include "platform/win32.h"
#include "platform/win32/win32_internal.h"
#include "platform/x11/decorations.h"
#include "platform/x11/display.h"

namespace platform {
namespace win32 {

namespace {

// How long a window manager has to grant full screen before the layer
// places the window itself (a manager may also refuse it, or never answer).
constexpr Uint32 kGrantWait = 600;
// How long a window is kept at the place asked for while its window manager
// frames it.
constexpr Uint32 kSettleTime = 2000;

bool ScreenBounds(SDL_Window* sdl, SDL_Rect* bounds) {
    int display = SDL_GetWindowDisplayIndex(sdl);
    if (display < 0) display = 0;
    return SDL_GetDisplayBounds(display, bounds) == 0 && bounds->w > 0 && bounds->h > 0;
}

bool Covers(int x, int y, int width, int height, const SDL_Rect& bounds) {
    return x <= bounds.x && y <= bounds.y && x + width >= bounds.x + bounds.w && y + height >= bounds.y + bounds.h;
}

void PlaceOverScreen(Window* w, const SDL_Rect& bounds) {
    if (x11::PlaceWindow(w->sdl, bounds.x, bounds.y, bounds.w, bounds.h)) w->placedOverScreen = true;
}

// Whether the window has the frame it will keep: framed by its manager, or
// no manager runs that could frame it. `left` and `top` get the frame's
// width on those sides when known.
bool FrameIsThere(Window* w, int* left, int* top) {
    if (x11::WindowFramed(w->sdl, left, top)) return true;
    return !x11::WindowManagerRunning(w->sdl);
}

// Puts a window where the program asked once its window manager has framed
// it (when it is first shown, and back from full screen): SDL places a
// window by its frame, which it knows only from the manager's answer. It
// stops as soon as the window is framed and where it was asked to be, or the
// user has moved it, so that no move of the user's is undone.
void Settle(Window* w) {
    if (!w->settling) return;
    if (SDL_GetTicks() - w->settleUntil < 0x80000000u) {
        w->settling = false;
        return;
    }
    int x = 0, y = 0, width = 0, height = 0;
    if (!x11::WindowGeometry(w->sdl, &x, &y, &width, &height)) {
        w->settling = false;
        return;
    }
    const SDL_Rect& to = w->settleTo;
    bool framed = FrameIsThere(w, nullptr, nullptr);
    if (x == to.x && y == to.y && width == to.w && height == to.h) {
        if (framed) w->settling = false;
        return;
    }
    if (width != to.w || height != to.h) SDL_SetWindowSize(w->sdl, to.w, to.h);
    if (x != to.x || y != to.y) {
        // Moved by the error seen, whatever frame SDL reckons with.
        int sx = 0, sy = 0;
        SDL_GetWindowPosition(w->sdl, &sx, &sy);
        SDL_SetWindowPosition(w->sdl, sx + to.x - x, sy + to.y - y);
    }
}

}  // namespace

void StartSettling(Window* w, int x, int y, int width, int height) {
    w->settling = true;
    w->settleUntil = SDL_GetTicks() + kSettleTime;
    w->settleTo = SDL_Rect{x, y, width, height};
}

void OnDisplayMoved(Window* w, int x, int y) {
    if (!w || !w->settling || w->fullscreen || !w->sdl) return;
    const SDL_Rect& to = w->settleTo;
    if (x == to.x && y == to.y) return;
    int left = 0, top = 0, width = 0, height = 0;
    if (!FrameIsThere(w, &left, &top)) return;
    // The manager framing the window shifts it by the frame, and taking it
    // out of full screen sizes it first; any other move is the user's.
    if (x == to.x + left && y == to.y + top) return;
    if (!x11::WindowGeometry(w->sdl, nullptr, nullptr, &width, &height) || width != to.w || height != to.h) return;
    w->settling = false;
}

bool ClientPlace(Window* w, int* x, int* y) {
    if (!w || !w->sdl) return false;
    if (!x11::WindowGeometry(w->sdl, x, y, nullptr, nullptr)) SDL_GetWindowPosition(w->sdl, x, y);
    return true;
}

POINT TopLevelOrigin(const Window* w) {
    POINT origin = {0, 0};
    if (!w || !w->sdl || w->fullscreen) return origin;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    origin.x = x;
    origin.y = y;
    return origin;
}

bool RefreshOutputSize(Window* w, int* width, int* height) {
    if (!w || !w->sdl || !w->fullscreen) return false;
    int x = 0, y = 0, ow = 0, oh = 0;
    if (x11::WindowGeometry(w->sdl, &x, &y, &ow, &oh)) {
        SDL_Rect bounds;
        if (!w->placedOverScreen && ScreenBounds(w->sdl, &bounds) && !Covers(x, y, ow, oh, bounds) &&
            SDL_GetTicks() - w->fullscreenSince >= kGrantWait) {
            // Refused, or not granted in time: cover the screen ourselves.
            // The frame of this turn still goes into the size the window has.
            PlaceOverScreen(w, bounds);
        }
    } else {
        // Other displays report the size they give the window.
        SDL_GL_GetDrawableSize(w->sdl, &ow, &oh);
        if (ow <= 0 || oh <= 0) SDL_GetWindowSize(w->sdl, &ow, &oh);
    }
    if (ow <= 0 || oh <= 0) return false;
    w->outputWidth = ow;
    w->outputHeight = oh;
    if (width) *width = ow;
    if (height) *height = oh;
    return true;
}

}  // namespace win32

void LetterboxRect(int backWidth, int backHeight, int outputWidth, int outputHeight, int* x, int* y, int* width,
                   int* height) {
    *x = 0;
    *y = 0;
    *width = std::max(outputWidth, 0);
    *height = std::max(outputHeight, 0);
    if (backWidth <= 0 || backHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return;
    // Compare the aspects in integers: the wider side gets the bars.
    long long wide = (long long)outputWidth * backHeight, tall = (long long)outputHeight * backWidth;
    if (wide > tall) {
        *width = (int)(tall / backHeight);
        *x = (outputWidth - *width) / 2;
    } else if (tall > wide) {
        *height = (int)(wide / backWidth);
        *y = (outputHeight - *height) / 2;
    }
}

void OutputToBackBuffer(int backWidth, int backHeight, int outputWidth, int outputHeight, int x, int y, int* bx,
                        int* by) {
    *bx = x;
    *by = y;
    if (backWidth <= 0 || backHeight <= 0) return;
    int px = 0, py = 0, pw = 0, ph = 0;
    LetterboxRect(backWidth, backHeight, outputWidth, outputHeight, &px, &py, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    // The bars belong to the nearest edge of the picture, as the screen's
    // edge does after a real mode switch.
    *bx = std::clamp(static_cast<int>(std::floor(static_cast<double>(x - px) * backWidth / pw)), 0, backWidth - 1);
    *by = std::clamp(static_cast<int>(std::floor(static_cast<double>(y - py) * backHeight / ph)), 0, backHeight - 1);
}

void BackBufferToOutput(int backWidth, int backHeight, int outputWidth, int outputHeight, int x, int y, int* ox,
                        int* oy) {
    *ox = x;
    *oy = y;
    if (backWidth <= 0 || backHeight <= 0) return;
    int px = 0, py = 0, pw = 0, ph = 0;
    LetterboxRect(backWidth, backHeight, outputWidth, outputHeight, &px, &py, &pw, &ph);
    // The first output pixel whose left (top) edge lies in the back-buffer
    // pixel, so that the position read back is the one asked for.
    *ox = px + static_cast<int>(((long long)x * pw + backWidth - 1) / backWidth);
    *oy = py + static_cast<int>(((long long)y * ph + backHeight - 1) / backHeight);
}

bool WindowEnterFullScreen(HWND hwnd) {
    win32::Window* w = win32::Lookup(hwnd);
    if (!w || w->kind != win32::WindowKind::TopLevel || !w->sdl) return false;
    if (w->fullscreen && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) return true;
    if (!w->hasWindowedPlace && win32::HasFrameStyle(w->style))
        w->hasWindowedPlace = win32::ClientPlace(w, &w->windowedX, &w->windowedY);
    bool asked = SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    w->fullscreen = true;
    w->placedOverScreen = false;
    w->settling = false;
    w->fullscreenSince = SDL_GetTicks();
    SDL_Rect bounds;
    bool placed = false;
    if (win32::ScreenBounds(w->sdl, &bounds) && !x11::WindowManagerRunning(w->sdl)) {
        // Nobody else will move the window.
        win32::PlaceOverScreen(w, bounds);
        placed = w->placedOverScreen;
    }
    if (!asked && !placed) {
        w->fullscreen = false;
        return false;
    }
    SDL_RaiseWindow(w->sdl);
    win32::RefreshOutputSize(w, nullptr, nullptr);
    return true;
}

void WindowLeaveFullScreen(HWND hwnd, int clientWidth, int clientHeight) {
    win32::Window* w = win32::Lookup(hwnd);
    if (!w || w->kind != win32::WindowKind::TopLevel || !w->sdl) return;
    bool was = w->fullscreen || (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN);
    if (!was) return;
    if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(w->sdl, 0);
    w->fullscreen = false;
    w->placedOverScreen = false;
    w->outputWidth = w->outputHeight = 0;
    // SDL drops frame changes made while in full screen.
    SDL_SetWindowBordered(w->sdl, win32::HasFrameStyle(w->style) ? SDL_TRUE : SDL_FALSE);
    if (clientWidth <= 0 || clientHeight <= 0) SDL_GetWindowSize(w->sdl, &clientWidth, &clientHeight);
    int x = w->windowedX, y = w->windowedY;
    SDL_Rect bounds;
    if (!w->hasWindowedPlace && win32::ScreenBounds(w->sdl, &bounds)) {
        x = bounds.x + (bounds.w - clientWidth) / 2;
        y = bounds.y + (bounds.h - clientHeight) / 2;
    }
    SDL_SetWindowSize(w->sdl, clientWidth, clientHeight);
    SDL_SetWindowPosition(w->sdl, x, y);
    w->hasWindowedPlace = false;
    win32::StartSettling(w, x, y, clientWidth, clientHeight);
}

bool WindowIsFullScreen(HWND hwnd) {
    win32::Window* w = win32::Lookup(hwnd);
    return w && w->kind == win32::WindowKind::TopLevel && w->fullscreen;
}

bool WindowPresentArea(HWND hwnd, int backWidth, int backHeight, int* outputWidth, int* outputHeight, int* x, int* y,
                       int* width, int* height) {
    win32::Window* w = win32::Lookup(hwnd);
    if (!w || w->kind != win32::WindowKind::TopLevel || !w->sdl) return false;
    int ow = 0, oh = 0;
    if (w->fullscreen && win32::RefreshOutputSize(w, &ow, &oh)) {
        LetterboxRect(backWidth, backHeight, ow, oh, x, y, width, height);
    } else {
        win32::Settle(w);
        SDL_GL_GetDrawableSize(w->sdl, &ow, &oh);
        *x = *y = 0;
        *width = ow;
        *height = oh;
    }
    *outputWidth = ow;
    *outputHeight = oh;
    return ow > 0 && oh > 0;
}

void WindowWarpCursor(HWND hwnd, int x, int y) {
    win32::Window* w = win32::Lookup(hwnd);
    if (!w || w->kind != win32::WindowKind::TopLevel || !w->sdl) return;
    POINT origin = win32::TopLevelOrigin(w);
    int wx = 0, wy = 0;
    win32::MapClientToWindow(w, x - origin.x, y - origin.y, &wx, &wy);
    SDL_WarpMouseInWindow(w->sdl, wx, wy);
}

}  // namespace platform
