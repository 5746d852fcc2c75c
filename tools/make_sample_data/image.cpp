// Images, painting helpers, noise and the image file encoders of the generator.
#include "tools/make_sample_data/gen.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gen {

// Holds the float images that the generator paints on, with the noise, shapes and file encoders
// around them. A texel keeps premultiplied colour while it has alpha, but a texel with zero alpha
// keeps a straight colour in the same slots, and the code below must respect both forms. Painting
// goes from a signed distance to a coverage in FillShape and is blended by Image::Over. The
// encoders turn texels back into straight 8-bit colour through Straight. Noise depends only on
// coordinates, seed and period, so equal inputs repeat exactly.
void Fail(const std::string& what) {
    std::fprintf(stderr, "make_sample_data: %s\n", what.c_str());
    std::exit(1);
}

// ------------------------------------------------------------------ noise
static uint32_t Mix32(uint32_t h) {
    // Each xor-shift and each multiply by an odd constant can be undone, so different inputs never
    // collapse into one output. Zero stays zero.
    h ^= h >> 16; h *= 0x7feb352d; h ^= h >> 15; h *= 0x846ca68b; h ^= h >> 16;
    return h;
}
float Hash01(int x, int y, int seed) {
    // y and seed are mixed before x joins, so (x, y) and (y, x) are not treated alike. The
    // unsigned casts let negative coordinates wrap without signed overflow.
    uint32_t h = Mix32(uint32_t(x) * 0x8da6b343u ^ Mix32(uint32_t(y) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu));
    // 24 bits fit a float exactly, so the largest result, 0xFFFFFF / 0x1000000, stays below 1.
    return float(h & 0xFFFFFF) / float(0x1000000);
}
// The remainder keeps the sign of v, so negatives are shifted up: Wrap(-1, 4) gives -1, then 3. A
// period of 0 or less means no wrapping.
static int Wrap(int v, int p) { if (p <= 0) return v; v %= p; return v < 0 ? v + p : v; }
// Blends the hashes of the four lattice corners around the point. px and py are periods in lattice
// cells, so with px = 4 the values at x = 4 match those at x = 0.
float ValueNoise(float x, float y, int seed, int px, int py) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // The smoothstep has zero slope at both ends, which hides creases at cell borders; 0.25
    // becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash01(Wrap(ix, px), Wrap(iy, py), seed), b = Hash01(Wrap(ix + 1, px), Wrap(iy, py), seed);
    float c = Hash01(Wrap(ix, px), Wrap(iy + 1, py), seed), d = Hash01(Wrap(ix + 1, px), Wrap(iy + 1, py), seed);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}
float Fbm(float x, float y, int seed, int octaves, int px, int py) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x, y, seed + o * 101, px, py);
        norm += amp;
        x *= 2; y *= 2;
        // The period doubles along with the coordinates, so each octave repeats over the same
        // original width and the sum still tiles.
        if (px) px *= 2;
        if (py) py *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// ------------------------------------------------------------------ colour
Col Hex(uint32_t v, float alpha) {
    // A non-negative alpha argument wins. Otherwise the top byte is used, and a top byte of zero
    // means opaque, so 0xFF8000 needs no alpha digits; full transparency has to be asked for
    // through the argument.
    float a = alpha >= 0 ? alpha : ((v >> 24) ? ((v >> 24) & 255) / 255.0f : 1.0f);
    return Col(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a);
}
Col Mix(Col a, Col b, float t) {
    return Col(Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t));
}
Col Scale(Col c, float s) { return Col(c.r * s, c.g * s, c.b * s, c.a); }

