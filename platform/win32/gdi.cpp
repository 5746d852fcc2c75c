// gdi32: stock objects, BMP pictures loaded from files, device contexts, and
// BitBlt into a window (drawn with GL into its top-level window).
#include <algorithm>
#include <set>
#include <vector>

// The layer's headers first: they define APIENTRY, which GL's headers then
// leave alone.
#include "platform/internal/paths.h"
#include "platform/win32.h"
#include "platform/win32/win32_internal.h"

// Handles given out here are plain pointers, and the registries g_bitmaps and g_contexts decide
// whether one passed back in is still live before it is dereferenced. A picture goes from
// LoadImageA through SelectObject into a memory DC; BitBlt then clips it and hands its pixels to
// DrawToWindow for the window of a DC from GetDC. A window DC stores no pixels. A picture must
// leave every DC, by another selection or DeleteDC, before DeleteObject accepts it. The macro must
// precede glext.h, which declares functions such as glBindFramebuffer only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

struct StockObject {
    int index;
    Uint32 rgb;  // a brush's colour
};

StockObject g_stock[] = {{WHITE_BRUSH, 0xFFFFFF}, {LTGRAY_BRUSH, 0xC0C0C0}, {GRAY_BRUSH, 0x808080},
                         {DKGRAY_BRUSH, 0x404040}, {BLACK_BRUSH, 0x000000}, {NULL_BRUSH, 0}};
// What a new memory DC holds before a picture is selected into it.
StockObject g_defaultBitmap = {-1, 0};

// The colour of a brush that paints, or false (the null brush, or none).
bool BrushColour(HBRUSH brush, Uint32* rgb) {
    for (StockObject& s : g_stock) {
        if (reinterpret_cast<HBRUSH>(&s) == brush && s.index != NULL_BRUSH) {
            *rgb = s.rgb;
            return true;
        }
    }
    return false;
}

struct Bitmap {
    // Owned by this record; DeleteObject frees both together.
    SDL_Surface* surface;  // ARGB8888
};

struct DeviceContext {
    // Also tells the two kinds of DC apart: ReleaseDC takes only those with a window, DeleteDC
    // only those without.
    HWND window;      // null for a memory DC
    HGDIOBJ selected;  // a memory DC's picture, or g_defaultBitmap
};

// Both sets are allocated once and never destroyed, so handles can still be checked while static
// objects are torn down at exit.
std::set<Bitmap*>& g_bitmaps = *new std::set<Bitmap*>;
std::set<DeviceContext*>& g_contexts = *new std::set<DeviceContext*>;

// The pointer is only looked up, not followed, so a stale or foreign handle yields null.
Bitmap* AsBitmap(HGDIOBJ object) {
    Bitmap* b = reinterpret_cast<Bitmap*>(object);
    return g_bitmaps.count(b) ? b : nullptr;
}

DeviceContext* AsContext(HDC dc) {
    DeviceContext* c = reinterpret_cast<DeviceContext*>(dc);
    return g_contexts.count(c) ? c : nullptr;
}

bool IsStock(HGDIOBJ object) {
    for (StockObject& s : g_stock) {
        if (reinterpret_cast<HGDIOBJ>(&s) == object) return true;
    }
    return object == reinterpret_cast<HGDIOBJ>(&g_defaultBitmap);
}

// The window that holds a window's pixels (its top-level or foreign
// ancestor) and where the window's client area lies in it.
platform::win32::Window* Holder(HWND window, POINT* origin) {
    platform::win32::Window* w = platform::win32::Lookup(window);
    if (!w || w->kind == platform::win32::WindowKind::Proxy) return nullptr;
    *origin = {0, 0};
    int guard = 0;
    while (w && w->kind == platform::win32::WindowKind::Child && guard++ < 64) {
        origin->x += w->childRect.left;
        origin->y += w->childRect.top;
        w = platform::win32::Lookup(w->parent);
    }
    return w && w->kind != platform::win32::WindowKind::Child ? w : nullptr;
}

