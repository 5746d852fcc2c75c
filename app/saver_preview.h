// The screensaver preview: a still picture ("sv.bmp" of the data folder) in
// a child window of a window given by the system.
#pragma once

#include "platform/win32.h"

class CPreviewBitmap {
public:
    CPreviewBitmap() : m_bitmap(nullptr) {}
    ~CPreviewBitmap();
    HBITMAP Load(const char* path);
    // Copies the picture's top-left 152 x 112 pixels to the window.
    void Show(HWND window);
    HBITMAP GetBitmap() const { return m_bitmap; }

private:
    HBITMAP m_bitmap;
};

class CSaverPreview {
public:
    CSaverPreview();
    ~CSaverPreview();
    int Open(HINSTANCE instance, HWND parent, const char* dataFolder);
    // Redraws after every message until the child window has gone or the
    // quit message arrives.
    void Run();
    void MarkClosed() { m_child = nullptr; }
    void UnregisterWindowClass();
    HWND GetChild() const { return m_child; }

private:
    char m_className[32];
    HINSTANCE m_instance;
    HWND m_child;
    CPreviewBitmap m_picture;
};

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
