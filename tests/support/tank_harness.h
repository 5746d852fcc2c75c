// A tank scene on the real offscreen device with the managers, records and
// scene context built the way the application builds them, the frame clock
// driven by hand, and the application's device-loss pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/records.h"
#include "app/save_data.h"
#include "app/scene.h"
#include "device/keyboard_state.h"
#include "device/render_device.h"
#include "media/fade_overlay.h"
#include "media/fish_body_cache.h"
#include "media/glyph_text.h"
#include "media/mesh_cache.h"
#include "media/sound_set.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"

class CTankScene;

class TankHarness {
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

    IDirect3DDevice8* Device() const { return renderDevice.GetDevice(); }

    HWND window;
    int width;
    int height;
    CRenderDevice renderDevice;
    TankRecord tank;
    SettingsRecord settings;
    PlayStateRecord playState;
    CTextureManager interfaceTextures;
    CTextureManager tankTextures;
    CMeshCache meshCacheA;
    CMeshCache meshCacheB;
    CFishBodyCache fishBodies;
    CVertexBufferManager vertexBuffers2;
    CVertexBufferManager vertexBuffers1;
    CVertexShaderManager shaders;
    CSoundSet sound;
    CFadeOverlay fadeOverlay;
    CKeyboardState keyboard;
    CGlyphText glyphText;
    SceneContext context;
    CSaveData saveData;
    int previousId;
    CScene* tankScene;
    bool glyphLoaded;
};

// Copies the sample data folder into a fresh temporary folder; its path with
// a trailing separator, or "" on failure.
std::string TankCopySampleData();
void TankRemoveFolder(const std::string& folder);
