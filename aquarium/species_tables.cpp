#include "aquarium/species_tables.h"

const int g_speciesFeedGain[kSpeciesCount][kFeedGainWords] = {
    {21600000, 0, 0},  // TigerAngel (6 h)
    {25920000, 0, 0},  // SmithButterfly (7.2 h)
    {28800000, 0, 0},  // BlueAngel (8 h)
    {28800000, 0, 0},  // EmperorAngel (8 h)
    {43200000, 0, 0},  // Clownfish (12 h)
    {57600000, 0, 0},  // GreenPuffer (16 h)
    {14400000, 0, 0},  // RainbowAngel (4 h)
    {86400000, 0, 0},  // Anemone (24 h)
    {86400000, 0, 0},  // MoonJelly (24 h)
    {57600000, 0, 0},  // SeaSlug (16 h)
    {0, 0, 0},         // TopShell
};

const int g_speciesDeathPoints[kSpeciesCount] = {200, 120, 80, 20, 4, 3, 500, 0, 0, 0, 0};

// The angelfish fare better with the light on.
const float g_speciesLightDecay[kSpeciesCount][2] = {
    {1.0f, 0.667f}, {1.0f, 1.0f}, {1.0f, 0.667f}, {1.0f, 0.667f}, {1.0f, 1.0f}, {1.0f, 1.0f},
    {1.0f, 0.667f}, {1.0f, 1.0f}, {1.0f, 1.0f},   {1.0f, 1.0f},   {1.0f, 1.0f},
};

// The moon jelly's row is the only full one: it has no terminating 0.
const int g_speciesGrowthStages[kSpeciesCount][kGrowthStageMax] = {
    {19, 23, 27, 30},
    {15, 19, 23, 27, 30},
    {15, 19, 23, 27, 30},
    {11, 15, 19, 23, 27, 30},
    {3, 7, 11, 15, 19, 23, 27, 30},
    {3, 7, 11, 15, 19, 23, 27, 30},
    {20, 30},
    {1, 3, 7, 11, 15, 19, 23, 27, 30},
    {1, 1, 3, 7, 11, 15, 19, 23, 27, 30},
    {15, 19, 23, 27, 30},
    {0},
};

#define SPECIES_TEMPERATURE_ROW {1.0f, 1.3f, 1.4f, 1.6f, 1.8f}
const float g_speciesTemperatureDecay[kSpeciesCount][kTemperatureLevelCount] = {
    SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW,
    SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW,
    SPECIES_TEMPERATURE_ROW, SPECIES_TEMPERATURE_ROW, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
};
#undef SPECIES_TEMPERATURE_ROW

// Row: the species whose factor is computed; column: a species present.
// The large angelfish and the puffer (0, 2, 3, 5, 6) are stressed by the large
// angelfish and the puffer; the butterfly and the anemone do not get on; the
// clownfish and the anemone help each other.
#define C1 1.0f
const float g_speciesCompatibility[kSpeciesCount][kCompatibilityColumns] = {
    {2.0f, C1, 2.0f, 2.0f, C1, 2.0f, C1, C1, C1, C1, C1, C1, C1},
    {C1, C1, C1, C1, C1, C1, C1, 2.0f, C1, C1, C1, C1, C1},
    {2.0f, C1, 2.0f, 2.0f, C1, 2.0f, C1, C1, C1, C1, C1, C1, C1},
    {2.0f, C1, 2.0f, 2.0f, C1, 2.0f, C1, C1, C1, C1, C1, C1, C1},
    {C1, C1, C1, C1, C1, C1, C1, 0.5f, C1, C1, C1, C1, C1},
    {2.0f, C1, 2.0f, 2.0f, C1, 2.0f, C1, C1, C1, C1, C1, C1, C1},
    {2.0f, C1, 2.0f, 2.0f, C1, 2.0f, C1, C1, C1, C1, C1, C1, C1},
    {C1, 2.0f, C1, C1, 0.5f, C1, C1, C1, C1, C1, C1, C1, C1},
    {C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1},
    {C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1},
    {C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1},
};
#undef C1
