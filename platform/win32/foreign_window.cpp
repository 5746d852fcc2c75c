// Windows of other programs as parents: the X11 window is watched and drawn
// into through the layer's own X connection (see x11/watch.h), never through
// SDL, which cannot bear the window vanishing while it holds it. Drawing
// into a window that has gone does nothing; its handle goes at the next
// message pump, as when the window's end is announced.
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/foreign_window.h"
#include "platform/x11/watch.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

namespace {

// One watched X11 window: its id and the size last heard of, first from x11::Watch and then from
// each Resized event. ForeignClientSize answers from this copy without asking the display.
struct Foreign {
    unsigned long id;
    int width;
    int height;
};

// Being in this table is what makes a window foreign to the functions below. An entry lasts from
// WrapForeignWindow to ReleaseForeignWindow. The map is never deleted, so it stays usable while
// other static objects are destroyed at exit.
std::map<HWND, Foreign>& g_foreign = *new std::map<HWND, Foreign>;

// Searches by value, as the map is keyed by handle. An id has at most one entry because
// WrapForeignWindow looks here before adding one.
HWND HandleOf(unsigned long id) {
    for (const auto& entry : g_foreign) {
        if (entry.second.id == id) return entry.first;
    }
    return nullptr;
}

}  // namespace

void ServeForeignWindows() {
    if (g_foreign.empty()) return;
    std::vector<x11::WatchEvent> events;
    x11::Poll(&events);
    for (const x11::WatchEvent& event : events) {
        // Looked up afresh for each event: once a Gone event has led to the entry's removal, later
        // events of the same batch for that id are skipped.
        HWND handle = HandleOf(event.id);
        if (!handle) continue;
        switch (event.kind) {
        case x11::WatchEvent::Gone: DestroyWindow(handle); break;
        case x11::WatchEvent::Exposed:
            // The exposed area belongs to the other program's window, so only the layer's children
            // in it are marked to erase and paint again. Nothing is drawn here.
            for (HWND child : ChildrenOf(handle)) {
                if (Window* c = Lookup(child)) c->needsPaint = c->needsErase = true;
            }
            break;
        case x11::WatchEvent::Resized:
            g_foreign[handle].width = event.width;
            g_foreign[handle].height = event.height;
            break;
        }
    }
}

void ForeignClientSize(HWND handle, int* width, int* height) {
    auto it = g_foreign.find(handle);
    *width = it == g_foreign.end() ? 0 : it->second.width;
    *height = it == g_foreign.end() ? 0 : it->second.height;
}

// False means the window is null or not foreign. True does not promise that pixels arrived, since
// the outcome of x11::Draw is not reported.
bool DrawToForeignWindow(Window* window, int x, int y, int width, int height, const Uint32* pixels,
                         int pitchPixels) {
    auto it = window ? g_foreign.find(window->handle) : g_foreign.end();
    if (it == g_foreign.end()) return false;
    const unsigned long id = it->second.id;
    x11::AtStep(x11::kStepBeforeDraw, id);
    x11::Draw(id, x, y, width, height, pixels, pitchPixels);
    x11::AtStep(x11::kStepAfterDraw, id);
    return true;
}

bool FillForeignWindow(Window* window, int x, int y, int width, int height, Uint32 rgb) {
    auto it = window ? g_foreign.find(window->handle) : g_foreign.end();
    if (it == g_foreign.end()) return false;
    x11::Fill(it->second.id, x, y, width, height, rgb);
    return true;
}

void ReleaseForeignWindow(Window* window) {
    auto it = g_foreign.find(window->handle);
    if (it != g_foreign.end()) {
        // The id is read from the entry, so this comes before the erase.
        x11::Unwatch(it->second.id);
        g_foreign.erase(it);
    }
}

}  // namespace win32

HWND WrapForeignWindow(unsigned long nativeId) {
    namespace w32 = platform::win32;
    // Wrapping the same id again gives the same handle and starts no second watch.
    if (HWND known = w32::HandleOf(nativeId)) return known;
    if (!w32::EnsureVideo()) return nullptr;
    if (w32::VideoDriverName() != "x11") {
        fprintf(stderr, "platform: windows of other programs need the x11 video driver, not \"%s\"\n",
                w32::VideoDriverName().c_str());
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    int width = 0, height = 0;
    switch (x11::Watch(nativeId, &width, &height)) {
    case x11::WatchResult::Watched: break;
    case x11::WatchResult::NotDrawable:
        fprintf(stderr, "platform: the X11 window 0x%lx cannot be drawn into (an input-only window or an unusual "
                        "visual)\n", nativeId);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    default:
        fprintf(stderr, "platform: there is no X11 window 0x%lx\n", nativeId);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The watch has already begun, so a failed allocation must come back as null, not as an
    // exception, for Unwatch to run.
    std::unique_ptr<w32::Window> window(new (std::nothrow) w32::Window);
    if (!window) {
        x11::Unwatch(nativeId);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    window->kind = w32::WindowKind::Foreign;
    window->visible = true;
    // The table needs the handle, which is known only once InsertWindow has taken the window over.
    HWND handle = w32::InsertWindow(std::move(window))->handle;
    w32::g_foreign[handle] = {nativeId, width, height};
    x11::AtStep(x11::kStepChecked, nativeId);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace platform
