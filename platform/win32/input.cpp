// user32 keyboard state, virtual keys, cursor position and shape, mouse
// capture and the input method switch.
#include <cstring>
#include <map>
#include <mutex>

#include "platform/internal/window_gl.h"
#include "platform/win32.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

namespace {

BYTE g_keys[256] = {};  // as of the messages retrieved so far
// Presses retrieved since the last query, one set per reader, so a tap that
// was pressed and released between two queries is still seen once.
bool g_pressedSinceSnapshot[256] = {};
bool g_pressedSinceAsync[256] = {};
POINT g_cursor = {0, 0};
HWND g_capture = nullptr;

struct CursorObject {
    int id;
    SDL_SystemCursor shape;
    SDL_Cursor* sdl;
};

std::map<int, CursorObject*>& g_cursors = *new std::map<int, CursorObject*>;
HCURSOR g_currentCursor = nullptr;
int g_showCount = 0;

void SetKey(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down && !(g_keys[vk] & 0x80)) {
        g_keys[vk] ^= 0x01;  // toggles on each press
        g_pressedSinceSnapshot[vk] = true;
        g_pressedSinceAsync[vk] = true;
    }
    if (down) g_keys[vk] |= 0x80;
    else g_keys[vk] &= static_cast<BYTE>(~0x80);
}

// Left or right key of a generic modifier, told apart by the scan code that
// the translation keeps in lParam.
int SideKey(int vk, unsigned scan) {
    switch (vk) {
    case VK_SHIFT: return scan == SDL_SCANCODE_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return scan == SDL_SCANCODE_RCTRL ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return scan == SDL_SCANCODE_RALT ? VK_RMENU : VK_LMENU;
    default: return 0;
    }
}

void ApplyCursorVisibility() {
    if (!VideoReady()) return;
    bool show = g_currentCursor != nullptr && g_showCount >= 0;
    if (show) {
        for (auto& entry : g_cursors) {
            CursorObject* c = entry.second;
            if (reinterpret_cast<HCURSOR>(c) != g_currentCursor) continue;
            if (!c->sdl) c->sdl = SDL_CreateSystemCursor(c->shape);
            if (c->sdl) SDL_SetCursor(c->sdl);
        }
    }
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

int VirtualKeyFromSdl(const SDL_Keysym& key) {
    SDL_Keycode code = key.sym;
    if (code >= SDLK_a && code <= SDLK_z) return 'A' + static_cast<int>(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return '0' + static_cast<int>(code - SDLK_0);
    SDL_Scancode scan = key.scancode;
    // Keys of other layouts still have a letter or digit position.
    if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z && (code & SDLK_SCANCODE_MASK) == 0 && code > 0x7f)
        return 'A' + static_cast<int>(scan - SDL_SCANCODE_A);
    switch (scan) {
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    default: break;
    }
    if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) return VK_NUMPAD1 + (scan - SDL_SCANCODE_KP_1);
    if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12) return VK_F1 + (scan - SDL_SCANCODE_F1);
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9) return '1' + (scan - SDL_SCANCODE_1);
    if (scan == SDL_SCANCODE_0) return '0';
    switch (code) {
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: return 0;
    }
}

void ApplyToKeyboardState(const MSG& m) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        int vk = static_cast<int>(m.wParam & 0xFF);
        unsigned scan = static_cast<unsigned>((static_cast<DWORD>(m.lParam) >> 16) & 0xFFu);
        int side = SideKey(vk, scan);
        if (side) {
            SetKey(side, down);
            int left = SideKey(vk, 0);
            int right = left + 1;
            bool any = (g_keys[left] & 0x80) || (g_keys[right] & 0x80);
            SetKey(vk, any);
        } else {
            SetKey(vk, down);
        }
        break;
    }
    case WM_LBUTTONDOWN: SetKey(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: SetKey(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: SetKey(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetKey(VK_MBUTTON, false); break;
    default: break;
    }
}

void NoteCursorScreen(int x, int y) {
    g_cursor.x = x;
    g_cursor.y = y;
}

POINT LastCursorScreen() { return g_cursor; }

HWND CaptureWindow() { return Lookup(g_capture) ? g_capture : nullptr; }

void ClearCapture(HWND handle) {
    if (g_capture == handle) {
        g_capture = nullptr;
        if (VideoReady()) SDL_CaptureMouse(SDL_FALSE);
    }
}

}  // namespace win32
}  // namespace platform

