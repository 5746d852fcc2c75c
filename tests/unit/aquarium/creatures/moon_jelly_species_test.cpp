// The invertebrate groups stepped frame by frame without a device: morph
// weights, placement, the jelly's state machine, bounds, rocks, ground,
// startle and separation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aquarium/collision_mesh.h"
#include "aquarium/creatures/invertebrate_species.h"
#include "platform/random.h"

namespace {

const float kDeg = 0.017453292f;

CInvertebrate* At(CSpecies& group, int i) { return static_cast<CInvertebrate*>(group.GetCreature(i)); }

float Len(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool Finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A restored record: state 2 with the given orientation (scaled) and position.
StoredFishRecord Restored(int species, const D3DXMATRIX& rotation, D3DXVECTOR3 p) {
    StoredFishRecord r;
    r.InitNew(species, 2);
    r.health = 1000;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.world[i][j] = rotation.m[i][j];
    r.world[3][0] = p.x;
    r.world[3][1] = p.y;
    r.world[3][2] = p.z;
    r.world[3][3] = 1.0f;
    return r;
}

// A closed cube centred on c with half-edge e, faces outward.
void BuildCube(CCollisionMesh* mesh, D3DXVECTOR3 c, float e) {
    std::vector<D3DXVECTOR3> v;
    std::vector<WORD> idx;
    for (int k = 0; k < 3; ++k) {
        for (int s = -1; s <= 1; s += 2) {
            D3DXVECTOR3 n(0, 0, 0), u(0, 0, 0), w(0, 0, 0);
            (&n.x)[k] = (float)s;
            (&u.x)[(k + 1) % 3] = e;
            (&w.x)[(k + 2) % 3] = e;
            D3DXVECTOR3 cross;
            D3DXVec3Cross(&cross, &u, &w);
            if (D3DXVec3Dot(&cross, &n) > 0) std::swap(u, w);  // u x w must point inward
            D3DXVECTOR3 f = c + n * e;
            WORD base = (WORD)v.size();
            v.push_back(f - u - w);
            v.push_back(f - u + w);
            v.push_back(f + u + w);
            v.push_back(f + u - w);
            WORD t[6] = {0, 1, 2, 0, 2, 3};
            for (WORD i : t) idx.push_back((WORD)(base + i));
        }
    }
    ASSERT_EQ(mesh->BuildFromTriangles(v.data(), (DWORD)v.size(), idx.data(), (DWORD)idx.size() / 3), 1);
}

// A flat floor at height y over x, z in -3..3, facing up.
void BuildFloor(CCollisionMesh* mesh, float y) {
    D3DXVECTOR3 v[4] = {{-3, y, -3}, {-3, y, 3}, {3, y, 3}, {3, y, -3}};
    WORD idx[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(mesh->BuildFromTriangles(v, 4, idx, 2), 1);
    ASSERT_GT(mesh->GetFace(0)->n.y, 0.99f);
}

// ---------------------------------------------------------------------------

TEST(InvertMorph, EveryGroupBlendsItsKeysWithItsOwnPeriodAndDepth) {
    struct Case {
        CInvertebrateSpecies* group;
        int period;       // frames from closed to closed
        float amplitude;  // largest weight
    };
    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
    Case cases[] = {{&anemones, 180, 0.8f}, {&jellies, 180, 0.8f}, {&slugs, 180, 0.7f}, {&shells, 360, 0.8f}};
    SeedRandom(7);
    for (Case& c : cases) {
        ASSERT_EQ(c.group->AddRandom(nullptr), 1);
        CInvertebrate* one = At(*c.group, 0);
        one->phase = 0;
        float largest = 0.0f;
        for (int frame = 1; frame <= 2 * c.period; ++frame) {
            c.group->UpdateAll(0);
            float t = one->morphWeight;
            largest = std::fmax(largest, t);
            ASSERT_LE(t, c.amplitude + 1e-6f) << c.group->GetSpeciesId();
            if (frame == c.period / 2) {
                EXPECT_NEAR(t, c.amplitude, 1e-4f) << c.group->GetSpeciesId();
            }
            if (frame == c.period) {
                EXPECT_NEAR(t, 0.0f, 1e-4f) << c.group->GetSpeciesId();
            }
            if (frame == c.period / 6) {
                EXPECT_NEAR(t, c.amplitude * 0.5f, 1e-4f) << c.group->GetSpeciesId();
            }
        }
        EXPECT_NEAR(largest, c.amplitude, 1e-4f);
        // The counter wraps: 360 degrees, or 720 half-degrees for the shell.
        EXPECT_EQ(one->phase, (2 * c.period) % (c.period == 360 ? 720 : 360));
    }
}

TEST(InvertMorph, GroupsCarryTheirSpeciesSizeAndBox) {
    CAnemoneSpecies a;
    CMoonJellySpecies j;
    CSeaSlugSpecies s;
    CTopShellSpecies t;
    EXPECT_EQ(a.GetSpeciesId(), Anemone);
    EXPECT_EQ(j.GetSpeciesId(), MoonJelly);
    EXPECT_EQ(s.GetSpeciesId(), SeaSlug);
    EXPECT_EQ(t.GetSpeciesId(), TopShell);
    EXPECT_FLOAT_EQ(a.sizeMinimum, 0.3f);
    EXPECT_FLOAT_EQ(j.sizeMaximum, 0.099f);
    EXPECT_FLOAT_EQ(s.sizeMinimum, 0.099f);
    EXPECT_FLOAT_EQ(t.sizeMinimum, 0.0495f);
    float jellyBox[6] = {-0.6f, 0.6f, 0.4f, -0.15f, 0.4f, -0.55f};
    float slugBox[6] = {-0.6f, 0.6f, -0.2f, -0.375f, 0.0f, -0.58f};
    const float* jb = &j.xMinimum;
    const float* sb = &s.xMinimum;
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(jb[i], jellyBox[i]) << i;
        EXPECT_FLOAT_EQ(sb[i], slugBox[i]) << i;
    }
}

// ---------------------------------------------------------------------------
// Anemone

TEST(InvertAnemone, PlacedInItsBandAndNeverMoves) {
    CAnemoneSpecies group;
    SeedRandom(11);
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
        EXPECT_NEAR(Len(up), 0.3f, 1e-5f);
        EXPECT_NEAR(one->GetWorldMatrix()->_42, -0.33f, 1e-6f);
        start.push_back(one->position);
    }
    for (int frame = 0; frame < 400; ++frame) {
        group.UpdateAll(0);
        group.KeepInBounds();
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(At(group, i)->position, start[i]);
        // The centre sits half the size above the base.
        EXPECT_NEAR(At(group, i)->centre.y, -0.33f + 0.15f, 1e-5f);
    }
}

TEST(InvertAnemone, RestoredAnemoneKeepsItsPoseAndGetsAFreshPhase) {
    CAnemoneSpecies group;
    D3DXMATRIX rotation;
    D3DXMatrixScaling(&rotation, 0.3f, 0.3f, 0.3f);
    StoredFishRecord r = Restored(Anemone, rotation, D3DXVECTOR3(0.2f, -0.33f, -0.4f));
    SeedRandom(99);
    int expected = Random();
    SeedRandom(99);
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, 0.0f, &r), 1);
    CInvertebrate* one = At(group, 0);
    EXPECT_EQ(one->phase, expected);
    EXPECT_EQ(one->position, D3DXVECTOR3(0.2f, -0.33f, -0.4f));
    EXPECT_EQ(one->health, 1000);
}

