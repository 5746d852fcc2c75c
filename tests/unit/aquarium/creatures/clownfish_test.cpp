// The clownfish stepped frame by frame on a fake device with the sample
// bodies: the anemone's attraction, settling and resting in the anemone and
// leaving it, and the feeding runs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "platform/random.h"
#include "tests/support/fish_group_stepper.h"

namespace {

// Where the sample anemone's attraction point lies (its centre above its base).
const D3DXVECTOR3 kAnemonePoint(0.0f, -0.18f, -0.375f);

}  // namespace

// Startle acts as an attraction here: it changes the state only of fish whose timer has run down
// to 5 or less, and passes over those feeding or already resting.
TEST(FishClownfish, AttractionReachesOnlyFishNearTheEndOfTheirState) {
    FishTestGroup<CClownfishSpecies> t;
    ASSERT_EQ(t.loaded, 1);
    struct Case {
        int state, timer;
        bool drawn;
    };
    // The pair 5 and 6 marks the limit of the timer, and -3 shows that an overdue state still
    // counts. A timer of 0 does not help a fish that is on its way to food or at rest.
    const Case cases[] = {{FishCruise, 5, true},  {FishHover, -3, true},           {FishCruise, 6, false},
                          {FishToFood, 0, false}, {ClownfishResting, 0, false},   {FishAfterFeeding, 2, true}};
    for (const Case& c : cases) {
        CFish* f = t.Add(0.3f, 0.0f, -0.3f);
        f->state = c.state;
        f->timer = c.timer;
        // A value unlike the 20 that the attraction sets, so an untouched fish can be told from a
        // drawn one.
        f->targetSpeed = 0.5f;
    }
    // The coordinates used for the fish lie about 0.36 from the point, inside the radius of 0.4,
    // so state and timer alone separate the cases.
    t.group.Startle(kAnemonePoint, 0.4f);
    for (int i = 0; i < (int)(sizeof(cases) / sizeof(cases[0])); ++i) {
        // Fish are read back in the order they were added, which ties index i to cases[i].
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
    FishTestGroup<CClownfishSpecies> t;
    SeedRandom(2);
    // Only 0.1 from the point, near enough to settle in a single call.
    CFish* near = t.Add(kAnemonePoint.x + 0.1f, kAnemonePoint.y, kAnemonePoint.z);
    near->state = ClownfishToAnemone;
    near->speed = 10.0f;
    t.group.SteerToAnemone(near, kAnemonePoint);
    EXPECT_EQ(near->state, ClownfishResting);
    // While a clownfish rests, state stays ClownfishResting and subState holds what it is doing
    // there, here hovering.
    EXPECT_EQ(near->subState, FishHover);
    EXPECT_FLOAT_EQ(near->speed, 1.9f);
    EXPECT_EQ(near->targetSpeed, 0.0f);
    // The resting time is drawn at random from 100 to 131, both ends included.
    EXPECT_GE(near->timer, 100);
    EXPECT_LE(near->timer, 131);

    // About 0.62 from the point, so this fish keeps swimming towards it.
    CFish* far = t.Add(0.4f, 0.2f, -0.1f);
    far->state = ClownfishToAnemone;
    far->speed = 20.0f;
    far->tailBeat = 0;
    D3DXVECTOR3 before = far->position;
    t.group.SteerToAnemone(far, kAnemonePoint);
    EXPECT_EQ(far->state, ClownfishToAnemone);
    // The timer is set to 100 on the way, well above the limit of 5 at which the attraction would
    // take hold again.
    EXPECT_EQ(far->timer, 100);
    EXPECT_EQ(far->tailBeat, 6);
    EXPECT_NEAR(FishTestDistance(far->position, before), 0.003f, 2e-4f);  // 0.00015 x speed, no k
}

// ChooseNextState gets the ending that occurred as its second argument. For a resting fish it
// either writes a new subState and leaves state alone, or ends the rest by setting state to
// FishCruise.
TEST(FishClownfish, RestingChooserWritesTheSubStateOrLeaves) {
    FishTestGroup<CClownfishSpecies> t;
    CFish* f = t.Add(0.0f, 0.0f, -0.3f);
    SeedRandom(9);
    int leaves = 0;
    const int kDraws = 1800;
    for (int i = 0; i < kDraws; ++i) {
        int e = i % 2;  // after a hover or a swim
        // Set again for each draw, because the draw before may have sent the fish out cruising.
        f->state = ClownfishResting;
        f->subState = e;
        f->timer = 0;
        t.group.ChooseNextState(f, e);
        if (f->state == FishCruise) {
            ++leaves;
            // Leaving also resets the subState, so no resting activity is carried into the cruise.
            EXPECT_EQ(f->subState, FishHover);
            EXPECT_EQ(f->targetSpeed, 0.0f);
        } else {
            ASSERT_EQ(f->state, ClownfishResting);
            EXPECT_TRUE(std::set<int>({0, 1, 3, 4, 7}).count(f->subState)) << f->subState;
        }
    }
    // Four draws in nine should leave, about 800 of 1800. The tolerance of 0.05 allows 90 either
    // way, roughly four standard deviations.
    EXPECT_NEAR((double)leaves / kDraws, 4.0 / 9.0, 0.05);

    // The other endings, all inside the anemone.
    for (int i = 0; i < 50; ++i) {
        f->state = ClownfishResting;
        // After a nose-up the fish always swims on for 30 to 149 ticks and never leaves the
        // anemone.
        t.group.ChooseNextState(f, FishNoseUp);
        EXPECT_EQ(f->state, ClownfishResting);
        EXPECT_EQ(f->subState, FishCruise);
        EXPECT_TRUE(f->timer >= 30 && f->timer <= 149);
        // The state still is ClownfishResting from the call above, so the touched side is answered
        // by a turn in subState, not in state.
        t.group.ChooseNextState(f, FishTouchedSide);
        EXPECT_TRUE(f->subState == FishTurnA || f->subState == FishTurnB);
        EXPECT_TRUE(f->timer >= 250 && f->timer <= 349);
    }
    // Outside the anemone the common chooser runs the state itself.
    f->state = FishToFood;
    // Cleared so that the check below shows the result went to state and not to subState.
    f->subState = 0;
    t.group.ChooseNextState(f, FishToFood);
    EXPECT_EQ(f->state, FishAfterFeeding);
    EXPECT_EQ(f->subState, 0);
}

// The anemone draws the clownfish in every frame, as the tank does.
TEST(FishClownfish, SettlesIntoTheAnemoneLeavesAndComesBack) {
    FishTestGroup<CClownfishSpecies> t;
    SeedRandom(42);
    t.group.SetPopulation(9, nullptr);
    ASSERT_EQ(t.group.GetCount(), 9);
    int settles[9] = {}, leaves[9] = {};
    int previous[9];
    // The starting states are noted first, so that the first frame is not mistaken for a change.
    for (int i = 0; i < 9; ++i) previous[i] = t.group.GetFish(i)->state;
    long resting = 0;
    double restingDistance = 0.0;
    const int kFrames = 12000;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The attraction comes before the step, so a fish whose timer is about to run out is drawn
        // before the step can choose its next state.
        t.group.Startle(kAnemonePoint, 0.4f);
        t.Step();
        for (int i = 0; i < 9; ++i) {
            CFish* f = t.group.GetFish(i);
            // Counts the change into resting and not the frames spent there; the branch below does
            // the same for leaving.
            if (f->state == ClownfishResting && previous[i] != ClownfishResting) ++settles[i];
            if (f->state != ClownfishResting && previous[i] == ClownfishResting) {
                ++leaves[i];
                // Out cruising, or already turning from a side of the box.
                EXPECT_TRUE(f->state == FishCruise || f->state == FishTurnA || f->state == FishTurnB) << f->state;
            }
            if (f->state == ClownfishResting) {
                ++resting;
                restingDistance += FishTestDistance(f->centre, kAnemonePoint);
            }
            EXPECT_LE(FishTestBoxExcess(&t.group, f), 1e-5f);
            // _32 is the y part of the forward axis, the sine of the pitch, so no fish may tilt
            // more than 48 degrees (about 0.743) up or down.
            EXPECT_LE(std::fabs(f->rotation._32), std::sin(48.0f * kFishTestDegree));
            previous[i] = f->state;
        }
    }
    for (int i = 0; i < 9; ++i) {
        // Two arrivals need a departure between them, so this shows that each fish came back.
        EXPECT_GE(settles[i], 2) << i;
        EXPECT_GE(leaves[i], 1) << i;
    }
    // Most of the time is spent resting, and resting stays around the anemone.
    EXPECT_GT(resting, 9L * kFrames / 3);
    // An average over all fish and all resting frames; a single fish may be farther out for a
    // while.
    EXPECT_LT(restingDistance / (double)resting, 0.25);
}

