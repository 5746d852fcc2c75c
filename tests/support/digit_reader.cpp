#include "tests/support/digit_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tests/support/sample_sheet.h"
#include "ui/sheet_layout.h"

namespace {

// One digit's cell: its coverage (alpha over the cell's most opaque texel)
// and the box of its ink (coverage at least one half).
struct Glyph {
    int w = 0, h = 0;
    std::vector<float> cover;
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty

    // Texels outside the cell count as empty, so sampling can run past the edges without a check
    // by the caller.
    float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : cover[(size_t)y * w + x]; }
    // Bilinear, as the device samples the sheet.
    float Sample(float u, float v) const {
        // Floor, not truncation, keeps negative positions right: u = -0.5 gives x = -1 and fx =
        // 0.5, an even blend of the empty outside and column 0.
        const int x = int(std::floor(u)), y = int(std::floor(v));
        const float fx = u - x, fy = v - y;
        return (At(x, y) * (1 - fx) + At(x + 1, y) * fx) * (1 - fy) + (At(x, y + 1) * (1 - fx) + At(x + 1, y + 1) * fx) * fy;
    }
    int InkHeight() const { return bottom - top + 1; }
};

struct Font {
    bool loaded = false;
    Glyph digits[10];
    // The white strokes alone, without an outline: what shows where the
    // outline matches the plate (a light tint on a dark plate).
    Glyph strokes[10];
    int pitch = 0;  // texels from one digit's place to the next
};

Glyph CutGlyph(const SampleImage& sheet, int x0, int y0, int w, int h, bool strokesOnly = false) {
    Glyph g;
    g.w = w;
    g.h = h;
    g.cover.assign((size_t)w * h, 0.0f);
    int most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x0 + x < sheet.width && y0 + y < sheet.height) most = std::max(most, sheet.Alpha(x0 + x, y0 + y));
    if (most == 0) return g;
    g.left = w;
    g.top = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x0 + x >= sheet.width || y0 + y >= sheet.height) continue;
            float c = float(sheet.Alpha(x0 + x, y0 + y)) / most;
            if (strokesOnly) c *= float((sheet.At(x0 + x, y0 + y) >> 8) & 255) / 255.0f;
            g.cover[(size_t)y * w + x] = c;
            if (c < 0.5f) continue;
            g.left = std::min(g.left, x), g.right = std::max(g.right, x);
            g.top = std::min(g.top, y), g.bottom = std::max(g.bottom, y);
        }
    return g;
}

const Font* LoadFont(int font) {
    static std::map<int, Font> fonts;
    auto it = fonts.find(font);
    if (it != fonts.end()) return it->second.loaded ? &it->second : nullptr;
    Font& f = fonts[font];
    SampleImage sheet;
    if (font == kBigDigitFont) {
        if (!LoadSampleImage("periphery", "sh02.dds", &sheet)) return nullptr;
        for (int d = 0; d < 10; ++d) {
            const sheet_layout::SheetRect r = sheet_layout::BigDigit(d);
            f.digits[d] = CutGlyph(sheet, r.x, r.y, r.w, r.h);
            f.strokes[d] = CutGlyph(sheet, r.x, r.y, r.w, r.h, true);
        }
        f.pitch = sheet_layout::kBigDigits.w;
    } else if (font >= 0 && font < 3) {
        if (!LoadSampleImage("periphery", "sh00.dds", &sheet)) return nullptr;
        const sheet_layout::DigitFont& g = sheet_layout::kDigitFonts[font];
        for (int d = 0; d < 10; ++d) {
            f.digits[d] = CutGlyph(sheet, g.x0 + d * g.w, g.y0, g.w, g.h);
            f.strokes[d] = CutGlyph(sheet, g.x0 + d * g.w, g.y0, g.w, g.h, true);
        }
        f.pitch = g.w;
    } else {
        return nullptr;
    }
    for (const Glyph& g : f.digits)
        if (g.right < g.left) return nullptr;
    f.loaded = true;
    return &f;
}

// The largest difference over the three colour channels; the top byte is ignored. 0x102030 against
// 0x103020 gives 16.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return d;
}

// The plate: the mean of the most common colour (at 5 bits a channel) of the rectangle.
uint32_t PlateColour(const std::vector<uint32_t>& rgb, int width, int x0, int y0, int x1, int y1) {
    // The mask only groups similar shades: 0x808080 and 0x878787 share a bin. The mean below uses
    // the full channel values.
    std::map<uint32_t, long> bins;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++bins[rgb[(size_t)y * width + x] & 0xf8f8f8];
    uint32_t mode = 0;
    long most = -1;
    for (const auto& [bin, n] : bins)
        if (n > most) mode = bin, most = n;
    long sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = rgb[(size_t)y * width + x];
            if ((c & 0xf8f8f8) != mode) continue;
            for (int k = 0; k < 3; ++k) sum[k] += (c >> (16 - 8 * k)) & 255;
        }
    // The divisor is the winning bin's count, which is at least 1 only because the caller rejects
    // an empty rectangle.
    return uint32_t(sum[0] / most) << 16 | uint32_t(sum[1] / most) << 8 | uint32_t(sum[2] / most);
}

