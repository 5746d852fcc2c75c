#include "app/application.h"

#include "app/saver_dialog.h"
#include "app/saver_preview.h"
#include "app/scene_objects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "device/frame_clock.h"
#include "media/transform.h"
#include "platform/d3d8.h"
#include "platform/random.h"
#include "aquarium/tank_scene.h"
#include "platform/win32.h"
#include "screens/encyclopedia_scene.h"
#include "screens/fish_shop_scene.h"
#include "screens/settings_scene.h"
#include "screens/start_menu_scene.h"
#include "screens/tank_setup_scene.h"
#include "screens/tank_view_scene.h"
#include "screens/title_scene.h"

// A static object, so its destructor, and through it Shutdown, also runs at normal program exit,
// whatever Create returned.
CApplication g_app;

namespace {

// Both names end in a backslash because paths are joined with a plain "%s%s": the folder "C:\App\"
// becomes "C:\App\data\" and then "C:\App\data\periphery\".
const char kDataSubfolder[] = "data\\";
const char kInterfaceSubfolder[] = "periphery\\";

// Start-up failures are also named on stderr, beside the message box the
// entry point shows, so a failed start can be told apart from the console.
void ReportStartFailure(const char* what) { std::fprintf(stderr, "kairomi: start-up failed: %s\n", what); }

// The scene context's owner fields, pointed at the application's objects.
void PointContextAtOwners(CApplication& a) {
    PointSceneContext(a.m_sceneContext, &a.m_renderDevice, &a.m_tank, &a.m_settings, &a.m_playState,
                      &a.m_tankScene, &a.m_previousId, &a.m_meshCacheA, &a.m_meshCacheB, &a.m_fishBodies,
                      &a.m_vertexBuffers1, &a.m_vertexBuffers2, &a.m_shaders, &a.m_interfaceTextures,
                      &a.m_tankTextures, &a.m_sound, &a.m_saveData, &a.m_fadeOverlay, &a.m_glyphText,
                      &a.m_keyboard);
}

}  // namespace

// Window messages can reach the handlers before Create has finished, so the null scene pointers
// and zero flags set here are what those handlers test to stay idle. They also let Shutdown run on
// an object that was never started.
CApplication::CApplication()
    : m_window(nullptr),
      m_instance(nullptr),
      m_drawTank(1),
      m_currentId(SceneTitle),
      m_previousId(SceneTitle),
      m_currentScene(nullptr),
      m_tankScene(nullptr),
      m_startCursorX(0),
      m_startCursorY(0),
      m_mouseSlot(0),
      m_mouseHistorySeeded(0),
      m_mouseInClient(0),
      m_fps(0),
      m_windowActive(0),
      m_applicationActive(0),
      m_initialised(0) {
    std::memset(m_executableFolder, 0, sizeof(m_executableFolder));
    std::memset(m_dataFolder, 0, sizeof(m_dataFolder));
    std::memset(m_mouseHistory, 0, sizeof(m_mouseHistory));
    m_fpsText[0] = '\0';
}

CApplication::~CApplication() { Shutdown(); }

