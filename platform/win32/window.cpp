// user32 windows on SDL2: classes, top-level windows (one SDL window and one
// GL context each), child rectangles, geometry, activation, and the seam to
// the Direct3D half.
#include <strings.h>
#include <unistd.h>

#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/internal/window_gl.h"
#include "platform/win32.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

namespace {

// A registered class as CreateWindowExA reads it. RegisterClassA nulls the two string pointers in
// `info`, so the class name must be read from `name`, which keeps the spelling it was registered
// with.
struct WindowClass {
    WNDCLASSA info;
    std::string name;
};

// Class names compare without regard to case, as on Windows.
std::string Fold(const char* name) {
    // A null name folds to the empty string. Only ASCII letters change, so the result does not
    // depend on the locale: "MyClass" and "MYCLASS" both give "myclass".
    std::string s(name ? name : "");
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The window tables outlive every static: the application object is destroyed
// after main returns, and releasing its device objects then still looks up
// their windows (which by then only frees memory).
std::map<std::string, WindowClass>& g_classes = *new std::map<std::string, WindowClass>;
// RegisterClassA increments before it returns, so the first atom is 0xC001.
ATOM g_nextAtom = 0xC000;

// Window handles are numbers that are never reused.
std::map<uintptr_t, std::unique_ptr<Window>>& g_windows = *new std::map<uintptr_t, std::unique_ptr<Window>>;
// This list and g_windows must hold the same handles. AddWindow and RemoveWindow are the two
// places that change them together.
std::vector<HWND>& g_order = *new std::vector<HWND>;  // creation order of live windows
uintptr_t g_nextWindow = 0x10000;

// Activation state. The active window and the application flag are separate because moving
// activation between two windows of this program sends WM_ACTIVATE but no second WM_ACTIVATEAPP.
HWND g_activeWindow = nullptr;
bool g_appActive = false;
HWND g_focus = nullptr;

// A fixed frame for captioned windows: 3 pixels of border and a 22-pixel
// caption, so window sizes come out as the program computes them.
constexpr int kBorder = 3;
constexpr int kCaption = 22;

// Our own hides unmap the window; the focus loss that the display reports
// afterwards has already been answered by the hide, so it is ignored when it
// arrives this soon.
constexpr Uint32 kHideFocusGrace = 500;

// WS_CHILD wins over the other bits. A style with neither WS_CAPTION nor WS_POPUP, such as 0,
// still has a frame, because overlapped windows have one by default.
bool HasFrame(DWORD style) {
    if (style & WS_CHILD) return false;
    if (style & WS_CAPTION) return true;
    return (style & WS_POPUP) == 0;
}

// For a framed style the amounts are left 3, top 25 (3 + 22), right 3 and bottom 3. Creation,
// SetWindowPos, AdjustWindowRect and GetWindowRect all take them from here, so their conversions
// between outer and client sizes agree.
void FrameOf(DWORD style, RECT* frame) {
    // Amounts to add on each side.
    if (HasFrame(style)) {
        frame->left = kBorder;
        frame->top = kBorder + kCaption;
        frame->right = kBorder;
        frame->bottom = kBorder;
    } else {
        frame->left = frame->top = frame->right = frame->bottom = 0;
    }
}

// Steps by 0x10 from 0x10000, so the first handle is 0x10010 and null is never handed out by the
// first windows of a run.
HWND NewHandle() {
    g_nextWindow += 0x10;
    return reinterpret_cast<HWND>(g_nextWindow);
}

// Takes ownership. The raw pointer is read before the move and stays valid until RemoveWindow,
// because the map holds the window through a unique_ptr and does not relocate it when other
// windows are added.
Window* AddWindow(std::unique_ptr<Window> window) {
    window->handle = NewHandle();
    Window* raw = window.get();
    g_windows[reinterpret_cast<uintptr_t>(raw->handle)] = std::move(window);
    g_order.push_back(raw->handle);
    return raw;
}

// Frees the Window, so every raw pointer to it is dead afterwards. SDL objects and sockets are not
// released here; DestroyWindow does that first.
void RemoveWindow(HWND handle) {
    g_order.erase(std::remove(g_order.begin(), g_order.end(), handle), g_order.end());
    g_windows.erase(reinterpret_cast<uintptr_t>(handle));
}

// SDL applies these attributes to windows and contexts created later, so this has to run before
// SDL_CreateWindow. The reset drops whatever an earlier request left behind.
void RequestGlAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void ShowTopLevel(Window* w, bool activate) {
    if (!w->visible) {
        // The place is read while the window is still hidden, before a window manager can move it,
        // and becomes the target of the settling. A full-screen window has no such place to keep.
        if (!w->fullscreen) {
            int x = 0, y = 0, width = 0, height = 0;
            SDL_GetWindowPosition(w->sdl, &x, &y);
            SDL_GetWindowSize(w->sdl, &width, &height);
            StartSettling(w, x, y, width, height);
        }
        SDL_ShowWindow(w->sdl);
        w->visible = true;
        w->needsPaint = w->needsErase = true;
    }
    if (w->minimized) {
        SDL_RestoreWindow(w->sdl);
        w->minimized = false;
    }
    // Comes last because activation runs window procedures, which may destroy the window. Callers
    // must look the handle up again before they use their pointer.
    if (activate) Activate(w->handle);
}

void HideTopLevel(Window* w) {
    if (!w->visible) return;
    SDL_HideWindow(w->sdl);
    w->visible = false;
    // The time is noted before Deactivate so that OnDisplayFocus can recognise the focus loss that
    // follows this hide.
    w->hiddenAt = SDL_GetTicks();
    // 0 means that no hide is pending, so a hide at tick 0 is recorded as tick 1.
    if (w->hiddenAt == 0) w->hiddenAt = 1;
    Deactivate(w->handle);
}

// Client rectangle in window pixels (no mapping).
void RawClientSize(const Window* w, int* width, int* height) {
    *width = 0;
    *height = 0;
    // A top-level window without an SDL window, or a proxy, matches no branch and keeps the size 0
    // by 0.
    if (w->kind == WindowKind::TopLevel && w->sdl) {
        SDL_GetWindowSize(w->sdl, width, height);
    } else if (w->kind == WindowKind::Child) {
        *width = w->childRect.right - w->childRect.left;
        *height = w->childRect.bottom - w->childRect.top;
    } else if (w->kind == WindowKind::Foreign) {
        ForeignClientSize(w->handle, width, height);
    }
}

// The top-level window of a window, and the offset of its client area in the
// top-level's client coordinates.
Window* TopLevelOf(Window* w, int* offsetX, int* offsetY) {
    *offsetX = 0;
    *offsetY = 0;
    // Sums the rectangles on the way up: a child at (10, 20) inside a child at (5, 5) gives the
    // offset (15, 25). The walk ends after 64 levels; a window nested deeper is still a child at
    // that point and yields null.
    int guard = 0;
    while (w && w->kind == WindowKind::Child && guard++ < 64) {
        *offsetX += w->childRect.left;
        *offsetY += w->childRect.top;
        w = Lookup(w->parent);
    }
    // Null also when the chain ends in a foreign window or in a parent that is gone. Callers then
    // report failure instead of using the partial offset.
    return (w && w->kind == WindowKind::TopLevel) ? w : nullptr;
}

}  // namespace

Window* InsertWindow(std::unique_ptr<Window> window) { return AddWindow(std::move(window)); }

// ---------------------------------------------------------------------------
// SDL start-up

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

namespace {

// Prints nothing on failure: EnsureVideo writes the SDL error to stderr, while DisplayAvailable
// puts it in its own message. A failure is not remembered, so the next call tries again.
bool StartVideo() {
    if (VideoReady()) return true;
    // Ctrl-C must end the program as usual rather than become an SDL_QUIT
    // that the message translation ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Whether the comma-separated SDL_VIDEODRIVER names `driver`.
bool DriverAskedFor(const char* driver) {
    const char* asked = getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    std::string list = asked;
    size_t start = 0;
    // For "x11,dummy" the rounds compare "x11" (0 to 3) and then "dummy" (4 to 9). The last name
    // ends at the string's size, which puts `start` one past it and ends the loop.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

// An empty DISPLAY counts as unset. Otherwise the value is quoted, so the user sees which display
// was tried.
std::string MissingDisplay() {
    const char* display = getenv("DISPLAY");
    if (!display || !display[0]) return "no X display (DISPLAY is not set)";
    return std::string("no X display (DISPLAY=") + display + " cannot be opened)";
}

}  // namespace

bool EnsureVideo() {
    if (StartVideo()) return true;
    fprintf(stderr, "platform: SDL video: %s\n", SDL_GetError());
    return false;
}

// Before video starts the result is the raw environment value, which may be a whole list such as
// "x11,dummy" rather than one driver name.
std::string VideoDriverName() {
    if (VideoReady()) {
        const char* name = SDL_GetCurrentVideoDriver();
        if (name) return name;
    }
    const char* asked = getenv("SDL_VIDEODRIVER");
    return asked ? asked : "";
}

// ---------------------------------------------------------------------------
// Window table

Window* Lookup(HWND handle) {
    // The pointer lives only as long as the window's table entry. Window procedures may destroy
    // any window, so code in this file looks a handle up again after CallProc instead of keeping
    // the old pointer.
    auto it = g_windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == g_windows.end() ? nullptr : it->second.get();
}

Window* LookupSdl(Uint32 sdlWindowId) {
    // SDL uses 0 for an invalid window id, so it must not match a window whose id cannot be read.
    if (sdlWindowId == 0) return nullptr;
    for (HWND h : g_order) {
        Window* w = Lookup(h);
        if (w && w->kind == WindowKind::TopLevel && w->sdl && SDL_GetWindowID(w->sdl) == sdlWindowId) return w;
    }
    return nullptr;
}

Window* MainWindow() {
    for (HWND h : g_order) {
        Window* w = Lookup(h);
        // A window under destruction is passed over, so during its WM_DESTROY the next top-level
        // window already counts as the main one.
        if (w && w->kind == WindowKind::TopLevel && !w->destroying) return w;
    }
    return nullptr;
}

// Direct children only, in creation order. The result is a copy, which lets DestroyWindow delete
// the children while it goes through the list.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND h : g_order) {
        Window* w = Lookup(h);
        if (w && w->kind == WindowKind::Child && w->parent == parent) children.push_back(h);
    }
    return children;
}

// A child can only be created under a live parent, so creation order puts parents before their
// children. IsWindowVisible checks the whole chain, so a child of a hidden parent keeps its paint
// request until the parent is shown.
std::vector<HWND> PaintCandidates() {
    std::vector<HWND> result;
    for (HWND h : g_order) {
        Window* w = Lookup(h);
        if (w && w->needsPaint && !w->destroying && w->kind != WindowKind::Proxy && IsWindowVisible(h)) result.push_back(h);
    }
    return result;
}

// The procedure is read at each call, so one set through GWL_WNDPROC gets the very next message.
// After the call the window may be gone. A missing window, a proxy or a null procedure answers 0.
LRESULT CallProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Lookup(handle);
    if (!w || w->kind == WindowKind::Proxy || !w->proc) return 0;
    return w->proc(handle, message, wParam, lParam);
}

