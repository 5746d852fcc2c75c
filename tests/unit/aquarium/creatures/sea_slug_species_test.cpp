// The sea slugs stepped frame by frame without a device: placement, the
// crawl, separation, startle, the ground under the tank matrix, bounds and
// rocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aquarium/collision_mesh.h"
#include "aquarium/creatures/sea_slug_species.h"
#include "platform/random.h"
#include "tests/support/invertebrate_steps.h"

namespace {

using namespace invert_test;

TEST(InvertSlug, NewSlugSitsOnTheBoxFloorWithARandomHeading) {
    CSeaSlugSpecies group;
    SeedRandom(17);
    ASSERT_EQ(group.AddAt(0.1f, 0.5f, -0.2f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    // The height passed to AddAt, 0.5, is ignored in favour of the bottom of the slug's box.
    EXPECT_FLOAT_EQ(one->position.y, -0.375f);
    EXPECT_FLOAT_EQ(one->position.x, 0.1f);
    EXPECT_EQ(one->phase, 0);
    D3DXVECTOR3 up, forward;
    one->GetUnitAxis(1, &up);
    one->GetForward(&forward);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    EXPECT_NEAR(Len(forward), 0.099f, 1e-5f);
    // The centre lies half the size above the base, along the slug's up axis.
    EXPECT_NEAR(one->centre.y, -0.375f + 0.0495f, 1e-6f);
    EXPECT_NEAR(one->GetWorldMatrix()->_41, 0.1f, 1e-6f);
}

TEST(InvertSlug, CrawlsAlongItsForwardAxisInASlowCircle) {
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    D3DXVECTOR3 f0;
    one->GetUnitAxis(2, &f0);
    D3DXVECTOR3 p0 = one->position;
    // The turn is 0.000174533 radians a frame, or 0.01 degrees, so 100 frames make one degree. The
    // path is then so nearly straight that its length can be compared with 100 full steps.
    for (int frame = 0; frame < 100; ++frame) group.UpdateAll(0);
    // 0.0001 of the scaled forward row a frame: 100 x 0.0000099.
    EXPECT_NEAR(Len(one->position - p0), 100 * 0.0001f * 0.099f, 1e-6f);
    D3DXVECTOR3 f1;
    one->GetUnitAxis(2, &f1);
    // Rounding can push the dot product of two unit vectors just above 1, for which acos gives no
    // number; fmin prevents that.
    EXPECT_NEAR(std::acos(std::fmin(1.0f, D3DXVec3Dot(&f0, &f1))), 100 * 0.000174533f, 2e-4f);
    EXPECT_FLOAT_EQ(one->position.y, p0.y);
}

TEST(InvertSlug, TwoSlugsAtOnePointPartAlongOneOneZero) {
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
    // Takes over the first slug's whole matrix, heading included, so that the two centres are
    // equal to the last bit and have no direction between them.
    At(group, 1)->SetFromMatrix(*At(group, 0)->GetWorldMatrix());
    At(group, 1)->UpdateCentre();
    ASSERT_EQ(At(group, 0)->centre, At(group, 1)->centre);
    D3DXVECTOR3 p = At(group, 0)->position;
    group.SeparateSlugs();
    D3DXVECTOR3 d0 = At(group, 0)->position - p, d1 = At(group, 1)->position - p;
    ASSERT_TRUE(Finite(d0) && Finite(d1));
    // Each pair is pushed twice: 2 x radius x overlap (0.0495 x 0.099).
    const float step = 2.0f * 0.0495f * 0.099f / std::sqrt(2.0f);
    EXPECT_NEAR(d1.x, step, 1e-6f);
    EXPECT_NEAR(d1.z, step, 1e-6f);
    EXPECT_NEAR(d0.x, -step, 1e-6f);
    EXPECT_NEAR(d0.z, -step, 1e-6f);
    EXPECT_FLOAT_EQ(d0.y, 0.0f);
}

TEST(InvertSlug, OverlappingSlugsArePushedApartTwicePerCall) {
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.05f, 0.0f, -0.3f, nullptr), 1);
    float x0 = At(group, 0)->position.x, x1 = At(group, 1)->position.x;
    group.SeparateSlugs();
    // The slugs touch at 0.099 and are 0.05 apart, so the overlap is 0.049 and each moves by 2 x
    // 0.0495 x 0.049 = 0.00485. Both pushes use the overlap from before the call. The distance
    // becomes about 0.06, so one call does not part them fully.
    const float o = 0.099f - 0.05f;
    EXPECT_NEAR(At(group, 0)->position.x, x0 - 2 * 0.0495f * o, 1e-6f);
    EXPECT_NEAR(At(group, 1)->position.x, x1 + 2 * 0.0495f * o, 1e-6f);
}

TEST(InvertSlug, StartleSetsCloseSlugsOnTheCircleStrictly) {
    CSeaSlugSpecies group;
    // The point has the height at which new slugs are placed, so the distances here are purely
    // horizontal.
    const D3DXVECTOR3 point(0.0f, -0.375f, 0.0f);
    // The circle has 0.6 of the startle radius, 0.24. The slug at 0.1 is set out to x 0.24.
    const float radius = 0.4f, s = 0.6f * radius;
    ASSERT_EQ(group.AddAt(0.1f, 0.0f, 0.0f, nullptr), 1);  // inside: moved
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, s, nullptr), 1);     // exactly on it: stays
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, 0.0f, nullptr), 1);  // at the point: no side
    D3DXVECTOR3 on = At(group, 1)->position;
    group.Startle(point, radius);
    EXPECT_NEAR(At(group, 0)->position.x, s, 1e-6f);
    EXPECT_NEAR(At(group, 0)->position.z, 0.0f, 1e-6f);
    EXPECT_EQ(At(group, 1)->position, on);
    // A slug at the point itself has no direction to flee in, and dividing by that zero distance
    // would spoil its position for good.
    EXPECT_TRUE(Finite(At(group, 2)->position));
}

