// The real program started in situations where it must give up cleanly: no
// data folder, paths too long for their buffers, no display, no safe place for
// the single-instance lock. Each ends with status 1. A second start, while
// another process holds the instance mutex and a window of the main class,
// restores and raises that window and ends at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/win32.h"
#include "tests/support/app_process.h"

namespace fs = std::filesystem;

namespace {

const char kFailedStart[] = "起動に失敗しました";

// A copy of the program in a folder of its own (so that it finds no data
// folder beside it), with private app-data and runtime folders.
struct Sandbox {
    std::string root;
    std::string home;
    std::string runtime;

    Sandbox() {
        root = AppMakeTempFolder("kairomi_start");
        home = root + "/home";
        runtime = root + "/run";
        fs::create_directories(home);
        fs::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
    }
    ~Sandbox() { AppRemoveFolder(root); }

    // Copies the program to `folder`/`name`; returns its path.
    std::string Install(const std::string& folder, const std::string& name) {
        std::error_code error;
        fs::create_directories(folder, error);
        std::string path = folder + "/" + name;
        fs::copy_file(std::string(KAIROMI_BIN_DIR) + "/kairomi", path, fs::copy_options::overwrite_existing, error);
        if (error) return "";
        return path;
    }

    std::vector<std::string> Env() const {
        return {"XDG_DATA_HOME=" + home, "XDG_RUNTIME_DIR=" + runtime, "PLATFORM_NONINTERACTIVE=1",
                "SDL_AUDIODRIVER=dummy"};
    }

    // Everything the run left in the sandbox outside the program's folder.
    std::vector<std::string> WrittenOutside(const std::string& programFolder) const {
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            std::string p = it->path().string();
            if (p == programFolder || p.rfind(programFolder + "/", 0) == 0) continue;
            if (p == home || p == runtime) continue;
            if (p.rfind(runtime + "/", 0) == 0) continue;  // the instance lock and socket
            if (p == home + "/VOSTRELIA" || p == home + "/VOSTRELIA/Kairomi") continue;
            found.push_back(p);
        }
        return found;
    }
};

// A folder path of exactly `length` characters (without a trailing slash).
std::string FolderOfLength(const std::string& base, size_t length) {
    std::string path = base;
    while (path.size() < length) {
        size_t room = length - path.size() - 1;  // for the separator
        size_t part = room > 60 ? 60 : room;
        if (part == 0) {  // one character short of a separator and a name
            path.back() = 'y';
            path += "z";
            break;
        }
        path += "/" + std::string(part, 'p');
    }
    return path;
}

}  // namespace

TEST(AppStart, WithoutDataFolderFailsWithTheBoxAndWritesOnlyTheSaveFolders) {
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    std::string folder = box.root + "/bin";
    std::string program = box.Install(folder, "kairomi");
    ASSERT_FALSE(program.empty());

    AppProcessResult r = RunAppProcess(program, box.Env(), 30000);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut) << r.output;
    EXPECT_FALSE(r.signaled) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(kFailedStart), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("kairomi: start-up failed"), std::string::npos) << r.output;
    // The save folders are made at every start; the save file never is.
    struct stat st;
    EXPECT_EQ(stat((box.home + "/VOSTRELIA/Kairomi").c_str(), &st), 0);
    EXPECT_NE(stat((box.home + "/VOSTRELIA/Kairomi/save.dat").c_str(), &st), 0);
    EXPECT_EQ(box.WrittenOutside(folder), std::vector<std::string>());
    // Nothing beside the program either.
    std::vector<std::string> beside;
    for (auto& e : fs::directory_iterator(folder)) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"kairomi"});
}

TEST(AppStart, PathsTooLongForTheirBuffersFailCleanly) {
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    struct Case {
        size_t folderLength;  // with its trailing separator
        const char* name;
        const char* what;
    } cases[] = {
        // The program's path fits (256 + 1 < 260), the data folder does not (256 + 5).
        {256, "k", "data folder"},
        // The program's own path does not fit.
        {258, "kairomi", "program's path"},
    };
    for (const Case& c : cases) {
        std::string folder = FolderOfLength(box.root + "/deep", c.folderLength - 1);
        ASSERT_EQ(folder.size() + 1, c.folderLength);
        std::string program = box.Install(folder, c.name);
        ASSERT_FALSE(program.empty()) << folder;
        AppProcessResult r = RunAppProcess(program, box.Env(), 30000);
        EXPECT_FALSE(r.timedOut) << c.what << r.output;
        EXPECT_FALSE(r.signaled) << c.what << r.output;
        EXPECT_EQ(r.exitCode, 1) << c.what << r.output;
        EXPECT_NE(r.output.find(kFailedStart), std::string::npos) << c.what << r.output;
        EXPECT_NE(r.output.find(c.what), std::string::npos) << r.output;
        fs::remove(program);
    }
}

