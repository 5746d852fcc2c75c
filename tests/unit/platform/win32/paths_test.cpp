// Path shim and kernel32 file calls on a scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/internal/paths.h"
#include "platform/win32.h"

namespace {

class Win32Files : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/win32_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(mkdir((root_ + "/Data").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root_ + "/Data/Periphery").c_str(), 0700), 0);
        Write(root_ + "/Data/Periphery/Pr.DDS", "picture");
    }
    void TearDown() override {
        std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    static void Write(const std::string& path, const std::string& contents) {
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }
    // The scratch root written the Windows way.
    std::string Win(const std::string& rest) const {
        std::string s = root_ + rest;
        for (char& c : s) {
            if (c == '/') c = '\\';
        }
        return s;
    }
    std::string root_;
};

TEST_F(Win32Files, ResolvePathMatchesComponentsWithoutCase) {
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"/Data/Periphery/Pr.DDS", "/Data/Periphery/Pr.DDS"},    // exact
        {"/data/periphery/pr.dds", "/Data/Periphery/Pr.DDS"},    // every component
        {"/DATA/Periphery/missing.dds", "/Data/Periphery/missing.dds"},  // last one new
        {"/data/Nothing/Pr.dds", "/Data/Nothing/Pr.dds"},        // the rest kept as given
        {"/data/periphery/", "/Data/Periphery/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ResolvePath(Win(c.given).c_str()), root_ + c.expected) << c.given;
    }
    EXPECT_EQ(platform::ResolvePath(nullptr), "");
}

TEST_F(Win32Files, ResolvePathRelativeAndOverLong) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_EQ(platform::ResolvePath("data\\PERIPHERY\\pr.dds"), "Data/Periphery/Pr.DDS");
    EXPECT_EQ(platform::ResolvePath(".\\data\\..\\DATA"), "./Data/../Data");
    ASSERT_EQ(chdir(cwd), 0);

    // Far beyond any buffer of the system: converted, nothing matched, no overflow.
    std::string longPath = Win("/data/") + std::string(300, 'x') + "\\" + std::string(9000, 'y');
    std::string resolved = platform::ResolvePath(longPath.c_str());
    EXPECT_EQ(resolved, root_ + "/Data/" + std::string(300, 'x') + "/" + std::string(9000, 'y'));
}

TEST_F(Win32Files, ReadWholeFileAndFopen) {
    std::vector<unsigned char> data;
    ASSERT_TRUE(platform::ReadWholeFile(Win("/DATA/periphery/PR.dds").c_str(), &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "picture");
    EXPECT_FALSE(platform::ReadWholeFile(Win("/Data/none.dds").c_str(), &data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(platform::ReadWholeFile(Win("/Data").c_str(), &data));  // a folder

    FILE* f = PlatformFopen(Win("/data/periphery/new.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("made", f);
    fclose(f);
    ASSERT_TRUE(platform::ReadWholeFile((root_ + "/Data/Periphery/new.txt").c_str(), &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "made");
    EXPECT_EQ(PlatformFopen(Win("/nope/x").c_str(), "rb"), nullptr);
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
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 4u);  // short at the end of the file, still a success
    EXPECT_STREQ(buffer, "6789");
    ASSERT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 0u);
    CloseHandle(file);

    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_EQ(CreateFileA(Win("/data/absent.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CreateFileA(Win("/data").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(nullptr, buffer, 1, &read, nullptr));
}

TEST_F(Win32Files, FindFirstFileAndDirectories) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(Win("/DATA/PERIPHERY/pr.dds").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Pr.DDS");
    EXPECT_EQ(data.nFileSizeLow, 7u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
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
    EXPECT_EQ(names, (std::vector<std::string>{"Pr.DDS", "b.DDS"}));

    EXPECT_EQ(FindFirstFileA(Win("/data/VOSTRELIA").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryA(Win("/data/VOSTRELIA").c_str(), nullptr));
    find = FindFirstFileA(Win("/data/vostrelia").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(find);
    EXPECT_FALSE(CreateDirectoryA(Win("/data/vostrelia").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA(Win("/none/Kairomi").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST(Win32Module, FileNameUsesBackslashesAndReportsShortBuffers) {
    char expected[4096];
    ssize_t n = readlink("/proc/self/exe", expected, sizeof expected - 1);
    ASSERT_GT(n, 0);
    expected[n] = '\0';
    for (char* p = expected; *p; ++p) {
        if (*p == '/') *p = '\\';
    }
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (static_cast<size_t>(n) < MAX_PATH) {
        EXPECT_EQ(length, static_cast<DWORD>(n));
        EXPECT_STREQ(path, expected);
    }
    char small[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(expected, 7));
}

}  // namespace