bool HasFrameStyle(DWORD style) { return HasFrame(style); }

// In full screen the back buffer is letterboxed into the size the window
// really has; positions map through that same rectangle.
void MapWindowToClient(const Window* w, int x, int y, int* cx, int* cy) {
    *cx = x;
    *cy = y;
    // Outside full screen, or without a back-buffer size, client and window pixels are the same
    // and the values set above stand.
    if (!w || !w->fullscreen || w->backBufferWidth <= 0 || w->backBufferHeight <= 0 || !w->sdl) return;
    int width = w->outputWidth, height = w->outputHeight;
    // The recorded output size comes first; SDL's window size is the fallback while none has been
    // recorded.
    if (width <= 0 || height <= 0) SDL_GetWindowSize(w->sdl, &width, &height);
    if (width <= 0 || height <= 0) return;
    OutputToBackBuffer(w->backBufferWidth, w->backBufferHeight, width, height, x, y, cx, cy);
}

void MapClientToWindow(const Window* w, int x, int y, int* wx, int* wy) {
    *wx = x;
    *wy = y;
    // The same conditions and the same choice of size as in MapWindowToClient. They must stay
    // alike, or a position mapped there and back would land elsewhere.
    if (!w || !w->fullscreen || w->backBufferWidth <= 0 || w->backBufferHeight <= 0 || !w->sdl) return;
    int width = w->outputWidth, height = w->outputHeight;
    if (width <= 0 || height <= 0) SDL_GetWindowSize(w->sdl, &width, &height);
    if (width <= 0 || height <= 0) return;
    BackBufferToOutput(w->backBufferWidth, w->backBufferHeight, width, height, x, y, wx, wy);
}