TEST(InvertSlug, FollowsTheGroundUnderTheTankMatrix) {
    CCollisionMesh ground;
    BuildFloor(&ground, -0.345f);
    D3DXMATRIX tank;
    // Doubles x and z, mirrors z and leaves the height alone, so the floor is at -0.345 for the
    // slugs as well. The slugs' own x and z must come back unchanged by the matrix.
    D3DXMatrixScaling(&tank, 2.0f, 1.0f, -2.0f);
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.3f, 0.0f, -0.4f, nullptr), 1);
    ASSERT_EQ(group.AddAt(-0.5f, 0.0f, -0.1f, nullptr), 1);
    // The first slug starts below the ground, at -0.375, and this one above it, so the test covers
    // both lifting and lowering.
    At(group, 1)->SetPosition(-0.5f, -0.2f, -0.1f);
    group.FollowGround(&ground, &tank);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(At(group, i)->position.y, -0.345f, 1e-5f);
    EXPECT_FLOAT_EQ(At(group, 0)->position.x, 0.3f);
    EXPECT_FLOAT_EQ(At(group, 1)->position.z, -0.1f);
}

TEST(InvertSlug, KeepInBoundsClampsTheCentreAndTheGroundTakesTheHeightBack) {
    CCollisionMesh ground;
    BuildFloor(&ground, -0.345f);
    D3DXMATRIX tank;
    D3DXMatrixScaling(&tank, 2.0f, 1.0f, -2.0f);
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    one->SetPosition(0.8f, -0.345f, 0.2f);
    // SetPosition is followed by UpdateCentre because KeepInBounds works on the centre and would
    // otherwise clamp the old one.
    one->UpdateCentre();
    group.KeepInBounds();
    EXPECT_NEAR(one->position.x, 0.6f - 0.0495f, 1e-6f);
    EXPECT_NEAR(one->position.z, 0.0f - 0.0495f, 1e-6f);
    group.FollowGround(&ground, &tank);
    EXPECT_NEAR(one->position.y, -0.345f, 1e-5f);
    // Frame after frame on the ground, inside the box, the slugs wander.
    SeedRandom(23);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(group.AddRandom(nullptr), 1);
    for (int frame = 0; frame < 2000; ++frame) {
        group.UpdateAll(0);
        group.KeepInBounds();
        // Comes last in the frame, so the height is exactly that of the ground when the loop ends,
        // whatever the clamp did to it.
        group.FollowGround(&ground, &tank);
    }
    for (int i = 0; i < group.GetCount(); ++i) {
        CInvertebrate* s = At(group, i);
        ASSERT_TRUE(Finite(s->position));
        EXPECT_NEAR(s->position.y, -0.345f, 1e-5f);
        // The centre is read after FollowGround, which runs after the clamp, so the sideways
        // limits are given 0.01 of room.
        EXPECT_GE(s->centre.x, -0.6f + 0.0495f - 0.01f);
        EXPECT_LE(s->centre.x, 0.6f - 0.0495f + 0.01f);
        EXPECT_GE(s->centre.z, -0.58f + 0.0495f - 0.01f);
        EXPECT_LE(s->centre.z, 0.0f - 0.0495f + 0.01f);
    }
}

