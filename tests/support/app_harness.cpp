/*
 * Builds an application whose scene context points at its own members, and empties the thread's
 * message queue. The context stores plain addresses, so it is valid only while the returned
 * application lives.
 */
#include "tests/support/app_harness.h"

#include "platform/win32.h"

namespace apptest {

bool DrainQuit() {
    bool quit = false;
    MSG msg;
    // PeekMessage does not stop at WM_QUIT, so messages queued behind it are removed too.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) quit = true;
    return quit;
}

std::unique_ptr<CApplication> MakeApp() {
    std::unique_ptr<CApplication> app(new CApplication);
    SceneContext& c = app->m_sceneContext;
    c.tank = &app->m_tank;
    c.settings = &app->m_settings;
    c.playState = &app->m_playState;
    c.tankScene = &app->m_tankScene;
    c.previousId = &app->m_previousId;
    c.keyboard = &app->m_keyboard;
    c.device = &app->m_renderDevice;
    c.meshCacheA = &app->m_meshCacheA;
    c.meshCacheB = &app->m_meshCacheB;
    c.fishBodies = &app->m_fishBodies;
    c.vertexBuffers1 = &app->m_vertexBuffers1;
    c.vertexBuffers2 = &app->m_vertexBuffers2;
    c.shaders = &app->m_shaders;
    c.saveData = &app->m_saveData;
    c.interfaceTextures = &app->m_interfaceTextures;
    c.tankTextures = &app->m_tankTextures;
    c.sound = &app->m_sound;
    c.fadeOverlay = &app->m_fadeOverlay;
    c.glyphText = &app->m_glyphText;
    app->m_initialised = 1;
    // A WM_QUIT left by an earlier test would otherwise seem to come from this application.
    DrainQuit();
    return app;
}

}  // namespace apptest
