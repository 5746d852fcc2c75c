/*
 * Gives the shared records their starting values and the small operations that change them as a
 * whole. The constructors build a new tank, settings and run state, while Clear and the Reset
 * methods touch only some fields and do not always use the constructor's values. A caller that
 * needs a full default record must therefore construct one.
 */
#include "app/records.h"

#include <cstring>

const int g_speciesMaxHealth[kSpeciesCount] = {
    43200000,   // TigerAngel (12 h)
    51840000,   // SmithButterfly (14.4 h)
    57600000,   // BlueAngel (16 h)
    57600000,   // EmperorAngel (16 h)
    86400000,   // Clownfish (24 h)
    115200000,  // GreenPuffer (32 h)
    28800000,   // RainbowAngel (8 h)
    172800000,  // Anemone (48 h)
    172800000,  // MoonJelly (48 h)
    115200000,  // SeaSlug (32 h)
    -60000,     // TopShell: never read, it neither starves nor feeds
};

namespace {
const DWORD kDayLength = 86400000;  // 24 hours of tank-view time
const int kLastDay = 999;
const int kStartCoins = 200;
const float kStartTemperature = 25.0f;
}  // namespace

StoredFishRecord::StoredFishRecord() : state(0) {}

void StoredFishRecord::InitNew(int newSpecies, int newState) {
    state = newState;
    species = newSpecies;
    // A species outside the table gets a reserve of 0 instead of a read past the array. The world
    // matrix is not set here and keeps its earlier contents.
    health = (newSpecies >= 0 && newSpecies < kSpeciesCount) ? g_speciesMaxHealth[newSpecies] : 0;
    growth.grown = 0;
    growth.accumulator = 0;
    growth.age = 0;
    growth.stage = 0;
    growth.ticks = 0;
}

TankRecord::TankRecord()
    : background(0),
      light(1),
      aeration(1),
      coins(kStartCoins),
      cloudiness(0.0f),
      algae(0.0f),
      waterTemperature(kStartTemperature),
      heaterTarget(kStartTemperature),
      clockHours(0),
      clockMinutes(0),
      dayTime(0),
      day(1),
      furtherSpecies(0) {
    for (int s = 0; s < kSpeciesCount; ++s) count[s] = 0;
    for (int r = 0; r < kRockSlotCount; ++r) rocks[r] = -1;
}

void TankRecord::AdvanceClock(DWORD elapsed) {
    dayTime += elapsed;
    // Exactly 86400000 still belongs to the current day. For example, 86399990 plus 20 gives
    // 86400010, which becomes 10 ms into the next day. One call moves on by at most one day, so
    // elapsed must not exceed 24 hours.
    if (dayTime > kDayLength) {
        dayTime -= kDayLength;
        // The day number stops at 999 while the time of day keeps running.
        if (day < kLastDay) ++day;
    }
}

void TankRecord::Clear() {
    for (int s = 0; s < kSpeciesCount; ++s) {
        // Zero bytes give state 0, an empty place, and also wipe the fields that the
        // StoredFishRecord constructor leaves alone.
        std::memset((void*)fish[s], 0, sizeof(fish[s]));
        count[s] = 0;
    }
    background = 0;
    // Light and coins go to 0 here, whereas a new tank has the light on and 200 coins. Rocks,
    // aeration, heater target, clock and day are kept.
    light = 0;
    coins = 0;
    cloudiness = 0.0f;
    algae = 0.0f;
    waterTemperature = kStartTemperature;
}

void TankRecord::ClearRocks() {
    for (int r = 0; r < kRockSlotCount; ++r) rocks[r] = -1;
}

int TankRecord::GetStartCoins() const { return kStartCoins; }

SettingsRecord::SettingsRecord()
    : deviceType(0x7FFFFFFF),
      saverSize(DEFAULT_DISPLAY_SIZE),
      saverMusicOff(0),
      saverEffectsOff(0),
      messageBoardOff(0),
      musicOff(0),
      saveSlot(0),
      displaySize(DEFAULT_DISPLAY_SIZE),
      windowed(1),
      simulationPaused(0) {
    std::memset(adapterDescription, 0, sizeof(adapterDescription));
}

void SettingsRecord::Reset() {
    std::memset(adapterDescription, 0, sizeof(adapterDescription));
    messageBoardOff = 0;
    musicOff = 0;
    // No slot is chosen after a reset, unlike after construction, which selects slot 0.
    saveSlot = -1;
    displaySize = DEFAULT_DISPLAY_SIZE;
    windowed = 1;
    simulationPaused = 0;
}

DWORD SettingsRecord::GetDisplaySize(int screensaver) const {
    return screensaver ? saverSize : displaySize;
}

PlayStateRecord::PlayStateRecord()
    : fishLost(0),
      totalFish(0),
      previousSceneId(0),
      currentSceneId(0),
      goToToolbar(0),
      quitRequest(0),
      cursorX(0.0f),
      cursorY(0.0f) {
    for (int s = 0; s < kSpeciesCount; ++s) lossFlags[s] = 0;
}

void PlayStateRecord::Reset() {
    fishLost = 0;
    totalFish = 0;
    quitRequest = 0;
}
