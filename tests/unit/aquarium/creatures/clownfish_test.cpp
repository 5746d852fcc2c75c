// The clownfish and the green puffer stepped frame by frame on a fake device
// with the sample bodies: the anemone's attraction, settling and resting in
// the anemone and leaving it, the feeding runs, the puffer's wander, charge
// and pause.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "platform/random.h"
#include "tests/support/fish_test_groups.h"
#include "tests/support/media3d_fake_device.h"

namespace {

const float kDeg = 0.0174532924f;
// Where the sample anemone's attraction point lies (its centre above its base).
const D3DXVECTOR3 kAnemonePoint(0.0f, -0.18f, -0.375f);

template <class T>
struct Group {
    RecordingDevice device;
    FishTestCaches caches;
    T group;
    Group() {
        BuildTrigTables();
        loaded = caches.Load(&group, &device);
    }
    // One fish at (x, y, z) facing along its heading (radians from +z toward +x).
    CFish* Add(float x, float y, float z, float heading = 0.0f) {
        D3DXMATRIX m;
        D3DXMatrixRotationY(&m, heading);
        m._41 = x;
        m._42 = y;
        m._43 = z;
        EXPECT_EQ(group.AddWithMatrix(m, nullptr), 1);
        return group.GetFish(group.GetCount() - 1);
    }
    void Step() {
        group.UpdateAll(0);
        group.KeepInBounds();
    }
    int loaded = 0;
};

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

}  // namespace

TEST(FishClownfish, AttractionReachesOnlyFishNearTheEndOfTheirState) {
    Group<CClownfishSpecies> t;
    ASSERT_EQ(t.loaded, 1);
    struct Case {
        int state, timer;
        bool drawn;
    };
    const Case cases[] = {{FishCruise, 5, true},  {FishHover, -3, true},           {FishCruise, 6, false},
                          {FishToFood, 0, false}, {ClownfishResting, 0, false},   {FishAfterFeeding, 2, true}};
    for (const Case& c : cases) {
        CFish* f = t.Add(0.3f, 0.0f, -0.3f);
        f->state = c.state;
        f->timer = c.timer;
        f->targetSpeed = 0.5f;
    }
    t.group.Startle(kAnemonePoint, 0.4f);
    for (int i = 0; i < (int)(sizeof(cases) / sizeof(cases[0])); ++i) {
        CFish* f = t.group.GetFish(i);
        if (cases[i].drawn) {
            EXPECT_EQ(f->state, ClownfishToAnemone) << i;
            EXPECT_EQ(f->targetSpeed, 20.0f);
            EXPECT_EQ(f->targetPoint, kAnemonePoint);
        } else {
            EXPECT_EQ(f->state, cases[i].state) << i;
            EXPECT_EQ(f->targetSpeed, 0.5f);
        }
    }
}

TEST(FishClownfish, SteeringSettlesWithinReach) {
    Group<CClownfishSpecies> t;
    SeedRandom(2);
    CFish* near = t.Add(kAnemonePoint.x + 0.1f, kAnemonePoint.y, kAnemonePoint.z);
    near->state = ClownfishToAnemone;
    near->speed = 10.0f;
    t.group.SteerToAnemone(near, kAnemonePoint);
    EXPECT_EQ(near->state, ClownfishResting);
    EXPECT_EQ(near->subState, FishHover);
    EXPECT_FLOAT_EQ(near->speed, 1.9f);
    EXPECT_EQ(near->targetSpeed, 0.0f);
    EXPECT_GE(near->timer, 100);
    EXPECT_LE(near->timer, 131);

    CFish* far = t.Add(0.4f, 0.2f, -0.1f);
    far->state = ClownfishToAnemone;
    far->speed = 20.0f;
    far->tailBeat = 0;
    D3DXVECTOR3 before = far->position;
    t.group.SteerToAnemone(far, kAnemonePoint);
    EXPECT_EQ(far->state, ClownfishToAnemone);
    EXPECT_EQ(far->timer, 100);
    EXPECT_EQ(far->tailBeat, 6);
    EXPECT_NEAR(Distance(far->position, before), 0.003f, 2e-4f);  // 0.00015 x speed, no k
}