int CApplication::Create(HWND window, HINSTANCE instance, int mode, HWND parent) {

    // 1. Folders. A path that does not fit its buffer fails the start.
    m_mouseInClient = 0;
    char module[260];
    DWORD length = GetModuleFileNameA(nullptr, module, sizeof(module));
    if (length == 0 || length >= sizeof(module)) {
        ReportStartFailure("the program's path is too long or cannot be read");
        return kCreateFailed;
    }
    module[length] = '\0';
    char* cut = nullptr;
    for (char* p = module; *p; ++p)
        if (*p == '\\' || *p == '/') cut = p;
    if (cut)
        cut[1] = '\0';
    else
        module[0] = '\0';
    std::memcpy(m_executableFolder, module, std::strlen(module) + 1);
    int n = std::snprintf(m_dataFolder, sizeof(m_dataFolder), "%s%s", m_executableFolder, kDataSubfolder);
    if (n < 0 || (size_t)n >= sizeof(m_dataFolder)) {
        m_dataFolder[0] = '\0';
        ReportStartFailure("the data folder's path is too long");
        return kCreateFailed;
    }

    // 2. Save data and settings.
    m_saveData.Init(m_dataFolder);
    m_saveData.LoadSettings(&m_settings);
    m_window = window;
    m_instance = instance;

    // 3. Direct3D.
    if (!m_renderDevice.Create()) {
        ReportStartFailure("Direct3D cannot be created");
        MessageBoxA(window, "Direct3Dオブジェクトの作成に失敗しました", "エラー", MB_OK);
        return kCreateFailed;
    }

    // 4. Screensaver modes.
    if (mode == kModeScreensaver) {
        m_sceneContext.screensaver = 1;
    } else if (mode == kModeSaverDialogModal || mode == kModeSaverDialogModeless) {
        UINT count = 0;
        m_renderDevice.ListModes(nullptr, &count);
        DisplayModeEntry* list = new (std::nothrow) DisplayModeEntry[count > 0 ? count : 1];
        if (!list) return kCreateFailed;
        m_renderDevice.ListModes(list, &count);
        CSaverSettingsDialog dialog;
        dialog.Open(instance, m_dataFolder, list, count, mode == kModeSaverDialogModal);
        dialog.PumpMessages();
        delete[] list;
        return kCreateDone;
    } else if (mode == kModeSaverPreview) {
        CSaverPreview preview;
        preview.Open(instance, parent, m_dataFolder);
        preview.Run();
        return kCreateDone;
    }
    const int screensaver = m_sceneContext.screensaver;

    // 5. Keyboard, tables, clock.
    m_keyboard.Init();
    BuildTrigTables();
    InitFrameClock();

    // 6.-8. Adapter, device and mode; a stored choice that no longer exists
    // falls back to 640x480 in a window.
    DWORD size = m_settings.GetDisplaySize(screensaver);
    int windowed = screensaver ? 0 : m_settings.windowed;
    if (!m_renderDevice.SelectAdapter(DisplayWidth(size), DisplayHeight(size), m_settings.adapterDescription,
                                      m_settings.deviceType, windowed)) {
        m_settings.displaySize = DEFAULT_DISPLAY_SIZE;
        m_settings.windowed = 1;
        size = DEFAULT_DISPLAY_SIZE;
    }
    m_renderDevice.SetWindowed(windowed);
    m_renderDevice.SelectMode(windowed, size);

    // 9. The device.
    if (!m_renderDevice.CreateOrResetDevice(window)) {
        ReportStartFailure("the Direct3D device cannot be created");
        MessageBoxA(window, "Direct3Dデバイス作成に失敗しました", "エラー", MB_OK);
        return kCreateFailed;
    }

    // 10. The settings take what was chosen.
    DWORD width = 0, height = 0;
    m_renderDevice.GetSelection(&width, &height, m_settings.adapterDescription, &m_settings.deviceType,
                                &m_settings.windowed);
    m_settings.displaySize = PackDisplaySize(width, height);

    // 11. Every later random draw follows from this seed.
    SeedRandom(timeGetTime());
    m_sound.Init(window, m_dataFolder, 1);  // a failure leaves the program silent

    // 12. The scene context.
    SceneContext& c = m_sceneContext;
    PointContextAtOwners(*this);
    c.window = window;
    c.preGame = 1;
    m_renderDevice.GetBackBufferSize(&c.screenWidth, &c.screenHeight);
    std::memcpy(c.dataFolder, m_dataFolder, sizeof(c.dataFolder));

    // 13. Interface media.
    if (!screensaver) {
        IDirect3DDevice8* device = m_renderDevice.GetDevice();
        char folder[260];
        n = std::snprintf(folder, sizeof(folder), "%s%s", m_dataFolder, kInterfaceSubfolder);
        if (n < 0 || (size_t)n >= sizeof(folder)) {
            ReportStartFailure("the interface folder's path is too long");
            return kCreateFailed;
        }
        m_interfaceTextures.SetFolder(folder);
        if (!m_interfaceTextures.AddPack(device, "periphery.dat", 1)) {
            ReportStartFailure("the interface pack periphery.dat cannot be loaded");
            return kCreateFailed;
        }
        if (!LoadGlyphFont(device, &m_interfaceTextures, m_dataFolder)) {
            ReportStartFailure("the glyph font cannot be loaded");
            return kCreateFailed;
        }
        // Without its picture the program still runs, with the quad untextured.
        m_cursor.Load(device, m_renderDevice.IsWindowed(), m_dataFolder, &m_interfaceTextures);
        m_fadeOverlay.Init(c.screenWidth, c.screenHeight, 0, 0.0f, 0, 0);
    }

    // 14. Scene ids.
    m_currentId = SceneTitle;
    m_previousId = SceneTitle;
    m_playState.previousSceneId = SceneTitle;
    m_playState.currentSceneId = SceneTitle;

    // 15. The tank scene lives for the whole run.
    if (!CreateScene(SceneTank, &m_tankScene)) {
        ReportStartFailure("the tank scene cannot be created");
        return kCreateFailed;
    }
    if (!screensaver) m_tankScene->InitHud(&m_sceneContext);

    // 16. The first foreground scene and the exit overlay.
    if (!screensaver) {
        if (!CreateScene(m_currentId, &m_currentScene)) {
            ReportStartFailure("the title scene cannot be created");
            return kCreateFailed;
        }
        m_exitOverlay.Load(m_renderDevice.GetDevice(), c.screenWidth, c.screenHeight, m_dataFolder,
                           &m_vertexBuffers2, &m_interfaceTextures);
    }

    // 17. Running.
    m_initialised = 1;
    GetCursorClient(&m_startCursorX, &m_startCursorY);
    m_renderDevice.SetShowWindow(1);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return kCreateRunning;
}