// Records the startle calls a group receives.
class StartleProbe : public CSpecies {
public:
    void Startle(const D3DXVECTOR3& point, float radius) override {
        points.push_back(point);
        radii.push_back(radius);
    }
    std::vector<D3DXVECTOR3> points;
    std::vector<float> radii;
};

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
        EXPECT_NEAR(probe.points[i].z, c.z + 0.3f * 0.125f, 1e-6f);
        EXPECT_LE(probe.points[i].y, c.y);
        EXPECT_GE(probe.points[i].y, c.y - 0.01f);
    }
    // The invertebrates that ignore it are not turned.
    CMoonJellySpecies jellies;
    CTopShellSpecies shells;
    ASSERT_EQ(jellies.AddAt(0.1f, -0.03f, -0.35f, nullptr), 1);
    ASSERT_EQ(shells.AddAt(0.1f, -0.2f, -0.6f, nullptr), 1);
    D3DXMATRIX jr = At(jellies, 0)->rotation, sr = At(shells, 0)->rotation;
    D3DXVECTOR3 jp = At(jellies, 0)->position;
    group.ApplyProximity(&jellies);
    group.ApplyProximity(&shells);
    group.ApplyProximity(&group);
    EXPECT_EQ(At(jellies, 0)->rotation, jr);
    EXPECT_EQ(At(jellies, 0)->position, jp);
    EXPECT_EQ(At(shells, 0)->rotation, sr);
}

// ---------------------------------------------------------------------------
// Moon jelly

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
    ASSERT_EQ(group.AddAt(0.5f, 0.5f, 0.5f, &r), 1);
    EXPECT_FLOAT_EQ(At(group, 1)->position.y, -0.1f);
    EXPECT_EQ(At(group, 1)->phase, 0);
    EXPECT_EQ(At(group, 1)->state, JellySwim);
    EXPECT_EQ(At(group, 1)->timer, 0);
}

