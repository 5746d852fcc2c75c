// Creature individuals: axes and centres, the turn about the middle, and the
// fish spine (placing, following the head, swinging, straightening, no NaN
// on straight or degenerate chains).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aquarium/creatures/creature.h"

namespace {

const float kPi = 3.14159265f;

// Joints of a body template along -z from the snout (identity rotations).
struct SpineTemplate {
    // Builds one translation matrix per joint and the distances between neighbours: {0, -0.35,
    // -0.55} gives the lengths 0.35, 0.2 and a closing 0.
    explicit SpineTemplate(const std::vector<float>& zs) {
        for (float z : zs) {
            D3DXMATRIX m;
            D3DXMatrixTranslation(&m, 0.0f, 0.0f, z);
            matrices.push_back(m);
        }
        // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
        for (size_t i = 0; i + 1 < zs.size(); ++i) lengths.push_back(zs[i] - zs[i + 1]);
        // No segment follows the last joint; the 0 keeps both lists equally long.
        lengths.push_back(0.0f);
    }
    // Returns what InitSpine returns: 1 when the spine was set up, 0 when the body was refused.
    int Init(CFish* fish, float size) const {
        return fish->InitSpine((int)matrices.size(), matrices.data(), lengths.data(), size);
    }
    std::vector<D3DXMATRIX> matrices;
    std::vector<float> lengths;
};

// Segments of 0.35, 0.2, 0.17 and 0.14, shorter towards the tail.
const SpineTemplate kFiveJoints({0.0f, -0.35f, -0.55f, -0.72f, -0.86f});

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// With row vectors, rows 0 to 2 are the right, up and forward axes and row 3 is the translation.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int r) { return D3DXVECTOR3(m.m[r][0], m.m[r][1], m.m[r][2]); }

// The vectors are taken by value because they are normalized in place. The cosine is held within
// -1 and 1, since rounding can push it just outside, where acos returns NaN.
float Angle(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    D3DXVec3Normalize(&a, &a);
    D3DXVec3Normalize(&b, &b);
    float c = D3DXVec3Dot(&a, &b);
    return std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c));
}

bool Finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A placed fish: the transform at `at`, turned by `turn`, spine taken into the tank.
void Place(CFish* fish, const D3DXVECTOR3& at, const D3DXMATRIX& turn) {
    // The qualified call moves the transform alone; CFish's own SetPosition would shift the joints
    // too. PlaceSpine must come after the turn, as it lays the joints out by the finished
    // transform.
    fish->CTransform::SetPosition(at.x, at.y, at.z);
    fish->PreMultiply(turn);
    fish->PlaceSpine();
    fish->UpdateCentre();
}

}  // namespace

TEST(CreaturesIndividual, ConstructedDefaults) {
    CFish fish;
    EXPECT_EQ(fish.species, -1);
    EXPECT_EQ(fish.health, 0);
    EXPECT_EQ(fish.size, 1.0f);
    EXPECT_EQ(fish.growth.age, 0u);
    EXPECT_EQ(fish.jointCount, 0);
    // There are no joint matrices until InitSpine has run.
    EXPECT_EQ(fish.GetJointMatrices(), nullptr);
    // Attachments are usable before the first deform.
    EXPECT_EQ(fish.GetAttachmentMatrices()[3], g_identity);
}

TEST(CreaturesIndividual, InvertebrateAxesCarryTheSize) {
    CInvertebrate jelly;
    jelly.Scale(0.3f);
    // The scale is held in the matrix and the size in a field of its own; both are set to 0.3 so
    // that they agree.
    jelly.size = 0.3f;
    jelly.RotateX(0.4f);
    jelly.SetPosition(0.1f, -0.2f, 0.3f);
    D3DXVECTOR3 right, up, forward, unit;
    jelly.GetRight(&right);
    jelly.GetUp(&up);
    jelly.GetForward(&forward);
    EXPECT_NEAR(D3DXVec3Length(&right), 0.3f, 1e-6f);
    EXPECT_NEAR(D3DXVec3Length(&up), 0.3f, 1e-6f);
    EXPECT_NEAR(D3DXVec3Length(&forward), 0.3f, 1e-6f);
    jelly.GetUnitAxis(1, &unit);
    // GetUnitAxis gives the same direction as GetUp with the size taken out.
    ExpectNear(unit, up / 0.3f);
    jelly.UpdateCentre();
    D3DXVECTOR3 centre;
    jelly.GetCentre(&centre);
    // The centre lies half the size, 0.15, along the tilted up axis and not straight above the
    // base.
    ExpectNear(centre, D3DXVECTOR3(0.1f, -0.2f, 0.3f) + unit * 0.15f);
}

