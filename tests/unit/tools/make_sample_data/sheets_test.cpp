// The captions of the generated interface sheets stand out from the plates
// the widgets draw them on: each caption picture, tinted by its widget's
// vertex colour and composited over its plate in every state the widget
// shows it in, splits into a lighter and a darker part whose relative
// luminances differ by at least 4.5 : 1. A caption outlined in a contrasting
// colour passes through its outline; light ink on a light plate does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/sample_sheet.h"
#include "ui/sheet_layout.h"

namespace {

using sheet_layout::SheetRect;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

struct Rgb {
    double r, g, b;
};

Rgb FromArgb(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

// A plate: a flat colour, or a picture of a sheet laid under the caption
// (placed so that the caption's top-left texel falls on picture texel (dx, dy))
// over a flat colour.
struct Plate {
    uint32_t colour;
    int sheet = -1;
    SheetRect picture = {0, 0, 0, 0};
    int dx = 0, dy = 0;
};

struct State {
    uint32_t tint;
    Plate plate;
};

struct Caption {
    const char* name;
    int sheet;
    SheetRect rect;
    std::vector<State> states;
    bool ownFace = false;  // a button picture with its face: its letters against the face alone
};

const SampleImage& Sheet(int id) {
    static SampleImage sheets[6];
    static bool loaded[6] = {false};
    if (!loaded[id]) {
        const std::string name = "sh0" + std::to_string(id) + ".dds";
        EXPECT_TRUE(LoadSampleImage("periphery", name, &sheets[id])) << name;
        loaded[id] = true;
    }
    return sheets[id];
}

Rgb Over(Rgb top, double alpha, Rgb under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha)};
}

Rgb Texel(const SampleImage& s, int x, int y, double* alpha) {
    const uint32_t c = s.At(x, y);
    *alpha = (c >> 24) / 255.0;
    return FromArgb(c);
}

// The caption as drawn in one state: the luminances of its letters and of
// the plate round them (texels within 2 of the caption's ink), texel by texel.
std::vector<double> Drawn(const Caption& c, const State& st) {
    const SampleImage& s = Sheet(c.sheet);
    const Rgb tint = FromArgb(st.tint);
    std::vector<double> out;
    if (s.width == 0) return out;
    if (c.ownFace) {
        for (int y = 0; y < c.rect.h; ++y)
            for (int x = 0; x < c.rect.w; ++x) {
                double a;
                Rgb ink = Texel(s, c.rect.x + x, c.rect.y + y, &a);
                if (a < 0.98) continue;  // the rounded corners and the margin
                ink = {ink.r * tint.r, ink.g * tint.g, ink.b * tint.b};
                out.push_back(Luminance(ink.r, ink.g, ink.b));
            }
        return out;
    }
    auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < c.rect.w && y < c.rect.h && s.Alpha(c.rect.x + x, c.rect.y + y) >= 26;
    };
    for (int y = 0; y < c.rect.h; ++y)
        for (int x = 0; x < c.rect.w; ++x) {
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) near = inked(x + dx, y + dy);
            if (!near) continue;
            Rgb under = FromArgb(st.plate.colour);
            if (st.plate.sheet >= 0) {
                const int px = x + st.plate.dx, py = y + st.plate.dy;
                const SheetRect& p = st.plate.picture;
                if (px >= 0 && py >= 0 && px < p.w && py < p.h) {
                    double a;
                    Rgb pic = Texel(Sheet(st.plate.sheet), p.x + px, p.y + py, &a);
                    under = Over(pic, a, under);
                }
            }
            double a;
            Rgb ink = Texel(s, c.rect.x + x, c.rect.y + y, &a);
            ink = {ink.r * tint.r, ink.g * tint.g, ink.b * tint.b};
            const Rgb shown = Over(ink, a, under);
            out.push_back(Luminance(shown.r, shown.g, shown.b));
        }
    return out;
}

