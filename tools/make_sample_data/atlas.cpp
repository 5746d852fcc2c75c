// The glyph atlas "fonts.dds" and its code table "fid.dat", built from the
// program's own string tables so the texts and the atlas cannot drift.
#include "tools/make_sample_data/gen.h"

#include "aquarium/message_texts.h"
#include "screens/encyclopedia_texts.h"
#include "ui/sheet_layout.h"

#include <set>

namespace gen {

std::vector<char16_t> GlyphCharacterSet() {
    std::set<char16_t> set;
    set.insert(u' ');
    auto add = [&](const char16_t* s) {
        for (; s && *s; ++s) set.insert(*s);
    };
    for (auto& m : g_waterMessageLines) for (auto* s : m) add(s);
    for (auto& m : g_algaeMessageLines) for (auto* s : m) add(s);
    for (auto& m : g_temperatureMessageLines) for (auto* s : m) add(s);
    add(g_newSpeciesMessageLine);
    add(g_feedMessageLine);
    for (auto* s : g_deathSpeciesLines) add(s);
    for (auto* s : g_deathCauseLines) add(s);
    for (auto* s : g_speciesDescriptionLines) add(s);
    return std::vector<char16_t>(set.begin(), set.end()); // ascending code order
}

void MakeGlyphAtlas(Output& out) {
    using namespace sheet_layout;
    // The description table's shape: page line counts, used lines first, at most 20 units.
    for (int p = 0; p < 11; ++p)
        for (int l = 0; l < 10; ++l) {
            const char16_t* s = g_speciesDescriptionLines[p * 10 + l];
            size_t n = 0;
            while (s[n]) ++n;
            GEN_CHECK(n <= 20, "a description line longer than 20 characters");
            GEN_CHECK((l < g_speciesDescriptionLineCounts[p]) == (n > 0), "a description page with the wrong line count");
        }
    std::vector<char16_t> chars = GlyphCharacterSet();
    GEN_CHECK(int(chars.size()) <= kMaxGlyphs, "more than 461 glyphs in the atlas");
    for (char16_t c : chars) {
        GEN_CHECK(c < 0xD800 || c > 0xDFFF, "a character outside the BMP in the string tables");
        GEN_CHECK(FontHasChar(c), "a character of the string tables is missing from the font");
    }
    Image atlas(512, 512);
    for (size_t k = 0; k < chars.size(); ++k) {
        int cx = kGlyphCellWidth * int(k % kGlyphColumns), cy = kGlyphCellHeight * int(k / kGlyphColumns);
        DrawGlyphCell(atlas, chars[k], 20, cx, cy, kGlyphCellWidth, kGlyphCellHeight);
    }
    SetRgbWhite(atlas);
    // The cell after the last glyph stays blank: unknown characters draw it.
    {
        size_t k = chars.size();
        int cx = kGlyphCellWidth * int(k % kGlyphColumns), cy = kGlyphCellHeight * int(k / kGlyphColumns);
        for (int y = cy; y < cy + kGlyphCellHeight; ++y)
            for (int x = cx; x < cx + kGlyphCellWidth; ++x) GEN_CHECK(atlas.At(x, y)[3] == 0, "the blank glyph cell is inked");
    }
    out.AddTexture("periphery/periphery.dat", "fonts.dds", EncodeDds(atlas, true));
    out.Preview("fonts", atlas);
    Bytes fid;
    for (char16_t c : chars) {
        PutU16(fid, c);
        PutU16(fid, 0);
    }
    out.Add("periphery/fid.dat", fid);
}

} // namespace gen
