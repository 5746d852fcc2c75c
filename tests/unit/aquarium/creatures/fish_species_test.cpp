// The swimming fish groups stepped frame by frame on a fake device with the
// real bodies and fin meshes of the sample data: loading, the first state of a
// new fish, the state steps of each species, the choosers, feeding, the walls,
// restored fish, a long run inside the boxes and the drawing calls.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "media/fish_body.h"
#include "platform/random.h"
#include "tests/support/fish_test_groups.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/recording_device.h"

namespace {

const float kDeg = 0.0174532924f;

struct Loaded {
    RecordingDevice device;
    FishTestCaches caches;
    std::unique_ptr<CFishSpecies> group;

    explicit Loaded(int species) {
        BuildTrigTables();
        group = FishTestMakeGroup(species);
        loaded = caches.Load(group.get(), &device);
    }
    ~Loaded() { group.reset(); }
    // One fish, placed level at (x, y, z) facing +z, in the given state.
    CFish* Level(int state, float x = 0.0f, float y = 0.1f, float z = -0.2f) {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, x, y, z);
        EXPECT_EQ(group->AddWithMatrix(m, nullptr), 1);
        CFish* fish = group->GetFish(group->GetCount() - 1);
        fish->state = state;
        fish->subState = state == FishToFood ? PufferFeeding : PufferWander;
        fish->timer = 100000;
        fish->speed = 1.0f;
        fish->targetSpeed = 1.0f;
        return fish;
    }
    int loaded = 0;
};

float Heading(const CFish* f) { return std::atan2(f->rotation._31, f->rotation._33); }
float Slope(const CFish* f) { return std::asin(f->rotation._32); }

const int kSwimmers[] = {TigerAngel, SmithButterfly, BlueAngel, EmperorAngel, RainbowAngel};

}  // namespace

TEST(FishLoad, EachSpeciesLoadsItsBodyAndFins) {
    for (int s = 0; s < 7; ++s) {
        Loaded t(s);
        ASSERT_EQ(t.loaded, 1) << s;
        EXPECT_EQ(t.group->GetSpeciesId(), s);
        EXPECT_NE(t.group->body, nullptr) << s;
        EXPECT_NE(t.group->finMesh, nullptr) << s;
        EXPECT_EQ(t.group->bodyCache, &t.caches.bodies);
        std::string folder = FishTestDataDir() + "fish\\";
        EXPECT_EQ(folder, t.caches.bodies.GetFolder());
        EXPECT_EQ(folder, t.caches.meshes.GetFolder());
        EXPECT_EQ(folder, t.caches.textures.GetFolder());
    }
    Loaded rainbow(RainbowAngel);
    EXPECT_STREQ(rainbow.group->finMesh->GetBaseName(), "fn08s.msh");
    ASSERT_NE(static_cast<CRainbowAngelSpecies*>(rainbow.group.get())->tailFinMesh, nullptr);
    EXPECT_STREQ(static_cast<CRainbowAngelSpecies*>(rainbow.group.get())->tailFinMesh->GetBaseName(), "fn08u.msh");
}

TEST(FishLoad, MissingMediaFailsTheLoad) {
    RecordingDevice device;
    FishTestCaches caches;
    for (int s = 0; s < 7; ++s) {
        auto group = FishTestMakeGroup(s);
        EXPECT_EQ(group->Load(&device, "/nonexistent/", &caches.bodies, &caches.textures, &caches.meshes, nullptr),
                  0)
            << s;
        EXPECT_EQ(group->Load(&device, FishTestDataDir().c_str(), nullptr, &caches.textures, &caches.meshes, nullptr),
                  0)
            << s;
        // Without a mesh cache only the tiger angel loads, and without fins.
        int result = group->Load(&device, FishTestDataDir().c_str(), &caches.bodies, &caches.textures, nullptr,
                                 nullptr);
        EXPECT_EQ(result, s == TigerAngel ? 1 : 0) << s;
        if (s == TigerAngel) { EXPECT_EQ(group->finMesh, nullptr); }
    }
    // A data folder too long for the path fails cleanly.
    std::string longFolder(300, 'a');
    auto group = FishTestMakeGroup(TigerAngel);
    EXPECT_EQ(group->Load(&device, longFolder.c_str(), &caches.bodies, &caches.textures, &caches.meshes, nullptr), 0);
}

