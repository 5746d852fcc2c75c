// The screensaver settings dialog and the time-scale dialog, run without a
// user: the engine prints the controls after WM_INITDIALOG and presses OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/saver_dialog.h"
#include "device/frame_clock.h"
#include "platform/dialogs.h"
#include "platform/win32.h"
#include "resources/dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

// Both variables have to be set before a dialog is created: one makes the engine press OK by
// itself, the other keeps the user's own saved data out of the tests. The folder is a member, so
// it exists before SetUp() asks for its path.
class SaverDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PLATFORM_NONINTERACTIVE", "1", 1);
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    }
    TempFolder home{"saver_dialog"};
};

// A plain substring search, so a line given here may stop early and still match a longer line of
// the dump.
bool Has(const std::string& dump, const std::string& line) { return dump.find(line) != std::string::npos; }

// The order matters: the click test picks the third row and expects 1024 x 768.
const DisplayModeEntry kModes[] = {{640, 480, 0}, {800, 600, 0}, {1024, 768, 0}};

// The stored size, 640 x 480 by default, is selected wherever it stands in the list. If it is
// missing, the first entry is selected and OK stores that one, so {1024 x 768, 800 x 600} changes
// the setting to 1024 x 768. With no modes the selection is -1 and OK leaves the stored size as it
// was.
TEST_F(SaverDialogTest, ModalDialogShowsTheSettingsAndOkWritesThemBack) {
    struct Case {
        const char* name;
        std::vector<DisplayModeEntry> modes;
        const char* sizeList;  // the dump of the size list
        // Width in the high 16 bits, height in the low 16.
        DWORD sizeAfterOk;
    };
    const Case cases[] = {
        {"defaults in the list", {kModes[0], kModes[1], kModes[2]},
         "control 1035 combobox enabled=1 selection=0 items=3 [\"640 x 480\" 0] [\"800 x 600\" 1] "
         "[\"1024 x 768\" 2]",
         (640u << 16) | 480u},
        {"size not in the list", {kModes[2], kModes[1]},
         "control 1035 combobox enabled=1 selection=0 items=2 [\"1024 x 768\" 0] [\"800 x 600\" 1]",
         (1024u << 16) | 768u},
        {"640x480 later in the list", {kModes[1], kModes[0]},
         "control 1035 combobox enabled=1 selection=1 items=2 [\"800 x 600\" 0] [\"640 x 480\" 1]",
         (640u << 16) | 480u},
        {"no modes", {}, "control 1035 combobox enabled=1 selection=-1 items=0", (640u << 16) | 480u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSaverSettingsDialog dialog;
        testing::internal::CaptureStderr();
        // The last argument, 1, asks for the modal form: Open() returns after OK has closed the
        // dialog, so the capture has to surround this call to hold the whole dump.
        int opened = dialog.Open(nullptr, "/tmp/", c.modes.data(), static_cast<UINT>(c.modes.size()), 1);
        std::string dump = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, 1);
        // After a modal run this word is 1, not a window handle; in the modeless form it holds the
        // handle, and 0 once the dialog is gone.
        EXPECT_EQ(dialog.GetWindowWord(), 1u);
        EXPECT_TRUE(Has(dump, "dialog 160 \"スクリーンセーバ設定\"")) << dump;
        EXPECT_TRUE(Has(dump, c.sizeList)) << dump;
        // The data folder is new and holds no save, so these radios are disabled and the texts
        // below show dashes.
        for (int id : {1064, 1065, 1066}) {
            EXPECT_TRUE(Has(dump, "control " + std::to_string(id) + " radio enabled=0 checked=0")) << dump;
        }
        for (int id : {1067, 1069, 1070, 1073, 1074, 1075}) {
            EXPECT_TRUE(Has(dump, "control " + std::to_string(id) + " static enabled=1 text=\"－－－\"")) << dump;
        }
        for (int id : {1079, 1080, 1081}) {
            EXPECT_TRUE(Has(dump, "control " + std::to_string(id) + " static enabled=1 text=\"－－：－－\"")) << dump;
        }
        EXPECT_TRUE(Has(dump, "control 1082 radio enabled=1 checked=1")) << dump;
        EXPECT_TRUE(Has(dump, "control 1083 radio enabled=1 checked=0")) << dump;
        EXPECT_TRUE(Has(dump, "control 1090 radio enabled=1 checked=1")) << dump;
        EXPECT_TRUE(Has(dump, "control 1091 radio enabled=1 checked=0")) << dump;
        EXPECT_TRUE(Has(dump, "dialog 160: pressing 1032")) << dump;
        EXPECT_FALSE(Has(dump, "still open")) << dump;

        const SettingsRecord& s = dialog.GetSettings();
        EXPECT_EQ(s.saverSize, c.sizeAfterOk);
        // No slot radio is checked, and OK then leaves the slot at its default of 0.
        EXPECT_EQ(s.saveSlot, 0);
        EXPECT_EQ(s.saverMusicOff, 0);
        EXPECT_EQ(s.saverEffectsOff, 0);
    }
}

