// Every start-up mode reached from the command line of the real program on
// the private X server: the screensaver over the whole screen (with and
// without a window manager), its settings dialog, the preview inside a
// window of another program (this test's own), and bad command lines.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/app_process.h"
#include "tests/support/e2e_session.h"
#include "tests/support/window_manager.h"

namespace {

double Brightness(const E2eScreenshot& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            uint32_t c = shot.At(x, y);
            sum += ((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

class SaverModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        folder = AppMakeTempFolder("kairomi_saver_modes");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        AppRemoveFolder(folder);
    }

    // Runs the program to its end with the private server, its own folders
    // and no user for the dialogs.
    AppProcessResult Run(const std::vector<std::string>& args) {
        return RunAppProcess(std::string(KAIROMI_BIN_DIR) + "/kairomi", args,
                             {"DISPLAY=" + E2eSession::DisplayName(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                              "PLATFORM_NONINTERACTIVE=1", "XDG_DATA_HOME=" + folder, "XDG_RUNTIME_DIR=" + folder},
                             20000);
    }

    // The sizes of the windows that were mapped on the root while `run` ran.
    std::vector<std::pair<int, int>> MappedWhile(const std::function<void()>& run) {
        Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, True);
        run();
        XSync(display, False);
        std::map<Window, std::pair<int, int>> created;
        std::vector<std::pair<int, int>> mapped;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify)
                created[event.xcreatewindow.window] = {event.xcreatewindow.width, event.xcreatewindow.height};
            if (event.type == MapNotify && created.count(event.xmap.window)) mapped.push_back(created[event.xmap.window]);
        }
        XSelectInput(display, root, NoEventMask);
        return mapped;
    }

    Display* display = nullptr;
    std::string folder;
};

TEST_F(SaverModesTest, ScreensaverCoversTheScreenAndEndsOnInput) {
    const int screenWidth = XDisplayWidth(display, DefaultScreen(display));
    const int screenHeight = XDisplayHeight(display, DefaultScreen(display));
    struct Case {
        const char* name;
        bool windowManager;
        bool keys;  // ended by two key presses instead of a move and a click
    };
    const Case cases[] = {{"no window manager, mouse", false, false},
                          {"openbox, mouse", true, false},
                          {"no window manager, keys", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        E2eWindowManager manager;
        if (c.windowManager) { ASSERT_TRUE(manager.Start()) << "openbox did not start"; }
        // The pointer rests where the saver starts; it must move away from there.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 5, 5);
        XSync(display, False);
        E2eSession session;
        session.SetArguments({"--screensaver"});
        ASSERT_TRUE(session.Start());
        ASSERT_TRUE(session.WaitForWindow(15000)) << session.ErrorOutput();

        // The tank shows over the whole screen: water and sand in every part.
        auto tankEverywhere = [&](const E2eScreenshot& shot) {
            if (shot.width != screenWidth || shot.height != screenHeight) return false;
            for (int part = 0; part < 4; ++part) {
                int px = (part % 2) * shot.width / 2, py = (part / 2) * shot.height / 2;
                if (Brightness(shot, px, py, px + shot.width / 2, py + shot.height / 2) <= 40) return false;
            }
            return true;
        };
        int x = -1, y = -1, width = 0, height = 0;
        bool covered = WaitForScreen(session, 15000, [&](const E2eScreenshot& shot) {
            if (!session.Geometry(&x, &y, &width, &height) || x != 0 || y != 0 || width != screenWidth ||
                height != screenHeight || shot.width != width || shot.height != height)
                return false;
            return tankEverywhere(shot);
        });
        ASSERT_TRUE(covered) << "window at " << x << "," << y << " " << width << "x" << height << "\n"
                             << session.ErrorOutput();

        // The first input only asks to end (nothing changes on the screen):
        // the tank goes on over the whole screen, moving from one screenshot
        // to the next, twice over; the next press ends the program.
        if (c.keys) {
            session.Key("space");
        } else {
            session.MoveTo(200, 160);
            session.MoveTo(320, 240);
        }
        E2eScreenshot previous;
        ASSERT_TRUE(session.Screenshot(&previous));
        int changes = 0;
        bool goesOn = WaitForScreen(session, 5000, [&](const E2eScreenshot& shot) {
            if (!tankEverywhere(shot)) return false;
            if (MeanDifference(previous, shot, 0, 0, shot.width, shot.height) > 0.0) ++changes;
            previous = shot;
            return changes >= 2;
        });
        EXPECT_TRUE(goesOn) << "the tank goes on after the first input";
        EXPECT_TRUE(session.Running());
        int code = -1;
        EXPECT_FALSE(session.WaitForExit(200, &code)) << "the first input only asks";
        if (c.keys) {
            session.Key("a");
        } else {
            session.Click(320, 240);
        }
        ASSERT_TRUE(session.WaitForExit(8000, &code)) << session.ErrorOutput();
        EXPECT_EQ(code, 0);
    }
}

TEST_F(SaverModesTest, SettingsDialogListsItsControlsWithoutAMainWindow) {
    const std::vector<std::vector<std::string>> starts = {
        {"--screensaver-settings"}, {"/c"}, {"/c:4660"}, {"--screensaver-settings", "--parent", "0x1234"}};
    for (const auto& args : starts) {
        SCOPED_TRACE(args[0]);
        AppProcessResult result;
        auto mapped = MappedWhile([&] { result = Run(args); });
        ASSERT_TRUE(result.started);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("dialog 160 \"スクリーンセーバ設定\""), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("dialog 160 control 1035 combobox enabled=1 selection=1"), std::string::npos);
        EXPECT_NE(result.output.find("dialog 160 control 1064 radio enabled=0"), std::string::npos);
        EXPECT_NE(result.output.find("dialog 160 control 1082 radio enabled=1 checked=1 text=\"ON\""),
                  std::string::npos);
        EXPECT_NE(result.output.find("dialog 160: pressing 1032"), std::string::npos);
        // The dialog showed; the main window (640 x 480) never did.
        EXPECT_EQ(mapped.size(), 1u);
        for (const auto& size : mapped) EXPECT_NE(size, std::make_pair(640, 480));
    }
}