Col Image::Get(int x, int y) const {
    const float* q = At(x, y);
    if (q[3] <= 1e-6f) return Col(q[0], q[1], q[2], 0); // colour kept for bleeding
    return Col(q[0] / q[3], q[1] / q[3], q[2] / q[3], q[3]);
}
// Replaces the texel instead of blending. Colour is not clamped here, only alpha; To8 clamps
// colour on encoding.
void Image::Set(int x, int y, Col c) {
    float* q = At(x, y);
    float a = Clamp01(c.a);
    if (a <= 0) { q[0] = c.r; q[1] = c.g; q[2] = c.b; q[3] = 0; return; }
    q[0] = c.r * a; q[1] = c.g * a; q[2] = c.b * a; q[3] = a;
}
// Source-over blending in premultiplied form. Alpha and coverage multiply, so 0.5 and 0.5 add ink
// at 0.25. Positions outside the image are ignored, so callers may paint past the border.
void Image::Over(int x, int y, Col c, float cov) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float a = Clamp01(c.a * cov);
    if (a <= 0) return;
    float* q = At(x, y);
    // The hidden straight colour of a transparent texel is not ink. Left in place, it would be
    // blended in below with weight 1 - a and brighten the edge.
    if (q[3] <= 0) { q[0] = q[1] = q[2] = 0; }
    q[0] = c.r * a + q[0] * (1 - a);
    q[1] = c.g * a + q[1] * (1 - a);
    q[2] = c.b * a + q[2] * (1 - a);
    q[3] = a + q[3] * (1 - a);
}