TEST(FishPopulation, NewFishStartAsTheirSpeciesSays) {
    struct Case {
        int species;
        float sizeMin, sizeMax, amplitude, targetSpeed;
        int state, mode;
        float box[6];  // x min, x max, y max, y min, z max, z min
    };
    const Case cases[] = {
        {TigerAngel, 0.15f, 0.225f, 0.08f, 1.0f, 1, -1, {-0.8f, 0.8f, 0.7f, -0.32f, 0.4f, -0.55f}},
        {SmithButterfly, 0.12f, 0.18f, 0.125f, 1.0f, 1, -1, {-0.8f, 0.8f, 0.7f, -0.32f, 0.4f, -0.55f}},
        {BlueAngel, 0.135f, 0.18f, 0.08f, 1.0f, 1, -1, {-0.8f, 0.8f, 0.7f, -0.32f, 0.4f, -0.55f}},
        {EmperorAngel, 0.18f, 0.24f, 0.08f, 1.0f, 1, -1, {-0.8f, 0.8f, 0.7f, -0.32f, 0.4f, -0.55f}},
        {Clownfish, 0.05625f, 0.0675f, 0.08f, 0.0f, 1, -1, {-0.6f, 0.6f, 0.4f, -0.32f, 0.0f, -0.55f}},
        {GreenPuffer, 0.05625f, 0.07875f, 1.0f, 1.0f, 0, PufferWander, {-0.6f, 0.6f, 0.5f, -0.32f, 0.0f, -0.55f}},
        {RainbowAngel, 0.135f, 0.18f, 0.08f, 1.0f, 1, -1, {-0.8f, 0.8f, 0.7f, -0.32f, 0.4f, -0.55f}},
    };
    SeedRandom(7);
    for (const Case& c : cases) {
        Loaded t(c.species);
        CFishSpecies* g = t.group.get();
        EXPECT_EQ(g->xMinimum, c.box[0]);
        EXPECT_EQ(g->xMaximum, c.box[1]);
        EXPECT_EQ(g->yMaximum, c.box[2]);
        EXPECT_EQ(g->yMinimum, c.box[3]);
        EXPECT_EQ(g->zMaximum, c.box[4]);
        EXPECT_EQ(g->zMinimum, c.box[5]);
        g->SetPopulation(9, nullptr);
        ASSERT_EQ(g->GetCount(), 9) << c.species;
        for (int i = 0; i < 9; ++i) {
            CFish* f = g->GetFish(i);
            EXPECT_EQ(f->species, c.species);
            EXPECT_GE(f->size, c.sizeMin);
            EXPECT_LE(f->size, c.sizeMax);
            EXPECT_EQ(f->state, c.state) << c.species;
            EXPECT_EQ(f->timer, 30);
            EXPECT_EQ(f->tailBeat, 0);
            EXPECT_FLOAT_EQ(f->tailAmplitude, c.amplitude) << c.species;
            EXPECT_FLOAT_EQ(f->targetSpeed, c.targetSpeed) << c.species;
            if (c.mode >= 0) { EXPECT_EQ(f->subState, c.mode); }
            // The head joint sits on the position, the spine runs backwards.
            EXPECT_NEAR(f->jointPositions[0].x, f->position.x, 1e-5f);
            D3DXVECTOR3 back = f->jointPositions[1] - f->jointPositions[0];
            D3DXVECTOR3 forward(f->rotation._31, f->rotation._32, f->rotation._33);
            EXPECT_LT(D3DXVec3Dot(&back, &forward), 0.0f);
        }
        // A new tiger angel is pitched nose down by 0 to 29 degrees; the
        // others start level.
        for (int i = 0; i < 9; ++i) {
            float y = g->GetFish(i)->rotation._32;
            if (c.species == TigerAngel)
                EXPECT_TRUE(y <= 1e-5f && y > -std::sin(30.0f * kDeg)) << y;
            else
                EXPECT_NEAR(y, 0.0f, 1e-5f);
        }
    }
}

