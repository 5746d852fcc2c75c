/*
 * Pins down the start values and the rules of the records the program keeps in memory: the tank
 * and its clock, the settings, the play state, a stored fish and the save slots, together with the
 * species tables they are used with. Each test builds its own records and the tables are just
 * read, so the tests can run in any order. Expected values are mostly written out as numbers, so a
 * changed default or table entry shows up as a failure here.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "app/records.h"
#include "app/save_data.h"
#include "aquarium/species_tables.h"

// A default tank is not a zeroed one: light, aeration, coins, temperatures and day have values of
// their own, and the rock slots hold -1.
TEST(AppRecords, TankDefaults) {
    TankRecord t;
    EXPECT_EQ(t.background, 0);
    EXPECT_EQ(t.light, 1);
    EXPECT_EQ(t.aeration, 1);
    EXPECT_EQ(t.coins, 200);
    EXPECT_FLOAT_EQ(t.waterTemperature, 25.0f);
    EXPECT_FLOAT_EQ(t.heaterTarget, 25.0f);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.dayTime, 0u);
    for (int r = 0; r < kRockSlotCount; ++r) EXPECT_EQ(t.rocks[r], -1);
    for (int s = 0; s < kSpeciesCount; ++s) {
        EXPECT_EQ(t.count[s], 0);
        for (int i = 0; i < kStoredFishPerSpecies; ++i) EXPECT_EQ(t.fish[s][i].state, 0);
    }
}

// A day is 86400000 ms, and the carry needs more than that. In the third row 86000000 + 1000000 =
// 87000000, so one day comes off, 600000 stays and day 5 becomes 6. In the last row three days
// arrive at once: one is carried and two stay in dayTime.
TEST(AppRecords, AdvanceClockCarriesOncePerCallAndStopsAt999) {
    struct Case {
        DWORD dayTime;
        int day;
        DWORD elapsed;
        DWORD wantTime;
        int wantDay;
    } cases[] = {
        {0, 1, 86400000, 86400000, 1},         // exactly a day does not start the next one
        {86400000, 1, 1, 1, 2},                // one ms past it does
        {86000000, 5, 1000000, 600000, 6},     // the remainder carries over
        {86399999, 999, 5, 4, 999},            // the day stops at 999, the time keeps wrapping
        {0, 1, 3 * 86400000u, 2 * 86400000u, 2},  // only one day per call
    };
    for (const Case& c : cases) {
        TankRecord t;
        t.dayTime = c.dayTime;
        t.day = c.day;
        t.AdvanceClock(c.elapsed);
        EXPECT_EQ(t.dayTime, c.wantTime) << c.dayTime << " + " << c.elapsed;
        EXPECT_EQ(t.day, c.wantDay) << c.dayTime << " + " << c.elapsed;
    }
}

TEST(AppRecords, SettingsDefaultsAgainstReset) {
    SettingsRecord s;
    EXPECT_EQ(s.adapterDescription[0], '\0');
    EXPECT_EQ(s.deviceType, 0x7FFFFFFF);
    // The width is in the high word and the height in the low one: 0x0280 is 640 and 0x01E0 is
    // 480.
    EXPECT_EQ(s.saverSize, 0x028001E0u);
    EXPECT_EQ(s.saveSlot, 0);
    EXPECT_EQ(s.displaySize, 0x028001E0u);
    EXPECT_EQ(s.windowed, 1);

    // Fields are moved off their defaults first, so that a field Reset() keeps can be told from
    // one it restores.
    std::strcpy(s.adapterDescription, "Old Adapter");
    s.deviceType = 1;
    s.saverSize = PackDisplaySize(800, 600);
    s.saverMusicOff = 1;
    s.saverEffectsOff = 1;
    s.messageBoardOff = 1;
    s.musicOff = 1;
    s.displaySize = PackDisplaySize(1024, 768);
    s.windowed = 0;
    s.simulationPaused = 1;
    s.Reset();
    // Kept: device type and the three screensaver fields.
    EXPECT_EQ(s.deviceType, 1);
    EXPECT_EQ(s.saverSize, PackDisplaySize(800, 600));
    EXPECT_EQ(s.saverMusicOff, 1);
    EXPECT_EQ(s.saverEffectsOff, 1);
    // Back to the defaults, with the save slot at none.
    EXPECT_EQ(s.adapterDescription[0], '\0');
    EXPECT_EQ(s.messageBoardOff, 0);
    EXPECT_EQ(s.musicOff, 0);
    // A new record starts at slot 0, but a reset one holds -1, so the two are not interchangeable.
    EXPECT_EQ(s.saveSlot, -1);
    EXPECT_EQ(s.displaySize, 0x028001E0u);
    EXPECT_EQ(s.windowed, 1);
    EXPECT_EQ(s.simulationPaused, 0);

    // An argument of 1 picks the screensaver's size, which survived the reset, and 0 picks the
    // normal display size, which did not.
    EXPECT_EQ(s.GetDisplaySize(1), PackDisplaySize(800, 600));
    EXPECT_EQ(s.GetDisplaySize(0), 0x028001E0u);
    EXPECT_EQ(DisplayWidth(0x028001E0u), 640u);
    EXPECT_EQ(DisplayHeight(0x028001E0u), 480u);
}

TEST(AppRecords, PlayStateStartsZero) {
    PlayStateRecord p;
    EXPECT_EQ(p.quitRequest, 0);
    EXPECT_EQ(p.goToToolbar, 0);
    EXPECT_EQ(p.currentSceneId, 0);
    for (int s = 0; s < kSpeciesCount; ++s) EXPECT_EQ(p.lossFlags[s], 0);
}

// A record can be used again for another fish: InitNew() restarts state, species, health and age,
// but leaves the old world matrix in place, so the caller has to set the position itself.
TEST(AppRecords, InitNewTakesMaxHealthAndKeepsTheMatrix) {
    StoredFishRecord r;
    r.world[3][0] = 1.5f;
    r.growth.age = 99;
    r.InitNew(Clownfish, 1);
    EXPECT_EQ(r.state, 1);
    EXPECT_EQ(r.species, Clownfish);
    EXPECT_EQ(r.health, 86400000);
    EXPECT_EQ(r.growth.age, 0u);
    EXPECT_FLOAT_EQ(r.world[3][0], 1.5f);
    r.InitNew(TopShell, 1);
    EXPECT_EQ(r.health, -60000);  // negative, and nothing reads it
}

TEST(AppSpeciesTables, RowsAndFactors) {
    // Only the moon jelly's growth row is full, with no terminating 0.
    for (int s = 0; s < kSpeciesCount; ++s) {
        // A reader of these rows has to stop at kGrowthStageMax as well as at a 0, or it would run
        // past the moon jelly's row.
        bool full = g_speciesGrowthStages[s][kGrowthStageMax - 1] != 0;
        EXPECT_EQ(full, s == MoonJelly) << s;
    }
    EXPECT_EQ(g_speciesGrowthStages[TopShell][0], 0);
    EXPECT_EQ(g_speciesFeedGain[GreenPuffer][0], 57600000);
    EXPECT_EQ(g_speciesDeathPoints[RainbowAngel], 500);
    EXPECT_FLOAT_EQ(g_speciesLightDecay[BlueAngel][1], 0.667f);
    EXPECT_FLOAT_EQ(g_speciesLightDecay[BlueAngel][0], 1.0f);
    EXPECT_FLOAT_EQ(g_speciesTemperatureDecay[TigerAngel][4], 1.8f);
    EXPECT_FLOAT_EQ(g_speciesTemperatureDecay[TopShell][4], 1.0f);
    // The compatibility rows, entry by entry.
    for (int row = 0; row < kSpeciesCount; ++row) {
        for (int col = 0; col < kCompatibilityColumns; ++col) {
            float want = 1.0f;
            // The rule is not symmetric: row 6 is in this list, but column 6 is missing from the
            // one below.
            bool stressed = row == 0 || row == 2 || row == 3 || row == 5 || row == 6;
            if (stressed && (col == 0 || col == 2 || col == 3 || col == 5)) want = 2.0f;
            // The anemone pairs come last so that they win over the general rule, and each is set
            // in both directions.
            if (row == SmithButterfly && col == Anemone) want = 2.0f;
            if (row == Clownfish && col == Anemone) want = 0.5f;
            if (row == Anemone && col == SmithButterfly) want = 2.0f;
            if (row == Anemone && col == Clownfish) want = 0.5f;
            EXPECT_FLOAT_EQ(g_speciesCompatibility[row][col], want) << row << "," << col;
        }
    }
}

// CopySlotIfValid() leaves its target alone when the slot is empty. CopySlot() does not look at
// validity: it copies an empty slot as zeros, and gives a default tank for a number outside the
// slots, including the -1 that a reset leaves.
TEST(AppSaveData, SlotsAreEmptyAndCopySlotGivesDefaultsOutsideRange) {
    CSaveData save;
    TankRecord t;
    t.coins = 7;
    for (int i = 0; i < kSaveSlotCount; ++i) {
        EXPECT_EQ(save.IsSlotValid(i), 0);
        EXPECT_EQ(save.CopySlotIfValid(i, &t), 0);
    }
    EXPECT_EQ(t.coins, 7);  // untouched
    for (int slot : {-1, 3}) {
        // Set again for each slot, or the second pass could succeed on values left by the first.
        t.coins = 7;
        t.day = 50;
        save.CopySlot(&t, slot);
        EXPECT_EQ(t.coins, 200);
        EXPECT_EQ(t.day, 1);
        EXPECT_FLOAT_EQ(t.waterTemperature, 25.0f);
        EXPECT_EQ(t.aeration, 1);
    }
    save.CopySlot(&t, 1);  // a zeroed slot
    EXPECT_EQ(t.coins, 0);
    EXPECT_EQ(t.day, 0);
    EXPECT_EQ(t.aeration, 0);

    SettingsRecord s;
    // Starts from another number, so the -1 below must come from LoadSettings(), which reports 1
    // even though nothing was loaded from disk.
    s.saveSlot = 2;
    EXPECT_EQ(save.LoadSettings(&s), 1);
    EXPECT_EQ(s.saveSlot, -1);
}
