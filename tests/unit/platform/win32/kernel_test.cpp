// Timer, application-data folder, the single-instance mutex across
// processes, message boxes and the window-less message queue.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32.h"

namespace {

std::string MakeScratch() {
    char pattern[] = "/tmp/win32_system_XXXXXX";
    return mkdtemp(pattern) ? std::string(pattern) : std::string();
}

void RemoveTree(const std::string& path) {
    std::string command = "rm -rf '" + path + "'";
    ASSERT_EQ(system(command.c_str()), 0);
}

TEST(Win32Timer, MillisecondsOfTheMonotonicClockModulo32Bits) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    DWORD expected = static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000ull + now.tv_nsec / 1000000);
    DWORD t = timeGetTime();
    EXPECT_LE(static_cast<DWORD>(t - expected), 50u);  // unsigned difference, safe across the wrap

    Sleep(15);
    EXPECT_GE(static_cast<DWORD>(timeGetTime() - t), 15u);

    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_NE(timeGetDevCaps(&caps, 2), (MMRESULT)TIMERR_NOERROR);
    // Unbalanced period calls do no harm.
    EXPECT_EQ(timeEndPeriod(1), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), (MMRESULT)TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), (MMRESULT)TIMERR_NOERROR);
}

// Asks the shell for the application-data folder the way the save data does.
bool AppDataFolder(char* path) {
    LPMALLOC allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator))) return false;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list))) {
        allocator->Release();
        return false;
    }
    BOOL ok = SHGetPathFromIDListA(list, path);
    allocator->Free(list);
    allocator->Release();
    return ok != FALSE;
}

class Win32AppData : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = MakeScratch();
        ASSERT_FALSE(scratch_.empty());
        Save("XDG_DATA_HOME", &xdg_);
        Save("HOME", &home_);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg_);
        Restore("HOME", home_);
        RemoveTree(scratch_);
    }
    static void Save(const char* name, std::string* value) {
        const char* v = getenv(name);
        *value = v ? std::string("=") + v : std::string();
    }
    static void Restore(const char* name, const std::string& value) {
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str() + 1, 1);
    }
    static std::string Backslashed(std::string s) {
        for (char& c : s) {
            if (c == '/') c = '\\';
        }
        return s;
    }
    std::string scratch_, xdg_, home_;
};

TEST_F(Win32AppData, FromXdgDataHomeElseHomeCreatedWhenMissing) {
    char path[MAX_PATH];
    std::string xdg = scratch_ + "/xdg/data";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ASSERT_TRUE(AppDataFolder(path));
    EXPECT_EQ(std::string(path), Backslashed(xdg));
    struct stat st;
    EXPECT_EQ(stat(xdg.c_str(), &st), 0);

    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    setenv("HOME", scratch_.c_str(), 1);
    ASSERT_TRUE(AppDataFolder(path));
    EXPECT_EQ(std::string(path), Backslashed(scratch_ + "/.local/share"));
    EXPECT_EQ(stat((scratch_ + "/.local/share").c_str(), &st), 0);
}

TEST_F(Win32AppData, FolderTooLongForThePathBufferFails) {
    std::string xdg = scratch_ + "/" + std::string(250, 'a');
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    char path[MAX_PATH];
    EXPECT_FALSE(AppDataFolder(path));
    EXPECT_EQ(path[0], '\0');
    LPITEMIDLIST list = nullptr;
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list)));
    EXPECT_EQ(list, nullptr);
}

