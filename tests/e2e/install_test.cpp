// `cmake --install` into a fresh prefix: the program starts through the link
// in bin/ with the data installed beside it, shows its icon (the same picture
// as the installed icon files), and the desktop entries pass the validator.
// The manifest lists every file, and the uninstall target removes them all.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/app_icon.h"
#include "tests/support/app_process.h"
#include "tests/support/e2e_session.h"

namespace {

// Installs the build into a temporary folder for each test and checks the result from two sides.
// One test inspects the tree itself: the relative link, the data, the desktop entries read as
// text, and the icon files decoded to pixels. The other launches the program through its link on
// the X server and reads the icon back from the window's property. DrawAppIcon supplies the
// expected pixels in both, so files and window are held to the same drawing. The fixture's prefix
// is the state they share; it is filled before the test body and removed after it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pixels of a PNG file as straight-alpha ARGB, empty when it cannot be read.
std::vector<uint32_t> ReadPng(const std::string& path, int* size) {
    std::vector<uint32_t> argb;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return argb;
    image.format = PNG_FORMAT_BGRA;  // little-endian words read as ARGB
    // One size is returned for both sides, so a picture that is not square is refused; the width
    // limit keeps the buffer to at most 1024 x 1024 words. Leaving before the finishing read means
    // the image must be freed here.
    if (image.width != image.height || image.width > 1024) {
        png_image_free(&image);
        return argb;
    }
    argb.resize((size_t)image.width * image.height);
    // A failure while decoding empties the vector although the size is still reported, so callers
    // must compare the pixels too, not the size alone.
    if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) argb.clear();
    *size = (int)image.width;
    return argb;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = AppMakeTempFolder("kairomi_install");
        ASSERT_FALSE(prefix.empty());
        const std::string build = std::string(KAIROMI_BIN_DIR) + "/..";
        // The exit status is echoed into the captured text, with stderr merged in, so one string
        // gives both the verdict and the message to print on failure.
        std::string out = E2eRun("cmake --install '" + build + "' --prefix '" + prefix + "' 2>&1; echo status=$?");
        ASSERT_NE(out.find("status=0"), std::string::npos) << out;
    }
    void TearDown() override { AppRemoveFolder(prefix); }
    std::string prefix;
};

TEST_F(InstallTest, LaysOutTheProgramDataLinkEntriesAndIcons) {
    struct stat link;
    ASSERT_EQ(lstat((prefix + "/bin/kairomi").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    char target[256] = {};
    // readlink writes no terminator; the zeroed buffer and the one byte held back keep target a
    // valid string.
    ASSERT_GT(readlink((prefix + "/bin/kairomi").c_str(), target, sizeof(target) - 1), 0);
    EXPECT_STREQ(target, "../lib/kairomi/kairomi");
    EXPECT_EQ(access((prefix + "/lib/kairomi/kairomi").c_str(), X_OK), 0);
    for (const char* file : {"sv.bmp", "cursor.tga", "periphery/periphery.dat", "aqua/aqua.msh"})
        EXPECT_EQ(access((prefix + "/lib/kairomi/data/" + file).c_str(), R_OK), 0) << file;
    EXPECT_NE(access((prefix + "/lib/kairomi/data/.stamp").c_str(), F_OK), 0) << "no build stamp";

    // Both entries validate and start the program through the link.
    const struct {
        const char* file;
        const char* exec;
    } entries[] = {{"kairomi.desktop", "/bin/kairomi\n"},
                   {"kairomi-screensaver.desktop", "/bin/kairomi --screensaver\n"}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.file);
        const std::string path = prefix + "/share/applications/" + entry.file;
        std::string verdict = E2eRun("desktop-file-validate '" + path + "' 2>&1; echo status=$?");
        // The match is exact: even a warning printed with status 0 fails.
        EXPECT_EQ(verdict, "status=0\n");
        // The newline in exec pins the end of the line, so the plain entry cannot pass with
        // "--screensaver" appended. A missing file reads as empty and fails here.
        EXPECT_NE(ReadText(path).find("Exec=" + prefix + entry.exec), std::string::npos) << ReadText(path);
        EXPECT_NE(ReadText(path).find("Icon=kairomi\n"), std::string::npos);
    }

    // One picture: each installed icon is the window icon's own drawing.
    for (int size : kAppIconSizes) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        int read = 0;
        std::vector<uint32_t> file = ReadPng(prefix + "/share/icons/hicolor/" + name + "/apps/kairomi.png", &read);
        ASSERT_EQ(read, size);
        std::vector<uint32_t> drawn((size_t)size * size);
        DrawAppIcon(size, drawn.data());
        EXPECT_EQ(file, drawn);
    }
}

