// The real program started in situations where it must give up cleanly: no
// data folder, paths too long for their buffers, no display, no safe place for
// the single-instance lock. Each ends with status 1.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    EXPECT_NE(r.output.find("kairomi: start-up failed"), std::string::npos) << r.output;
}

TEST(AppStart, WithoutASafePlaceForTheLockEndsWithTheBoxAndStatus1) {
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    std::string program = box.Install(box.root + "/bin", "kairomi");
    ASSERT_FALSE(program.empty());
    // No XDG_RUNTIME_DIR, and the private folder in the temporary folder is
    // open to everyone, as if another user had made it first.
    std::string tmp = box.root + "/tmp";
    std::string planted = tmp + "/kairomi-runtime-" + std::to_string((unsigned long)getuid());
    fs::create_directories(planted);
    chmod(planted.c_str(), 0777);
    std::vector<std::string> env = box.Env();
    env[1] = "XDG_RUNTIME_DIR";
    env.push_back("TMPDIR=" + tmp);
    AppProcessResult r = RunAppProcess(program, env, 30000);
    EXPECT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(kFailedStart), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("single-instance lock"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(planted)) << "nothing put into the planted folder";
}