TEST(InvertSlug, RocksPushEverySlugSidewaysAndPlaceThemInFront) {
    CCollisionMesh hull;
    BuildCube(&hull, D3DXVECTOR3(0, 0, 0), 0.5f);
    D3DXMATRIX rock;
    D3DXMatrixTranslation(&rock, 0.0f, -0.7f, 0.3f);  // top y -0.2, front face z -0.2
    CSeaSlugSpecies group;
    const float h = 0.0495f;
    ASSERT_EQ(group.AddAt(-0.2f, 0.0f, -0.4f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.2f, 0.0f, -0.4f, nullptr), 1);
    // Slug 0 faces the front face 0.03 away; slug 1 touches the top front edge
    // from above and in front.
    At(group, 0)->SetPosition(-0.2f, -0.375f, -0.23f);
    // The centre is at y -0.18 and z -0.22, which is 0.02 above the top and 0.02 in front of the
    // front face.
    At(group, 1)->SetPosition(0.2f, -0.18f - h, -0.22f);
    for (int i = 0; i < 2; ++i) At(group, i)->UpdateCentre();
    D3DXVECTOR3 p0 = At(group, 0)->position, p1 = At(group, 1)->position;
    group.PushOutOfRock(&hull, &rock);
    EXPECT_NEAR(At(group, 0)->position.z, p0.z - (h - 0.03f), 1e-5f);
    EXPECT_FLOAT_EQ(At(group, 0)->position.x, p0.x);
    // The distance to the edge is 1.414 x 0.02 = 0.0283, so the slug is 0.0212 too deep. Only the
    // horizontal share of that diagonal push is used, 0.0212 / 1.414 = 0.015. The first slug is
    // moved in the same call, unlike the jellies, where the first contact ends it.
    const float edge = std::sqrt(2.0f) * 0.02f;
    EXPECT_NEAR(At(group, 1)->position.z, p1.z - (h - edge) / std::sqrt(2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(At(group, 1)->position.y, p1.y);  // the push is horizontal

    D3DXMatrixTranslation(&rock, 0.0f, -0.9f, 0.3f);  // top at y -0.4
    At(group, 0)->SetPosition(0.0f, -0.375f, 0.1f);
    At(group, 0)->UpdateCentre();
    At(group, 1)->SetPosition(0.0f, -0.375f, -0.5f);
    At(group, 1)->UpdateCentre();
    group.TestRockPlacement(&hull, &rock);
    // The slug over the rock ends at the rock's z, 0.3, less 0.25, which is 0.05. The other one is
    // in front of the rock's face and keeps its place.
    EXPECT_NEAR(At(group, 0)->position.z, 0.3f - 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(At(group, 1)->position.z, -0.5f);
}

}  // namespace
