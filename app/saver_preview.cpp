/*
 * Shows a bitmap in a child window placed inside a window the caller supplies. Open registers the
 * window class, creates the child with the CSaverPreview as its creation parameter and loads the
 * picture; Run then pumps messages until the child is gone. PreviewWndProc keeps that pointer in
 * the window's user data and, when the child is destroyed, clears the handle Run tests and posts
 * the quit message. The object must therefore outlive its child window.
 */
#include "app/saver_preview.h"

#include <cstdio>
#include <cstring>

namespace {
const char kPreviewClass[] = "cls_scrpreview";
}

CPreviewBitmap::~CPreviewBitmap() {
    if (m_bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
}

HBITMAP CPreviewBitmap::Load(const char* path) {
    if (m_bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
    m_bitmap = reinterpret_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    return m_bitmap;
}

void CPreviewBitmap::Show(HWND window) {
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(m_bitmap));
    if (!BitBlt(dc, 0, 0, 152, 112, memory, 0, 0, SRCCOPY)) MessageBoxA(window, "bitmap error", "test", MB_OK);
    // The old object goes back in first: a bitmap still selected into a DC cannot be deleted, and
    // Load and the destructor delete this one.
    if (previous) SelectObject(memory, previous);
    if (memory) DeleteDC(memory);
    if (dc) ReleaseDC(window, dc);
}

CSaverPreview::CSaverPreview() : m_instance(nullptr), m_child(nullptr) { m_className[0] = '\0'; }

CSaverPreview::~CSaverPreview() { UnregisterWindowClass(); }

int CSaverPreview::Open(HINSTANCE instance, HWND parent, const char* dataFolder) {
    if (!IsWindow(parent)) return 0;
    snprintf(m_className, sizeof(m_className), "%s", kPreviewClass);
    // Stored before the child exists, so the class is unregistered whatever fails.
    m_instance = instance;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PreviewWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = m_className;
    RegisterClassA(&wc);

    RECT r = {0, 0, 0, 0};
    GetClientRect(parent, &r);
    AdjustWindowRect(&r, WS_CHILD | WS_VISIBLE, FALSE);
    // WM_CREATE arrives inside this call, so the window's user data is set before m_child is.
    m_child = CreateWindowExA(0, m_className, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, nullptr, instance, this);
    if (!m_child) return 0;

    char path[300];
    int n = snprintf(path, sizeof(path), "%ssv.bmp", dataFolder ? dataFolder : "");
    // The name adds 6 characters: a folder of 293 fits with its terminator, one of 294 gives n =
    // 300 and counts as a failure.
    if (n < 0 || static_cast<size_t>(n) >= sizeof(path) || !m_picture.Load(path)) {
        // Without its picture the child never shows: it goes at once, quietly,
        // so Run ends without waiting for the parent.
        HWND child = m_child;
        // Clearing the pointer first makes WM_DESTROY skip MarkClosed and the quit message, which
        // would otherwise end a later message loop of this thread.
        SetWindowLongPtrA(child, GWLP_USERDATA, 0);
        DestroyWindow(child);
        m_child = nullptr;
        return 0;
    }
    m_picture.Show(m_child);
    return 1;
}

void CSaverPreview::Run() {
    while (m_child) {
        MSG message;
        // 0 (quit) or -1 ends the loop.
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (m_child) m_picture.Show(m_child);
    }
}

void CSaverPreview::UnregisterWindowClass() {
    if (m_className[0]) UnregisterClassA(m_className, m_instance);
}

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create ? create->lpCreateParams : nullptr));
        return 0;
    }
    case WM_DESTROY: {
        CSaverPreview* preview = reinterpret_cast<CSaverPreview*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (preview) {
            preview->MarkClosed();
            // A destroy sent from another thread is handled inside GetMessageA, which would go on
            // waiting; the quit message makes it return 0.
            PostQuitMessage(0);
        }
        return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
