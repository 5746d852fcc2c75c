/*
 * Points a SceneContext at its owners' objects and walks those objects in a fixed order when the
 * device is lost, restored or given up. The release, restore and free functions keep no state and
 * reach everything through the context, so one order serves any set of owners. SceneObjects is
 * such a set: its constructor points the context, Wire follows once the device exists, and Free
 * ends the run.
 */
#include "app/scene_objects.h"

#include "platform/d3d8.h"

void PointSceneContext(SceneContext& c, CRenderDevice* device, TankRecord* tank, SettingsRecord* settings,
                       PlayStateRecord* playState, CScene** tankScene, int* previousId, CMeshCache* meshCacheA,
                       CMeshCache* meshCacheB, CFishBodyCache* fishBodies, CVertexBufferManager* vertexBuffers1,
                       CVertexBufferManager* vertexBuffers2, CVertexShaderManager* shaders,
                       CTextureManager* interfaceTextures, CTextureManager* tankTextures, CSoundSet* sound,
                       CSaveData* saveData, CFadeOverlay* fadeOverlay, CGlyphText* glyphText,
                       CKeyboardState* keyboard) {
    c.device = device;
    c.tank = tank;
    c.settings = settings;
    c.playState = playState;
    // Address of the owner's field, not the scene itself, so a scene created or replaced later is
    // seen without pointing again.
    c.tankScene = tankScene;
    c.previousId = previousId;
    // The A/B, 1/2 and interface/tank pairs share their types, so swapped arguments would compile
    // unnoticed.
    c.meshCacheA = meshCacheA;
    c.meshCacheB = meshCacheB;
    c.fishBodies = fishBodies;
    c.vertexBuffers1 = vertexBuffers1;
    c.vertexBuffers2 = vertexBuffers2;
    c.shaders = shaders;
    c.interfaceTextures = interfaceTextures;
    c.tankTextures = tankTextures;
    c.sound = sound;
    c.saveData = saveData;
    c.fadeOverlay = fadeOverlay;
    c.glyphText = glyphText;
    c.keyboard = keyboard;
}

void ReleaseSceneDeviceObjects(SceneContext& c) {
    IDirect3DDevice8* device = c.device ? c.device->GetDevice() : nullptr;
    if (!device) return;
    // The device holds a reference to whatever is bound, so a texture or buffer still bound would
    // outlive its manager's release and could make the reset fail.
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    device->SetIndices(nullptr, 0);
    c.tankTextures->ReleaseDeviceTextures();
    c.interfaceTextures->ReleaseDeviceTextures();
    c.meshCacheB->ReleaseDeviceObjects();
    c.meshCacheA->ReleaseDeviceObjects();
    c.fishBodies->ReleaseDeviceObjects();
    c.vertexBuffers2->ReleaseAll();
    c.vertexBuffers1->ReleaseAll();
    c.shaders->DeleteAll(device);
}

void RestoreSceneDeviceObjects(SceneContext& c) {
    if (!c.device) return;
    c.device->GetBackBufferSize(&c.screenWidth, &c.screenHeight);
    IDirect3DDevice8* device = c.device->GetDevice();
    // The texture records hold full paths.
    c.tankTextures->SetFolder("");
    c.interfaceTextures->SetFolder("");
    c.tankTextures->RestoreDeviceTextures(device);
    c.interfaceTextures->RestoreDeviceTextures(device);
    // Meshes keep bare texture pointers, so they reload with their manager.
    c.meshCacheB->ReloadAll(device, c.tankTextures);
    // Cache A goes with the interface textures and cache B with the tank textures; keep the pairs
    // matched.
    c.meshCacheA->ReloadAll(device, c.interfaceTextures);
    c.fishBodies->RestoreDeviceObjects(device, c.tankTextures);
    c.vertexBuffers2->RestoreAll(device);
    c.vertexBuffers1->RestoreAll(device);
    c.shaders->RecreateAll(device);
}

void FreeSceneObjects(SceneContext& c) {
    // The scene goes first, while the managers it points at still hold their objects. Clearing the
    // owner's field keeps a second call from deleting it twice.
    if (c.tankScene && *c.tankScene) {
        delete *c.tankScene;
        *c.tankScene = nullptr;
    }
    if (!c.device) return;
    c.interfaceTextures->FreeAll();
    c.tankTextures->FreeAll();
    c.meshCacheA->FreeAll();
    c.meshCacheB->FreeAll();
    // Takes the device interface, so it must come before the device's Release.
    c.shaders->FreeAll(c.device->GetDevice());
    c.device->Release();
}

SceneObjects::SceneObjects() {
    // The context stores addresses of sibling members, so it is valid only while this object stays
    // where it was built.
    PointSceneContext(context, &renderDevice, &tank, &settings, &playState, &tankScene, &previousId, &meshCacheA,
                      &meshCacheB, &fishBodies, &vertexBuffers1, &vertexBuffers2, &shaders, &interfaceTextures,
                      &tankTextures, &sound, &saveData, &fadeOverlay, &glyphText, &keyboard);
}

void SceneObjects::Wire(HWND window) {
    context.window = window;
    renderDevice.GetBackBufferSize(&context.screenWidth, &context.screenHeight);
}

void SceneObjects::Free() {
    // The context's device is the member wrapper, set even if device creation failed, so the
    // managers are still freed then.
    FreeSceneObjects(context);
    fishBodies.FreeAll();
    vertexBuffers2.FreeAll();
    vertexBuffers1.FreeAll();
}
