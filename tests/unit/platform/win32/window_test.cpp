// Window geometry: the frame a style adds around the client area.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(Win32Geometry, FrameOnlyForCaptionedStyles) {
    RECT r = {0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE));
    EXPECT_LT(r.left, 0);
    EXPECT_LT(r.top, r.left);  // the caption adds to the top
    EXPECT_GT(r.right, 640);
    EXPECT_GT(r.bottom, 480);
    for (DWORD style : {DWORD(WS_POPUP), DWORD(WS_CHILD | WS_VISIBLE)}) {
        RECT p = {10, 20, 650, 500};
        ASSERT_TRUE(AdjustWindowRect(&p, style, FALSE));
        EXPECT_EQ(p.left, 10);
        EXPECT_EQ(p.top, 20);
        EXPECT_EQ(p.right, 650);
        EXPECT_EQ(p.bottom, 500);
    }
}

}  // namespace