TEST(InvertJelly, ChooserFollowsItsTable) {
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    const int expectedState[6] = {JellyHover, JellySwim, JellyTurnLeft, JellyTurnRight, JellyPitch, JellyPitchHigh};
    int seen = 0;
    for (DWORD seed = 1; seed < 400; ++seed) {
        for (int from : {(int)JellyHover, (int)JellySwim}) {
            SeedRandom(seed);
            int a = Random(), b = Random(), c = Random();
            int k = a % 6;
            int timer = k < 2 ? b % 120 + 60 : (k < 4 ? c % 100 + 250 : c % 50 + 50);
            SeedRandom(seed);
            one->state = from;
            one->timer = -5;
            group.ChooseNextState(one, from);
            ASSERT_EQ(one->state, expectedState[k]) << seed;
            ASSERT_EQ(one->timer, timer) << seed;
            seen |= 1 << k;
        }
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
    EXPECT_EQ(seen, 63) << "every outcome from hovering or swimming was met";
}

TEST(InvertJelly, SinkingJellyPitchesBackWithTwiceItsTiltInFrames) {
    CMoonJellySpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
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
    one->timer = 1000;
    // Frame 1: t = 0.8 sin(1 degree); the pulse along the up axis (length
    // 0.099) is the whole displacement, and becomes the velocity.
    group.UpdateAll(0);
    float t1 = 0.8f * std::sin(1.0f * kDeg);
    float step1 = 0.099f * t1 * 0.001f;
    EXPECT_NEAR(one->position.y - 0.1f, step1, 1e-7f);
    EXPECT_NEAR(one->velocity.y, step1, 1e-7f);
    // Frame 2 adds its own pulse and 80 % of the velocity.
    float y1 = one->position.y;
    group.UpdateAll(0);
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
        group.KeepInBounds();
    }
    for (int i = 0; i < 9; ++i) {
        CInvertebrate* one = At(group, i);
        ASSERT_TRUE(Finite(one->position));
        D3DXVECTOR3 f;
        one->GetForward(&f);
        D3DXVECTOR3 p = one->position - f * 0.0495f;
        EXPECT_GE(p.x, -0.6f + 0.0495f - 1e-5f);
        EXPECT_LE(p.x, 0.6f - 0.0495f + 1e-5f);
        EXPECT_GE(p.y, -0.15f + 0.0495f - 1e-5f);
        EXPECT_LE(p.y, 0.4f - 0.0495f + 1e-5f);
        EXPECT_GE(p.z, -0.55f + 0.0495f - 1e-5f);
        EXPECT_LE(p.z, 0.4f - 0.0495f + 1e-5f);
    }
}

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
    group.KeepInBounds();
    EXPECT_EQ(one->position, inside);
}

TEST(InvertJelly, OnlyTheFirstTouchingJellyIsPushedOutOfARock) {
    CCollisionMesh hull;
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
    group.TestRockPlacement(&hull, &rock);
    EXPECT_NEAR(At(group, 0)->position.z, 0.2f - 0.3f, 1e-6f);
    EXPECT_NEAR(At(group, 1)->position.z, -0.5f, 1e-6f);
    EXPECT_NEAR(At(group, 0)->position.y, 0.1f, 1e-6f);
}

// ---------------------------------------------------------------------------
// Sea slug

TEST(InvertSlug, NewSlugSitsOnTheBoxFloorWithARandomHeading) {
    CSeaSlugSpecies group;
    SeedRandom(17);
    ASSERT_EQ(group.AddAt(0.1f, 0.5f, -0.2f, nullptr), 1);
    CInvertebrate* one = At(group, 0);
    EXPECT_FLOAT_EQ(one->position.y, -0.375f);
    EXPECT_FLOAT_EQ(one->position.x, 0.1f);
    EXPECT_EQ(one->phase, 0);
    D3DXVECTOR3 up, forward;
    one->GetUnitAxis(1, &up);
    one->GetForward(&forward);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    EXPECT_NEAR(Len(forward), 0.099f, 1e-5f);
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
    for (int frame = 0; frame < 100; ++frame) group.UpdateAll(0);
    // 0.0001 of the scaled forward row a frame: 100 x 0.0000099.
    EXPECT_NEAR(Len(one->position - p0), 100 * 0.0001f * 0.099f, 1e-6f);
    D3DXVECTOR3 f1;
    one->GetUnitAxis(2, &f1);
    EXPECT_NEAR(std::acos(std::fmin(1.0f, D3DXVec3Dot(&f0, &f1))), 100 * 0.000174533f, 2e-4f);
    EXPECT_FLOAT_EQ(one->position.y, p0.y);
}

TEST(InvertSlug, TwoSlugsAtOnePointPartAlongOneOneZero) {
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, -0.3f, nullptr), 1);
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
    const float o = 0.099f - 0.05f;
    EXPECT_NEAR(At(group, 0)->position.x, x0 - 2 * 0.0495f * o, 1e-6f);
    EXPECT_NEAR(At(group, 1)->position.x, x1 + 2 * 0.0495f * o, 1e-6f);
}

