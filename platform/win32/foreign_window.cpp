// Windows of other programs as parents: the X11 window is wrapped by SDL and
// drawn into through SDL's plain framebuffer (its visual is the other
// program's choice, so GL may not fit it); the layer's own X connection
// notices when it changes size, needs repainting or goes away.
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

struct Foreign {
    unsigned long id;
    int width;
    int height;
};

std::map<HWND, Foreign>& g_foreign = *new std::map<HWND, Foreign>;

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
        HWND handle = HandleOf(event.id);
        if (!handle) continue;
        switch (event.kind) {
        case x11::WatchEvent::Gone: DestroyWindow(handle); break;
        case x11::WatchEvent::Exposed:
            for (HWND child : ChildrenOf(handle)) {
                if (Window* c = Lookup(child)) c->needsPaint = true;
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

bool DrawToForeignWindow(Window* window, int x, int y, int width, int height, const Uint32* pixels,
                         int pitchPixels) {
    if (!window || window->kind != WindowKind::Foreign || !window->sdl) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window->sdl);
    if (!target) return false;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(pixels), width, height, 32,
                                                             pitchPixels * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect to = {x, y, width, height};
    const bool copied = SDL_BlitSurface(source, nullptr, target, &to) == 0;
    SDL_FreeSurface(source);
    // Only the rectangle drawn reaches the window; the rest stays the other
    // program's.
    if (copied && to.w > 0 && to.h > 0) SDL_UpdateWindowSurfaceRects(window->sdl, &to, 1);
    return copied;
}

void ReleaseForeignWindow(Window* window) {
    auto it = g_foreign.find(window->handle);
    if (it != g_foreign.end()) {
        x11::Unwatch(it->second.id);
        g_foreign.erase(it);
    }
    // SDL leaves a window it did not create in place.
    if (window->sdl) SDL_DestroyWindow(window->sdl);
    window->sdl = nullptr;
}

}  // namespace win32

HWND WrapForeignWindow(unsigned long nativeId) {
    namespace w32 = platform::win32;
    if (HWND known = w32::HandleOf(nativeId)) return known;
    if (!w32::EnsureVideo()) return nullptr;
    if (w32::VideoDriverName() != "x11") {
        fprintf(stderr, "platform: windows of other programs need the x11 video driver, not \"%s\"\n",
                w32::VideoDriverName().c_str());
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    int width = 0, height = 0;
    if (!x11::Watch(nativeId, &width, &height)) {
        fprintf(stderr, "platform: there is no X11 window 0x%lx\n", nativeId);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::unique_ptr<w32::Window> window(new (std::nothrow) w32::Window);
    if (window) {
        // A plain framebuffer, never a GL texture: the window is not ours to
        // give a GL visual.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window->sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(nativeId)));
        if (!window->sdl) fprintf(stderr, "platform: cannot use the X11 window 0x%lx: %s\n", nativeId, SDL_GetError());
    }
    if (!window || !window->sdl) {
        x11::Unwatch(nativeId);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    window->kind = w32::WindowKind::Foreign;
    window->visible = true;
    HWND handle = w32::InsertWindow(std::move(window))->handle;
    w32::g_foreign[handle] = {nativeId, width, height};
    SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace platform