// Normalised correlation of the screen's coverage with digit `g`'s cell laid
// over it with its ink centred on (cx, cy), the best of a few sub-pixel shifts
// (the sheet is addressed in 511ths, so cells land off the pixel grid).
double Match(const std::vector<float>& cover, int stride, int rows, float cx, float cy, const Glyph& g, float scale) {
    // The ink box is inclusive, hence the + 1: columns 2 to 5 span the edges 2 to 6, with their
    // centre at 4.
    const float tcx = (g.left + g.right + 1) * 0.5f, tcy = (g.top + g.bottom + 1) * 0.5f;
    double best = -1;
    // Seven steps each way, from -1.5 to 1.5 pixels, give 49 placements.
    for (float dy = -1.5f; dy <= 1.5f; dy += 0.5f)
        for (float dx = -1.5f; dx <= 1.5f; dx += 0.5f) {
            const float ox = cx + dx - tcx * scale, oy = cy + dy - tcy * scale;
            const int px0 = int(std::floor(ox)), py0 = int(std::floor(oy));
            const int px1 = int(std::ceil(ox + g.w * scale)), py1 = int(std::ceil(oy + g.h * scale));
            double ss = 0, tt = 0, st = 0, s1 = 0, t1 = 0;
            long n = 0;
            for (int py = py0; py < py1; ++py)
                for (int px = px0; px < px1; ++px) {
                    // Maps the pixel's centre back to texel space; the final - 0.5 is there
                    // because Sample places texel centres on whole numbers.
                    const float t = g.Sample((px + 0.5f - ox) / scale - 0.5f, (py + 0.5f - oy) / scale - 0.5f);
                    const float c = px < 0 || py < 0 || px >= stride || py >= rows ? 0.0f : cover[(size_t)py * stride + px];
                    ss += c * c, tt += t * t, st += c * t, s1 += c, t1 += t;
                    ++n;
                }
            if (n == 0) continue;
            // These are the variances times n. A flat patch has none, so its correlation is
            // undefined and the placement is skipped.
            const double vs = ss - s1 * s1 / n, vt = tt - t1 * t1 / n;
            if (vs <= 0 || vt <= 0) continue;
            best = std::max(best, (st - s1 * t1 / n) / std::sqrt(vs * vt));
        }
    return best;
}

}  // namespace

long ReadDigitsByShape(const std::vector<uint32_t>& rgb, int width, int x0, int y0, int x1, int y1, int font,
                       float scale) {
    const Font* f = LoadFont(font);
    if (!f || width <= 0 || scale <= 0) return -1;
    const int height = int(rgb.size() / size_t(width));
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width), y1 = std::min(y1, height);
    if (x1 <= x0 || y1 <= y0) return -1;

    // Ink: pixels at least half as far from the plate as the farthest one,
    // which is where a tinted texel's coverage passes one half.
    const uint32_t plate = PlateColour(rgb, width, x0, y0, x1, y1);
    const int rw = x1 - x0, rh = y1 - y0;
    std::vector<int> distance((size_t)rw * rh);
    int farthest = 0;
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            const int d = Distance(rgb[(size_t)(y0 + y) * width + x0 + x], plate);
            distance[(size_t)y * rw + x] = d;
            farthest = std::max(farthest, d);
        }
    if (farthest < 40) return -1;
    // An outline is black: on a plate as dark it does not show.
    const bool darkPlate = Distance(plate, 0x000000) < 0x30;
    std::vector<char> ink((size_t)rw * rh);
    for (size_t k = 0; k < ink.size(); ++k) ink[k] = distance[k] * 2 >= farthest;

    int tallest = 0;
    for (const Glyph& g : f->digits) tallest = std::max(tallest, g.InkHeight());

    // Glyphs are runs of columns with ink.
    auto column = [&](int c) {
        for (int y = 0; y < rh; ++y)
            if (ink[(size_t)y * rw + c]) return true;
        return false;
    };
    long value = -1;
    int digits = 0;
    std::vector<float> cover((size_t)rw * rh);
    // Runs of inked columns; a run as wide as several places (outlined digits
    // touch their neighbours) is cut at the places' pitch.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < rw;) {
        if (!column(x)) {
            ++x;
            continue;
        }
        const int left = x;
        while (x < rw && column(x)) ++x;
        const int places = std::max(1, int(std::lround((x - left) / (f->pitch * scale))));
        for (int k = 0; k < places; ++k)
            runs.push_back({left + (x - left) * k / places, left + (x - left) * (k + 1) / places});
    }
    for (const auto& [left, x] : runs) {
        int top = rh, bottom = -1;
        for (int y = 0; y < rh; ++y)
            for (int c = left; c < x; ++c)
                if (ink[(size_t)y * rw + c]) top = std::min(top, y), bottom = std::max(bottom, y);
        if (bottom - top + 1 < 0.35 * tallest * scale) continue;  // a speck, no digit

        // This glyph's coverage alone: its neighbours' ink would spoil the match.
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int y = 0; y < rh; ++y)
            for (int c = std::max(0, left - 1); c < std::min(rw, x + 1); ++c)
                cover[(size_t)y * rw + c] = std::min(1.0f, float(distance[(size_t)y * rw + c]) / farthest);
        const float cx = (left + x) * 0.5f, cy = (top + bottom + 1) * 0.5f;
        int best = -1;
        double bestScore = 0.6;
        for (int d = 0; d < 10; ++d) {
            const double s = Match(cover, rw, rh, cx, cy, darkPlate ? f->strokes[d] : f->digits[d], scale);
            if (s > bestScore) best = d, bestScore = s;
        }
        if (best < 0 || ++digits > 18) return -1;
        value = (value < 0 ? 0 : value * 10) + best;
    }
    return value;
}
