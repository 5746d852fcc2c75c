// A second process of the same user finds the first one's main window,
// restores and raises it; the first serves the requests while it pumps
// messages.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal/window_gl.h"
#include "platform/win32.h"
#include "tests/support/temp_folder.h"

namespace {

// Deliveries to the first window, in order. The child gets its own copy of this vector at the
// fork, so what is checked at the end was received in this process.
std::vector<std::pair<UINT, WPARAM>> g_seen;

LRESULT CALLBACK FirstInstanceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({message, wParam});
    if (message == WM_PAINT) {
        // Validation ends the paint request. Without it the pump loops below, which run until
        // PeekMessageA finds nothing, would be handed WM_PAINT again and again.
        ValidateRect(window, nullptr);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// What the second instance found, one byte each.
enum Result { kMutexExists, kFound, kIconic, kRestored, kPopup, kRaised, kResultCount };

// Runs in the forked child and leaves through _exit on every path, so it does not return into the
// copied test run. Exit code 3 means the go byte did not arrive, 4 a short report, 0 a full one.
void RunSecondInstance(int go, int report) {
    char byte;
    if (read(go, &byte, 1) != 1) _exit(3);
    char results[kResultCount] = {};
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "w32inst");
    // The handle alone proves nothing, since CreateMutexA also succeeds on an existing name. The
    // error code has to be read before another call replaces it.
    results[kMutexExists] = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    HWND other = FindWindowA("Win32InstanceCls", nullptr);
    results[kFound] = other != nullptr;
    if (other) {
        results[kIconic] = IsIconic(other) ? 1 : 0;
        // ShowWindow returns the earlier visibility, not success: a minimised window still counts
        // as visible, so 1 is expected.
        results[kRestored] = ShowWindow(other, SW_RESTORE) ? 1 : 0;
        HWND popup = GetLastActivePopup(other);
        results[kPopup] = popup == other;
        results[kRaised] = SetForegroundWindow(popup) ? 1 : 0;
    }
    ssize_t written = write(report, results, sizeof results);
    _exit(written == sizeof results ? 0 : 4);
}

TEST(Win32Instance, SecondProcessRestoresAndRaisesTheFirst) {
    TempFolder temp("win32_instance");
    ASSERT_FALSE(temp.Path().empty());
    std::string runtime = temp.Path();
    runtime.pop_back();  // the test adds "/..."
    // Set before the fork and before the window exists, so both processes use this private folder
    // and the socket appears in it.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    HANDLE mutex = CreateMutexA(nullptr, TRUE, "w32inst");
    ASSERT_NE(mutex, nullptr);
    ASSERT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    int go[2], report[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(report), 0);
    // The fork comes before the class and window are made, so the child holds no copy of them and
    // FindWindowA must reach the parent.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(go[1]);
        close(report[0]);
        RunSecondInstance(go[0], report[1]);
    }
    // With the spare write end closed here, read() returns 0 if the child dies early, which ends
    // the wait below.
    close(go[0]);
    close(report[1]);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = FirstInstanceProc;
    wc.lpszClassName = "Win32InstanceCls";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "Win32InstanceCls", "first", WS_CAPTION | WS_SYSMENU, 0, 0, 200, 150, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    struct stat st;
    ASSERT_EQ(stat((runtime + "/Win32InstanceCls.sock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The first instance is shown, then minimised by the user.
    ShowWindow(window, SW_SHOW);
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform::WindowSdl(window));
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    ASSERT_TRUE(IsIconic(window));
    // Drops the messages from showing and minimising, so index 0 becomes the first one caused by
    // the second process.
    g_seen.clear();

    ASSERT_EQ(write(go[1], "g", 1), 1);
    char results[kResultCount] = {};
    size_t got = 0;
    Uint32 deadline = SDL_GetTicks() + 20000;
    while (got < sizeof results && SDL_GetTicks() < deadline) {
        // The requests are served here, while the messages are pumped.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        // The wait is 1 ms at most, so the loop soon pumps again; the child may be waiting for an
        // answer that is given there.
        struct pollfd p = {report[0], POLLIN, 0};
        if (poll(&p, 1, 1) > 0) {
            ssize_t n = read(report[0], results + got, sizeof results - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(got, sizeof results);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(results[kMutexExists], 1);
    EXPECT_EQ(results[kFound], 1);
    EXPECT_EQ(results[kIconic], 1);
    EXPECT_EQ(results[kRestored], 1);
    EXPECT_EQ(results[kPopup], 1);
    EXPECT_EQ(results[kRaised], 1);

    // Restored and activated in this process.
    EXPECT_FALSE(IsIconic(window));
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].first, (UINT)WM_ACTIVATEAPP);
    EXPECT_EQ(g_seen[0].second, 1u);
    EXPECT_EQ(g_seen[1].first, (UINT)WM_ACTIVATE);
    EXPECT_EQ(LOWORD(g_seen[1].second), WA_ACTIVE);

    DestroyWindow(window);
    EXPECT_NE(stat((runtime + "/Win32InstanceCls.sock").c_str(), &st), 0);  // gone with the window
    EXPECT_EQ(FindWindowA("Win32InstanceCls", nullptr), nullptr);
    UnregisterClassA("Win32InstanceCls", nullptr);
    CloseHandle(mutex);
    close(go[1]);
    close(report[0]);
}

}  // namespace
