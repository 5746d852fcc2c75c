// Text rendering with FreeType: glyphs are rendered once per (code, size) and
// composed into coverage buffers.
#include "tools/make_sample_data/gen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace gen {

namespace {
// Both handles are shared by all the functions here that touch FreeType, so FontInit must have
// succeeded before a glyph is looked up or drawn.
FT_Library g_lib = nullptr;
FT_Face g_face = nullptr;

// left runs from the pen to the bitmap's first column, top from the baseline up to its first row,
// and advance is in whole pixels. cov holds w * h coverages, top row first.
struct Glyph {
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<float> cov;
};
// Keyed by (code, size); a negative size is the hinted monochrome rendering.
std::map<std::pair<uint32_t, int>, Glyph> g_glyphs;

// The returned reference stays valid while more glyphs are cached, because std::map does not move
// its nodes; FontDone ends its life.
const Glyph& GetGlyph(uint32_t code, int size) {
    auto key = std::make_pair(code, size);
    auto it = g_glyphs.find(key);
    if (it != g_glyphs.end()) return it->second;
    Glyph g;
    const bool mono = size < 0;
    // The size is state of the shared face, so it has to be set before each load.
    FT_Set_Pixel_Sizes(g_face, 0, mono ? -size : size);
    FT_UInt index = FT_Get_Char_Index(g_face, code);
    // Index 0 is FreeType's missing glyph. A space is let through, since it needs no ink.
    if (index == 0 && code != ' ') Fail("the font has no glyph for U+" + std::to_string(code));
    const FT_Int32 load = mono ? FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(g_face, index, load) ||
        FT_Render_Glyph(g_face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL))
        Fail("FreeType cannot render U+" + std::to_string(code));
    FT_GlyphSlot s = g_face->glyph;
    g.w = int(s->bitmap.width);
    g.h = int(s->bitmap.rows);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    // The advance is in 1/64 pixel, and adding 32 rounds it to the nearest pixel: 680 (10.625)
    // becomes 712 >> 6 = 11.
    g.advance = int((s->advance.x + 32) >> 6);
    g.cov.resize(size_t(g.w) * g.h);
    // Monochrome bitmaps pack eight pixels to a byte, highest bit first: x = 10 is bit 5 of byte
    // 1. Rows are stepped by pitch, since they may be padded beyond the width.
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            g.cov[size_t(y) * g.w + x] = mono ? float((s->bitmap.buffer[y * s->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1)
                                              : s->bitmap.buffer[y * s->bitmap.pitch + x] / 255.0f;
    return g_glyphs.emplace(key, std::move(g)).first->second;
}
} // namespace

// If the font file cannot be opened, the library handle stays set and FontDone releases it.
bool FontInit(const std::string& path) {
    if (FT_Init_FreeType(&g_lib)) return false;
    if (FT_New_Face(g_lib, path.c_str(), 0, &g_face)) return false;
    return true;
}
// The face goes before the library, because FT_Done_FreeType also destroys the faces it still
// owns. Clearing the handles lets a second call do nothing.
void FontDone() {
    g_glyphs.clear();
    if (g_face) FT_Done_Face(g_face);
    if (g_lib) FT_Done_FreeType(g_lib);
    g_face = nullptr;
    g_lib = nullptr;
}
// Accepts the same codes as GetGlyph, so a caller can ask here first instead of ending in Fail.
bool FontHasChar(uint32_t code) { return code == ' ' || FT_Get_Char_Index(g_face, code) != 0; }

std::u32string Utf8To32(const std::string& s) {
    std::u32string r;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        uint32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1f; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0f; n = 3; }
        else { cp = c & 0x07; n = 4; }
        // Each following byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042. The
        // size test stops a sequence cut off at the string's end from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3f);
        r.push_back(cp);
        i += n;
    }
    return r;
}
std::u32string Utf16To32(const char16_t* s) {
    std::u32string r;
    for (; s && *s; ++s) r.push_back(*s); // the tables hold BMP characters only
    return r;
}

