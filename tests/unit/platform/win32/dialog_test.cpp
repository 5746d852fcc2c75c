// The dialog engine's keyboard, on the screensaver settings dialog, as the
// system's dialog manager treats keys: an open drop-down list takes Esc
// first, Esc is the cancel command (which that dialog ignores: OK is its only
// way out), a close that a window manager offers anyway takes that way out,
// Tab walks the controls that take the keyboard, Space presses the focused
// one and Enter the default button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/saver_dialog.h"
#include "platform/win32.h"
#include "resources/dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PLATFORM_NONINTERACTIVE", "1", 1);
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        testing::internal::CaptureStderr();
        ASSERT_EQ(dialog.Open(nullptr, "/tmp/", kModes, 3, 0), 1);
        window = reinterpret_cast<HWND>(dialog.GetWindowWord());
        ASSERT_TRUE(IsWindow(window));
    }
    void TearDown() override {
        // The press a dialog without a user gets is still queued.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        testing::internal::GetCapturedStderr();
    }
    void Key(WPARAM key) { SendMessageA(window, WM_KEYDOWN, key, 0); }
    void Click(int x, int y) { SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    LRESULT Selection() { return SendDlgItemMessageA(window, kIdSaverSizeList, CB_GETCURSEL, 0, 0); }

    static constexpr DisplayModeEntry kModes[3] = {{640, 480, 0}, {800, 600, 0}, {1024, 768, 0}};
    TempFolder home{"dialog_keys"};
    CSaverSettingsDialog dialog;
    HWND window = nullptr;
};

constexpr DisplayModeEntry DialogKeysTest::kModes[3];

TEST_F(DialogKeysTest, EscClosesTheOpenListFirstAndOtherwiseLeavesTheDialogOpen) {
    ASSERT_EQ(Selection(), 0);
    Key(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(window)) << "Esc is the cancel command, which this dialog ignores";

    Click(150, 22);  // opens the size list
    Key(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(window));
    Click(150, 77);  // where the list's third row was: now the dialog's face
    EXPECT_EQ(Selection(), 0) << "the list was still open after Esc";
    Click(150, 22);
    Click(150, 77);  // the list opens again and takes the click
    EXPECT_EQ(Selection(), 2);
}

TEST_F(DialogKeysTest, TabWalksTheEnabledControlsAndSpacePressesTheFocusedOne) {
    // The keyboard starts at the size list; the slot radios are disabled.
    Key(VK_TAB);  // music ON
    Key(VK_TAB);  // music OFF
    Key(VK_SPACE);
    EXPECT_EQ(IsDlgButtonChecked(window, kIdSaverMusicOff), 1u);
    EXPECT_EQ(IsDlgButtonChecked(window, kIdSaverMusicOn), 0u);
    EXPECT_EQ(IsDlgButtonChecked(window, kIdSaverEffectsOff), 0u);
    Key(VK_TAB);  // effects ON
    Key(VK_TAB);  // effects OFF
    Key(VK_TAB);  // OK
    Key(VK_SPACE);
    EXPECT_FALSE(IsWindow(window)) << "Space on OK";
    EXPECT_EQ(dialog.GetWindowWord(), 0u);
    EXPECT_EQ(dialog.GetSettings().saverMusicOff, 1);
    EXPECT_EQ(dialog.GetSettings().saverEffectsOff, 0);
}

TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonWhereverTheKeyboardIs) {
    Key(VK_TAB);  // music ON
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.GetWindowWord(), 0u);
}

TEST_F(DialogKeysTest, ACloseTheDesktopOffersTakesTheOnlyWayOut) {
    Key(VK_TAB);  // music ON
    Key(VK_TAB);  // music OFF
    Key(VK_SPACE);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window)) << "the close did nothing";
    EXPECT_EQ(dialog.GetWindowWord(), 0u);
    EXPECT_EQ(dialog.GetSettings().saverMusicOff, 1) << "closed as OK closes it";
}

}  // namespace
