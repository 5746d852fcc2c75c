// The layer's handle for a window of another program (this test's own X
// window): it follows that window's size, never moves, sizes or hides it,
// and goes, telling its children, when the window goes.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "platform/foreign_window.h"
#include "platform/win32.h"
#include "tests/support/e2e_session.h"

namespace {

int g_childDestroyed = 0;

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) ++g_childDestroyed;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Pumps the layer's messages until `done` holds or a few seconds pass.
template <typename Done>
bool PumpUntil(Done done) {
    for (long long end = E2eNowMs() + 5000; E2eNowMs() < end;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

TEST(ForeignWindowTest, FollowsTheWindowWithoutTouchingItAndGoesWithIt) {
    if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 30, 30, 200, 150, 0, 0, 0x203040);
    XMapWindow(display, other);
    XSync(display, False);

    HWND handle = platform::WrapForeignWindow(other);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(platform::WrapForeignWindow(other), handle) << "one handle per window";
    EXPECT_TRUE(IsWindow(handle));
    RECT r;
    ASSERT_TRUE(GetClientRect(handle, &r));
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 150);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "ForeignWindowChild";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND child = CreateWindowExA(0, "ForeignWindowChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, handle, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), handle);

    // The other program's window keeps its place, size and mapping.
    ShowWindow(handle, SW_HIDE);
    EXPECT_FALSE(SetWindowPos(handle, nullptr, 0, 0, 10, 10, SWP_NOZORDER));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, other, &attributes));
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 150);
    EXPECT_EQ(attributes.map_state, IsViewable);

    // Its size is followed.
    XResizeWindow(display, other, 260, 180);
    XSync(display, False);
    EXPECT_TRUE(PumpUntil([&] { return GetClientRect(handle, &r) && r.right == 260 && r.bottom == 180; }));

    // When it goes, the handle goes and the child hears WM_DESTROY.
    XDestroyWindow(display, other);
    XSync(display, False);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(handle); }));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(g_childDestroyed, 1);
    UnregisterClassA("ForeignWindowChild", nullptr);

    // A window that is gone, or never was, gets no handle.
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::WrapForeignWindow(other), nullptr);
    EXPECT_EQ(platform::WrapForeignWindow(0), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("there is no X11 window"), std::string::npos) << err;
    XCloseDisplay(display);
}

}  // namespace
