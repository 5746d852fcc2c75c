// The fade overlay: its fade colour, resize, the end of the fade and its draw.
#include <gtest/gtest.h>

#include <string>

#include "media/fade_overlay.h"
#include "tests/support/media2d_fakes.h"

namespace {

TEST(Media2dFadeOverlay, FadeColourResizeAndDraw) {
    CFadeOverlay o;
    o.Init(640, 480, 0, 0.0f, 0, 0);
    EXPECT_EQ(o.vertices[3].diffuse, 0u);
    EXPECT_FLOAT_EQ(o.vertices[3].x, 640);
    o.StartFade(0xFF102030, 0.5f, 1, 0x20);
    EXPECT_EQ(o.vertices[0].diffuse, 0x8F102030u);  // trunc((255 - 32) x 0.5) + 32
    // SetColor arrives while the fade is running, and after the Resize the corner must still show
    // the fade's own 0x8F102030.
    o.SetColor(0x11223344);
    o.Resize(1024, 768);
    EXPECT_EQ(o.vertices[0].diffuse, 0x8F102030u);
    EXPECT_FLOAT_EQ(o.vertices[3].y, 768);
    // An update past the end of the fade has to clear active and leave exactly the target colour,
    // alpha 0xFF included.
    o.Update(o.startTime + 2000);
    EXPECT_EQ(o.active, 0);
    EXPECT_EQ(o.vertices[0].diffuse, 0xFF102030u);

    RecordingDevice device = Media2dDevice();
    o.Draw(&device);
    ASSERT_EQ(Media2dCalls(device).size(), 3u);
    EXPECT_EQ(Media2dCalls(device)[0], "SetRenderState " + std::to_string((int)D3DRS_ZENABLE) + " 0");
    // Type 5 is a triangle strip, so the four corners make 2 triangles at 28 bytes a vertex.
    EXPECT_EQ(Media2dCalls(device)[1], "DrawPrimitiveUP 5 2 28");
    EXPECT_EQ(Media2dCalls(device)[2], "SetRenderState " + std::to_string((int)D3DRS_ZENABLE) + " 1");
}

}  // namespace
