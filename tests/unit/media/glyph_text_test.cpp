// Glyph text against a fake device: loading the font table, laying out cells
// and every atlas row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/glyph_text.h"
#include "media/texture_manager.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_folder.h"

namespace {

class GlyphFixture : public Media2dFolder {
protected:
    void TearDown() override {
        // The font table and the atlas pointer are globals, so they are reset here to keep one
        // test from leaking into the next. The texture managers are locals of the test blocks and
        // are gone by now, hence the switch back to the empty texture.
        ReleaseGlyphFont();
        g_glyphAtlas = &g_emptyTexture;
    }
    // Builds table entries of four bytes: the code with its low byte first, then two zeros. 0x3042
    // becomes 42 30 00 00.
    static std::vector<BYTE> Codes(const std::vector<WORD>& codes) {
        std::vector<BYTE> b;
        for (WORD c : codes) b.insert(b.end(), {(BYTE)c, (BYTE)(c >> 8), 0, 0});
        return b;
    }
};

TEST_F(GlyphFixture, LoadReadsWholeEntriesAndToleratesMissingTable) {
    Media2dWriteFile(Periphery("fonts.dds"), imagefiles::SolidTga(4, 4, 0xFFFFFFFF));
    {
        CTextureManager m;
        EXPECT_EQ(LoadGlyphFont(&device_, &m, data_.c_str()), 1);  // no fid.dat
        EXPECT_EQ(g_glyphCodeCount, 0u);
        EXPECT_NE(*g_glyphAtlas, nullptr);

        std::vector<BYTE> ten = Codes({0x3042, 0x3044});
        // Two stray bytes make the table 10 bytes long. Just whole entries count, 10 / 4 = 2, and
        // the rest is ignored.
        ten.push_back(0x55), ten.push_back(0x66);
        Media2dWriteFile(Periphery("fid.dat"), ten);
        EXPECT_EQ(LoadGlyphFont(&device_, &m, data_.c_str()), 1);
        ASSERT_EQ(g_glyphCodeCount, 2u);
        EXPECT_EQ(g_glyphCodes[1], 0x3044);
        ReleaseGlyphFont();
        EXPECT_EQ(g_glyphCodes, nullptr);
    }
    {
        // A folder where the table should be cannot be read whole.
        unlink(Periphery("fid.dat").c_str());
        // A missing table is tolerated, but one that exists and cannot be read makes the load fail
        // and leaves no codes behind.
        mkdir(Periphery("fid.dat").c_str(), 0755);
        CTextureManager m;
        EXPECT_EQ(LoadGlyphFont(&device_, &m, data_.c_str()), 0);
        EXPECT_EQ(g_glyphCodeCount, 0u);
    }
    {
        unlink(Periphery("fonts.dds").c_str());
        CTextureManager m;
        EXPECT_EQ(LoadGlyphFont(&device_, &m, data_.c_str()), 0);
        std::string deep = data_ + std::string(300, 'x') + "\\";
        EXPECT_EQ(LoadGlyphFont(&device_, &m, deep.c_str()), 0);
    }
}

TEST_F(GlyphFixture, BuildLaysOutCellsAndStopsAtTheRoom) {
    static WORD codes[] = {u'a', u'b', u'a', u'c'};
    // Allocated with new because ReleaseGlyphFont takes this array in TearDown; the static one
    // above could not be handed over.
    g_glyphCodes = new WORD[4];
    std::copy(codes, codes + 4, g_glyphCodes);
    g_glyphCodeCount = 4;

    CGlyphText text(300);
    const D3DXVECTOR2 at[3] = {{10, 20}, {0, 0}, {100, 200}};
    const WCHAR* lines[3] = {u"ab", u"", u"cz"};
    text.Build(640, 480, at, lines, 3, 0xFF00FF00, 1.0f);
    ASSERT_EQ(text.GetGlyphCount(), 4);
    const ScreenVertex* v = text.GetVertices();
    // Positions are shifted by half a pixel. Each glyph takes six vertices, two triangles, so
    // glyph n starts at v[6 * n].
    EXPECT_FLOAT_EQ(v[0].x, 10.5f);
    EXPECT_FLOAT_EQ(v[0].y, 20.5f);
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 24.0f);
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, 23.0f);
    EXPECT_FLOAT_EQ(v[6].x, 34.5f);        // next cell
    EXPECT_FLOAT_EQ(v[6].u, 24 / 512.0f);  // 'b' is glyph 1
    EXPECT_FLOAT_EQ(v[12].x, 100.5f);      // the third string; the empty one adds nothing
    EXPECT_FLOAT_EQ(v[12].u, 3 * 24 / 512.0f);  // 'c': glyph 3
    EXPECT_FLOAT_EQ(v[18].u, 4 * 24 / 512.0f);  // 'z': the cell after the last glyph
    EXPECT_FLOAT_EQ(v[20].v, 23 / 512.0f);
    EXPECT_EQ(v[5].diffuse, 0xFF00FF00u);

    text.Rescale(1280, 960);
    // The shift is scaled along with the position: 10.5 x 2 = 21.
    EXPECT_FLOAT_EQ(v[0].x, 21.0f);
    // v is still read after this second Build, so the vertices have to stay in the same storage.
    text.Build(1280, 960, at, lines, 1, 0xFFFFFFFF, 1.0f);
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 48.0f);
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, 46.0f);

    std::u16string many(301, u'a');
    const WCHAR* one[1] = {many.c_str()};
    // One character more than the room of 300: the extra one is dropped rather than written past
    // the end.
    text.Build(640, 480, at, one, 1, 0xFFFFFFFF, 1.0f);
    EXPECT_EQ(text.GetGlyphCount(), 300);
    text.Draw(&device_);
    ASSERT_EQ(Media2dCalls(device_).size(), 3u);
    // 324 is 0x144: transformed position, diffuse colour and one texture coordinate pair. The 300
    // glyphs give 600 triangles.
    EXPECT_EQ(Media2dCalls(device_)[1], "SetVertexShader 324");
    EXPECT_EQ(Media2dCalls(device_)[2], "DrawPrimitiveUP " + std::to_string((int)D3DPT_TRIANGLELIST) + " 600 28");

    CGlyphText shared;
    EXPECT_EQ(shared.GetRoom(), 256);
    EXPECT_EQ(CGlyphText::StringLength(u"あいう"), 3);
}

