// The application object: owns the window handles and folders, the device
// framework, the shared records, the media caches and managers, the scenes
// and the quit state; runs start-up, the scene factory, one frame and the
// input, activation and device events of the main window.
#pragma once

#include "app/records.h"
#include "app/save_data.h"
#include "app/scene.h"
#include "device/keyboard_state.h"
#include "device/render_device.h"
#include "media/exit_overlay.h"
#include "media/fade_overlay.h"
#include "media/fish_body_cache.h"
#include "media/glyph_text.h"
#include "media/mesh_cache.h"
#include "media/mouse_cursor.h"
#include "media/sound_set.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"
#include "platform/win32_types.h"

// Start-up modes of Create: 0 the plain application, 1 the screensaver, 2 and
// 3 the screensaver settings dialog (modal, modeless), 4 the preview.
enum {
    kModeApplication = 0,
    kModeScreensaver = 1,
    kModeSaverDialogModal = 2,
    kModeSaverDialogModeless = 3,
    kModeSaverPreview = 4,
};

// Results of Create.
enum {
    kCreateFailed = 0,
    kCreateRunning = 1,
    kCreateDone = 2,  // a screensaver dialog or preview has run
};

class CApplication {
public:
    CApplication();
    ~CApplication();

    int Create(HWND window, HINSTANCE instance, int mode, HWND parent);
    int CreateScene(int id, CScene** slot);
    void RunFrame();
    void Update();
    void Render();
    void RequestQuit();
    void Shutdown();
    void SetFps(int frames);
    int IsActive() const { return m_applicationActive; }
    // The time-scale dialog, modeless and owned by the main window; nothing
    // in the program opens it. Returns the dialog, or null.
    HWND ShowTimeScaleDialog();

    // Input, activation and device events of the main window.
    void OnLButtonDown(HWND window, int x, int y, DWORD keys);
    void OnLButtonUp(HWND window, int x, int y, DWORD keys);
    void OnRButtonDown(HWND window, int x, int y, DWORD keys);
    void OnRButtonUp(HWND window, int x, int y, DWORD keys);
    void OnMouseMove(HWND window, int x, int y, DWORD keys);
    void SetMouseInClient(int flag) { m_mouseInClient = flag; }
    void OnKeyDown(HWND window, WPARAM key, LPARAM lParam);
    void OnActivate(HWND window, int state);
    void OnActivateApp(HWND window, int active);
    void OnSetCursor();
    int IsRealMouseMove(int x, int y);
    BOOL GetCursorClient(int* x, int* y) const;
    int InvalidateDeviceObjects();
    int RestoreDeviceObjects();
    int SetWindowed(int windowed);
    int ChangeDisplaySize();

    // Fields in the order of the design.
    HWND m_window;
    HINSTANCE m_instance;
    char m_executableFolder[260];  // ends in a backslash
    char m_dataFolder[260];        // executable folder + "data\"
    CRenderDevice m_renderDevice;
    TankRecord m_tank;
    SettingsRecord m_settings;
    PlayStateRecord m_playState;
    CTextureManager m_interfaceTextures;  // manager A: periphery.dat, glyph atlas, cursor, exit overlay
    CTextureManager m_tankTextures;       // manager B: the tank's packs and images
    CMeshCache m_meshCacheA;              // reloaded with the interface textures
    CMeshCache m_meshCacheB;              // reloaded with the tank textures
    CFishBodyCache m_fishBodies;
    CVertexBufferManager m_vertexBuffers2;
    CVertexBufferManager m_vertexBuffers1;
    CVertexShaderManager m_shaders;
    CSoundSet m_sound;
    CFadeOverlay m_fadeOverlay;
    CKeyboardState m_keyboard;
    CGlyphText m_glyphText;
    SceneContext m_sceneContext;
    CSaveData m_saveData;
    int m_drawTank;
    int m_currentId;
    int m_previousId;
    CScene* m_currentScene;  // owned; null in screensaver mode
    CScene* m_tankScene;     // owned, created once
    int m_startCursorX;
    int m_startCursorY;
    int m_mouseHistory[2][2];  // the mouse-move filter's last two positions
    int m_mouseSlot;
    int m_mouseHistorySeeded;
    CMouseCursor m_cursor;
    CConfirmBox m_confirmBox;  // constructed and destroyed only
    CExitOverlay m_exitOverlay;
    int m_mouseInClient;
    int m_fps;
    char m_fpsText[16];
    int m_windowActive;
    int m_applicationActive;  // 0 until the first activation
    int m_initialised;
};

extern CApplication g_app;