TEST(InvertSlug, StartleSetsCloseSlugsOnTheCircleStrictly) {
    CSeaSlugSpecies group;
    const D3DXVECTOR3 point(0.0f, -0.375f, 0.0f);
    const float radius = 0.4f, s = 0.6f * radius;
    ASSERT_EQ(group.AddAt(0.1f, 0.0f, 0.0f, nullptr), 1);  // inside: moved
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, s, nullptr), 1);     // exactly on it: stays
    ASSERT_EQ(group.AddAt(0.0f, 0.0f, 0.0f, nullptr), 1);  // at the point: no side
    D3DXVECTOR3 on = At(group, 1)->position;
    group.Startle(point, radius);
    EXPECT_NEAR(At(group, 0)->position.x, s, 1e-6f);
    EXPECT_NEAR(At(group, 0)->position.z, 0.0f, 1e-6f);
    EXPECT_EQ(At(group, 1)->position, on);
    EXPECT_TRUE(Finite(At(group, 2)->position));
}

TEST(InvertSlug, FollowsTheGroundUnderTheTankMatrix) {
    CCollisionMesh ground;
    BuildFloor(&ground, -0.345f);
    D3DXMATRIX tank;
    D3DXMatrixScaling(&tank, 2.0f, 1.0f, -2.0f);
    CSeaSlugSpecies group;
    ASSERT_EQ(group.AddAt(0.3f, 0.0f, -0.4f, nullptr), 1);
    ASSERT_EQ(group.AddAt(-0.5f, 0.0f, -0.1f, nullptr), 1);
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
        group.FollowGround(&ground, &tank);
    }
    for (int i = 0; i < group.GetCount(); ++i) {
        CInvertebrate* s = At(group, i);
        ASSERT_TRUE(Finite(s->position));
        EXPECT_NEAR(s->position.y, -0.345f, 1e-5f);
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
    At(group, 1)->SetPosition(0.2f, -0.18f - h, -0.22f);
    for (int i = 0; i < 2; ++i) At(group, i)->UpdateCentre();
    D3DXVECTOR3 p0 = At(group, 0)->position, p1 = At(group, 1)->position;
    group.PushOutOfRock(&hull, &rock);
    EXPECT_NEAR(At(group, 0)->position.z, p0.z - (h - 0.03f), 1e-5f);
    EXPECT_FLOAT_EQ(At(group, 0)->position.x, p0.x);
    const float edge = std::sqrt(2.0f) * 0.02f;
    EXPECT_NEAR(At(group, 1)->position.z, p1.z - (h - edge) / std::sqrt(2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(At(group, 1)->position.y, p1.y);  // the push is horizontal

    D3DXMatrixTranslation(&rock, 0.0f, -0.9f, 0.3f);  // top at y -0.4
    At(group, 0)->SetPosition(0.0f, -0.375f, 0.1f);
    At(group, 0)->UpdateCentre();
    At(group, 1)->SetPosition(0.0f, -0.375f, -0.5f);
    At(group, 1)->UpdateCentre();
    group.TestRockPlacement(&hull, &rock);
    EXPECT_NEAR(At(group, 0)->position.z, 0.3f - 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(At(group, 1)->position.z, -0.5f);
}

// ---------------------------------------------------------------------------
// Top shell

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
        EXPECT_NEAR(up.z, 1.0f, 1e-5f);
        EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
        EXPECT_NEAR(Len(up * 0.0495f), 0.0495f, 1e-6f);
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
        ASSERT_LE(std::fabs(heading() - before), 0.0018 * kDeg + 1e-6);
    }
    EXPECT_GT(std::fabs(heading() - start), 0.0);
    EXPECT_NEAR(one->position.z, -0.6f, 1e-5f);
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
    group.UpdateAll(0);
    EXPECT_FLOAT_EQ(one->position.x, 0.42f);
}

TEST(InvertShell, TwoShellsAtOnePointPartWithoutNaN) {
    CTopShellSpecies group;
    ASSERT_EQ(group.AddAt(0.0f, -0.1f, -0.6f, nullptr), 1);
    ASSERT_EQ(group.AddAt(0.0f, -0.1f, -0.6f, nullptr), 1);
    At(group, 1)->SetFromMatrix(*At(group, 0)->GetWorldMatrix());
    for (int i = 0; i < 2; ++i) At(group, i)->UpdateCentre();
    group.SeparateShells();
    D3DXVECTOR3 d = At(group, 1)->position - At(group, 0)->position;
    ASSERT_TRUE(Finite(At(group, 0)->position) && Finite(At(group, 1)->position));
    EXPECT_GT(Len(d), 0.001f);
    EXPECT_NEAR(d.x, d.z, 1e-6f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
}

}  // namespace
