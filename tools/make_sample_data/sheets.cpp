// The interface sheets sh00, sh01, sh02, sh04, sh05, sh06, the exit picture,
// the medal frames, the cursor and the screensaver preview.
#include "tools/make_sample_data/draw.h"
#include "ui/sheet_layout.h"

#include <algorithm>
#include <cstring>

namespace gen {

using namespace sheet_layout;

namespace {

// Paints the interface art in code and hands the encoded results to the Output it is given, along
// with previews. For the sheets, a lambda paints one rectangle in local coordinates, Sheet::Pic
// trims and post-processes that small image, and the result lands in the sheet's shared image. The
// helpers before MakeSheets are such painters or text style builders, and they keep no state
// between calls. MakeSheets works through the pictures one after another. A sheet's border is
// cleared after its last picture and before it is encoded, and this order has to stay.
enum Post { kPostWhite, kPostBleed };

// Paints one rectangle's picture into its own image, applies the ink rule and
// the margins, and places it on the sheet.
struct Sheet {
    Image im;
    // Most sheets use the 512 square default; the title logo sheet passes 512 x 128.
    explicit Sheet(int w = 512, int h = 512) : im(w, h) {}
    // paint sees local coordinates, with (0, 0) at the rectangle's corner, and runs before Pic
    // returns, so lambdas may capture loop variables by reference. The normal margin keeps columns
    // 1 .. w - 3 and rows 1 .. h - 3: a 40 wide cell keeps 1..37 and loses column 0 and the last
    // two. The clear comes before the post step, so bleeding starts from the trimmed picture. With
    // kMarginNone the painter must keep its own edges free.
    template <class F>
    void Pic(SheetRect r, Post post, F paint, Margin m = kMarginNormal) {
        Image sub(r.w, r.h);
        paint(sub);
        if (m == kMarginNormal) ClearOutside(sub, 1, 1, r.w - 2, r.h - 2);
        if (post == kPostWhite) SetRgbWhite(sub);
        else BleedEdges(sub, 4);
        Blit(im, sub, r.x, r.y);
    }
    // The text box is the whole rectangle, and Pic trims the margins afterwards, so ink that
    // reaches the outer pixels is cut off.
    void Text(SheetRect r, Post post, const std::string& s, TextStyle st = TextStyle()) {
        Pic(r, post, [&](Image& sub) { DrawTextIn(sub, 0, 0, r.w, r.h, s, st); });
    }
    // Sheet borders stay transparent: rectangles ending at 512 wrap when sampled.
    void ClearBorder() {
        ClearRect(im, 0, 0, im.w, 1);
        ClearRect(im, 0, im.h - 1, im.w, 1);
        ClearRect(im, 0, 0, 1, im.h);
        ClearRect(im, im.w - 1, 0, 1, im.h);
    }
};

// Size and alignment stay at the TextStyle defaults; callers that need others change the returned
// copy, as the tab captions do with size 11.
TextStyle Ink(uint32_t argb) { TextStyle s; s.colour = Hex(argb, 1); s.gain = 1.5f; return s; }
// White letters in a solid dark outline: they read on light and dark plates.
TextStyle Outlined() { TextStyle s; s.outline = true; s.size = 0; s.gain = 2.0f; return s; }
TextStyle Sized(int size, Align a = kLeft) { TextStyle s; s.size = size; s.align = a; return s; }
// Solid letter cores for thin strokes at small sizes: tinted captions then
// reach their tint's full contrast.
TextStyle Solid(TextStyle t, float boldness = 0) {
    // Overwrites gain and boldness of the copy passed in, so apply it last: a boldness set earlier
    // falls back to 0 unless it is passed here again.
    t.gain = 1.8f;
    t.boldness = boldness;
    return t;
}
// Grey ink for captions that widgets tint and draw on white bands: the tint
// keeps its hue but comes out dark enough to read on white.
TextStyle Greyed(int size, float grey, Align a = kLeft) {
    // One value feeds all three channels, so the ink adds no hue of its own to the tint. A lower
    // grey gives a darker caption: buttons use 0.3, most captions 0.55.
    TextStyle s = Sized(size, a);
    s.colour = Col(grey, grey, grey, 1);
    s.boldness = 0.4f;
    s.gain = 1.6f;
    return s;
}

// The white end of the mix takes c's own alpha, so a translucent colour keeps its translucency;
// Darker does the same with black.
Col Lighter(Col c, float t) { return Mix(c, Col(1, 1, 1, c.a), t); }
Col Darker(Col c, float t) { return Mix(c, Col(0, 0, 0, c.a), t); }

// A square icon tile: blue-grey gradient, highlighted = lighter with a light rim.
void Tile(Image& im, bool lit, Col tint = Col(0.25f, 0.45f, 0.7f)) {
    float w = float(im.w), h = float(im.h);
    // For the default tint's red of 0.25, a lit tile runs from 0.25 + 0.55 * 0.75 = 0.66 at the
    // top to 0.36 at the bottom, an unlit one from 0.40 to 0.19. So even the bottom of a lit tile
    // is lighter than the tint itself.
    Col top = lit ? Lighter(tint, 0.55f) : Lighter(tint, 0.2f), bot = lit ? Lighter(tint, 0.15f) : Darker(tint, 0.25f);
    // Pixel centres lie at .5, so these edges pass through the centres of pixel 1 and pixel w - 3,
    // the first and last that Pic's margin keeps. Moving them outward would let the trim cut the
    // rounded outline.
    RRectFn(im, 1.5f, 1.5f, w - 2.5f, h - 2.5f, 7, [=](float, float y) { return Mix(top, bot, y / h); });
    RRectLine(im, 2.5f, 2.5f, w - 3.5f, h - 3.5f, 6, lit ? 2.0f : 1.0f,
              lit ? Col(1, 1, 0.85f, 0.95f) : Col(1, 1, 1, 0.35f));
}

// Pictograms drawn into a square of side s (pixels), offset (ox, oy).
void FishGlyph(Image& im, float cx, float cy, float len, Col body, Col fin) {
    // The fish faces left. With len 50 the body spans cx - 18 .. cx + 18 and the tail cx + 14 ..
    // cx + 26, so they overlap by 4 pixels and the whole glyph sits 4 pixels right of cx. The eye
    // is drawn last to stay on top of the body.
    Ell(im, cx, cy, len * 0.36f, len * 0.22f, body);
    Poly(im, {{cx + len * 0.28f, cy}, {cx + len * 0.52f, cy - len * 0.2f}, {cx + len * 0.52f, cy + len * 0.2f}}, fin);
    Disc(im, cx - len * 0.2f, cy - len * 0.04f, len * 0.045f, Col(0.05f, 0.05f, 0.1f));
}

// Both axes are scaled by the width, so the cell has to be square. Shapes are painted back to
// front over whatever the caller has drawn, here a Tile, and a k outside 0..4 adds nothing.
void MenuPicture(Image& im, int k) {
    float s = float(im.w);
    switch (k) {
    case 0: // tank
        RRect(im, s * 0.2f, s * 0.28f, s * 0.8f, s * 0.76f, 2, Col(0.75f, 0.9f, 1.0f, 0.9f));
        RRect(im, s * 0.23f, s * 0.36f, s * 0.77f, s * 0.73f, 1, Col(0.2f, 0.55f, 0.9f));
        RRect(im, s * 0.23f, s * 0.64f, s * 0.77f, s * 0.73f, 1, Col(0.9f, 0.8f, 0.55f));
        FishGlyph(im, s * 0.5f, s * 0.5f, s * 0.3f, Col(1.0f, 0.6f, 0.2f), Col(1.0f, 0.8f, 0.3f));
        break;
    case 1: // fish with a price tag
        FishGlyph(im, s * 0.42f, s * 0.45f, s * 0.5f, Col(1.0f, 0.75f, 0.2f), Col(1.0f, 0.55f, 0.15f));
        Poly(im, {{s * 0.55f, s * 0.62f}, {s * 0.78f, s * 0.62f}, {s * 0.78f, s * 0.82f}, {s * 0.55f, s * 0.82f}, {s * 0.48f, s * 0.72f}},
             Col(1, 1, 1));
        Disc(im, s * 0.54f, s * 0.72f, s * 0.025f, Col(0.3f, 0.3f, 0.3f));
        Seg(im, s * 0.6f, s * 0.72f, s * 0.74f, s * 0.72f, 1.0f, Col(0.8f, 0.1f, 0.1f));
        break;
    case 2: // rock and plant
        // The stems fan out because their feet are 0.08 apart and their tips 0.12. They come
        // before the rock, whose ellipse covers the feet.
        for (int i = 0; i < 3; ++i)
            Seg(im, s * (0.38f + 0.08f * i), s * 0.72f, s * (0.32f + 0.12f * i), s * 0.3f, s * 0.035f, Col(0.3f, 0.75f, 0.3f));
        Ell(im, s * 0.55f, s * 0.7f, s * 0.28f, s * 0.14f, Col(0.6f, 0.52f, 0.45f));
        Ell(im, s * 0.5f, s * 0.66f, s * 0.1f, s * 0.05f, Col(0.72f, 0.64f, 0.56f));
        break;
    case 3: // book with a fish
        Poly(im, {{s * 0.18f, s * 0.28f}, {s * 0.5f, s * 0.34f}, {s * 0.5f, s * 0.8f}, {s * 0.18f, s * 0.74f}}, Col(0.95f, 0.95f, 0.9f));
        Poly(im, {{s * 0.5f, s * 0.34f}, {s * 0.82f, s * 0.28f}, {s * 0.82f, s * 0.74f}, {s * 0.5f, s * 0.8f}}, Col(0.88f, 0.88f, 0.82f));
        Seg(im, s * 0.5f, s * 0.34f, s * 0.5f, s * 0.8f, 1.0f, Col(0.5f, 0.4f, 0.3f));
        FishGlyph(im, s * 0.68f, s * 0.52f, s * 0.22f, Col(0.2f, 0.5f, 0.9f), Col(0.3f, 0.7f, 1.0f));
        for (int i = 0; i < 3; ++i) Seg(im, s * 0.24f, s * (0.42f + 0.1f * i), s * 0.44f, s * (0.45f + 0.1f * i), 0.8f, Col(0.5f, 0.5f, 0.55f));
        break;
    case 4: { // gear
        float cx = s * 0.5f, cy = s * 0.52f;
        // The distance is negative inside the shape, and max() intersects the toothed outline with
        // everything outside the hub hole. With s = 100, a point at r = 5 gives max(.., 9 - 5) =
        // 4, which is in the hole; in a gap between teeth, r = 20 gives max(20 - 23, 9 - 20) = -3,
        // which is filled.
        FillShape(im, [=](float x, float y) {
            float dx = x - cx, dy = y - cy, a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
            // cos(8a) peaks eight times per turn, which makes eight teeth. The threshold 0.3
            // rather than 0 makes each tooth narrower than half its 45 degree pitch, about 18
            // degrees.
            float tooth = std::cos(a * 8) > 0.3f ? s * 0.3f : s * 0.23f;
            return std::max(r - tooth, s * 0.09f - r);
        }, Col(0.85f, 0.87f, 0.9f));
        Ring(im, cx, cy, s * 0.15f, 1.5f, Col(0.55f, 0.58f, 0.65f));
        break;
    }
    default: break;
    }
}

// Scaled by the width like MenuPicture and painted over a Tile the caller has already drawn.
// Unlike there, the default case draws a picture, so the heater appears for 3 and for any other
// index.
void CarePicture(Image& im, int i) {
    float s = float(im.w);
    switch (i) {
    case 0: // food tin
        RRect(im, s * 0.3f, s * 0.35f, s * 0.7f, s * 0.78f, 3, Col(0.9f, 0.35f, 0.2f));
        RRect(im, s * 0.28f, s * 0.28f, s * 0.72f, s * 0.36f, 2, Col(0.95f, 0.95f, 0.9f));
        FishGlyph(im, s * 0.5f, s * 0.57f, s * 0.26f, Col(1, 0.9f, 0.3f), Col(1, 1, 1));
        // k % 2 staggers the crumbs, at heights 0.18, 0.22, 0.18 and 0.22 of s.
        for (int k = 0; k < 4; ++k) Disc(im, s * (0.38f + 0.08f * k), s * (0.18f + 0.04f * (k % 2)), 1.6f, Col(0.6f, 0.4f, 0.2f));
        break;
    case 1: // bucket and drop
        Poly(im, {{s * 0.22f, s * 0.42f}, {s * 0.64f, s * 0.42f}, {s * 0.58f, s * 0.8f}, {s * 0.28f, s * 0.8f}}, Col(0.7f, 0.75f, 0.85f));
        Ring(im, s * 0.43f, s * 0.42f, s * 0.2f, 1.5f, Col(0.4f, 0.42f, 0.5f));
        RRect(im, s * 0.22f, s * 0.4f, s * 0.64f, s * 0.46f, 1, Col(0.5f, 0.55f, 0.65f));
        Disc(im, s * 0.72f, s * 0.5f, s * 0.09f, Col(0.3f, 0.65f, 1.0f));
        // The triangle's base lies inside the disc: at that height the disc is about 0.088 s wide
        // to each side and the triangle only 0.08 s, so no corner sticks out and the two read as
        // one drop.
        Poly(im, {{s * 0.72f, s * 0.28f}, {s * 0.64f, s * 0.48f}, {s * 0.8f, s * 0.48f}}, Col(0.3f, 0.65f, 1.0f));
        break;
    case 2: // scraper on a green patch
        Ell(im, s * 0.5f, s * 0.66f, s * 0.3f, s * 0.14f, Col(0.35f, 0.7f, 0.3f));
        for (int k = 0; k < 6; ++k) Disc(im, s * (0.3f + 0.08f * k), s * (0.64f + 0.03f * (k % 3)), 2, Col(0.2f, 0.55f, 0.2f));
        Seg(im, s * 0.65f, s * 0.2f, s * 0.45f, s * 0.55f, s * 0.04f, Col(0.6f, 0.4f, 0.25f));
        RRect(im, s * 0.32f, s * 0.52f, s * 0.58f, s * 0.6f, 2, Col(0.85f, 0.88f, 0.92f));
        break;
    default: // heater tube
        RRect(im, s * 0.42f, s * 0.18f, s * 0.58f, s * 0.82f, s * 0.08f, Col(0.85f, 0.9f, 0.95f, 0.9f));
        RRect(im, s * 0.46f, s * 0.3f, s * 0.54f, s * 0.75f, s * 0.04f, Col(1.0f, 0.45f, 0.15f));
        Seg(im, s * 0.5f, s * 0.18f, s * 0.68f, s * 0.1f, 1.5f, Col(0.2f, 0.2f, 0.2f));
        for (int k = 0; k < 3; ++k) Seg(im, s * 0.64f, s * (0.4f + 0.1f * k), s * 0.74f, s * (0.38f + 0.1f * k), 1.2f, Col(1.0f, 0.6f, 0.2f));
        break;
    }
}

void Button(Image& im, Col c, bool lit) {
    float w = float(im.w), h = float(im.h);
    // Same scheme as Tile with smaller steps: lit buttons stay lighter than c from top to bottom,
    // unlit ones cross from lighter to darker.
    Col top = lit ? Lighter(c, 0.45f) : Lighter(c, 0.15f), bot = lit ? Lighter(c, 0.1f) : Darker(c, 0.2f);
    // The corner radius follows the height, so low and tall buttons keep the same rounded look: a
    // 20 pixel high one gets a radius of 7.
    RRectFn(im, 1.5f, 1.5f, w - 2.5f, h - 2.5f, h * 0.35f, [=](float, float y) { return Mix(top, bot, y / h); });
    RRectLine(im, 2.2f, 2.2f, w - 3.2f, h - 3.2f, h * 0.3f, lit ? 1.6f : 0.8f, Col(1, 1, 1, lit ? 0.95f : 0.4f));
}

void ButtonWithText(Image& im, Col c, bool lit, const std::string& text) {
    Button(im, c, lit);
    // Outlined: the faces run from dark red to light orange and green.
    TextStyle st;
    st.align = kCentre;
    // The size follows the button height within 8..16: a height of 20 gives 14, 30 is capped at
    // 16, and 12 is raised to 8.
    st.size = std::max(8, std::min(im.h - 6, 16));
    st.outline = true;
    st.gain = 2.0f;
    DrawTextIn(im, 2, 1, im.w - 4, im.h - 1, text, st);
}

// One digit fitted into its cell: white ink, tinted by the widget that draws it.
void Digit(Image& im, int d, bool bold) {
    int h = im.h, w = im.w;
    // The first guess comes from the h - 3 rows that the margin leaves, taking a digit as about
    // 0.74 of the font size high. A cell of h = 20 gives 17 / 0.74, rounded to 23; the rendered
    // height then corrects it.
    int size = std::max(8, int(std::lround((h - 3) / 0.74f)));
    TextStyle st;
    st.colour = Col(1, 1, 1, 1);
    st.size = size;
    st.align = kCentre;
    st.boldness = bold ? 0.6f : 0.0f;
    // Measures the real bitmap and steps the size down until it is at most h - 4 high, 16 rows in
    // a cell of 20. Size 8 is the floor and is accepted even when the digit is still too high,
    // which also guarantees that the loop ends.
    TextBitmap tb = RenderText(Utf8To32(std::to_string(d)), size);
    while (tb.h > h - 4 && size > 8) tb = RenderText(Utf8To32(std::to_string(d)), --size);
    // The loop may have lowered size since it was first stored in the style, so it has to be
    // stored again before drawing.
    st.size = size;
    DrawTextIn(im, 0, 0, w, h, std::to_string(d), st);
    // Leading zeros sample the strip origin: keep the corner clear.
    ClearRect(im, 0, 0, 2, 2);
}

// w is the step from cell to cell and inkW the width painted, so a smaller inkW leaves a gap
// between digits. With x0 = 100 and w = 12, digit 7 starts at 184. The strip has no bounds check:
// ten steps must fit on the sheet.
void DigitStrip(Sheet& sh, int x0, int y0, int w, int h, int inkW, bool bold) {
    for (int d = 0; d < 10; ++d)
        sh.Pic(SheetRect{x0 + d * w, y0, inkW, h}, kPostBleed, [&](Image& im) { Digit(im, d, bold); });
}

// ---- whole-texel captions and digits
// The smallest pictures are drawn 1:1 at 640 x 480, a fraction of a texel off
// the pixel grid: antialiased 1-texel strokes come out pale and smeared there.
// These are painted texel by texel instead, with strokes two texels wide
// wherever the height allows, so each stroke keeps a pixel of full ink.

// Ink coverage of whole texels, 1 or 0, row by row.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask(int w_, int h_) : w(w_), h(h_), v(size_t(w_) * h_, 0) {}
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && v[size_t(y) * w + x] > 0.5f; }
    void Set(int x, int y) { if (x >= 0 && y >= 0 && x < w && y < h) v[size_t(y) * w + x] = 1; }
    // '#' marks ink in rows of text, top-left at (x, y).
    void Put(int x, int y, const char* const* rows, int n) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; rows[r][c]; ++c)
                if (rows[r][c] == '#') Set(x + c, y + r);
    }
};

