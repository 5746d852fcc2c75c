// The title label: its picture's place and texels whatever the label's position.
#include <gtest/gtest.h>

#include "ui/title_label.h"

// At 1280 x 960 the x and y given to Build come out doubled (-252 to -504, 16.5 to 33), while z is
// kept as it is.
TEST(EncyPanels, TitlePictureStandsAtItsOwnPlaceWhateverTheLabelPosition) {
    CTitleLabel label;
    ASSERT_EQ(label.Build(1280, 960, D3DXVECTOR3(-252.0f, 16.5f, 0.5f), 3), 1);
    EXPECT_FLOAT_EQ(label.position.x, -504.0f);
    EXPECT_FLOAT_EQ(label.position.y, 33.0f);
    EXPECT_FLOAT_EQ(label.position.z, 0.5f);
    const ScreenVertex* v = label.title.vertices;
    // Corner 0 is top left and corner 3 bottom right; these pixels do not follow from the label's
    // position.
    EXPECT_FLOAT_EQ(v[0].x, 288.0f);
    EXPECT_FLOAT_EQ(v[0].y, 40.0f);
    EXPECT_FLOAT_EQ(v[3].x, 288.0f + 264.0f);
    EXPECT_FLOAT_EQ(v[3].y, 40.0f + 36.0f);
    EXPECT_FLOAT_EQ(v[0].u, 194.0f / 511.0f);
    EXPECT_FLOAT_EQ(v[0].v, 430.0f / 511.0f);
    EXPECT_FLOAT_EQ(v[3].v, 448.0f / 511.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].diffuse, 0xff646464u);
        EXPECT_FLOAT_EQ(v[i].z, 0.0f);
    }
    // MoveTo takes its numbers unscaled, and after it the picture's first corner does equal the
    // position.
    label.MoveTo(10, 20, 0);
    EXPECT_FLOAT_EQ(label.position.x, 10.0f);
    EXPECT_FLOAT_EQ(label.title.vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(label.title.vertices[0].y, 20.0f);
}
