// Base class of every scene (the screens and the tank behind them) and the
// context block the application hands to every scene's Init and RestoreDevice.
#pragma once

#include "platform/win32_types.h"

struct IDirect3DDevice8;
class CRenderDevice;
class CMeshCache;
class CFishBodyCache;
class CVertexBufferManager;
class CVertexShaderManager;
class CTextureManager;
class CSoundSet;
class CSaveData;
class CFadeOverlay;
class CGlyphText;
class CKeyboardState;
struct TankRecord;
struct SettingsRecord;
struct PlayStateRecord;
class CScene;

// The scene factory's ids. 3 names no scene; -1 is only an answer of
// GetNextScene, meaning the previous scene.
enum SceneId {
    SceneTitle = 0,
    SceneStartMenu = 1,
    SceneSettings = 2,
    SceneFishShop = 4,
    SceneTankSetup = 5,
    SceneEncyclopedia = 6,
    SceneTank = 7,
    SceneTankView = 8,
};

#define SCENE_PREVIOUS (-1)

// Shared pointers and flags, filled once by the application, which owns every
// object pointed to.
struct SceneContext {
    HWND window;
    char dataFolder[260];  // ends in a backslash
    float screenWidth;     // back-buffer size, rewritten after every device reset
    float screenHeight;
    CRenderDevice* device;
    TankRecord* tank;
    SettingsRecord* settings;
    PlayStateRecord* playState;
    CScene** tankScene;  // the application's tank-scene field
    int* previousId;     // the application's previous scene id
    CMeshCache* meshCacheA;
    CMeshCache* meshCacheB;
    CFishBodyCache* fishBodies;
    CVertexBufferManager* vertexBuffers1;
    CVertexBufferManager* vertexBuffers2;
    CVertexShaderManager* shaders;
    CTextureManager* interfaceTextures;  // manager A
    CTextureManager* tankTextures;       // manager B
    CSoundSet* sound;
    CSaveData* saveData;
    CFadeOverlay* fadeOverlay;
    CGlyphText* glyphText;
    CKeyboardState* keyboard;
    int preGame;      // 1 until the tank view is first created
    int screensaver;  // 1 in screensaver mode

    SceneContext();
};

class CScene {
public:
    CScene();
    virtual ~CScene();                                             // 0
    virtual int Init(SceneContext* context);                       // 1
    virtual void Release();                                        // 2
    virtual void Update();                                         // 3
    virtual void Render(IDirect3DDevice8* device);                 // 4
    virtual void OnLButtonUp(float x, float y, DWORD keys);        // 5
    virtual void OnLButtonDown(float x, float y, DWORD keys);      // 6
    virtual void OnRButtonUp(float x, float y, DWORD keys);        // 7
    virtual void OnRButtonDown(float x, float y, DWORD keys);      // 8
    virtual void RebuildFish();                                    // 9
    virtual void RebuildRocks();                                   // 10
    virtual void ApplySetup(int value);                            // 11
    virtual void PerformCareAction(int action);                    // 12
    virtual void UpdateKeyboardCamera();                           // 13
    virtual void StepFish();                                       // 14
    virtual void RestoreDevice(IDirect3DDevice8* device, SceneContext* context);  // 15
    virtual void OnPurchase(DWORD frameTime);                      // 16
    virtual int InitHud(SceneContext* context);                    // 17
    virtual void RenderHud(IDirect3DDevice8* device);              // 18
    virtual void StepSimulation(DWORD frameTime, int active);      // 19
    virtual void OnSceneChange(int sceneId, int entering, int changed);  // 20
    virtual void OnMouseMove(float x, float y, DWORD keys);        // 21
    virtual int IsFinished();                                      // 22
    virtual int GetNextScene();                                    // 23
    virtual int GetStatus(int value);                              // 24

    // x in 640-wide layout units -> back-buffer pixels.
    float ToScreenX(float x) const;
    // Cursor position in the scene window's client pixels; both 0 and the
    // result 0 when the position cannot be read.
    BOOL GetCursorClientPos(float* x, float* y) const;

protected:
    HWND m_window;
    int m_finished;  // bit 0: done, create the next scene
    int m_nextId;    // SceneId, or SCENE_PREVIOUS
    float m_screenWidth;
    float m_screenHeight;
    TankRecord* m_tank;
    SettingsRecord* m_settings;
    PlayStateRecord* m_playState;
    CScene** m_tankScene;
    CRenderDevice* m_device;
    CFadeOverlay* m_fadeOverlay;
    CGlyphText* m_glyphText;
    CVertexBufferManager* m_vertexBuffers1;
    CVertexBufferManager* m_vertexBuffers2;
    CTextureManager* m_interfaceTextures;
    CTextureManager* m_tankTextures;
    CSoundSet* m_sound;
    CSaveData* m_saveData;
    CKeyboardState* m_keyboard;
};
