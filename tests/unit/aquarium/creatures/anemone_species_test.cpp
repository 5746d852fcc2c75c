// The anemones stepped frame by frame without a device: their placement in
// their band, restored poses, and the startle beside each.
#include <gtest/gtest.h>

#include <vector>

#include "aquarium/creatures/anemone_species.h"
#include "platform/random.h"
#include "tests/support/invertebrate_steps.h"

namespace {

using namespace invert_test;

// Records the startle calls a group receives.
class StartleProbe : public CSpecies {
public:
    // Each call appends to both lists, so index i in points and in radii belongs to the same
    // startle.
    void Startle(const D3DXVECTOR3& point, float radius) override {
        points.push_back(point);
        radii.push_back(radius);
    }
    std::vector<D3DXVECTOR3> points;
    std::vector<float> radii;
};

TEST(InvertAnemone, PlacedInItsBandAndNeverMoves) {
    CAnemoneSpecies group;
    // A fixed seed makes the random placement the same in each run.
    SeedRandom(11);
    // ASSERT stops the test on a failed add, since the loops below index nine individuals.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(group.AddRandom(nullptr), 1);
    std::vector<D3DXVECTOR3> start;
    for (int i = 0; i < 9; ++i) {
        CInvertebrate* one = At(group, i);
        EXPECT_GE(one->position.x, -0.4f);
        EXPECT_LE(one->position.x, 0.4f);
        EXPECT_FLOAT_EQ(one->position.y, -0.33f);
        EXPECT_GE(one->position.z, -0.45f);
        EXPECT_LE(one->position.z, -0.3f);
        D3DXVECTOR3 up;
        one->GetUp(&up);
        // The up axis carries the size, so its length is 0.3 and not 1.
        EXPECT_NEAR(Len(up), 0.3f, 1e-5f);
        // _42 is the y translation of a row-vector matrix; the world matrix has to agree with the
        // position as soon as the anemone is added, before any update.
        EXPECT_NEAR(one->GetWorldMatrix()->_42, -0.33f, 1e-6f);
        start.push_back(one->position);
    }
    for (int frame = 0; frame < 400; ++frame) {
        group.UpdateAll(0);
        group.KeepInBounds();
    }
    for (int i = 0; i < 9; ++i) {
        // Compared without a tolerance: even a tiny drift per frame, added up over 400 frames,
        // would fail here.
        EXPECT_EQ(At(group, i)->position, start[i]);
        // The centre sits half the size above the base.
        EXPECT_NEAR(At(group, i)->centre.y, -0.33f + 0.15f, 1e-5f);
    }
}

TEST(InvertAnemone, RestoredAnemoneKeepsItsPoseAndGetsAFreshPhase) {
    CAnemoneSpecies group;
    D3DXMATRIX rotation;
    // The size travels inside the stored rotation, as a scaling of 0.3.
    D3DXMatrixScaling(&rotation, 0.3f, 0.3f, 0.3f);
    StoredFishRecord r = Restored(Anemone, rotation, D3DXVECTOR3(0.2f, -0.33f, -0.4f));
    SeedRandom(99);
    // Takes the first number of seed 99, then seeds again so that AddAt draws the same one. This
    // holds only while the phase is the first number drawn when a record is restored.
    int expected = Random();
    SeedRandom(99);
    // The zero coordinates do not count here: the position checked below is the one in the record.
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, 0.0f, &r), 1);
    CInvertebrate* one = At(group, 0);
    EXPECT_EQ(one->phase, expected);
    EXPECT_EQ(one->position, D3DXVECTOR3(0.2f, -0.33f, -0.4f));
    EXPECT_EQ(one->health, 1000);
}

TEST(InvertAnemone, ProximityStartlesBesideEachAnemone) {
    CAnemoneSpecies group;
    ASSERT_EQ(group.AddAt(0.1f, -0.33f, -0.35f, nullptr), 1);
    ASSERT_EQ(group.AddAt(-0.2f, -0.33f, -0.4f, nullptr), 1);
    group.UpdateAll(0);
    StartleProbe probe;
    group.ApplyProximity(&probe);
    ASSERT_EQ(probe.points.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        D3DXVECTOR3 c = At(group, i)->centre;
        EXPECT_FLOAT_EQ(probe.radii[i], 0.4f);
        EXPECT_FLOAT_EQ(probe.points[i].x, c.x);
        // The point lies in front of or behind the centre by an eighth of the 0.3 size, 0.0375
        // towards +z: a centre at z -0.35 gives -0.3125.
        EXPECT_NEAR(probe.points[i].z, c.z + 0.3f * 0.125f, 1e-6f);
        // The height may fall up to 0.01 below the centre but not rise above it.
        EXPECT_LE(probe.points[i].y, c.y);
        EXPECT_GE(probe.points[i].y, c.y - 0.01f);
    }
    // The invertebrates that ignore it are not turned.
    CMoonJellySpecies jellies;
    CTopShellSpecies shells;
    ASSERT_EQ(jellies.AddAt(0.1f, -0.03f, -0.35f, nullptr), 1);
    ASSERT_EQ(shells.AddAt(0.1f, -0.2f, -0.6f, nullptr), 1);
    // Copies taken before the calls, so that the comparisons below are exact.
    D3DXMATRIX jr = At(jellies, 0)->rotation, sr = At(shells, 0)->rotation;
    D3DXVECTOR3 jp = At(jellies, 0)->position;
    group.ApplyProximity(&jellies);
    group.ApplyProximity(&shells);
    // A group may be handed itself; the call only has to return, as nothing about the anemones is
    // checked afterwards.
    group.ApplyProximity(&group);
    EXPECT_EQ(At(jellies, 0)->rotation, jr);
    EXPECT_EQ(At(jellies, 0)->position, jp);
    EXPECT_EQ(At(shells, 0)->rotation, sr);
}

}  // namespace
