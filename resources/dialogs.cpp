/*
 * Describes three dialogs as constant data and hands them to the platform layer in one call, which
 * has to come before any of them is opened by its id. Each control is a row of id, class, text,
 * style, position and size, and each dialog points to its table of rows. The ids are written here
 * as plain numbers and again as names in the header, so 1064 here and kIdSaverSlot1 there must
 * change together.
 */
#include "resources/dialogs.h"

namespace {

// Positions and sizes below are in dialog units, which Win32 derives from the dialog's font, so
// another face or size rescales the whole layout.
const char kFont[] = "ＭＳ Ｐゴシック";
const DWORD kStatic = WS_CHILD | WS_VISIBLE;
const DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
const DWORD kRadio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
// WS_GROUP starts a new set of radio buttons that exclude one another, running to the next control
// with that style. In the saver table 1064 to 1066 form one set and 1082 starts the next; without
// the flag there, choosing a BGM button would clear the chosen save slot.
const DWORD kFirstRadio = kRadio | WS_GROUP;
// The height of a drop-down list includes its opened part, hence 80 units in the tables where a
// closed box needs far less.
const DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
const DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
const DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// ES_NUMBER lets only digits be typed, so neither a sign nor a decimal point.
const DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER;

// Shorthand for the tables only, undefined after them.
#define S DIALOG_CLASS_STATIC
#define B DIALOG_CLASS_BUTTON

// Screensaver settings: display size, the save slot to show, music and effects.
const DialogItemTemplate kSaverItems[] = {
    {1034, S, "表示サイズ  ：", kStatic, 10, 12, 60, 10},
    {1035, DIALOG_CLASS_COMBOBOX, "", kList, 72, 10, 128, 80},
    {65535, B, "使用するセーブデータ", kGroup, 7, 30, 195, 76},
    {1064, B, "Data 1", kFirstRadio, 16, 44, 40, 12},
    {1065, B, "Data 2", kRadio, 16, 64, 40, 12},
    {1066, B, "Data 3", kRadio, 16, 84, 40, 12},
    {1067, S, "－－－", kStatic, 62, 46, 26, 10},
    {1068, S, "日目", kStatic, 90, 46, 20, 10},
    {1073, S, "－－－", kStatic, 112, 46, 26, 10},
    {1076, S, "枚", kStatic, 140, 46, 12, 10},
    {1079, S, "－－：－－", kStatic, 154, 46, 44, 10},
    {1069, S, "－－－", kStatic, 62, 66, 26, 10},
    {1071, S, "日目", kStatic, 90, 66, 20, 10},
    {1074, S, "－－－", kStatic, 112, 66, 26, 10},
    {1077, S, "枚", kStatic, 140, 66, 12, 10},
    {1080, S, "－－：－－", kStatic, 154, 66, 44, 10},
    {1070, S, "－－－", kStatic, 62, 86, 26, 10},
    {1072, S, "日目", kStatic, 90, 86, 20, 10},
    {1075, S, "－－－", kStatic, 112, 86, 26, 10},
    {1078, S, "枚", kStatic, 140, 86, 12, 10},
    {1081, S, "－－：－－", kStatic, 154, 86, 44, 10},
    {65535, B, "BGM", kGroup, 7, 112, 95, 48},
    {1082, B, "ON", kFirstRadio, 18, 130, 30, 12},
    {1083, B, "OFF", kRadio, 56, 130, 34, 12},
    {1088, B, "効果音", kGroup, 107, 112, 95, 48},
    {1090, B, "ON", kFirstRadio, 118, 130, 30, 12},
    {1091, B, "OFF", kRadio, 156, 130, 34, 12},
    {1032, B, "OK", kDefaultButton, 79, 176, 50, 14},
};

// Frame clock speed factor: a number with a spin control.
const DialogItemTemplate kTimeScaleItems[] = {
    {1027, DIALOG_CLASS_EDIT, "", kEdit, 10, 10, 60, 14},
    {1028, DIALOG_CLASS_UPDOWN, "Spin1", WS_CHILD | WS_VISIBLE, 70, 10, 11, 14},
};

// Adapter, device, window or full screen, and display mode.
const DialogItemTemplate kDeviceItems[] = {
    {65535, S, "アダプタ", kStatic, 10, 12, 50, 10},
    {1000, DIALOG_CLASS_COMBOBOX, "", kList, 64, 10, 140, 80},
    {65535, S, "デバイス", kStatic, 10, 30, 50, 10},
    {1001, DIALOG_CLASS_COMBOBOX, "", kList, 64, 28, 140, 80},
    {1002, B, "ウィンドウ", kFirstRadio, 10, 50, 60, 12},
    {1003, B, "フルスクリーン", kRadio, 80, 50, 70, 12},
    {65535, S, "モード", kStatic, 10, 70, 50, 10},
    {1004, DIALOG_CLASS_COMBOBOX, "", kList, 64, 68, 140, 80},
    {IDOK, B, "OK", kDefaultButton, 60, 96, 50, 14},
    {IDCANCEL, B, "キャンセル", kButton, 116, 96, 50, 14},
};

#undef S
#undef B

// DS_SETFONT makes the font name and size of a template count.
const DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;

// The saver dialog leaves out WS_SYSMENU and so has no close box; its one button sends 1032, not
// IDOK. Row counts come from the arrays, so a new control needs only its row.
const DialogTemplate kTemplates[] = {
    {kDialogTimeScale, "TimeScale", kFont, 9, kPopup | WS_SYSMENU, 92, 34, kTimeScaleItems,
     static_cast<int>(sizeof(kTimeScaleItems) / sizeof(kTimeScaleItems[0]))},
    {kDialogDeviceSelect, "デバイスの選択", kFont, 9, kPopup | WS_SYSMENU, 214, 118, kDeviceItems,
     static_cast<int>(sizeof(kDeviceItems) / sizeof(kDeviceItems[0]))},
    {kDialogSaverSettings, "スクリーンセーバ設定", kFont, 9, kPopup, 209, 203, kSaverItems,
     static_cast<int>(sizeof(kSaverItems) / sizeof(kSaverItems[0]))},
};

}  // namespace

void RegisterDialogResources() {
    // The tables have static storage, so the pointers passed here stay valid until the program
    // ends.
    platform::RegisterDialogTemplates(kTemplates, static_cast<int>(sizeof(kTemplates) / sizeof(kTemplates[0])));
}
