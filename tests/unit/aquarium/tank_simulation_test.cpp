// The tank's simulation step. The creatures: health decay by the surroundings,
// growth coins, deaths with their death points, the coin clamps, the further
// species at 500 coins and the losses reported to the play state; the groups
// are plain invertebrate groups given a species id, so no media are needed.
// The care models and the time scale: water, algae and temperature drift and
// cleaning, and the heater's pull, as the tank view steps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "aquarium/creatures/species.h"
#include "aquarium/species_tables.h"
#include "aquarium/tank_simulation.h"
#include "device/frame_clock.h"

namespace {

class TankSimCreatures : public ::testing::Test {
protected:
    void SetUp() override {
        for (int s = 0; s < kSpeciesCount; ++s) {
            groups[s].species = s;
            table[s] = &groups[s];
        }
        tank.cloudiness = 0.0f;
        tank.algae = 0.0f;
        tank.waterTemperature = 25.0f;
        tank.light = 1;
        tank.coins = 200;
        tank.furtherSpecies = 0;
        for (int s = 0; s < kSpeciesCount; ++s) tank.count[s] = 0;
    }

    CCreature* Add(int s, int health) {
        CCreature* c = groups[s].CreateInvertebrate(nullptr);
        c->health = health;
        tank.count[s] = groups[s].GetCount();
        return c;
    }

    void Step(int dt) { StepTankCreatures(table, &tank, &play, dt); }