POINT WindowPixelToScreen(const Window* w, int x, int y) {
    int cx = 0, cy = 0;
    // Mapped first, then offset. With a windowed client area at (103, 125), pixel (10, 10) becomes
    // (113, 135). In full screen the origin is {0, 0}, so the back-buffer position is itself the
    // screen position.
    MapWindowToClient(w, x, y, &cx, &cy);
    POINT origin = TopLevelOrigin(w);
    POINT p = {origin.x + cx, origin.y + cy};
    return p;
}

// ---------------------------------------------------------------------------
// Activation: Windows sends WM_ACTIVATEAPP before WM_ACTIVATE when an
// application gains activation and the reverse when it loses it.

void Activate(HWND handle) {
    // Hidden windows are not refused here, so callers check visibility. A window being destroyed
    // is refused, which keeps its own WM_DESTROY handler from making it active again.
    Window* w = Lookup(handle);
    if (!w || w->kind != WindowKind::TopLevel || w->destroying) return;
    if (!g_appActive) {
        // Set before the message goes out, so a procedure that calls Activate from its
        // WM_ACTIVATEAPP handler does not cause a second one.
        g_appActive = true;
        CallProc(handle, WM_ACTIVATEAPP, TRUE, 0);
        w = Lookup(handle);
        if (!w) return;
    }
    if (g_activeWindow != handle) {
        // Going from window A to window B, A first hears WA_INACTIVE with B in lParam, then B
        // hears WA_ACTIVE with A in lParam. The new handle is stored before either call, so a
        // nested Activate for B finds nothing to do and sends no duplicate.
        HWND previous = g_activeWindow;
        g_activeWindow = handle;
        if (Lookup(previous)) CallProc(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(handle));
        // The previous window's handler may have destroyed the new one, so the pointer is fetched
        // again before focus moves and `minimized` is read.
        w = Lookup(handle);
        if (!w) return;
        g_focus = handle;
        CallProc(handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, w->minimized ? 1 : 0), reinterpret_cast<LPARAM>(previous));
    }
}

// Does nothing unless the window is the active one, so a hide or minimise followed by the
// display's own report sends the messages once.
void Deactivate(HWND handle) {
    Window* w = Lookup(handle);
    if (!w || g_activeWindow != handle) return;
    g_activeWindow = nullptr;
    if (g_focus == handle) g_focus = nullptr;
    CallProc(handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, w->minimized ? 1 : 0), 0);
    // The WM_ACTIVATE handler may have activated another window of the program. The application
    // then stays active, and no WM_ACTIVATEAPP is sent.
    if (g_appActive && !g_activeWindow) {
        g_appActive = false;
        if (Lookup(handle)) CallProc(handle, WM_ACTIVATEAPP, FALSE, 0);
    }
}

// Sends no activation messages, since the window is on its way out. Clearing the application flag
// as well makes the next Activate start again with WM_ACTIVATEAPP.
void ForgetWindow(HWND handle) {
    if (g_activeWindow == handle) {
        g_activeWindow = nullptr;
        g_appActive = false;
    }
    if (g_focus == handle) g_focus = nullptr;
    ClearCapture(handle);
}

