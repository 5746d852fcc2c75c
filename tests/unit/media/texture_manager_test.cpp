// Texture manager: lookups, packs, damaged packs, release and restore.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "media/packed_file.h"
#include "media/texture_manager.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_fakes.h"

namespace {

// Runs CTextureManager against a recording device and a temporary folder of small images and
// packs. GetTexture hands out the address of a slot, not the texture, so a handle stays good while
// the texture behind it is released, restored or loaded late. AddPack loads a whole pack, whose
// names are then found ahead of the folder. The tests compare handles to see which record
// answered, the first texel to see which image it holds, and the count of live textures to see
// that nothing is left behind.
typedef std::vector<BYTE> Bytes;

// Gives 0 for a slot without a texture, so the images in these tests use nonzero texels. The cast
// holds because the textures come from the recording device.
DWORD Texel(TextureHandle handle) {
    return *handle ? static_cast<RecordingTexture*>(*handle)->FirstTexel() : 0;
}

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        // The temporary path ends in a separator. It is cut off so that File can join names with a
        // slash for the host, while the manager is given the same folder with a backslash.
        dir_ = temp_.Path().substr(0, temp_.Path().size() - 1);
        folder_ = dir_ + "\\";
        // The counter is static and shared by all tests, so each one measures against its own
        // starting value.
        liveBefore_ = RecordingTexture::live;
    }
    void TearDown() override {
        // Runs after the test body, when its local manager is already destroyed, so this covers
        // the destructor too.
        EXPECT_EQ(RecordingTexture::live, liveBefore_);  // nothing leaked
    }
    std::string File(const char* name) const { return dir_ + "/" + name; }
    void WritePack(const char* name, const std::vector<Media2dPackEntry>& entries) {
        Media2dWritePacked(File(name), Media2dPackContents(entries));
    }
    RecordingDevice device_ = Media2dDevice();
    TempFolder temp_{"media2d"};
    std::string dir_, folder_;
    int liveBefore_ = 0;
};

TEST_F(TextureManagerTest, EmptyNamesShareTheEmptySlot) {
    CTextureManager m;
    EXPECT_EQ(m.GetTexture(&device_, "", 1), &g_emptyTexture);
    EXPECT_EQ(m.GetTexture(&device_, nullptr, 1), &g_emptyTexture);
    // The shared slot must stay null, since each empty name points at it.
    EXPECT_EQ(g_emptyTexture, nullptr);
}

TEST_F(TextureManagerTest, PackNamesResolveFromAnyFolderInAnyCase) {
    WritePack("fish.dat", {{"body00.dds", imagefiles::SolidTga(2, 2, 0xFF112233)}, {"fin00.dds", imagefiles::SolidTga(1, 1, 0xFF445566)}});
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    ASSERT_EQ(m.AddPack(&device_, "fish.dat", 1), 1);
    // The entry is named .dds but holds a TGA image, so the format is told from the bytes and not
    // from the name.
    TextureHandle body = m.GetTexture(&device_, "body00.dds", 1);
    EXPECT_EQ(Texel(body), 0xFF112233u);
    EXPECT_EQ(Texel(m.GetTexture(&device_, "FIN00.DDS", 1)), 0xFF445566u);
    // No such folder is needed: pack names are matched without one, so the same slot comes back
    // and the repeated AddPack below succeeds without reading a file.
    m.SetFolder("elsewhere\\");
    EXPECT_EQ(m.GetTexture(&device_, "Body00.dds", 1), body);
    EXPECT_EQ(m.GetRawTexture(&device_, "body00.dds", 1), *body);

    // Packs are told apart by file name: no second load.
    int created = device_.texturesCreated;
    EXPECT_EQ(m.AddPack(&device_, "FISH.DAT", 1), 1);
    EXPECT_EQ(device_.texturesCreated, created);
}