TEST(FishClownfish, RestingChooserWritesTheSubStateOrLeaves) {
    Group<CClownfishSpecies> t;
    CFish* f = t.Add(0.0f, 0.0f, -0.3f);
    SeedRandom(9);
    int leaves = 0;
    const int kDraws = 1800;
    for (int i = 0; i < kDraws; ++i) {
        int e = i % 2;  // after a hover or a swim
        f->state = ClownfishResting;
        f->subState = e;
        f->timer = 0;
        t.group.ChooseNextState(f, e);
        if (f->state == FishCruise) {
            ++leaves;
            EXPECT_EQ(f->subState, FishHover);
            EXPECT_EQ(f->targetSpeed, 0.0f);
        } else {
            ASSERT_EQ(f->state, ClownfishResting);
            EXPECT_TRUE(std::set<int>({0, 1, 3, 4, 7}).count(f->subState)) << f->subState;
        }
    }
    EXPECT_NEAR((double)leaves / kDraws, 4.0 / 9.0, 0.05);

    // The other endings, all inside the anemone.
    for (int i = 0; i < 50; ++i) {
        f->state = ClownfishResting;
        t.group.ChooseNextState(f, FishNoseUp);
        EXPECT_EQ(f->state, ClownfishResting);
        EXPECT_EQ(f->subState, FishCruise);
        EXPECT_TRUE(f->timer >= 30 && f->timer <= 149);
        t.group.ChooseNextState(f, FishTouchedSide);
        EXPECT_TRUE(f->subState == FishTurnA || f->subState == FishTurnB);
        EXPECT_TRUE(f->timer >= 250 && f->timer <= 349);
    }
    // Outside the anemone the common chooser runs the state itself.
    f->state = FishToFood;
    f->subState = 0;
    t.group.ChooseNextState(f, FishToFood);
    EXPECT_EQ(f->state, FishAfterFeeding);
    EXPECT_EQ(f->subState, 0);
}

// The anemone draws the clownfish in every frame, as the tank does.
TEST(FishClownfish, SettlesIntoTheAnemoneLeavesAndComesBack) {
    Group<CClownfishSpecies> t;
    SeedRandom(42);
    t.group.SetPopulation(9, nullptr);
    ASSERT_EQ(t.group.GetCount(), 9);
    int settles[9] = {}, leaves[9] = {};
    int previous[9];
    for (int i = 0; i < 9; ++i) previous[i] = t.group.GetFish(i)->state;
    long resting = 0;
    double restingDistance = 0.0;
    const int kFrames = 12000;
    for (int frame = 0; frame < kFrames; ++frame) {
        t.group.Startle(kAnemonePoint, 0.4f);
        t.Step();
        for (int i = 0; i < 9; ++i) {
            CFish* f = t.group.GetFish(i);
            if (f->state == ClownfishResting && previous[i] != ClownfishResting) ++settles[i];
            if (f->state != ClownfishResting && previous[i] == ClownfishResting) {
                ++leaves[i];
                // Out cruising, or already turning from a side of the box.
                EXPECT_TRUE(f->state == FishCruise || f->state == FishTurnA || f->state == FishTurnB) << f->state;
            }
            if (f->state == ClownfishResting) {
                ++resting;
                restingDistance += Distance(f->centre, kAnemonePoint);
            }
            EXPECT_LE(FishTestBoxExcess(&t.group, f), 1e-5f);
            EXPECT_LE(std::fabs(f->rotation._32), std::sin(48.0f * kDeg));
            previous[i] = f->state;
        }
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_GE(settles[i], 2) << i;
        EXPECT_GE(leaves[i], 1) << i;
    }
    // Most of the time is spent resting, and resting stays around the anemone.
    EXPECT_GT(resting, 9L * kFrames / 3);
    EXPECT_LT(restingDistance / (double)resting, 0.25);
}

TEST(FishClownfish, FedClownfishLeavesItsFeedingRun) {
    Group<CClownfishSpecies> t;
    SeedRandom(8);
    CFish* resting = t.Add(kAnemonePoint.x, kAnemonePoint.y, kAnemonePoint.z);
    resting->state = ClownfishResting;
    resting->subState = FishHover;
    resting->timer = 100;
    CFish* swimming = t.Add(0.3f, 0.0f, -0.2f);
    for (CFish* f : {resting, swimming}) f->health = 0;
    t.group.Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    int timers[2] = {resting->timer, swimming->timer};
    CFish* fish[2] = {resting, swimming};
    for (int k = 0; k < 2; ++k) EXPECT_EQ(fish[k]->state, FishToFood);
    int frames = 0;
    bool fed[2] = {false, false};
    while (frames < 1000 && !(fed[0] && fed[1])) {
        t.group.Startle(kAnemonePoint, 0.4f);  // passes over a fish on its way to the food
        t.Step();
        ++frames;
        for (int k = 0; k < 2; ++k) {
            if (!fed[k] && fish[k]->state != FishToFood) {
                fed[k] = true;
                EXPECT_EQ(fish[k]->state, FishAfterFeeding);
                EXPECT_NEAR(frames, timers[k] / 2, 2);  // the timer falls by 2 a frame
            }
        }
    }
    EXPECT_TRUE(fed[0] && fed[1]);
}