// Splits the luminances into two parts at the threshold that best separates
// them (Otsu, on log(L + 0.05), the scale contrast ratios live on) and returns
// the ratio of the darker part's lower quartile to the lighter part's upper
// quartile: the cores of the strokes and of the plate, past the antialiased
// edges between them. 1 when there is only one part.
double SplitContrast(std::vector<double> lum, size_t* smaller) {
    for (double& l : lum) l = std::log(l + 0.05);
    std::sort(lum.begin(), lum.end());
    const size_t n = lum.size();
    double total = 0;
    for (double l : lum) total += l;
    double best = -1, sumLow = 0;
    size_t split = 0;
    for (size_t k = 1; k < n; ++k) {
        sumLow += lum[k - 1];
        if (lum[k] == lum[k - 1]) continue;
        const double wl = double(k) / n, wh = 1 - wl;
        const double ml = sumLow / k, mh = (total - sumLow) / (n - k);
        const double between = wl * wh * (ml - mh) * (ml - mh);
        if (between > best) best = between, split = k;
    }
    *smaller = std::min(split, n - split);
    if (split == 0) return 1;
    const double low = lum[split / 4], high = lum[n - 1 - (n - split) / 4];
    return std::exp(high - low);
}

std::vector<Caption> Captions() {
    using namespace sheet_layout;
    const uint32_t white = 0xffffffff;
    std::vector<Caption> c;
    // Dialog buttons of the shop (style 2) and the tank setup (style 3): white
    // labels on the face, normal and hovered.
    for (const SheetRect& r : {kYes, kNo})
        c.push_back({r.x == kYes.x && r.y == kYes.y ? "YES" : "NO", 0, r,
                     {{white, {0xffd7a0a0}}, {white, {0xffa60000}}, {white, {0xffe5936d}}, {white, {0xffd64500}}}});
    // Text buttons of the shop (style 0) and the tank setup (style 1).
    for (const SheetRect& r : {kDecide, kUndo})
        c.push_back({r.y == kDecide.y ? "決定" : "元に戻す", 2, r,
                     {{white, {0xffd7a0a0}}, {white, {0xffa60000}}, {white, {0xffe5936d}}, {white, {0xffd64500}}}});
    // The settings' back button on the white band, normal and hovered.
    c.push_back({"もどる", 0, kBackButton, {{0xffc8c8c8, {white}}, {0xff2a0045, {white}}}});
    // Save-slot captions, white-tinted on the khaki slot face.
    const struct { const char* name; SheetRect r; } slot[] = {
        {"DATA", kSlotData}, {"日目", kSlotDay}, {"所持コイン", kSlotCoins}, {"時刻", kSlotTime},
        {"データがありません", kSlotNoData}};
    for (const auto& s : slot) c.push_back({s.name, 0, s.r, {{white, {0xffd2d296}}}});
    // Screen titles, grey on the white top band.
    for (int i = 0; i < 5; ++i) c.push_back({"title", 0, TitleImage(i), {{0xff646464, {white}}}});
    // "決定しますか？" on the white bottom band: the shop's red, the setup's orange.
    c.push_back({"決定しますか？", 2, kConfirmCaption, {{0xffa60000, {white}}, {0xffff8000, {white}}}});
    // The encyclopedia's page captions on its white band: normal, hovered or
    // pressed, and while the page is built.
    for (const SheetRect& r : {kPrevCaption, kNextCaption})
        c.push_back({r.y == kPrevCaption.y ? "PREV" : "NEXT", 5, r,
                     {{0xffc8c8c8, {white}}, {0xffb93c3c, {white}}, {0xff646464, {white}}}});
    // The shop's captions in its red on the white panel; species names also in
    // the encyclopedia's red.
    for (int k = 0; k < 11; ++k)
        c.push_back({"species name", 2, SpeciesName(k), {{0xffa60000, {white}}, {0xffb93c3c, {white}}}});
    c.push_back({"？？？", 2, kUnknownName, {{0xffb93c3c, {white}}}});
    c.push_back({"最大", 2, kMaxCaption, {{0xffa60000, {white}}}});
    c.push_back({"価格", 2, kPriceCaption, {{0xffa60000, {white}}}});
    // Digit font 2 (the part of each cell a display samples): the tank setup's
    // prices in its orange and the shop's in its red on white, the settings'
    // size readout in its ink on the lilac frame, the save slots' numbers
    // white on khaki.
    for (int d = 0; d < 10; ++d) {
        const DigitFont& f = kDigitFonts[2];
        c.push_back({"font-2 digit", 0, {f.x0 + d * f.w, f.y0, f.w - 1, f.h},
                     {{0xffff8000, {white}}, {0xffa60000, {white}}, {0xff2a0045, {0xffdacfda}}, {white, {0xffd2d296}}}});
    }
    // The price caption under the tank setup's prices.
    c.push_back({"コイン", 0, kCoinCaption, {{0xffff8000, {white}}}});
    // The tank setup's tray captions in its orange on white.
    for (int k = 0; k < 3; ++k) c.push_back({"rock name", 2, RockName(k), {{0xffff8000, {white}}}});
    for (const SheetRect& r : {kDragCaption, kLeftCaption, kRightCaption, kBackCaption})
        c.push_back({"tray label", 2, r, {{0xffff8000, {white}}}});
    // The settings' switches: the pair's labels on the highlighted squares
    // (chosen yellow, the other lilac), the resting value in ink on lilac.
    for (const SheetRect& r : {kSwitchOn, kSwitchOff, kSwitchFullScreen, kSwitchWindow, kSwitchRun, kSwitchStop})
        c.push_back({"switch label", 0, r,
                     {{0xffffdc00, {0xff50005a}}, {0xffdacfda, {0xff50005a}}, {0xff2a0045, {0xffdacfda}}}});
    // The encyclopedia's name plate, grey ink on white.
    for (int k = 0; k < 11; ++k) {
        c.push_back({"English name", 5, PlateEnglish(k), {{white, {white}}}});
        c.push_back({"scientific name", 5, PlateScientific(k), {{white, {white}}}});
    }
    c.push_back({"英名", 5, kPlateEnglishCaption, {{white, {white}}}});
    c.push_back({"学名", 5, kPlateScientificCaption, {{white, {white}}}});
    c.push_back({"？？？ (plate)", 5, kPlateUnknown, {{white, {white}}}});
    // Settings tab captions and the pause page's text, drawn white-tinted on
    // the white bottom band; the display-mode list's "×" in ink on white and on its lilac bar.
    for (int i = 0; i < 5; ++i) c.push_back({"tab caption", 4, TabCaption(i), {{white, {white}}}});
    c.push_back({"pause caption", 4, kPauseCaption, {{white, {white}}}});
    c.push_back({"×", 0, kTimesMark, {{0xff2a0045, {0xffdacfda}}, {0xff2a0045, {white}}}});
    // Menu-bar and care-menu buttons carry their own face, in each screen's colour.
    for (int s = 0; s < 6; ++s) {
        c.push_back({"終了", 0, ExitButton(s), {{white, {0}}}, true});
        c.push_back({"終了 (lit)", 0, ExitButtonLit(s), {{white, {0}}}, true});
    }
    for (int s = 0; s < 5; ++s) {
        c.push_back({"水槽へ", 0, kTankToggle[s], {{white, {0}}}, true});
        c.push_back({"水槽へ (lit)", 0, kTankToggleLit[s], {{white, {0}}}, true});
    }
    c.push_back({"閉じる", 0, kCareClose, {{white, {0}}}, true});
    c.push_back({"閉じる (lit)", 0, kCareCloseLit, {{white, {0}}}, true});
    // Setup choice captions over their own icons (caption at offset (x - icon x,
    // y + 21 - icon y) inside the icon), shown while the icon is flipped.
    auto onIcon = [&](const char* name, SheetRect caption, SheetRect icon, int dx, int dy) {
        Plate p{white, 2, icon, dx, dy};
        c.push_back({name, 2, caption, {{white, p}}});
    };
    onIcon("なし", kAerationNone, kAeration[0], 65 - 57, 70 + 21 - 70);
    onIcon("エアーストーン", kAerationStone, kAeration[1], 8 - 0, 119 + 21 - 127);
    onIcon("ろ過フィルター", kAerationFilter, kAeration[2], 65 - 57, 119 + 21 - 127);
    onIcon("消灯", kLightOffCaption, kLightOff, 0, 21);
    onIcon("点灯", kLightOnCaption, kLightOn, 0, 21);
    return c;
}

}  // namespace

