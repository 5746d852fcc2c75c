// The folder of the single-instance lock and socket: the runtime folder when
// it is safe, else a private folder in the user's cache folder, else one in
// the temporary folder; never a place someone else could have prepared.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/internal/runtime_folder.h"
#include "platform/win32.h"
#include "tests/support/app_process.h"

namespace fs = std::filesystem;

namespace {

// SetUp saves these variables and TearDown puts them back. A test that changes another one must
// add it here, or the new value leaks into later tests of the same process.
const char* kNames[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME", "TMPDIR"};

class RuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = getenv(name);
            // A leading "=" tells a variable set to nothing (saved as "=") from one that was not
            // set (saved as ""). TearDown unsets the empty ones and skips the mark with c_str() +
            // 1 for the others.
            saved_[name] = value ? std::string("=") + value : std::string();
        }
        root_ = AppMakeTempFolder("kairomi_runtime");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str() + 1, 1);
        }
        AppRemoveFolder(root_);
    }
    std::map<std::string, std::string> saved_;
    std::string root_;
};

// The temporary folder a case expects when its `chosen` is TMP. TMPDIR is root + "/tmp" there, so
// user 1000 gets root/tmp/kairomi-runtime-1000.
std::string Tmp(const std::string& root) { return root + "/tmp/kairomi-runtime-" + std::to_string((unsigned long)getuid()); }

}  // namespace