// The moves of one frame of a level fish at speed 1, by species and state.
TEST(FishSteps, DistanceTurnPitchAndTailOfEachState) {
    struct Case {
        int species;
        float hoverMove, cruiseMove;  // distance in states 0 and 1
        float turnA;                  // heading change per frame in state 3 (radians)
        float noseUp;                 // slope gained per frame in state 7 (radians)
        int tail0, tail1, tail3, tail7;
    };
    const Case cases[] = {
        {TigerAngel, 0.00015f, 0.00225f, 0.8f * kDeg, 0.15f * kDeg, 6, 6, 2, 4},
        {SmithButterfly, 0.0f, 0.003f, -0.5f * kDeg, 0.15f * kDeg, 5, 8, 7, 7},
        {BlueAngel, 0.00195f, 0.00195f, 0.5f * kDeg, 0.5f * kDeg, 3, 7, 5, 6},
        {EmperorAngel, 0.00015f, 0.00225f, 0.5f * kDeg, 0.12f * kDeg, 9, 6, 6, 2},
        {RainbowAngel, 0.00015f, 0.003f, 0.8f * kDeg, 0.15f * kDeg, 6, 6, 6, 2},
        {Clownfish, 0.00135f, 0.00135f, 0.8f * kDeg, 0.15f * kDeg, 5, 6, 6, 2},
    };
    for (const Case& c : cases) {
        Loaded t(c.species);
        CFishSpecies* g = t.group.get();
        CFish* hover = t.Level(FishHover, -0.3f);
        CFish* cruise = t.Level(FishCruise, -0.1f);
        CFish* turn = t.Level(FishTurnA, 0.1f);
        CFish* up = t.Level(FishNoseUp, 0.3f);
        for (CFish* f : {hover, cruise, turn, up}) f->tailBeat = 250;
        hover->targetSpeed = 0.0f;
        D3DXVECTOR3 h0 = hover->position, c0 = cruise->position;
        float heading0 = Heading(turn);
        g->UpdateAll(0);
        D3DXVECTOR3 dh = hover->position - h0, dc = cruise->position - c0;
        EXPECT_NEAR(D3DXVec3Length(&dh), c.hoverMove, 1e-6f) << c.species;
        EXPECT_NEAR(D3DXVec3Length(&dc), c.cruiseMove, 1e-6f) << c.species;
        EXPECT_NEAR(Heading(turn) - heading0, c.turnA, 1e-5f) << c.species;
        EXPECT_NEAR(Slope(up), c.noseUp, 1e-5f) << c.species;
        EXPECT_EQ(hover->tailBeat, (250 + c.tail0) & 255) << c.species;
        EXPECT_EQ(cruise->tailBeat, (250 + c.tail1) & 255) << c.species;
        EXPECT_EQ(turn->tailBeat, (250 + c.tail3) & 255) << c.species;
        EXPECT_EQ(up->tailBeat, (250 + c.tail7) & 255) << c.species;
        // Only the nose-up pitch runs on: 20 frames, no levelling in state 7.
        for (int i = 0; i < 19; ++i) g->UpdateAll(0);
        EXPECT_NEAR(Slope(up), 20.0f * c.noseUp, 1e-4f) << c.species;
        // The hovering fish slows toward 0 by 4.11 % of the gap a frame.
        EXPECT_NEAR(hover->speed, std::pow(1.0f - 0.0411f, 20.0f), 1e-4f);
    }
}

TEST(FishSteps, PitchLimitAndLevelling) {
    for (int s : kSwimmers) {
        Loaded t(s);
        // Pointing up 60 degrees while cruising: turned down by the limit and
        // the levelling until below 45 degrees.
        CFish* steep = t.Level(FishCruise);
        steep->RotateX(-60.0f * kDeg);
        steep->UpdateWorld();
        float before = Slope(steep);
        t.group->UpdateAll(0);
        float drop = before - Slope(steep);
        float expected = s == BlueAngel ? 1.5f * kDeg + std::sin(before) * 0.001f
                                        : 1.5f * kDeg + std::sin(before) * 0.003f;
        EXPECT_NEAR(drop, expected, 2e-4f) << s;
        for (int i = 0; i < 200; ++i) t.group->UpdateAll(0);
        EXPECT_LT(steep->rotation._32, 0.7072f) << s;
    }
}

