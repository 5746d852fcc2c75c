// The start-up failure box on the private X server, without a window manager
// and with one: a start that cannot load its data shows a window with the
// program's caption and the text, which takes the keyboard itself; Enter,
// Esc, Space on its button or a close from the desktop answers it and the
// program ends with status 1. It is wide enough for its caption and offers
// no maximise.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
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
    const char* key;  // "close": the desktop's close instead of a key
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
    EXPECT_GT(height, 50);
    EXPECT_LT(width, 1280);
    // The manager writes the caption in its own font: room for a wide
    // letter for each of its characters and the title bar's buttons.
    int characters = 0;
    for (const char* p = kCaption; *p; ++p) characters += (*p & 0xC0) != 0x80;
    EXPECT_GE(width, characters * 12 + 72) << "the caption would be cut";

    std::string motif = session.Property("_MOTIF_WM_HINTS");
    unsigned long flags = 0, functions = 0;
    ASSERT_EQ(std::sscanf(motif.c_str(), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x%lx, 0x%lx", &flags, &functions), 2)
        << motif;
    EXPECT_EQ(functions & (0x08u | 0x10u), 0u) << "no minimise or maximise: " << motif;
    EXPECT_NE(functions & 0x20u, 0u) << "a close, as the box has a system menu: " << motif;
    if (GetParam().windowManager) {
        std::string actions;
        for (long long end = E2eNowMs() + 5000; E2eNowMs() < end && actions.empty(); E2eSleepMs(50))
            actions = session.Property("_NET_WM_ALLOWED_ACTIONS");
        EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
        EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    }
    // The text is drawn in dark ink on the box's light face, above the
    // button; the button's frame below it.
    E2eScreenshot shot;
    const bool drawn = WaitForScreen(
        session, 10000,
        [](const E2eScreenshot& s) {
            return s.ShareNear(0, 0, s.width, s.height, 0xf0f0f0, 8) > 0.6 &&
                   1.0 - s.ShareNear(0, 0, s.width, s.height / 3, 0xf0f0f0, 60) > 0.01 &&
                   s.ShareNear(0, s.height / 2, s.width, s.height, 0x000000, 40) > 0.005;
        },
        &shot);
    EXPECT_TRUE(drawn) << "the box's face " << shot.ShareNear(0, 0, shot.width, shot.height, 0xf0f0f0, 8)
                       << ", the text " << 1.0 - shot.ShareNear(0, 0, shot.width, shot.height / 3, 0xf0f0f0, 60)
                       << ", the button " << shot.ShareNear(0, shot.height / 2, shot.width, shot.height, 0x000000, 40);
    EXPECT_NE(session.ErrorOutput().find(kFailedStart), std::string::npos) << session.ErrorOutput();

    // The key reaches the box without anyone focusing it first: the box
    // takes the keyboard itself, which a loaded manager may finish late.
    const std::string box = id.substr(0, id.find('\n'));
    for (long long end = E2eNowMs() + 5000; E2eNowMs() < end; E2eSleepMs(50)) {
        if (E2eRun("xdotool getwindowfocus 2>/dev/null").find(box) != std::string::npos) break;
    }
    if (std::string(GetParam().key) == "close") {
        session.Close();
    } else {
        E2eRun(std::string("xdotool key ") + GetParam().key);
    }
    int code = -1;
    ASSERT_TRUE(session.WaitForExit(8000, &code)) << "the box did not close on " << GetParam().key;
    EXPECT_EQ(code, 1);
    EXPECT_NE(session.ErrorOutput().find("kairomi: start-up failed"), std::string::npos) << session.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktops, MessageBoxTest,
                         ::testing::Values(Case{false, "Return"}, Case{false, "Escape"}, Case{false, "space"},
                                           Case{false, "close"}, Case{true, "Return"}, Case{true, "Escape"},
                                           Case{true, "space"}, Case{true, "close"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.windowManager ? "WithWindowManager" : "WithoutWindowManager") +
                                    "_" + info.param.key;
                         });

}  // namespace