TEST(FishClownfish, FedClownfishLeavesItsFeedingRun) {
    FishTestGroup<CClownfishSpecies> t;
    SeedRandom(8);
    CFish* resting = t.Add(kAnemonePoint.x, kAnemonePoint.y, kAnemonePoint.z);
    resting->state = ClownfishResting;
    resting->subState = FishHover;
    resting->timer = 100;
    CFish* swimming = t.Add(0.3f, 0.0f, -0.2f);
    for (CFish* f : {resting, swimming}) f->health = 0;
    // Feeding overrides resting as well as swimming: both fish must head for the food at once.
    t.group.Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    // Read before the first step, while the timers still hold their full length; they give the
    // expected arrival below.
    int timers[2] = {resting->timer, swimming->timer};
    CFish* fish[2] = {resting, swimming};
    for (int k = 0; k < 2; ++k) EXPECT_EQ(fish[k]->state, FishToFood);
    int frames = 0;
    bool fed[2] = {false, false};
    // The limit of 1000 frames ends the loop if a fish never finishes its run, and the last check
    // then fails.
    while (frames < 1000 && !(fed[0] && fed[1])) {
        t.group.Startle(kAnemonePoint, 0.4f);  // passes over a fish on its way to the food
        t.Step();
        ++frames;
        for (int k = 0; k < 2; ++k) {
            // Only the first frame out of FishToFood is examined. Later the attraction may draw
            // the fed fish to the anemone, and its state would no longer be FishAfterFeeding.
            if (!fed[k] && fish[k]->state != FishToFood) {
                fed[k] = true;
                EXPECT_EQ(fish[k]->state, FishAfterFeeding);
                // A timer of 200, for example, should end after about 100 frames.
                EXPECT_NEAR(frames, timers[k] / 2, 2);  // the timer falls by 2 a frame
            }
        }
    }
    EXPECT_TRUE(fed[0] && fed[1]);
}

TEST(FishClownfish, NewFishStartNearerTheFrontGlass) {
    FishTestGroup<CClownfishSpecies> t;
    // Asked for z 0.1, the new fish must stand at -0.1, while x is kept as given.
    ASSERT_EQ(t.group.AddAt(0.1f, 0.2f, 0.1f, nullptr), 1);
    CFish* f = t.group.GetFish(0);
    EXPECT_NEAR(f->position.x, 0.1f, 1e-6f);
    EXPECT_NEAR(f->position.z, -0.1f, 1e-6f);
    EXPECT_EQ(f->state, FishCruise);
    EXPECT_EQ(f->targetSpeed, 0.0f);
}
