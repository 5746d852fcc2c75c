// Start-up in the screensaver's settings-dialog and preview modes: the dialog
// runs (non-interactively it shows its controls and presses OK) and the start
// ends with "done"; the preview without a parent to draw into ends at once.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/win32.h"
#include "tests/support/app_process.h"

namespace {

HWND MakeWindow(const char* className) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    // The two tests pass different class names, so neither registers a class the other has already
    // registered in this process.
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "saver", WS_CAPTION | WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

class AppSaverModes : public ::testing::Test {
protected:
    void SetUp() override {
        home = AppMakeTempFolder("kairomi_saver_modes");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test starts without
        // a private folder.
        ASSERT_FALSE(home.empty());
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    void TearDown() override { AppRemoveFolder(home); }
    std::string home;
};

TEST_F(AppSaverModes, SettingsDialogRunsAndTheStartIsDone) {
    HWND window = MakeWindow("AppSaverModesDialog");
    ASSERT_NE(window, nullptr);
    // Both modes share one window, but each gets a new application, so no state carries over from
    // the first start.
    for (int mode : {kModeSaverDialogModal, kModeSaverDialogModeless}) {
        std::unique_ptr<CApplication> app(new CApplication);
        // Capture has to begin before Create, which runs the dialog, and ends before the checks so
        // that the text can be searched.
        testing::internal::CaptureStderr();
        int result = app->Create(window, GetModuleHandleA(nullptr), mode, nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, kCreateDone) << "mode " << mode;
        EXPECT_NE(err.find("160"), std::string::npos) << "the dialog's controls are listed\n" << err;
        // Shut down while the window still exists; it is destroyed after both modes have run.
        app->Shutdown();
    }
    DestroyWindow(window);
}

TEST_F(AppSaverModes, PreviewWithoutAParentEndsAtOnce) {
    HWND window = MakeWindow("AppSaverModesPreview");
    ASSERT_NE(window, nullptr);
    std::unique_ptr<CApplication> app(new CApplication);
    // The last argument is null, so the preview has no parent, and the start must still report
    // kCreateDone.
    EXPECT_EQ(app->Create(window, GetModuleHandleA(nullptr), kModeSaverPreview, nullptr), kCreateDone);
    app->Shutdown();
    DestroyWindow(window);
}

}  // namespace