// Called by the message translation for the display's focus events.
void OnDisplayFocus(HWND handle, bool gained, Uint32 timestamp) {
    Window* w = Lookup(handle);
    if (!w) return;
    if (gained) {
        // Gaining focus ends the grace period, so a later focus loss counts even if it comes soon
        // after the hide. A window that is not shown is not activated by the event.
        w->hiddenAt = 0;
        if (w->visible) Activate(handle);
        return;
    }
    // With a hide at tick 1000, a loss stamped 1200 is ignored (200 < 500) and one stamped 1600
    // goes on to Deactivate. The unsigned subtraction stays correct when the tick counter wraps
    // between the two.
    if (w->hiddenAt != 0 && timestamp - w->hiddenAt < kHideFocusGrace) return;
    Deactivate(handle);
}

void OnDisplayMinimized(HWND handle, bool minimized) {
    Window* w = Lookup(handle);
    if (!w) return;
    if (minimized) {
        // Set before Deactivate, which passes the flag to the program in the high word of
        // WM_ACTIVATE.
        w->minimized = true;
        Deactivate(handle);
    } else if (w->minimized) {
        w->minimized = false;
        if (w->visible) Activate(handle);
    }
}

}  // namespace win32

// ---------------------------------------------------------------------------
// Seam to the Direct3D half

SDL_Window* WindowSdl(HWND hwnd) {
    // Handles of children, proxies and foreign windows give null, as they have no SDL window of
    // their own here.
    win32::Window* w = win32::Lookup(hwnd);
    return (w && w->kind == win32::WindowKind::TopLevel) ? w->sdl : nullptr;
}

void* WindowGlContext(HWND hwnd) {
    win32::Window* w = win32::Lookup(hwnd);
    return (w && w->kind == win32::WindowKind::TopLevel) ? w->gl : nullptr;
}

bool WindowMakeCurrent(HWND hwnd) {
    win32::Window* w = win32::Lookup(hwnd);
    // The context is missing when the display had no OpenGL at creation, so false is a normal
    // result the caller has to handle.
    if (!w || w->kind != win32::WindowKind::TopLevel || !w->sdl || !w->gl) return false;
    return SDL_GL_MakeCurrent(w->sdl, static_cast<SDL_GLContext>(w->gl)) == 0;
}

bool WindowClientSize(HWND hwnd, int* width, int* height) {
    win32::Window* w = win32::Lookup(hwnd);
    if (!w || w->kind == win32::WindowKind::Proxy) return false;
    int cw = 0, ch = 0;
    // With a context this is the drawable size in real pixels, which can exceed the window size on
    // high-density displays. In full screen it still gives the real size, whereas GetClientRect
    // gives the back buffer's.
    if (w->kind == win32::WindowKind::TopLevel && w->gl) {
        SDL_GL_GetDrawableSize(w->sdl, &cw, &ch);
    } else {
        win32::RawClientSize(w, &cw, &ch);
    }
    if (width) *width = cw;
    if (height) *height = ch;
    return true;
}

void WindowSetBackBuffer(HWND hwnd, int width, int height, bool fullscreen) {
    win32::Window* w = win32::Lookup(hwnd);
    if (!w || w->kind != win32::WindowKind::TopLevel) return;
    // Only records the values; no SDL window is resized here. From now on, with `fullscreen` set
    // and a positive size, GetClientRect and the position mapping work in back-buffer pixels.
    w->backBufferWidth = width;
    w->backBufferHeight = height;
    w->fullscreen = fullscreen;
}

}  // namespace platform

using platform::win32::Lookup;
using platform::win32::Window;
using platform::win32::WindowKind;
namespace w32 = platform::win32;