class Win32Mutex : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = MakeScratch();
        ASSERT_FALSE(scratch_.empty());
        const char* old = getenv("XDG_RUNTIME_DIR");
        old_ = old ? std::string("=") + old : std::string();
        setenv("XDG_RUNTIME_DIR", scratch_.c_str(), 1);
    }
    void TearDown() override {
        if (old_.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", old_.c_str() + 1, 1);
        RemoveTree(scratch_);
    }
    // Exit status of a child that tries the mutex: 0 free, 1 held elsewhere,
    // 2 no handle.
    static int TryInChild(const char* name, bool holdUntilExit) {
        pid_t pid = fork();
        if (pid == 0) {
            HANDLE h = CreateMutexA(nullptr, TRUE, name);
            int result = !h ? 2 : GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
            if (!holdUntilExit && h) CloseHandle(h);
            _exit(result);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string scratch_, old_;
};

TEST_F(Win32Mutex, OneHolderPerUserAcrossProcesses) {
    EXPECT_EQ(TryInChild("sorvek", true), 0);  // the lock dies with the child
    HANDLE mine = CreateMutexA(nullptr, TRUE, "sorvek");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    struct stat st;
    ASSERT_EQ(stat((scratch_ + "/sorvek.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(TryInChild("sorvek", false), 1);
    EXPECT_EQ(TryInChild("other", false), 0);
    ASSERT_TRUE(CloseHandle(mine));
    EXPECT_EQ(TryInChild("sorvek", false), 0);
}

TEST_F(Win32Mutex, LockFileThroughALinkIsRefused) {
    ASSERT_EQ(symlink((scratch_ + "/target").c_str(), (scratch_ + "/linked.lock").c_str()), 0);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "linked"), nullptr);
    struct stat st;
    EXPECT_NE(lstat((scratch_ + "/target").c_str(), &st), 0);  // nothing created through the link
}

// Without XDG_RUNTIME_DIR and a usable cache folder the lock goes to a
// private folder of this user in the temporary folder; whatever someone else could have put there first is
// refused, never used.
class Win32MutexFallback : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = MakeScratch();
        ASSERT_FALSE(scratch_.empty());
        Save("XDG_RUNTIME_DIR", &oldRuntime_);
        Save("TMPDIR", &oldTmp_);
        Save("XDG_CACHE_HOME", &oldCache_);
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", scratch_.c_str(), 1);
        // A cache folder that cannot hold folders leaves the temporary one.
        std::string noCache = scratch_ + "/no-cache";
        fclose(fopen(noCache.c_str(), "w"));
        setenv("XDG_CACHE_HOME", noCache.c_str(), 1);
        folder_ = scratch_ + "/kairomi-runtime-" + std::to_string((unsigned long)getuid());
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", oldRuntime_);
        Restore("TMPDIR", oldTmp_);
        Restore("XDG_CACHE_HOME", oldCache_);
        RemoveTree(scratch_);
    }
    static void Save(const char* name, std::string* out) {
        const char* v = getenv(name);
        *out = v ? std::string("=") + v : std::string();
    }
    static void Restore(const char* name, const std::string& saved) {
        if (saved.empty()) unsetenv(name);
        else setenv(name, saved.c_str() + 1, 1);
    }
    std::string scratch_, oldRuntime_, oldTmp_, oldCache_, folder_;
};

TEST_F(Win32MutexFallback, MakesAnOwnerOnlyFolderOfItsOwn) {
    HANDLE h = CreateMutexA(nullptr, TRUE, "sorvek");
    ASSERT_NE(h, nullptr);
    struct stat st;
    ASSERT_EQ(lstat(folder_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(stat((folder_ + "/sorvek.lock").c_str(), &st), 0);
    EXPECT_TRUE(CloseHandle(h));
    // Found again at the next start.
    h = CreateMutexA(nullptr, TRUE, "sorvek");
    EXPECT_NE(h, nullptr);
    if (h) CloseHandle(h);
}

TEST_F(Win32MutexFallback, RefusesWhatItDoesNotOwnAlone) {
    struct Case {
        const char* what;
        void (*plant)(const std::string& folder, const std::string& scratch);
        bool needsRoot;  // only root can give a folder to another user
    } cases[] = {
        {"folder open to others", [](const std::string& f, const std::string&) { mkdir(f.c_str(), 0700); chmod(f.c_str(), 0777); }, false},
        {"folder readable by the group", [](const std::string& f, const std::string&) { mkdir(f.c_str(), 0750); chmod(f.c_str(), 0750); }, false},
        {"a file in its place", [](const std::string& f, const std::string&) { fclose(fopen(f.c_str(), "w")); }, false},
        {"a link to a folder", [](const std::string& f, const std::string& s) {
             mkdir((s + "/elsewhere").c_str(), 0700);
             if (symlink((s + "/elsewhere").c_str(), f.c_str()) != 0) ADD_FAILURE();
         }, false},
        {"folder of another user", [](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0700);
             if (chown(f.c_str(), 4242, 4242) != 0) ADD_FAILURE();
         }, true},
        {"lock file of another user", [](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0700);
             std::string lock = f + "/sorvek.lock";
             fclose(fopen(lock.c_str(), "w"));
             if (chown(lock.c_str(), 4242, 4242) != 0) ADD_FAILURE();
         }, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0) continue;
        RemoveTree(folder_);
        c.plant(folder_, scratch_);
        EXPECT_EQ(CreateMutexA(nullptr, TRUE, "sorvek"), nullptr) << c.what;
        struct stat st;
        EXPECT_NE(stat((scratch_ + "/elsewhere/sorvek.lock").c_str(), &st), 0) << c.what;
    }
}

TEST(Win32MessageBox, NonInteractiveAnswersOkAndPrints) {
    setenv("PLATFORM_NONINTERACTIVE", "1", 1);
    ::testing::internal::CaptureStderr();
    int result = MessageBoxA(nullptr, "起動に失敗しました", "Kairomi －Velmareth－", MB_OK);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(printed, "Kairomi －Velmareth－: 起動に失敗しました\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "scene init false", nullptr, MB_OK), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": scene init false\n");
}

TEST(Win32Queue, ThreadMessagesAndQuit) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(PostMessageA(nullptr, WM_USER + 1, 7, 9));
    PostQuitMessage(3);
    EXPECT_TRUE(PostMessageA(nullptr, WM_USER + 2, 0, 0));
    // Posted messages first, then the quit message.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, (UINT)(WM_USER + 1));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 9);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)(WM_USER + 2));
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    HWND bogus = reinterpret_cast<HWND>(intptr_t(0x1234));
    EXPECT_EQ(GetMessageA(&msg, bogus, 0, 0), -1);
    EXPECT_FALSE(PostMessageA(bogus, WM_USER, 0, 0));
    EXPECT_EQ(DispatchMessageA(&msg), 0);
}

TEST(Win32Queue, LookingAtAPendingQuitLeavesItThere) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostQuitMessage(5);
    // The main loop looks first and takes after: a look must not use it up.
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, (UINT)WM_QUIT);
        EXPECT_EQ(msg.wParam, 5u);
    }
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(Win32Geometry, FrameOnlyForCaptionedStyles) {
    RECT r = {0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE));
    EXPECT_LT(r.left, 0);
    EXPECT_LT(r.top, r.left);  // the caption adds to the top
    EXPECT_GT(r.right, 640);
    EXPECT_GT(r.bottom, 480);
    for (DWORD style : {DWORD(WS_POPUP), DWORD(WS_CHILD | WS_VISIBLE)}) {
        RECT p = {10, 20, 650, 500};
        ASSERT_TRUE(AdjustWindowRect(&p, style, FALSE));
        EXPECT_EQ(p.left, 10);
        EXPECT_EQ(p.top, 20);
        EXPECT_EQ(p.right, 650);
        EXPECT_EQ(p.bottom, 500);
    }
}

}  // namespace
