// The exit overlay against a fake device: its layout on each screen size and
// its draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/exit_overlay.h"
#include "media/texture_manager.h"
#include "tests/support/media2d_folder.h"

namespace {

class ExitOverlayFixture : public Media2dFolder {};

TEST_F(ExitOverlayFixture, ExitOverlayLayoutAndDrawOrder) {
    CExitOverlay overlay;
    overlay.Draw(&device_);
    EXPECT_TRUE(Media2dCalls(device_).empty());  // never loaded

    CTextureManager m;
    EXPECT_EQ(overlay.Load(&device_, 1024, 768, data_.c_str(), nullptr, &m), 1);
    // Rebuild before the first Build does nothing. Once built, it lays the quads out again for the
    // new size.
    overlay.Rebuild(1024, 768);
    EXPECT_EQ(overlay.built, 0);
    overlay.Build(&device_, 1024, 768);
    // Positions scale from a 640x480 layout: 1024 / 640 = 1.6, so 141 becomes 225.6 and 190
    // becomes 304. The same factor takes 120 to 192, which is why quad 4 returns to 120 after the
    // rebuild at 640x480.
    EXPECT_FLOAT_EQ(overlay.quads[0][0].x, 225.6f);
    EXPECT_FLOAT_EQ(overlay.quads[0][0].y, 304);
    EXPECT_FLOAT_EQ(overlay.quads[0][0].v, 25 / 128.0f);
    EXPECT_FLOAT_EQ(overlay.quads[3][3].v, 125 / 128.0f);
    EXPECT_FLOAT_EQ(overlay.quads[0][1].u, 358 / 511.0f);
    EXPECT_FLOAT_EQ(overlay.quads[4][0].x, 192);
    EXPECT_FLOAT_EQ(overlay.quads[4][3].x, 832);
    EXPECT_FLOAT_EQ(overlay.quads[4][0].y, 240);
    EXPECT_FLOAT_EQ(overlay.quads[4][3].y, 528);
    EXPECT_EQ(overlay.quads[4][0].diffuse, 0x7F000000u);
    overlay.Rebuild(640, 480);
    EXPECT_FLOAT_EQ(overlay.quads[4][0].x, 120);

    overlay.Draw(&device_);
    // 324 is the vertex format for transformed position, diffuse and one texture pair, 28 bytes a
    // vertex. Each quad is a strip (5) of 2 triangles.
    std::vector<std::string> expected = {"SetVertexShader 324", "SetTexture 0 null", "DrawPrimitiveUP 5 2 28",
                                         "SetTexture 0 null"};  // "pr.dds" is missing here
    for (int i = 0; i < 4; ++i) expected.push_back("DrawPrimitiveUP 5 2 28");
    EXPECT_EQ(Media2dCalls(device_), expected);
}

}  // namespace
