// Screen rectangles: scaled from the 640x480 layout, and a point on the far
// edges lies outside.
#include <gtest/gtest.h>

#include "media/screen_rect.h"
#include "platform/d3dx8.h"

namespace {

TEST(Media2dScreenRect, ContainsLeavesOutTheFarEdges) {
    CScreenRect r;
    r.Init(1024, 768, 480, 410, 160, 70);
    EXPECT_FLOAT_EQ(r.left, 768);
    EXPECT_FLOAT_EQ(r.bottom, 768);
    EXPECT_TRUE(r.Contains(768, 656));
    EXPECT_FALSE(r.Contains(1024, 700));
    EXPECT_FALSE(r.Contains(800, 768));
    D3DXVECTOR2 size;
    r.GetSize(&size);
    EXPECT_FLOAT_EQ(size.y, 112);
}

}  // namespace
