// kernel32 file calls on a scratch folder, the module's file name and the
// single-instance mutex across processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win32_files.h"

namespace {

// Empties what a case planted, for the next one.
void RemoveTree(const std::string& path) {
    // The error_code form does not throw, and a path that is not there is no error, so the first
    // case may call this with nothing planted. The ASSERT leaves only this helper: a caller goes
    // on after a failure.
    std::error_code error;
    std::filesystem::remove_all(path, error);
    ASSERT_FALSE(error) << path;
}

TEST_F(Win32Files, CreateWriteReadSeekClose) {
    std::string path = Win("/data/pack.dat");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));  // a closed handle stays dead
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);

    file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at 7 so that the 0 below proves the call wrote the high half of the size.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    // Four back from the end of ten bytes is offset 6, so the next read yields "6789" and stops at
    // the end.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    // ReadFile adds no terminator; the zeroed buffer, longer than the data, makes the string
    // comparison valid.
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 4u);  // short at the end of the file, still a success
    EXPECT_STREQ(buffer, "6789");
    // At the end of the file a read succeeds with a count of 0, so a caller has to look at the
    // count and not just at the result.
    ASSERT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 0u);
    CloseHandle(file);

    // The file from above is still there, and CREATE_NEW must refuse it where CREATE_ALWAYS would
    // empty it.
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_EQ(CreateFileA(Win("/data/absent.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    // A folder does not open as a file; only the failure is checked here, not the error code.
    EXPECT_EQ(CreateFileA(Win("/data").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(nullptr, buffer, 1, &read, nullptr));
}

TEST_F(Win32Files, FindFirstFileAndDirectories) {
    WIN32_FIND_DATAA data;
    // Asked for in another case than on the disk: the search must find it, and cFileName must give
    // the disk's own spelling.
    HANDLE find = FindFirstFileA(Win("/DATA/PERIPHERY/pr.dds").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Pr.DDS");
    EXPECT_EQ(data.nFileSizeLow, 7u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A name without wildcards has one match, so the next step ends the search with
    // ERROR_NO_MORE_FILES.
    EXPECT_FALSE(FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));

    Write(root_ + "/Data/Periphery/b.DDS", "x");
    find = FindFirstFileA(Win("/data/periphery/*.dds").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::string> names = {data.cFileName};
    while (FindNextFileA(find, &data)) names.push_back(data.cFileName);
    FindClose(find);
    // The order counts too: capital P sorts before small b by byte value, while an order blind to
    // case would put b.DDS first.
    EXPECT_EQ(names, (std::vector<std::string>{"Pr.DDS", "b.DDS"}));

    EXPECT_EQ(FindFirstFileA(Win("/data/VOSTRELIA").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryA(Win("/data/VOSTRELIA").c_str(), nullptr));
    find = FindFirstFileA(Win("/data/vostrelia").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(find);
    // The same name in other letter case is the same folder, so making it again fails.
    EXPECT_FALSE(CreateDirectoryA(Win("/data/vostrelia").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // A missing parent is not created on the way, and it has an error code of its own, unlike a
    // missing last name.
    EXPECT_FALSE(CreateDirectoryA(Win("/none/Kairomi").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST(Win32Module, FileNameUsesBackslashesAndReportsShortBuffers) {
    char expected[4096];
    // readlink writes no terminator and returns the length, so one byte is kept free for the zero
    // added below.
    ssize_t n = readlink("/proc/self/exe", expected, sizeof expected - 1);
    ASSERT_GT(n, 0);
    expected[n] = '\0';
    for (char* p = expected; *p; ++p) {
        if (*p == '/') *p = '\\';
    }
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A test program in a deeper folder would not fit into MAX_PATH with its terminator, so the
    // full comparison is left out there.
    if (static_cast<size_t>(n) < MAX_PATH) {
        EXPECT_EQ(length, static_cast<DWORD>(n));
        EXPECT_STREQ(path, expected);
    }
    char small[8];
    // A short buffer returns its own size, not the length needed, and holds a cut, terminated
    // name: 8 bytes take 7 characters and the zero, so \home\me\test would read \home\m.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(expected, 7));
}

class Win32Mutex : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        scratch_ = temp_.Path();
        scratch_.pop_back();  // the tests add "/..."
        const char* old = getenv("XDG_RUNTIME_DIR");
        // The "=" mark keeps a variable set to nothing apart from one not set, so TearDown can
        // restore either.
        old_ = old ? std::string("=") + old : std::string();
        setenv("XDG_RUNTIME_DIR", scratch_.c_str(), 1);
    }
    void TearDown() override {
        if (old_.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", old_.c_str() + 1, 1);
    }
    // Exit status of a child that tries the mutex: 0 free, 1 held elsewhere,
    // 2 no handle.
    static int TryInChild(const char* name, bool holdUntilExit) {
        // A real second process is needed to show that the lock reaches beyond the one that took
        // it. The wait below means the child, and any lock it still held, is gone when this
        // returns.
        pid_t pid = fork();
        if (pid == 0) {
            HANDLE h = CreateMutexA(nullptr, TRUE, name);
            // GetLastError is read before CloseHandle, which could replace the code. A held mutex
            // still gives a handle, so the handle alone does not tell 0 from 1.
            int result = !h ? 2 : GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
            if (!holdUntilExit && h) CloseHandle(h);
            // _exit, not exit: the child must not run the test program's exit handlers or flush
            // output buffers copied from the parent.
            _exit(result);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, which matches no expected result and so fails the
        // test.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TempFolder temp_{"win32_mutex"};
    std::string scratch_, old_;
};

TEST_F(Win32Mutex, OneHolderPerUserAcrossProcesses) {
    // The child exits without closing its handle; that the parent can then take the same name
    // shows that a crashed holder leaves no stale lock.
    EXPECT_EQ(TryInChild("sorvek", true), 0);  // the lock dies with the child
    HANDLE mine = CreateMutexA(nullptr, TRUE, "sorvek");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    struct stat st;
    ASSERT_EQ(stat((scratch_ + "/sorvek.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Still held by this process, so the child is told it exists. Another name has another lock
    // file and is free.
    EXPECT_EQ(TryInChild("sorvek", false), 1);
    EXPECT_EQ(TryInChild("other", false), 0);
    ASSERT_TRUE(CloseHandle(mine));
    EXPECT_EQ(TryInChild("sorvek", false), 0);
}

TEST_F(Win32Mutex, LockFileThroughALinkIsRefused) {
    // The link points at a file that does not exist, so an open that followed it would create the
    // target; the lstat below would then find it.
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
        ASSERT_FALSE(temp_.Path().empty());
        scratch_ = temp_.Path();
        scratch_.pop_back();  // the tests add "/..."
        // All three are saved before the first change; saving later would restore the test's
        // values instead of the user's.
        Save("XDG_RUNTIME_DIR", &oldRuntime_);
        Save("TMPDIR", &oldTmp_);
        Save("XDG_CACHE_HOME", &oldCache_);
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", scratch_.c_str(), 1);
        // A cache folder that cannot hold folders leaves the temporary one.
        std::string noCache = scratch_ + "/no-cache";
        // An empty ordinary file: no folder can be made beneath it, which rules out the cache
        // folder.
        fclose(fopen(noCache.c_str(), "w"));
        setenv("XDG_CACHE_HOME", noCache.c_str(), 1);
        // Must match the name the platform code builds, user number included; the tests look here
        // and plant here.
        folder_ = scratch_ + "/kairomi-runtime-" + std::to_string((unsigned long)getuid());
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", oldRuntime_);
        Restore("TMPDIR", oldTmp_);
        Restore("XDG_CACHE_HOME", oldCache_);
    }
    static void Save(const char* name, std::string* out) {
        const char* v = getenv(name);
        *out = v ? std::string("=") + v : std::string();
    }
    // The reverse of Save: an empty string means the variable was not set, and otherwise the first
    // character is the mark and is skipped.
    static void Restore(const char* name, const std::string& saved) {
        if (saved.empty()) unsetenv(name);
        else setenv(name, saved.c_str() + 1, 1);
    }
    TempFolder temp_{"win32_mutex"};
    std::string scratch_, oldRuntime_, oldTmp_, oldCache_, folder_;
};

TEST_F(Win32MutexFallback, MakesAnOwnerOnlyFolderOfItsOwn) {
    HANDLE h = CreateMutexA(nullptr, TRUE, "sorvek");
    ASSERT_NE(h, nullptr);
    struct stat st;
    // Nothing made this folder beforehand, so the mode and owner checked here are those
    // CreateMutexA gave it.
    ASSERT_EQ(lstat(folder_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(stat((folder_ + "/sorvek.lock").c_str(), &st), 0);
    EXPECT_TRUE(CloseHandle(h));
    // Found again at the next start.
    h = CreateMutexA(nullptr, TRUE, "sorvek");
    // This time the folder and perhaps the lock file exist already, and must pass as the user's
    // own.
    EXPECT_NE(h, nullptr);
    if (h) CloseHandle(h);
}

TEST_F(Win32MutexFallback, RefusesWhatItDoesNotOwnAlone) {
    struct Case {
        const char* what;
        // Gets the path of the fallback folder, which does not exist at that moment, and the
        // scratch folder around it for anything else it needs.
        void (*plant)(const std::string& folder, const std::string& scratch);
        bool needsRoot;  // only root can give a folder to another user
    } cases[] = {
        {"folder open to others", [](const std::string& f, const std::string&) { mkdir(f.c_str(), 0700); chmod(f.c_str(), 0777); }, false},
        {"folder readable by the group", [](const std::string& f, const std::string&) { mkdir(f.c_str(), 0750); chmod(f.c_str(), 0750); }, false},
        {"a file in its place", [](const std::string& f, const std::string&) { fclose(fopen(f.c_str(), "w")); }, false},
        {"a link to a folder", [](const std::string& f, const std::string& s) {
             // Owner-only like a good folder, so the link is the one thing wrong.
             mkdir((s + "/elsewhere").c_str(), 0700);
             if (symlink((s + "/elsewhere").c_str(), f.c_str()) != 0) ADD_FAILURE();
         }, false},
        {"folder of another user", [](const std::string& f, const std::string&) {
             mkdir(f.c_str(), 0700);
             if (chown(f.c_str(), 4242, 4242) != 0) ADD_FAILURE();
         }, true},
        {"lock file of another user", [](const std::string& f, const std::string&) {
             // The folder itself is acceptable here; the refusal has to come from the owner of the
             // lock file.
             mkdir(f.c_str(), 0700);
             std::string lock = f + "/sorvek.lock";
             fclose(fopen(lock.c_str(), "w"));
             if (chown(lock.c_str(), 4242, 4242) != 0) ADD_FAILURE();
         }, true},
    };
    for (const Case& c : cases) {
        // An ordinary user cannot chown to someone else, so a run without root covers just the
        // first four cases and still passes.
        if (c.needsRoot && geteuid() != 0) continue;
        RemoveTree(folder_);
        c.plant(folder_, scratch_);
        EXPECT_EQ(CreateMutexA(nullptr, TRUE, "sorvek"), nullptr) << c.what;
        struct stat st;
        // The refusal must also come before any lock file is made through the link. The other
        // cases plant nothing in elsewhere/.
        EXPECT_NE(stat((scratch_ + "/elsewhere/sorvek.lock").c_str(), &st), 0) << c.what;
    }
}

}  // namespace
