/*
 * Runs the screensaver settings dialog and the small time-scale dialog. Open copies the display
 * modes, loads settings and slots, then creates the dialog; SaverDialogProc finds the object
 * through the window's user data and has it fill the controls. OK leads to OnOk, which reads the
 * controls back into m_settings and closes the window. After a modeless Open, PumpMessages must
 * run the messages until m_window becomes 0; a modal Open returns only when the dialog has ended.
 */
#include "app/saver_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/application.h"
#include "device/frame_clock.h"
#include "platform/dialogs.h"
#include "resources/dialogs.h"

CSaverSettingsDialog::CSaverSettingsDialog() : m_modes(nullptr), m_modeCount(0), m_modal(0), m_window(0) {}

CSaverSettingsDialog::~CSaverSettingsDialog() { FreeModes(); }

// Can be called repeatedly, since deleting a null pointer does nothing. Open uses it to drop the
// previous list, the destructor to release the last one.
void CSaverSettingsDialog::FreeModes() {
    delete[] m_modes;
    m_modes = nullptr;
    m_modeCount = 0;
    m_window = 0;
}

int CSaverSettingsDialog::Open(HINSTANCE instance, const char* dataFolder, const DisplayModeEntry* modes, UINT count,
                               int modal) {
    FreeModes();
    // At least one entry, so an empty mode list is not taken for a failure.
    m_modes = new (std::nothrow) DisplayModeEntry[count > 0 ? count : 1];
    // m_modeCount is an int, hence the upper limit. If the copy is skipped or the allocation
    // fails, the count stays 0 and the loops over the modes never touch the array.
    if (m_modes && modes && count > 0 && count <= 0x7FFFFFFFu) {
        memcpy(m_modes, modes, count * sizeof(DisplayModeEntry));
        m_modeCount = static_cast<int>(count);
    }

    m_saveData.Init(dataFolder);
    // Reset leaves the saver fields alone, so a second Open on the same object shows the size and
    // sound choices read back earlier.
    m_saveData.LoadSettings(&m_settings);
    // Only valid slots are copied; FillSlots tests the same flag before it reads m_slots.
    for (int i = 0; i < kSaveSlotCount; ++i) m_saveData.CopySlotIfValid(i, &m_slots[i]);

    // Must come before either creation call, which looks the dialog template up by its number.
    RegisterDialogResources();
    m_modal = modal ? 1 : 0;
    if (m_modal) {
        // Blocks until EndDialog. OnOk has set m_window to 0 by then, so the result is what
        // decides the value; in modal use m_window is just a shown flag, not a handle.
        INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(kDialogSaverSettings), nullptr, SaverDialogProc,
                                         reinterpret_cast<LPARAM>(this));
        // -1: the dialog could not be shown at all.
        m_window = result != -1 ? 1 : 0;
    } else {
        HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(kDialogSaverSettings), nullptr, SaverDialogProc,
                                         reinterpret_cast<LPARAM>(this));
        m_window = reinterpret_cast<UINT_PTR>(dialog);
        if (dialog) ShowWindow(dialog, SW_SHOWDEFAULT);
    }
    return m_window != 0 ? 1 : 0;
}

