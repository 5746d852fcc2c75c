/*
 * Checks where CSaveData places its file, by pointing XDG_DATA_HOME at a temporary folder before
 * Init() works out the path. Init() makes the folders but not the file, and returns 1 even if the
 * path does not fit; an empty GetPath() is then the sign. GetPath() uses backslashes, while the
 * checks on disk use '/'.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/save_data.h"
#include "tests/support/temp_folder.h"

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The folder without its trailing '/', as the tests add "/...".
std::string Root(const TempFolder& temp) {
    std::string root = temp.Path();
    // pop_back() on an empty string is undefined, so an empty path is passed on for the caller's
    // ASSERT to catch.
    if (!root.empty()) root.pop_back();
    return root;
}

}  // namespace

TEST(AppSavePath, CreatesBothFoldersButNoFile) {
    TempFolder temp("save");
    std::string root = Root(temp);
    ASSERT_FALSE(root.empty());
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    CSaveData save;
    EXPECT_EQ(save.Init("unused"), 1);
    EXPECT_TRUE(IsDirectory(root + "/VOSTRELIA"));
    EXPECT_TRUE(IsDirectory(root + "/VOSTRELIA/Kairomi"));
    EXPECT_FALSE(Exists(root + "/VOSTRELIA/Kairomi/save.dat"));
    std::string path = save.GetPath();
    const char tail[] = "VOSTRELIA\\Kairomi\\save.dat";
    ASSERT_GT(path.size(), sizeof(tail));
    // sizeof(tail) counts the closing zero, hence the - 1.
    EXPECT_EQ(path.substr(path.size() - (sizeof(tail) - 1)), tail);

    // Existing folders are kept.
    CSaveData again;
    EXPECT_EQ(again.Init("unused"), 1);
    EXPECT_STREQ(again.GetPath(), save.GetPath());
}

TEST(AppSavePath, TooLongFolderLeavesThePathEmpty) {
    TempFolder temp("save");
    std::string root = Root(temp);
    ASSERT_FALSE(root.empty());
    // An application-data folder of 250 characters: "\VOSTRELIA" no longer fits.
    std::string deep = root + "/";
    // Pads to 250 whatever the temporary folder's length.
    deep += std::string(250 - deep.size(), 'd');
    ASSERT_EQ(deep.size(), 250u);
    setenv("XDG_DATA_HOME", deep.c_str(), 1);
    CSaveData save;
    EXPECT_EQ(save.Init("unused"), 1);  // the start goes on
    EXPECT_STREQ(save.GetPath(), "");
    EXPECT_FALSE(Exists(deep + "/VOSTRELIA"));
}
