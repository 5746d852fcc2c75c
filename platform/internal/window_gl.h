// Internal seam between the window half of the layer (win32/) and the
// Direct3D half (d3d8/). Only platform sources include this file.
#pragma once

#include "platform/win32_types.h"

struct SDL_Window;

namespace platform {

// The SDL window behind a top-level HWND made by CreateWindowExA, or null.
SDL_Window* WindowSdl(HWND hwnd);
// The GL context created with that window (an SDL_GLContext), or null.
// It lives as long as the window, across device release and re-creation.
void* WindowGlContext(HWND hwnd);
// Makes the window's GL context current; returns false when there is none.
bool WindowMakeCurrent(HWND hwnd);
// Client size in pixels.
bool WindowClientSize(HWND hwnd, int* width, int* height);
// Called by the device on create and reset: in full screen the back buffer is
// scaled to the screen, so mouse positions are mapped back into back-buffer
// pixels by the message translation.
void WindowSetBackBuffer(HWND hwnd, int width, int height, bool fullscreen);

// Full screen over the whole display, whether a window manager grants it,
// refuses it, grants it late or is absent (the layer then places and sizes
// the window itself). False when the window cannot cover the screen.
bool WindowEnterFullScreen(HWND hwnd);
// Back to a window with the given client size, at the place it had before
// full screen (centred when it never had one), with its frame again.
void WindowLeaveFullScreen(HWND hwnd, int clientWidth, int clientHeight);
bool WindowIsFullScreen(HWND hwnd);
// The pixels a frame is presented into: the size the window really has, and
// in full screen the back buffer's letterboxed rectangle inside it (x, y from
// the top left). False without a window.
bool WindowPresentArea(HWND hwnd, int backWidth, int backHeight, int* outputWidth, int* outputHeight, int* x,
                       int* y, int* width, int* height);
// Moves the pointer to a point in screen coordinates (back-buffer pixels in
// full screen).
void WindowWarpCursor(HWND hwnd, int x, int y);

// The largest rectangle of the back buffer's aspect inside the output,
// centred.
void LetterboxRect(int backWidth, int backHeight, int outputWidth, int outputHeight, int* x, int* y, int* width,
                   int* height);
// A point of the output (the window's real pixels) in back-buffer pixels,
// through that rectangle; the bars belong to the nearest edge of the picture.
void OutputToBackBuffer(int backWidth, int backHeight, int outputWidth, int outputHeight, int x, int y, int* bx,
                        int* by);
// The reverse: an output pixel that reads back as that back-buffer pixel
// (where the picture is at least the back buffer's size).
void BackBufferToOutput(int backWidth, int backHeight, int outputWidth, int outputHeight, int x, int y, int* ox,
                        int* oy);

}  // namespace platform