// A fish's position is its snout, and its middle lies half the size behind it. With size 0.2 the
// middle is (0, 0, -0.1); turned nose down about that point, the snout ends 0.1 below it, at (0,
// -0.1, -0.1).
TEST(CreaturesIndividual, RotateAboutMiddleKeepsTheMiddle) {
    CFish fish;
    fish.size = 0.2f;
    D3DXMATRIX noseDown;
    D3DXMatrixRotationX(&noseDown, kPi / 2.0f);
    fish.RotateAboutMiddle(noseDown);
    ExpectNear(fish.position, D3DXVECTOR3(0.0f, -0.1f, -0.1f));
    fish.UpdateCentre();
    ExpectNear(fish.centre, D3DXVECTOR3(0.0f, 0.0f, -0.1f));
    D3DXVECTOR3 forward;
    fish.GetForward(&forward);
    ExpectNear(forward, D3DXVECTOR3(0.0f, -1.0f, 0.0f));
}

TEST(CreaturesIndividual, InitSpineTakesTheReferencePose) {
    CFish fish;
    ASSERT_EQ(kFiveJoints.Init(&fish, 0.2f), 1);
    EXPECT_EQ(fish.jointCount, 5);
    EXPECT_EQ(fish.size, 0.2f);
    EXPECT_EQ(fish.speed, 1.0f);
    EXPECT_EQ(fish.inverseScale, 1.0f);
    // The size goes into bodyScaling only; the joints below keep the template's own units, so
    // joint 3 stays at -0.72 and is not multiplied by 0.2.
    EXPECT_FLOAT_EQ(fish.bodyScaling._11, 0.2f);
    EXPECT_FLOAT_EQ(fish.bodyScaling._33, 0.2f);
    ExpectNear(fish.jointPositions[3], D3DXVECTOR3(0.0f, 0.0f, -0.72f));
    // Segment i runs from joint i to joint i + 1: -0.55 less -0.35 is -0.2.
    ExpectNear(fish.restSegments[1], D3DXVECTOR3(0.0f, 0.0f, -0.2f));
    ExpectNear(fish.centre, D3DXVECTOR3(0.0f, 0.0f, -0.1f));

    fish.ReleaseArrays();
    // The count is cleared together with the pointers, so no loop over the joints can run into
    // released arrays.
    EXPECT_EQ(fish.jointCount, 0);
    EXPECT_EQ(fish.jointPositions, nullptr);
}

TEST(CreaturesIndividual, InitSpineRefusesBodiesWithoutASegment) {
    CFish fish;
    // A single joint has no segment to swing or to take a direction from.
    SpineTemplate one({0.0f});
    EXPECT_EQ(one.Init(&fish, 0.2f), 0);
    EXPECT_EQ(fish.jointCount, 0);
    // A joint count without the arrays behind it is refused as well.
    EXPECT_EQ(fish.InitSpine(3, nullptr, nullptr, 0.2f), 0);
}

