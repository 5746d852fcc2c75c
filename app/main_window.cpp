/*
 * Supplies the main window's names, counts the message loop's frames and turns window messages
 * into calls on g_app. For each frame it is about to run, the loop calls CountFps and passes the
 * result to g_app before RunFrame. MainWndProc keeps no state: it unpacks the parameters, forwards
 * them and answers with the value Windows expects.
 */
#include "app/main_window.h"

#include "app/application.h"
#include "device/frame_clock.h"
#include "platform/win32.h"

const char g_mainWindowClass[] = "BRHMainWndCls";
const char g_mainWindowTitle[] = "Kairomi －Velmareth－";
const char g_instanceMutexName[] = "sorvek";

namespace {
DWORD g_fpsWindowStart = 0;
DWORD g_fpsCount = 0;
DWORD g_fpsLastCount = 0;
}  // namespace

// Runs before RunFrame ticks the clock, so it counts against the previous
// frame's time.
DWORD CountFps() {
    DWORD t = GetFrameTime();
    // The unsigned difference stays right when the timer wraps. Until a window closes, callers
    // keep getting the previous window's count.
    if (t - g_fpsWindowStart < 1000) {
        ++g_fpsCount;
    } else {
        g_fpsLastCount = g_fpsCount;
        g_fpsCount = 0;
        g_fpsWindowStart = t;
    }
    return g_fpsLastCount;
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Mouse positions are two unsigned 16-bit words; a captured position left
    // of or above the client area arrives as a large value.
    int x = (int)LOWORD(lParam);
    int y = (int)HIWORD(lParam);
    DWORD keys = LOWORD(wParam);
    switch (message) {
        case WM_CREATE:
            WINNLSEnableIME(window, FALSE);
            return 0;
        case WM_DESTROY:
            // Makes GetMessageA return 0 in the message loop, which then shuts the application
            // down.
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            g_app.OnActivate(window, LOWORD(wParam));
            return 1;
        case WM_PAINT:
            g_app.Render();
            // Clears the update region; without this Windows would keep sending WM_PAINT, because
            // Render alone does not mark the window as painted.
            ValidateRect(window, nullptr);
            return 1;
        case WM_CLOSE:
            // Closing asks to quit; the window itself stays.
            g_app.RequestQuit();
            return 0;
        case WM_ACTIVATEAPP:
            g_app.OnActivateApp(window, LOWORD(wParam));
            return 1;
        case WM_SETCURSOR:
            g_app.OnSetCursor();
            // A nonzero answer stops further cursor handling, so the choice made by OnSetCursor
            // stands.
            return 1;
        case WM_NCMOUSEMOVE:
            g_app.SetMouseInClient(0);
            return 0;
        case WM_KEYDOWN:
            g_app.OnKeyDown(window, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
            g_app.SetMouseInClient(1);
            g_app.OnMouseMove(window, x, y, keys);
            return 0;
        case WM_LBUTTONDOWN:
            g_app.OnLButtonDown(window, x, y, keys);
            return 0;
        case WM_LBUTTONUP:
            g_app.OnLButtonUp(window, x, y, keys);
            return 0;
        case WM_RBUTTONDOWN:
            g_app.OnRButtonDown(window, x, y, keys);
            return 0;
        case WM_RBUTTONUP:
            g_app.OnRButtonUp(window, x, y, keys);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
