// The care simulation of the tank: water cloudiness, algae and water
// temperature drift with simulated time and are put right by the care
// actions; every creature but the top shell loses health by its
// surroundings, earns growth coins and dies when its health runs out.
//
// Everything here is a function of the records, the species tables and the
// time passed in, so it can be stepped without a device. The tank scene
// calls it once per frame while the tank view runs the simulation.
#pragma once

#include "app/records.h"

class CSpecies;

// Simulated time: real milliseconds times the frame clock's speed factor.
float ScaleTime(float ms);
// Whole simulated ms of a frame delta; a product past the range of an int
// saturates (a long pause then simply kills what it would kill).
int ScaleTimeWhole(DWORD ms);

// Cloudiness in per cent: clear water turns fully cloudy in 48 hours of
// simulated time, a water change clears it at 2 % per 100 ms.
class CWaterModel {
public:
    CWaterModel();
    void Init(float cloudiness);  // 0..1
    // dt in simulated ms; returns the cloudiness 0..1.
    float Step(float dt);
    void StartWaterChange() { cleaning = 1; }

    float level;  // 0..100
    int cleaning;
};

// Algae in per cent: full in 24 hours at rate 1; each top shell slows it.
class CAlgaeModel {
public:
    CAlgaeModel();
    // The rate follows the top shells only here, that is at the last HUD
    // set-up or return from the settings screen.
    void Init(float algae, int topShells);
    void SetRate(int topShells);
    float Step(float dt);  // returns the algae level 0..1
    void StartCleaning() { cleaning = 1; }

    float level;  // 0..100
    float rate;
    int cleaning;
};

// The water warms by one degree per 30 simulated minutes, within 15..35;
// while seeking, the heater pulls it toward the target by 0.1 % of the gap
// per step.
class CTemperatureModel {
public:
    CTemperatureModel();
    void Init(float temperature);
    float Step(float dt);
    void SetTemperature(float t) { temperature = t; }
    void SetTarget(float t) {
        target = t;
        seeking = 1;
    }

    float temperature;
    float target;
    int seeking;
};

// The care models' part of one simulation step: cloudiness, algae and water
// temperature of the record from the models, then the heater target handed
// to the temperature model when it differs from the water temperature.
void StepCareModels(CWaterModel* water, CAlgaeModel* algae, CTemperatureModel* temperature, TankRecord* tank,
                    float dt);

// The creatures' part of one step over dt whole simulated ms: environment
// and decay of every group (growth coins, deaths, death points), the coins
// clamped to 0..999, the further species at 500 coins, the record's counts
// from the groups, and the losses of the step into the play state.
// groups holds the eleven groups by SpeciesId; null entries are skipped.
void StepTankCreatures(CSpecies* const* groups, TankRecord* tank, PlayStateRecord* playState, int dt);

// Product of the compatibility factors of species s with every present
// species (itself included); 1.0 when none is present.
float CompatibilityFactor(int s, const int* present);

enum {
    kCoinsMaximum = 999,
    kFurtherSpeciesCoins = 500,
};
