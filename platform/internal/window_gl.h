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

}  // namespace platform
