// The settings screen, drawn over the tank: six page tabs at the left edge for
// the message board, the music, the save data, the display size, the window
// mode and the simulation. Four pages hold an on/off switch whose value rests
// beside the tab; the display-size page slides a panel open with the list of
// sizes; the save-data page shows the three save slots. Every choice is
// written into the live settings at once and never undone.
#pragma once

#include "app/scene.h"
#include "media/corner_button.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "ui/display_mode_list.h"
#include "ui/menu_bar.h"
#include "ui/number_display.h"
#include "ui/on_off_switch.h"
#include "ui/save_slot_panel.h"
#include "ui/screen_bands.h"
#include "ui/sliding_panel.h"
#include "ui/tab_button.h"
#include "ui/title_label.h"

// Pages by tab.
enum SettingsPage {
    SettingsPageMessageBoard = 0,
    SettingsPageMusic = 1,
    SettingsPageSaveData = 2,
    SettingsPageDisplaySize = 3,
    SettingsPageWindowMode = 4,
    SettingsPageSimulation = 5,
    SettingsPageNone = 6,
};

enum {
    kSettingsFlagDisplayPage = 1,  // the display-size page is open
    kSettingsFlagSwitchPage = 4,   // a switch page is open
};

// The back button's face colour, then its hovered face and glow.
extern const DWORD g_settingsBackButtonColors[2];

class CSettingsScene : public CScene {
public:
    enum { kTabCount = 6, kSwitchCount = 4, kSlotPanelCount = 3 };

    CSettingsScene();
    ~CSettingsScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void RestoreDevice(IDirect3DDevice8* device, SceneContext* context) override;
    void OnMouseMove(float x, float y, DWORD keys) override;

    // Closes the open page's widget and opens page p's (0..5, 6 none).
    void OpenPage(int p);

    // The switch of a page, or null for pages 2, 3 and 6.
    COnOffSwitch* SwitchOf(int page);
    int GetOpenPage() const { return openPage; }
    int GetHoveredTab() const { return hoveredTab; }
    int GetFlags() const { return flags; }

    IDirect3DTexture8* emptyTexture;  // where the handles point before Init
    TextureHandle sheet00;
    TextureHandle sheet04;
    int hoveredTab;  // 0..5, 6 none
    int openPage;    // SettingsPage
    int flags;
    int preGame;  // the context's pre-game flag at Init

    CTitleLabel titleLabel;
    CScreenBands bands;
    CSlidingPanel slidingPanel;
    CSaveSlotPanel slotPanels[kSlotPanelCount];
    COnOffSwitch switches[kSwitchCount];  // message board, music, window mode, simulation
    CDisplaySizeReadout readout;
    CTabButton tabs[kTabCount];
    CSprite captions[kTabCount];
    CMenuBar menuBar;
    CCornerButton backButton;
    CDisplayModeList modeList;

private:
    // The settings field a switch page writes.
    int* FieldOf(int page);
};