// Clicks reach the controls; OK in the modeless dialog destroys it and ends
// the message loop.
TEST_F(SaverDialogTest, ModelessDialogTakesClicksAndClosesOnOk) {
    CSaverSettingsDialog dialog;
    testing::internal::CaptureStderr();
    ASSERT_EQ(dialog.Open(nullptr, "/tmp/", kModes, 3, 0), 1);
    HWND window = reinterpret_cast<HWND>(dialog.GetWindowWord());
    ASSERT_TRUE(IsWindow(window));
    // 9-point font: 6 x 13 base units, so a dialog unit is 1.5 x 1.625 pixels.
    auto click = [&](int x, int y) { SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); };
    click(110, 220);  // "OFF" of the music
    click(250, 220);  // "OFF" of the effects
    click(40, 112);   // a disabled slot radio: no change
    // This click has to come first: the row hit by the next one is there just while the list is
    // open.
    click(150, 22);   // opens the size list
    click(150, 77);   // its third row
    EXPECT_EQ(SendDlgItemMessageA(window, kIdSaverSizeList, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(IsDlgButtonChecked(window, kIdSaverMusicOn), 0u);
    EXPECT_EQ(IsDlgButtonChecked(window, kIdSaverMusicOff), 1u);
    EXPECT_EQ(IsDlgButtonChecked(window, kIdSaverSlot2), 0u);
    // OK is pressed inside this loop, so the clicks and the checks on the controls have to come
    // before it; afterwards the window no longer exists.
    dialog.PumpMessages();
    std::string dump = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialog.GetWindowWord(), 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(Has(dump, "control 1083 radio enabled=1 checked=1")) << dump;
    const SettingsRecord& s = dialog.GetSettings();
    EXPECT_EQ(s.saverSize, (1024u << 16) | 768u);
    EXPECT_EQ(s.saverMusicOff, 1);
    EXPECT_EQ(s.saverEffectsOff, 1);
    EXPECT_EQ(s.saveSlot, 0);
}

TEST_F(SaverDialogTest, TimeScaleDialogKeepsTheFactorBetweenOneAndAThousand) {
    // The template has to be registered before CreateDialogParamA() can find it by its number.
    RegisterDialogResources();
    // Set before the dialog is created, because the field takes its text from the factor at that
    // moment.
    SetTimeScale(7.0f);
    testing::internal::CaptureStderr();
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kDialogTimeScale), nullptr, TimeScaleDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    char text[16] = {};
    GetDlgItemTextA(dialog, kIdTimeScaleEdit, text, sizeof(text));
    EXPECT_STREQ(text, "7");

    // A value below 1 or an empty field gives 1 and the field is rewritten to match. A value above
    // 1000 is limited too, but the typed text stays: "12345" gives a factor of 1000 and still
    // shows 12345.
    struct Case {
        const char* typed;
        float scale;
        const char* shown;
    } cases[] = {{"25", 25.0f, "25"}, {"0", 1.0f, "1"}, {"", 1.0f, "1"}, {"12345", 1000.0f, "12345"},
                 {"999", 999.0f, "999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetDlgItemTextA(dialog, kIdTimeScaleEdit, c.typed);
        // The change notice is sent by hand, so the handler has run before the factor is read.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdTimeScaleEdit, EN_CHANGE), 0);
        EXPECT_FLOAT_EQ(GetTimeScale(), c.scale);
        GetDlgItemTextA(dialog, kIdTimeScaleEdit, text, sizeof(text));
        EXPECT_STREQ(text, c.shown);
    }
    // The spin control steps the number in the field.
    SetDlgItemTextA(dialog, kIdTimeScaleEdit, "5");
    // No notice is sent by hand here: the step from 5 to 6 has to reach the factor through the
    // spin control itself.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 18));  // its upper half
    EXPECT_FLOAT_EQ(GetTimeScale(), 6.0f);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(dialog));
    // Empties the queue of what the closed dialog left, so that the second dialog starts with its
    // own messages.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

    // Without a user: the field shows the factor, OK hands it back and the
    // dialog closes.
    SetTimeScale(40.0f);
    dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kDialogTimeScale), nullptr, TimeScaleDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Changes the factor behind the dialog's back. The field still says 40, so finding 40 again at
    // the end proves that OK read the field.
    SetTimeScale(3.0f);
    // PeekMessageA() does not wait, and the limit of 100 turns makes a dialog that never closes a
    // failed check instead of a hang.
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FLOAT_EQ(GetTimeScale(), 40.0f);
    std::string dump = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Has(dump, "dialog 102 control 1027 edit enabled=1 text=\"40\"")) << dump;
    EXPECT_TRUE(Has(dump, "dialog 102 control 1028 updown enabled=1 text=\"Spin1\"")) << dump;
    EXPECT_FALSE(Has(dump, "still open")) << dump;
    // The factor is global and outlives the test, so it goes back to 1 for whatever runs next.
    SetTimeScale(1.0f);
}

