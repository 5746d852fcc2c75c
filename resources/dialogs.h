// The program's dialog templates.
#pragma once

#include "platform/dialogs.h"

enum {
    kDialogTimeScale = 102,
    kDialogDeviceSelect = 144,
    kDialogSaverSettings = 160,
};

// Control ids of the screensaver settings dialog.
enum {
    kIdSaverOk = 1032,
    kIdSaverSizeLabel = 1034,
    kIdSaverSizeList = 1035,
    kIdSaverSlot1 = 1064,
    kIdSaverSlot2 = 1065,
    kIdSaverSlot3 = 1066,
    kIdSaverDay1 = 1067,
    kIdSaverDay2 = 1069,
    kIdSaverDay3 = 1070,
    kIdSaverCoins1 = 1073,
    kIdSaverCoins2 = 1074,
    kIdSaverCoins3 = 1075,
    kIdSaverClock1 = 1079,
    kIdSaverClock2 = 1080,
    kIdSaverClock3 = 1081,
    kIdSaverMusicOn = 1082,
    kIdSaverMusicOff = 1083,
    kIdSaverEffectsGroup = 1088,
    kIdSaverEffectsOn = 1090,
    kIdSaverEffectsOff = 1091,
};

// Control ids of the time-scale dialog.
enum {
    kIdTimeScaleEdit = 1027,
    kIdTimeScaleSpin = 1028,
};

// Makes the templates known to the dialog functions; harmless to repeat.
void RegisterDialogResources();