TEST_F(InstallTest, TheInstalledProgramStartsThroughItsLinkWithItsData) {
    if (E2eSession::DisplayName().empty()) GTEST_SKIP() << "no private X server";
    E2eSession session;
    session.SetProgram(prefix + "/bin/kairomi");
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.WaitForWindow(15000)) << session.ErrorOutput();

    // The title's logo shows over black, drawn from the installed data.
    bool logo = WaitForScreen(session, 15000, [](const E2eScreenshot& shot) {
        return shot.width >= 640 && shot.height >= 480 && 1.0 - shot.ShareNear(148, 216, 494, 264, 0x000000, 16) > 0.1;
    });
    EXPECT_TRUE(logo) << session.ErrorOutput();
    EXPECT_EQ(session.ErrorOutput().find("起動に失敗しました"), std::string::npos) << session.ErrorOutput();

    // The window carries the class icon: the largest picture of resource 169.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = (Window)std::strtoul(session.WindowId().c_str(), nullptr, 10);
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int size = kAppIconSizes[kAppIconSizeCount - 1];
    ASSERT_EQ(XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2 + size * size,
                                 False, XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    const unsigned long* words = (const unsigned long*)data;  // 32-bit items arrive as longs
    ASSERT_EQ(count, 2ul + size * size);
    EXPECT_EQ(words[0], (unsigned long)size);
    EXPECT_EQ(words[1], (unsigned long)size);
    std::vector<uint32_t> drawn((size_t)size * size);
    DrawAppIcon(size, drawn.data());
    size_t same = 0;
    for (size_t i = 0; i < drawn.size(); ++i) same += (uint32_t)words[2 + i] == drawn[i];
    EXPECT_EQ(same, drawn.size());
    XFree(data);
    XCloseDisplay(display);

    EXPECT_TRUE(QuitWithEscape(session)) << session.ErrorOutput();
}

}  // namespace

// Everything under `root`, links not followed, as paths relative to it.
std::set<std::string> Tree(const std::string& root) {
    std::set<std::string> found;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        found.insert(it->path().lexically_relative(root).string());
    return found;
}

TEST_F(InstallTest, TheManifestListsEveryFileTheProgramIsStrippedAndUninstallRemovesAll) {
    const std::string build = std::string(KAIROMI_BIN_DIR) + "/..";
    std::set<std::string> listed;
    {
        std::ifstream manifest(build + "/install_manifest.txt");
        for (std::string line; std::getline(manifest, line);)
            if (!line.empty()) listed.insert(line);
    }
    std::set<std::string> files;
    for (const std::string& name : Tree(prefix)) {
        struct stat st;
        std::string path = prefix + "/" + name;
        if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) files.insert(path);
    }
    EXPECT_EQ(files, listed);
    for (const char* name : {"/bin/kairomi", "/share/applications/kairomi.desktop",
                             "/share/applications/kairomi-screensaver.desktop", "/lib/kairomi/kairomi"})
        EXPECT_EQ(listed.count(prefix + name), 1u) << name;

    // No debug sections in the installed program.
    std::string sections = E2eRun("readelf -S '" + prefix + "/lib/kairomi/kairomi' 2>&1; echo status=$?");
    EXPECT_NE(sections.find("status=0"), std::string::npos) << sections;
    EXPECT_NE(sections.find(".text"), std::string::npos) << sections;
    EXPECT_EQ(sections.find(".debug_"), std::string::npos) << sections;

    // A file of someone else's in a folder the install made stays, and so
    // does that folder; the prefix, which was there before, stays too.
    std::ofstream(prefix + "/share/applications/other.desktop") << "[Desktop Entry]\n";
    // Asked for another prefix, the uninstall refuses and removes nothing.
    std::string refused = E2eRun("cmake -DKAIROMI_BUILD='" + build + "' -DPREFIX=/nonexistent -P '" +
                                 KAIROMI_SOURCE_DIR + "/cmake/uninstall.cmake' 2>&1; echo status=$?");
    EXPECT_EQ(refused.find("status=0"), std::string::npos) << refused;
    EXPECT_EQ(access((prefix + "/lib/kairomi/kairomi").c_str(), F_OK), 0);

    std::string out = E2eRun("cmake --build '" + build + "' --target uninstall 2>&1; echo status=$?");
    EXPECT_NE(out.find("status=0"), std::string::npos) << out;
    EXPECT_EQ(Tree(prefix), (std::set<std::string>{"share", "share/applications", "share/applications/other.desktop"}));
}
