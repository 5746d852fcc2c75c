// The green puffer stepped frame by frame on a fake device with the sample
// bodies: its feeding run, its wander, charge and pause, and the prey it
// startles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "platform/random.h"
#include "tests/support/fish_group_stepper.h"
#include "tests/support/fish_test_groups.h"

// Follows one fed puffer through delay, run and return. subState and state change separately: the
// run ends with subState back at PufferWander while state moves to FishAfterFeeding, so the
// sinking already happens under the wander mode.
TEST(FishPuffer, FedPufferCreepsThroughItsDelayThenRunsAndReturns) {
    FishTestGroup<CGreenPufferSpecies> t;
    ASSERT_EQ(t.loaded, 1);
    SeedRandom(4);
    CFish* f = t.Add(0.0f, -0.1f, -0.3f, 0.5f);
    f->health = 0;
    t.group.Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    ASSERT_EQ(f->subState, PufferFeeding);
    ASSERT_EQ(f->state, FishToFood);
    EXPECT_GE(f->delay, 0);
    EXPECT_LE(f->delay, 44);
    // Feed draws a delay of 0 to 44 frames; a fixed 10 makes the loop below cover it exactly, one
    // off per step, down to 0.
    f->delay = 10;
    for (int i = 0; i < 10; ++i) {
        D3DXVECTOR3 before = f->position;
        t.Step();
        EXPECT_NEAR(FishTestDistance(f->position, before), 0.00015f * f->speed, 1e-6f) << i;
        // The beat is held, not advanced: adding 6 a frame would already read 12 after the second
        // step.
        EXPECT_EQ(f->tailBeat, 6);
    }
    EXPECT_EQ(f->delay, 0);
    D3DXVECTOR3 before = f->position;
    t.Step();
    // At speed 1 the creep covers 0.00015 a frame, so 0.005 is over 33 times as far and cannot be
    // mistaken for it.
    EXPECT_GT(FishTestDistance(f->position, before), 0.005f);  // on its way to the food
    int frames = 0;
    // The frame cap keeps a puffer that never arrives from hanging the test; the assertion after
    // the loop then fails instead.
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

// The prey's group is never updated here, so the prey stays where it is put, and the state, timer
// and speed read after the charge are those the hit left behind.
TEST(FishPuffer, ChargeStartlesThePreyAndPauses) {
    struct Case {
        int species;
        float preySpeed;  // the prey's speed after the hit; -1 keeps its own
    };
    for (Case c : {Case{TigerAngel, 3.0f}, Case{Clownfish, 7.0f}, Case{SmithButterfly, -1.0f}}) {
        FishTestGroup<CGreenPufferSpecies> puffers;
        RecordingDevice device;
        FishTestCaches caches;
        // The prey loads through its own device and caches, which are declared before it and so
        // outlive it.
        auto prey = FishTestMakeGroup(c.species);
        ASSERT_EQ(caches.Load(prey.get(), &device), 1);

        CFish* p = puffers.Add(-0.2f, 0.0f, -0.3f, 90.0f * kFishTestDegree);  // facing +x
        p->UpdateCentre();
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(prey->AddWithMatrix(m, nullptr), 1);
        CFish* f = prey->GetFish(0);
        // The prey's centre inside the puffer's sight, a body length and a
        // half past the point two body lengths ahead of its head.
        D3DXVECTOR3 front = p->position + D3DXVECTOR3(3.5f * p->size, 0.0f, 0.0f);
        // The prey faces +z and its body trails behind its head, so the head goes half a length
        // forward to bring the middle onto the puffer's line. With size 0.2 and the line at z
        // -0.3, the head is at -0.2, the tail near -0.4.
        f->SetPosition(front.x, front.y, front.z + f->size * 0.5f);
        // The charge aims at the centre, not the head position, so the centre must be current
        // before CheckCharge.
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
        // Compared without tolerance: the charge must leave the rotation untouched, not merely
        // close.
        EXPECT_EQ(p->rotation._31, forward.x);
        EXPECT_EQ(p->timer, 120);
        EXPECT_EQ(p->targetSpeed, 0.0f);
        EXPECT_EQ(f->state, FishTurnB);
        // A short dodge, against the 250 to 349 frames of a turn picked by the chooser.
        EXPECT_EQ(f->timer, 20);
        if (c.preySpeed > 0) {
            EXPECT_EQ(f->speed, c.preySpeed);
            // The speed from before the hit becomes the target, so the burst fades back to the
            // prey's old pace.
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
        // The 120th update ends the pause. CheckCharge is left out of this frame because the prey
        // is still near and a wandering puffer could charge again at once.
        puffers.group.UpdateAll(0);
        EXPECT_EQ(p->subState, PufferWander);
        prey.reset();
    }
}

TEST(FishPuffer, ChooserAndStartle) {
    FishTestGroup<CGreenPufferSpecies> t;
    CFish* f = t.Add(0.0f, 0.0f, -0.3f);
    SeedRandom(13);
    std::set<int> states;
    for (int i = 0; i < 300; ++i) {
        // Alternates between hover and cruise, 150 draws from each. The set comparison below needs
        // all six follow-up states to turn up and no other.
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
    // An odd value shows that the target after feeding is taken from the current speed; the common
    // chooser would ask for 1.2 to 2.4.
    f->speed = 0.7f;
    t.group.ChooseNextState(f, FishToFood);
    EXPECT_EQ(f->subState, PufferWander);
    EXPECT_EQ(f->state, FishAfterFeeding);
    EXPECT_FLOAT_EQ(f->targetSpeed, 0.7f);

    // Startle lifts a puffer along its up axis, more the farther it is.
    D3DXVECTOR3 before = f->position;
    t.group.Startle(before + D3DXVECTOR3(0.2f, 0.0f, 0.0f), 0.4f);
    EXPECT_NEAR(f->position.y - before.y, 0.0005f, 1e-6f);
    // Taken again because the first call moved the fish; the second point must lie exactly 0.4
    // away, at the edge of the reach, where the lift is zero.
    before = f->position;
    t.group.Startle(before + D3DXVECTOR3(0.4f, 0.0f, 0.0f), 0.4f);
    EXPECT_EQ(f->position.y, before.y);
}

// Puffers among tiger angels, stepped as the tank steps them.
TEST(FishPuffer, WandersChargesAndPauses) {
    FishTestGroup<CGreenPufferSpecies> puffers;
    FishTestGroup<CTigerAngelSpecies> tigers;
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
        // Each tiger is offered as prey only after both groups have moved, so the puffers judge
        // this frame's positions.
        for (int i = 0; i < 9; ++i) puffers.group.CheckCharge(tigers.group.GetFish(i));
        for (int i = 0; i < 9; ++i) {
            CFish* p = puffers.group.GetFish(i);
            modes.insert(p->subState);
            // Counts entries into the charge, not frames spent in it: a charge of 40 frames adds
            // one.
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
        if (FishTestDistance(puffers.group.GetFish(i)->position, start[i]) > 0.1f) ++travelled;
    // Distance is measured straight from start to end, so a puffer that wandered far and came back
    // does not count; five of nine leaves room for that.
    EXPECT_GE(travelled, 5);
}
