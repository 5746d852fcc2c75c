// The holder of saved games: the path of "save.dat" under the user's
// application-data folder, three tank slots with their valid flags and a
// settings record. No save file is read or written: every slot starts empty
// and the settings are rebuilt from their defaults at every start.
#pragma once

#include "app/records.h"

enum { kSaveSlotCount = 3 };

class CSaveData {
public:
    CSaveData();
    ~CSaveData();

    // Builds the path and creates its folders; always 1 (the data folder is
    // not used). A path that cannot be built is left empty.
    int Init(const char* dataFolder);
    int BuildPath();
    int IsSlotValid(int slot) const;
    int CopySlotIfValid(int slot, TankRecord* destination) const;
    // Slot 0..2 is copied; any other slot gives a default tank.
    TankRecord* CopySlot(TankRecord* destination, int slot) const;
    int LoadSettings(SettingsRecord* settings);
    int SaveSettings(const SettingsRecord* settings);
    int StoreSlot(int slot, const TankRecord* tank);

    const char* GetPath() const { return m_path; }

private:
    char m_path[260];
    int m_slotValid[kSaveSlotCount];
    TankRecord m_slots[kSaveSlotCount];
    SettingsRecord m_settings;
};