// Makes the scene for an id, sets sound and play state for it, and runs its Init. The new scene is
// stored in the slot before Init, so after a 0 result the slot can hold a scene that the caller
// must delete. The caller must also have emptied the slot first, since its old value is
// overwritten.
int CApplication::CreateScene(int id, CScene** slot) {
    CScene* scene = nullptr;
    switch (id) {
        case SceneTitle:
            scene = new (std::nothrow) CTitleScene;
            break;
        case SceneStartMenu:
            scene = new (std::nothrow) CStartMenuScene;
            break;
        case SceneSettings:
            scene = new (std::nothrow) CSettingsScene;
            break;
        case SceneFishShop:
            scene = new (std::nothrow) CFishShopScene;
            break;
        case SceneTankSetup:
            scene = new (std::nothrow) CTankSetupScene;
            break;
        case SceneEncyclopedia:
            scene = new (std::nothrow) CEncyclopediaScene;
            break;
        case SceneTank:
            scene = new (std::nothrow) CTankScene;
            break;
        case SceneTankView:
            scene = new (std::nothrow) CTankViewScene;
            m_sceneContext.preGame = 0;
            break;
        default:
            // An unknown id leaves the slot, the sounds and the play state untouched.
            return 0;
    }
    *slot = scene;

    // The bubble sound belongs to the tank view with aeration on, and making another scene stops
    // it. SceneTank does not start the music because the title scene, made right after it, does
    // so.
    if (!m_sceneContext.screensaver) {
        if (id == SceneTankView && m_tank.aeration != 0)
            m_sound.PlayEffect(SoundEffect::Bubble, 1);
        else
            m_sound.StopEffect(SoundEffect::Bubble);
        if (!m_settings.musicOff && id != SceneTank) m_sound.PlayBgm(0, 1);
    } else {
        // The screensaver always shows a default tank.
        m_saveData.LoadSettings(&m_settings);
        // The slot number comes from the settings loaded one line above, so these two calls must
        // keep their order. The aeration test below then reads the copied tank.
        m_saveData.CopySlot(&m_tank, m_settings.saveSlot);
        if (!m_settings.saverMusicOff) m_sound.PlayBgm(0, 1);
        if (!m_settings.saverEffectsOff && m_tank.aeration != 0) m_sound.PlayEffect(SoundEffect::Bubble, 1);
    }

    if (!*slot) return 0;
    // The ids move on before Init, so a scene that reads the play state there finds itself as the
    // current one.
    m_playState.previousSceneId = m_playState.currentSceneId;
    m_playState.currentSceneId = id;
    // The encyclopedia is the one scene shown without the tank behind it.
    m_drawTank = id != SceneEncyclopedia;
    int result = (*slot)->Init(&m_sceneContext);
    // Cleared after Init, so the new scene can still read the request during Init, and the scene
    // after it does not inherit it.
    m_playState.goToToolbar = 0;
    return result;
}

