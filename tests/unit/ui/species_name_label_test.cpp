// Species name labels: one line per species from the sheet, in the label's
// colour, and the selected one is what a draw issues.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/sprite_checks.h"
#include "ui/species_name_label.h"

TEST(EncySpecies, NameLabelLaysOutItsLines) {
    CSpeciesNameLabel label;
    label.Build(640, 480, 40, 82, 0, 0, 1);
    for (int k = 0; k < kSpeciesCount; ++k) {
        ExpectTexel(label.sprites[k], 176, 2.0f + 16.0f * k, 146, 14, "label");
        EXPECT_EQ(label.sprites[k].vertices[0].diffuse, 0xffb93c3cu);
        EXPECT_FLOAT_EQ(label.sprites[k].vertices[0].x, 40.0f);
        EXPECT_FLOAT_EQ(label.sprites[k].vertices[0].y, 82.0f);
    }

    RecordingDevice device;
    label.SetSelected(9);
    label.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].v, 146.0f / 511.0f);
}
