// The plain records shared by the application and the scenes: the tank, one
// stored creature, the settings and the state of the current run. They are
// built from their defaults at every start; nothing reads them from a file.
#pragma once

#include "platform/win32_types.h"

// Species index used by the records, the species tables and the scenes.
enum SpeciesId {
    TigerAngel = 0,
    SmithButterfly = 1,
    BlueAngel = 2,
    EmperorAngel = 3,
    Clownfish = 4,
    GreenPuffer = 5,
    RainbowAngel = 6,
    Anemone = 7,
    MoonJelly = 8,
    SeaSlug = 9,
    TopShell = 10,
};

enum {
    kSpeciesCount = 11,
    kStoredFishPerSpecies = 9,
    kRockSlotCount = 3,
};

// Starvation reserve of a newly bought creature, in ms, by SpeciesId. It sits
// with the records (not with the other species tables) so that the bottom
// layer stands alone; aquarium/species_tables.h publishes it with the rest.
extern const int g_speciesMaxHealth[kSpeciesCount];

// Packs a display size as width << 16 | height.
inline DWORD PackDisplaySize(DWORD width, DWORD height) { return (width << 16) | (height & 0xFFFF); }
inline DWORD DisplayWidth(DWORD size) { return size >> 16; }
inline DWORD DisplayHeight(DWORD size) { return size & 0xFFFF; }

// 640x480 packed.
#define DEFAULT_DISPLAY_SIZE 0x028001E0u

// The five words of a creature's growth timer, in the layout the tank's
// growth timer uses.
struct GrowthTimerRecord {
    int grown;          // 1 once the last growth stage has been completed
    DWORD accumulator;  // ms since the last tick
    DWORD age;          // ms lived
    int stage;          // index into the species' growth-stage row
    int ticks;          // ticks within the stage
};

// One stored creature of the tank.
struct StoredFishRecord {
    int state;  // 0 empty, 1 bought and not placed yet, 2 living creature
    int species;
    int health;  // starvation reserve in ms
    GrowthTimerRecord growth;
    float world[4][4];  // rows 0..2 orientation, row 3 position

    // Only the state is set; the other fields keep what the memory held.
    StoredFishRecord();
    void InitNew(int species, int state);
};

// The live tank state.
struct TankRecord {
    int background;  // 0..4 pictures, 5 colour gradient
    int light;       // 0 off, 1 on
    int aeration;    // 0 none, 1 and 2 the two devices
    StoredFishRecord fish[kSpeciesCount][kStoredFishPerSpecies];
    int count[kSpeciesCount];
    int rocks[kRockSlotCount];  // rock piece per slot, -1 none
    int coins;                  // 0..999
    float cloudiness;           // 0..1
    float algae;                // 0..1
    float waterTemperature;     // degrees Celsius
    float heaterTarget;         // degrees Celsius
    short clockHours;
    short clockMinutes;
    DWORD dayTime;  // ms into the current day
    int day;        // 1..999
    int furtherSpecies;

    TankRecord();
    // Moves the day clock on by the elapsed tank-view time.
    void AdvanceClock(DWORD elapsed);
    void Clear();
    void ClearRocks();
    int GetStartCoins() const;
};

// The configuration.
struct SettingsRecord {
    char adapterDescription[512];
    int deviceType;  // D3DDEVTYPE, 0x7FFFFFFF none
    DWORD saverSize;  // width << 16 | height
    int saverMusicOff;
    int saverEffectsOff;
    int messageBoardOff;
    int musicOff;
    int saveSlot;  // 0..2, -1 none
    DWORD displaySize;  // width << 16 | height
    int windowed;
    int simulationPaused;

    SettingsRecord();
    // Back to the defaults; the device type and the screensaver fields stay.
    void Reset();
    DWORD GetDisplaySize(int screensaver) const;
};

// The state of the current run.
struct PlayStateRecord {
    int fishLost;
    int totalFish;
    int lossFlags[kSpeciesCount];
    int previousSceneId;
    int currentSceneId;
    int goToToolbar;  // the tank view then opens with its care menu shown
    int quitRequest;
    float cursorX;
    float cursorY;

    PlayStateRecord();
    void Reset();
};
