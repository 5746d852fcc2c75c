// Start-up on the real device layer: the default settings give a 640x480
// window, and a device lost while the program was inactive is reset and the
// scenes restored on reactivation.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/win32.h"
#include "tests/support/app_main_window.h"
#include "tests/support/app_process.h"

TEST(AppCreate, DefaultWindowAndDeviceLossOnReactivation) {
    // Read by the device layer at its first use: the next activation probe
    // reports a lost device.
    setenv("PLATFORM_SIMULATE_DEVICE_LOSS", "1", 1);
    // The save folders go to a private app-data folder.
    std::string home = AppMakeTempFolder("kairomi_create");
    ASSERT_FALSE(home.empty());
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    HWND window = AppMakeMainWindow("create");
    ASSERT_NE(window, nullptr);
    std::unique_ptr<CApplication> app(new CApplication);
    app->Create(window, GetModuleHandleA(nullptr), kModeApplication, nullptr);

    // Whatever media the run has, the device part of start-up has been done.
    IDirect3DDevice8* device = app->m_renderDevice.GetDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(app->m_settings.displaySize, 0x028001E0u);
    EXPECT_EQ(app->m_settings.windowed, 1);
    EXPECT_EQ(app->m_settings.deviceType, (int)D3DDEVTYPE_HAL);
    EXPECT_NE(app->m_settings.adapterDescription[0], '\0');
    EXPECT_FLOAT_EQ(app->m_sceneContext.screenWidth, 640.0f);
    EXPECT_FLOAT_EQ(app->m_sceneContext.screenHeight, 480.0f);
    EXPECT_EQ(app->m_sceneContext.device, &app->m_renderDevice);
    EXPECT_EQ(app->m_sceneContext.tankScene, &app->m_tankScene);
    EXPECT_EQ(app->m_sceneContext.preGame, 1);
    UINT count = 0;
    EXPECT_GT(app->m_renderDevice.ListModes(nullptr, &count), 0u);  // the settings' size list is not empty

    // Reactivation probes the device; the loss is met with a reset and both
    // scenes rebuild their device state.
    if (!app->m_tankScene) app->m_tankScene = new DeviceCountingScene;
    DeviceCountingScene* current = new DeviceCountingScene;
    delete app->m_currentScene;
    app->m_currentScene = current;
    app->OnActivateApp(window, 0);
    EXPECT_EQ(app->IsActive(), 0);
    app->OnActivateApp(window, 1);
    EXPECT_EQ(app->IsActive(), 1);
    EXPECT_EQ(current->restores, 1);
    ASSERT_NE(app->m_renderDevice.GetDevice(), nullptr);
    EXPECT_EQ(app->m_renderDevice.GetDevice()->TestCooperativeLevel(), D3D_OK);
    // The next reactivation finds nothing lost.
    app->OnActivateApp(window, 0);
    app->OnActivateApp(window, 1);
    EXPECT_EQ(current->restores, 1);

    app->Shutdown();
    EXPECT_EQ(app->m_renderDevice.GetDevice(), nullptr);
    DestroyWindow(window);
    AppRemoveFolder(home);
}
