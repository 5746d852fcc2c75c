// user32 message queue: SDL events are translated into window messages as
// Windows would post them, then retrieved in order by PeekMessageA and
// GetMessageA.
#include <deque>
#include <mutex>

#include "platform/win32.h"
#include "platform/win32/win32_internal.h"
#include "platform/x11/display.h"

namespace platform {
namespace win32 {

namespace {

// One queue for the program's one user-interface thread; other threads may
// post to it.
std::mutex g_queueLock;
std::deque<MSG>& g_queue = *new std::deque<MSG>;
bool g_quitPosted = false;
int g_quitCode = 0;

Uint32 g_buttons = 0;          // mouse buttons down, from the translated events
bool g_physicalKeys[256] = {};  // keys down, from the translated events

MSG MakeMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = handle;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = timeGetTime();
    m.pt = LastCursorScreen();
    return m;
}

WPARAM MouseKeys(Uint32 buttons) {
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) keys |= MK_SHIFT;
    if (mods & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}

// The deepest visible child of `parent` that holds the client point, with
// the point made relative to it.
HWND ChildAt(HWND parent, int* x, int* y) {
    for (int depth = 0; depth < 16; ++depth) {
        HWND found = nullptr;
        for (HWND child : ChildrenOf(parent)) {
            Window* c = Lookup(child);
            if (!c || !c->visible) continue;
            const RECT& r = c->childRect;
            if (*x >= r.left && *x < r.right && *y >= r.top && *y < r.bottom) found = child;
        }
        if (!found) return parent;
        Window* c = Lookup(found);
        *x -= c->childRect.left;
        *y -= c->childRect.top;
        parent = found;
    }
    return parent;
}

// Delivers a mouse event at window pixel (wx, wy) of a top-level window.
void DeliverMouse(Window* top, UINT message, int wx, int wy, WPARAM keys) {
    POINT screen = WindowPixelToScreen(top, wx, wy);
    HWND capture = CaptureWindow();
    if (capture) {
        // While captured every position goes to the capturing window, even
        // outside it; negative coordinates wrap to large unsigned words.
        POINT p = screen;
        ScreenToClient(capture, &p);
        PostToQueue(capture, message, keys, MAKELPARAM(p.x, p.y));
        return;
    }
    int cx = 0, cy = 0;
    MapWindowToClient(top, wx, wy, &cx, &cy);
    RECT client;
    GetClientRect(top->handle, &client);
    if (cx < 0 || cy < 0 || cx >= client.right || cy >= client.bottom) {
        // Outside the client area the program hears only that the mouse left.
        if (message == WM_MOUSEMOVE) PostToQueue(top->handle, WM_NCMOUSEMOVE, HTNOWHERE, MAKELPARAM(screen.x, screen.y));
        return;
    }
    HWND target = ChildAt(top->handle, &cx, &cy);
    if (message == WM_MOUSEMOVE) {
        PostToQueue(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    PostToQueue(target, message, keys, MAKELPARAM(cx, cy));
}

bool IsExtendedKey(SDL_Scancode scan) {
    switch (scan) {
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_ENTER: return true;
    default: return false;
    }
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    int vk = VirtualKeyFromSdl(key.keysym);
    if (vk <= 0 || vk > 255) return;
    Window* target = LookupSdl(key.windowID);
    if (!target) target = MainWindow();
    if (!target) return;
    bool down = key.type == SDL_KEYDOWN;
    bool wasDown = g_physicalKeys[vk];
    g_physicalKeys[vk] = down;
    // lParam as Windows builds it: repeat count 1, scan code, extended flag,
    // previous state (bit 30) and transition (bit 31). Held keys repeat as
    // further WM_KEYDOWN with bit 30 set.
    DWORD scan = static_cast<DWORD>(key.keysym.scancode) & 0xFFu;
    DWORD lParam = 1u | (scan << 16);
    if (IsExtendedKey(key.keysym.scancode)) lParam |= 1u << 24;
    if (!down || key.repeat || wasDown) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    PostToQueue(target->handle, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk),
                static_cast<LPARAM>(static_cast<LONG>(lParam)));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    Window* w = LookupSdl(event.windowID);
    if (!w) return;
    HWND handle = w->handle;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: PostToQueue(handle, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_EXPOSED:
        w->needsPaint = w->needsErase = true;
        for (HWND child : ChildrenOf(handle)) {
            if (Window* c = Lookup(child)) c->needsErase = c->needsPaint = c->visible;
        }
        break;
    case SDL_WINDOWEVENT_MOVED: OnDisplayMoved(w, event.data1, event.data2); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: OnDisplayFocus(handle, true, event.timestamp); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: OnDisplayFocus(handle, false, event.timestamp); break;
    case SDL_WINDOWEVENT_MINIMIZED: OnDisplayMinimized(handle, true); break;
    case SDL_WINDOWEVENT_RESTORED: OnDisplayMinimized(handle, false); break;
    case SDL_WINDOWEVENT_LEAVE:
        if (!CaptureWindow()) {
            POINT p = LastCursorScreen();
            PostToQueue(handle, WM_NCMOUSEMOVE, HTNOWHERE, MAKELPARAM(p.x, p.y));
        }
        break;
    default: break;
    }
}

bool Matches(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
    if (window == reinterpret_cast<HWND>(intptr_t(-1))) {
        if (m.hwnd != nullptr) return false;
    } else if (window && m.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) return true;
    return m.message >= filterMin && m.message <= filterMax;
}

// Pumps SDL's queue and serves the single-instance requests. Pumping asks
// the X connection and SDL's other sources several times over; a program
// waiting in the background turns this loop a thousand times a second, so
// on X the pump runs only when the connection has something to read, SDL or
// Xlib hold events, or a while has passed (SDL's own periodic work). The
// connection is checked in the same readiness check as the sockets.
void Pump() {
    constexpr Uint32 kLongestSkip = 50;
    static Uint32 lastPump = 0;
    // The main window and its connection, looked up again only when the
    // window changes.
    static HWND mainHandle = nullptr;
    static SDL_Window* connectionOf = nullptr;
    static int fd = -1;
    bool events = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    Window* main = events ? Lookup(mainHandle) : nullptr;
    if (events && (!main || main->destroying)) {
        main = MainWindow();
        mainHandle = main ? main->handle : nullptr;
    }
    if (!main) {
        connectionOf = nullptr;
        fd = -1;
    } else if (main->sdl != connectionOf) {
        connectionOf = main->sdl;
        fd = x11::ConnectionFd(main->sdl);
    }
    Uint32 now = events ? SDL_GetTicks() : 0;
    bool pump = events && (fd < 0 || now - lastPump >= kLongestSkip ||
                           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ||
                           x11::EventsQueued(main->sdl));
    bool readable = InstanceServe(pump ? -1 : fd);
    if (events && (pump || readable)) {
        lastPump = now;
        SDL_Event event;
        while (SDL_PollEvent(&event)) TranslateSdlEvent(event);
    }
    ServeForeignWindows();
}

// Waits a little for SDL events (or simply sleeps without SDL), so a blocked
// GetMessageA still serves the single-instance requests now and then.
void WaitBriefly() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_WaitEventTimeout(nullptr, 10);
    } else {
        Sleep(10);
    }
}

}  // namespace