TEST_F(SaverDialogTest, ApplicationOpensTheTimeScaleDialogModelessOverItsWindow) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "TimeScaleOwner";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "TimeScaleOwner", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // An application object of the test's own, given just a window; the global one is not touched.
    std::unique_ptr<CApplication> app(new CApplication);
    app->m_window = window;
    SetTimeScale(12.0f);
    HWND dialog = app->ShowTimeScaleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetParent(dialog), window);
    EXPECT_TRUE(IsWindowVisible(dialog));
    char text[16] = {};
    GetDlgItemTextA(dialog, kIdTimeScaleEdit, text, sizeof(text));
    EXPECT_STREQ(text, "12");
    // Modeless: the program goes on, and typing sets the factor at once.
    SetDlgItemTextA(dialog, kIdTimeScaleEdit, "300");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdTimeScaleEdit, EN_CHANGE), 0);
    EXPECT_FLOAT_EQ(GetTimeScale(), 300.0f);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindow(window));
    // The object is destroyed at the end of the test, after the window, so it must not keep the
    // handle of a window that is gone.
    app->m_window = nullptr;
    DestroyWindow(window);
    UnregisterClassA("TimeScaleOwner", nullptr);
    SetTimeScale(1.0f);
}

TEST_F(SaverDialogTest, DialogFunctionsFailCleanlyOnUnknownTemplatesAndWindows) {
    RegisterDialogResources();
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, SaverDialogProc, 0), -1);
    // A template given by name instead of by number is refused with a null handle.
    EXPECT_EQ(CreateDialogParamA(nullptr, "named", nullptr, SaverDialogProc, 0), nullptr);
    EXPECT_EQ(GetDlgItem(nullptr, 1035), nullptr);
    EXPECT_FALSE(EndDialog(nullptr, 0));
    // Starts with text in it, to show that a failed read empties the buffer instead of leaving old
    // contents.
    char text[4] = "x";
    EXPECT_EQ(GetDlgItemTextA(nullptr, 1, text, sizeof(text)), 0u);
    EXPECT_STREQ(text, "");
    // Starts as TRUE so that the FALSE must come from the call. The flag is what tells a failure
    // from a field that really holds 0.
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(nullptr, 1, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
}

}  // namespace