TEST_F(RuntimeFolder, SafePlacesInOrderAndEveryUnsafeOneRefused) {
    struct Case {
        const char* what;
        // Null when the case needs nothing planted. It runs once home/ and tmp/ exist and before
        // the choice is made.
        void (*plant)(const std::string& root);  // under `root`: run/, cache/, home/, tmp/
        const char* runtime;                     // XDG_RUNTIME_DIR under root, "" unset, "=" set empty
        const char* cache;                       // XDG_CACHE_HOME under root, "" unset, or "relative"
        const char* chosen;                      // under root; TMP the temporary one; "" none
        // True just where XDG_RUNTIME_DIR names a folder that is refused. Unset or empty is quiet,
        // and so is passing over a bad cache folder.
        bool warns;
    } cases[] = {
        {"runtime folder good", [](const std::string& r) { mkdir((r + "/run").c_str(), 0700); }, "/run", "/cache",
         "/run", false},
        {"no runtime folder: the cache folder", nullptr, "", "/cache", "/cache/kairomi", false},
        {"runtime folder set empty: as if unset", nullptr, "=", "/cache", "/cache/kairomi", false},
        {"runtime folder missing", nullptr, "/run", "/cache", "/cache/kairomi", true},
        {"runtime folder open to the group",
         [](const std::string& r) { mkdir((r + "/run").c_str(), 0700); chmod((r + "/run").c_str(), 0770); }, "/run",
         "/cache", "/cache/kairomi", true},
        {"runtime folder is a link",
         [](const std::string& r) {
             // The link's target is itself an owner-only folder, so being a link is the one reason
             // left to refuse it.
             mkdir((r + "/real").c_str(), 0700);
             fs::create_directory_symlink(r + "/real", r + "/run");
         }, "/run", "/cache", "/cache/kairomi", true},
        {"runtime folder is a file", [](const std::string& r) { std::ofstream(r + "/run") << "x"; }, "/run",
         "/cache", "/cache/kairomi", true},
        {"no cache variable: ~/.cache, made", nullptr, "", "", "/home/.cache/kairomi", false},
        {"relative cache variable ignored", nullptr, "", "relative", "/home/.cache/kairomi", false},
        {"cache folder of ours found again",
         [](const std::string& r) { mkdir((r + "/cache").c_str(), 0700); mkdir((r + "/cache/kairomi").c_str(), 0700); },
         "", "/cache", "/cache/kairomi", false},
        {"cache folder's own folder open to others",
         [](const std::string& r) {
             mkdir((r + "/cache").c_str(), 0700);
             mkdir((r + "/cache/kairomi").c_str(), 0700);
             // The parent stays 0700, so this shows that the inner folder is judged by its own
             // mode.
             chmod((r + "/cache/kairomi").c_str(), 0755);
         }, "", "/cache", "TMP", false},
        {"cache folder's own folder is a link",
         [](const std::string& r) {
             mkdir((r + "/cache").c_str(), 0700);
             mkdir((r + "/elsewhere").c_str(), 0700);
             fs::create_directory_symlink(r + "/elsewhere", r + "/cache/kairomi");
         }, "", "/cache", "TMP", false},
        {"cache folder writable by everyone",
         [](const std::string& r) { mkdir((r + "/cache").c_str(), 0700); chmod((r + "/cache").c_str(), 0777); }, "",
         "/cache", "TMP", false},
        {"cache folder is a file", [](const std::string& r) { std::ofstream(r + "/cache") << "x"; }, "", "/cache",
         "TMP", false},
        {"nothing safe: the temporary folder planted open",
         [](const std::string& r) {
             // With a file as cache/, no run/ and an open temporary folder, all three places fail
             // and the answer is an empty string.
             std::ofstream(r + "/cache") << "x";
             fs::create_directories(Tmp(r));
             // A chmod of its own, because the umask takes bits from a newly made folder: under
             // 022, 0777 would become 0755.
             chmod(Tmp(r).c_str(), 0777);
         }, "/run", "/cache", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty root, so that nothing planted by the case before can decide this
        // one.
        AppRemoveFolder(root_);
        ASSERT_EQ(mkdir(root_.c_str(), 0700), 0);
        mkdir((root_ + "/home").c_str(), 0700);
        mkdir((root_ + "/tmp").c_str(), 01777);
        // Repeats the mode because mkdir applies the umask; tmp/ must be writable by everyone with
        // the sticky bit, as a system's temporary folder is.
        chmod((root_ + "/tmp").c_str(), 01777);
        if (c.plant) c.plant(root_);
        std::string runtime = c.runtime;
        if (runtime.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", runtime == "=" ? "" : (root_ + runtime).c_str(), 1);
        std::string cache = c.cache;
        if (cache.empty()) unsetenv("XDG_CACHE_HOME");
        else setenv("XDG_CACHE_HOME", cache[0] == '/' ? (root_ + cache).c_str() : cache.c_str(), 1);
        setenv("HOME", (root_ + "/home").c_str(), 1);
        setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);

        // Not empty at the start, so the quiet cases also prove that the call clears it.
        std::string warning = "stale";
        std::string chosen = platform::ChooseRuntimeFolder(&warning);
        // "TMP" becomes the per-user temporary folder, other text is taken under the root, and ""
        // stays empty: no folder at all.
        std::string expected = std::string(c.chosen) == "TMP" ? Tmp(root_) : c.chosen[0] ? root_ + c.chosen : "";
        EXPECT_EQ(chosen, expected);
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
        if (c.warns) {
            // The warning has to quote the variable with its refused value. The warning cases all
            // use /run, so the "=" mark never gets here.
            EXPECT_NE(warning.find("XDG_RUNTIME_DIR=" + root_ + runtime), std::string::npos) << warning;
            EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
        }
        if (!chosen.empty()) {
            struct stat st;
            // lstat, since stat would follow a link and report its target as the folder.
            ASSERT_EQ(lstat(chosen.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, getuid());
        }
        // Nothing is made through a link or in a refused folder.
        EXPECT_FALSE(fs::exists(root_ + "/elsewhere/kairomi"));
        // Few cases make elsewhere/; where it exists it must still be empty.
        EXPECT_TRUE(!fs::exists(root_ + "/elsewhere") || fs::is_empty(root_ + "/elsewhere"));
    }
}

// The lock itself follows the choice: with no runtime folder it is taken in
// the cache folder, and a second holder is told it exists.
TEST_F(RuntimeFolder, TheLockGoesToTheCacheFolderWithoutARuntimeFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "sorvek");
    ASSERT_NE(mutex, nullptr);
    // Checked before another Win32 call can replace the code; an already held lock would show as
    // ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    // SetUp made only the root, so cache/ and kairomi/ were both created on the way to the lock.
    EXPECT_TRUE(fs::is_regular_file(root_ + "/cache/kairomi/sorvek.lock"));
    CloseHandle(mutex);
}