TEST(FishSteps, TigerFinsFollowTheirPhases) {
    Loaded t(TigerAngel);
    CFish* swim = t.Level(FishCruise);
    CFish* hover = t.Level(FishHover, 0.3f);
    t.group->UpdateAll(0);
    EXPECT_EQ(swim->finPhaseA, 24);
    EXPECT_EQ(swim->finPhaseB, 24);
    for (int i = 0; i < 5; ++i) t.group->UpdateAll(0);
    EXPECT_EQ(hover->finPhaseA, 216);
    EXPECT_EQ(hover->finPhaseB, 0);
    t.group->UpdateAll(0);
    EXPECT_EQ(hover->finPhaseA, 234);
    EXPECT_EQ(hover->finPhaseB, 18);
    // The other four keep their fin phases still: their fins beat by the tail.
    for (int s : {SmithButterfly, BlueAngel, EmperorAngel, RainbowAngel}) {
        Loaded o(s);
        CFish* f = o.Level(FishCruise);
        o.group->UpdateAll(0);
        EXPECT_EQ(f->finPhaseA, 0) << s;
    }
}

TEST(FishChooser, TigerAngelTableAgainstTheCommonOne) {
    Loaded tiger(TigerAngel), butterfly(SmithButterfly);
    CFish* t = tiger.Level(FishCruise);
    CFish* b = butterfly.Level(FishCruise);
    SeedRandom(11);
    std::set<int> afterHover;
    for (int i = 0; i < 400; ++i) {
        for (int e : {FishHover, FishCruise}) {
            t->state = e;
            tiger.group->ChooseNextState(t, e);
            afterHover.insert(t->state);
            if (t->state == FishTurnA || t->state == FishTurnB) {
                EXPECT_GE(t->timer, 250);
                EXPECT_LE(t->timer, 349);
            } else if (t->state == FishNoseUp || t->state == FishNoseDown) {
                EXPECT_GE(t->timer, 50);
                EXPECT_LE(t->timer, 99);
            } else {
                EXPECT_GE(t->timer, 60);
                EXPECT_LE(t->timer, 179);
            }
            if (t->state == FishHover) { EXPECT_EQ(t->targetSpeed, 0.0f); }
        }
        // After feeding the tiger keeps the drawn speed; the common chooser
        // asks for 1.2 to 2.4.
        t->state = FishToFood;
        tiger.group->ChooseNextState(t, FishToFood);
        EXPECT_EQ(t->state, FishAfterFeeding);
        EXPECT_TRUE(t->targetSpeed >= 0.2f && t->targetSpeed <= 1.4f);
        b->state = FishToFood;
        butterfly.group->ChooseNextState(b, FishToFood);
        EXPECT_EQ(b->state, FishAfterFeeding);
        EXPECT_TRUE(b->targetSpeed >= 1.2f && b->targetSpeed <= 2.4f);
        tiger.group->ChooseNextState(t, FishAfterFeeding);
        EXPECT_EQ(t->state, FishNoseUp);
        // A touched side changes nothing but the speed for the tiger.
        t->state = FishCruise;
        t->timer = 77;
        tiger.group->ChooseNextState(t, FishTouchedSide);
        EXPECT_EQ(t->state, FishCruise);
        EXPECT_EQ(t->timer, 77);
    }
    EXPECT_EQ(afterHover, (std::set<int>{0, 1, 3, 4, 7, 8}));
}

