/*
 * Writes frame hints onto the X window behind an SDL window, and reads back whether a window
 * manager has framed it. Both public calls start with Info, which yields the display and window id
 * or makes them return false before anything is sent. No state is kept here: the hints live as
 * properties on the X window. Builds without SDL's X11 driver get stubs that return false.
 */
#include "platform/x11/decorations.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace platform {
namespace x11 {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool Info(SDL_Window* window, Display** display, ::Window* xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    // SDL checks this version to know which struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    // The subsystem is tested before the display because info.info is a union: its x11 member
    // means something only under X11.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

// The Motif window manager hints: five longs, of which the first three are
// used here. Flags say which of the fields hold.
constexpr long kHintFunctions = 1L << 0;
constexpr long kHintDecorations = 1L << 1;
constexpr long kFunctionResize = 1L << 1;
constexpr long kFunctionMove = 1L << 2;
constexpr long kFunctionMinimize = 1L << 3;
constexpr long kFunctionMaximize = 1L << 4;
constexpr long kFunctionClose = 1L << 5;
constexpr long kDecorBorder = 1L << 1;
constexpr long kDecorResizeHandle = 1L << 2;
constexpr long kDecorTitle = 1L << 3;
constexpr long kDecorMenu = 1L << 4;
constexpr long kDecorMinimize = 1L << 5;
constexpr long kDecorMaximize = 1L << 6;

}  // namespace

bool SetDecorations(SDL_Window* window, const Decorations& d, int width, int height) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!Info(window, &display, &xwindow)) return false;
    // Moving, border and title are granted whatever the style. With only closeBox set, the
    // functions become 4 | 32 = 36 and the decorations 2 | 8 | 16 = 26.
    long hints[5] = {kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
    if (d.closeBox) hints[1] |= kFunctionClose, hints[2] |= kDecorMenu;
    if (d.minimizeBox) hints[1] |= kFunctionMinimize, hints[2] |= kDecorMinimize;
    if (d.maximizeBox) hints[1] |= kFunctionMaximize, hints[2] |= kDecorMaximize;
    if (d.resizable) hints[1] |= kFunctionResize, hints[2] |= kDecorResizeHandle;
    Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Format 32 makes Xlib read an array of C longs, even where a long has 64 bits; 5 counts
    // elements, not bytes.
    XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    if (d.dialog) {
        // Managers give dialogs no minimise of their own.
        Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display, xwindow, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog),
                        1);
    }
    if (!d.resizable && width > 0 && height > 0) {
        // Keep what SDL put there (the position it asked for) and add the size.
        XSizeHints* size = XAllocSizeHints();
        if (size) {
            long supplied = 0;
            if (!XGetWMNormalHints(display, xwindow, size, &supplied)) size->flags = 0;
            size->flags |= PMinSize | PMaxSize;
            size->min_width = size->max_width = width;
            size->min_height = size->max_height = height;
            XSetWMNormalHints(display, xwindow, size);
            XFree(size);
        }
    }
    // Sends the buffered requests without waiting for an answer, so true means they were issued,
    // not that a manager honoured them.
    XFlush(display);
    return true;
}

bool WindowFramed(SDL_Window* window, int* left, int* top) {
    if (left) *left = 0;
    if (top) *top = 0;
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!Info(window, &display, &xwindow)) return false;
    Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (extents != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, xwindow, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success) {
            // A missing property also returns Success, with type None, so each part is checked.
            // Extents of 4, 4, 24, 4 give left 4 and top 24; four zeros still count as framed.
            bool known = type == XA_CARDINAL && format == 32 && count == 4 && data;
            if (known) {
                // left, right, top, bottom; format 32 comes as longs.
                const long* sides = reinterpret_cast<const long*>(data);
                if (left) *left = static_cast<int>(sides[0]);
                if (top) *top = static_cast<int>(sides[2]);
            }
            if (data) XFree(data);
            if (known) return true;
        }
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int childCount = 0;
    // A reparenting manager puts the window inside one of its own, so a parent other than the root
    // means framed; left and top stay 0 on this path.
    if (!XQueryTree(display, xwindow, &root, &parent, &children, &childCount)) return false;
    if (children) XFree(children);
    return parent != 0 && parent != root;
}

#else

bool SetDecorations(SDL_Window*, const Decorations&, int, int) { return false; }
bool WindowFramed(SDL_Window*, int* left, int* top) {
    if (left) *left = 0;
    if (top) *top = 0;
    return false;
}

#endif

}  // namespace x11
}  // namespace platform