void CSaverSettingsDialog::PumpMessages() {
    // A modal dialog has already run its own message loop inside Open.
    if (m_modal) return;
    // OnOk clears m_window while a message is being dispatched, which ends the loop at the next
    // test.
    while (m_window != 0) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        // Waits for the next message; 0 (quit) or -1 ends the loop.
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void CSaverSettingsDialog::FillSizeCombo(HWND list) {
    // Unpacks the size: the default 0x028001E0 gives width 0x0280 = 640 and height 0x01E0 = 480.
    const DWORD width = m_settings.saverSize >> 16, height = m_settings.saverSize & 0xFFFF;
    // The first entry is selected when no mode matches the stored size.
    int selected = 0;
    for (int i = 0; i < m_modeCount; ++i) {
        if (m_modes[i].width == width && m_modes[i].height == height) {
            selected = i;
            break;
        }
    }
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < m_modeCount; ++i) {
        char text[64];
        snprintf(text, sizeof(text), "%ld x %ld", static_cast<long>(m_modes[i].width),
                 static_cast<long>(m_modes[i].height));
        LRESULT index = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Each entry carries its index into m_modes, so ReadBack does not depend on the entry's
        // position in the list.
        if (index >= 0) SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(index), i);
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void CSaverSettingsDialog::FillSlots(const HWND radios[3], const HWND days[3], const HWND coins[3],
                                     const HWND clocks[3]) {
    for (int i = 0; i < kSaveSlotCount; ++i) {
        if (m_saveData.IsSlotValid(i)) {
            char text[64];
            SendMessageA(radios[i], BM_SETCHECK, i == m_settings.saveSlot ? BST_CHECKED : BST_UNCHECKED, 0);
            snprintf(text, sizeof(text), "%d", m_slots[i].day);
            SetWindowTextA(days[i], text);
            snprintf(text, sizeof(text), "%d", m_slots[i].coins);
            SetWindowTextA(coins[i], text);
            snprintf(text, sizeof(text), "%d：%d", m_slots[i].clockHours, m_slots[i].clockMinutes);
            SetWindowTextA(clocks[i], text);
        } else {
            // An invalid slot cannot be chosen and shows dashes in place of its numbers.
            EnableWindow(radios[i], FALSE);
            SetWindowTextA(days[i], "－－－");
            SetWindowTextA(coins[i], "－－－");
            SetWindowTextA(clocks[i], "－－：－－");
        }
    }
}

// The fields say "off", so 0 checks the "on" button. Any value but 0 or 1 leaves both buttons of a
// pair unchecked, and ReadBack then takes that as off.
void CSaverSettingsDialog::FillSoundRadios(HWND musicOn, HWND musicOff, HWND effectsOn, HWND effectsOff) {
    if (m_settings.saverMusicOff == 0) SendMessageA(musicOn, BM_SETCHECK, BST_CHECKED, 0);
    if (m_settings.saverMusicOff == 1) SendMessageA(musicOff, BM_SETCHECK, BST_CHECKED, 0);
    if (m_settings.saverEffectsOff == 0) SendMessageA(effectsOn, BM_SETCHECK, BST_CHECKED, 0);
    if (m_settings.saverEffectsOff == 1) SendMessageA(effectsOff, BM_SETCHECK, BST_CHECKED, 0);
}

int CSaverSettingsDialog::ReadBack(HWND list, const HWND radios[3], HWND musicOn, HWND effectsOn) {
    LRESULT selection = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // With no selection, or with item data outside the mode list, the earlier size is kept.
    if (selection != CB_ERR) {
        LRESULT mode = SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
        if (mode >= 0 && mode < m_modeCount) {
            // Same packing as PackDisplaySize: 1024 x 768 becomes 0x04000300.
            m_settings.saverSize = (m_modes[mode].width << 16) | (m_modes[mode].height & 0xFFFF);
        }
    }
    // Slot 0 is the result when no radio button is checked, even if the setting was -1 before.
    m_settings.saveSlot = 0;
    for (int i = 0; i < kSaveSlotCount; ++i) {
        if (SendMessageA(radios[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            m_settings.saveSlot = i;
            break;
        }
    }
    m_settings.saverMusicOff = SendMessageA(musicOn, BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
    m_settings.saverEffectsOff = SendMessageA(effectsOn, BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
    return m_saveData.SaveSettings(&m_settings);
}

void CSaverSettingsDialog::OnOk(HWND dialog) {
    const HWND radios[3] = {GetDlgItem(dialog, kIdSaverSlot1), GetDlgItem(dialog, kIdSaverSlot2),
                            GetDlgItem(dialog, kIdSaverSlot3)};
    // The controls must be read before the window is closed, as their handles die with it.
    int result = ReadBack(GetDlgItem(dialog, kIdSaverSizeList), radios, GetDlgItem(dialog, kIdSaverMusicOn),
                          GetDlgItem(dialog, kIdSaverEffectsOn));
    // EndDialog works only for modal dialogs and hands the result to DialogBoxParamA; a modeless
    // one has to be destroyed.
    if (m_modal)
        EndDialog(dialog, result);
    else
        DestroyWindow(dialog);
    m_window = 0;
}

INT_PTR CALLBACK SaverDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Stored first so that later WM_COMMAND messages can find the object; lParam carries it
        // only in this message.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        CSaverSettingsDialog* self = reinterpret_cast<CSaverSettingsDialog*>(lParam);
        RECT r;
        GetWindowRect(dialog, &r);
        const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
        const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
        // SWP_NOSIZE makes Windows ignore the two zero sizes, so only the position changes.
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // Without an object the dialog still appears, with its controls unfilled.
        if (!self) return TRUE;
        self->FillSizeCombo(GetDlgItem(dialog, kIdSaverSizeList));
        const HWND radios[3] = {GetDlgItem(dialog, kIdSaverSlot1), GetDlgItem(dialog, kIdSaverSlot2),
                                GetDlgItem(dialog, kIdSaverSlot3)};
        const HWND days[3] = {GetDlgItem(dialog, kIdSaverDay1), GetDlgItem(dialog, kIdSaverDay2),
                              GetDlgItem(dialog, kIdSaverDay3)};
        const HWND coins[3] = {GetDlgItem(dialog, kIdSaverCoins1), GetDlgItem(dialog, kIdSaverCoins2),
                               GetDlgItem(dialog, kIdSaverCoins3)};
        const HWND clocks[3] = {GetDlgItem(dialog, kIdSaverClock1), GetDlgItem(dialog, kIdSaverClock2),
                                GetDlgItem(dialog, kIdSaverClock3)};
        self->FillSlots(radios, days, coins, clocks);
        self->FillSoundRadios(GetDlgItem(dialog, kIdSaverMusicOn), GetDlgItem(dialog, kIdSaverMusicOff),
                              GetDlgItem(dialog, kIdSaverEffectsOn), GetDlgItem(dialog, kIdSaverEffectsOff));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kIdSaverOk) {
            CSaverSettingsDialog* self =
                reinterpret_cast<CSaverSettingsDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
            // The pointer is null until WM_INITDIALOG has stored it, so an earlier command is
            // ignored.
            if (self) self->OnOk(dialog);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK TimeScaleDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    // This dialog is modeless, so it is closed with DestroyWindow, not EndDialog.
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_INITDIALOG: SetDlgItemInt(dialog, kIdTimeScaleEdit, static_cast<UINT>(GetTimeScale()), FALSE); return TRUE;
    // The sender is not checked: any command rereads the field and applies the scale at once, with
    // no OK step.
    case WM_COMMAND: {
        char text[5];  // at most 4 characters
        GetDlgItemTextA(dialog, kIdTimeScaleEdit, text, sizeof(text));
        int value = atoi(text);
        // atoi gives 0 for empty or non-numeric text, so such input becomes 1 and the field is
        // rewritten to show it.
        if (value < 1) {
            value = 1;
            SetDlgItemInt(dialog, kIdTimeScaleEdit, 1, FALSE);
        }
        // Four characters allow up to 9999, which is applied as 1000; the text in the field stays
        // as typed.
        if (value > 1000) value = 1000;
        SetTimeScale(static_cast<float>(value));
        return TRUE;
    }
    default: return FALSE;
    }
}

// Returns without waiting: the dialog is owned by the main window and gets its messages from the
// application's loop. The result is null when creation fails.
HWND CApplication::ShowTimeScaleDialog() {
    RegisterDialogResources();
    HWND dialog = CreateDialogParamA(m_instance, MAKEINTRESOURCEA(kDialogTimeScale), m_window, TimeScaleDialogProc, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    return dialog;
}