// Runs `draw` in the window's own GL context on its default framebuffer,
// then shows the result and gives back the context and framebuffer that were
// current. `draw` is given the drawable's size.
template <class Draw>
bool DrawWithWindowGl(platform::win32::Window* w, Draw draw) {
    if (!w->sdl || !w->gl) return false;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    if (SDL_GL_MakeCurrent(w->sdl, static_cast<SDL_GLContext>(w->gl)) != 0) return false;
    int drawWidth = 0, drawHeight = 0;
    SDL_GL_GetDrawableSize(w->sdl, &drawWidth, &drawHeight);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    draw(drawWidth, drawHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    SDL_GL_SwapWindow(w->sdl);
    if (previousContext && previousContext != w->gl) SDL_GL_MakeCurrent(previousWindow, previousContext);
    return true;
}

// Fills a rectangle of the window's client area with an RGB colour.
bool FillInWindow(HWND window, int x, int y, int width, int height, Uint32 rgb) {
    POINT origin;
    platform::win32::Window* w = Holder(window, &origin);
    if (!w) return false;
    if (width <= 0 || height <= 0) return true;
    if (w->kind == platform::win32::WindowKind::Foreign)
        return platform::win32::FillForeignWindow(w, origin.x + x, origin.y + y, width, height, rgb);
    return DrawWithWindowGl(w, [&](int, int drawHeight) {
        glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin.x + x, drawHeight - (origin.y + y + height), width, height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor((rgb >> 16 & 0xff) / 255.0f, (rgb >> 8 & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
    });
}

// Draws rows of ARGB pixels (top row first) at (x, y) of the window's client
// area, leaving the GL state as it was.
bool DrawToWindow(HWND window, int x, int y, int width, int height, const Uint32* pixels, int pitchPixels) {
    POINT origin;
    platform::win32::Window* w = Holder(window, &origin);
    if (!w) return false;
    if (w->kind == platform::win32::WindowKind::Foreign)
        return platform::win32::DrawToForeignWindow(w, origin.x + x, origin.y + y, width, height, pixels, pitchPixels);
    return DrawWithWindowGl(w, [&](int drawWidth, int drawHeight) {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glUseProgram(0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, drawWidth, drawHeight);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitchPixels);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        // GL counts rows from the bottom: start at the top row and step down.
        glWindowPos2i(origin.x + x, drawHeight - (origin.y + y));
        glPixelZoom(1.0f, -1.0f);
        glDrawPixels(width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        glPopClientAttrib();
        glPopAttrib();
        glUseProgram(static_cast<GLuint>(program));
    });
}

}  // namespace

namespace platform {
namespace win32 {

void EraseBackground(HWND handle) {
    Window* w = Lookup(handle);
    if (!w || !w->needsErase) return;
    w->needsErase = false;
    HDC dc = GetDC(handle);
    CallProc(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (dc) ReleaseDC(handle, dc);
}

bool EraseWithClassBrush(HWND handle) {
    Window* w = Lookup(handle);
    Uint32 rgb = 0;
    RECT client;
    if (!w || !BrushColour(w->classBrush, &rgb) || !GetClientRect(handle, &client)) return false;
    return FillInWindow(handle, 0, 0, client.right, client.bottom, rgb);
}

}  // namespace win32
}  // namespace platform

HGDIOBJ GetStockObject(int object) {
    for (StockObject& s : g_stock) {
        if (s.index == object) return reinterpret_cast<HGDIOBJ>(&s);
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    // Stock objects are never deleted; deleting one is harmless, as on Windows.
    if (IsStock(object)) return TRUE;
    Bitmap* b = AsBitmap(object);
    if (!b) return FALSE;
    // The scan keeps a DC from holding a freed picture.
    for (DeviceContext* c : g_contexts) {
        if (c->selected == object) return FALSE;  // still selected into a DC
    }
    g_bitmaps.erase(b);
    SDL_FreeSurface(b->surface);
    delete b;
    return TRUE;
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags) {
    // Pictures come from files only; the program has no bitmap resources.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || !name || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::vector<unsigned char> data;
    // SDL takes the size as an int, hence the upper limit.
    if (!platform::ReadWholeFile(name, &data) || data.empty() || data.size() > 0x7fffffffu) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The stream reads from data in place, so data must outlive the load. The 1 passed below makes
    // SDL close the stream, even on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* loaded = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (!loaded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // DrawToWindow and BitBlt count on four bytes a pixel, whatever depth the file had.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A size asked for (without LR_DEFAULTSIZE meaning the picture's own)
    // stretches the picture, as LoadImage does.
    if (width > 0 && height > 0 && (width != surface->w || height != surface->h)) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scaled || SDL_BlitScaled(surface, nullptr, scaled, nullptr) != 0) {
            if (scaled) SDL_FreeSurface(scaled);
            SDL_FreeSurface(surface);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        SDL_FreeSurface(surface);
        surface = scaled;
    }
    Bitmap* b = new (std::nothrow) Bitmap{surface};
    if (!b) {
        SDL_FreeSurface(surface);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    g_bitmaps.insert(b);
    return reinterpret_cast<HANDLE>(b);
}

// Each call makes a new record, even for the same window, so each needs its own ReleaseDC.
HDC GetDC(HWND window) {
    platform::win32::Window* w = platform::win32::Lookup(window);
    if (!w || w->kind == platform::win32::WindowKind::Proxy) return nullptr;
    DeviceContext* c = new (std::nothrow) DeviceContext{window, nullptr};
    if (!c) return nullptr;
    g_contexts.insert(c);
    return reinterpret_cast<HDC>(c);
}

int ReleaseDC(HWND, HDC dc) {
    DeviceContext* c = AsContext(dc);
    if (!c || !c->window) return 0;
    g_contexts.erase(c);
    delete c;
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    // Starting with the placeholder gives the first SelectObject a non-null previous object, which
    // the caller can select back to free its picture for deletion.
    DeviceContext* c = new (std::nothrow) DeviceContext{nullptr, reinterpret_cast<HGDIOBJ>(&g_defaultBitmap)};
    if (!c) return nullptr;
    g_contexts.insert(c);
    return reinterpret_cast<HDC>(c);
}

BOOL DeleteDC(HDC dc) {
    DeviceContext* c = AsContext(dc);
    if (!c || c->window) return FALSE;
    g_contexts.erase(c);
    delete c;
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* c = AsContext(dc);
    if (!c || c->window) return nullptr;
    if (!AsBitmap(object) && object != reinterpret_cast<HGDIOBJ>(&g_defaultBitmap)) return nullptr;
    HGDIOBJ previous = c->selected;
    c->selected = object;
    return previous;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    DeviceContext* to = AsContext(destination);
    DeviceContext* from = AsContext(source);
    if (!to || !to->window || !from || from->window || rop != SRCCOPY || width <= 0 || height <= 0) return FALSE;
    // Null while the DC still holds the placeholder, so such a blit fails.
    Bitmap* b = AsBitmap(from->selected);
    if (!b) return FALSE;
    // Only the part of the source rectangle that lies inside the picture.
    int left = std::max(sourceX, 0), top = std::max(sourceY, 0);
    // With sourceX = -10, width = 50 and a picture 30 wide, left is 0 and right is 30; the 30
    // columns land at x + 10.
    int right = std::min(sourceX + width, b->surface->w), bottom = std::min(sourceY + height, b->surface->h);
    if (right <= left || bottom <= top) return TRUE;
    SDL_Surface* s = b->surface;
    // The pitch is in bytes, so rows are stepped before the cast and left, in pixels, is added
    // after it.
    const Uint32* pixels =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + top * s->pitch) + left;
    return DrawToWindow(to->window, x + (left - sourceX), y + (top - sourceY), right - left, bottom - top, pixels,
                        s->pitch / 4)
               ? TRUE
               : FALSE;
}