// ---------------------------------------------------------------------------
// Classes

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    // Names given as atoms or resource numbers are refused here and in CreateWindowExA, so the
    // atom returned below serves as a success value and not as a class name.
    if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !windowClass->lpszClassName[0] || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The display is brought up here, before the first window needs it; a
    // missing display shows when the window is created.
    w32::EnsureVideo();
    std::string key = w32::Fold(windowClass->lpszClassName);
    if (w32::g_classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    w32::WindowClass entry;
    entry.info = *windowClass;
    entry.name = windowClass->lpszClassName;
    // These strings belong to the caller and may go away after the call. The class name has been
    // copied to `name`; the menu name is not kept.
    entry.info.lpszClassName = nullptr;
    entry.info.lpszMenuName = nullptr;
    w32::g_classes[key] = entry;
    SetLastError(ERROR_SUCCESS);
    return ++w32::g_nextAtom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (!className || IS_INTRESOURCE(className)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string key = w32::Fold(className);
    auto it = w32::g_classes.find(key);
    if (it == w32::g_classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows point to their class by name only, so this scan finds whether one still uses it. A
    // proxy carries the class name of a window in another process and does not hold the class
    // here.
    for (auto& entry : w32::g_windows) {
        if (entry.second->kind != WindowKind::Proxy && w32::Fold(entry.second->className.c_str()) == key) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);  // still in use
            return FALSE;
        }
    }
    w32::g_classes.erase(it);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    if (!className || IS_INTRESOURCE(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto cls = w32::g_classes.find(w32::Fold(className));
    if (cls == w32::g_classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::unique_ptr<Window> window(new (std::nothrow) Window);
    if (!window) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    window->className = cls->second.name;
    window->title = windowName ? windowName : "";
    // The class's values are copied into the window, so replacing the procedure later through
    // GWL_WNDPROC affects this window alone.
    window->proc = cls->second.info.lpfnWndProc;
    window->classCursor = cls->second.info.hCursor;
    window->classBrush = cls->second.info.hbrBackground;
    window->style = style;
    window->exStyle = exStyle;
    window->instance = instance;

    if (style & WS_CHILD) {
        Window* parentWindow = Lookup(parent);
        // A child needs a parent in this process's table. A foreign window qualifies, which is how
        // children get into another program's window; a proxy does not.
        if (!parentWindow || parentWindow->kind == WindowKind::Proxy) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        window->kind = WindowKind::Child;
        window->parent = parent;
        // CW_USEDEFAULT in `x` covers `y` too, and in `width` covers `height`, so the second value
        // of each pair is ignored then.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
        // Position (10, 20) with size 100 by 50 is stored as {10, 20, 110, 70}. Negative sizes
        // become 0, so right and bottom never fall below left and top.
        window->childRect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
        window->visible = (style & WS_VISIBLE) != 0;
        window->needsPaint = window->needsErase = window->visible;
    } else {
        if (!w32::EnsureVideo()) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        window->kind = WindowKind::TopLevel;
        // A top-level window does not need a parent, so an unknown handle is dropped instead of
        // failing the call.
        window->parent = Lookup(parent) ? parent : nullptr;
        RECT frame;
        w32::FrameOf(style, &frame);
        // The caller gives the outer size and SDL wants the client size: 646 by 508 with a frame
        // becomes 640 by 480. A default width selects 640 by 480 for both dimensions.
        int clientWidth = width == CW_USEDEFAULT ? 640 : width - frame.left - frame.right;
        int clientHeight = width == CW_USEDEFAULT ? 480 : height - frame.top - frame.bottom;
        // A window smaller than its frame would give zero or a negative size here, so each side is
        // at least 1.
        clientWidth = std::max(clientWidth, 1);
        clientHeight = std::max(clientHeight, 1);
        // The position is shifted by the frame as well: an outer corner at (100, 100) puts the
        // client area at (103, 125).
        int clientX = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x + frame.left;
        int clientY = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y + frame.top;
        // Created hidden in every case. Showing is left to ShowWindow below, so the program gets
        // WM_CREATE before its window appears or is activated.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!w32::HasFrame(style)) flags |= SDL_WINDOW_BORDERLESS;
        w32::RequestGlAttributes();
        window->sdl = SDL_CreateWindow(window->title.c_str(), clientX, clientY, clientWidth, clientHeight,
                                       flags | SDL_WINDOW_OPENGL);
        if (window->sdl) {
            window->gl = SDL_GL_CreateContext(window->sdl);
            if (!window->gl) fprintf(stderr, "platform: no OpenGL context: %s\n", SDL_GetError());
        } else {
            // A display without OpenGL still gets its window; the device then
            // fails to be created, which the program reports.
            fprintf(stderr, "platform: no OpenGL window: %s\n", SDL_GetError());
            window->sdl = SDL_CreateWindow(window->title.c_str(), clientX, clientY, clientWidth, clientHeight, flags);
        }
        if (!window->sdl) {
            fprintf(stderr, "platform: cannot create a window: %s\n", SDL_GetError());
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (exStyle & WS_EX_TOPMOST) SDL_SetWindowAlwaysOnTop(window->sdl, SDL_TRUE);
        w32::ApplyClassIcon(window->sdl, cls->second.info.hIcon);
    }

    // Entered in the table before WM_CREATE, because the procedure already uses the handle. The
    // failure returns above come before an SDL window exists, so dropping the unique_ptr is enough
    // there.
    Window* w = w32::AddWindow(std::move(window));
    HWND handle = w->handle;
    CREATESTRUCTA create;
    // The values go out as the caller gave them, CW_USEDEFAULT included. The structure is on the
    // stack and the procedure may use its address only while it handles WM_CREATE.
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    LRESULT result = w32::CallProc(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    // The procedure may have destroyed its own window during WM_CREATE; no handle is returned
    // then.
    if (!Lookup(handle)) return nullptr;
    // -1 is the procedure's way to refuse the window. It goes through the normal destruction, so
    // the procedure still hears WM_DESTROY.
    if (result == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    w = Lookup(handle);
    if (w->kind == WindowKind::TopLevel) {
        // Other processes can reach the window only once WM_CREATE has succeeded. Showing comes
        // after that, since it can activate the window and so run the procedure again.
        w32::InstanceListen(handle);
        if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    }
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    Window* w = Lookup(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->kind == WindowKind::Proxy) {
        // A proxy stands for another process's window, so only the connection and the table entry
        // go. That window itself stays open.
        if (w->proxyFd >= 0) close(w->proxyFd);
        w32::RemoveWindow(window);
        return TRUE;
    }
    // The procedure may call DestroyWindow again from one of the messages below; the flag turns
    // that into a successful no-op. It also hides the window from Activate, MainWindow,
    // PaintCandidates and FindWindowA.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // As on Windows, a window going away is hidden first, which ends its
    // activation, and then hears WM_DESTROY.
    if (w->kind == WindowKind::TopLevel) w32::HideTopLevel(w);
    if (!Lookup(window)) return TRUE;
    w32::CallProc(window, WM_DESTROY, 0, 0);
    // The parent hears WM_DESTROY while its children still exist, so its handler can still read
    // from them. Each child then goes through this same function with its own children.
    for (HWND child : w32::ChildrenOf(window)) DestroyWindow(child);
    // Top-level windows created with this one as parent stay in the table; their parent handle is
    // cleared so that it does not name a dead window. No procedure runs in this loop, so the map
    // cannot change under it.
    for (auto& entry : w32::g_windows) {
        // Owned top-level windows go with their owner.
        if (entry.second->kind == WindowKind::TopLevel && entry.second->parent == window) entry.second->parent = nullptr;
    }
    w = Lookup(window);
    if (!w) return TRUE;
    // Runs after the last procedure call, so focus or capture that a WM_DESTROY handler set on
    // this window is cleared as well.
    w32::ForgetWindow(window);
    w32::PurgeQueue(window);
    if (w->kind == WindowKind::Foreign) w32::ReleaseForeignWindow(w);
    if (w->kind == WindowKind::TopLevel) {
        w32::InstanceStopListening(window);
        if (w->gl) {
            // The context is released if it is current, then deleted, and the SDL window it was
            // made for goes last.
            if (SDL_GL_GetCurrentContext() == w->gl) SDL_GL_MakeCurrent(w->sdl, nullptr);
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(w->gl));
        }
        if (w->sdl) SDL_DestroyWindow(w->sdl);
    }
    w32::RemoveWindow(window);
    return TRUE;
}

BOOL IsWindow(HWND window) { return Lookup(window) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND window) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) return FALSE;
    // Every child on the way up must be visible itself, and so must the window the chain ends in.
    // A child whose parent is gone counts as hidden.
    while (w && w->kind == WindowKind::Child) {
        if (!w->visible) return FALSE;
        w = Lookup(w->parent);
    }
    return (w && w->visible) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    Window* w = Lookup(window);
    if (!w) return FALSE;
    // The other process is asked over the connection. A failed exchange gives -1, which reads as
    // not minimised.
    if (w->kind == WindowKind::Proxy) return w32::InstanceCommand(w->proxyFd, w32::kCommandIsIconic) == 1;
    if (w->kind != WindowKind::TopLevel) return FALSE;
    // SDL's flag is checked too, since the window may already be minimised while the event that
    // sets `minimized` still waits.
    return (w->minimized || (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED)) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
    Window* w = Lookup(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->kind == WindowKind::Foreign) return TRUE;  // another program's to show or hide
    // For a proxy the result says whether the other process carried out the restore, not whether
    // the window was visible before.
    if (w->kind == WindowKind::Proxy) {
        if (command != SW_RESTORE) return FALSE;
        return w32::InstanceCommand(w->proxyFd, w32::kCommandRestore) == 1;
    }
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    if (w->kind == WindowKind::Child) {
        w->visible = command != SW_HIDE;
        // Showing or hiding a child changes what is seen of its parent's area, so the parent has
        // to paint again.
        if (Window* parent = Lookup(w->parent)) parent->needsPaint = true;
        w->needsPaint = w->needsErase = w->visible;
        return wasVisible;
    }
    switch (command) {
    case SW_HIDE: w32::HideTopLevel(w); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!w->visible) {
            SDL_ShowWindow(w->sdl);
            w->visible = true;
        }
        SDL_MinimizeWindow(w->sdl);
        // Set before Deactivate, so that the WM_ACTIVATE it sends reports the window as minimised.
        w->minimized = true;
        w32::Deactivate(window);
        break;
    case SW_SHOWMAXIMIZED:
        w32::ShowTopLevel(w, true);
        // ShowTopLevel may have run a handler that destroyed the window, hence the new lookup
        // before SDL gets the pointer.
        if ((w = Lookup(window))) SDL_MaximizeWindow(w->sdl);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: w32::ShowTopLevel(w, false); break;
    // SW_SHOW, SW_RESTORE and the other remaining commands all show the window, undo a minimise
    // and activate it.
    default: w32::ShowTopLevel(w, true); break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) return FALSE;
    if (!w->needsPaint || !IsWindowVisible(window)) return TRUE;
    // Erasing can run the program's procedure, so the handle is looked up again before WM_PAINT.
    // The paint flag is not cleared here; that is left to the handling of WM_PAINT.
    w32::EraseBackground(window);
    if (w32::Lookup(window)) w32::CallProc(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
    Window* w = Lookup(window);
    if (!w) {
        // A null window validates all windows on Windows; nothing to do here.
        return window == nullptr ? TRUE : FALSE;
    }
    // The rectangle is ignored: painting is tracked for whole windows, so validating a part clears
    // the request for all of it.
    w->needsPaint = w->needsErase = false;
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) return FALSE;
    // The whole window is marked, whatever the rectangle. Repeated calls merge into one paint, and
    // a call without `erase` does not cancel an erase asked for earlier.
    w->needsPaint = true;
    if (erase) w->needsErase = true;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Geometry

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL) {
    if (!rect) return FALSE;
    RECT frame;
    w32::FrameOf(style, &frame);
    // For a framed style {0, 0, 640, 480} becomes {-3, -25, 643, 483}, which is 646 by 508.
    // CreateWindowExA turns that size back into a 640 by 480 client area.
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

int GetSystemMetrics(int index) {
    // Only the screen size is answered, from the desktop mode of display 0. Other indexes, or a
    // missing display, give 0.
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
    if (!w32::EnsureVideo()) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    Window* w = Lookup(window);
    if (!w || !rect || w->kind == WindowKind::Proxy) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int width = 0, height = 0;
    // An 800 by 600 back buffer on a 1920 by 1080 screen gives {0, 0, 800, 600}, so the program
    // sees the mode it asked for and not the real window size.
    if (w->kind == WindowKind::TopLevel && w->fullscreen && w->backBufferWidth > 0 && w->backBufferHeight > 0) {
        width = w->backBufferWidth;
        height = w->backBufferHeight;
    } else {
        w32::RawClientSize(w, &width, &height);
    }
    rect->left = 0;
    rect->top = 0;
    rect->right = width;
    rect->bottom = height;
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    Window* w = Lookup(window);
    if (!w || !rect || w->kind == WindowKind::Proxy) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    RECT client;
    GetClientRect(window, &client);
    int width = client.right, height = client.bottom;
    RECT frame = {0, 0, 0, 0};
    // Works outward from the client area: one of 640 by 480 at (103, 125) gives {100, 100, 746,
    // 608}. Children and full-screen windows keep the zero frame.
    if (w->kind == WindowKind::TopLevel && !w->fullscreen) w32::FrameOf(w->style, &frame);
    rect->left = origin.x - frame.left;
    rect->top = origin.y - frame.top;
    rect->right = origin.x + width + frame.right;
    rect->bottom = origin.y + height + frame.bottom;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    Window* w = Lookup(window);
    if (!w || !point || w->kind == WindowKind::Proxy) return FALSE;
    int offsetX = 0, offsetY = 0;
    Window* top = w32::TopLevelOf(w, &offsetX, &offsetY);
    if (!top) return FALSE;
    // Adds the top-level origin and the child offsets to the point. For a child at (10, 20) in a
    // window whose client area is at (103, 125), (0, 0) becomes (113, 145). ScreenToClient
    // subtracts the same sums.
    POINT origin = w32::TopLevelOrigin(top);
    point->x += origin.x + offsetX;
    point->y += origin.y + offsetY;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    Window* w = Lookup(window);
    if (!w || !point || w->kind == WindowKind::Proxy) return FALSE;
    int offsetX = 0, offsetY = 0;
    Window* top = w32::TopLevelOf(w, &offsetX, &offsetY);
    if (!top) return FALSE;
    POINT origin = w32::TopLevelOrigin(top);
    point->x -= origin.x + offsetX;
    point->y -= origin.y + offsetY;
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy || w->kind == WindowKind::Foreign) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->kind == WindowKind::Child) {
        RECT& r = w->childRect;
        // The size is taken before the corner moves. Right and bottom are rebuilt from it below,
        // so a move alone keeps the size and a resize alone keeps the corner.
        int cw = r.right - r.left, ch = r.bottom - r.top;
        if (!(flags & SWP_NOMOVE)) {
            r.left = x;
            r.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            cw = std::max(width, 0);
            ch = std::max(height, 0);
        }
        r.right = r.left + cw;
        r.bottom = r.top + ch;
        if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
        if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
        return TRUE;
    }
    RECT frame;
    w32::FrameOf(w->style, &frame);
    if (!(flags & SWP_NOSIZE)) {
        // Callers pass outer sizes, as in CreateWindowExA, so the frame is taken off and each side
        // kept at 1 or more.
        int cw = std::max(width - frame.left - frame.right, 1);
        int ch = std::max(height - frame.top - frame.bottom, 1);
        SDL_SetWindowSize(w->sdl, cw, ch);
        // While the window is settling its target has to follow the new size, or the check at the
        // next frame would bring the old one back.
        if (w->settling) w->settleTo.w = cw, w->settleTo.h = ch;
    }
    if (!(flags & SWP_NOMOVE)) {
        SDL_SetWindowPosition(w->sdl, x + frame.left, y + frame.top);
        // Just back from full screen the frame is not there yet: the place
        // is made good once it is (see the full-screen code).
        if (w->settling) w->settleTo.x = x + frame.left, w->settleTo.y = y + frame.top;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
        else if (insertAfter == HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_FALSE);
    }
    if (!(flags & SWP_NOREDRAW)) w->needsPaint = true;
    // Showing and hiding come last because both can run window procedures that destroy the window.
    // When both flags are given, hiding wins.
    if (flags & SWP_HIDEWINDOW) {
        w32::HideTopLevel(w);
    } else if (flags & SWP_SHOWWINDOW) {
        w32::ShowTopLevel(w, (flags & SWP_NOACTIVATE) == 0);
    }
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    if (!SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW)))
        return FALSE;
    return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR previous = 0;
    switch (index) {
    case GWL_STYLE:
        // Passing through LONG gives the sign-extended value Windows callers expect: a style with
        // the WS_POPUP bit reads as negative.
        previous = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
        w->style = static_cast<DWORD>(value);
        if (w->kind == WindowKind::TopLevel) {
            bool framed = w32::HasFrame(static_cast<DWORD>(previous)), frame = w32::HasFrame(w->style);
            // Only a real change from framed to frameless while windowed saves the place, so
            // setting the same style again does not overwrite it. It is read before SDL removes
            // the border, which may move the client area.
            if (framed && !frame && !w->fullscreen) {
                // Losing the frame is the first step into full screen: the
                // window comes back here afterwards.
                w->hasWindowedPlace = w32::ClientPlace(w, &w->windowedX, &w->windowedY);
            }
            SDL_SetWindowBordered(w->sdl, frame ? SDL_TRUE : SDL_FALSE);
        }
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        previous = w->userData;
        w->userData = value;
        break;
    case GWL_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(w->proc);
        // A null procedure is ignored, so the window keeps one to call. The previous value is what
        // a subclassing program hands to CallWindowProcA.
        if (value) w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
    // 0 can be a valid previous value, as with user data never set. Clearing the error lets
    // callers tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    // Style bits are widened without sign extension, since they are flags and not a number; other
    // values keep their sign.
    LONG_PTR full = index == GWL_STYLE || index == GWL_EXSTYLE
                        ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                        : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrA(window, index, full));
}

