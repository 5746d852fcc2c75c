// The layer's handle for a window of another program (this test's own X
// window): it follows that window's size, never moves, sizes or hides it,
// and goes, telling its children, when the window goes.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "app/saver_preview.h"
#include "platform/foreign_window.h"
#include "platform/testing.h"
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

    // A window that takes input only cannot be drawn into: no handle either.
    Window inputOnly =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XSync(display, False);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::WrapForeignWindow(inputOnly), nullptr);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be drawn into"), std::string::npos) << err;
    XDestroyWindow(display, inputOnly);
    XCloseDisplay(display);
}

// Where the hook takes the window away: the nth time a step is reached.
struct Vanish {
    PlatformForeignStep step;
    int nth;
    const char* name;
};
Vanish g_vanish;
int g_reached = 0;
Display* g_otherDisplay = nullptr;
Window g_other = 0;

void DestroyAtStep(PlatformForeignStep step, unsigned long) {
    if (step != g_vanish.step || ++g_reached != g_vanish.nth || !g_other) return;
    XDestroyWindow(g_otherDisplay, g_other);
    XSync(g_otherDisplay, False);
    g_other = 0;
}

// The preview in a window of another program that goes at each step of the
// start: after it was found usable, before, inside and after the first
// draw, while the background is erased, and around the next draw. The
// preview ends as when the window's end is announced, without a crash, an
// X error or a "bitmap error" box.
TEST(ForeignWindowTest, PreviewEndsWhereverItsWindowGoesDuringTheStart) {
    if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
    g_otherDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(g_otherDisplay, nullptr);
    // Open draws the picture (draw 1); the first message is the child's
    // WM_PAINT, whose background is erased (the second request inside a
    // draw), then the picture again (draw 2).
    const Vanish cases[] = {
        {kPlatformForeignChecked, 1, "after the check"},
        {kPlatformForeignBeforeDraw, 1, "before the first draw"},
        {kPlatformForeignInsideDraw, 1, "inside the first draw"},
        {kPlatformForeignAfterDraw, 1, "after the first draw"},
        {kPlatformForeignInsideDraw, 2, "while the background is erased"},
        {kPlatformForeignBeforeDraw, 2, "before the second draw"},
        {kPlatformForeignInsideDraw, 3, "inside the second draw"},
    };
    PlatformSetForeignWindowHook(DestroyAtStep);
    for (const Vanish& c : cases) {
        SCOPED_TRACE(c.name);
        g_vanish = c;
        g_reached = 0;
        g_other = XCreateSimpleWindow(g_otherDisplay, DefaultRootWindow(g_otherDisplay), 30, 30, 300, 200, 0, 0,
                                      0xE0D8C0);
        XMapWindow(g_otherDisplay, g_other);
        XSync(g_otherDisplay, False);

        testing::internal::CaptureStderr();
        HWND handle = platform::WrapForeignWindow(g_other);
        ASSERT_NE(handle, nullptr);
        {
            CSaverPreview preview;
            preview.Open(nullptr, handle, KAIROMI_DATA_DIR);
            // Run waits for messages; a preview that never hears of the
            // window's end is stopped after a while, and fails below.
            std::mutex lock;
            std::condition_variable ended;
            bool done = false;
            std::thread watchdog([&] {
                std::unique_lock<std::mutex> hold(lock);
                if (!ended.wait_for(hold, std::chrono::seconds(10), [&] { return done; })) PostQuitMessage(99);
            });
            preview.Run();
            {
                std::lock_guard<std::mutex> hold(lock);
                done = true;
            }
            ended.notify_all();
            watchdog.join();
            EXPECT_EQ(preview.GetChild(), nullptr);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_other, 0ul) << "the step was never reached";
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(err.find("bitmap error"), std::string::npos) << err;
        if (g_other) {
            XDestroyWindow(g_otherDisplay, g_other);
            g_other = 0;
        }
        // Nothing of it is left: no quit message for the next start.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    PlatformSetForeignWindowHook(nullptr);
    XCloseDisplay(g_otherDisplay);
    g_otherDisplay = nullptr;
}

}  // namespace