namespace w32 = platform::win32;

BOOL GetKeyboardState(PBYTE keys) {
    if (!keys) return FALSE;
    memcpy(keys, w32::g_keys, sizeof w32::g_keys);
    // A key pressed and already released since the last snapshot reads as
    // down in this one; the next shows it up, so the tap is one press.
    for (int vk = 0; vk < 256; ++vk) {
        if (w32::g_pressedSinceSnapshot[vk]) keys[vk] |= 0x80;
        w32::g_pressedSinceSnapshot[vk] = false;
    }
    return TRUE;
}

SHORT GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    BYTE k = w32::g_keys[virtualKey];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    // The state as of the latest messages retrieved (the program polls only
    // between messages, so it is as current as its own view); the low bit
    // tells of a press since the previous call, as on Windows.
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    SHORT state = static_cast<SHORT>((w32::g_keys[virtualKey] & 0x80) ? 0x8000 : 0);
    if (w32::g_pressedSinceAsync[virtualKey]) state |= 0x0001;
    w32::g_pressedSinceAsync[virtualKey] = false;
    return state;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    if (w32::VideoReady()) {
        SDL_Window* focus = SDL_GetMouseFocus();
        w32::Window* w = focus ? w32::LookupSdl(SDL_GetWindowID(focus)) : nullptr;
        if (w) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            POINT screen = w32::WindowPixelToScreen(w, x, y);
            w32::NoteCursorScreen(screen.x, screen.y);
        } else if (w32::VideoDriverName() == "x11") {
            // Outside our windows only X can tell where the pointer is.
            int x = 0, y = 0;
            SDL_GetGlobalMouseState(&x, &y);
            w32::NoteCursorScreen(x, y);
        }
    }
    // Otherwise (offscreen and dummy displays) the last position seen in the
    // mouse events.
    *point = w32::LastCursorScreen();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    w32::NoteCursorScreen(x, y);
    w32::Window* main = w32::MainWindow();
    if (!w32::VideoReady() || !main || !main->sdl) return TRUE;
    // Screen coordinates are relative to the main window (see
    // WindowPixelToScreen); warping inside it works on every display.
    platform::WindowWarpCursor(main->handle, x, y);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = w32::g_currentCursor;
    w32::g_currentCursor = cursor;
    w32::ApplyCursorVisibility();
    return previous;
}

int ShowCursor(BOOL show) {
    w32::g_showCount += show ? 1 : -1;
    w32::ApplyCursorVisibility();
    return w32::g_showCount;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // Only the system's shapes exist; the program has no cursor resources.
    if (instance != nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    int id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    SDL_SystemCursor shape;
    switch (id) {
    case 32512: shape = SDL_SYSTEM_CURSOR_ARROW; break;
    case 32513: shape = SDL_SYSTEM_CURSOR_IBEAM; break;
    case 32514: shape = SDL_SYSTEM_CURSOR_WAIT; break;
    case 32515: shape = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case 32649: shape = SDL_SYSTEM_CURSOR_HAND; break;
    default: SetLastError(ERROR_FILE_NOT_FOUND); return nullptr;
    }
    auto it = w32::g_cursors.find(id);
    if (it != w32::g_cursors.end()) return reinterpret_cast<HCURSOR>(it->second);
    w32::CursorObject* object = new (std::nothrow) w32::CursorObject{id, shape, nullptr};
    if (!object) return nullptr;
    w32::g_cursors[id] = object;
    return reinterpret_cast<HCURSOR>(object);
}

HWND SetCapture(HWND window) {
    HWND previous = w32::CaptureWindow();
    w32::Window* w = w32::Lookup(window);
    if (!w || w->kind == w32::WindowKind::Proxy) return previous;
    w32::g_capture = window;
    if (w32::VideoReady()) SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

BOOL ReleaseCapture(void) {
    if (w32::g_capture) {
        w32::g_capture = nullptr;
        if (w32::VideoReady()) SDL_CaptureMouse(SDL_FALSE);
    }
    return TRUE;
}

HWND GetCapture(void) { return w32::CaptureWindow(); }

BOOL WINNLSEnableIME(HWND, BOOL enable) {
    // Returns the previous state, as the original does.
    BOOL previous = TRUE;
    if (w32::VideoReady()) {
        previous = SDL_IsTextInputActive() ? TRUE : FALSE;
        if (enable) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    return previous;
}
