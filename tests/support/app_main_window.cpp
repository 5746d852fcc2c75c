/*
 * Registers a window class and makes an invisible window of it, 640x480 including the frame; later
 * calls use the class already registered.
 */
#include "tests/support/app_main_window.h"

HWND AppMakeMainWindow(const char* title) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "AppTestMainWindow";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "AppTestMainWindow", title, WS_CAPTION | WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                           wc.hInstance, nullptr);
}