// ------------------------------------------------------------------ shapes
void FillShape(Image& im, const DistFn& d, const ColFn& c, int x0, int y0, int x1, int y1) {
    // A negative x1 or y1 means the far edge of the image. The box is half open: x1 and y1 are not
    // painted.
    if (x1 < 0) x1 = im.w;
    if (y1 < 0) y1 = im.h;
    x0 = std::max(0, x0); y0 = std::max(0, y0);
    x1 = std::min(im.w, x1); y1 = std::min(im.h, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Distances are negative inside and measured at the pixel centre, giving a ramp one
            // pixel wide: -0.5 is full coverage, 0 is half, 0.5 is none.
            float cov = Clamp01(0.5f - d(px, py));
            if (cov > 0) im.Over(x, y, c(px, py), cov);
        }
}
void FillShape(Image& im, const DistFn& d, Col c) {
    FillShape(im, d, [c](float, float) { return c; });
}
// The box only limits where the distance is evaluated. It has to enclose the shape and its
// half-pixel soft rim, or the edge is cut off hard.
void FillShape(Image& im, const DistFn& d, Col c, int x0, int y0, int x1, int y1) {
    FillShape(im, d, [c](float, float) { return c; }, x0, y0, x1, y1);
}
float SdCircle(float x, float y, float cx, float cy, float r) {
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}
// hw and hh are the outer half sizes, rounding included: the core shrinks by rad and the last term
// grows it back. With hw = 10 and rad = 2, a point 10 to the right of the centre gives 2 - 2 = 0,
// on the edge.
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float rad) {
    float qx = std::fabs(x - cx) - hw + rad, qy = std::fabs(y - cy) - hh + rad;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
}
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float l2 = dx * dx + dy * dy;
    // Clamping the projection to the segment makes round caps at both ends. A segment of zero
    // length becomes a circle around a.
    float t = l2 > 0 ? Clamp01((px * dx + py * dy) / l2) : 0;
    float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - r;
}
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Scaled-distance approximation, good enough for anti-aliasing.
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    float k = std::sqrt(nx * nx + ny * ny);
    // The centre has no gradient to divide by, so the nearest edge, at the smaller radius, is
    // returned directly.
    if (k < 1e-6f) return -std::min(rx, ry);
    float gx = nx / rx, gy = ny / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    // Divides k - 1 by its gradient length, g / k. For a circle this is exact: k = distance / r
    // and g = k / r leave distance - r.
    return (k - 1) * k / std::max(g, 1e-6f);
}
// Keeps the smallest squared distance to an edge and flips the sign at each crossing, so the
// inside follows the even-odd rule and either vertex order works. The last vertex joins the first.
// An empty list yields a huge positive distance, which paints nothing.
float SdPolygon(float x, float y, const std::vector<std::pair<float, float>>& v) {
    size_t n = v.size();
    float d = 1e30f, s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
        float wx = x - v[i].first, wy = y - v[i].second;
        // The lower bound on the squared length keeps repeated vertices from dividing by zero.
        float t = Clamp01((wx * ex + wy * ey) / std::max(1e-12f, ex * ex + ey * ey));
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // One end of the edge is tested with >= and the other with <, so a vertex shared by two
        // edges is not counted twice and level edges never flip the sign.
        bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// ------------------------------------------------------------------ image ops
void Blit(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            int tx = dx + x, ty = dy + y;
            if (tx < 0 || ty < 0 || tx >= dst.w || ty >= dst.h) continue;
            // Copies alpha and hidden colour as they are, so transparent source texels erase what
            // was there, unlike in Composite.
            std::memcpy(dst.At(tx, ty), src.At(x, y), 4 * sizeof(float));
        }
}
void Composite(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const float* s = src.At(x, y);
            // Needed for correctness as well as speed: the slots of a transparent texel hold
            // straight colour, which the sum below would add as light.
            if (s[3] <= 0) continue;
            int tx = dx + x, ty = dy + y;
            if (tx < 0 || ty < 0 || tx >= dst.w || ty >= dst.h) continue;
            float* q = dst.At(tx, ty);
            if (q[3] <= 0) { q[0] = q[1] = q[2] = 0; }
            for (int k = 0; k < 4; ++k) q[k] = s[k] + q[k] * (1 - s[3]);
        }
}
Image Resample(const Image& src, int w, int h) {
    Image out(w, h);
    // Source texels per output texel. Going from 4 wide to 2, sx is 2 and output texel 1 averages
    // source columns 2 and 3.
    float sx = float(src.w) / w, sy = float(src.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Box filter over the source footprint (at least bilinear-wide).
            float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
            // When enlarging, the window is widened to one source texel, which gives linear
            // blending. From 2 wide to 4, output texel 1 covers 0.25 to 1.25 and takes 0.75 of
            // texel 0 and 0.25 of texel 1.
            if (sx < 1) { float c = (fx0 + fx1) / 2; fx0 = c - 0.5f; fx1 = c + 0.5f; }
            if (sy < 1) { float c = (fy0 + fy1) / 2; fy0 = c - 0.5f; fy1 = c + 0.5f; }
            float acc[4] = {0, 0, 0, 0}, wsum = 0;
            for (int yy = int(std::floor(fy0)); yy < int(std::ceil(fy1)); ++yy)
                for (int xx = int(std::floor(fx0)); xx < int(std::ceil(fx1)); ++xx) {
                    float wx = std::min(fx1, float(xx + 1)) - std::max(fx0, float(xx));
                    float wy = std::min(fy1, float(yy + 1)) - std::max(fy0, float(yy));
                    if (wx <= 0 || wy <= 0) continue;
                    // Widened windows can reach half a texel past the border; the border texel is
                    // repeated there.
                    int cx = Clampf(xx, 0, src.w - 1), cy = Clampf(yy, 0, src.h - 1);
                    const float* s = src.At(cx, cy);
                    // Transparent texels count in the weight but add no colour, so the average
                    // stays premultiplied. Hidden colours are lost this way, so BleedEdges has to
                    // run after resampling, not before.
                    for (int k = 0; k < 4; ++k) acc[k] += (k < 3 && s[3] <= 0 ? 0.0f : s[k]) * wx * wy;
                    wsum += wx * wy;
                }
            float* q = out.At(x, y);
            for (int k = 0; k < 4; ++k) q[k] = wsum > 0 ? acc[k] / wsum : 0;
        }
    return out;
}
Image FlipVertical(const Image& src) {
    Image out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        std::memcpy(out.At(0, y), src.At(0, src.h - 1 - y), size_t(src.w) * 4 * sizeof(float));
    return out;
}
// Leaves alpha as the only information: each texel encodes as white with its old coverage.
void SetRgbWhite(Image& im) {
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            float* q = im.At(x, y);
            q[0] = q[1] = q[2] = q[3]; // premultiplied white
            if (q[3] <= 0) q[0] = q[1] = q[2] = 1; // stored colour of a transparent texel
        }
}
// Transparent texels take the average colour of their inked neighbours, pass
// by pass, so filtering at a silhouette edge never pulls in black.
void BleedEdges(Image& im, int passes) {
    int w = im.w, h = im.h;
    std::vector<float> rgb(size_t(w) * h * 3);
    std::vector<uint8_t> known(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* q = im.At(x, y);
            size_t i = size_t(y) * w + x;
            // Alpha up to 0.004, about one 8-bit step, counts as no ink and gives no colour to its
            // neighbours.
            if (q[3] > 0.004f) {
                known[i] = 1;
                for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = q[k] / q[3];
            }
        }
    for (int p = 0; p < passes; ++p) {
        // A pass reads only the results of the pass before. Writing in place would smear colour
        // along the scan direction, whereas this grows it by one texel per pass, diagonals
        // included.
        std::vector<uint8_t> next = known;
        std::vector<float> nrgb = rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * w + x;
                if (known[i]) continue;
                float acc[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        size_t j = size_t(yy) * w + xx;
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k) acc[k] += rgb[j * 3 + k];
                        ++n;
                    }
                if (n) {
                    for (int k = 0; k < 3; ++k) nrgb[i * 3 + k] = acc[k] / n;
                    next[i] = 1;
                }
            }
        known.swap(next);
        rgb.swap(nrgb);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            float* q = im.At(x, y);
            // Faint texels that were reached lose their remaining alpha here; those beyond the
            // last pass stay unchanged.
            if (q[3] <= 0.004f && known[i]) {
                // Stored straight in the premultiplied slots of a zero-alpha texel.
                q[0] = rgb[i * 3]; q[1] = rgb[i * 3 + 1]; q[2] = rgb[i * 3 + 2]; q[3] = 0;
            }
        }
}
void ClearRect(Image& im, int x, int y, int w, int h) {
    for (int yy = std::max(0, y); yy < std::min(im.h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(im.w, x + w); ++xx) {
            float* q = im.At(xx, yy);
            // The colour is made straight before alpha is zeroed, since afterwards it could not be
            // recovered. The cleared texel thus keeps its colour for filtering.
            if (q[3] > 0) { q[0] /= q[3]; q[1] /= q[3]; q[2] /= q[3]; }
            q[3] = 0;
        }
}
void ClearOutside(Image& im, int x0, int y0, int x1, int y1) {
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x)
            if (x < x0 || y < y0 || x >= x1 || y >= y1) ClearRect(im, x, y, 1, 1);
}
// Takes the strongest neighbour within a soft disc. With r = 2, a neighbour 1 away counts fully,
// one 2 away counts half, and the corner at (2, 2) not at all. out is cleared first, so it must
// not be the same vector as cov.
void Dilate(const std::vector<float>& cov, int w, int h, int r, std::vector<float>& out) {
    out.assign(cov.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    float fall = Clamp01(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
                    m = std::max(m, cov[size_t(yy) * w + xx] * fall);
                }
            out[size_t(y) * w + x] = m;
        }
}