TEST(FishWalls, SideContactByGroup) {
    // A cruising fish pushed through the right side: the common reaction
    // turns it, the tiger keeps cruising, the blue angel ignores its box.
    struct Case {
        int species;
        bool turns;
    };
    for (Case c : {Case{EmperorAngel, true}, Case{SmithButterfly, true}, Case{RainbowAngel, true},
                   Case{TigerAngel, false}, Case{BlueAngel, false}}) {
        Loaded t(c.species);
        SeedRandom(3);
        CFish* f = t.Level(FishCruise, 0.95f);
        f->UpdateCentre();
        t.group->KeepInBounds();
        EXPECT_EQ(f->wallCode, 3) << c.species;
        EXPECT_LE(FishTestBoxExcess(t.group.get(), f), 1e-5f);
        if (c.turns) {
            EXPECT_TRUE(f->state == FishTurnA || f->state == FishTurnB) << c.species;
            EXPECT_GE(f->timer, 100);
            EXPECT_LE(f->timer, 199);
        } else {
            EXPECT_EQ(f->state, FishCruise) << c.species;
        }
    }
}

TEST(FishFeeding, RunToTheFoodAndBack) {
    struct Case {
        int species;
        int timerStep;  // timer fall per frame in state 9
    };
    for (Case c : {Case{TigerAngel, 3}, Case{SmithButterfly, 2}, Case{BlueAngel, 3}, Case{EmperorAngel, 3},
                   Case{RainbowAngel, 3}}) {
        Loaded t(c.species);
        SeedRandom(5);
        CFish* f = t.Level(FishCruise, 0.0f, -0.1f);
        f->timer = 50;
        f->health = 0;
        t.group->Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
        ASSERT_EQ(f->state, FishToFood);
        int start = f->timer;
        t.group->UpdateAll(0);
        EXPECT_EQ(f->timer, start - c.timerStep) << c.species;
        int frames = 1;
        while (f->state == FishToFood && frames < 2000) {
            t.group->UpdateAll(0);
            t.group->KeepInBounds();
            ++frames;
        }
        ASSERT_EQ(f->state, FishAfterFeeding) << c.species;
        EXPECT_NEAR(frames, start / c.timerStep, 2);
        EXPECT_GT(f->position.y, f->feedingPosition.y);  // it rose toward the food
        // Back down nose first to the height it was fed at, then nose up.
        while (f->state == FishAfterFeeding && frames < 20000) {
            t.group->UpdateAll(0);
            t.group->KeepInBounds();
            ++frames;
            if (f->state == FishAfterFeeding) { ASSERT_EQ(f->timer, 99); }
        }
        ASSERT_EQ(f->state, FishNoseUp) << c.species;
        EXPECT_EQ(f->timer, 249);
        EXPECT_LE(f->position.y, f->feedingPosition.y + 0.01f);
    }
}

TEST(FishRestore, StoredFishKeepTheirPoseOrTakeTheNewPlace) {
    for (int s = 0; s < 7; ++s) {
        Loaded t(s);
        StoredFishRecord record;
        record.InitNew(s, 2);
        record.health = 1000;
        D3DXMATRIX pose, turn;
        D3DXMatrixRotationZ(&pose, 0.3f);
        D3DXMatrixRotationY(&turn, 1.0f);
        D3DXMatrixMultiply(&pose, &pose, &turn);
        pose._41 = 0.2f;
        pose._42 = 0.1f;
        pose._43 = -0.3f;
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) record.world[r][col] = pose.m[r][col];
        ASSERT_EQ(t.group->AddAt(-0.4f, 0.3f, -0.1f, &record), 1);
        CFish* f = t.group->GetFish(0);
        bool takesNewPlace = s == SmithButterfly || s == BlueAngel || s == EmperorAngel || s == RainbowAngel;
        D3DXVECTOR3 expected = takesNewPlace ? D3DXVECTOR3(-0.4f, 0.3f, -0.1f) : D3DXVECTOR3(0.2f, 0.1f, -0.3f);
        EXPECT_NEAR(f->position.x, expected.x, 1e-5f) << s;
        EXPECT_NEAR(f->position.y, expected.y, 1e-5f) << s;
        EXPECT_NEAR(f->position.z, expected.z, 1e-5f) << s;
        // The stored up axis survives the extra turn about it.
        EXPECT_NEAR(f->rotation._21, pose._21, 1e-5f) << s;
        EXPECT_NEAR(f->rotation._22, pose._22, 1e-5f) << s;
        EXPECT_EQ(f->health, 1000);
        EXPECT_NEAR(f->jointPositions[0].x, f->position.x, 1e-5f);
    }
}

