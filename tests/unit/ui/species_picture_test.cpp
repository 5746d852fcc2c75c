// Species pictures: their texels and positions, which one a draw issues, and
// the further species' disguise (with its name label and plate) while it is
// locked.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "tests/support/sprite_checks.h"
#include "ui/species_name_label.h"
#include "ui/species_name_plate.h"
#include "ui/species_picture.h"

TEST(EncySpecies, PicturesComeFromTwoColumnsOfFiveAndAThirdForTheLast) {
    CSpeciesPicture picture;
    // The last two arguments are the selected species and the flag for the further one; 1 leaves
    // it undisguised, so the loop below can expect white for every sprite.
    picture.Build(640, 480, D3DXVECTOR3(36.0f, 130.0f, 0.7f), 0, 1);
    const struct {
        int k;
        float x, y;
    } cases[] = {{0, 0, 0}, {4, 0, 408}, {5, 156, 0}, {9, 156, 408}, {10, 312, 0}};
    // Column k / 5 and row k % 5, with cells of 156 by 102 texels: 9 lies at 156 and 4 * 102 =
    // 408, and 10 starts the third column.
    for (const auto& c : cases) ExpectTexel(picture.sprites[c.k], c.x, c.y, 156, 102, "picture");
    for (const CSprite& s : picture.sprites) {
        EXPECT_FLOAT_EQ(s.vertices[0].x, 36.0f);
        EXPECT_FLOAT_EQ(s.vertices[0].y, 130.0f);
        EXPECT_FLOAT_EQ(s.vertices[3].x, 192.0f);
        // The depth is kept in position, checked after the loop; the vertices get 0.
        EXPECT_FLOAT_EQ(s.vertices[0].z, 0.0f);
        EXPECT_EQ(s.vertices[0].diffuse, 0xffffffffu);
    }
    EXPECT_FLOAT_EQ(picture.position.z, 0.7f);

    RecordingDevice device;
    // Replaces the selection of 0 made in Build.
    picture.SetSelected(10);
    picture.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].u, 312.0f / 511.0f);
}

TEST(EncySpecies, TheFurtherSpeciesStaysDisguisedUntilBuiltUnlocked) {
    TankRecord tank;
    // The first half relies on a fresh record being locked.
    ASSERT_EQ(tank.furtherSpecies, 0);
    CSpeciesPicture picture;
    CSpeciesNameLabel label;
    CSpeciesNamePlate plate;
    picture.Build(640, 480, D3DXVECTOR3(36.0f, 130.0f, 0.0f), RainbowAngel, tank.furtherSpecies);
    label.Build(640, 480, 40, 82, 0.3f, RainbowAngel, tank.furtherSpecies);
    plate.Build(640, 480, 30, 311, 0.3f, RainbowAngel, tank.furtherSpecies);

    auto expectDisguised = [&](bool disguised) {
        // The picture keeps its texels and is hidden by black vertices alone, while the name label
        // and both plate lines switch to other texels.
        EXPECT_EQ(picture.sprites[RainbowAngel].vertices[0].diffuse, disguised ? 0xff000000u : 0xffffffffu);
        ExpectTexel(picture.sprites[RainbowAngel], 156, 102, 156, 102, "picture 6");
        if (disguised) {
            ExpectTexel(label.sprites[RainbowAngel], 293, 224, 44, 17, "label 6");
            ExpectTexel(plate.firstLines[RainbowAngel], 380, 410, 37, 12, "line 1 of 6");
            ExpectTexel(plate.secondLines[RainbowAngel], 380, 410, 37, 12, "line 2 of 6");
        } else {
            // Label rows are 16 texels apart: 2 + 16 * 6 = 98.
            ExpectTexel(label.sprites[RainbowAngel], 176, 98, 146, 14, "label 6");
            ExpectTexel(plate.firstLines[RainbowAngel], 314, 188, 128, 12, "line 1 of 6");
            ExpectTexel(plate.secondLines[RainbowAngel], 314, 342, 128, 12, "line 2 of 6");
        }
        // The others never change.
        EXPECT_EQ(picture.sprites[5].vertices[0].diffuse, 0xffffffffu);
        ExpectTexel(label.sprites[7], 176, 114, 146, 14, "label 7");
    };
    expectDisguised(true);

    // The flag is read at build time only: a rebuild keeps the disguise.
    tank.furtherSpecies = 1;
    picture.Rebuild(1280, 960);
    label.Rebuild(1280, 960);
    plate.Rebuild(1280, 960);
    expectDisguised(true);
    // Shows that the rebuild took effect, 40 * 2 = 80. Without this, a Rebuild that did nothing
    // would also pass as keeping the disguise.
    EXPECT_FLOAT_EQ(label.sprites[0].vertices[0].x, 80.0f);
    EXPECT_FLOAT_EQ(label.sprites[0].vertices[0].z, 0.0f);
    EXPECT_FLOAT_EQ(label.position.z, 0.3f);

    // Build is given the flag anew, now 1, and lifts the disguise.
    picture.Build(640, 480, D3DXVECTOR3(36.0f, 130.0f, 0.0f), RainbowAngel, tank.furtherSpecies);
    label.Build(640, 480, 40, 82, 0, RainbowAngel, tank.furtherSpecies);
    plate.Build(640, 480, 30, 311, 0, RainbowAngel, tank.furtherSpecies);
    expectDisguised(false);
}