// ------------------------------------------------------------------ encoders
static uint8_t To8(float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); }
static void Straight(const Image& im, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    const float* q = im.At(x, y);
    // The stored colour is written even at alpha 0, which carries the result of BleedEdges into
    // the files.
    if (q[3] <= 0) { r = To8(q[0]); g = To8(q[1]); b = To8(q[2]); a = 0; return; }
    r = To8(q[0] / q[3]); g = To8(q[1] / q[3]); b = To8(q[2] / q[3]); a = To8(q[3]);
    if (a == 0) { r = To8(q[0] / q[3]); }
}

Bytes EncodeDds(const Image& im, bool alpha) {
    // n & (n - 1) removes the lowest set bit, so only a power of two (or zero) leaves nothing: 64
    // & 63 is 0, 48 & 47 is 32.
    GEN_CHECK((im.w & (im.w - 1)) == 0 && (im.h & (im.h - 1)) == 0, "DDS sizes must be powers of two");
    // The magic as one little-endian word: inserting into the empty vector
    // trips a false stringop-overflow warning of GCC 12.
    Bytes b;
    PutU32(b, 0x20534444);  // "DDS "
    PutU32(b, 124);
    PutU32(b, 0x100F);
    // Height comes before width in this header; DecodeDdsForCheck reads them back at offsets 12
    // and 16.
    PutU32(b, im.h);
    PutU32(b, im.w);
    PutU32(b, im.w * 4);
    PutU32(b, 0); // depth
    PutU32(b, 0); // mip count
    for (int i = 0; i < 11; ++i) PutU32(b, 0);
    PutU32(b, 32);
    PutU32(b, alpha ? 0x41 : 0x40);
    PutU32(b, 0);
    PutU32(b, 32);
    // The masks apply to a little-endian word, so they describe the byte order blue, green, red,
    // alpha pushed below. Changing one means changing the other.
    PutU32(b, 0x00FF0000);
    PutU32(b, 0x0000FF00);
    PutU32(b, 0x000000FF);
    PutU32(b, alpha ? 0xFF000000u : 0);
    PutU32(b, 0x1000);
    for (int i = 0; i < 4; ++i) PutU32(b, 0);
    GEN_CHECK(b.size() == 128, "DDS header size");
    b.reserve(128 + size_t(im.w) * im.h * 4);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            uint8_t r, g, bl, a;
            Straight(im, x, y, r, g, bl, a);
            // Without alpha the fourth byte is still written, keeping four bytes per texel as the
            // header and DecodeDdsForCheck expect.
            if (!alpha) a = 255;
            b.push_back(bl); b.push_back(g); b.push_back(r); b.push_back(a);
        }
    return b;
}