// Every group at its fullest, stepped for a long time as the tank steps it.
TEST(FishRun, FishStayInTheirBoxesAndTurnAndPitchWithinLimits) {
    struct Case {
        int species;
        float turnPerFrame;  // largest turn about the vertical in one frame
    };
    const Case cases[] = {{TigerAngel, 0.8f}, {SmithButterfly, 0.5f}, {BlueAngel, 0.5f}, {EmperorAngel, 0.5f},
                          {Clownfish, 0.8f},  {GreenPuffer, 2.2f},    {RainbowAngel, 0.8f}};
    const int kFrames = 3000;
    for (const Case& c : cases) {
        Loaded t(c.species);
        SeedRandom(1234 + c.species);
        CFishSpecies* g = t.group.get();
        g->SetPopulation(9, nullptr);
        ASSERT_EQ(g->GetCount(), 9);
        g->KeepInBounds();
        std::set<int> states;
        std::vector<int> swingLeft(9, 0), swingRight(9, 0), beats(9, 0);
        std::vector<D3DXVECTOR3> start(9);
        for (int i = 0; i < 9; ++i) start[i] = g->GetFish(i)->position;
        float worstExcess = 0.0f, worstSlope = 0.0f, worstTurn = 0.0f, worstAxis = 0.0f;
        for (int frame = 0; frame < kFrames; ++frame) {
            std::vector<D3DXVECTOR3> before(9);
            for (int i = 0; i < 9; ++i) {
                CFish* f = g->GetFish(i);
                before[i] = D3DXVECTOR3(f->rotation._31, f->rotation._32, f->rotation._33);
            }
            g->UpdateAll(0);
            g->KeepInBounds();
            for (int i = 0; i < 9; ++i) {
                CFish* f = g->GetFish(i);
                ASSERT_TRUE(std::isfinite(f->position.x) && std::isfinite(f->position.y) &&
                            std::isfinite(f->position.z));
                worstExcess = std::max(worstExcess, FishTestBoxExcess(g, f));
                worstSlope = std::max(worstSlope, std::fabs(f->rotation._32));
                // Heading change in the horizontal plane, where the fish is
                // not close to vertical.
                D3DXVECTOR3 fw(f->rotation._31, f->rotation._32, f->rotation._33);
                float h0 = std::atan2(before[i].x, before[i].z), h1 = std::atan2(fw.x, fw.z);
                float dh = std::fabs(std::remainder(h1 - h0, 2.0f * 3.14159265f));
                worstTurn = std::max(worstTurn, dh);
                for (int r = 0; r < 3; ++r) {
                    D3DXVECTOR3 row(f->rotation.m[r][0], f->rotation.m[r][1], f->rotation.m[r][2]);
                    worstAxis = std::max(worstAxis, std::fabs(D3DXVec3Length(&row) - 1.0f));
                }
                EXPECT_GE(f->tailBeat, 0);
                EXPECT_LE(f->tailBeat, 255);
                states.insert(f->state);
                // Side of the first segment's swing, against the right axis.
                D3DXVECTOR3 seg = f->jointPositions[1] - f->jointPositions[0];
                D3DXVECTOR3 right(f->rotation._11, f->rotation._12, f->rotation._13);
                float side = D3DXVec3Dot(&seg, &right) / D3DXVec3Length(&seg);
                if (c.species == GreenPuffer) {
                    EXPECT_NEAR(side, 0.0f, 1e-4f);  // its spine stays straight
                } else {
                    if (side > 0.01f) swingRight[i]++;
                    if (side < -0.01f) swingLeft[i]++;
                }
            }
        }
        EXPECT_LE(worstExcess, 1e-5f) << c.species;
        EXPECT_LE(worstSlope, std::sin(48.0f * kDeg)) << c.species;
        // Pitching near the limit adds a little apparent heading change.
        EXPECT_LE(worstTurn, (c.turnPerFrame + 0.1f) * kDeg) << c.species;
        EXPECT_LE(worstAxis, 1e-3f) << c.species;
        EXPECT_GE(states.size(), 4u) << c.species;
        int travelled = 0;
        for (int i = 0; i < 9; ++i) {
            if (c.species != GreenPuffer) {
                // The tail beats to both sides.
                EXPECT_GT(swingLeft[i], kFrames / 10) << c.species << " " << i;
                EXPECT_GT(swingRight[i], kFrames / 10) << c.species << " " << i;
            }
            D3DXVECTOR3 d = g->GetFish(i)->position - start[i];
            if (D3DXVec3Length(&d) > 0.1f) ++travelled;
        }
        EXPECT_GE(travelled, 5) << c.species;
        // The fins' attachment points follow the bent body into the tank frame.
        CFish* f = g->GetFish(0);
        EXPECT_NE(f->GetAttachmentMatrices()[2]._43, 0.0f);
    }
}

