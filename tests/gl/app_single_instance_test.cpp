// A second start of the real program, while another process holds the
// instance mutex and a window of the main class, restores and raises that
// window and ends at once.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/app_process.h"

namespace {

// Reads one line from `fd` within `timeoutMs`; empty on timeout or EOF.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    for (int waited = 0; waited < timeoutMs;) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            waited += 50;
            continue;
        }
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

LRESULT CALLBACK FirstInstanceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The first instance: holds the mutex, shows its window minimised, serves
// its messages until told to stop, then reports the window's state.
[[noreturn]] void RunFirstInstance(int report, int control) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "sorvek");
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        dprintf(report, "busy\n");
        _exit(1);
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FirstInstanceProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BRHMainWndCls";
    HWND window = nullptr;
    if (RegisterClassA(&wc))
        window = CreateWindowExA(0, "BRHMainWndCls", "first", WS_CAPTION | WS_SYSMENU, 0, 0, 320, 240, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    if (!window) {
        dprintf(report, "nowindow\n");
        _exit(1);
    }
    ShowWindow(window, SW_SHOW);
    ShowWindow(window, SW_MINIMIZE);
    dprintf(report, "ready iconic=%d\n", IsIconic(window) ? 1 : 0);
    for (int turns = 0; turns < 6000; ++turns) {  // at most about 30 s
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        char c;
        if (read(control, &c, 1) == 1) break;
        Sleep(5);
    }
    dprintf(report, "iconic=%d foreground=%d\n", IsIconic(window) ? 1 : 0,
            GetForegroundWindow() == window ? 1 : 0);
    _exit(0);
}

long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

TEST(AppSingleInstance, SecondStartRaisesTheFirstWindowAndEnds) {
    std::string root = AppMakeTempFolder("kairomi_instance");
    ASSERT_FALSE(root.empty());
    std::string runtime = root + "/run";
    std::string home = root + "/home";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    // A private runtime folder keeps the lock and socket apart from any other
    // test that starts the program at the same time.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    int report[2], control[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe2(control, O_NONBLOCK), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        close(control[1]);
        RunFirstInstance(report[1], control[0]);
    }
    close(report[1]);
    close(control[0]);

    std::string ready = ReadLine(report[0], 20000);
    ASSERT_EQ(ready, "ready iconic=1");

    long start = NowMs();
    AppProcessResult second = RunAppProcess(std::string(KAIROMI_BIN_DIR) + "/kairomi",
                                            {"XDG_RUNTIME_DIR=" + runtime, "XDG_DATA_HOME=" + home}, 10000);
    long elapsed = NowMs() - start;
    std::printf("second start ended after %ld ms\n", elapsed);
    EXPECT_TRUE(second.started);
    EXPECT_FALSE(second.timedOut) << second.output;
    EXPECT_FALSE(second.signaled) << second.output;
    EXPECT_EQ(second.exitCode, 0) << second.output;
    // It ended at the instance check, before any start-up of its own.
    EXPECT_EQ(second.output.find("起動に失敗しました"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("start-up failed"), std::string::npos) << second.output;

    ASSERT_EQ(write(control[1], "q", 1), 1);
    EXPECT_EQ(ReadLine(report[0], 20000), "iconic=0 foreground=1");
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(report[0]);
    close(control[1]);
    AppRemoveFolder(root);
}
