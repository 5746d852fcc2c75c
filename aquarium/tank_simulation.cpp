/*
 * Turns elapsed time into simulated time and advances the tank by it. Three small models keep
 * their own state between steps; StepCareModels copies their results into the tank record, and
 * StepTankCreatures reads them there to set each group's surroundings before its decay. The care
 * models therefore have to step first if the creatures are to feel the same step's water. A value
 * written straight into the record's cloudiness, algae or temperature lasts only until the next
 * care step, which overwrites it from the model.
 */
#include "aquarium/tank_simulation.h"

#include <cmath>

#include "aquarium/creatures/species.h"
#include "aquarium/species_tables.h"
#include "device/frame_clock.h"

float ScaleTime(float ms) { return ms * GetTimeScale(); }

// The fraction is dropped, not carried into the next call: 15 ms at a factor of 1.5 is 22.5 and
// gives 22.
int ScaleTimeWhole(DWORD ms) {
    float t = std::trunc(ScaleTime((float)ms));
    // A negative or NaN speed factor gives no time; a huge one saturates
    // rather than wrapping (the float-to-int conversion is undefined there).
    if (!(t > 0.0f)) return 0;
    // As a float this constant rounds to 2 to the 31st, the first value too large for an int, so
    // the test has to be >= to keep it from the cast.
    if (t >= 2147483647.0f) return 2147483647;
    return (int)t;
}

// ---------------------------------------------------------------------------
// CWaterModel

CWaterModel::CWaterModel() : level(0.0f), cleaning(0) {}

void CWaterModel::Init(float cloudiness) {
    level = cloudiness * 100.0f;
    cleaning = 0;
}

float CWaterModel::Step(float dt) {
    if (level < 100.0f && !cleaning) {
        level += dt / 1728000.0f;
        if (level > 100.0f) level = 100.0f;
    }
    if (cleaning) {
        // Growth is suspended meanwhile, so a level of 100 takes 5000 simulated ms to clear.
        level -= dt / 50.0f;
        if (level < 0.0f) {
            level = 0.0f;
            cleaning = 0;
        }
    }
    return level * 0.01f;
}

// ---------------------------------------------------------------------------
// CAlgaeModel

CAlgaeModel::CAlgaeModel() : level(0.0f), rate(1.0f), cleaning(0) {}

void CAlgaeModel::Init(float algae, int topShells) {
    level = algae * 100.0f;
    cleaning = 0;
    SetRate(topShells);
}

// Five shells give 1 / 1.5, about 0.67, so a full growth takes 36 hours instead of 24.
void CAlgaeModel::SetRate(int topShells) { rate = 1.0f / (0.1f * (float)topShells + 1.0f); }

float CAlgaeModel::Step(float dt) {
    if (level < 100.0f && !cleaning) {
        level += dt * rate / 864000.0f;
        if (level > 100.0f) level = 100.0f;
    }
    if (cleaning) {
        level -= dt / 50.0f;
        if (level < 0.0f) {
            level = 0.0f;
            cleaning = 0;
        }
    }
    return level * 0.01f;
}

// ---------------------------------------------------------------------------
// CTemperatureModel

CTemperatureModel::CTemperatureModel() : temperature(25.0f), target(25.0f), seeking(0) {}

void CTemperatureModel::Init(float t) {
    temperature = t;
    seeking = 0;
}

float CTemperatureModel::Step(float dt) {
    temperature += dt / 1800000.0f;
    if (temperature > 35.0f) temperature = 35.0f;
    if (temperature < 15.0f) temperature = 15.0f;
    if (seeking) {
        // Tested after the drift, and seeking ends only on exact equality. At 30 with a target of
        // 25, one step takes off 0.005 degrees.
        seeking = temperature != target;
        // Per step, not per ms, and not clamped: the heater only approaches.
        if (seeking) temperature += (target - temperature) * 0.001f;
    }
    return temperature;
}

// ---------------------------------------------------------------------------
// The step

void StepCareModels(CWaterModel* water, CAlgaeModel* algae, CTemperatureModel* temperature, TankRecord* tank,
                    float dt) {
    tank->cloudiness = water->Step(dt);
    tank->algae = algae->Step(dt);
    tank->waterTemperature = temperature->Step(dt);
    // Runs after the temperature step, so a new target first pulls on the next one.
    if (tank->heaterTarget != tank->waterTemperature) temperature->SetTarget(tank->heaterTarget);
}

void StepTankCreatures(CSpecies* const* groups, TankRecord* tank, PlayStateRecord* playState, int dt) {
    const float cloud1 = tank->cloudiness + 1.0f;
    const float algae1 = tank->algae + 1.0f;
    const float t = std::trunc(tank->waterTemperature);
    // The models keep the temperature within 15..35; a damaged value only
    // needs to stay inside the int range for the level lookup.
    const int temperature = (t > -1000.0f && t < 1000.0f) ? (int)t : 25;
    const int light = tank->light;

    int before[kSpeciesCount];
    // Taken before the decay, because the losses are worked out as the difference afterwards.
    for (int s = 0; s < kSpeciesCount; ++s) before[s] = groups[s] ? groups[s]->GetCount() : 0;

    for (int s = 0; s < kSpeciesCount; ++s) {
        if (!groups[s]) continue;
        groups[s]->SetEnvironment(cloud1, algae1, temperature, light);
        groups[s]->DecayHealth(dt, &tank->coins, &tank->count[s]);
    }

    if (tank->coins < 0) tank->coins = 0;
    if (tank->coins >= kCoinsMaximum) tank->coins = kCoinsMaximum;
    // Once set, the further species stays available.
    if (tank->coins >= kFurtherSpeciesCoins) tank->furtherSpecies = 1;

    for (int s = 0; s < kSpeciesCount; ++s) tank->count[s] = groups[s] ? groups[s]->GetCount() : 0;

    playState->fishLost = 0;
    playState->totalFish = 0;
    for (int s = 0; s < kSpeciesCount; ++s) {
        // A drop from 5 to 3 adds 2 to the losses and sets the flag; a rise counts as no loss. The
        // results cover this call only.
        int diff = tank->count[s] - before[s];
        if (diff < 0) playState->fishLost += -diff;
        playState->lossFlags[s] = diff < 0;
        playState->totalFish += tank->count[s];
    }
}

// Presence is any non-zero entry, so three of a species weigh the same as one.
float CompatibilityFactor(int s, const int* present) {
    float factor = 1.0f;
    for (int o = 0; o < kSpeciesCount; ++o)
        if (present[o]) factor *= g_speciesCompatibility[s][o];
    return factor;
}
