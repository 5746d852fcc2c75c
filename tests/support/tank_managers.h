// The managers and records the application keeps for its scenes, the scene
// context pointed at them as the application points it, and their release
// in the application's order; shared by the tank harness of the tests and
// the full-tank benchmarks. Header only: the benchmarks do not link the test
// support.
#pragma once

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
#include "platform/win32.h"

struct TankManagers {
    HWND window = nullptr;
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
    int previousId = 0;
    CScene* tankScene = nullptr;

    // A borderless window of the size at the desktop's corner, of a class
    // registered under `className`.
    bool OpenWindow(const char* className, const char* title, int w, int h) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        window = CreateWindowExA(0, className, title, WS_POPUP, 0, 0, w, h, nullptr, nullptr, wc.hInstance, nullptr);
        return window != nullptr;
    }

    // The context's window, managers and records, and the back buffer's size.
    void WireContext() {
        SceneContext& c = context;
        c.window = window;
        c.device = &renderDevice;
        c.tank = &tank;
        c.settings = &settings;
        c.playState = &playState;
        c.tankScene = &tankScene;
        c.keyboard = &keyboard;
        c.meshCacheA = &meshCacheA;
        c.meshCacheB = &meshCacheB;
        c.fishBodies = &fishBodies;
        c.vertexBuffers1 = &vertexBuffers1;
        c.vertexBuffers2 = &vertexBuffers2;
        c.shaders = &shaders;
        c.saveData = &saveData;
        c.interfaceTextures = &interfaceTextures;
        c.tankTextures = &tankTextures;
        c.sound = &sound;
        c.previousId = &previousId;
        c.fadeOverlay = &fadeOverlay;
        c.glyphText = &glyphText;
        renderDevice.GetBackBufferSize(&c.screenWidth, &c.screenHeight);
    }

    // The scene, the glyph font when it was loaded, the media, the device
    // and the window.
    void FreeAll(bool glyphLoaded) {
        IDirect3DDevice8* device = renderDevice.GetDevice();
        delete tankScene;
        tankScene = nullptr;
        if (glyphLoaded) ReleaseGlyphFont();
        interfaceTextures.FreeAll();
        tankTextures.FreeAll();
        meshCacheA.FreeAll();
        meshCacheB.FreeAll();
        fishBodies.FreeAll();
        vertexBuffers2.FreeAll();
        vertexBuffers1.FreeAll();
        if (device) shaders.FreeAll(device);
        renderDevice.Release();
        if (window) DestroyWindow(window);
        window = nullptr;
    }
};