TEST(CreaturesIndividual, StraightSpineStaysInPlaceAndLooksAlongTheBody) {
    CFish fish;
    ASSERT_EQ(kFiveJoints.Init(&fish, 0.2f), 1);
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, kPi / 2.0f);  // facing +x
    Place(&fish, D3DXVECTOR3(0.1f, 0.2f, 0.3f), turn);
    std::vector<D3DXVECTOR3> before(fish.jointPositions, fish.jointPositions + 5);
    // Facing +x, the body trails towards -x: joint 2 lies 0.55 behind the snout, at x -0.45.
    ExpectNear(before[2], D3DXVECTOR3(0.1f - 0.55f, 0.2f, 0.3f));

    fish.UpdateSpine(0.0f);
    for (int i = 0; i < 5; ++i) ExpectNear(fish.jointPositions[i], before[i]);
    const D3DXMATRIX* j = fish.GetJointMatrices();
    ExpectNear(Row(j[0], 2), D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    // Joint matrices are relative to the fish's position, so the snout's translation is zero and
    // the others are offsets from it.
    ExpectNear(Row(j[0], 3), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    for (int i = 1; i < 5; ++i) {
        ExpectNear(Row(j[i], 0), Row(fish.rotation, 0));
        ExpectNear(Row(j[i], 1), Row(fish.rotation, 1));
        ExpectNear(Row(j[i], 2), Row(fish.rotation, 2));
        ExpectNear(Row(j[i], 3), before[i] - fish.position);
    }
}

// With one segment there is no joint that could bend, so the whole swing shows in the same frame
// and is gone in the next.
TEST(CreaturesIndividual, TwoJointBodySwingsRigidly) {
    CFish fish;
    SpineTemplate two({0.0f, -0.5f});
    ASSERT_EQ(two.Init(&fish, 0.1f), 1);
    Place(&fish, D3DXVECTOR3(0.0f, 0.0f, 0.0f), g_identity);
    fish.UpdateSpine(0.3f);
    // Row-vector RotationY(0.3) turns (0, 0, -0.5) to (-0.5 sin, 0, -0.5 cos).
    ExpectNear(fish.jointPositions[1], D3DXVECTOR3(-0.5f * std::sin(0.3f), 0.0f, -0.5f * std::cos(0.3f)));
    // The fish stands at the origin, so the relative and the absolute joint position are the same.
    ExpectNear(Row(fish.GetJointMatrices()[1], 3), fish.jointPositions[1]);
    fish.UpdateSpine(0.0f);
    ExpectNear(fish.jointPositions[1], D3DXVECTOR3(0.0f, 0.0f, -0.5f));
}

TEST(CreaturesIndividual, BentSpineStraightensByAFifthPerFrame) {
    CFish fish;
    SpineTemplate three({0.0f, -0.35f, -0.55f});
    ASSERT_EQ(three.Init(&fish, 0.2f), 1);
    Place(&fish, D3DXVECTOR3(0.0f, 0.0f, 0.0f), g_identity);
    const float bend = 30.0f * kPi / 180.0f;
    // Turns the second segment 30 degrees towards +x and keeps its length of 0.2.
    fish.jointPositions[2] = fish.jointPositions[1] + D3DXVECTOR3(0.2f * std::sin(bend), 0.0f, -0.2f * std::cos(bend));

    float angle = bend;
    for (int frame = 0; frame < 3; ++frame) {
        fish.UpdateSpine(0.0f);
        D3DXVECTOR3 first = fish.jointPositions[1] - fish.jointPositions[0];
        D3DXVECTOR3 second = fish.jointPositions[2] - fish.jointPositions[1];
        // The bend falls from 30 degrees to 24, 19.2 and 15.36 over the three frames.
        angle *= 0.8f;
        EXPECT_NEAR(Angle(first, second), angle, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(D3DXVec3Length(&second), 0.2f, 1e-5f);
        // The joint swings back toward the body axis, not out of the plane.
        EXPECT_GT(fish.jointPositions[2].x, 0.0f);
        EXPECT_NEAR(fish.jointPositions[2].y, 0.0f, 1e-6f);
    }
}

TEST(CreaturesIndividual, TailSwingPropagatesDownTheBody) {
    CFish fish;
    ASSERT_EQ(kFiveJoints.Init(&fish, 0.2f), 1);
    Place(&fish, D3DXVECTOR3(0.0f, 0.0f, 0.0f), g_identity);
    fish.UpdateSpine(0.2f);
    // The tail's position after a single frame, kept to compare with the settled one.
    float firstFrame = fish.jointPositions[4].x;
    for (int frame = 1; frame < 300; ++frame) fish.UpdateSpine(0.2f);
    // The tail lags behind the first segment and comes into line with it.
    D3DXVECTOR3 swung(-std::sin(0.2f), 0.0f, -std::cos(0.2f));
    // The swing carries the tail towards -x, to about -0.171 in the end, so a lagging first frame
    // has the larger x.
    EXPECT_GT(firstFrame, fish.jointPositions[4].x);
    // _43 is negative, so the minus sign gives the distance from the snout, 0.86 for the last
    // joint. The wider tolerance allows for a line that is approached step by step.
    for (int i = 1; i < 5; ++i) ExpectNear(fish.jointPositions[i], swung * -kFiveJoints.matrices[i]._43, 1e-3f);
    // Bending must not stretch the body: each segment keeps its template length after 300 frames.
    for (int i = 2; i < 5; ++i) {
        D3DXVECTOR3 s = fish.jointPositions[i] - fish.jointPositions[i - 1];
        EXPECT_NEAR(D3DXVec3Length(&s), kFiveJoints.lengths[i - 1], 1e-5f);
    }
}

TEST(CreaturesIndividual, SetPositionCarriesTheSpine) {
    CFish fish;
    ASSERT_EQ(kFiveJoints.Init(&fish, 0.2f), 1);
    Place(&fish, D3DXVECTOR3(0.0f, 0.0f, 0.0f), g_identity);
    // The spine is bent first, so that the move is tested on a curved body, whose shape must
    // survive.
    fish.UpdateSpine(0.25f);
    fish.UpdateSpine(0.25f);
    std::vector<D3DXVECTOR3> before(fish.jointPositions, fish.jointPositions + 5);
    D3DXMATRIX joint3 = fish.GetJointMatrices()[3];

    fish.SetPosition(0.3f, -0.1f, 0.2f);
    ExpectNear(fish.position, D3DXVECTOR3(0.3f, -0.1f, 0.2f));
    for (int i = 0; i < 5; ++i) ExpectNear(fish.jointPositions[i], before[i] + D3DXVECTOR3(0.3f, -0.1f, 0.2f));
    // Relative to the fish, nothing has changed, so the matrix must be identical and not merely
    // close.
    EXPECT_EQ(fish.GetJointMatrices()[3], joint3);

    // TranslateBy moves the transform alone.
    fish.TranslateBy(0.0f, 0.0f, -0.3f);
    // The snout joint stays at z 0.2 although the transform has moved on by -0.3.
    ExpectNear(fish.jointPositions[0], D3DXVECTOR3(0.3f, -0.1f, 0.2f));
}

// Straight chains in arbitrary orientations give dot products that round
// past 1; degenerate chains give zero lengths. Neither may produce NaN, and
// a straight spine stays straight.
TEST(CreaturesIndividual, SpineNeverGoesNaN) {
    // About one straight chain in eight has a cosine that rounds above 1.
    for (int k = 0; k < 50; ++k) {
        CFish fish;
        ASSERT_EQ(kFiveJoints.Init(&fish, 0.2f), 1);
        D3DXMATRIX turn;
        D3DXMatrixRotationYawPitchRoll(&turn, 0.37f * k, 0.11f * k, -0.23f * k);
        Place(&fish, D3DXVECTOR3(0.37f, -0.21f, 0.13f), turn);
        // Fifty frames without a swing let small rounding errors add up, if the update feeds them
        // back.
        for (int frame = 0; frame < 50; ++frame) fish.UpdateSpine(0.0f);
        D3DXVECTOR3 axis = Row(fish.rotation, 2);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(Finite(fish.jointPositions[i]));
            // _43 is negative, so the joints are expected behind the snout along the forward axis.
            D3DXVECTOR3 expected = fish.position + axis * kFiveJoints.matrices[i]._43;
            ExpectNear(fish.jointPositions[i], expected, 1e-4f);
            for (int r = 0; r < 4; ++r) ASSERT_TRUE(Finite(Row(fish.GetJointMatrices()[i], r)));
        }
    }

    // Every joint at one point, then a folded-back chain.
    CFish fish;
    ASSERT_EQ(kFiveJoints.Init(&fish, 0.2f), 1);
    // All segments now have zero length and no direction.
    for (int i = 0; i < 5; ++i) fish.jointPositions[i] = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    fish.UpdateSpine(0.1f);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Finite(fish.jointPositions[i]));
    // Puts joint 2 ahead of joint 1, against the run of the body. Opposed segments have no single
    // axis to turn about, the other case that could divide by zero.
    fish.jointPositions[2] = fish.jointPositions[1] + D3DXVECTOR3(0.0f, 0.0f, 0.2f);
    fish.UpdateSpine(0.0f);
    // Only finite values are asked for here; the shape the chain takes is left open.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Finite(fish.jointPositions[i]));
        for (int r = 0; r < 4; ++r) ASSERT_TRUE(Finite(Row(fish.GetJointMatrices()[i], r)));
    }
}
