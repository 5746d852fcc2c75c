// Species name plates: the two captions and the selected species' two lines,
// their texels and positions, and the four sprites a draw issues.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/sprite_checks.h"
#include "ui/species_name_plate.h"

TEST(EncySpecies, NamePlateLaysOutItsLines) {
    CSpeciesNamePlate plate;
    // The 4 is the selected species, whose two lines get drawn.
    plate.Build(640, 480, 30, 311, 0, 4, 1);
    ExpectTexel(plate.captions[0], 348, 411, 32, 12, "caption 1");
    ExpectTexel(plate.captions[1], 314, 411, 32, 12, "caption 2");
    EXPECT_FLOAT_EQ(plate.captions[0].vertices[0].y, 311.0f);
    EXPECT_FLOAT_EQ(plate.captions[1].vertices[0].y, 332.0f);
    EXPECT_FLOAT_EQ(plate.captions[1].vertices[0].x, 30.0f);
    ExpectTexel(plate.firstLines[4], 314, 160, 128, 12, "line 1");
    ExpectTexel(plate.secondLines[4], 314, 314, 128, 12, "line 2");

    RecordingDevice device;
    plate.Draw(&device);
    ASSERT_EQ(device.draws.size(), 4u);
    // The captions are issued first, then the first and second line. The lines stand 37 units to
    // the right of their captions and 1 below: 30 + 37 = 67, 311 + 1 = 312.
    const float xs[4] = {30, 30, 67, 67};
    const float ys[4] = {311, 332, 312, 333};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(device.draws[i].vertices[0].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(device.draws[i].vertices[0].y, ys[i]) << i;
        EXPECT_EQ(device.draws[i].vertices[0].diffuse, 0xffffffffu);
    }
    // Draw 2 is the first line; texel row 160 shows that species 4 was picked.
    EXPECT_FLOAT_EQ(device.draws[2].vertices[0].v, 160.0f / 511.0f);
}
