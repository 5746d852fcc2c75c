/*
 * Answers questions about an SDL window's X connection, from the server or from Xlib's local
 * queue, and moves the window on request. Each call fetches the display and window id anew through
 * Info and keeps nothing afterwards. WindowManagerRunning also swaps Xlib's process-wide error
 * handler for a moment, so errors from other connections are dropped too while it is in place.
 */
#include "platform/x11/display.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {
namespace x11 {

namespace {

bool Info(SDL_Window* window, SDL_SysWMinfo* info) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_VERSION(&info->version);
    if (!SDL_GetWindowWMInfo(window, info)) return false;
    return info->subsystem == SDL_SYSWM_X11 && info->info.x11.display;
#else
    (void)window;
    (void)info;
    return false;
#endif
}

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)

int ConnectionFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return -1;
    return ConnectionNumber(info.info.x11.display);
}

// QueuedAlready neither reads the connection nor flushes. Waiting on ConnectionFd alone would miss
// these events, as their bytes have already left the socket.
bool EventsQueued(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return false;
    return XEventsQueued(info.info.x11.display, QueuedAlready) > 0;
}

bool WindowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // The root names a child window that names itself: a window manager
    // that has died leaves the root's property pointing at nothing.
    auto supporting = [&](::Window of, ::Window* out) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
                Success &&
            type == XA_WINDOW && format == 32 && items == 1 && data) {
            *out = *reinterpret_cast<::Window*>(data);
            found = true;
        }
        if (data) XFree(data);
        return found;
    };
    ::Window child = None, self = None;
    if (!supporting(attributes.root, &child) || child == None) return false;
    // A stale id may name no window at all; catch the error Xlib would raise.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    bool alive = supporting(child, &self);
    // Drains outstanding errors while the silent handler is still installed; restoring first could
    // hand a late one to the previous handler, and Xlib's default one exits the process.
    XSync(display, False);
    XSetErrorHandler(previous);
    // If the root names 0x400001, that window must carry the property naming 0x400001 as well; a
    // reused id without it gives false.
    return alive && self == child;
}

bool WindowGeometry(SDL_Window* window, int* x, int* y, int* width, int* height) {
    SDL_SysWMinfo info;
    if (!Info(window, &info)) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
    ::Window child = None;
    int rootX = 0, rootY = 0;
    // The x and y in the attributes are relative to the parent, perhaps a manager's frame, so the
    // window's own origin is translated instead. With no borders, a frame at 100, 50 holding the
    // window at 4, 24 gives 104, 74.
    if (!XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &rootX, &rootY, &child))
        return false;
    if (x) *x = rootX;
    if (y) *y = rootY;
    if (width) *width = attributes.width;
    if (height) *height = attributes.height;
    return true;
}

bool PlaceWindow(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    // Sizes are cast to unsigned below, where -1 would become a huge width, and X rejects a zero
    // size.
    if (!Info(window, &info) || width <= 0 || height <= 0) return false;
    Display* display = info.info.x11.display;
    XMoveResizeWindow(display, info.info.x11.window, x, y, (unsigned)width, (unsigned)height);
    XRaiseWindow(display, info.info.x11.window);
    XFlush(display);
    return true;
}

#else

int ConnectionFd(SDL_Window*) { return -1; }
bool EventsQueued(SDL_Window*) { return false; }
bool WindowManagerRunning(SDL_Window*) { return false; }
bool WindowGeometry(SDL_Window*, int*, int*, int*, int*) { return false; }
bool PlaceWindow(SDL_Window*, int, int, int, int) { return false; }

#endif

}  // namespace x11
}  // namespace platform