TEST(FishDraw, BodyAndFinsOfOneFish) {
    struct Case {
        int species;
        int draws;  // body, pectoral fins, third fin
    };
    for (Case c : {Case{TigerAngel, 4}, Case{SmithButterfly, 4}, Case{BlueAngel, 4}, Case{EmperorAngel, 4},
                   Case{Clownfish, 4}, Case{GreenPuffer, 3}, Case{RainbowAngel, 4}}) {
        RecordingDevice device;
        BuildTrigTables();
        FishTestCaches caches;
        auto group = FishTestMakeGroup(c.species);
        ASSERT_EQ(caches.Load(group.get(), &device), 1);
        group->SetPopulation(2, nullptr);
        group->UpdateAll(0);
        device.ClearRecords();
        group->DrawOne(&device, 2);
        group->DrawOne(&device, -1);
        EXPECT_EQ(device.log.size(), 0u) << c.species;
        EXPECT_TRUE(device.RenderStateValues(D3DRS_ZWRITEENABLE).empty());
        group->DrawOne(&device, 1);
        EXPECT_EQ(device.Count("DrawIndexedPrimitive"), c.draws) << c.species;
        EXPECT_EQ(device.RenderStateValues(D3DRS_ZWRITEENABLE), (std::vector<DWORD>{FALSE, TRUE})) << c.species;

        // The first pectoral sits at its attachment point, scaled by the size,
        // and flaps: another tail beat (fin phase for the tiger) turns it.
        CFish* f = group->GetFish(1);
        ASSERT_GE(device.Transforms(D3DTS_WORLD).size(), 3u);
        const D3DXMATRIX& a = f->GetAttachmentMatrices()[0];
        D3DMATRIX fin = device.Transforms(D3DTS_WORLD)[1];
        EXPECT_NEAR(fin._41, a._41 * f->size + f->position.x, 1e-6f);
        EXPECT_NEAR(fin._43, a._43 * f->size + f->position.z, 1e-6f);
        f->tailBeat = 0;
        f->finPhaseA = 0;
        device.ClearRecords();
        group->DrawOne(&device, 1);
        D3DMATRIX rest = device.Transforms(D3DTS_WORLD)[1];
        f->tailBeat = 21;
        f->finPhaseA = 180;
        device.ClearRecords();
        group->DrawOne(&device, 1);
        D3DMATRIX moved = device.Transforms(D3DTS_WORLD)[1];
        EXPECT_GT(std::fabs(moved._11 - rest._11) + std::fabs(moved._13 - rest._13), 1e-3f)
            << c.species;
        group.reset();
    }
    // A tiger angel loaded without fins draws its body alone.
    RecordingDevice device;
    FishTestCaches caches;
    CTigerAngelSpecies tiger;
    ASSERT_EQ(tiger.Load(&device, FishTestDataDir().c_str(), &caches.bodies, &caches.textures, nullptr, nullptr), 1);
    tiger.SetPopulation(1, nullptr);
    device.ClearRecords();
    tiger.DrawOne(&device, 0);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive"), 1);
}