    CInvertebrateSpecies groups[kSpeciesCount];
    CSpecies* table[kSpeciesCount];
    TankRecord tank;
    PlayStateRecord play;
};

// Best conditions: clear water, 25 degrees, light on, alone.
TEST_F(TankSimCreatures, DecayRateFollowsTheSurroundings) {
    CCreature* butterfly = Add(SmithButterfly, 1000000);
    CCreature* tiger = Add(TigerAngel, 1000000);
    Step(1000);
    EXPECT_EQ(butterfly->health, 1000000 - 1000);
    EXPECT_EQ(tiger->health, 1000000 - 667);  // the angelfish fare better in the light

    // T 27.9 truncates to 27: level 1, factor 1.3.
    tank.waterTemperature = 27.9f;
    Step(1000);
    EXPECT_EQ(groups[SmithButterfly].temperatureLevel, 1);
    EXPECT_EQ(butterfly->health, 1000000 - 1000 - 1300);
    tank.waterTemperature = 32.0f;
    Step(0);
    EXPECT_EQ(groups[SmithButterfly].temperatureLevel, 4);
    EXPECT_FLOAT_EQ(g_speciesTemperatureDecay[SmithButterfly][4], 1.8f);

    // Cloudy water and algae multiply the loss.
    tank.waterTemperature = 25.0f;
    tank.cloudiness = 1.0f;
    tank.algae = 0.5f;
    int h = butterfly->health;
    Step(1000);
    EXPECT_EQ(butterfly->health, h - 3000);
}

TEST_F(TankSimCreatures, WorstCaseTigerAngelLoses28_8TimesTheTime) {
    // Fully cloudy, fully grown with algae, 32 degrees, light off, with other
    // tiger angels and blue angels (compatibility 2 x 2).
    int present[kSpeciesCount] = {};
    present[TigerAngel] = 1;
    present[BlueAngel] = 1;
    const float factor = CompatibilityFactor(TigerAngel, present);
    EXPECT_FLOAT_EQ(factor, 4.0f);
    groups[TigerAngel].SetCompatibility(factor);
    CCreature* tiger = Add(TigerAngel, 100000000);
    tank.cloudiness = 1.0f;
    tank.algae = 1.0f;
    tank.waterTemperature = 32.0f;
    tank.light = 0;
    Step(100000);
    EXPECT_NEAR(tiger->health, 100000000 - 2880000, 1);
}

TEST_F(TankSimCreatures, CompatibilityFactorIsTheProductOverPresentSpecies) {
    int present[kSpeciesCount] = {};
    EXPECT_FLOAT_EQ(CompatibilityFactor(Clownfish, present), 1.0f);
    present[Anemone] = 1;
    EXPECT_FLOAT_EQ(CompatibilityFactor(Clownfish, present), 0.5f);
    present[Clownfish] = 1;
    present[SmithButterfly] = 1;
    EXPECT_FLOAT_EQ(CompatibilityFactor(Anemone, present), 2.0f * 0.5f);
    for (int s = 0; s < kSpeciesCount; ++s) present[s] = 1;
    EXPECT_FLOAT_EQ(CompatibilityFactor(TigerAngel, present), 16.0f);
}

TEST_F(TankSimCreatures, DeathInTheStepEarnsItsCoinFirstAndReportsTheLoss) {
    // A butterfly at rate 1 with 100 ms left, costing 101 ms, on the edge of
    // a growth tick.
    CCreature* c = Add(SmithButterfly, 100);
    c->growth.accumulator = 15 * 240000;
    Add(SeaSlug, 1000000);
    tank.coins = 300;
    Step(101);
    EXPECT_EQ(groups[SmithButterfly].GetCount(), 0);
    EXPECT_EQ(tank.count[SmithButterfly], 0);
    EXPECT_EQ(tank.coins, 300 + 1 - g_speciesDeathPoints[SmithButterfly]);
    EXPECT_EQ(play.fishLost, 1);
    EXPECT_EQ(play.lossFlags[SmithButterfly], 1);
    EXPECT_EQ(play.lossFlags[SeaSlug], 0);
    EXPECT_EQ(play.totalFish, 1);

    // The next step reports no loss.
    Step(20);
    EXPECT_EQ(play.fishLost, 0);
    EXPECT_EQ(play.lossFlags[SmithButterfly], 0);

    // Exactly used up is still alive.
    CCreature* d = Add(SmithButterfly, 100);
    Step(100);
    EXPECT_EQ(groups[SmithButterfly].GetCount(), 1);
    EXPECT_EQ(d->health, 0);
}

TEST_F(TankSimCreatures, TwoDeathsOfOneSpeciesAndTheCoinClampAtZero) {
    Add(TigerAngel, 10);
    Add(TigerAngel, 5000000);
    Add(TigerAngel, 20);
    tank.coins = 150;
    Step(1000);
    EXPECT_EQ(groups[TigerAngel].GetCount(), 1);
    EXPECT_EQ(groups[TigerAngel].GetCreature(0)->health, 5000000 - 667);
    EXPECT_EQ(tank.count[TigerAngel], 1);
    EXPECT_EQ(tank.coins, 0);  // 150 - 2 x 200, clamped
    EXPECT_EQ(play.fishLost, 2);
    EXPECT_EQ(play.lossFlags[TigerAngel], 1);
}

TEST_F(TankSimCreatures, CoinsStopAt999AndThe500FlagStays) {
    tank.coins = 999;
    CCreature* c = Add(Clownfish, 2000000000);
    c->growth.accumulator = 3 * 240000;
    Step(1);
    EXPECT_EQ(tank.coins, 999);
    EXPECT_EQ(tank.furtherSpecies, 1);

    tank.furtherSpecies = 0;
    tank.coins = 499;
    c->growth.accumulator = 3 * 240000;
    Step(1);
    EXPECT_EQ(tank.coins, 500);
    EXPECT_EQ(tank.furtherSpecies, 1);
    tank.coins = 10;
    Step(1);
    EXPECT_EQ(tank.furtherSpecies, 1);

    tank.furtherSpecies = 0;
    tank.coins = 1200;  // above the range: clamped, and 999 counts for the flag
    Step(1);
    EXPECT_EQ(tank.coins, 999);
    EXPECT_EQ(tank.furtherSpecies, 1);
}

TEST_F(TankSimCreatures, TopShellNeitherDecaysNorEarns) {
    CCreature* shell = Add(TopShell, 50);
    tank.cloudiness = 1.0f;
    Step(1000000);
    EXPECT_EQ(shell->health, 50);
    EXPECT_EQ(shell->growth.age, 0u);
    EXPECT_EQ(tank.coins, 200);
    EXPECT_EQ(play.totalFish, 1);
}

TEST_F(TankSimCreatures, LongPauseSaturatesTheLossAndKills) {
    int present[kSpeciesCount] = {};
    present[TigerAngel] = 1;
    present[BlueAngel] = 1;
    groups[TigerAngel].SetCompatibility(CompatibilityFactor(TigerAngel, present));
    Add(TigerAngel, g_speciesMaxHealth[TigerAngel]);
    tank.cloudiness = 1.0f;
    tank.algae = 1.0f;
    tank.waterTemperature = 32.0f;
    tank.light = 0;
    tank.coins = 300;
    Step(100000000);  // dt x 28.8 is far past the range of an int
    EXPECT_EQ(groups[TigerAngel].GetCount(), 0);
    EXPECT_EQ(play.lossFlags[TigerAngel], 1);
    EXPECT_EQ(tank.coins, 300 + 1 - 200);  // one tick at most per step
}

// Growth periods: a coin once the accumulator passes row[stage] x 4 minutes.
TEST(TankSimGrowth, TigerAngelCoinPeriodsAndTheLastStage) {
    const int* row = g_speciesGrowthStages[TigerAngel];
    CGrowthTimer t;
    int coins = 0;
    t.Advance(76 * 60000, row, &coins);  // exactly 76 minutes: not yet
    EXPECT_EQ(coins, 0);
    t.Advance(1, row, &coins);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(t.accumulator, 1u);
    EXPECT_EQ(t.ticks, 1);

    // Run through all stages; periods 76, 92, 108, 120 minutes.
    CGrowthTimer g;
    int earned = 0;
    const int periods[4] = {76, 92, 108, 120};
    for (int stage = 0; stage < 4; ++stage) {
        for (int tick = 0; tick < 10; ++tick) {
            EXPECT_EQ(g.stage, stage);
            g.Advance(periods[stage] * 60000 + 1, row, &earned);
            g.accumulator = 0;
        }
    }
    EXPECT_EQ(earned, 40);
    EXPECT_EQ(g.grown, 1);
    EXPECT_EQ(g.stage, 3);
    EXPECT_EQ(g.ticks, 0);
    // Grown, it keeps earning every 120 minutes.
    g.Advance(120 * 60000 + 1, row, &earned);
    EXPECT_EQ(earned, 41);
    EXPECT_EQ(g.stage, 3);

    // One tick per call at most; the age stops at 72 hours.
    CGrowthTimer h;
    int c = 0;
    h.Advance(100000000, row, &c);
    EXPECT_EQ(c, 1);
    h.Advance(200000000, row, &c);
    EXPECT_EQ(h.age, 300000000u);
    h.Advance(1, row, &c);
    EXPECT_EQ(h.age, (DWORD)kGrowthAgeCap);
}

TEST(TankSimGrowth, MoonJellyStopsAtItsTenthStage) {
    const int* row = g_speciesGrowthStages[MoonJelly];
    CGrowthTimer g;
    g.stage = 9;
    int coins = 0;
    for (int tick = 0; tick < 10; ++tick) {
        g.Advance(30 * 240000 + 1, row, &coins);
        g.accumulator = 0;
    }
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(g.stage, 9);
    EXPECT_EQ(g.grown, 1);
}

// Feeding as the care action does it: the gain, capped, and the run to the
// food only for a fish below 0.6 of its maximum, with the ratio in float.
TEST(TankSimFeeding, GainCapAndTheRunToTheFood) {
    CFishSpecies group;
    group.species = TigerAngel;
    const int maximum = g_speciesMaxHealth[TigerAngel];
    const int gain = g_speciesFeedGain[TigerAngel][0];
    const int healths[4] = {maximum * 8 / 10, maximum / 2, maximum / 100 * 59, maximum / 5 * 3};
    CFish fish[4];
    for (int i = 0; i < 4; ++i) {
        fish[i].health = healths[i];
        fish[i].state = FishCruise;
        ASSERT_TRUE(group.individuals.Append(&fish[i]));
    }
    group.Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(fish[0].state, FishCruise);
    EXPECT_EQ(fish[0].health, maximum);  // capped
    EXPECT_EQ(fish[1].state, FishToFood);
    EXPECT_FLOAT_EQ(fish[1].targetSpeed, 1.5f);
    EXPECT_EQ(fish[1].health, std::min(maximum, maximum / 2 + gain));
    EXPECT_GE(fish[1].timer, 800);
    EXPECT_LT(fish[1].timer, 1200);
    EXPECT_EQ(fish[2].state, FishToFood);
    EXPECT_EQ(fish[3].state, FishCruise);
    EXPECT_FLOAT_EQ(group.feedingPoint.y, 3.0f);
    group.individuals.Clear();  // the fish live on the stack
}

}  // namespace