// The settings dialog as a user meets it, without a window manager and with
// one: it asks for no maximise, minimise or close (it has no system menu),
// has the program's icon, takes its keys as the system's dialogs do, and
// a close that a manager offers anyway ends it as OK does.
TEST_F(SaverModesTest, SettingsDialogHasItsStylesFrameAndTakesItsKeys) {
    for (bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox" : "no window manager");
        E2eWindowManager manager;
        if (windowManager) {
            ASSERT_TRUE(manager.Start()) << "openbox did not start";
        }
        E2eSession session;
        session.SetArguments({"--screensaver-settings"});
        ASSERT_TRUE(session.Start({"PLATFORM_NONINTERACTIVE=0"}));
        ASSERT_TRUE(session.WaitForWindow(15000)) << session.ErrorOutput();

        // Motif hints: functions (second word) and decorations (third).
        std::string motif = session.Property("_MOTIF_WM_HINTS");
        unsigned long flags = 0, functions = 0, decorations = 0;
        ASSERT_EQ(std::sscanf(motif.c_str(), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x%lx, 0x%lx, 0x%lx", &flags, &functions,
                              &decorations),
                  3)
            << motif;
        EXPECT_EQ(flags & 3u, 3u) << motif;
        EXPECT_EQ(functions & (0x02u | 0x08u | 0x10u | 0x20u), 0u) << "no resize, minimise, maximise or close: " << motif;
        EXPECT_EQ(decorations & (0x20u | 0x40u), 0u) << "no minimise or maximise button: " << motif;
        EXPECT_NE(session.Property("_NET_WM_ICON"), "") << "the program's icon";
        if (windowManager) {
            std::string actions;
            for (long long end = E2eNowMs() + 5000; E2eNowMs() < end && actions.empty(); E2eSleepMs(50))
                actions = session.Property("_NET_WM_ALLOWED_ACTIONS");
            EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
            EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
            EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
        }

        // The size list (a white box from x 108 to 300, y 16 to 36) opens
        // below itself over the dialog's face; Esc closes it, not the dialog.
        auto listOpen = [&](bool open) {
            return WaitForScreen(session, 5000, [open](const E2eScreenshot& shot) {
                return (shot.ShareNear(112, 40, 296, 60, 0xffffff, 8) > 0.5) == open;
            });
        };
        ASSERT_TRUE(listOpen(false));
        session.Click(200, 26);
        ASSERT_TRUE(listOpen(true)) << "a click opens the list";
        session.Key("Escape");
        EXPECT_TRUE(listOpen(false)) << "Esc closes the list";
        int code = -1;
        EXPECT_FALSE(session.WaitForExit(500, &code)) << "Esc closed the dialog with its list";
        // Esc is the cancel command the dialog ignores: OK is its only way out.
        session.Key("Escape");
        EXPECT_FALSE(session.WaitForExit(800, &code)) << "Esc ended the dialog";

        if (windowManager) {
            // The close openbox offers anyway takes that way out.
            session.Close();
            ASSERT_TRUE(session.WaitForExit(8000, &code)) << "the close did nothing";
        } else {
            // The keyboard starts at the list; five Tabs pass the four sound
            // radios (the slot radios are disabled) to OK, which Space presses.
            for (int i = 0; i < 5; ++i) session.Key("Tab");
            session.Key("space");
            ASSERT_TRUE(session.WaitForExit(8000, &code)) << "Space on OK";
        }
        EXPECT_EQ(code, 0) << session.ErrorOutput();
    }
}

