// The start-up failure box on the private X server, without a window manager
// and with one: a start that cannot load its data shows a window with the
// program's caption and the text, which takes the keyboard itself; Enter or
// Esc closes it and the program ends with status 1.
#include <gtest/gtest.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "tests/support/app_process.h"
#include "tests/support/e2e_session.h"
#include "tests/support/window_manager.h"

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "Kairomi －Velmareth－";
const char kFailedStart[] = "起動に失敗しました";

struct Case {
    bool windowManager;
    const char* key;
};

void PrintTo(const Case& c, std::ostream* os) { *os << (c.windowManager ? "openbox, " : "no manager, ") << c.key; }

class MessageBoxTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
        if (GetParam().windowManager) {
            ASSERT_TRUE(manager.Start()) << "openbox did not start";
        }
        // The program alone, without its data folder: its start fails.
        folder = AppMakeTempFolder("kairomi_box");
        ASSERT_FALSE(folder.empty());
        std::error_code error;
        fs::copy_file(std::string(KAIROMI_BIN_DIR) + "/kairomi", folder + "/kairomi", error);
        ASSERT_FALSE(error) << error.message();
    }
    void TearDown() override {
        if (!folder.empty()) AppRemoveFolder(folder);
    }

    E2eWindowManager manager;
    E2eSession session;
    std::string folder;
};

TEST_P(MessageBoxTest, TheStartUpFailureBoxShowsAndItsKeyEndsWithStatus1) {
    session.SetProgram(folder + "/kairomi");
    ASSERT_TRUE(session.Start({"PLATFORM_NONINTERACTIVE=0", "SDL_AUDIODRIVER=dummy"}));
    // The main window stays hidden; the one window shown is the box.
    ASSERT_TRUE(session.WaitForWindow(20000)) << session.ErrorOutput();
    std::string id = E2eRun("xdotool search --onlyvisible --pid " + std::to_string(session.Pid()) + " 2>/dev/null");
    std::string name = E2eRun("xdotool getwindowname " + id.substr(0, id.find('\n')) + " 2>/dev/null");
    EXPECT_NE(name.find(kCaption), std::string::npos) << name;

    int x, y, width, height;
    ASSERT_TRUE(session.Geometry(&x, &y, &width, &height));
    EXPECT_GT(width, 150);
    EXPECT_GT(height, 50);
    EXPECT_LT(width, 1280);
    // The text is drawn in dark ink on the box's light face, above the
    // button; the button's frame below it.
    E2eScreenshot shot;
    ASSERT_TRUE(session.Screenshot(&shot));
    double face = shot.ShareNear(0, 0, shot.width, shot.height, 0xf0f0f0, 8);
    EXPECT_GT(face, 0.6) << "the box's face";
    double ink = 1.0 - shot.ShareNear(0, 0, shot.width, shot.height / 3, 0xf0f0f0, 60);
    EXPECT_GT(ink, 0.01) << "the text";
    EXPECT_GT(shot.ShareNear(0, shot.height / 2, shot.width, shot.height, 0x000000, 40), 0.005) << "the button";
    EXPECT_NE(session.ErrorOutput().find(kFailedStart), std::string::npos) << session.ErrorOutput();

    // The key reaches the box without anyone focusing it first.
    E2eRun(std::string("xdotool key ") + GetParam().key);
    int code = -1;
    ASSERT_TRUE(session.WaitForExit(8000, &code)) << "the box did not close on " << GetParam().key;
    EXPECT_EQ(code, 1);
    EXPECT_NE(session.ErrorOutput().find("kairomi: start-up failed"), std::string::npos) << session.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktops, MessageBoxTest,
                         ::testing::Values(Case{false, "Return"}, Case{false, "Escape"}, Case{true, "Return"},
                                           Case{true, "Escape"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.windowManager ? "WithWindowManager" : "WithoutWindowManager") +
                                    "_" + info.param.key;
                         });

}  // namespace