TEST(FishClownfish, NewFishStartNearerTheFrontGlass) {
    Group<CClownfishSpecies> t;
    ASSERT_EQ(t.group.AddAt(0.1f, 0.2f, 0.1f, nullptr), 1);
    CFish* f = t.group.GetFish(0);
    EXPECT_NEAR(f->position.x, 0.1f, 1e-6f);
    EXPECT_NEAR(f->position.z, -0.1f, 1e-6f);
    EXPECT_EQ(f->state, FishCruise);
    EXPECT_EQ(f->targetSpeed, 0.0f);
}

TEST(FishPuffer, FedPufferCreepsThroughItsDelayThenRunsAndReturns) {
    Group<CGreenPufferSpecies> t;
    ASSERT_EQ(t.loaded, 1);
    SeedRandom(4);
    CFish* f = t.Add(0.0f, -0.1f, -0.3f, 0.5f);
    f->health = 0;
    t.group.Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    ASSERT_EQ(f->subState, PufferFeeding);
    ASSERT_EQ(f->state, FishToFood);
    EXPECT_GE(f->delay, 0);
    EXPECT_LE(f->delay, 44);
    f->delay = 10;
    for (int i = 0; i < 10; ++i) {
        D3DXVECTOR3 before = f->position;
        t.Step();
        EXPECT_NEAR(Distance(f->position, before), 0.00015f * f->speed, 1e-6f) << i;
        EXPECT_EQ(f->tailBeat, 6);
    }
    EXPECT_EQ(f->delay, 0);
    D3DXVECTOR3 before = f->position;
    t.Step();
    EXPECT_GT(Distance(f->position, before), 0.005f);  // on its way to the food
    int frames = 0;
    while (f->subState == PufferFeeding && frames < 3000) {
        t.Step();
        ++frames;
    }
    ASSERT_EQ(f->subState, PufferWander);
    EXPECT_EQ(f->state, FishAfterFeeding);
    // Sinks back to where it was fed, then wanders on.
    frames = 0;
    while (f->state == FishAfterFeeding && frames < 20000) {
        t.Step();
        ++frames;
    }
    EXPECT_NE(f->state, FishAfterFeeding);
    EXPECT_EQ(f->subState, PufferWander);
    EXPECT_LE(f->position.y, f->feedingPosition.y + 0.01f);
}

TEST(FishPuffer, ChargeStartlesThePreyAndPauses) {
    struct Case {
        int species;
        float preySpeed;  // the prey's speed after the hit; -1 keeps its own
    };
    for (Case c : {Case{TigerAngel, 3.0f}, Case{Clownfish, 7.0f}, Case{SmithButterfly, -1.0f}}) {
        Group<CGreenPufferSpecies> puffers;
        RecordingDevice device;
        FishTestCaches caches;
        auto prey = FishTestMakeGroup(c.species);
        ASSERT_EQ(caches.Load(prey.get(), &device), 1);

        CFish* p = puffers.Add(-0.2f, 0.0f, -0.3f, 90.0f * kDeg);  // facing +x
        p->UpdateCentre();
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(prey->AddWithMatrix(m, nullptr), 1);
        CFish* f = prey->GetFish(0);
        // The prey's centre inside the puffer's sight, a body length and a
        // half past the point two body lengths ahead of its head.
        D3DXVECTOR3 front = p->position + D3DXVECTOR3(3.5f * p->size, 0.0f, 0.0f);
        f->SetPosition(front.x, front.y, front.z + f->size * 0.5f);
        f->UpdateCentre();
        f->speed = 0.6f;
        f->state = FishCruise;

        puffers.group.CheckCharge(f);
        ASSERT_EQ(p->subState, PufferCharge) << c.species;
        EXPECT_EQ(p->speed, 4.0f);
        EXPECT_EQ(p->targetSpeed, 4.0f);
        EXPECT_EQ(p->targetPoint, f->centre);
        EXPECT_EQ(p->timer, 0);

        // Straight at the point, without turning.
        D3DXVECTOR3 forward(p->rotation._31, p->rotation._32, p->rotation._33);
        int frames = 0;
        while (p->subState == PufferCharge && frames < 500) {
            puffers.group.UpdateAll(0);
            puffers.group.CheckCharge(f);
            ++frames;
        }
        ASSERT_EQ(p->subState, PufferAfterCharge) << c.species;
        EXPECT_EQ(p->rotation._31, forward.x);
        EXPECT_EQ(p->timer, 120);
        EXPECT_EQ(p->targetSpeed, 0.0f);
        EXPECT_EQ(f->state, FishTurnB);
        EXPECT_EQ(f->timer, 20);
        if (c.preySpeed > 0) {
            EXPECT_EQ(f->speed, c.preySpeed);
            EXPECT_FLOAT_EQ(f->targetSpeed, 0.6f);
        } else {
            EXPECT_FLOAT_EQ(f->speed, 0.6f);
        }

        // A pausing puffer charges at nothing; after 120 frames it wanders.
        for (int i = 0; i < 119; ++i) {
            puffers.group.UpdateAll(0);
            puffers.group.CheckCharge(f);
            ASSERT_EQ(p->subState, PufferAfterCharge) << i;
        }
        EXPECT_LT(p->speed, 0.01f);
        puffers.group.UpdateAll(0);
        EXPECT_EQ(p->subState, PufferWander);
        prey.reset();
    }
}

