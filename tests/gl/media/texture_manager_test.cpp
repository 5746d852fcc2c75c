// The texture manager on the real device: textures count against the
// process's texture memory, a pack that would pass it is refused, and what
// released textures held is given back, however often the device is reset;
// the generated interface media load through it, with the glyph font and
// the cursor.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "media/glyph_text.h"
#include "media/mouse_cursor.h"
#include "media/texture_manager.h"
#include "platform/testing.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_draw.h"
#include "tests/support/media2d_fakes.h"

namespace {

// Each fixture test gets a 64 x 64 device, a temporary folder holding one pack of four textures,
// and the texture byte count taken before any pack is loaded. The tests load that pack through a
// texture manager and compare later counts with this baseline rather than with zero. TearDown sets
// the budget back to 0, since it is set for the process and would carry over into later tests. The
// last test stands apart: it needs generated data on disk and opens its own 640 x 480 device.
class TextureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = PlatformCreateTestDevice(64, 64, &window_);
        ASSERT_NE(device_, nullptr);
        ASSERT_FALSE(temp_.Path().empty());
        // Cuts the separator off the end of the path, because the uses below add their own: a
        // slash for the file written here, a backslash for the manager's folder. The check above
        // keeps size() - 1 from wrapping on an empty path.
        dir_ = temp_.Path().substr(0, temp_.Path().size() - 1);
        // Four 128 x 128 textures of 64 KB each.
        std::vector<Media2dPackEntry> entries;
        for (int i = 0; i < 4; ++i) entries.push_back({"t" + std::to_string(i) + ".tga", imagefiles::SolidTga(128, 128, 0xFF102030)});
        Media2dWritePacked(dir_ + "/four.dat", Media2dPackContents(entries));
        // Taken once the device exists, so whatever the device itself holds is part of the
        // baseline.
        before_ = PlatformTextureMemoryInUse();
    }
    void TearDown() override {
        PlatformSetTextureBudget(0);
        if (device_) device_->Release();
        PlatformDestroyTestWindow(window_);
    }
    IDirect3DDevice8* device_ = nullptr;
    HWND window_ = nullptr;
    TempFolder temp_{"media2d"};
    std::string dir_;
    uint64_t before_ = 0;
};

TEST_F(TextureMemory, ReleasedTexturesGiveTheirMemoryBackAcrossResets) {
    CTextureManager m;
    m.SetFolder((dir_ + "\\").c_str());
    ASSERT_EQ(m.AddPack(device_, "four.dat", 1), 1);
    const uint64_t loaded = PlatformTextureMemoryInUse();
    // 4 x 128 x 128 x 4 bytes is 262,144, which means 32-bit texels and a single level each; mip
    // levels would add about a third.
    EXPECT_EQ(loaded - before_, 4u * 128 * 128 * 4);
    for (int i = 0; i < 210; ++i) {
        m.ReleaseDeviceTextures();
        // Both counts are checked in every round, so a leak of even one texture shows in the round
        // that causes it.
        ASSERT_EQ(PlatformTextureMemoryInUse(), before_);
        ASSERT_EQ(m.RestoreDeviceTextures(device_), 1);
        ASSERT_EQ(PlatformTextureMemoryInUse(), loaded);
    }
    m.FreeAll();
    EXPECT_EQ(PlatformTextureMemoryInUse(), before_);
}

TEST_F(TextureMemory, PackPastTheBudgetIsRefusedAndHoldsNothing) {
    // Room for three of the four textures.
    PlatformSetTextureBudget(before_ + 3u * 128 * 128 * 4 + 1000);
    // The baseline was added to the budget, so 196,608 + 1,000 = 197,608 bytes are left, and four
    // textures need 262,144.
    EXPECT_EQ(device_->GetAvailableTextureMem(), 3u * 128 * 128 * 4 + 1000);
    CTextureManager m;
    m.SetFolder((dir_ + "\\").c_str());
    EXPECT_EQ(m.AddPack(device_, "four.dat", 1), 0);
    // Three textures would have fitted, so the count is back at the baseline only if a refused
    // pack keeps none of them.
    EXPECT_EQ(PlatformTextureMemoryInUse(), before_);
    PlatformSetTextureBudget(0);
    // The same manager takes the same pack once the limit is lifted, so a refusal does not stand
    // in the way of a second try.
    EXPECT_EQ(m.AddPack(device_, "four.dat", 1), 1);
}

TEST(Media2dDraw, GeneratedInterfaceMediaLoad) {
    std::string data = KAIROMI_DATA_DIR;
    struct stat st;
    // Uses the path while it still has forward slashes; they are turned round below for the
    // manager.
    if (stat((data + "periphery/periphery.dat").c_str(), &st) != 0) GTEST_SKIP() << "no generated data";
    for (char& c : data)
        if (c == '/') c = '\\';
    Draw2d d(640, 480);
    ASSERT_NE(d.device(), nullptr);
    CTextureManager textures;
    textures.SetFolder((data + "periphery\\").c_str());
    ASSERT_EQ(textures.AddPack(d.device(), "periphery.dat", 1), 1);
    for (const char* name : {"sh00.dds", "sh01.dds", "sh06.dds", "pr.dds", "fonts.dds"})
        EXPECT_NE(*textures.GetTexture(d.device(), name, 1), nullptr) << name;
    EXPECT_EQ(LoadGlyphFont(d.device(), &textures, data.c_str()), 1);
    EXPECT_GT(g_glyphCodeCount, 0u);
    ReleaseGlyphFont();
    // The atlas pointer is global and outlives this test's manager, so it is set to the shared
    // empty texture before the manager goes away.
    g_glyphAtlas = &g_emptyTexture;
    CMouseCursor cursor;
    EXPECT_EQ(cursor.Load(d.device(), 1, data.c_str(), &textures), 1);
}

}  // namespace