namespace {
// A line box of height |size|: ascent 0.88 em above the baseline.
TextBitmap RenderLine(const std::u32string& s, int glyphSize) {
    // The sign only selects the rendering in GetGlyph; the line box uses the magnitude.
    const int size = std::abs(glyphSize);
    TextBitmap tb;
    int asc = int(std::lround(size * 0.88f));
    int width = 0;
    for (char32_t c : s) width += GetGlyph(c, glyphSize).advance;
    // The extra 2 leaves a column free on both sides, which is why the pen starts at 1. At size 20
    // the box is 22 rows high with its baseline at 18 + 1 = 19.
    tb.w = std::max(1, width + 2);
    tb.h = size + 2;
    tb.baseline = asc + 1;
    tb.cov.assign(size_t(tb.w) * tb.h, 0);
    int pen = 1;
    for (char32_t c : s) {
        const Glyph& g = GetGlyph(c, glyphSize);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                // top counts upwards from the baseline, hence the minus: with the baseline at 19
                // and top 16, the first row is 3. Ink outside the box is dropped.
                int tx = pen + g.left + x, ty = tb.baseline - g.top + y;
                if (tx < 0 || ty < 0 || tx >= tb.w || ty >= tb.h) continue;
                float& d = tb.cov[size_t(ty) * tb.w + tx];
                d = std::min(1.0f, d + g.cov[size_t(y) * g.w + x]);
            }
        pen += g.advance;
    }
    // Trim to the inked box.
    int x0 = tb.w, x1 = -1, y0 = tb.h, y1 = -1;
    for (int y = 0; y < tb.h; ++y)
        for (int x = 0; x < tb.w; ++x)
            if (tb.cov[size_t(y) * tb.w + x] > 0) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    // No inked texel was found, as with an empty string or only spaces. The zero width is what
    // DrawText32In tests for.
    if (x1 < 0) { tb.w = 0; tb.h = 0; tb.cov.clear(); return tb; }
    TextBitmap t;
    t.w = x1 - x0 + 1;
    t.h = y1 - y0 + 1;
    t.baseline = tb.baseline - y0;
    t.cov.resize(size_t(t.w) * t.h);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) t.cov[size_t(y) * t.w + x] = tb.cov[size_t(y + y0) * tb.w + x + x0];
    return t;
}
} // namespace

TextBitmap RenderText(const std::u32string& s, int size) { return RenderLine(s, size); }
TextBitmap RenderTextMono(const std::u32string& s, int size) { return RenderLine(s, -size); }

// Narrows each row by area averaging, so thin strokes fade rather than vanish. From 10 columns to
// 4 the step is 2.5, and output column 1 covers 2.5 to 5: half of column 2 and all of 3 and 4,
// divided by 2.5.
static std::vector<float> SqueezeX(const std::vector<float>& cov, int w, int h, int nw) {
    std::vector<float> out(size_t(nw) * h, 0);
    float s = float(w) / nw;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < nw; ++x) {
            float a = x * s, b = (x + 1) * s, acc = 0;
            for (int k = int(a); k < int(std::ceil(b)) && k < w; ++k) {
                float wgt = std::min(b, float(k + 1)) - std::max(a, float(k));
                if (wgt > 0) acc += cov[size_t(y) * w + k] * wgt;
            }
            out[size_t(y) * nw + x] = Clamp01(acc / s);
        }
    return out;
}