LONG GetWindowLongA(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrA(window, index)); }

BOOL SetMenu(HWND window, HMENU menu) {
    // Windows here never have a menu bar; removing one always succeeds.
    return (Lookup(window) && menu == nullptr) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) return FALSE;
    // The stored copy is also what FindWindowA compares with, so it is kept up to date for
    // children as well, which have no SDL title.
    w->title = text ? text : "";
    if (w->kind == WindowKind::TopLevel) SDL_SetWindowTitle(w->sdl, w->title.c_str());
    return TRUE;
}

HWND GetParent(HWND window) {
    Window* w = Lookup(window);
    return w ? w->parent : nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = Lookup(window);
    if (!w || w->kind == WindowKind::Proxy) return FALSE;
    // The result tells whether the window was disabled before, not whether the call worked.
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    w->enabled = enable != FALSE;
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    Window* w = Lookup(window);
    return (w && w->kind != WindowKind::Proxy && w->enabled) ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
    HWND previous = w32::g_focus;
    // An unknown handle leaves the focus where it was, while null clears it. No focus messages are
    // sent from here.
    if (window == nullptr || Lookup(window)) w32::g_focus = window;
    return previous;
}

HWND GetFocus(void) { return Lookup(w32::g_focus) ? w32::g_focus : nullptr; }