Bytes EncodeTga(const Image& im) {
    Bytes b;
    // Uncompressed 32-bit colour, with sizes as 16-bit values, low byte first. The last byte
    // declares eight alpha bits and a top-left origin, so rows are written from the top.
    uint8_t hdr[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(im.w), uint8_t(im.w >> 8),
                       uint8_t(im.h), uint8_t(im.h >> 8), 32, 0x28};
    b.insert(b.end(), hdr, hdr + 18);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            uint8_t r, g, bl, a;
            Straight(im, x, y, r, g, bl, a);
            b.push_back(bl); b.push_back(g); b.push_back(r); b.push_back(a);
        }
    return b;
}

Bytes EncodeBmp24(const Image& im) {
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    int stride = (im.w * 3 + 3) & ~3;
    uint32_t dataSize = uint32_t(stride) * im.h;
    Bytes b;
    b.push_back('B'); b.push_back('M');
    // The pixels start after 14 bytes of file header and 40 of info header, 54 in all.
    PutU32(b, 54 + dataSize);
    PutU32(b, 0);
    PutU32(b, 54);
    PutU32(b, 40);
    PutU32(b, im.w);
    PutU32(b, im.h);
    PutU16(b, 1);
    PutU16(b, 24);
    PutU32(b, 0);
    PutU32(b, dataSize);
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, 0);
    PutU32(b, 0);
    // A positive height in the header means that the bottom row is stored first.
    for (int y = im.h - 1; y >= 0; --y) {
        for (int x = 0; x < im.w; ++x) {
            uint8_t r, g, bl, a;
            Straight(im, x, y, r, g, bl, a);
            b.push_back(bl); b.push_back(g); b.push_back(r);
        }
        for (int p = im.w * 3; p < stride; ++p) b.push_back(0);
    }
    return b;
}

// libpng calls this repeatedly with pieces of the file; each is appended to the Bytes object
// registered in EncodePng.
static void PngWrite(png_structp png, png_bytep data, png_size_t n) {
    Bytes* b = static_cast<Bytes*>(png_get_io_ptr(png));
    b->insert(b->end(), data, data + n);
}
// Nothing is buffered, but a function must be given: with null, libpng would flush the write
// pointer as if it were a FILE.
static void PngFlush(png_structp) {}

Bytes EncodePng(const Image& im, bool alpha) {
    Bytes b;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failed encode returns empty bytes.
    if (setjmp(png_jmpbuf(png))) { png_destroy_write_struct(&png, &info); return Bytes(); }
    png_set_write_fn(png, &b, PngWrite, PngFlush);
    png_set_IHDR(png, info, im.w, im.h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Sized for four channels; without alpha only the first three quarters are filled and read.
    std::vector<uint8_t> row(size_t(im.w) * 4);
    for (int y = 0; y < im.h; ++y) {
        size_t o = 0;
        for (int x = 0; x < im.w; ++x) {
            uint8_t r, g, bl, a;
            Straight(im, x, y, r, g, bl, a);
            row[o++] = r; row[o++] = g; row[o++] = bl;
            if (alpha) row[o++] = a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return b;
}

// Checks the magic, header size and total length, not the pixels. A 64 by 64 picture must have 128
// + 16384 bytes. w and h are set even when only the length is wrong, so they count only if the
// result is true.
bool DecodeDdsForCheck(const Bytes& b, int& w, int& h) {
    if (b.size() < 128 || std::memcmp(b.data(), "DDS ", 4) != 0 || GetU32(b, 4) != 124) return false;
    h = int(GetU32(b, 12));
    w = int(GetU32(b, 16));
    return b.size() == 128 + size_t(w) * h * 4;
}

} // namespace gen