TEST_F(TextureManagerTest, LooseFileLoadedFirstKeepsWinning) {
    Media2dWriteFile(File("sand.tga"), imagefiles::SolidTga(1, 1, 0xFF0000FF));
    WritePack("aqua.dat", {{"sand.tga", imagefiles::SolidTga(1, 1, 0xFFFF0000)}});
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    TextureHandle loose = m.GetTexture(&device_, "sand.tga", 1);
    EXPECT_EQ(Texel(loose), 0xFF0000FFu);
    ASSERT_EQ(m.AddPack(&device_, "aqua.dat", 1), 1);
    // The loose record already answers to this name, so the pack's red texel must not take its
    // place or move the handle.
    EXPECT_EQ(m.GetTexture(&device_, "SAND.tga", 1), loose);
}

TEST_F(TextureManagerTest, MissingNameKeepsOneRecordRetriedInPlace) {
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    TextureHandle first = m.GetTexture(&device_, "cursor.tga", 1);
    EXPECT_NE(first, &g_emptyTexture);
    EXPECT_EQ(*first, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(m.GetTexture(&device_, "cursor.tga", 1), first);
    Media2dWriteFile(File("cursor.tga"), imagefiles::SolidTga(1, 1, 0xFF00FF00));
    // The retry fills the slot that was handed out before, so code that kept the handle from the
    // failed lookup sees the texture as well.
    EXPECT_EQ(m.GetTexture(&device_, "Cursor.TGA", 1), first);
    EXPECT_EQ(Texel(first), 0xFF00FF00u);
}

TEST_F(TextureManagerTest, ZeroCountPackLoadsWithNoTexture) {
    WritePack("rock.dat", {});
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    EXPECT_EQ(m.AddPack(&device_, "rock.dat", 1), 1);
    EXPECT_EQ(*m.GetTexture(&device_, "rock.dds", 1), nullptr);
}

TEST_F(TextureManagerTest, DamagedPacksFailAndLeaveNothing) {
    // The contents start with a 4-byte count, followed by 136-byte records: a 128-byte name, the
    // size at 128 and the offset at 132. With two records the images start at 4 + 136 * 2 = 276.
    // The cases below patch single fields by these positions.
    const Bytes good = Media2dPackContents({{"a.tga", imagefiles::SolidTga(1, 1, 0xFF010203)}, {"b.tga", imagefiles::SolidTga(1, 1, 0xFF040506)}});
    struct Case {
        const char* what;
        Bytes contents;
        bool packed = true;  // false: write the bytes as the file itself
    };
    std::vector<Case> cases;
    cases.push_back({"decoded size under 4", {1, 0}});
    {
        Bytes b = good;
        b[0] = 3;  // three entries, but the table holds two
        cases.push_back({"table past the end", b});
    }
    {
        Bytes b = good;
        // All ones reads as -1 if the count is taken as signed, which must not pass for a small
        // table.
        b[0] = 0xFF, b[1] = 0xFF, b[2] = 0xFF, b[3] = 0xFF;
        cases.push_back({"huge count", b});
    }
    {
        Bytes b = good;
        // Byte 272 is the low byte of the second record's offset. The first entry is sound, so a
        // good start must not save the pack.
        b[4 + 136 + 132] = 0xF0;  // second image's offset past the images
        cases.push_back({"offset past the images", b});
    }
    {
        Bytes b = good;
        b[4 + 128] = 0xFF, b[4 + 129] = 0xFF, b[4 + 130] = 0xFF, b[4 + 131] = 0xFF;
        cases.push_back({"size past the images", b});
    }
    {
        Bytes b = good;
        b[4 + 136 * 2 + 2] = 77;           // first image's TGA type: not an image
        cases.push_back({"an image that does not decode", b});
    }
    {
        // Forty entries of one 2 KB PNG of 4096 x 4096 texels: refused at
        // the first, before any is decoded.
        const Bytes png = imagefiles::Png(4096, 4096, PNG_COLOR_TYPE_GRAY, 1, false, Bytes(4096 * 512, 0));
        // At 4 bytes a texel each picture would take 64 MB and all forty 2.5 GB, from a pack of
        // modest size.
        std::vector<Media2dPackEntry> entries(40, Media2dPackEntry{"bg.png", png});
        cases.push_back({"forty 4096 x 4096 pictures in 2 KB", Media2dPackContents(entries)});
    }
    // This case and the next are written raw, so it is the unpacking that has to fail, before
    // there is a table to look at.
    cases.push_back({"pack file shorter than its header", {0x10, 0x00}, false});
    cases.push_back({"token stream ends early", {0x40, 0x00, 0x00, 0x00, 0x00}, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.packed)
            Media2dWritePacked(File("bad.dat"), c.contents);
        else
            Media2dWriteFile(File("bad.dat"), c.contents);
        // A new manager for each case, so no record of an earlier pack or lookup can answer here.
        CTextureManager m;
        m.SetFolder(folder_.c_str());
        EXPECT_EQ(m.AddPack(&device_, "bad.dat", 1), 0);
        // Checked while the manager still lives: a failed pack gives up its textures at once, not
        // in the destructor.
        EXPECT_EQ(RecordingTexture::live, liveBefore_);
        // Nothing of the pack answers a lookup; the name falls to a loose file.
        EXPECT_EQ(*m.GetTexture(&device_, "a.tga", 1), nullptr);
    }
}

TEST_F(TextureManagerTest, EntryNamesAreComparedWithinTheirBytes) {
    std::string longName(128, 'x');  // fills the field: no terminator on file
    WritePack("p.dat", {{longName, imagefiles::SolidTga(1, 1, 0xFF0A0B0C)}});
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    ASSERT_EQ(m.AddPack(&device_, "p.dat", 1), 1);
    EXPECT_EQ(Texel(m.GetTexture(&device_, longName.c_str(), 1)), 0xFF0A0B0Cu);
    // 129 characters, of which the first 128 equal the entry; a compare that stopped at the
    // field's end would wrongly match.
    EXPECT_EQ(*m.GetTexture(&device_, (longName + "y").c_str(), 1), nullptr);
}

TEST_F(TextureManagerTest, RestoreGoesOnPastAFailureAndRefillsEverySlot) {
    Media2dWriteFile(File("gone.tga"), imagefiles::SolidTga(1, 1, 0xFF000001));
    Media2dWriteFile(File("kept.tga"), imagefiles::SolidTga(1, 1, 0xFF000002));
    WritePack("aqua.dat", {{"bub.dds", imagefiles::SolidTga(1, 1, 0xFF000003)}});
    WritePack("rock.dat", {{"rock.dds", imagefiles::SolidTga(1, 1, 0xFF000004)}});
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    TextureHandle kept = m.GetTexture(&device_, "kept.tga", 1);
    TextureHandle gone = m.GetTexture(&device_, "gone.tga", 1);  // newest: restored first
    ASSERT_EQ(m.AddPack(&device_, "aqua.dat", 1), 1);
    ASSERT_EQ(m.AddPack(&device_, "rock.dat", 1), 1);
    TextureHandle bub = m.GetTexture(&device_, "bub.dds", 1);
    TextureHandle rock = m.GetTexture(&device_, "rock.dds", 1);

    // Empties the slots but keeps the records, so the handles taken above can be filled again.
    m.ReleaseDeviceTextures();
    EXPECT_EQ(RecordingTexture::live, liveBefore_);
    EXPECT_EQ(*bub, nullptr);

    unlink(File("gone.tga").c_str());
    // Returns 0 because one file is missing, yet the slots after it must still be refilled.
    EXPECT_EQ(m.RestoreDeviceTextures(&device_), 0);
    EXPECT_EQ(*gone, nullptr);
    EXPECT_EQ(Texel(kept), 0xFF000002u);
    EXPECT_EQ(Texel(bub), 0xFF000003u);
    EXPECT_EQ(Texel(rock), 0xFF000004u);
    EXPECT_EQ(m.GetTexture(&device_, "bub.dds", 1), bub);

    Media2dWriteFile(File("gone.tga"), imagefiles::SolidTga(1, 1, 0xFF000001));
    // Empties the slots that the first restore filled, so the second starts from nothing again.
    m.ReleaseDeviceTextures();
    EXPECT_EQ(m.RestoreDeviceTextures(&device_), 1);
    EXPECT_EQ(Texel(gone), 0xFF000001u);
}

TEST_F(TextureManagerTest, RestoreReadsAtMostTheFirstCount) {
    WritePack("fish.dat", {{"a.tga", imagefiles::SolidTga(1, 1, 0xFF000010)}});
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    ASSERT_EQ(m.AddPack(&device_, "fish.dat", 1), 1);
    TextureHandle a = m.GetTexture(&device_, "a.tga", 1);
    // The pack grows from one entry to two on disk. The restore takes the new image for the first
    // entry but adds no record for the second, so b.tga falls to a loose file that does not exist.
    WritePack("fish.dat", {{"a.tga", imagefiles::SolidTga(1, 1, 0xFF000011)}, {"b.tga", imagefiles::SolidTga(1, 1, 0xFF000012)}});
    m.ReleaseDeviceTextures();
    EXPECT_EQ(m.RestoreDeviceTextures(&device_), 1);
    EXPECT_EQ(Texel(a), 0xFF000011u);
    EXPECT_EQ(*m.GetTexture(&device_, "b.tga", 1), nullptr);
}

TEST_F(TextureManagerTest, OverlongPathsFailTheLoad) {
    // The temporary folder must be no longer than 250 characters, or the unsigned subtraction
    // wraps.
    std::string deep = folder_ + std::string(250 - folder_.size(), 'd') + "\\";  // 251 characters
    CTextureManager m;
    m.SetFolder(deep.c_str());
    EXPECT_EQ(*m.GetTexture(&device_, "abcde.tga", 1), nullptr);  // 260 > 255
    EXPECT_EQ(m.AddPack(&device_, "fish.dat", 1), 0);
    // Unlike the case above, the lookup is checked to give the shared empty slot itself.
    m.SetFolder(std::string(300, 'f').c_str());  // does not fit the prefix at all
    EXPECT_EQ(m.GetTexture(&device_, "a.tga", 1), &g_emptyTexture);
    EXPECT_EQ(m.AddPack(&device_, "x.dat", 1), 0);
}

TEST_F(TextureManagerTest, PackFromThePackFileCommandLoads) {
    Media2dWriteFile(File("contents.bin"),
                     Media2dPackContents({{"sh00.dds", imagefiles::SolidTga(4, 4, 0xFF808080)}, {"pr.dds", imagefiles::SolidTga(2, 2, 0x7F000000)}}));
    // The output comes first and the input second, each in single quotes for the shell.
    std::string command = std::string(KAIROMI_BIN_DIR) + "/pack_file '" + File("periphery.dat") + "' '" +
                          File("contents.bin") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    CTextureManager m;
    m.SetFolder(folder_.c_str());
    ASSERT_EQ(m.AddPack(&device_, "periphery.dat", 1), 1);
    EXPECT_EQ(Texel(m.GetTexture(&device_, "sh00.dds", 1)), 0xFF808080u);
    // Only the alpha of this texel is nonzero, so it shows that alpha survives the packing and the
    // load.
    EXPECT_EQ(Texel(m.GetTexture(&device_, "pr.dds", 1)), 0x7F000000u);

    // The error text is expected and is kept out of the test output; only the exit status counts.
    std::string bad = std::string(KAIROMI_BIN_DIR) + "/pack_file '" + File("x.dat") + "' '" +
                      File("missing.bin") + "' 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
