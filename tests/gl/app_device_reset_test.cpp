// A device lost while another program still holds the display: the reset on
// reactivation fails, nothing is restored onto the lost device and the
// program runs on without drawing; the next activation resets it and both
// scenes rebuild.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/app_main_window.h"
#include "tests/support/app_process.h"

TEST(AppDeviceReset, AFailedResetLeavesTheProgramRunningAndRecoversAtTheNextActivation) {
    std::string home = AppMakeTempFolder("kairomi_reset");
    ASSERT_FALSE(home.empty());
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    HWND window = AppMakeMainWindow("reset");
    ASSERT_NE(window, nullptr);
    std::unique_ptr<CApplication> app(new CApplication);
    app->Create(window, GetModuleHandleA(nullptr), kModeApplication, nullptr);
    IDirect3DDevice8* device = app->m_renderDevice.GetDevice();
    ASSERT_NE(device, nullptr);

    DeviceCountingScene* tank = new DeviceCountingScene;
    delete app->m_tankScene;
    app->m_tankScene = tank;
    DeviceCountingScene* current = new DeviceCountingScene;
    delete app->m_currentScene;
    app->m_currentScene = current;
    app->OnActivateApp(window, 1);
    app->RunFrame();
    ASSERT_EQ(current->renders, 1);

    // Lost while inactive, and the display is still held when the program
    // comes back: the reset fails and no scene restores onto the lost device.
    PlatformArmHeldDeviceLoss();
    app->OnActivateApp(window, 0);
    app->OnActivateApp(window, 1);
    EXPECT_EQ(app->IsActive(), 1);
    EXPECT_EQ(tank->restores, 0);
    EXPECT_EQ(current->restores, 0);
    ASSERT_EQ(app->m_renderDevice.GetDevice(), device);
    EXPECT_NE(device->TestCooperativeLevel(), D3D_OK);
    // It keeps running, drawing nothing.
    app->RunFrame();
    app->RunFrame();
    EXPECT_EQ(current->renders, 1);

    // The next activation finds the device lost again and this time resets it.
    app->OnActivateApp(window, 0);
    app->OnActivateApp(window, 1);
    EXPECT_EQ(tank->restores, 1);
    EXPECT_EQ(current->restores, 1);
    ASSERT_NE(app->m_renderDevice.GetDevice(), nullptr);
    EXPECT_EQ(app->m_renderDevice.GetDevice()->TestCooperativeLevel(), D3D_OK);
    app->RunFrame();
    EXPECT_EQ(current->renders, 2);

    app->Shutdown();
    DestroyWindow(window);
    AppRemoveFolder(home);
}
