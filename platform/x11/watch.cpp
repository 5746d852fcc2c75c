// The watch connection of foreign windows (see watch.h).
#include <X11/Xlib.h>

#include <set>

#include "platform/x11/watch.h"

namespace platform {
namespace x11 {

namespace {

Display* g_display = nullptr;
XErrorHandler g_previousHandler = nullptr;
bool g_filterInstalled = false;

// Every window ever watched: errors about it are expected once it has gone,
// even after we stopped watching (SDL may still release what it held).
std::set<unsigned long>& g_known = *new std::set<unsigned long>;
std::set<unsigned long>& g_watched = *new std::set<unsigned long>;
// Watched windows that raised an error: gone before their event arrived.
std::set<unsigned long>& g_failed = *new std::set<unsigned long>;

// A window of another program can vanish at any moment; Xlib's default
// handler would end the whole process for the drawing that comes too late.
int FilterErrors(Display* display, XErrorEvent* error) {
    const unsigned long id = error->resourceid;
    if (g_known.count(id) &&
        (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)) {
        g_failed.insert(id);
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

}  // namespace

bool Watch(unsigned long id, int* width, int* height) {
    if (id == 0) return false;
    if (!g_display) {
        g_display = XOpenDisplay(nullptr);
        if (!g_display) return false;
    }
    if (!g_filterInstalled) {
        g_previousHandler = XSetErrorHandler(FilterErrors);
        g_filterInstalled = true;
    }
    g_known.insert(id);
    g_failed.erase(id);
    XSelectInput(g_display, id, StructureNotifyMask | ExposureMask);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(g_display, id, &attributes);
    XSync(g_display, False);
    if (!found || g_failed.count(id)) {
        g_failed.erase(id);
        return false;
    }
    g_watched.insert(id);
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

void Unwatch(unsigned long id) {
    if (!g_watched.erase(id) || !g_display) return;
    if (!g_failed.erase(id)) XSelectInput(g_display, id, NoEventMask);
    XFlush(g_display);
}

void Poll(std::vector<WatchEvent>* events) {
    if (!g_display) return;
    while (XPending(g_display) > 0) {
        XEvent event;
        XNextEvent(g_display, &event);
        switch (event.type) {
        case DestroyNotify:
            if (g_watched.count(event.xdestroywindow.window))
                events->push_back({event.xdestroywindow.window, WatchEvent::Gone, 0, 0});
            break;
        case Expose:
            if (event.xexpose.count == 0 && g_watched.count(event.xexpose.window))
                events->push_back({event.xexpose.window, WatchEvent::Exposed, 0, 0});
            break;
        case ConfigureNotify:
            if (g_watched.count(event.xconfigure.window))
                events->push_back({event.xconfigure.window, WatchEvent::Resized, event.xconfigure.width,
                                   event.xconfigure.height});
            break;
        default: break;
        }
    }
    for (unsigned long id : g_failed) {
        if (g_watched.count(id)) events->push_back({id, WatchEvent::Gone, 0, 0});
    }
}

}  // namespace x11
}  // namespace platform