TEST_F(SaverModesTest, PreviewDrawsIntoAWindowOfAnotherProgramUntilItGoes) {
    SDL_Surface* loaded = SDL_LoadBMP((std::string(KAIROMI_DATA_DIR) + "sv.bmp").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    ASSERT_GE(picture->w, 152);
    ASSERT_GE(picture->h, 112);

    // The chooser destroys its window, or the chooser ends (its connection
    // closes and the server takes its windows away).
    for (bool chooserEnds : {false, true}) {
        SCOPED_TRACE(chooserEnds ? "the chooser ends" : "the window is destroyed");
        Display* chooserDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(chooserDisplay, nullptr);
        // A light chooser: the preview's child, which covers the whole
        // window, erases it with its class's black brush.
        const unsigned long background = 0xE0D8C0;
        Window chooser =
            XCreateSimpleWindow(chooserDisplay, DefaultRootWindow(chooserDisplay), 40, 40, 320, 240, 0, 0, background);
        XMapWindow(chooserDisplay, chooser);
        XSync(chooserDisplay, False);

        E2eSession session;
        char id[32];
        std::snprintf(id, sizeof(id), chooserEnds ? "0x%lx" : "%lu", chooser);
        session.SetArguments({"--screensaver-preview", id});
        ASSERT_TRUE(session.Start());

        // Waits for the picture's top-left 152 x 112 pixels at the window's
        // top-left corner, and black beside them.
        auto waitForPicture = [&](double* inside, double* beside) {
            *inside = *beside = 0;
            for (long long end = E2eNowMs() + 15000; E2eNowMs() < end && (*inside < 0.98 || *beside < 0.99); E2eSleepMs(150)) {
                XImage* image = XGetImage(display, chooser, 0, 0, 320, 240, AllPlanes, ZPixmap);
                if (!image) continue;
                long same = 0, plain = 0, n = 0;
                for (int y = 0; y < 112; ++y)
                    for (int x = 0; x < 152; ++x) {
                        uint32_t want = ((const uint32_t*)((const uint8_t*)picture->pixels + y * picture->pitch))[x];
                        unsigned long got = XGetPixel(image, x, y);
                        int close = 1;
                        for (int shift : {0, 8, 16})
                            close &= std::abs((int)(got >> shift & 0xff) - (int)(want >> shift & 0xff)) <= 8;
                        same += close;
                    }
                for (int y = 0; y < 240; y += 4)
                    for (int x = 152; x < 320; x += 4, ++n) plain += (XGetPixel(image, x, y) & 0xffffff) == 0;
                for (int y = 112; y < 240; y += 4)
                    for (int x = 0; x < 152; x += 4, ++n) plain += (XGetPixel(image, x, y) & 0xffffff) == 0;
                XDestroyImage(image);
                *inside = same / (152.0 * 112.0);
                *beside = n ? (double)plain / n : 0;
            }
        };
        double inside = 0, beside = 0;
        waitForPicture(&inside, &beside);
        EXPECT_GE(inside, 0.98) << session.ErrorOutput();
        EXPECT_GE(beside, 0.99);

        // The chooser's window is wiped and exposed, as when another window
        // passed over it: the preview draws again.
        XClearArea(chooserDisplay, chooser, 0, 0, 0, 0, True);
        XSync(chooserDisplay, False);
        waitForPicture(&inside, &beside);
        EXPECT_GE(inside, 0.98) << "after the exposure";
        EXPECT_TRUE(session.Running());

        // The window goes: the preview ends, quietly.
        if (!chooserEnds) {
            XDestroyWindow(chooserDisplay, chooser);
            XSync(chooserDisplay, False);
        }
        XCloseDisplay(chooserDisplay);
        int code = -1;
        ASSERT_TRUE(session.WaitForExit(8000, &code)) << session.ErrorOutput();
        EXPECT_EQ(code, 0);
        EXPECT_EQ(session.ErrorOutput(), "");
    }
    SDL_FreeSurface(picture);
}

// The chooser's window goes at any moment of the preview's start: before the
// program looks at it, between that and the first picture, or while it
// draws. The program ends quietly every time, 2 when the window was never
// usable and 0 once the preview had started; never by a signal or Xlib's
// exit.
TEST_F(SaverModesTest, PreviewEndsQuietlyWhenItsWindowGoesAtAnyMomentOfTheStart) {
    Display* chooserDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(chooserDisplay, nullptr);
    auto makeChooser = [&] {
        Window w = XCreateSimpleWindow(chooserDisplay, DefaultRootWindow(chooserDisplay), 40, 40, 300, 200, 0, 0,
                                       0xE0D8C0);
        XMapWindow(chooserDisplay, w);
        XSync(chooserDisplay, False);
        return w;
    };
    auto start = [&](E2eSession* session, Window w) {
        char id[32];
        std::snprintf(id, sizeof(id), "0x%lx", w);
        session->SetArguments({"--screensaver-preview", id});
        return session->Start();
    };

    // How long a start takes until the picture shows: the delays spread over
    // that and a little more.
    long long shown = -1;
    {
        Window w = makeChooser();
        E2eSession session;
        const long long begin = E2eNowMs();
        ASSERT_TRUE(start(&session, w));
        for (long long end = begin + 15000; E2eNowMs() < end && shown < 0; E2eSleepMs(5)) {
            XImage* image = XGetImage(display, w, 200, 150, 1, 1, AllPlanes, ZPixmap);
            if (!image) continue;
            if ((XGetPixel(image, 0, 0) & 0xffffff) == 0) shown = E2eNowMs() - begin;
            XDestroyImage(image);
        }
        ASSERT_GE(shown, 0) << session.ErrorOutput();
        XDestroyWindow(chooserDisplay, w);
        XSync(chooserDisplay, False);
        int code = -1;
        ASSERT_TRUE(session.WaitForExit(8000, &code));
        EXPECT_EQ(code, 0);
    }

    const int runs = 24;
    int started = 0, refused = 0;
    for (int i = 0; i < runs; ++i) {
        const int delay = static_cast<int>(i * (shown + 100) / (runs - 1));
        SCOPED_TRACE("window destroyed " + std::to_string(delay) + " ms after the start");
        Window w = makeChooser();
        E2eSession session;
        ASSERT_TRUE(start(&session, w));
        // The delay is the fault being placed, not a wait for a result.
        E2eSleepMs(delay);
        XDestroyWindow(chooserDisplay, w);
        XSync(chooserDisplay, False);
        int code = -1;
        ASSERT_TRUE(session.WaitForExit(8000, &code)) << session.ErrorOutput();
        const std::string err = session.ErrorOutput();
        EXPECT_TRUE(code == 0 || code == 2) << "exit " << code << "\n" << err;
        if (code == 2) {
            ++refused;
            EXPECT_NE(err.find("kairomi: cannot show the preview in the window"), std::string::npos) << err;
        } else {
            ++started;
            EXPECT_EQ(err.find("bitmap error"), std::string::npos) << err;
            EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
        }
    }
    // Both ends were reached: the spread covers the start.
    EXPECT_GT(started, 0);
    EXPECT_GT(refused, 0);
    XCloseDisplay(chooserDisplay);
}

TEST_F(SaverModesTest, BadCommandLinesExitWithTheirMessageAndNoWindow) {
    // A window that existed once and is gone now.
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    char goneId[32];
    std::snprintf(goneId, sizeof(goneId), "0x%lx", gone);
    // A window that takes input only: nothing can be drawn into it.
    Window inputOnly = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, InputOnly,
                                     CopyFromParent, 0, nullptr);
    XSync(display, False);
    char inputOnlyId[32];
    std::snprintf(inputOnlyId, sizeof(inputOnlyId), "0x%lx", inputOnly);

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
        bool usage;  // a mistake in the words shows the usage too
    };
    const Case cases[] = {
        {{"--bogus"}, 2, "kairomi: unknown option '--bogus'", true},
        {{"/p"}, 2, "kairomi: '/p' needs the id of a window", true},
        {{"--screensaver-preview", "twelve"}, 2, "kairomi: 'twelve' is not a window id (decimal or 0x-hex)", true},
        {{"/s", "now"}, 2, "kairomi: unexpected word 'now'", true},
        {{"--screensaver-preview", goneId}, 2,
         std::string("kairomi: cannot show the preview in the window ") + goneId, false},
        {{"--screensaver-preview", inputOnlyId}, 2,
         std::string("platform: the X11 window ") + inputOnlyId + " cannot be drawn into", false},
        {{"--help"}, 0, "  kairomi /p ID | /p:ID | --screensaver-preview ID", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        AppProcessResult result;
        auto mapped = MappedWhile([&] { result = Run(c.args); });
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("usage:") != std::string::npos, c.usage) << result.output;
        EXPECT_TRUE(mapped.empty()) << "no window opens";
    }
    XDestroyWindow(display, inputOnly);
}

}  // namespace