// The texels round the ink (8-neighbours) that take a dark outline. With
// `keepGaps`, texels between two strokes at most two apart stay clear: the
// counters and notches of tinted digits then show the plate whatever the
// tint, also where the tint itself is dark.
Mask Ring(const Mask& ink, bool keepGaps) {
    Mask ring(ink.w, ink.h);
    auto inkNear = [&](int x, int y, int dx, int dy) { return ink.At(x + dx, y + dy) || ink.At(x + 2 * dx, y + 2 * dy); };
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x) {
            if (ink.At(x, y)) continue;
            bool touch = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) touch = touch || ink.At(x + dx, y + dy);
            if (!touch) continue;
            if (keepGaps && ((inkNear(x, y, -1, 0) && inkNear(x, y, 1, 0)) || (inkNear(x, y, 0, -1) && inkNear(x, y, 0, 1))))
                continue;
            ring.Set(x, y);
        }
    return ring;
}

const Col kRingInk(0, 0, 0, 1); // black: whatever the tint, and no fringe on black plates

// Paints ink (colour `ink`) and, when `ring` is set, its dark outline.
void PaintMask(Image& im, const Mask& m, Col ink, bool ring, bool keepGaps) {
    if (ring) {
        Mask r = Ring(m, keepGaps);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                if (r.At(x, y)) im.Set(x, y, kRingInk);
    }
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y)) im.Set(x, y, ink);
}