// Scene changes happen here, at the start of a frame, so a scene that reports itself finished is
// deleted outside its own Update and input handlers.
void CApplication::RunFrame() {
    TickFrameClock();
    m_cursor.Follow(m_window);

    // The low bit alone of the result marks a finished scene.
    if (m_currentScene && (m_currentScene->IsFinished() & 1)) {
        int next = m_currentScene->GetNextScene();
        int old = m_currentId;
        // SCENE_PREVIOUS must be resolved before m_previousId is overwritten. If the encyclopedia
        // was opened from the start menu, it leads back to the start menu, and m_previousId then
        // becomes the encyclopedia.
        m_currentId = next == SCENE_PREVIOUS ? m_previousId : next;
        delete m_currentScene;
        m_currentScene = nullptr;
        // Set before CreateScene, because the new scene's Init can read this field through the
        // context.
        m_previousId = old;
        if (!CreateScene(m_currentId, &m_currentScene)) {
            MessageBoxA(m_window, "scene init false", "", MB_OK);
            // A half-built scene is neither updated, drawn nor given input.
            delete m_currentScene;
            m_currentScene = nullptr;
        }
    }
    Update();
    Render();
}

void CApplication::Update() {
    // Cursor position and keyboard are refreshed before the scene's Update, so the scene works
    // with this frame's input. If GetCursorPos fails, the last position stays.
    if (m_currentScene) {
        POINT cursor;
        if (GetCursorPos(&cursor)) {
            ScreenToClient(m_window, &cursor);
            m_playState.cursorX = (float)cursor.x;
            m_playState.cursorY = (float)cursor.y;
        }
        m_keyboard.Poll();
        m_currentScene->Update();
        // A scene may set the flag itself. It is cleared first so that RequestQuit takes its
        // first-request path and builds the overlay; with the flag still set it would post the
        // quit message at once.
        if (m_playState.quitRequest) {
            m_playState.quitRequest = 0;
            RequestQuit();
        }
    }
    if (m_tankScene) m_tankScene->Update();
}