TEST(SampleCaptionContrast, EveryCaptionStandsOutFromItsPlateInEveryState) {
    int checked = 0;
    for (const Caption& c : Captions()) {
        for (size_t k = 0; k < c.states.size(); ++k) {
            const std::vector<double> lum = Drawn(c, c.states[k]);
            ASSERT_FALSE(lum.empty()) << c.name;
            size_t part = 0;
            const double ratio = SplitContrast(lum, &part);
            EXPECT_GE(ratio, 4.5) << "ratio " << ratio << ": " << c.name << " at " << c.rect.x << "," << c.rect.y << ", state " << k
                                  << " (tint " << std::hex << c.states[k].tint << ", plate "
                                  << c.states[k].plate.colour << std::dec << ")";
            EXPECT_GE(part, 6u) << c.name << " has no ink in state " << k;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

// The measure itself: white on a light plate fails, dark on it passes.
TEST(SampleCaptionContrast, TheSplitMeasuresInkAgainstPlate) {
    std::vector<double> light(100, Luminance(0.84, 0.63, 0.63)), dark = light;
    for (int i = 0; i < 20; ++i) light[i] = 1.0, dark[i] = Luminance(0.1, 0.0, 0.0);
    size_t part = 0;
    EXPECT_LT(SplitContrast(light, &part), 4.5);
    EXPECT_EQ(part, 20u);
    EXPECT_GT(SplitContrast(dark, &part), 4.5);
    std::vector<double> flat(50, 0.5);
    EXPECT_EQ(SplitContrast(flat, &part), 1.0);
    EXPECT_EQ(part, 0u);
}

// The setup choices' captions lie over the middle of their icons while the
// icon is chosen: under the caption's letters the icon shows only its plain
// tile, whose shading runs top to bottom, so every row there is one colour.
TEST(SampleCaptionContrast, SetupChoicePictogramsKeepClearOfTheirCaptions) {
    using namespace sheet_layout;
    const struct {
        const char* name;
        SheetRect caption, icon;
        int dx, dy;  // caption texel (0, 0) over icon texel (dx, dy)
    } choices[] = {
        {"なし", kAerationNone, kAeration[0], 8, 21},
        {"エアーストーン", kAerationStone, kAeration[1], 8, 13},
        {"ろ過フィルター", kAerationFilter, kAeration[2], 8, 13},
        {"消灯", kLightOffCaption, kLightOff, 0, 21},
        {"点灯", kLightOnCaption, kLightOn, 0, 21},
    };
    SampleImage sheet;
    ASSERT_TRUE(LoadSampleImage("periphery", "sh02.dds", &sheet));
    for (const auto& c : choices) {
        int x0 = c.caption.w, y0 = c.caption.h, x1 = -1, y1 = -1;
        for (int y = 0; y < c.caption.h; ++y)
            for (int x = 0; x < c.caption.w; ++x)
                if (sheet.Alpha(c.caption.x + x, c.caption.y + y) >= 26)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        ASSERT_GE(x1, x0) << c.name << " has no letters";
        for (int y = y0; y <= y1; ++y) {
            const int iy = c.icon.y + c.dy + y;
            const uint32_t first = sheet.At(c.icon.x + c.dx + x0, iy);
            int worst = 0;
            for (int x = x0; x <= x1; ++x) {
                const uint32_t t = sheet.At(c.icon.x + c.dx + x, iy);
                for (int sh = 0; sh < 32; sh += 8)
                    worst = std::max(worst, std::abs(int((t >> sh) & 255) - int((first >> sh) & 255)));
            }
            EXPECT_LE(worst, 6) << c.name << ": the pictogram reaches under the caption in row " << y;
        }
    }
}

// The smallest captions and digits as they come out on a 640 x 480 screen:
// each picture is sampled the way the device draws its sprite there (pixel
// centres on whole coordinates, texels addressed / 511, bilinear filtering),
// tinted as its widget tints it, over its plate. Strokes must keep a pixel of
// full ink, glyphs must stay apart, E keeps its middle bar and the digits
// weigh alike.
namespace shapes {

using sheet_layout::SheetRect;

struct Shown {
    double r = 0, g = 0, b = 0;
};

Shown ShownArgb(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

// A w x h sprite showing texels u0 .. u1, v0 .. v1 (in texels; the sprite
// divides them by 511), tinted and laid over a flat plate.
struct Sprite {
    int w, h;
    std::vector<Shown> px;
    std::vector<double> alpha;
    const Shown& At(int x, int y) const { return px[(size_t)y * w + x]; }
};

Sprite Draw(const SampleImage& s, double u0, double v0, double u1, double v1, int w, int h, uint32_t tint,
           uint32_t plate) {
    Sprite d{w, h, {}, {}};
    const Shown t = ShownArgb(tint), p = ShownArgb(plate);
    auto texel = [&](int x, int y, int k) {
        x = std::clamp(x, 0, s.width - 1), y = std::clamp(y, 0, s.height - 1);
        return ((s.At(x, y) >> (8 * k)) & 255) / 255.0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centre (x, y) lies at x / w of the quad from its corner.
            const double tu = (u0 + (u1 - u0) * x / w) / 511 * s.width - 0.5;
            const double tv = (v0 + (v1 - v0) * y / h) / 511 * s.height - 0.5;
            const int ix = int(std::floor(tu)), iy = int(std::floor(tv));
            const double fx = tu - ix, fy = tv - iy;
            double c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = (texel(ix, iy, k) * (1 - fx) + texel(ix + 1, iy, k) * fx) * (1 - fy) +
                       (texel(ix, iy + 1, k) * (1 - fx) + texel(ix + 1, iy + 1, k) * fx) * fy;
            const double a = c[3];
            d.alpha.push_back(a);
            d.px.push_back({c[2] * t.r * a + p.r * (1 - a), c[1] * t.g * a + p.g * (1 - a), c[0] * t.b * a + p.b * (1 - a)});
        }
    return d;
}

// A sprite of a sheet rectangle drawn at its own size (the 640 x 480 scale).
Sprite DrawRect(const SampleImage& s, SheetRect r, uint32_t tint, uint32_t plate) {
    return Draw(s, r.x, r.y, r.x + r.w, r.y + r.h, r.w, r.h, tint, plate);
}

// Digit d of digit font 2 as a number display draws it at 640 x 480.
Sprite DrawSmallDigit(const SampleImage& s, int d, uint32_t tint, uint32_t plate) {
    const sheet_layout::DigitFont& f = sheet_layout::kDigitFonts[2];
    const double u0 = f.x0 + d * f.w;
    return Draw(s, u0, f.y0, u0 + f.w - 1, f.y0 + f.h, f.w, f.h, tint, plate);
}

// Pixels within `levels` of the tint's own colour in every channel: the
// strokes' cores.
int AtTint(const Sprite& d, uint32_t tint, int levels) {
    const Shown t = ShownArgb(tint);
    int n = 0;
    for (const Shown& c : d.px)
        n += std::fabs(c.r - t.r) * 255 <= levels && std::fabs(c.g - t.g) * 255 <= levels &&
             std::fabs(c.b - t.b) * 255 <= levels;
    return n;
}

double Luma(const Shown& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// Separate dark runs down column x: pixels darker than halfway between the
// plate and the caption's darkest pixel.
int DarkRuns(const Sprite& d, int x, double half) {
    int runs = 0;
    bool in = false;
    for (int y = 0; y < d.h; ++y) {
        const bool dark = Luma(d.At(x, y)) < half;
        runs += dark && !in;
        in = dark;
    }
    return runs;
}

const SampleImage& SheetImage(const char* name) {
    static SampleImage sheets[10];
    const int k = name[3] - '0';  // "sh0K.dds"
    if (sheets[k].width == 0) {
        EXPECT_TRUE(LoadSampleImage("periphery", name, &sheets[k])) << name;
    }
    return sheets[k];
}

}  // namespace shapes

using namespace shapes;

// The tank setup's prices (orange on white), the shop's (red on white), the
// settings' size readout (dark violet on lilac) and the save slots' numbers
// (white on khaki): every digit keeps stroke cores at its tint, and the ten
// weigh alike.
TEST(SampleSheetsAsDrawn, SmallDigitsReachTheirTintAndWeighAlike) {
    const SampleImage& s = SheetImage("sh00.dds");
    ASSERT_GT(s.width, 0);
    const struct { uint32_t tint, plate; } uses[] = {
        {0xffff8000, 0xffffffff}, {0xffa60000, 0xffffffff}, {0xff2a0045, 0xffdacfda}, {0xffffffff, 0xffd2d296}};
    for (const auto& u : uses) {
        int least = 1 << 30, most = 0;
        for (int d = 0; d < 10; ++d) {
            const int core = AtTint(DrawSmallDigit(s, d, u.tint, u.plate), u.tint, 6);
            EXPECT_GE(core, 8) << "digit " << d << " tint " << std::hex << u.tint;
            least = std::min(least, core), most = std::max(most, core);
        }
        EXPECT_LE(most, 2.2 * least) << "tint " << std::hex << u.tint;
    }
}

// Every two digits differ by several pixels of ink as drawn: 8 is not 0, 3
// is not 8.
TEST(SampleSheetsAsDrawn, SmallDigitsStayApartAsDrawn) {
    const SampleImage& s = SheetImage("sh00.dds");
    ASSERT_GT(s.width, 0);
    std::vector<Sprite> digits;
    for (int d = 0; d < 10; ++d) digits.push_back(DrawSmallDigit(s, d, 0xffff8000, 0xffffffff));
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) {
            double diff = 0;
            for (size_t k = 0; k < digits[a].px.size(); ++k)
                diff += std::fabs(Luma(digits[a].px[k]) - Luma(digits[b].px[k]));
            EXPECT_GE(diff, 3.0) << "digits " << a << " and " << b;
        }
}

// The encyclopedia's PREV and NEXT on the white band: E shows three separate
// bars (an F or a smeared E shows two), in every tint of the captions.
TEST(SampleSheetsAsDrawn, PageCaptionsKeepTheMiddleBarOfTheirE) {
    const SampleImage& s = SheetImage("sh05.dds");
    ASSERT_GT(s.width, 0);
    for (SheetRect r : {sheet_layout::kPrevCaption, sheet_layout::kNextCaption})
        for (uint32_t tint : {0xffc8c8c8u, 0xffb93c3cu, 0xff646464u}) {
            const Sprite d = DrawRect(s, r, tint, 0xffffffff);
            double darkest = 1;
            for (const Shown& c : d.px) darkest = std::min(darkest, Luma(c));
            const double half = (1 + darkest) / 2;
            int columns = 0;
            for (int x = 0; x < d.w; ++x) columns += DarkRuns(d, x, half) >= 3;
            EXPECT_GE(columns, 2) << "caption at " << r.y << " tint " << std::hex << tint;
        }
}

// "コイン" under the tank setup's prices, orange on white, and the shop and
// setup buttons' white "決定" / "元に戻す": strokes reach their full colour.
TEST(SampleSheetsAsDrawn, SmallCaptionsReachTheirInk) {
    const SampleImage& s0 = SheetImage("sh00.dds");
    const SampleImage& s2 = SheetImage("sh02.dds");
    ASSERT_GT(s0.width, 0);
    ASSERT_GT(s2.width, 0);
    EXPECT_GE(AtTint(DrawRect(s0, sheet_layout::kCoinCaption, 0xffff8000, 0xffffffff), 0xffff8000, 6), 8);
    for (SheetRect r : {sheet_layout::kDecide, sheet_layout::kUndo})
        for (uint32_t face : {0xffd7a0a0u, 0xffa60000u, 0xffe5936du, 0xffd64500u})
            EXPECT_GE(AtTint(DrawRect(s2, r, 0xffffffff, face), 0xffffffff, 40), 12) << r.y << " on " << std::hex << face;
}