HWND GetForegroundWindow(void) { return Lookup(w32::g_activeWindow) ? w32::g_activeWindow : nullptr; }

BOOL SetForegroundWindow(HWND window) {
    Window* w = Lookup(window);
    if (!w) return FALSE;
    if (w->kind == WindowKind::Proxy) return w32::InstanceCommand(w->proxyFd, w32::kCommandForeground) == 1;
    int ox, oy;
    // A child cannot be raised by itself, so its top-level window is raised and activated. A
    // hidden one is left alone, and the call still returns TRUE.
    Window* top = w32::TopLevelOf(w, &ox, &oy);
    if (!top) return FALSE;
    HWND handle = top->handle;
    if (top->visible) {
        SDL_RaiseWindow(top->sdl);
        w32::Activate(handle);
    }
    return TRUE;
}

HWND GetLastActivePopup(HWND window) {
    Window* w = Lookup(window);
    if (!w) return nullptr;
    if (w->kind == WindowKind::Proxy) {
        // The other instance keeps no popup of its own, so its answer names
        // the window itself.
        return w32::InstanceCommand(w->proxyFd, w32::kCommandLastPopup) == 1 ? window : nullptr;
    }
    return window;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    // An empty key means that any class matches, which is the case when the class name is null or
    // an atom.
    std::string key = className && !IS_INTRESOURCE(className) ? w32::Fold(className) : std::string();
    for (HWND h : w32::g_order) {
        Window* w = Lookup(h);
        if (!w || w->kind != WindowKind::TopLevel || w->destroying) continue;
        if (!key.empty() && w32::Fold(w->className.c_str()) != key) continue;
        if (windowName && w->title != windowName) continue;
        return h;
    }
    // Other processes are asked only for a class without a title, because the connection is made
    // by class name alone.
    if (key.empty() || windowName) return nullptr;
    int fd = w32::InstanceConnect(className);
    if (fd < 0) return nullptr;
    std::unique_ptr<Window> proxy(new (std::nothrow) Window);
    if (!proxy) {
        close(fd);
        return nullptr;
    }
    // The proxy gets an ordinary handle and owns the socket until DestroyWindow closes it. Each
    // successful search of this kind adds a new one.
    proxy->kind = WindowKind::Proxy;
    proxy->className = className;
    proxy->proxyFd = fd;
    return w32::AddWindow(std::move(proxy))->handle;
}

