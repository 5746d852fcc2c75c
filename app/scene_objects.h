// The objects every scene reaches through the scene context, and the one
// order in which they are pointed at, released and restored around a device
// reset, and freed. The application keeps its own owners; SceneObjects holds
// a set of them for a tank run outside the application (the test harness,
// the benchmarks).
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

// Points the context's owner fields at the given objects; window, sizes,
// data folder and flags are left to the caller.
void PointSceneContext(SceneContext& c, CRenderDevice* device, TankRecord* tank, SettingsRecord* settings,
                       PlayStateRecord* playState, CScene** tankScene, int* previousId, CMeshCache* meshCacheA,
                       CMeshCache* meshCacheB, CFishBodyCache* fishBodies, CVertexBufferManager* vertexBuffers1,
                       CVertexBufferManager* vertexBuffers2, CVertexShaderManager* shaders,
                       CTextureManager* interfaceTextures, CTextureManager* tankTextures, CSoundSet* sound,
                       CSaveData* saveData, CFadeOverlay* fadeOverlay, CGlyphText* glyphText,
                       CKeyboardState* keyboard);

// Device lost or about to be reset: unbinds what the device holds, then the
// textures, meshes, fish bodies, vertex buffers and shaders give up their
// device objects (records stay). Nothing without a device.
void ReleaseSceneDeviceObjects(SceneContext& c);
// After a reset: the back-buffer size, then the same objects made again in
// the order they depend on each other (meshes and fish bodies take their
// textures from the managers). The scenes' own RestoreDevice comes after.
void RestoreSceneDeviceObjects(SceneContext& c);
// The end of a run: the tank scene, the texture managers, the mesh caches,
// the shaders and the device. Fish bodies and vertex buffers are left to
// their owners' destruction (a release after the device has gone only
// frees memory).
void FreeSceneObjects(SceneContext& c);

struct SceneObjects {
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

    // The context points at these objects from the start, so that Free
    // reaches them whatever step of a set-up failed.
    SceneObjects();
    // The context's window and the back buffer's size, once the device is there.
    void Wire(HWND window);
    // FreeSceneObjects, then the fish bodies and vertex buffers as well, so
    // that a run leaves nothing behind.
    void Free();
};