TEST_F(GlyphFixture, EveryAtlasRowMapsToItsOwnCells) {
    // The atlas holds 21 cells of 24 x 23 texels a row; most kanji sit below
    // the first row, so each glyph must read its own cell whole.
    const int kGlyphs = 461;
    g_glyphCodes = new WORD[kGlyphs];
    for (int g = 0; g < kGlyphs; ++g) g_glyphCodes[g] = (WORD)(0x4E00 + g);
    g_glyphCodeCount = kGlyphs;
    // Column and row are the remainder and quotient by 21: glyph 107 = 5 x 21 + 2 sits in column 2
    // of row 5, so u runs from 48 / 512 to 72 / 512 and v from 115 / 512 to 138 / 512.
    struct Case {
        int glyph, column, row;
    } cases[] = {{0, 0, 0}, {20, 20, 0}, {21, 0, 1}, {22, 1, 1}, {107, 2, 5}, {460, 19, 21}};
    for (const Case& c : cases) {
        const WCHAR line[2] = {(WCHAR)(0x4E00 + c.glyph), 0};
        const WCHAR* lines[1] = {line};
        const D3DXVECTOR2 at[1] = {{0, 0}};
        CGlyphText text(4);
        text.Build(640, 480, at, lines, 1, 0xFFFFFFFF, 1.0f);
        ASSERT_EQ(text.GetGlyphCount(), 1) << c.glyph;
        // Starts with the limits reversed so the first vertex replaces them; the check then
        // doesn't depend on the order of the corners.
        float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
        for (int i = 0; i < 6; ++i) {
            const ScreenVertex& v = text.GetVertices()[i];
            uMin = std::min(uMin, v.u), uMax = std::max(uMax, v.u);
            vMin = std::min(vMin, v.v), vMax = std::max(vMax, v.v);
        }
        EXPECT_FLOAT_EQ(uMin, c.column * 24 / 512.0f) << c.glyph;
        EXPECT_FLOAT_EQ(uMax, (c.column + 1) * 24 / 512.0f) << c.glyph;
        EXPECT_FLOAT_EQ(vMin, c.row * 23 / 512.0f) << c.glyph;
        EXPECT_FLOAT_EQ(vMax, (c.row + 1) * 23 / 512.0f) << c.glyph;
    }
}

}  // namespace