TEST(AppStart, WithoutADisplayEndsWithAMessage) {
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    std::string program = box.Install(box.root + "/bin", "kairomi");
    ASSERT_FALSE(program.empty());
    std::vector<std::string> env = box.Env();
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("DISPLAY");
    env.push_back("WAYLAND_DISPLAY");
    AppProcessResult r = RunAppProcess(program, env, 30000);
    EXPECT_FALSE(r.timedOut) << r.output;
    EXPECT_FALSE(r.signaled) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("kairomi: no X display (DISPLAY is not set)"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(box.runtime)) << "no single-instance lock taken";
}

// Without DISPLAY and without SDL_VIDEODRIVER, SDL would fall back to its
// offscreen driver: the program would run unseen and hold the lock that
// makes every later start end at once. Every mode stops before the lock.
TEST(AppStart, WithoutADisplayEveryModeStopsBeforeTheLock) {
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    std::string program = box.Install(box.root + "/bin", "kairomi");
    ASSERT_FALSE(program.empty());
    std::vector<std::string> env = box.Env();
    env.push_back("SDL_VIDEODRIVER");
    env.push_back("DISPLAY");
    env.push_back("WAYLAND_DISPLAY");
    const std::vector<std::vector<std::string>> modes = {
        {}, {"--screensaver"}, {"--screensaver-settings"}, {"--screensaver-preview", "4711"}};
    for (const auto& args : modes) {
        std::string shown = args.empty() ? "(plain)" : args[0];
        AppProcessResult r = RunAppProcess(program, args, env, 10000);
        EXPECT_FALSE(r.timedOut) << shown << ": " << r.output;
        EXPECT_EQ(r.exitCode, 1) << shown << ": " << r.output;
        EXPECT_EQ(r.output,
                  "kairomi: no X display (DISPLAY is not set); start it on a desktop or under Xvfb\n")
            << shown;
        EXPECT_TRUE(fs::is_empty(box.runtime)) << shown << ": no single-instance lock taken";
    }
    // A display that cannot be opened is named.
    env.push_back("DISPLAY=:4077");
    AppProcessResult r = RunAppProcess(program, env, 10000);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("kairomi: no X display (DISPLAY=:4077 cannot be opened)"), std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::is_empty(box.runtime));
}

TEST(AppStart, WithoutASafePlaceForTheLockEndsWithTheBoxAndStatus1) {
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    std::string program = box.Install(box.root + "/bin", "kairomi");
    ASSERT_FALSE(program.empty());
    // No XDG_RUNTIME_DIR, a cache folder open to everyone, and the private
    // folder in the temporary folder open to everyone, as if another user had
    // made them first.
    std::string tmp = box.root + "/tmp";
    std::string planted = tmp + "/kairomi-runtime-" + std::to_string((unsigned long)getuid());
    fs::create_directories(planted);
    chmod(planted.c_str(), 0777);
    std::vector<std::string> env = box.Env();
    env[1] = "XDG_RUNTIME_DIR";
    env.push_back("TMPDIR=" + tmp);
    std::string cache = box.root + "/cache";
    fs::create_directories(cache);
    chmod(cache.c_str(), 0777);
    env.push_back("XDG_CACHE_HOME=" + cache);
    AppProcessResult r = RunAppProcess(program, env, 30000);
    EXPECT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(kFailedStart), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("single-instance lock"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(planted)) << "nothing put into the planted folder";
    EXPECT_TRUE(fs::is_empty(cache)) << "nothing put into the open cache folder";
}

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

