// The moon jellies stepped frame by frame without a device: the state
// machine, pulses and drift, bounds and rocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aquarium/collision_mesh.h"
#include "aquarium/creatures/moon_jelly_species.h"
#include "platform/random.h"
#include "tests/support/invertebrate_steps.h"

namespace {

using namespace invert_test;

// The height asked for, -0.12, lies below the floor for new jellies and is raised to -0.03.
TEST(InvertJelly, NewJellyStartsNoLowerThanTheFloorAndChoosesOnItsFirstFrame) {
    CMoonJellySpecies group;
    SeedRandom(3);
    ASSERT_EQ(group.AddAt(0.1f, -0.12f, 0.2f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    EXPECT_FLOAT_EQ(one->position.y, -0.03f);
    EXPECT_EQ(one->state, JellySwim);
    EXPECT_EQ(one->timer, 0);
    EXPECT_GE(one->phase, 0);
    EXPECT_LT(one->phase, 360);
    group.UpdateAll(0);
    // The chooser ran: every choice from state 1 gives a timer of 30 or more.
    EXPECT_GE(one->timer, 29);

    // A restored jelly keeps its place, even below the floor, and phase 0.
    D3DXMATRIX rotation;
    D3DXMatrixScaling(&rotation, 0.099f, 0.099f, 0.099f);
    StoredFishRecord r = Restored(MoonJelly, rotation, D3DXVECTOR3(0.0f, -0.1f, 0.0f));
    // The record's place wins over the three 0.5s passed here.
    ASSERT_EQ(group.AddAt(0.5f, 0.5f, 0.5f, &r), 1);
    EXPECT_FLOAT_EQ(At(group, 1)->position.y, -0.1f);
    EXPECT_EQ(At(group, 1)->phase, 0);
    EXPECT_EQ(At(group, 1)->state, JellySwim);
    EXPECT_EQ(At(group, 1)->timer, 0);
}

// Predicts each outcome by drawing the same random numbers as the chooser. Out of hovering or
// swimming, the first value modulo 6 picks the row: rows 0 and 1 last 60 to 179 frames, rows 2 and
// 3 last 250 to 349, and rows 4 and 5 last 50 to 99.
TEST(InvertJelly, ChooserFollowsItsTable) {
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    const int expectedState[6] = {JellyHover, JellySwim, JellyTurnLeft, JellyTurnRight, JellyPitch, JellyPitchHigh};
    int seen = 0;
    for (DWORD seed = 1; seed < 400; ++seed) {
        for (int from : {(int)JellyHover, (int)JellySwim}) {
            SeedRandom(seed);
            // All three values are drawn whatever the choice. The second serves rows 0 and 1 and
            // the third the others, so a chooser that skipped an unused draw would give other
            // timers.
            int a = Random(), b = Random(), c = Random();
            int k = a % 6;
            int timer = k < 2 ? b % 120 + 60 : (k < 4 ? c % 100 + 250 : c % 50 + 50);
            // Starts the sequence again, so that the chooser sees the three values just drawn.
            SeedRandom(seed);
            one->state = from;
            one->timer = -5;
            group.ChooseNextState(one, from);
            ASSERT_EQ(one->state, expectedState[k]) << seed;
            ASSERT_EQ(one->timer, timer) << seed;
            seen |= 1 << k;
        }
        // Out of every other state listed the jelly swims. The first two draws are still made and
        // thrown away, and the third gives 30 to 149 frames.
        for (int from : {3, (int)JellyTurnLeft, (int)JellyTurnRight, (int)JellyPitch, (int)JellyPitchHigh}) {
            SeedRandom(seed);
            Random();
            Random();
            int timer = Random() % 120 + 30;
            SeedRandom(seed);
            one->state = from;
            group.ChooseNextState(one, from);
            ASSERT_EQ(one->state, JellySwim);
            ASSERT_EQ(one->timer, timer);
            ASSERT_GE(one->timer, 30);
            ASSERT_LE(one->timer, 149);
        }
    }
    // Bit k is set when row k came up, and six set bits make 63.
    EXPECT_EQ(seen, 63) << "every outcome from hovering or swimming was met";
}

TEST(InvertJelly, SinkingJellyPitchesBackWithTwiceItsTiltInFrames) {
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    // 10.2 degrees lies between two half-degree steps: 10.2 / 0.5 = 20.4, so a small rounding
    // error in the measured tilt can't change the truncated 20.
    one->RotateX(10.2f * kDeg);
    one->SetPosition(0.0f, -0.1f, 0.0f);
    one->state = JellyHover;
    one->timer = 100;
    group.AnimateOne(one);
    EXPECT_EQ(one->state, JellyPitch);
    EXPECT_EQ(one->timer, 20 - 1);  // trunc(10.2 / 0.5), then this frame's count

    // Upright below the floor: a timer of 0, so the chooser runs at once.
    CMoonJellySpecies upright;
    ASSERT_EQ(upright.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* u = At(upright, 0);
    u->SetPosition(0.0f, -0.1f, 0.0f);
    u->state = JellyHover;
    u->timer = 100;
    upright.AnimateOne(u);
    EXPECT_EQ(u->state, JellySwim);
    EXPECT_GE(u->timer, 29);
    EXPECT_TRUE(Finite(u->position));
}

TEST(InvertJelly, PulsesUpAndDriftsOnItsMomentum) {
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    one->phase = 0;
    one->state = JellyHover;
    // Long enough to keep the chooser from running during the two frames.
    one->timer = 1000;
    // Frame 1: t = 0.8 sin(1 degree); the pulse along the up axis (length
    // 0.099) is the whole displacement, and becomes the velocity.
    group.UpdateAll(0);
    float t1 = 0.8f * std::sin(1.0f * kDeg);
    // In numbers: t is 0.8 x 0.01745 = 0.01396, and 0.099 x 0.01396 x 0.001 gives a step of about
    // 0.00000138.
    float step1 = 0.099f * t1 * 0.001f;
    EXPECT_NEAR(one->position.y - 0.1f, step1, 1e-7f);
    EXPECT_NEAR(one->velocity.y, step1, 1e-7f);
    // Frame 2 adds its own pulse and 80 % of the velocity.
    float y1 = one->position.y;
    group.UpdateAll(0);
    // The new pulse is about 0.00000276 and the carried part 0.8 x 0.00000138 = 0.00000111,
    // together about 0.00000387.
    float step2 = 0.099f * 0.8f * std::sin(2.0f * kDeg) * 0.001f + 0.8f * step1;
    EXPECT_NEAR(one->position.y - y1, step2, 1e-6f);
    EXPECT_NEAR(one->velocity.y, step2, 1e-6f);
}

TEST(InvertJelly, StaysInItsBoxOverManyFrames) {
    CMoonJellySpecies group;
    SeedRandom(5);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(group.AddRandom(nullptr), 1);
    for (int frame = 0; frame < 3000; ++frame) {
        group.UpdateAll(0);
        // Runs after each update, so the positions checked at the end have been clamped since the
        // last movement.
        group.KeepInBounds();
    }
    for (int i = 0; i < 9; ++i) {
        CInvertebrate* one = At(group, i);
        ASSERT_TRUE(Finite(one->position));
        D3DXVECTOR3 f;
        one->GetForward(&f);
        // The forward row has the jelly's scale as its length, 0.099, so the point that is held in
        // the box lies 0.099 x 0.0495 = 0.0049 behind the base. The limits are the box drawn in by
        // half the size, 0.0495, on each side.
        D3DXVECTOR3 p = one->position - f * 0.0495f;
        EXPECT_GE(p.x, -0.6f + 0.0495f - 1e-5f);
        EXPECT_LE(p.x, 0.6f - 0.0495f + 1e-5f);
        EXPECT_GE(p.y, -0.15f + 0.0495f - 1e-5f);
        EXPECT_LE(p.y, 0.4f - 0.0495f + 1e-5f);
        EXPECT_GE(p.z, -0.55f + 0.0495f - 1e-5f);
        EXPECT_LE(p.z, 0.4f - 0.0495f + 1e-5f);
    }
}

// All three coordinates start outside. The point is held to x 0.5505, y 0.3505 and z -0.5005, and
// the base lies 0.0049 in front of it, at z -0.4956.
TEST(InvertJelly, KeepInBoundsClampsThePointBehindTheBase) {
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    one->SetPosition(0.9f, 0.7f, -0.9f);
    group.KeepInBounds();
    // Unturned: the forward row is (0, 0, 0.099), f = (0, 0, 0.0049).
    const float h = 0.0495f, f = 0.099f * h;
    EXPECT_NEAR(one->position.x, 0.6f - h, 1e-6f);
    EXPECT_NEAR(one->position.y, 0.4f - h, 1e-6f);
    EXPECT_NEAR(one->position.z, -0.55f + h + f, 1e-6f);
    D3DXVECTOR3 inside = one->position;
    // A second call must not move a jelly that has just been clamped, or it would creep along the
    // wall from frame to frame.
    group.KeepInBounds();
    EXPECT_EQ(one->position, inside);
}

TEST(InvertJelly, OnlyTheFirstTouchingJellyIsPushedOutOfARock) {
    CCollisionMesh hull;
    // The cube reaches 0.5 to each side of its centre, so a rock moved down by 0.2 has its top at
    // y 0.3. Both jellies stand well inside its edges and meet only the top face.
    BuildCube(&hull, D3DXVECTOR3(0, 0, 0), 0.5f);
    D3DXMATRIX rock;
    D3DXMatrixTranslation(&rock, 0.0f, -0.2f, 0.0f);
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(-0.2f, 0.1f, 0.0f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.2f, 0.1f, 0.0f, nullptr), 1);
    // Both bells (0.0495 above the base) lie 0.03 above the top face (y 0.3).
    At(group, 0)->SetPosition(-0.2f, 0.3f - 0.0495f + 0.03f, 0.0f);
    At(group, 1)->SetPosition(0.2f, 0.3f - 0.0495f + 0.03f, 0.0f);
    float y0 = At(group, 0)->position.y, y1 = At(group, 1)->position.y;
    group.PushOutOfRock(&hull, &rock);
    // The bell counts as a sphere of radius 0.0495. With its centre 0.03 above the face it is
    // 0.0195 too deep, and that is how far the jelly rises. The call ends with the first jelly
    // moved, so the other one keeps its exact height.
    EXPECT_NEAR(At(group, 0)->position.y, y0 + (0.0495f - 0.03f), 1e-5f);
    EXPECT_EQ(At(group, 1)->position.y, y1);
    // Once the first has drifted off, the second follows.
    At(group, 0)->SetPosition(-0.2f, 0.9f, 0.0f);
    group.PushOutOfRock(&hull, &rock);
    EXPECT_NEAR(At(group, 1)->position.y, y1 + (0.0495f - 0.03f), 1e-5f);
}

TEST(InvertJelly, JellyOverARockMovesTowardTheFront) {
    CCollisionMesh hull;
    BuildCube(&hull, D3DXVECTOR3(0, 0, 0), 0.5f);
    D3DXMATRIX rock;
    D3DXMatrixTranslation(&rock, 0.0f, -0.9f, 0.3f);  // top at y -0.4, z -0.2..0.8
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.2f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, -0.5f, nullptr), 1);
    // Only the position over the rock counts: the first jelly hangs 0.5 above the top and is still
    // moved by 0.3 toward negative z. The second, at z -0.5, is outside the rock's outline and
    // stays.
    group.TestRockPlacement(&hull, &rock);
    EXPECT_NEAR(At(group, 0)->position.z, 0.2f - 0.3f, 1e-6f);
    EXPECT_NEAR(At(group, 1)->position.z, -0.5f, 1e-6f);
    EXPECT_NEAR(At(group, 0)->position.y, 0.1f, 1e-6f);
}

}  // namespace