// Digit font 2 (9 x 13 cells, sampled 8 texels wide): 6 x 10 digits with
// strokes two texels wide, 0 without and 8 with a middle bar.
const char* const kSmallDigits[10][10] = {
    {".####.", "######", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "######", ".####."},
    {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######", "######"},
    {".####.", "######", "##..##", "....##", ".#####", "#####.", "##....", "##....", "######", "######"},
    {"#####.", "######", "....##", "....##", ".####.", ".#####", "....##", "....##", "######", "#####."},
    {"##..##", "##..##", "##..##", "##..##", "######", "######", "....##", "....##", "....##", "....##"},
    {"######", "######", "##....", "##....", "#####.", "######", "....##", "....##", "######", "#####."},
    {".####.", "#####.", "##....", "##....", "#####.", "######", "##..##", "##..##", "######", ".####."},
    {"######", "######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", "..##..", "..##.."},
    {".####.", "######", "##..##", "##..##", ".####.", "######", "##..##", "##..##", "######", ".####."},
    {".####.", "######", "##..##", "##..##", "######", ".#####", "....##", "....##", ".#####", ".####."},
};

// A font-2 cell: white strokes in columns 1..6 and rows 2..11, a dark outline
// round them in columns 0..7 and rows 1..12 (every row and every sampled
// column of the cell is drawn, so the cell has no room for margins). The
// outline lets a light tint stand out of a light plate.
void SmallDigit(Image& im, int d) {
    Mask m(im.w, im.h);
    m.Put(1, 2, kSmallDigits[d], 10);
    PaintMask(im, m, Col(1, 1, 1, 1), true, true);
    // Leading zeros sample the strip origin: keep the corner clear.
    ClearRect(im, 0, 0, 2, 2);
}

// "PREV" and "NEXT" in 30 x 8: capitals eight texels high with two-texel
// stems and bars, E's three bars apart by a texel row each.
void PageCaption(Image& im, bool next, Col ink) {
    static const char* const P[8] = {"#####.", "######", "##..##", "######", "#####.", "##....", "##....", "##...."};
    static const char* const R[8] = {"#####.", "######", "##..##", "######", "#####.", "##.##.", "##..##", "##..##"};
    static const char* const E[8] = {"######", "######", "##....", "#####.", "#####.", "##....", "######", "######"};
    static const char* const V[8] = {"##..##", "##..##", "##..##", "##..##", "##..##", ".####.", ".####.", "..##.."};
    static const char* const N[8] = {"##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##"};
    static const char* const X[8] = {"##..##", "##..##", ".####.", "..##..", "..##..", ".####.", "##..##", "##..##"};
    static const char* const T[8] = {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."};
    const char* const* word[4] = {P, R, E, V};
    const char* const* nextWord[4] = {N, E, X, T};
    Mask m(im.w, im.h);
    int x = 1;
    for (int k = 0; k < 4; ++k) {
        const char* const* g = next ? nextWord[k] : word[k];
        m.Put(x, 0, g, 8);
        x += int(std::strlen(g[0])) + 1;
    }
    PaintMask(im, m, ink, false, false);
}

// Hinted text on whole texels, centred in the picture: white with a solid
// dark outline (light and dark plates alike), `bold` doubles each stroke to
// the right.
void CrispText(Image& im, int x, int y, int w, int h, const std::string& text, int size, bool bold, Col ink,
               bool keepGaps, Align align = kCentre) {
    TextBitmap tb = RenderTextMono(Utf8To32(text), size);
    Mask m(im.w, im.h);
    const int tw = tb.w + (bold ? 1 : 0), th = tb.h;
    const int ox = align == kCentre ? x + (w - tw) / 2 : x + 1, oy = y + (h - th) / 2;
    for (int yy = 0; yy < tb.h; ++yy)
        for (int xx = 0; xx < tb.w; ++xx)
            if (tb.cov[size_t(yy) * tb.w + xx] > 0.5f)
                for (int b = 0; b < (bold ? 2 : 1); ++b) m.Set(ox + xx + b, oy + yy);
    PaintMask(im, m, ink, true, keepGaps);
}

void MessageIcon(Image& im, int k) {
    float s = float(im.w);
    // The dark disc and its white ring are common to all icons and come first; the symbol for k
    // goes on top.
    Disc(im, s * 0.5f, s * 0.5f, s * 0.44f, Col(0.15f, 0.25f, 0.45f, 0.9f));
    Ring(im, s * 0.5f, s * 0.5f, s * 0.44f, 1.2f, Col(1, 1, 1, 0.9f));
    switch (k) {
    case 0:
        RRect(im, s * 0.32f, s * 0.38f, s * 0.68f, s * 0.74f, 2, Col(0.95f, 0.4f, 0.2f));
        RRect(im, s * 0.3f, s * 0.32f, s * 0.7f, s * 0.39f, 1, Col(0.95f, 0.95f, 0.9f));
        break;
    case 1:
        Disc(im, s * 0.5f, s * 0.6f, s * 0.17f, Col(0.35f, 0.7f, 1.0f));
        // As with the drop in CarePicture, the triangle's base is narrower than the disc at that
        // height, 0.15 s against about 0.16 s to each side, so the corners stay hidden.
        Poly(im, {{s * 0.5f, s * 0.2f}, {s * 0.35f, s * 0.55f}, {s * 0.65f, s * 0.55f}}, Col(0.35f, 0.7f, 1.0f));
        Disc(im, s * 0.44f, s * 0.6f, s * 0.05f, Col(0.85f, 0.95f, 1.0f));
        break;
    case 2:
        FillShape(im, [=](float x, float y) {
            float a = SdEllipse(x, y, s * 0.5f, s * 0.5f, s * 0.16f, s * 0.3f);
            return a;
        }, Col(0.35f, 0.8f, 0.3f));
        Seg(im, s * 0.5f, s * 0.25f, s * 0.5f, s * 0.8f, 0.8f, Col(0.15f, 0.45f, 0.15f));
        break;
    case 3:
        RRect(im, s * 0.44f, s * 0.18f, s * 0.56f, s * 0.66f, s * 0.06f, Col(0.95f, 0.95f, 0.95f));
        Disc(im, s * 0.5f, s * 0.7f, s * 0.12f, Col(0.95f, 0.2f, 0.15f));
        RRect(im, s * 0.47f, s * 0.38f, s * 0.53f, s * 0.68f, 1, Col(0.95f, 0.2f, 0.15f));
        break;
    // Every k without its own case gets this exclamation mark; the message icons reach it with k =
    // 4.
    default: {
        Disc(im, s * 0.5f, s * 0.5f, s * 0.3f, Col(1.0f, 0.8f, 0.15f));
        RRect(im, s * 0.45f, s * 0.28f, s * 0.55f, s * 0.58f, 1.5f, Col(0.3f, 0.15f, 0.05f));
        Disc(im, s * 0.5f, s * 0.68f, s * 0.055f, Col(0.3f, 0.15f, 0.05f));
        break;
    }
    }
}

// The setup choices show their caption over the middle of the icon while
// chosen (local rows 21..33 of a light icon, x 8..46 and rows 13..45 of an
// air stone or filter icon, x 8..48 and rows 21..35 of "none"), so each
// pictogram keeps to the edges round that box.
void Lamp(Image& im, bool on) {
    // Positions here are pixels, not fractions of the icon size, because they must avoid the
    // caption box described above. If the icon rectangles change size, these numbers have to
    // change with them.
    const float cx = 28, cy = 42;  // bulb in the bottom band, below the caption
    if (on) {
        Disc(im, cx, cy, 9, Col(1.0f, 0.95f, 0.6f, 0.3f));
        for (int k = 0; k < 7; ++k) {
            // The angle runs from 0 to pi, and as y grows downward the rays point to the lower
            // half. The vertical radii 4 and 6 flatten the fan: the first ray goes from (37, 44)
            // to (41, 44), the last mirrors it from (19, 44) to (15, 44), and none reaches below y
            // = 50.
            float a = kPi * (k / 6.0f);  // rays fanning left, down and right
            Seg(im, cx + std::cos(a) * 9, cy + std::sin(a) * 4 + 2, cx + std::cos(a) * 13, cy + std::sin(a) * 6 + 2,
                0.8f, Col(1, 0.95f, 0.5f));
        }
        // Light falling from the top edge.
        for (int k = 0; k < 3; ++k)
            Seg(im, 18.0f + 10 * k, 4, 16.0f + 12 * k, 17, 0.9f, Col(1.0f, 0.95f, 0.6f, 0.7f));
    }
    // Drawn after the glow and the rays so that their inner ends stay behind the bulb.
    Disc(im, cx, cy, 6, on ? Col(1.0f, 0.92f, 0.45f) : Col(0.35f, 0.35f, 0.4f));
    RRect(im, cx - 4, cy + 5, cx + 4, cy + 10, 1.5f, Col(0.6f, 0.62f, 0.66f));
    Seg(im, cx - 3, cy + 7.5f, cx + 3, cy + 7.5f, 0.6f, Col(0.35f, 0.35f, 0.4f));
}

// Paints its own water gradient instead of a Tile. That gradient scales with the icon, but the
// pictograms use fixed pixel positions to stay clear of the caption box. Any k other than 0 and 1
// gives the filter.
void AerationPicture(Image& im, int k) {
    float s = float(im.w);
    RRectFn(im, 1.5f, 1.5f, s - 2.5f, s - 2.5f, 7, [=](float, float y) {
        return Mix(Col(0.3f, 0.6f, 0.85f), Col(0.12f, 0.3f, 0.55f), y / s);
    });
    if (k == 0) {
        // A red cross below the caption.
        Seg(im, 22, 39, 35, 51, 2.0f, Col(1.0f, 0.35f, 0.3f));
        Seg(im, 35, 39, 22, 51, 2.0f, Col(1.0f, 0.35f, 0.3f));
    } else if (k == 1) {
        // The stone under the caption, its bubbles up the right edge and along the top.
        RRect(im, 16, 47.5f, 40, 53, 2.5f, Col(0.55f, 0.55f, 0.6f));
        // Each entry is x, y and radius. The chain starts below the caption box at y 48, climbs at
        // x 50 or so, to the right of the box's edge at 46, and turns left along y 7..9, above its
        // top row 13.
        const float bubbles[][3] = {{44, 48, 1.6f}, {50, 42, 2.0f}, {51, 34, 1.6f}, {50, 26, 2.2f}, {51, 18, 1.7f},
                                    {48, 9, 2.3f},  {38, 7, 1.8f},  {28, 9, 2.0f},  {18, 7, 1.6f}};
        for (const auto& b : bubbles) Ring(im, b[0], b[1], b[2], 0.9f, Col(0.9f, 0.97f, 1.0f));
    } else {
        // The outlet at the top left, its jets along the top and down the right edge.
        RRect(im, 6, 3.5f, 18, 11, 1.5f, Col(0.35f, 0.35f, 0.4f));
        RRect(im, 17, 6, 26, 8.5f, 0.5f, Col(0.55f, 0.55f, 0.6f));
        // All four jets leave one point at the outlet and spread to y 4.5, 6.5, 8.5 and 10.5 at x
        // 52.
        for (int i = 0; i < 4; ++i) Seg(im, 27, 7.2f, 52, 4.5f + 2.0f * i, 0.8f, Col(0.85f, 0.95f, 1.0f, 0.85f));
        // The falling jets start at x 49, 51 and 53, beyond the caption's right edge at 46.
        for (int i = 0; i < 3; ++i) Seg(im, 49.0f + 2 * i, 13, 50.0f + 2 * i, 46, 0.7f, Col(0.85f, 0.95f, 1.0f, 0.7f));
    }
    // Comes last so the rim stays unbroken where jets or bubbles run close to it.
    RRectLine(im, 2.5f, 2.5f, s - 3.5f, s - 3.5f, 6, 1.0f, Col(1, 1, 1, 0.4f));
}

void TabPicture(Image& im, int k, bool open) {
    float s = float(im.w);
    // The plate is one flat colour because the symbols below cut their holes by painting base over
    // ink. A gradient plate would make those holes show up as patches.
    Col base = open ? Col(0.98f, 0.96f, 1.0f) : Col(0.55f, 0.35f, 0.65f);
    RRect(im, 1.5f, 1.5f, s - 2.5f, s - 2.5f, 8, base);
    RRectLine(im, 2.5f, 2.5f, s - 3.5f, s - 3.5f, 7, 1.2f, open ? Col(0.45f, 0.2f, 0.55f) : Col(1, 1, 1, 0.5f));
    // Ink and plate swap brightness with the state: dark on near-white when open, white on purple
    // when closed.
    Col ink = open ? Col(0.3f, 0.1f, 0.4f) : Col(1, 1, 1);
    switch (k) {
    case 0:
        RRect(im, s * 0.2f, s * 0.25f, s * 0.8f, s * 0.62f, 6, ink);
        Poly(im, {{s * 0.32f, s * 0.6f}, {s * 0.46f, s * 0.6f}, {s * 0.28f, s * 0.78f}}, ink);
        // These dots are holes, painted in the plate colour over the ink bubble.
        for (int i = 0; i < 3; ++i) Disc(im, s * (0.36f + 0.14f * i), s * 0.44f, 2.5f, base);
        break;
    case 1:
        Disc(im, s * 0.38f, s * 0.7f, s * 0.1f, ink);
        RRect(im, s * 0.45f, s * 0.22f, s * 0.5f, s * 0.7f, 0.5f, ink);
        Poly(im, {{s * 0.45f, s * 0.22f}, {s * 0.72f, s * 0.3f}, {s * 0.72f, s * 0.42f}, {s * 0.5f, s * 0.34f}}, ink);
        break;
    case 2:
        RRect(im, s * 0.22f, s * 0.22f, s * 0.78f, s * 0.78f, 3, ink);
        RRect(im, s * 0.34f, s * 0.22f, s * 0.66f, s * 0.42f, 1, base);
        RRect(im, s * 0.3f, s * 0.54f, s * 0.7f, s * 0.74f, 1, base);
        break;
    case 3:
        RRect(im, s * 0.18f, s * 0.24f, s * 0.82f, s * 0.66f, 3, ink);
        RRect(im, s * 0.23f, s * 0.29f, s * 0.77f, s * 0.61f, 1, base);
        RRect(im, s * 0.44f, s * 0.66f, s * 0.56f, s * 0.74f, 0.5f, ink);
        RRect(im, s * 0.32f, s * 0.74f, s * 0.68f, s * 0.78f, 1, ink);
        break;
    case 4:
        RRect(im, s * 0.18f, s * 0.24f, s * 0.82f, s * 0.76f, 2, ink);
        RRect(im, s * 0.22f, s * 0.34f, s * 0.78f, s * 0.72f, 1, base);
        for (int i = 0; i < 3; ++i) Disc(im, s * (0.62f + 0.06f * i), s * 0.29f, 1.4f, base);
        break;
    default:
        // The ring is an ink disc with a plate-coloured disc inside it, so the two bars must
        // follow both. Reached for tab 5.
        Disc(im, s * 0.5f, s * 0.5f, s * 0.3f, ink);
        Disc(im, s * 0.5f, s * 0.5f, s * 0.25f, base);
        RRect(im, s * 0.4f, s * 0.36f, s * 0.46f, s * 0.64f, 0.5f, ink);
        RRect(im, s * 0.54f, s * 0.36f, s * 0.6f, s * 0.64f, 0.5f, ink);
        break;
    }
}

void CoinFace(Image& im, float widthFactor, bool back) {
    float s = float(im.w);
    // The floor of 8 percent keeps a visible sliver when the coin is edge-on. A 60 pixel face has
    // a radius of 27.5, so a factor of 0.35 gives rx 9.6 and a factor of 0 gives 2.2 instead of
    // nothing.
    float rx = (s / 2 - 2.5f) * std::max(widthFactor, 0.08f), ry = s / 2 - 2.5f;
    float cx = s / 2, cy = s / 2;
    Ell(im, cx, cy, rx, ry, Col(0.72f, 0.52f, 0.1f));
    if (widthFactor > 0.1f) {
        // The lighter face covers 86 percent of both radii, so the darker ellipse painted before
        // it remains as a rim that narrows together with the coin.
        FillShape(im, [=](float x, float y) { return SdEllipse(x, y, cx, cy, rx * 0.86f, ry * 0.86f); },
                  [=](float x, float y) {
                      // t runs across the diagonal, from 0 at the lower left, the light gold,
                      // through 0.5 in the centre to 1 at the upper right. Dividing by rx and ry
                      // squeezes the shading with the coin, and max(rx, 1) keeps the division
                      // sound for very small images.
                      float t = Clamp01(((x - cx) / std::max(rx, 1.0f) - (y - cy) / ry) * 0.5f + 0.5f);
                      return Mix(Col(1.0f, 0.92f, 0.45f), Col(0.85f, 0.62f, 0.15f), t);
                  });
        if (!back) {
            // Fish emblem, squeezed with the coin.
            float len = s * 0.5f * widthFactor;
            // Only the horizontal sizes use len; the heights depend on s alone. At factor 0.35 in
            // a 60 pixel face len falls from 30 to 10.5 while the fish keeps its full height, as a
            // turning disc would show it.
            Ell(im, cx - len * 0.05f, cy, len * 0.36f, s * 0.11f, Col(0.8f, 0.55f, 0.1f));
            Poly(im, {{cx + len * 0.25f, cy}, {cx + len * 0.5f, cy - s * 0.1f}, {cx + len * 0.5f, cy + s * 0.1f}},
                 Col(0.8f, 0.55f, 0.1f));
            Disc(im, cx - len * 0.25f, cy - s * 0.02f, std::max(0.8f, s * 0.02f * widthFactor), Col(0.5f, 0.33f, 0.05f));
        } else {
            // The smaller radius limits the ring, so it remains a circle that fits inside a narrow
            // coin.
            Ring(im, cx, cy, std::min(rx, ry) * 0.5f, 1.2f, Col(0.8f, 0.55f, 0.1f));
        }
    } else {
        // Edge-on there is no face to shade, so a plain bar 4 pixels wide stands for the rim.
        RRect(im, cx - 2, 2.5f, cx + 2, s - 2.5f, 1.5f, Col(0.85f, 0.62f, 0.15f));
    }
}

void Cursor(Image& im) {
    // Arrow with its tip at pixel (8, 1).
    std::vector<std::pair<float, float>> pts = {{8.5f, 1.5f}, {8.5f, 24.0f}, {13.5f, 19.0f}, {17.5f, 27.5f},
                                                {20.5f, 26.0f}, {16.8f, 17.8f}, {23.5f, 17.8f}};
    Image outline(32, 32);
    // Subtracting 1 from the distance grows the arrow by one pixel all round: a point 0.6 outside
    // gives -0.4 and is filled. The white arrow then covers the inside and leaves a black outline
    // about one pixel wide.
    FillShape(outline, [&](float x, float y) { return SdPolygon(x, y, pts) - 1.0f; }, Col(0, 0, 0));
    Composite(im, outline, 0, 0);
    Poly(im, pts, Col(1, 1, 1));
    // Has to follow both layers, so that the bleed starts from the outline's black and not from
    // the white arrow.
    BleedEdges(im, 2);
}

} // namespace

// ------------------------------------------------------------------ producers

void MakeSheets(Output& out) {
    // ---- sh00
    Sheet s0;
    for (int k = 0; k < 6; ++k) {
        for (int lit = 0; lit < 2; ++lit) {
            SheetRect r = lit ? MenuIconLit(k) : MenuIcon(k);
            s0.Pic(r, kPostBleed, [&](Image& im) {
                if (k == 5) {
                    Disc(im, im.w / 2.0f, im.h / 2.0f, im.w / 2.0f - 4, Col(1, 1, 1, 0x2f / 255.0f));
                    return;
                }
                Tile(im, lit);
                MenuPicture(im, k);
            });
        }
        Col c = Hex(kScreenColours[k], 1);
        s0.Pic(ExitButton(k), kPostBleed, [&](Image& im) { ButtonWithText(im, c, false, "終了"); });
        s0.Pic(ExitButtonLit(k), kPostBleed, [&](Image& im) { ButtonWithText(im, c, true, "終了"); });
    }
    for (int s = 0; s < 5; ++s) {
        Col c = Hex(kScreenColours[s + 1], 1);
        s0.Pic(kTankToggle[s], kPostBleed, [&](Image& im) { ButtonWithText(im, c, false, "水槽へ"); });
        s0.Pic(kTankToggleLit[s], kPostBleed, [&](Image& im) { ButtonWithText(im, c, true, "水槽へ"); });
    }
    s0.Pic(kCareClose, kPostBleed, [&](Image& im) { ButtonWithText(im, Hex(kScreenColours[0], 1), false, "閉じる"); });
    s0.Pic(kCareCloseLit, kPostBleed, [&](Image& im) { ButtonWithText(im, Hex(kScreenColours[0], 1), true, "閉じる"); });
    for (int i = 0; i < 4; ++i) {
        s0.Pic(CareIcon(i), kPostBleed, [&](Image& im) { Tile(im, false, Col(0.2f, 0.55f, 0.55f)); CarePicture(im, i); });
        s0.Pic(CareIconLit(i), kPostBleed, [&](Image& im) { Tile(im, true, Col(0.2f, 0.55f, 0.55f)); CarePicture(im, i); });
    }
    for (int f = 0; f < 2; ++f) {
        const DigitFont& g = kDigitFonts[f];
        DigitStrip(s0, g.x0, g.y0, g.w, g.h, g.w, f == 0);
    }
    for (int d = 0; d < 10; ++d) {
        const DigitFont& g = kDigitFonts[2];
        s0.Pic(SheetRect{g.x0 + d * g.w, g.y0, g.w, g.h}, kPostBleed, [&](Image& im) { SmallDigit(im, d); }, kMarginNone);
    }
    s0.Text(kYes, kPostBleed, "YES", Outlined());
    s0.Text(kNo, kPostBleed, "NO", Outlined());
    s0.Pic(kArrowArea, kPostWhite, [&](Image& im) {
        // Arrowhead in x 386..401, y 326..346 of the sheet (local 2..17, 2..22).
        Poly(im, {{3.0f, 3.0f}, {17.0f, 12.5f}, {3.0f, 22.0f}, {6.5f, 12.5f}}, Col(1, 1, 1));
        ClearOutside(im, 2, 2, 18, 23);
    });
    for (int i = 0; i < 5; ++i) {
        SheetRect r = TitleImage(i);
        s0.Pic(r, kPostWhite, [&](Image& im) {
            TextStyle st;
            st.size = 14;
            st.boldness = 0.3f;
            st.gain = 1.5f;
            DrawTextIn(im, 1, 1, 130, 17, kTitleTexts[i], st); // ink within columns 2..128, rows 2..15
        });
    }
    TextStyle olive = Ink(kSlotCaptionInk);
    s0.Text(kSlotData, kPostBleed, "DATA", olive);
    s0.Text(kSlotDay, kPostBleed, "日目", olive);
    s0.Text(kSlotCoins, kPostBleed, "所持コイン", olive);
    s0.Text(kSlotTime, kPostBleed, "時刻", olive);
    s0.Text(kSlotColon, kPostBleed, ":", [&] { TextStyle t = olive; t.align = kCentre; return t; }());
    s0.Text(kSlotNoData, kPostBleed, "データがありません", olive);
    s0.Text(kCountCaption, kPostWhite, "いきもの");
    for (int k = 0; k < 11; ++k)
        s0.Pic(SpeciesMini(k), kPostBleed, [&](Image& im) {
            Image v = SpeciesSideView(k, im.w - 3, im.h - 3, 0.5f);
            Composite(im, v, 1, 1);
        });
    s0.Text(kLockedMark, kPostWhite, "？", Sized(15, kCentre));
    s0.Pic(kThermometer, kPostBleed, [&](Image& im) {
        // Local x 0..23 = sheet 426..449; channel 435..442 = local 9..16.
        Col glass(0.88f, 0.93f, 1.0f, 0.85f), edge(0.45f, 0.5f, 0.6f, 1);
        // Cap (rows 2..19 = local 0..17), tube (local 18..25), bulb (local 26..53).
        RRect(im, 6.5f, 0.5f, 18.5f, 38.0f, 6, edge);
        RRect(im, 7.5f, 1.5f, 17.5f, 38.0f, 5, glass);
        Disc(im, 12.5f, 42.5f, 10.0f, edge);
        Disc(im, 12.5f, 42.5f, 9.0f, Col(0.9f, 0.15f, 0.1f));
        Disc(im, 9.5f, 39.5f, 2.5f, Col(1.0f, 0.7f, 0.65f));
        RRect(im, 9.0f, 30.0f, 16.0f, 38.0f, 0, Col(0.9f, 0.15f, 0.1f));
        // The tube rows must be identical: they are stretched.
        for (int y = 19; y < 26; ++y)
            for (int x = 0; x < im.w; ++x) std::memcpy(im.At(x, y), im.At(x, 18), 4 * sizeof(float));
        ClearRect(im, 0, 0, 1, im.h);
        ClearRect(im, im.w - 2, 0, 2, im.h);
    }, kMarginNone);
    s0.Pic(kMercury, kPostBleed, [&](Image& im) {
        // Head rows 2..9 (local 0..7), column core rows 10..12 at columns 479..484 (local 2..7).
        Col red(0.9f, 0.12f, 0.08f);
        RRect(im, 1.0f, 0.5f, 9.0f, 8.0f, 3.5f, red);
        for (int y = 8; y < 11; ++y)
            for (int x = 2; x < 8; ++x) im.Set(x, y, red);
    }, kMarginNone);
    // Switch labels read on lilac and on dark purple: solid cores.
    s0.Text(kSwitchOn, kPostWhite, "ON", Solid(Sized(10, kCentre)));
    s0.Text(kSwitchOff, kPostWhite, "OFF", Solid(Sized(10, kCentre)));
    auto twoLines = [&](SheetRect r, const char* a, const char* b) {
        s0.Pic(r, kPostWhite, [&](Image& im) {
            TextStyle st = Solid(Sized(12, kCentre));
            DrawTextIn(im, 0, 0, r.w, r.h / 2 + 1, a, st);
            DrawTextIn(im, 0, r.h / 2 - 1, r.w, r.h / 2 + 1, b, st);
        });
    };
    twoLines(kSwitchFullScreen, "FULL", "SCREEN");
    twoLines(kSwitchWindow, "", "WINDOW");
    s0.Text(kSwitchRun, kPostWhite, "RUN", Solid(Sized(11, kCentre)));
    s0.Text(kSwitchStop, kPostWhite, "STOP", Solid(Sized(11, kCentre)));
    s0.Text(kTimesMark, kPostWhite, "×", Sized(13, kCentre));
    // Tinted orange on white in the tank setup: outlined, bold strokes. Rows
    // 445..455 are the ones both the HUD (from 445) and the setup (from 444) show.
    s0.Pic(kCoinCaption, kPostBleed, [&](Image& im) {
        CrispText(im, 0, 1, im.w, 11, "コイン", 9, true, Col(1, 1, 1, 1), true, kLeft);
        ClearOutside(im, 1, 1, im.w - 2, 12);
    }, kMarginNone);
    for (int k = 0; k < 5; ++k) s0.Pic(kMessageIcons[k], kPostBleed, [&](Image& im) { MessageIcon(im, k); });
    s0.Text(kDegreeMark, kPostWhite, "℃", Sized(12, kCentre));
    s0.Pic(kSliderKnob, kPostBleed, [&](Image& im) {
        Disc(im, 8.5f, 8.5f, 7.0f, Col(0.8f, 0.4f, 0.05f));
        Disc(im, 8.5f, 8.5f, 6.0f, Col(1.0f, 0.6f, 0.15f));
        Disc(im, 6.5f, 6.0f, 2.4f, Col(1.0f, 0.9f, 0.7f));
    });
    s0.Pic(kSliderPanel, kPostBleed, [&](Image& im) {
        // Symmetric, so the right cap is the mirrored left cap; column 15 is plain.
        RRect(im, 0.5f, 0.5f, 29.5f, 85.5f, 12, Col(1, 1, 1, 0.55f));
        RRectLine(im, 1.2f, 1.2f, 28.8f, 84.8f, 11, 1.2f, Col(1, 1, 1, 0.9f));
        ClearRect(im, 29, 0, 1, im.h);
    }, kMarginNone);
    s0.Pic(kSliderCaption, kPostBleed, [&](Image& im) {
        Image up(im.w, im.h);
        TextStyle st = Ink(0xff1a2a80);
        st.size = 11;
        DrawTextIn(up, 0, 1, 40, 14, "15℃", st);
        st.align = kCentre;
        DrawTextIn(up, 113 - 20, 1, 40, 14, "25℃", st);
        st.align = kRight;
        DrawTextIn(up, im.w - 41, 1, 40, 14, "35℃", st);
        for (int i = 0; i < 21; ++i) {
            float x = Clampf(11.3f * i, 1.5f, im.w - 3.0f);
            float len = i % 5 == 0 ? 6.0f : 3.5f;
            Seg(up, x, im.h - 3.5f - len, x, im.h - 3.5f, 0.6f, Hex(0xff1a2a80, 1));
        }
        // Rows 2 .. h - 3 keep the margins whichever way up the picture is.
        ClearOutside(up, 1, 2, im.w - 2, im.h - 2);
        im = FlipVertical(up); // stored upside down: v 139 is drawn at the top
    });
    s0.Pic(kSliderGroove, kPostBleed, [&](Image& im) {
        RRect(im, 0.5f, 1.0f, 31.5f, 5.0f, 2.0f, Col(0.25f, 0.2f, 0.3f, 0.9f));
        ClearRect(im, 0, 0, im.w, 1);
        ClearRect(im, 0, 5, im.w, 1);
    }, kMarginNone);
    s0.Text(kBackButton, kPostBleed, "もどる", Greyed(11, 0.3f));
    s0.ClearBorder();
    out.AddTexture("periphery/periphery.dat", "sh00.dds", EncodeDds(s0.im, true));
    out.Preview("sh00", s0.im);

    // ---- sh01: title logo
    Sheet s1(512, 128);
    s1.Pic(kTitleLogo, kPostBleed, [&](Image& im) { Composite(im, LogoPicture(im.w - 3, im.h - 3), 1, 1); });
    s1.ClearBorder();
    out.AddTexture("periphery/periphery.dat", "sh01.dds", EncodeDds(s1.im, true));
    out.Preview("sh01", s1.im);

    // ---- sh02
    Sheet s2;
    for (int n = 0; n < 22; ++n) {
        int sp = n % 11;
        bool lit = n >= 11;
        s2.Pic(ShopTile(n), kPostBleed, [&](Image& im) {
            Tile(im, lit, Col(0.15f, 0.5f, 0.75f));
            Image v = SpeciesSideView(sp, im.w - 10, im.h - 14, 0.5f);
            Composite(im, v, 5, 7);
        });
    }
    // Solid cores: the names are tinted red on white.
    for (int k = 0; k < 11; ++k) s2.Text(SpeciesName(k), kPostWhite, kSpeciesNames[k], Solid(Sized(12), 0.3f));
    s2.Text(kUnknownName, kPostWhite, "？？？", Solid(Sized(13, kCentre), 0.3f));
    for (int i = 0; i < 10; ++i) s2.Pic(BigDigit(i), kPostBleed, [&](Image& im) { Digit(im, i, true); });
    // Drawn 1:1 on pink and on red faces: hinted, whole texels, outlined, the
    // full height of the picture.
    s2.Pic(kDecide, kPostBleed, [&](Image& im) { CrispText(im, 0, 0, im.w, im.h, "決定", 11, false, Col(1, 1, 1, 1), true); }, kMarginNone);
    s2.Pic(kUndo, kPostBleed, [&](Image& im) { CrispText(im, 0, 0, im.w, im.h, "元に戻す", 11, false, Col(1, 1, 1, 1), true); }, kMarginNone);
    for (int i = 0; i < 6; ++i) {
        for (int lit = 0; lit < 2; ++lit) {
            SheetRect r = lit ? kBackgroundChoiceLit[i] : kBackgroundChoice[i];
            s2.Pic(r, kPostBleed, [&](Image& im) {
                Image pic(im.w - 6, im.h - 6);
                if (i < 5) pic = Resample(BackgroundPicture(i), im.w - 6, im.h - 6);
                else
                    for (int y = 0; y < pic.h; ++y)
                        for (int x = 0; x < pic.w; ++x)
                            pic.Set(x, y, Mix(Hex(kGradientTop, 1), Hex(kGradientBottom, 1), y / float(pic.h - 1)));
                if (lit)
                    for (float& v : pic.p) v = std::min(1.0f, v * 1.15f);
                RRect(im, 1.5f, 1.5f, im.w - 2.5f, im.h - 2.5f, 4, lit ? Col(1.0f, 0.9f, 0.1f) : Col(0.9f, 0.92f, 0.95f));
                Blit(im, pic, 3, 3);
                if (lit) RRectLine(im, 2.5f, 2.5f, im.w - 3.5f, im.h - 3.5f, 3, 2.0f, Col(1.0f, 0.9f, 0.1f));
            });
        }
    }
    for (int k = 0; k < 3; ++k) s2.Pic(kAeration[k], kPostBleed, [&](Image& im) { AerationPicture(im, k); });
    TextStyle out10 = Outlined();
    out10.align = kCentre;
    out10.size = 11;
    s2.Text(kAerationNone, kPostBleed, "なし", out10);
    auto twoLines2 = [&](SheetRect r, const char* a, const char* b) {
        s2.Pic(r, kPostBleed, [&](Image& im) {
            TextStyle st = out10;
            st.size = 12;
            DrawTextIn(im, 0, 0, r.w, r.h / 2 + 1, a, st);
            DrawTextIn(im, 0, r.h / 2 - 1, r.w, r.h / 2 + 1, b, st);
        });
    };
    twoLines2(kAerationStone, "エアー", "ストーン");
    twoLines2(kAerationFilter, "ろ過", "フィルター");
    s2.Pic(kLightOff, kPostBleed, [&](Image& im) { Tile(im, false, Col(0.2f, 0.25f, 0.4f)); Lamp(im, false); });
    s2.Pic(kLightOn, kPostBleed, [&](Image& im) { Tile(im, true, Col(0.3f, 0.45f, 0.7f)); Lamp(im, true); });
    s2.Text(kLightOffCaption, kPostBleed, "消灯", out10);
    s2.Text(kLightOnCaption, kPostBleed, "点灯", out10);
    for (int lit = 0; lit < 2; ++lit)
        s2.Pic(lit ? kRockTrayLit : kRockTray, kPostBleed, [&](Image& im) {
            Tile(im, lit, Col(0.45f, 0.4f, 0.35f));
            Composite(im, RockSideView(0, im.w - 12, im.h - 22), 6, 14);
        });
    s2.Text(kMaxCaption, kPostWhite, "最大", Sized(11));
    s2.Text(kPriceCaption, kPostWhite, "価格", Sized(11));
    s2.Text(kConfirmCaption, kPostBleed, "決定しますか？", Greyed(10, 0.55f));
    // The tray's captions are tinted orange on white: grey ink.
    for (int i = 0; i < 3; ++i) s2.Text(RockName(i), kPostBleed, kRockNames[i], Greyed(11, 0.55f));
    s2.Pic(kTankFloor, kPostBleed, [&](Image& im) {
        Image sand = SandPicture(im.w - 3, im.h - 3, 2.0f);
        Blit(im, sand, 1, 1);
        // front glass along the bottom
        RRect(im, 1, im.h - 9.0f, im.w - 2.0f, im.h - 2.0f, 0, Col(0.75f, 0.9f, 1.0f, 0.85f));
        // three dashed slot frames at x 21 + 66i .. 87 + 66i, y 29 .. 110
        for (int i = 0; i < 3; ++i) {
            float x0 = 21.0f + 66 * i, x1 = 87.0f + 66 * i, y0 = 29, y1 = 110;
            for (float t = 0; t < 1; t += 0.05f) {
                auto dash = [&](float ax, float ay, float bx, float by) {
                    Seg(im, Lerp(ax, bx, t), Lerp(ay, by, t), Lerp(ax, bx, t + 0.025f), Lerp(ay, by, t + 0.025f), 0.8f,
                        Col(1, 1, 1, 0.95f));
                };
                dash(x0, y0, x1, y0); dash(x1, y0, x1, y1); dash(x1, y1, x0, y1); dash(x0, y1, x0, y0);
            }
        }
    });
    s2.Text(kDragCaption, kPostBleed, "ドラッグして配置", Greyed(9, 0.55f));
    s2.Text(kLeftCaption, kPostBleed, "左", Greyed(11, 0.55f, kCentre));
    s2.Text(kRightCaption, kPostBleed, "右", Greyed(11, 0.55f, kCentre));
    s2.Text(kBackCaption, kPostBleed, "奥", Greyed(14, 0.55f, kCentre));
    s2.ClearBorder();
    out.AddTexture("periphery/periphery.dat", "sh02.dds", EncodeDds(s2.im, true));
    out.Preview("sh02", s2.im);

    // ---- sh04
    Sheet s4;
    for (int i = 0; i < 6; ++i) {
        s4.Pic(kTabs[i], kPostBleed, [&](Image& im) { TabPicture(im, i, false); });
        s4.Pic(kTabsOpen[i], kPostBleed, [&](Image& im) { TabPicture(im, i, true); });
    }
    for (int i = 0; i < 5; ++i) s4.Text(TabCaption(i), kPostBleed, kTabCaptions[i], [] { TextStyle t = Ink(kTabCaptionInk); t.size = 11; return t; }());
    s4.Pic(kPauseCaption, kPostBleed, [&](Image& im) {
        TextStyle st = Ink(kTabCaptionInk);
        st.size = 12;
        DrawTextIn(im, 0, 0, im.w, 15, "シミュレーションの進行を止めます。", st);
        DrawTextIn(im, 0, 13, im.w, 15, "止めている間は水質・体力・成長が変化しません。", st);
    });
    s4.ClearBorder();
    out.AddTexture("periphery/periphery.dat", "sh04.dds", EncodeDds(s4.im, true));
    out.Preview("sh04", s4.im);

    // ---- sh05
    Sheet s5;
    for (int k = 0; k < 11; ++k) {
        s5.Pic(SpeciesPicture(k), kPostBleed, [&](Image& im) {
            Image v = SpeciesSideView(k, im.w - 5, im.h - 5, 3.0f, k == 6 && false);
            Composite(im, v, 2, 2);
        });
        TextStyle grey = Ink(0xff404040);
        grey.size = 10;
        s5.Text(PlateEnglish(k), kPostBleed, kSpeciesEnglish[k], grey);
        grey.size = 10;
        s5.Text(PlateScientific(k), kPostBleed, kSpeciesScientific[k], grey);
    }
    TextStyle grey = Ink(0xff404040);
    s5.Text(kPlateEnglishCaption, kPostBleed, "英名", grey);
    s5.Text(kPlateScientificCaption, kPostBleed, "学名", grey);
    s5.Text(kPlateUnknown, kPostBleed, "？？？", grey);
    s5.Pic(kPrevCaption, kPostBleed, [&](Image& im) { PageCaption(im, false, Col(0.3f, 0.3f, 0.3f, 1)); }, kMarginNone);
    s5.Pic(kNextCaption, kPostBleed, [&](Image& im) { PageCaption(im, true, Col(0.3f, 0.3f, 0.3f, 1)); }, kMarginNone);
    s5.ClearBorder();
    out.AddTexture("periphery/periphery.dat", "sh05.dds", EncodeDds(s5.im, true));
    out.Preview("sh05", s5.im);

    // ---- sh06: full-screen title, painted at 640 x 480 and resampled to the square
    {
        Image scene(640, 480);
        Image bg = Resample(BackgroundPicture(0), 640, 480);
        Blit(scene, bg, 0, 0);
        Image logo = LogoPicture(420, 120);
        Composite(scene, logo, 110, 110);
        const int cast[6] = {0, 3, 4, 6, 1, 5};
        for (int i = 0; i < 6; ++i) {
            int w = 120 - (i % 3) * 22;
            Image fish = SpeciesSideView(cast[i], w, w * 2 / 3, 1.0f);
            Composite(scene, fish, 40 + i * 98, 262 + (i % 2) * 58 - (i % 3) * 6);
        }
        TextStyle st;
        st.size = 22;
        st.align = kCentre;
        st.outline = true;
        st.outlineColour = Col(0.05f, 0.15f, 0.35f, 1);
        DrawTextIn(scene, 120, 400, 400, 32, "クリックしてください", st);
        Image sq = Resample(scene, 512, 512);
        // The outer 16 texels fade toward the mean of opposite edges, so the
        // wrapped ripple shows no seam.
        Image fixed = sq;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                float* q = fixed.At(x, y);
                for (int k = 0; k < 4; ++k) {
                    float v = q[k];
                    int dx = std::min(x, 511 - x), dy = std::min(y, 511 - y);
                    if (dx < 16) {
                        float m = (sq.At(0, y)[k] + sq.At(511, y)[k]) / 2;
                        v = Lerp(m, v, dx / 16.0f);
                    }
                    if (dy < 16) {
                        float m = (sq.At(x, 0)[k] + sq.At(x, 511)[k]) / 2;
                        v = Lerp(m, v, dy / 16.0f);
                    }
                    q[k] = v;
                }
                q[3] = 1;
            }
        out.AddTexture("periphery/periphery.dat", "sh06.dds", EncodeDds(fixed, false));
        out.Preview("sh06", fixed);
    }

    // ---- pr.dds: exit text, white lines in rows 25r .. 25r + 24, x 0..357
    {
        Image pr(512, 128);
        for (int r = 0; r < 4; ++r) {
            Image line(358, 25);
            TextStyle st;
            st.size = 18;
            st.align = kCentre;
            DrawTextIn(line, 0, 0, 358, 25, kExitLines[r], st);
            Blit(pr, line, 0, 25 * (r + 1));
        }
        SetRgbWhite(pr);
        out.AddTexture("periphery/periphery.dat", "pr.dds", EncodeDds(pr, true));
        out.Preview("pr", pr);
    }

    // ---- medal frames: face-on, then the spin steps
    const float widths[6] = {1.0f, 0.75f, 0.35f, 0.0f, 0.35f, 0.75f};
    for (int i = 0; i < 6; ++i) {
        Image m(64, 64);
        Image face(60, 60);
        CoinFace(face, widths[i], i == 4 || i == 5 ? i == 4 : false);
        Composite(m, face, 2, 2);
        BleedEdges(m, 3);
        std::string name = "mdl" + std::to_string(i);
        out.AddTexture("periphery/periphery.dat", name + ".dds", EncodeDds(m, true));
        out.Preview(name, m);
    }

    // ---- cursor and preview picture (loose files)
    Image cur(32, 32);
    Cursor(cur);
    out.Add("cursor.tga", EncodeTga(cur));
    out.Preview("cursor", cur);

    Image sv(152, 112);
    {
        Image bg = Resample(BackgroundPicture(4), 152, 112);
        Blit(sv, bg, 0, 0);
        for (int i = 0; i < 3; ++i) Composite(sv, SpeciesSideView(i * 2, 40, 26, 0.5f), 14 + i * 44, 58 + (i % 2) * 14);
        Composite(sv, LogoPicture(120, 36), 16, 10);
        for (float& v : sv.p) (void)v;
        for (int y = 0; y < sv.h; ++y)
            for (int x = 0; x < sv.w; ++x) sv.At(x, y)[3] = 1; // opaque
    }
    out.Add("sv.bmp", EncodeBmp24(sv));
    out.Preview("sv", sv);
}

} // namespace gen
