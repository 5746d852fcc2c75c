// Start-up on the real device layer: the default settings give a 640x480
// window, and a device lost while the program was inactive is reset and the
// scenes restored on reactivation. A device lost while another program still
// holds the display: the reset on reactivation fails, nothing is restored onto
// the lost device and the program runs on without drawing; the next activation
// resets it and both scenes rebuild.
// Start-up in the screensaver's settings-dialog and preview modes: the dialog
// runs (non-interactively it shows its controls and presses OK) and the start
// ends with "done"; the preview without a parent to draw into ends at once.
// A small pack that would decode to far more texture memory than any data
// needs: the start fails with the box, quickly and without the memory, and
// stderr names the file and what is wrong with it.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/app_main_window.h"
#include "tests/support/app_process.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_fakes.h"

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

namespace {

HWND MakeWindow(const char* className) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "saver", WS_CAPTION | WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

class AppSaverModes : public ::testing::Test {
protected:
    void SetUp() override {
        home = AppMakeTempFolder("kairomi_saver_modes");
        ASSERT_FALSE(home.empty());
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    void TearDown() override { AppRemoveFolder(home); }
    std::string home;
};

TEST_F(AppSaverModes, SettingsDialogRunsAndTheStartIsDone) {
    HWND window = MakeWindow("AppSaverModesDialog");
    ASSERT_NE(window, nullptr);
    for (int mode : {kModeSaverDialogModal, kModeSaverDialogModeless}) {
        std::unique_ptr<CApplication> app(new CApplication);
        testing::internal::CaptureStderr();
        int result = app->Create(window, GetModuleHandleA(nullptr), mode, nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, kCreateDone) << "mode " << mode;
        EXPECT_NE(err.find("160"), std::string::npos) << "the dialog's controls are listed\n" << err;
        app->Shutdown();
    }
    DestroyWindow(window);
}

TEST_F(AppSaverModes, PreviewWithoutAParentEndsAtOnce) {
    HWND window = MakeWindow("AppSaverModesPreview");
    ASSERT_NE(window, nullptr);
    std::unique_ptr<CApplication> app(new CApplication);
    EXPECT_EQ(app->Create(window, GetModuleHandleA(nullptr), kModeSaverPreview, nullptr), kCreateDone);
    app->Shutdown();
    DestroyWindow(window);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

TEST(ApplicationStart, SmallPackOfHugePicturesFailsTheStartCleanly) {
    const std::string root = AppMakeTempFolder("kairomi_bomb");
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(AppStageProgram(root, "aqua.dat"));
    // Forty entries of one 2 KB one-bit PNG of 4096 x 4096: the packer turns
    // the repeats into a few bytes each.
    const imagefiles::Bytes png =
        imagefiles::Png(4096, 4096, PNG_COLOR_TYPE_GRAY, 1, false, imagefiles::Bytes(4096 * 512, 0));
    std::vector<Media2dPackEntry> entries;
    for (int i = 0; i < 40; ++i) entries.push_back({"bg" + std::to_string(i) + ".png", png});
    const std::string pack = root + "/data/aqua/aqua.dat";
    Media2dWritePacked(pack, Media2dPackContents(entries));
    ASSERT_LT(fs::file_size(pack), 4096u);

    const std::vector<std::string> env = {"XDG_DATA_HOME=" + root + "/home", "XDG_RUNTIME_DIR=" + root + "/run",
                                          "PLATFORM_NONINTERACTIVE=1", "SDL_AUDIODRIVER=dummy",
                                          "SDL_VIDEODRIVER=offscreen"};
    auto start = std::chrono::steady_clock::now();
    AppProcessResult r = RunAppProcess(root + "/kairomi", env, 20000);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);  // the only child this test waits for
    AppRemoveFolder(root);

    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.signaled) << r.output;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("起動に失敗しました"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data/aqua/aqua.dat: texture 0 (bg0.png): image too large for its "),
              std::string::npos)
        << r.output;
    EXPECT_LT(seconds, 5.0);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024);  // kilobytes
}

}  // namespace
