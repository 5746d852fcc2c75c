// The main window: its class, title, window procedure and the frame counter
// of the message loop.
#pragma once

#include "platform/win32_types.h"

extern const char g_mainWindowClass[];  // "BRHMainWndCls"
extern const char g_mainWindowTitle[];  // "Kairomi －Velmareth－"
extern const char g_instanceMutexName[];  // "sorvek"

// Target frame rate of the message loop.
#define FRAME_RATE 50.0

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Frames counted in the last full one-second window.
DWORD CountFps();