void PostToQueue(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m = MakeMessage(handle, message, wParam, lParam);
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(m);
}

void PurgeQueue(HWND handle) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        if (it->hwnd == handle) it = g_queue.erase(it);
        else ++it;
    }
}

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        Window* top = LookupSdl(event.motion.windowID);
        if (!top) return;
        POINT screen = WindowPixelToScreen(top, event.motion.x, event.motion.y);
        NoteCursorScreen(screen.x, screen.y);
        DeliverMouse(top, WM_MOUSEMOVE, event.motion.x, event.motion.y, MouseKeys(event.motion.state));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Window* top = LookupSdl(event.button.windowID);
        if (!top) return;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
        }
        Uint32 mask = SDL_BUTTON(event.button.button);
        if (down) g_buttons |= mask;
        else g_buttons &= ~mask;
        POINT screen = WindowPixelToScreen(top, event.button.x, event.button.y);
        NoteCursorScreen(screen.x, screen.y);
        DeliverMouse(top, message, event.button.x, event.button.y, MouseKeys(g_buttons));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    default:
        // SDL_QUIT and the rest: closing is WM_CLOSE, never an exit.
        break;
    }
}

}  // namespace win32
}  // namespace platform

namespace w32 = platform::win32;

namespace {

// Takes the next message for the filter: posted and input messages in order,
// then WM_QUIT, then WM_PAINT for a window that needs painting (which stays
// until the window is validated, as on Windows).
bool TakeMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(w32::g_queueLock);
        for (auto it = w32::g_queue.begin(); it != w32::g_queue.end(); ++it) {
            if (!w32::Matches(*it, window, filterMin, filterMax)) continue;
            *message = *it;
            if (remove) w32::g_queue.erase(it);
            found = true;
            break;
        }
    }
    if (found && remove) w32::ApplyToKeyboardState(*message);
    return found;
}

}  // namespace

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!message) return FALSE;
    w32::Pump();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (TakeMessage(message, window, filterMin, filterMax, remove)) return TRUE;
    MSG probe = w32::MakeMessage(nullptr, WM_QUIT, 0, 0);
    {
        std::lock_guard<std::mutex> lock(w32::g_queueLock);
        if (w32::g_quitPosted && w32::Matches(probe, window, filterMin, filterMax)) {
            probe.wParam = static_cast<WPARAM>(static_cast<intptr_t>(w32::g_quitCode));
            if (remove) w32::g_quitPosted = false;
            *message = probe;
            return TRUE;
        }
    }
    for (HWND h : w32::PaintCandidates()) {
        MSG paint = w32::MakeMessage(h, WM_PAINT, 0, 0);
        if (!w32::Matches(paint, window, filterMin, filterMax)) continue;
        *message = paint;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    if (!message || (window && window != reinterpret_cast<HWND>(intptr_t(-1)) && !w32::Lookup(window))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    for (;;) {
        if (PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE)) {
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        w32::WaitBriefly();
    }
}

BOOL WaitMessage(void) {
    MSG message;
    while (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) w32::WaitBriefly();
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (!message) return FALSE;
    // The program reads keys, never characters, so no WM_CHAR is made.
    return message->message == WM_KEYDOWN || message->message == WM_KEYUP || message->message == WM_SYSKEYDOWN ||
           message->message == WM_SYSKEYUP;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (!message || !message->hwnd) return 0;
    // The background is erased first, as BeginPaint would.
    if (message->message == WM_PAINT) w32::EraseBackground(message->hwnd);
    return w32::CallProc(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window) {
        w32::Window* w = w32::Lookup(window);
        if (!w || w->kind == w32::WindowKind::Proxy) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    if (message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(wParam));
        return TRUE;
    }
    w32::PostToQueue(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> lock(w32::g_queueLock);
    w32::g_quitPosted = true;
    w32::g_quitCode = exitCode;
}
