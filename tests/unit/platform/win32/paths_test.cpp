// The path shim: Windows paths matched to the files on disk without case, and
// the whole-file and fopen readers through it.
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
#include "tests/support/temp_folder.h"
#include "tests/support/win32_files.h"

namespace {

// Checks the path resolver, the whole-file reader and the fopen wrapper against a small folder
// tree that the fixture keeps under root_. Resolver cases compare the result with the exact
// spelling on disk, character by character. The readers are then given equally wrong spellings, so
// they succeed only if they go through the same matching.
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
    // The working directory belongs to the whole process, so it is saved first and put back below.
    // The resolver checks in between use EXPECT, so that a mismatch still reaches the restoring
    // chdir.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_EQ(platform::ResolvePath("data\\PERIPHERY\\pr.dds"), "Data/Periphery/Pr.DDS");
    // Dot components are kept, not folded away: both spellings of the folder become Data and the
    // ".." between them stays.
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
    // The vector still held "picture" from the read before, so a failed read has to empty it.
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(platform::ReadWholeFile(Win("/Data").c_str(), &data));  // a folder

    FILE* f = PlatformFopen(Win("/data/periphery/new.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("made", f);
    fclose(f);
    // Reading back by the exact name shows that the file landed in the existing Data/Periphery,
    // not in a new lower-case folder.
    ASSERT_TRUE(platform::ReadWholeFile((root_ + "/Data/Periphery/new.txt").c_str(), &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "made");
    EXPECT_EQ(PlatformFopen(Win("/nope/x").c_str(), "rb"), nullptr);
}

}  // namespace
