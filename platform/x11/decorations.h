// What the layer tells the X window manager about a top-level window's frame,
// and whether the manager has framed it yet. Every call does nothing (false)
// on other video drivers.
#pragma once

struct SDL_Window;

namespace platform {
namespace x11 {

// The buttons and frame a window's style allows.
struct Decorations {
    bool closeBox = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool resizable = true;
    bool dialog = false;  // a dialog or message box rather than a main window
};

// Asks the manager for those decorations and functions (Motif hints). A
// window that cannot be resized is also given its size as both its least and
// its greatest, so that managers which ignore the hints offer no maximise.
// Call it before the window is first mapped.
bool SetDecorations(SDL_Window* window, const Decorations& decorations, int width, int height);

// True once a window manager has framed the window: it announced the frame
// (_NET_FRAME_EXTENTS) or took the window into a frame of its own. `left`
// and `top` (may be null) get the frame's width on those sides, 0 when the
// manager does not say.
bool WindowFramed(SDL_Window* window, int* left, int* top);

}  // namespace x11
}  // namespace platform
