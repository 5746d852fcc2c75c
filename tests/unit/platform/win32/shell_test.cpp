// The shell's application-data folder, from the XDG variables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/win32.h"
#include "tests/support/temp_folder.h"

namespace {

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
    // The list came from the shell's allocator, so it is freed through that allocator, and before
    // the allocator itself is released.
    allocator->Free(list);
    allocator->Release();
    return ok != FALSE;
}

// Environment variables belong to the process, so the two that these tests change are saved before
// each test and put back after it.
class Win32AppData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        scratch_ = temp_.Path();
        scratch_.pop_back();  // the tests add "/..."
        Save("XDG_DATA_HOME", &xdg_);
        Save("HOME", &home_);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg_);
        Restore("HOME", home_);
    }
    static void Save(const char* name, std::string* value) {
        // A leading "=" marks a variable that was set: "/a" is saved as "=/a", and Restore skips
        // that one character. Nothing saved at all means the variable was unset, which keeps it
        // apart from one set to an empty value.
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
    TempFolder temp_{"win32_appdata"};
    std::string scratch_, xdg_, home_;
};

TEST_F(Win32AppData, FromXdgDataHomeElseHomeCreatedWhenMissing) {
    char path[MAX_PATH];
    std::string xdg = scratch_ + "/xdg/data";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ASSERT_TRUE(AppDataFolder(path));
    EXPECT_EQ(std::string(path), Backslashed(xdg));
    struct stat st;
    // Nothing in the test made this folder, so finding it shows that the lookup created it,
    // parents included.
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
    // With 250 letters after scratch_ the path outgrows MAX_PATH, which is 260 with the
    // terminator. AppDataFolder touches the buffer only in SHGetPathFromIDListA, so that call is
    // the one expected to leave it empty.
    EXPECT_FALSE(AppDataFolder(path));
    EXPECT_EQ(path[0], '\0');
    LPITEMIDLIST list = nullptr;
    // A folder kind other than application data is refused, and the list pointer stays null,
    // leaving nothing to free.
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list)));
    EXPECT_EQ(list, nullptr);
}

}  // namespace