namespace {

TEST(TankSimModels, WaterClouds_In48HoursAndAWaterChangeClearsIn5Seconds) {
    CWaterModel water;
    water.Init(0.0f);
    EXPECT_FLOAT_EQ(water.Step(1728000.0f), 0.01f);  // 1 % per 28.8 simulated minutes
    water.Init(0.0f);
    EXPECT_FLOAT_EQ(water.Step(172800000.0f), 1.0f);  // 48 hours
    EXPECT_FLOAT_EQ(water.Step(1e9f), 1.0f);          // capped

    water.StartWaterChange();
    EXPECT_NEAR(water.Step(2500.0f), 0.5f, 1e-6f);  // 2 % per 100 ms, no growth meanwhile
    EXPECT_EQ(water.cleaning, 1);
    EXPECT_FLOAT_EQ(water.Step(2500.0f), 0.0f);
    EXPECT_EQ(water.cleaning, 1);  // exactly 0 is not below 0
    EXPECT_FLOAT_EQ(water.Step(20.0f), 0.0f);
    EXPECT_EQ(water.cleaning, 0);
    // Growing again from clear water.
    EXPECT_GT(water.Step(1728000.0f), 0.0f);

    water.Init(0.37f);
    EXPECT_FLOAT_EQ(water.level, 37.0f);
    EXPECT_EQ(water.cleaning, 0);
}

TEST(TankSimModels, AlgaeGrowIn24HoursSlowedByTopShells) {
    CAlgaeModel algae;
    algae.Init(0.0f, 0);
    EXPECT_FLOAT_EQ(algae.rate, 1.0f);
    EXPECT_FLOAT_EQ(algae.Step(864000.0f), 0.01f);
    algae.Init(0.0f, 0);
    EXPECT_FLOAT_EQ(algae.Step(86400000.0f), 1.0f);  // 24 hours at rate 1

    algae.Init(0.0f, 1);
    EXPECT_FLOAT_EQ(algae.rate, 1.0f / 1.1f);
    algae.Init(0.2f, 10);
    EXPECT_FLOAT_EQ(algae.rate, 0.5f);
    EXPECT_FLOAT_EQ(algae.level, 20.0f);
    EXPECT_FLOAT_EQ(algae.Step(864000.0f), 0.205f);

    // Cleaning clears at the water change's pace and then ends.
    algae.Init(1.0f, 0);
    algae.StartCleaning();
    EXPECT_FLOAT_EQ(algae.Step(4000.0f), 0.2f);
    algae.Step(1001.0f);
    EXPECT_EQ(algae.cleaning, 0);
    EXPECT_FLOAT_EQ(algae.level, 0.0f);
}

TEST(TankSimModels, TemperatureCreepsUpWithinLimits) {
    CTemperatureModel model;
    model.Init(25.0f);
    EXPECT_FLOAT_EQ(model.Step(1800000.0f), 26.0f);  // a degree per 30 simulated minutes
    model.Init(34.9f);
    EXPECT_FLOAT_EQ(model.Step(1800000.0f), 35.0f);
    model.Init(10.0f);
    EXPECT_FLOAT_EQ(model.Step(0.0f), 15.0f);
    model.Init(40.0f);
    EXPECT_FLOAT_EQ(model.Step(0.0f), 35.0f);

    // The heater's pull is per step and unclamped.
    model.Init(30.0f);
    model.SetTarget(20.0f);
    EXPECT_FLOAT_EQ(model.Step(0.0f), 30.0f - 10.0f * 0.001f);
    EXPECT_EQ(model.seeking, 1);
    // At the target exactly, seeking pauses for that step.
    model.SetTemperature(20.0f);
    EXPECT_FLOAT_EQ(model.Step(0.0f), 20.0f);
    EXPECT_EQ(model.seeking, 0);
}

TEST(TankSimModels, HeaterAt25_FirstStepOnlyWarmsThenTheTargetPullsBack) {
    TankRecord tank;
    tank.cloudiness = 0.0f;
    tank.algae = 0.0f;
    tank.waterTemperature = 25.0f;
    tank.heaterTarget = 25.0f;
    CWaterModel water;
    CAlgaeModel algae;
    CTemperatureModel temperature;
    water.Init(tank.cloudiness);
    algae.Init(tank.algae, 0);
    temperature.Init(tank.waterTemperature);

    const float dt = 36000.0f;  // warms by 0.02 degrees
    StepCareModels(&water, &algae, &temperature, &tank, dt);
    const float first = 25.0f + dt / 1800000.0f;
    EXPECT_FLOAT_EQ(tank.waterTemperature, first);
    // The target differs from the warmed water, so the heater starts seeking.
    EXPECT_EQ(temperature.seeking, 1);
    EXPECT_FLOAT_EQ(temperature.target, 25.0f);

    StepCareModels(&water, &algae, &temperature, &tank, dt);
    const float warmed = first + dt / 1800000.0f;
    EXPECT_FLOAT_EQ(tank.waterTemperature, warmed + (25.0f - warmed) * 0.001f);
    EXPECT_FLOAT_EQ(tank.cloudiness, water.level * 0.01f);
    EXPECT_FLOAT_EQ(tank.algae, algae.level * 0.01f);
    EXPECT_GT(tank.cloudiness, 0.0f);
}

TEST(TankSimModels, ScaleTimeFollowsTheSpeedFactorAndSaturates) {
    SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(ScaleTime(20.0f), 20.0f);
    EXPECT_EQ(ScaleTimeWhole(20), 20);
    SetTimeScale(2.5f);
    EXPECT_FLOAT_EQ(ScaleTime(20.0f), 50.0f);
    EXPECT_EQ(ScaleTimeWhole(3), 7);  // 7.5 truncated
    SetTimeScale(1e6f);
    EXPECT_EQ(ScaleTimeWhole(0xFFFFFFFFu), 2147483647);
    SetTimeScale(-1.0f);
    EXPECT_EQ(ScaleTimeWhole(20), 0);
    SetTimeScale(1.0f);
}

}  // namespace
