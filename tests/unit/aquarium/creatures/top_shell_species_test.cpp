// The top shells stepped frame by frame without a device: placement on the
// front glass, the slow crawl, the patch's edges and separation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aquarium/creatures/top_shell_species.h"
#include "platform/random.h"
#include "tests/support/invertebrate_steps.h"

namespace {

using namespace invert_test;

// Places shells through AddRandom or AddAt, runs them through UpdateAll, KeepInBounds or
// SeparateShells, and checks position, target and axes against the glass plane at z = -0.6. Each
// test builds its own group, so no shell carries over between tests. The edge and separation tests
// mostly call the single step directly, which keeps the crawl out of the numbers they compare.
TEST(InvertShell, NewShellSitsOnTheFrontGlassFacingIntoTheTank) {
    CTopShellSpecies group;
    SeedRandom(31);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(group.AddRandom(nullptr), 1);
    for (int i = 0; i < 9; ++i) {
        CInvertebrate* one = At(group, i);
        EXPECT_FLOAT_EQ(one->position.z, -0.6f);
        EXPECT_GE(one->position.x, -0.5f);
        EXPECT_LE(one->position.x, 0.5f);
        EXPECT_GE(one->position.y, -0.1f);
        EXPECT_LE(one->position.y, 0.1f);
        D3DXVECTOR3 up, forward;
        one->GetUnitAxis(1, &up);
        one->GetUnitAxis(2, &forward);
        // The shell's own up axis points along +z, away from the glass, so its forward axis has to
        // lie in the glass plane with no z part.
        EXPECT_NEAR(up.z, 1.0f, 1e-5f);
        EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
        EXPECT_NEAR(Len(up * 0.0495f), 0.0495f, 1e-6f);
        // Targets reach x = 0.62, past the 0.42 at which KeepInBounds stops a shell, so a shell
        // can meet the edge before its target.
        EXPECT_GE(one->targetPoint.x, -0.38f);
        EXPECT_LE(one->targetPoint.x, 0.62f);
        EXPECT_GE(one->targetPoint.y, -0.3f);
        EXPECT_LE(one->targetPoint.y, 0.0f);
        EXPECT_FLOAT_EQ(one->targetPoint.z, -0.6f);
        EXPECT_GE(one->phase, 0);
    }
}

TEST(InvertShell, CrawlsSlowlyAlongTheGlassAndTurnsAtMostATinyAngle) {
    CTopShellSpecies group;
    SeedRandom(41);
    ASSERT_EQ(group.AddAt(0.0f, -0.1f, -0.6f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    one->targetPoint = D3DXVECTOR3(0.3f, -0.25f, -0.6f);
    D3DXVECTOR3 p0 = one->position;
    D3DXVECTOR3 f0;
    one->GetUnitAxis(2, &f0);
    // The forward axis lies along the glass: its heading there.
    auto heading = [&]() {
        D3DXVECTOR3 f;
        one->GetUnitAxis(2, &f);
        return std::atan2((double)f.y, (double)f.x);
    };
    double start = heading();
    for (int frame = 0; frame < 1000; ++frame) {
        double before = heading();
        group.UpdateAll(0);
        // Both headings are in radians; the 1e-6 absorbs float rounding. Over 1000 frames the turn
        // adds up to 1.8 degrees at most.
        ASSERT_LE(std::fabs(heading() - before), 0.0018 * kDeg + 1e-6);
    }
    EXPECT_GT(std::fabs(heading() - start), 0.0);
    EXPECT_NEAR(one->position.z, -0.6f, 1e-5f);
    // 1000 steps of 0.00001 make 0.01. The straight distance can stand for the path length because
    // the heading hardly changes.
    EXPECT_NEAR(Len(one->position - p0), 1000 * 0.00001f, 1e-4f);
    // The foot of the shell in the middle of the sole, facing the glass.
    EXPECT_NEAR(one->centre.z, -0.6f + 0.02475f, 1e-5f);
}

TEST(InvertShell, EdgesOfThePatchSendTheShellBack) {
    CTopShellSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, -0.1f, -0.6f, nullptr), 1);
    CInvertebrate* one = At(group, 0);

    one->targetPoint = D3DXVECTOR3(0.5f, -0.2f, -0.6f);
    one->SetPosition(0.43f, -0.1f, -0.6f);
    group.KeepInBounds();
    EXPECT_FLOAT_EQ(one->position.x, 0.42f);
    // Passing the right edge replaces only the target's x, here 0.5 by -0.3; its y stays at -0.2.
    EXPECT_FLOAT_EQ(one->targetPoint.x, -0.3f);
    EXPECT_FLOAT_EQ(one->targetPoint.y, -0.2f);
    EXPECT_FLOAT_EQ(one->targetPoint.z, -0.6f);

    one->SetPosition(-0.43f, -0.1f, -0.6f);
    group.KeepInBounds();
    EXPECT_FLOAT_EQ(one->position.x, -0.42f);
    EXPECT_FLOAT_EQ(one->targetPoint.x, 0.3f);
    EXPECT_GE(one->targetPoint.y, -0.3f);
    EXPECT_LE(one->targetPoint.y, 0.0f);

    one->SetPosition(0.0f, -0.35f, -0.6f);
    group.KeepInBounds();
    EXPECT_FLOAT_EQ(one->position.y, -0.3f);
    EXPECT_FLOAT_EQ(one->targetPoint.y, 0.0f);
    EXPECT_GE(one->targetPoint.x, -0.38f);

    // UpdateAll keeps them in bounds too.
    one->SetPosition(0.5f, -0.1f, -0.6f);
    // One crawl step is about 0.00001, so only the clamp can bring x from 0.5 to 0.42.
    group.UpdateAll(0);
    EXPECT_FLOAT_EQ(one->position.x, 0.42f);
}

TEST(InvertShell, TwoShellsAtOnePointPartWithoutNaN) {
    CTopShellSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, -0.1f, -0.6f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.0f, -0.1f, -0.6f, nullptr), 1);
    // Copying the matrix gives both shells the same position and orientation, whatever AddAt
    // chose.
    At(group, 1)->SetFromMatrix(*At(group, 0)->GetWorldMatrix());
    for (int i = 0; i < 2; ++i) At(group, i)->UpdateCentre();
    group.SeparateShells();
    D3DXVECTOR3 d = At(group, 1)->position - At(group, 0)->position;
    ASSERT_TRUE(Finite(At(group, 0)->position) && Finite(At(group, 1)->position));
    EXPECT_GT(Len(d), 0.001f);
    // Coincident shells have no direction between them, and normalising a zero vector would give
    // NaN. Equal x and z with zero y show the fixed diagonal used instead.
    EXPECT_NEAR(d.x, d.z, 1e-6f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
}

}  // namespace