void CApplication::Render() {
    if (!m_applicationActive) return;
    IDirect3DDevice8* device = m_renderDevice.GetDevice();
    // A lost device reports something other than D3D_OK here, and the frame is skipped until the
    // device works again.
    if (!device || !m_tankScene || device->TestCooperativeLevel() != D3D_OK) return;

    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    if (m_drawTank == 1) m_tankScene->Render(device);
    // Clears depth but keeps the colours, so the foreground scene draws over the finished tank
    // picture and is not hidden by the tank's nearer objects.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // While a quit is pending, the overlay takes the place of the foreground scene.
    if (m_currentScene && !m_playState.quitRequest) m_currentScene->Render(device);
    if (m_playState.quitRequest) m_exitOverlay.Draw(device);
    if (m_mouseInClient && !m_sceneContext.screensaver) m_cursor.Draw(device);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Works in two steps: the first call raises the flag and builds the overlay, a call with the flag
// already up ends the message loop.
void CApplication::RequestQuit() {
    if (m_playState.quitRequest) {
        PostQuitMessage(0);
        return;
    }
    m_playState.quitRequest = 1;
    m_drawTank = 1;  // the tank shows behind the overlay, even over the encyclopedia
    m_exitOverlay.Build(m_renderDevice.GetDevice(), m_sceneContext.screenWidth, m_sceneContext.screenHeight);
}

void CApplication::Shutdown() {
    ReleaseGlyphFont();
    if (m_currentScene) {
        delete m_currentScene;
        m_currentScene = nullptr;
    }
    // A start that failed before step 12 has not pointed the context yet.
    PointContextAtOwners(*this);
    FreeSceneObjects(m_sceneContext);
    m_window = nullptr;
    m_instance = nullptr;
    m_initialised = 0;
}

void CApplication::SetFps(int frames) {
    m_fps = frames;
    // The longest result, "-2147483648 fps", is 15 characters and just fits the 16 bytes with its
    // terminator.
    std::snprintf(m_fpsText, sizeof(m_fpsText), "%d fps", frames);
}

// ---- Input ----

void CApplication::OnLButtonDown(HWND, int x, int y, DWORD keys) {
    // While the overlay is up, a left click confirms the quit and reaches no scene.
    if (m_playState.quitRequest) {
        PostQuitMessage(0);
        return;
    }
    // The settings screen's click may change the display size or the window
    // mode; both take effect once the scenes have handled the click.
    DWORD size = m_settings.displaySize;
    int windowed = m_settings.windowed;
    if (m_currentScene) m_currentScene->OnLButtonDown((float)x, (float)y, keys);
    if (m_tankScene) m_tankScene->OnLButtonDown((float)x, (float)y, keys);
    // If both values changed, the size goes first and is applied in the device's old window mode,
    // then SetWindowed switches the mode.
    if (m_settings.displaySize != size) ChangeDisplaySize();
    if (m_settings.windowed != windowed) SetWindowed(m_settings.windowed);
}

void CApplication::OnLButtonUp(HWND, int x, int y, DWORD keys) {
    // A button released while the overlay is up is dropped.
    if (m_playState.quitRequest) return;
    if (m_currentScene) m_currentScene->OnLButtonUp((float)x, (float)y, keys);
    if (m_tankScene) m_tankScene->OnLButtonUp((float)x, (float)y, keys);
}

void CApplication::OnRButtonDown(HWND, int x, int y, DWORD keys) {
    if (m_playState.quitRequest) PostQuitMessage(0);
    if (m_currentScene) m_currentScene->OnRButtonDown((float)x, (float)y, keys);
    if (m_tankScene) m_tankScene->OnRButtonDown((float)x, (float)y, keys);
}

void CApplication::OnRButtonUp(HWND, int x, int y, DWORD keys) {
    if (m_playState.quitRequest) return;
    if (m_currentScene) m_currentScene->OnRButtonUp((float)x, (float)y, keys);
    if (m_tankScene) m_tankScene->OnRButtonUp((float)x, (float)y, keys);
}

// Filters out jitter: a move counts when it lies more than one pixel, on either axis, from at
// least one of the last two positions. The first call fills the history with its own position and
// so returns 0. From 100, a step to x = 101 is ignored, but the next to 102 counts, being two
// pixels from the older entry.
int CApplication::IsRealMouseMove(int x, int y) {
    if (!m_mouseHistorySeeded) {
        for (int i = 0; i < 2; ++i) {
            m_mouseHistory[i][0] = x;
            m_mouseHistory[i][1] = y;
        }
        m_mouseHistorySeeded = 1;
    }
    int moved = 0;
    for (int i = 0; i < 2; ++i)
        if (std::abs(x - m_mouseHistory[i][0]) > 1 || std::abs(y - m_mouseHistory[i][1]) > 1) moved = 1;
    // Ignored positions are stored too, replacing the older entry; the XOR flips the slot between
    // 0 and 1.
    m_mouseHistory[m_mouseSlot][0] = x;
    m_mouseHistory[m_mouseSlot][1] = y;
    m_mouseSlot ^= 1;
    return moved;
}

void CApplication::OnMouseMove(HWND, int x, int y, DWORD keys) {
    if (!m_initialised || m_playState.quitRequest) return;
    // The cursor follows before the filter, so it also tracks one-pixel moves that the scenes do
    // not see.
    m_cursor.Follow(m_window);
    if (!IsRealMouseMove(x, y)) return;
    if (m_sceneContext.screensaver) {
        if (x != m_startCursorX || y != m_startCursorY) RequestQuit();
        return;
    }
    if (m_currentScene) m_currentScene->OnMouseMove((float)x, (float)y, keys);
    // The tank scene gets mouse moves while the tank view is in front; under the other scenes it
    // gets none.
    if (m_currentId == SceneTankView && m_tankScene) m_tankScene->OnMouseMove((float)x, (float)y, keys);
}

void CApplication::OnKeyDown(HWND, WPARAM key, LPARAM) {
    // In the screensaver any key asks to quit, otherwise Escape does. A second such key confirms,
    // since the flag is then up.
    if (m_sceneContext.screensaver || key == VK_ESCAPE) RequestQuit();
}

void CApplication::OnActivate(HWND, int state) {
    if (state == WA_INACTIVE) {
        m_windowActive = 0;
        m_sound.StopBgm();
        m_sound.StopEffectsExcept(-1);
    } else {
        m_windowActive = 1;
        if (!m_settings.musicOff) m_sound.ResumeBgm(1);
        // Restarts the bubbles under the same conditions as CreateScene, and not when they are
        // already playing.
        if (m_tank.aeration != 0 && m_playState.currentSceneId == SceneTankView &&
            !m_sound.IsEffectPlaying(SoundEffect::Bubble))
            m_sound.PlayEffect(SoundEffect::Bubble, 1);
    }
}

void CApplication::OnActivateApp(HWND window, int active) {
    // Stored before the device test, because Render checks it and activation can arrive before a
    // device exists.
    m_applicationActive = active;
    IDirect3DDevice8* device = m_renderDevice.GetDevice();
    if (!device) return;
    if (!active) {
        m_renderDevice.RefreshDesktopSize();
        return;
    }
    // A device lost while another program held the display is noticed here.
    RECT empty = {0, 0, 0, 0};
    // The empty rectangles make this Present a probe whose return code is what matters.
    if (device->Present(&empty, &empty, nullptr, nullptr) == D3DERR_DEVICELOST) {
        InvalidateDeviceObjects();
        // A device that cannot be reset yet (the display is still held) gets
        // nothing restored onto it; it stays lost, so the next activation's
        // probe finds it again and repeats the reset.
        if (m_renderDevice.CreateOrResetDevice(window)) RestoreDeviceObjects();
    }
}

void CApplication::OnSetCursor() {
    if (!m_initialised) return;
    // Removes the system cursor; the device's own cursor is then shown in a window and hidden in
    // full screen.
    SetCursor(nullptr);
    IDirect3DDevice8* device = m_renderDevice.GetDevice();
    if (device && !m_sceneContext.screensaver) device->ShowCursor(m_renderDevice.IsWindowed() ? TRUE : FALSE);
}

// Gives 0, 0 and FALSE when the position cannot be read. Needs m_window to be set.
BOOL CApplication::GetCursorClient(int* x, int* y) const {
    *x = 0;
    *y = 0;
    POINT point;
    BOOL result = GetCursorPos(&point);
    if (result) {
        ScreenToClient(m_window, &point);
        *x = point.x;
        *y = point.y;
    }
    return result;
}

// ---- Device events ----

int CApplication::InvalidateDeviceObjects() {
    if (!m_renderDevice.GetDevice()) return 1;
    // The cursor's surface is no object of the scenes.
    m_cursor.ReleaseSurface();
    ReleaseSceneDeviceObjects(m_sceneContext);
    return 1;
}

int CApplication::RestoreDeviceObjects() {
    RestoreSceneDeviceObjects(m_sceneContext);
    IDirect3DDevice8* device = m_renderDevice.GetDevice();
    m_cursor.Restore(device, m_renderDevice.IsWindowed());
    m_fadeOverlay.Resize(m_sceneContext.screenWidth, m_sceneContext.screenHeight);
    if (m_tankScene) m_tankScene->RestoreDevice(device, &m_sceneContext);
    if (m_currentScene) m_currentScene->RestoreDevice(device, &m_sceneContext);
    m_exitOverlay.Rebuild(m_sceneContext.screenWidth, m_sceneContext.screenHeight);
    return 1;
}

// Switches by recreating the device, where ChangeDisplaySize resets it. When that fails, nothing
// is restored and the result is 0.
int CApplication::SetWindowed(int windowed) {
    m_renderDevice.SetWindowed(windowed);
    InvalidateDeviceObjects();
    if (!m_renderDevice.RecreateDevice()) return 0;
    m_renderDevice.GetBackBufferSize(&m_sceneContext.screenWidth, &m_sceneContext.screenHeight);
    RestoreDeviceObjects();
    return 1;
}

int CApplication::ChangeDisplaySize() {
    int windowed = m_renderDevice.IsWindowed();
    if (windowed) ShowWindow(m_window, SW_HIDE);  // device creation shows it again
    // The mode is chosen before anything is released, so a refused size leaves the device objects
    // as they were.
    if (!m_renderDevice.SelectMode(windowed, m_settings.displaySize)) return 0;
    InvalidateDeviceObjects();
    if (!m_renderDevice.ResetDevice()) return 0;
    m_renderDevice.GetBackBufferSize(&m_sceneContext.screenWidth, &m_sceneContext.screenHeight);
    RestoreDeviceObjects();
    return 1;
}
