// A tank scene on the real offscreen device with the managers, records and
// scene context of SceneObjects, the frame clock driven by hand, and the
// device-loss pass through the application's own release and restore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/scene_objects.h"
#include "platform/win32_types.h"

class CTankScene;

class TankHarness : public SceneObjects {
public:
    TankHarness();
    ~TankHarness();

    // Window and device of the size, the context, the interface pack and the
    // glyph font from the sample data. The data folder the tank reads may be
    // another one (ending in a separator). False on any failure.
    bool Open(int width, int height, const std::string& tankDataFolder = std::string());
    // A new tank scene in the tank-scene slot; its Init result.
    int CreateTank();
    CTankScene* Tank() const;

    // The frame clock moves on by ms; in the tank view the view's step
    // (StepSimulation with active 1) runs first, then the tank's Update.
    void Frame(DWORD ms, bool tankView = false);
    // Clear, the tank's Render, the HUD; then the back buffer is read.
    void Draw(std::vector<uint32_t>* pixels);
    // Simulated loss found by the activation probe, then the release and
    // restore passes of the application.
    bool LoseAndRestoreDevice();
    // The application's display-size change to a mode the device lists: the
    // device objects are released and restored around the reset; width and
    // height become the new back buffer's (a window never outgrows the
    // desktop). False when the mode or the reset fails.
    bool ChangeSize(int newWidth, int newHeight);

    IDirect3DDevice8* Device() const { return renderDevice.GetDevice(); }

    HWND window;
    int width;
    int height;
    bool glyphLoaded;

private:
    void ReleaseDeviceObjects();
    bool RestoreDeviceObjects();
};

// Copies the sample data folder into a fresh temporary folder; its path with
// a trailing separator, or "" on failure.
std::string TankCopySampleData();
void TankRemoveFolder(const std::string& folder);
