// The process entry: one running instance, the main window, the application
// object and the paced message loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/application.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/records.h"
#include "app/save_data.h"
#include "device/frame_clock.h"
#include "device/render_device.h"
#include "platform/display.h"
#include "platform/foreign_window.h"
#include "platform/win32.h"
#include "resources/app_icon.h"

namespace {
// The mode the command line chose and, for the preview, the chooser's window.
int g_startMode = kModeApplication;
HWND g_startParent = nullptr;

// The loop drives the one application on the real clock.
class ApplicationLoop : public MessageLoopHost {
public:
    int IsActive() override { return g_app.IsActive(); }
    DWORD Now() override { return timeGetTime(); }
    void Nap(DWORD ms) override { Sleep(ms); }
    void RunFrame() override {
        g_app.SetFps((int)CountFps());
        g_app.RunFrame();
    }
    void Shutdown() override { g_app.Shutdown(); }
};
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int showCommand) {
    // 1. One instance: a second start brings the first window to the front.
    // The handle stays open for the life of the process.
    // A failed start exits with status 1 after its box, so a launcher or a
    // script can tell it from a normal end.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, g_instanceMutexName);
    if (!mutex) {
        std::fprintf(stderr, "kairomi: start-up failed: the single-instance lock cannot be taken (no private "
                             "runtime folder of this user is safe to use)\n");
        MessageBoxA(nullptr, "起動に失敗しました\n多重起動を防ぐロックを安全な場所に作成できません",
                    g_mainWindowTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        HWND other = FindWindowA(g_mainWindowClass, nullptr);
        if (other) {
            if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
            SetForegroundWindow(GetLastActivePopup(other));
        }
        return 0;
    }

    // 2. Data folder (the save data is given it but does not use it).
    char dataFolder[260];
    dataFolder[0] = '\0';
    char module[260];
    DWORD length = GetModuleFileNameA(nullptr, module, sizeof(module));
    if (length > 0 && length < sizeof(module)) {
        module[length] = '\0';
        char* cut = nullptr;
        for (char* p = module; *p; ++p)
            if (*p == '\\' || *p == '/') cut = p;
        if (cut) cut[1] = '\0';
        int n = std::snprintf(dataFolder, sizeof(dataFolder), "%sdata\\", cut ? module : "");
        if (n < 0 || (size_t)n >= sizeof(dataFolder)) dataFolder[0] = '\0';
    }

    // 3. The window class.
    if (!previousInstance) {
        WNDCLASSA windowClass;
        std::memset(&windowClass, 0, sizeof(windowClass));
        windowClass.style = 0;
        windowClass.lpfnWndProc = MainWndProc;
        windowClass.cbClsExtra = 0;
        windowClass.cbWndExtra = 0;
        windowClass.hInstance = instance;
        RegisterIconResources();  // resources are data here, made known before they are loaded
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(169));
        windowClass.hCursor = nullptr;
        windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        windowClass.lpszMenuName = nullptr;
        windowClass.lpszClassName = g_mainWindowClass;
        if (!RegisterClassA(&windowClass)) {
            std::fprintf(stderr, "kairomi: start-up failed: the main window class cannot be registered\n");
            MessageBoxA(nullptr, "起動に失敗しました", g_mainWindowTitle, MB_OK | MB_ICONERROR);
            return 1;
        }
    }

    // 4. The default settings give the window's size and mode.
    CSaveData saveData;
    SettingsRecord settings;
    saveData.Init(dataFolder);
    saveData.LoadSettings(&settings);

    // 5. Outer size and centred position.
    DWORD style = g_windowStyles[settings.windowed ? 1 : 0];
    RECT rect = {0, 0, (LONG)DisplayWidth(settings.displaySize), (LONG)DisplayHeight(settings.displaySize)};
    AdjustWindowRect(&rect, style, FALSE);
    int outerWidth = rect.right - rect.left;
    int outerHeight = rect.bottom - rect.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;

    // 6. The window starts hidden.
    HWND window = CreateWindowExA(0, g_mainWindowClass, g_mainWindowTitle, style & ~(DWORD)WS_VISIBLE, x, y,
                                  outerWidth, outerHeight, nullptr, nullptr, instance, nullptr);
    if (!window) {
        std::fprintf(stderr, "kairomi: start-up failed: the main window cannot be created\n");
        MessageBoxA(nullptr, "起動に失敗しました", g_mainWindowTitle, MB_OK | MB_ICONERROR);
        return 1;
    }

    // 7. The application, in the mode the command line chose.
    int created = g_app.Create(window, instance, g_startMode, g_startParent);
    if (created == kCreateFailed) {
        g_app.Shutdown();
        ShowWindow(window, SW_HIDE);
        std::fprintf(stderr, "kairomi: start-up failed: the application could not be set up\n");
        MessageBoxA(window, "起動に失敗しました", g_mainWindowTitle, MB_OK);
        return 1;
    }
    if (created == kCreateDone) return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    ApplicationLoop loop;
    return RunMessageLoop(&loop, GetFrameTime());
}

int main(int argc, char** argv) {
    // The command line only picks the mode; help and mistakes end here,
    // before any window opens.
    CommandLine commandLine = ParseCommandLine(argc - 1, argv + 1);
    if (commandLine.action == kCommandHelp) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    if (commandLine.action == kCommandError) {
        std::fprintf(stderr, "kairomi: %s\n%s", commandLine.error.c_str(), CommandLineUsage());
        return 2;
    }
    // Without a display SDL falls back to a driver that shows nothing: the
    // program would run unseen and hold the single-instance lock, so that a
    // later start on a real desktop ends at once. Checked before the lock.
    std::string problem;
    if (!platform::DisplayAvailable(&problem)) {
        std::fprintf(stderr, "kairomi: %s; start it on a desktop or under Xvfb\n", problem.c_str());
        return 1;
    }
    g_startMode = commandLine.mode;
    if (g_startMode == kModeSaverPreview) {
        g_startParent = platform::WrapForeignWindow(commandLine.window);
        if (!g_startParent) {
            std::fprintf(stderr, "kairomi: cannot show the preview in the window 0x%lx\n", commandLine.window);
            return 2;
        }
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOWNORMAL);
}