// ---------------------------------------------------------------------------
// Messages sent directly

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Calls the procedure directly and returns its answer; the message never enters the queue.
    return w32::CallProc(window, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Lookup(window);
    if (!w) return 0;
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    // Without this a program that leaves WM_PAINT to the default would stay in PaintCandidates and
    // get the message again and again.
    case WM_PAINT: w->needsPaint = w->needsErase = false; return 0;
    case WM_SETCURSOR:
        // TRUE tells the caller that the cursor has been set. Outside the client area, or without
        // a class cursor, FALSE leaves the choice open.
        if (LOWORD(lParam) == HTCLIENT && w->classCursor) {
            SetCursor(w->classCursor);
            return TRUE;
        }
        return FALSE;
    case WM_ERASEBKGND: return w32::EraseWithClassBrush(window) ? 1 : 0;
    default: (void)wParam; return 0;
    }
}

bool platform::DisplayAvailable(std::string* problem) {
    using namespace platform::win32;
    // `problem` is written only on failure and must not be null. With DISPLAY set the SDL error is
    // quoted; otherwise the missing display is named as the cause.
    if (!StartVideo()) {
        const char* display = getenv("DISPLAY");
        *problem = display && display[0] ? std::string("no display (SDL video: ") + SDL_GetError() + ")"
                                         : MissingDisplay();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = "";
    // These two drivers start without any screen, so a successful start alone does not prove that
    // there is a display. They count as one only when SDL_VIDEODRIVER names them, as a test run
    // does.
    const bool headless = strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0;
    if (headless && !DriverAskedFor(driver)) {
        *problem = MissingDisplay();
        return false;
    }
    return true;
}
