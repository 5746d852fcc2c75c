// The few things the layer asks the X server directly, where SDL's own view
// is not enough: whether events wait on the connection, whether a window
// manager runs, and the geometry a window really has. Every call answers
// "unknown" (false, -1) on other video drivers.
#pragma once

struct SDL_Window;

namespace platform {
namespace x11 {

// The X connection's file descriptor behind an SDL window, or -1.
int ConnectionFd(SDL_Window* window);
// True when Xlib already holds events read from the connection.
bool EventsQueued(SDL_Window* window);
// True when a window manager announces itself on the window's screen.
bool WindowManagerRunning(SDL_Window* window);
// The window's size and its position on the root window, from the server.
bool WindowGeometry(SDL_Window* window, int* x, int* y, int* width, int* height);
// Moves and sizes the window as asked, raises it and flushes the request.
bool PlaceWindow(SDL_Window* window, int x, int y, int width, int height);

}  // namespace x11
}  // namespace platform