// The real program started on a copy of the generated data folder in which one
// file is truncated or garbage. It either starts without that optional medium
// (sound, cursor) or gives up with the start-up box; it never crashes. Run
// under the sanitizer build as well, where a bad read ends the program with
// a report instead.
namespace {


// NanVertices (for .msh files): the header and the subsets are kept, every
// word of the vertex data becomes a NaN.
enum Damage { Truncate, Garbage, NanVertices };
enum Outcome { Starts, FailsToStart };

struct Case {
    const char* file;  // under data/
    Damage damage;
    Outcome outcome;
};

const char* DamageName(Damage d) { return d == Truncate ? "truncated" : d == Garbage ? "garbage" : "nan_vertices"; }

void PrintTo(const Case& c, std::ostream* os) { *os << c.file << " " << DamageName(c.damage); }

// The program with a data folder of its own beside it, sharing every file of
// the generated folder but the damaged one.
class DamagedData : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        root = AppMakeTempFolder("kairomi_damaged");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(AppStageProgram(root));
    }
    void TearDown() override { AppRemoveFolder(root); }

    void Damage(const Case& c) {
        fs::path target = fs::path(root) / "data" / c.file;
        std::vector<char> bytes;
        {
            std::ifstream in(target, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(bytes.empty()) << c.file;
        fs::remove(target);
        if (c.damage == Truncate) {
            bytes.resize(bytes.size() / 3);
        } else if (c.damage == NanVertices) {
            ASSERT_GE(bytes.size(), 16u);
            uint32_t dataSize = 0;
            std::memcpy(&dataSize, bytes.data() + 4, 4);
            ASSERT_LE(16u + dataSize, bytes.size());
            const uint32_t nan = 0x7FC00000u;
            for (size_t at = 16; at + 4 <= 16u + dataSize; at += 4) std::memcpy(bytes.data() + at, &nan, 4);
        } else {
            // Keep the first bytes (the header a reader checks first) and
            // scramble the rest, so counts and sizes read later lie.
            unsigned state = 12345;
            for (size_t i = 8; i < bytes.size(); ++i) {
                state = state * 1103515245u + 12345u;
                bytes[i] = (char)(state >> 16);
            }
        }
        std::ofstream out(target, std::ios::binary);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }

    std::string root;
};

TEST_P(DamagedData, StartsWithoutItOrFailsCleanly) {
    const Case& c = GetParam();
    Damage(c);
    std::vector<std::string> env = {"XDG_DATA_HOME=" + root + "/home", "XDG_RUNTIME_DIR=" + root + "/run",
                                    "PLATFORM_NONINTERACTIVE=1", "SDL_AUDIODRIVER=dummy",
                                    "SDL_VIDEODRIVER=offscreen"};
    // A program whose first frame is presented has started; it is ended then.
    env.push_back("PLATFORM_REPORT_FIRST_FRAME=1");
    AppProcessResult r = RunAppProcessUntil(root + "/kairomi", env, "platform: first frame presented", 30000);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut) << c.file << "\n" << r.output;
    EXPECT_FALSE(r.signaled) << c.file << "\n" << r.output;
    if (c.outcome == Starts) {
        EXPECT_TRUE(r.marked) << c.file << " should not stop the start\n" << r.output;
    } else {
        EXPECT_FALSE(r.marked) << c.file;
        EXPECT_EQ(r.exitCode, 1) << r.output;  // a failed start is not a success
        EXPECT_NE(r.output.find(kFailedStart), std::string::npos) << c.file << "\n" << r.output;
        // stderr names the file that stopped the start.
        EXPECT_NE(r.output.find(std::string("/data/") + c.file + ": "), std::string::npos) << r.output;
    }
}

const Case kCases[] = {
    {"periphery/periphery.dat", Truncate, FailsToStart},
    {"periphery/periphery.dat", Garbage, FailsToStart},
    // The code table is a plain list of codes: a shorter one is still a
    // table, and the glyphs past its end draw as the blank cell.
    {"periphery/fid.dat", Truncate, Starts},
    {"fish/fish.dat", Garbage, FailsToStart},
    {"fish/fh00.fh", Truncate, FailsToStart},
    {"fish/fn00.msh", Garbage, FailsToStart},
    {"aqua/aqua.msh", Truncate, FailsToStart},
    // Read as it stands, the tank would be drawn as a wash across the screen.
    {"aqua/aqua.msh", NanVertices, FailsToStart},
    {"aqua/ground.x", Garbage, FailsToStart},
    {"rock/hli01.x", Truncate, FailsToStart},
    {"snd/bgm.wav", Truncate, Starts},
    {"snd/scoin.wav", Garbage, Starts},
    {"cursor.tga", Garbage, Starts},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (!isalnum((unsigned char)ch)) ch = '_';
    return name + "_" + DamageName(info.param.damage);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfFile, DamagedData, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
