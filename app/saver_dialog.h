// The screensaver settings dialog: display size, save slot, music and
// effects for screensaver runs. Also the procedure of the time-scale dialog.
#pragma once

#include "app/records.h"
#include "app/save_data.h"
#include "device/render_device.h"
#include "platform/win32.h"

class CSaverSettingsDialog {
public:
    CSaverSettingsDialog();
    ~CSaverSettingsDialog();

    void FreeModes();
    // Shows the dialog (modal: returns after OK). 1 when it was shown.
    int Open(HINSTANCE instance, const char* dataFolder, const DisplayModeEntry* modes, UINT count, int modal);
    // Modeless only: runs messages until the dialog has closed or the quit
    // message arrives.
    void PumpMessages();

    void FillSizeCombo(HWND list);
    void FillSlots(const HWND radios[3], const HWND days[3], const HWND coins[3], const HWND clocks[3]);
    void FillSoundRadios(HWND musicOn, HWND musicOff, HWND effectsOn, HWND effectsOff);
    int ReadBack(HWND list, const HWND radios[3], HWND musicOn, HWND effectsOn);
    void OnOk(HWND dialog);

    const SettingsRecord& GetSettings() const { return m_settings; }
    int GetModeCount() const { return m_modeCount; }
    UINT_PTR GetWindowWord() const { return m_window; }

private:
    DisplayModeEntry* m_modes;
    int m_modeCount;
    CSaveData m_saveData;
    SettingsRecord m_settings;
    TankRecord m_slots[kSaveSlotCount];
    int m_modal;
    // The modeless dialog's window; 1 after a modal dialog; 0 once closed.
    // Pointer-sized, since it holds a window handle.
    UINT_PTR m_window;
};

INT_PTR CALLBACK SaverDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The time-scale dialog: edits the frame clock's speed factor (1 to 1000).
INT_PTR CALLBACK TimeScaleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
