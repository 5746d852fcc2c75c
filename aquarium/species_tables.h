// Constant per-species tables of the aquarium, indexed by SpeciesId first.
#pragma once

#include "app/records.h"

enum {
    kGrowthStageMax = 10,        // entries per growth row; a row ends at its first 0
    kTemperatureLevelCount = 5,  // temperature levels 0..4
    kCompatibilityColumns = 13,  // only columns 0..10 are read
    kFeedGainWords = 3,          // only the first word (the gain) is read
};

// g_speciesMaxHealth (ms) comes with app/records.h.
extern const int g_speciesFeedGain[kSpeciesCount][kFeedGainWords];
extern const int g_speciesDeathPoints[kSpeciesCount];
extern const float g_speciesLightDecay[kSpeciesCount][2];  // by light switch: 0 off, 1 on
extern const int g_speciesGrowthStages[kSpeciesCount][kGrowthStageMax];  // units of 240,000 ms
extern const float g_speciesTemperatureDecay[kSpeciesCount][kTemperatureLevelCount];
extern const float g_speciesCompatibility[kSpeciesCount][kCompatibilityColumns];