void DrawText32In(Image& im, int x, int y, int w, int h, const std::u32string& s, const TextStyle& st) {
    if (s.empty()) return;
    int size = st.size > 0 ? st.size : std::max(8, h - 3);
    TextBitmap tb = RenderText(s, size);
    if (tb.w == 0) return;
    int pad = st.outline ? 1 : 0;
    // 3 is the margin of 1 texel on the left or top and 2 on the right or bottom. An outline needs
    // one more on each side, so a width of 100 leaves 95.
    int availW = w - 3 - 2 * pad, availH = h - 3 - 2 * pad;
    std::vector<float> cov = tb.cov;
    int tw = tb.w, th = tb.h;
    // Only the width is squeezed to fit; text that is too tall is clipped in put.
    if (tw > availW && availW > 0) {
        cov = SqueezeX(cov, tw, th, availW);
        tw = availW;
    }
    if (st.boldness > 0) {
        std::vector<float> d;
        Dilate(cov, tw, th, 1, d);
        for (size_t i = 0; i < cov.size(); ++i) cov[i] = std::max(cov[i], d[i] * st.boldness);
    }
    if (st.gain != 1)
        for (float& v : cov) v = std::min(1.0f, v * st.gain);
    // Vertical placement: centre the inked box; clip rows past the ink area.
    int ox = x + 1 + pad;
    if (st.align == kCentre) ox = x + 1 + pad + std::max(0, (availW - tw) / 2);
    if (st.align == kRight) ox = x + 1 + pad + std::max(0, availW - tw);
    // When the text is taller than the space this offset goes negative, so the excess is cut from
    // both top and bottom.
    int oy = y + 1 + pad + (availH - th) / 2;
    int inkX0 = x + 1, inkY0 = y + 1, inkX1 = x + w - 2, inkY1 = y + h - 2;
    // Tells its two kinds of buffer apart by address: cov itself is tw x th, while any other is
    // taken to have pad texels around it. A copy of cov passed here would be indexed wrongly when
    // there is an outline.
    auto put = [&](const std::vector<float>& c, Col col) {
        for (int yy = 0; yy < th + 2 * pad; ++yy)
            for (int xx = 0; xx < tw + 2 * pad; ++xx) {
                int sx = xx - pad, sy = yy - pad;
                float v = 0;
                if (&c == &cov) {
                    if (sx < 0 || sy < 0 || sx >= tw || sy >= th) continue;
                    v = c[size_t(sy) * tw + sx];
                } else {
                    v = c[size_t(yy) * (tw + 2 * pad) + xx];
                }
                int px = ox - pad + xx, py = oy - pad + yy;
                if (px < inkX0 || py < inkY0 || px >= inkX1 || py >= inkY1) continue;
                im.Over(px, py, col, v);
            }
    };
    if (st.outline) {
        int ow = tw + 2 * pad, oh = th + 2 * pad;
        // The padded copy gives the dilation room to spread one texel beyond the letters.
        std::vector<float> big(size_t(ow) * oh, 0), dil;
        for (int yy = 0; yy < th; ++yy)
            for (int xx = 0; xx < tw; ++xx) big[size_t(yy + pad) * ow + xx + pad] = cov[size_t(yy) * tw + xx];
        Dilate(big, ow, oh, 1, dil);
        // Thin strokes spread only half coverage: saturate, so the outline is
        // solid and the letters stand out of light and dark plates alike.
        for (float& v : dil) v = std::min(1.0f, v * 2.0f);
        // The outline goes down first, so that the letters are composited over it.
        put(dil, st.outlineColour);
    }
    put(cov, st.colour);
}

void DrawTextIn(Image& im, int x, int y, int w, int h, const std::string& utf8, const TextStyle& st) {
    DrawText32In(im, x, y, w, h, Utf8To32(utf8), st);
}

} // namespace gen

namespace gen {
// One glyph in an atlas cell: em box centred in the cell, clipped one texel
// inside the cell's edges.
void DrawGlyphCell(Image& im, uint32_t code, int size, int cx, int cy, int cw, int ch) {
    if (code == ' ') return;
    const Glyph& g = GetGlyph(code, size);
    // Centres by advance, not by ink: a cell 24 wide and an advance of 20 put the pen 2 texels in.
    // At size 20 the baseline lies 17 rows below the em box's top.
    int penX = cx + (cw - g.advance) / 2;
    int top = cy + (ch - size) / 2;
    int baseline = top + int(std::lround(size * 0.86f));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            int tx = penX + g.left + x, ty = baseline - g.top + y;
            // The blank border keeps a glyph's ink from touching its neighbour's cell.
            if (tx < cx + 1 || ty < cy + 1 || tx >= cx + cw - 1 || ty >= cy + ch - 1) continue;
            im.Over(tx, ty, Col(1, 1, 1, 1), g.cov[size_t(y) * g.w + x]);
        }
}
} // namespace gen
