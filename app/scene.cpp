/*
 * Gives scenes their common state and default versions of the virtual methods, so a derived scene
 * overrides just what it uses. The application fills a SceneContext, and Init copies shared
 * pointers and the screen size from it into the scene. The event and step methods do nothing by
 * default, while RestoreDevice calls Init again as a virtual method and so reaches a derived Init.
 * A scene signals its end through m_finished and m_nextId, which IsFinished and GetNextScene
 * report.
 */
#include "app/scene.h"

#include <cstring>

#include "platform/win32.h"

SceneContext::SceneContext()
    : window(nullptr),
      screenWidth(0.0f),
      screenHeight(0.0f),
      device(nullptr),
      tank(nullptr),
      settings(nullptr),
      playState(nullptr),
      tankScene(nullptr),
      previousId(nullptr),
      meshCacheA(nullptr),
      meshCacheB(nullptr),
      fishBodies(nullptr),
      vertexBuffers1(nullptr),
      vertexBuffers2(nullptr),
      shaders(nullptr),
      interfaceTextures(nullptr),
      tankTextures(nullptr),
      sound(nullptr),
      saveData(nullptr),
      fadeOverlay(nullptr),
      glyphText(nullptr),
      keyboard(nullptr),
      preGame(0),
      screensaver(0) {
    std::memset(dataFolder, 0, sizeof(dataFolder));
}

// The shared pointers start null so that a scene used before its Init (or
// after a failed one) holds nothing stale.
CScene::CScene()
    : m_window(nullptr),
      m_finished(0),
      m_nextId(0),
      m_screenWidth(0.0f),
      m_screenHeight(0.0f),
      m_tank(nullptr),
      m_settings(nullptr),
      m_playState(nullptr),
      m_tankScene(nullptr),
      m_device(nullptr),
      m_fadeOverlay(nullptr),
      m_glyphText(nullptr),
      m_vertexBuffers1(nullptr),
      m_vertexBuffers2(nullptr),
      m_interfaceTextures(nullptr),
      m_tankTextures(nullptr),
      m_sound(nullptr),
      m_saveData(nullptr),
      m_keyboard(nullptr) {}

// A derived destructor has already run by now, so this calls the base Release.
CScene::~CScene() { CScene::Release(); }

// Copies pointers, not objects, and dereferences the context untested, so it must not be null. The
// data folder, mesh caches, shaders and the two mode flags are among the things not kept; a scene
// that needs them has to take them from the context in its own Init.
int CScene::Init(SceneContext* context) {
    m_window = context->window;
    m_screenWidth = context->screenWidth;
    m_screenHeight = context->screenHeight;
    m_tank = context->tank;
    m_settings = context->settings;
    m_playState = context->playState;
    m_tankScene = context->tankScene;
    m_device = context->device;
    m_fadeOverlay = context->fadeOverlay;
    m_glyphText = context->glyphText;
    m_vertexBuffers1 = context->vertexBuffers1;
    m_vertexBuffers2 = context->vertexBuffers2;
    m_interfaceTextures = context->interfaceTextures;
    m_tankTextures = context->tankTextures;
    m_sound = context->sound;
    m_saveData = context->saveData;
    m_keyboard = context->keyboard;
    // Cleared so that a scene set up again does not report itself done; m_nextId keeps its old
    // value.
    m_finished = 0;
    return 1;
}

void CScene::Release() {}
void CScene::Update() {}
void CScene::Render(IDirect3DDevice8*) {}
void CScene::OnLButtonUp(float, float, DWORD) {}
void CScene::OnLButtonDown(float, float, DWORD) {}
void CScene::OnRButtonUp(float, float, DWORD) {}
void CScene::OnRButtonDown(float, float, DWORD) {}
void CScene::RebuildFish() {}
void CScene::RebuildRocks() {}
void CScene::ApplySetup(int) {}
void CScene::PerformCareAction(int) {}
void CScene::UpdateKeyboardCamera() {}
void CScene::StepFish() {}

// A scene without its own restore is rebuilt whole.
void CScene::RestoreDevice(IDirect3DDevice8*, SceneContext* context) { Init(context); }

void CScene::OnPurchase(DWORD) {}
int CScene::InitHud(SceneContext*) { return 1; }
void CScene::RenderHud(IDirect3DDevice8*) {}
void CScene::StepSimulation(DWORD, int) {}
void CScene::OnSceneChange(int, int, int) {}
void CScene::OnMouseMove(float, float, DWORD) {}
int CScene::IsFinished() { return m_finished; }
int CScene::GetNextScene() { return m_nextId; }
int CScene::GetStatus(int) { return -1; }

// Scales by the back-buffer width without clamping: x = 320 at width 1024 gives 512. Before Init
// the width is 0, and so is the result.
float CScene::ToScreenX(float x) const { return x * m_screenWidth / 640.0f; }

BOOL CScene::GetCursorClientPos(float* x, float* y) const {
    *x = 0.0f;
    *y = 0.0f;
    POINT point;
    BOOL result = GetCursorPos(&point);
    if (result) {
        // Converts in place; a cursor left of or above the client area gives negative values.
        ScreenToClient(m_window, &point);
        *x = (float)point.x;
        *y = (float)point.y;
    }
    return result;
}
