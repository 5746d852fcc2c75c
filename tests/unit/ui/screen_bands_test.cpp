// The menu screens' three bands: their layout on a scaled screen, each mode's
// colours and the one strip they draw as.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "ui/screen_bands.h"

TEST(EncyPanels, BandsScaleAndTakeTheirModesColours) {
    const struct {
        int mode;
        DWORD top, middle, bottom;
    } cases[] = {{0, 0xffffffff, 0x70000000, 0xffffffff},
                 {1, 0x70000000, 0xffffffff, 0x70000000},
                 {2, 0xffffffff, 0xffffffff, 0xffffffff}};
    for (const auto& c : cases) {
        CScreenBands bands;
        bands.Build(1024, 768, c.mode);
        // Quads: top 0..3, middle 6..9, bottom 12..15.
        EXPECT_FLOAT_EQ(bands.vertices[0].y, 0.0f);
        // The scale is 1024 / 640 = 1.6. The bands meet at 70 * 1.6 = 112 and 411 * 1.6 = 657.6,
        // and neighbours share the edge, so there is no gap.
        EXPECT_FLOAT_EQ(bands.vertices[3].y, 112.0f);
        EXPECT_FLOAT_EQ(bands.vertices[6].y, 112.0f);
        EXPECT_FLOAT_EQ(bands.vertices[9].y, 657.6f);
        EXPECT_FLOAT_EQ(bands.vertices[12].y, 657.6f);
        EXPECT_FLOAT_EQ(bands.vertices[15].y, 768.0f);
        EXPECT_FLOAT_EQ(bands.vertices[15].x, 1024.0f);
        // The four vertices of a quad share one colour, so a band has no gradient.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bands.vertices[i].diffuse, c.top) << c.mode;
            EXPECT_EQ(bands.vertices[6 + i].diffuse, c.middle) << c.mode;
            EXPECT_EQ(bands.vertices[12 + i].diffuse, c.bottom) << c.mode;
        }
        // Covers the joining vertices 4, 5, 10 and 11 too, which the quad checks above pass over.
        for (const ScreenVertex& v : bands.vertices) {
            EXPECT_FLOAT_EQ(v.z, 0.99f);
            EXPECT_FLOAT_EQ(v.rhw, 1.0f);
        }
    }
    CScreenBands bands;
    bands.Build(640, 480, 2);
    RecordingDevice device;
    bands.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].type, D3DPT_TRIANGLESTRIP);
    // Sixteen vertices in one strip make 16 - 2 = 14 triangles, counting those between the bands.
    EXPECT_EQ(device.draws[0].primitives, 14u);
}
