// The screen where the user watches and keeps the tank: a thin interface over
// the tank scene with the screen-switch menu bar or, in its place, the care
// menu at the right edge, the fish-count panel at the left, the thermometer
// with the water temperature and the thermostat slider. It alone advances the
// day clock and steps the simulation, and it hides its interface after three
// seconds without mouse input.
#pragma once

#include "app/scene.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "screens/thermostat_slider.h"
#include "ui/care_menu.h"
#include "ui/fish_count_panel.h"
#include "ui/menu_bar.h"
#include "ui/number_display.h"
#include "ui/thermometer_gauge.h"

enum {
    kTankViewIdleMs = 3000,  // without mouse input the interface hides after this
};

// Next scene of each menu-bar entry 0..6 on this screen.
extern const int g_tankViewMenuScenes[7];

class CTankViewScene : public CScene {
public:
    CTankViewScene();
    ~CTankViewScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnRButtonUp(float x, float y, DWORD keys) override;
    void OnRButtonDown(float x, float y, DWORD keys) override;
    void RestoreDevice(IDirect3DDevice8* device, SceneContext* context) override;
    void OnMouseMove(float x, float y, DWORD keys) override;

    void SetAwake(int awake);
    void UpdateTemperatureDisplay();

    int activeMenu;       // 0 the menu bar, 1 the care menu
    int handOverRequest;  // 1 while the current menu closes for the other
    TextureHandle sheetTexture;
    CSprite degreeMark;
    DWORD lastInput;  // frame time of the last mouse input or hide
    int hidden;
    CFishCountPanel countPanel;
    CThermostatSlider slider;
    CThermometerGauge gauge;
    CNumberDisplay temperatureNumber;
    CMenuBar menuBar;
    CCareMenu careMenu;

private:
    // The tank scene, or null while the slot is empty.
    CScene* Tank() const { return m_tankScene ? *m_tankScene : nullptr; }
    IDirect3DDevice8* Device() const;
    // Closes the care menu and asks for the menu bar to take its place.
    void CloseCareMenu(DWORD now);
    // The end of a knob drag writes the knob's value as the heater target.
    void FinishDrag();
};
