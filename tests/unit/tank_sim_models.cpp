// The care models and the time scale: water, algae and temperature drift
// and cleaning, and the heater's pull, as the tank view steps them.
#include <gtest/gtest.h>

#include "aquarium/tank_simulation.h"
#include "device/frame_clock.h"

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
