// The watch connection of foreign windows (see watch.h).
#include "platform/x11/watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <map>
#include <set>

#include "platform/testing.h"

namespace platform {
namespace x11 {

namespace {

Display* g_display = nullptr;
XErrorHandler g_previousHandler = nullptr;
bool g_filterInstalled = false;

// How a watched window's pixels are made: its visual's colour masks.
struct Target {
    Visual* visual;
    int depth;
    unsigned long red, green, blue;
    unsigned long opaque;  // bits of the depth outside the colour masks (alpha)
};

// Every window ever watched: errors about it are expected once it has gone,
// even after we stopped watching.
std::set<unsigned long>& g_known = *new std::set<unsigned long>;
std::map<unsigned long, Target>& g_watched = *new std::map<unsigned long, Target>;
// Watched windows that raised an error: gone, or going.
std::set<unsigned long>& g_failed = *new std::set<unsigned long>;
// The window the requests in flight on the watch connection are about.
unsigned long g_current = 0;

void (*g_hook)(PlatformForeignStep, unsigned long) = nullptr;

// A window of another program can vanish between any two requests; Xlib's
// default handler would end the whole process for the one that comes too
// late. Every request on the watch connection is about such a window, so
// all its errors are absorbed, also those about a GC or an image made for
// it; on other connections (SDL's) those that name such a window.
int FilterErrors(Display* display, XErrorEvent* error) {
    if (display == g_display) {
        unsigned long id = g_current;
        if (!id && g_known.count(error->resourceid)) id = error->resourceid;
        if (id) g_failed.insert(id);
        return 0;
    }
    if (g_known.count(error->resourceid)) {
        g_failed.insert(error->resourceid);
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// Requests about one window, from Begin to End (which waits for the
// server's answer to all of them): true when none failed.
void Begin(unsigned long id) { g_current = id; }
bool End(unsigned long id) {
    XSync(g_display, False);
    g_current = 0;
    return !g_failed.count(id);
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// 8-bit channel -> the bits of `mask`.
unsigned long Channel(uint32_t value, unsigned long mask) {
    const int shift = Shift(mask);
    const unsigned long bits = mask >> shift;
    return ((value * bits + 127) / 255) << shift;
}

unsigned long PixelOf(const Target& t, uint32_t rgb) {
    return Channel(rgb >> 16 & 0xff, t.red) | Channel(rgb >> 8 & 0xff, t.green) | Channel(rgb & 0xff, t.blue) |
           t.opaque;
}

// The watched window ready to draw into, or null when it is not watched or
// has already failed (its end is on its way).
const Target* Ready(unsigned long id) {
    auto it = g_watched.find(id);
    if (!g_display || it == g_watched.end() || g_failed.count(id)) return nullptr;
    return &it->second;
}

}  // namespace

WatchResult Watch(unsigned long id, int* width, int* height) {
    if (id == 0) return WatchResult::NoWindow;
    if (!g_display) {
        g_display = XOpenDisplay(nullptr);
        if (!g_display) return WatchResult::NoDisplay;
    }
    if (!g_filterInstalled) {
        g_previousHandler = XSetErrorHandler(FilterErrors);
        g_filterInstalled = true;
    }
    g_known.insert(id);
    g_failed.erase(id);
    Begin(id);
    XSelectInput(g_display, id, StructureNotifyMask | ExposureMask);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(g_display, id, &attributes);
    if (!End(id) || !found) {
        g_failed.erase(id);
        return WatchResult::NoWindow;
    }
    Target target = {attributes.visual, attributes.depth, 0, 0, 0, 0};
    if (attributes.visual) {
        target.red = attributes.visual->red_mask;
        target.green = attributes.visual->green_mask;
        target.blue = attributes.visual->blue_mask;
    }
    const bool trueColour = attributes.visual &&
                            (attributes.visual->c_class == TrueColor || attributes.visual->c_class == DirectColor) &&
                            target.red && target.green && target.blue;
    if (attributes.c_class != InputOutput || attributes.depth <= 0 || attributes.depth > 32 || !trueColour) {
        Begin(id);
        XSelectInput(g_display, id, NoEventMask);
        End(id);
        g_failed.erase(id);
        return WatchResult::NotDrawable;
    }
    const unsigned long all = attributes.depth == 32 ? 0xffffffffUL : (1UL << attributes.depth) - 1;
    target.opaque = all & ~(target.red | target.green | target.blue);
    g_watched[id] = target;
    *width = attributes.width;
    *height = attributes.height;
    return WatchResult::Watched;
}

void Unwatch(unsigned long id) {
    if (!g_watched.erase(id) || !g_display) return;
    if (!g_failed.erase(id)) {
        Begin(id);
        XSelectInput(g_display, id, NoEventMask);
        End(id);
        g_failed.erase(id);
    }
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

bool Draw(unsigned long id, int x, int y, int width, int height, const uint32_t* pixels, int pitchPixels) {
    const Target* t = Ready(id);
    if (!t || width <= 0 || height <= 0 || !pixels) return t != nullptr;
    XImage* image = XCreateImage(g_display, t->visual, static_cast<unsigned>(t->depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return true;  // no memory: the window is still there
    image->data = static_cast<char*>(malloc(static_cast<size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        return true;
    }
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = pixels + static_cast<size_t>(row) * pitchPixels;
        for (int column = 0; column < width; ++column) XPutPixel(image, column, row, PixelOf(*t, from[column]));
    }
    Begin(id);
    GC gc = XCreateGC(g_display, id, 0, nullptr);
    XFlush(g_display);
    AtStep(kStepInsideDraw, id);
    XPutImage(g_display, id, gc, image, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(g_display, gc);
    XDestroyImage(image);
    return End(id);
}

bool Fill(unsigned long id, int x, int y, int width, int height, uint32_t rgb) {
    const Target* t = Ready(id);
    if (!t || width <= 0 || height <= 0) return t != nullptr;
    XGCValues values;
    values.foreground = PixelOf(*t, rgb);
    Begin(id);
    GC gc = XCreateGC(g_display, id, GCForeground, &values);
    XFlush(g_display);
    AtStep(kStepInsideDraw, id);
    XFillRectangle(g_display, id, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(g_display, gc);
    return End(id);
}

void AtStep(Step step, unsigned long id) {
    if (g_hook) g_hook(static_cast<PlatformForeignStep>(step), id);
}

}  // namespace x11
}  // namespace platform

void PlatformSetForeignWindowHook(void (*hook)(PlatformForeignStep step, unsigned long window)) {
    platform::x11::g_hook = hook;
}