TEST(FishPuffer, ChooserAndStartle) {
    Group<CGreenPufferSpecies> t;
    CFish* f = t.Add(0.0f, 0.0f, -0.3f);
    SeedRandom(13);
    std::set<int> states;
    for (int i = 0; i < 300; ++i) {
        f->state = i % 2;
        t.group.ChooseNextState(f, f->state);
        states.insert(f->state);
        EXPECT_GE(f->targetSpeed, 0.0f);
        EXPECT_LE(f->targetSpeed, 3.0f);
        if (f->state == FishHover) { EXPECT_EQ(f->targetSpeed, 0.0f); }
        if (f->state == FishTurnA || f->state == FishTurnB) { EXPECT_TRUE(f->timer >= 250 && f->timer <= 349); }
    }
    EXPECT_EQ(states, (std::set<int>{0, 1, 3, 4, 7, 8}));
    f->subState = PufferFeeding;
    f->state = FishToFood;
    f->speed = 0.7f;
    t.group.ChooseNextState(f, FishToFood);
    EXPECT_EQ(f->subState, PufferWander);
    EXPECT_EQ(f->state, FishAfterFeeding);
    EXPECT_FLOAT_EQ(f->targetSpeed, 0.7f);

    // Startle lifts a puffer along its up axis, more the farther it is.
    D3DXVECTOR3 before = f->position;
    t.group.Startle(before + D3DXVECTOR3(0.2f, 0.0f, 0.0f), 0.4f);
    EXPECT_NEAR(f->position.y - before.y, 0.0005f, 1e-6f);
    before = f->position;
    t.group.Startle(before + D3DXVECTOR3(0.4f, 0.0f, 0.0f), 0.4f);
    EXPECT_EQ(f->position.y, before.y);
}

// Puffers among tiger angels, stepped as the tank steps them.
TEST(FishPuffer, WandersChargesAndPauses) {
    Group<CGreenPufferSpecies> puffers;
    Group<CTigerAngelSpecies> tigers;
    SeedRandom(77);
    puffers.group.SetPopulation(9, nullptr);
    tigers.group.SetPopulation(9, nullptr);
    std::set<int> modes;
    int charges = 0;
    int previous[9] = {};
    D3DXVECTOR3 start[9];
    for (int i = 0; i < 9; ++i) start[i] = puffers.group.GetFish(i)->position;
    for (int frame = 0; frame < 6000; ++frame) {
        puffers.Step();
        tigers.Step();
        for (int i = 0; i < 9; ++i) puffers.group.CheckCharge(tigers.group.GetFish(i));
        for (int i = 0; i < 9; ++i) {
            CFish* p = puffers.group.GetFish(i);
            modes.insert(p->subState);
            if (p->subState == PufferCharge && previous[i] != PufferCharge) ++charges;
            previous[i] = p->subState;
            ASSERT_TRUE(std::isfinite(p->position.x) && std::isfinite(p->position.y));
            EXPECT_LE(FishTestBoxExcess(&puffers.group, p), 1e-5f);
        }
    }
    EXPECT_TRUE(modes.count(PufferWander) && modes.count(PufferCharge) && modes.count(PufferAfterCharge));
    EXPECT_GE(charges, 3);
    int travelled = 0;
    for (int i = 0; i < 9; ++i)
        if (Distance(puffers.group.GetFish(i)->position, start[i]) > 0.1f) ++travelled;
    EXPECT_GE(travelled, 5);
}
