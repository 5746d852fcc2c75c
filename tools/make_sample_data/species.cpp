// One description per species: body shape and colour pattern. The body
// textures, fin textures, encyclopedia pictures, count-panel minis and shop
// tiles are all painted from these functions, so they agree with each other.
#include "tools/make_sample_data/gen.h"

#include <algorithm>

namespace gen {

namespace {
//                      body  fins  width ped   peak  snout end   dorsal      anal        eye
const FishShape kShapes[7] = {
    {0.275f, 0.475f, 0.07f, 0.065f, 0.40f, 0.30f, 0.88f, 0.30f, 0.97f, 0.46f, 0.97f, 0.13f, 0.07f, 0.034f},
    {0.275f, 0.425f, 0.06f, 0.055f, 0.45f, 0.85f, 0.88f, 0.26f, 0.95f, 0.50f, 0.95f, 0.17f, 0.06f, 0.030f},
    {0.275f, 0.475f, 0.07f, 0.065f, 0.40f, 0.30f, 0.88f, 0.28f, 1.00f, 0.44f, 1.00f, 0.13f, 0.07f, 0.034f},
    {0.275f, 0.475f, 0.07f, 0.065f, 0.40f, 0.35f, 0.88f, 0.30f, 0.97f, 0.46f, 0.97f, 0.13f, 0.07f, 0.034f},
    {0.180f, 0.250f, 0.09f, 0.070f, 0.35f, 0.20f, 0.88f, 0.22f, 0.92f, 0.58f, 0.92f, 0.11f, 0.045f, 0.040f},
    {0.225f, 0.240f, 0.20f, 0.050f, 0.40f, 0.10f, 1.00f, 0.68f, 0.80f, 0.68f, 0.80f, 0.17f, 0.085f, 0.060f},
    {0.275f, 0.475f, 0.07f, 0.065f, 0.40f, 0.30f, 0.88f, 0.30f, 0.98f, 0.46f, 0.98f, 0.13f, 0.07f, 0.034f},
};

// A hump that is zero outside t0..t1 and reaches 1 at the fraction peak of that span. The exponent
// a solves peak^a = 0.5, which puts the sine's maximum there. For 0.30 to 0.97 with peak 0.7 the
// top is at t = 0.769. The peak must lie strictly between 0 and 1.
float Bump(float t, float t0, float t1, float peak) {
    if (t <= t0 || t >= t1) return 0;
    float s = (t - t0) / (t1 - t0);
    float a = std::log(0.5f) / std::log(peak);
    return std::pow(std::sin(kPi * std::pow(s, a)), 0.6f);
}

// Half the body's height at t, from 0 at the snout to 1 at the body end, as the larger of a body
// curve and a tail root. sp indexes kShapes directly, so it must be 0 to 6.
float HalfHeight(int sp, float t) {
    const FishShape& f = kShapes[sp];
    t = Clamp01(t);
    if (sp == 5) {
        // Round body, then a short fan tail inside the body mesh.
        float body = t < 0.8f ? std::pow(std::sin(kPi * std::pow(t / 0.8f, 0.85f) * 0.5f + 0.0f), 0.5f) *
                                   std::pow(std::max(0.0f, 1 - std::pow(t / 0.8f, 3.0f)), 0.5f)
                              : 0;
        float h = f.bodyHalf * body;
        // The tail root fades in between 0.6 and 0.8, before the round body has shrunk to nothing,
        // then fans out by a further 0.12 from t = 0.86 to the end.
        float ped = Smooth(0.6f, 0.8f, t) * (t < 0.86f ? f.peduncle : f.peduncle + (t - 0.86f) / 0.14f * 0.12f);
        return std::max(h, ped);
    }
    // As in Bump, this exponent moves the sine's maximum to f.peak, the position of the tallest
    // part of the body.
    float a = std::log(0.5f) / std::log(f.peak);
    // A larger snout value raises the exponent and thins the profile near its ends, giving a more
    // pointed head: 0.30 gives 0.73 and 0.85 gives 1.06.
    float b = 0.55f + 0.6f * f.snout;
    // sin(pi) rounds to a tiny negative number; pow of it would be NaN.
    float base = std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, a))), b);
    float h = f.bodyHalf * base;
    // The body curve falls to zero at t = 1, so this term alone leaves the height at which the
    // tail fin attaches.
    float ped = f.peduncle * Smooth(0.55f, 1.0f, t);
    return std::max(h, ped);
}
} // namespace

const FishShape& ShapeOf(int sp) { return kShapes[sp]; }
// The axis starts 0.015 high at the snout and sinks to 0 at the body end; species 5 keeps a
// straight one.
float CentreLine(int sp, float t) { return sp == 5 ? 0.0f : 0.015f * (1 - t); }
float BodyTop(int sp, float t) { return CentreLine(sp, t) + HalfHeight(sp, t); }
float BodyBottom(int sp, float t) { return CentreLine(sp, t) - HalfHeight(sp, t) * 0.95f; }
// Equals BodyTop outside the dorsal span, so a point between the two curves is fin. Within the
// span it rises by at most finHalf - bodyHalf, 0.2 for species 0.
float FinTop(int sp, float t) {
    const FishShape& f = kShapes[sp];
    float peak = sp == 2 ? 0.8f : (sp == 1 ? 0.45f : 0.7f);
    return BodyTop(sp, t) + (f.finHalf - f.bodyHalf) * Bump(t, f.dorsalStart, f.dorsalEnd, peak);
}
// The lower counterpart of FinTop, 8% shallower, so species 0 gains at most 0.184 below the belly.
float FinBottom(int sp, float t) {
    const FishShape& f = kShapes[sp];
    float peak = sp == 2 ? 0.8f : 0.6f;
    return BodyBottom(sp, t) - (f.finHalf - f.bodyHalf) * 0.92f * Bump(t, f.analStart, f.analEnd, peak);
}

namespace {
// An alpha of 0 means the point is outside the eye, and FishSkin tests for that before it replaces
// its colour. Distances are in eye radii: the pupil reaches 0.62, and a small highlight sits a
// quarter radius forward and up.
Col EyeColour(const FishShape& f, float x, float y, Col ring) {
    float d = std::sqrt((x - f.eyeX) * (x - f.eyeX) + (y - f.eyeY) * (y - f.eyeY)) / f.eyeR;
    if (d > 1) return Col(0, 0, 0, 0);
    Col c = d < 0.62f ? Col(0.05f, 0.05f, 0.08f) : ring;
    float hx = (x - (f.eyeX - f.eyeR * 0.25f)) / f.eyeR, hy = (y - (f.eyeY + f.eyeR * 0.25f)) / f.eyeR;
    if (hx * hx + hy * hy < 0.05f) c = Col(0.95f, 0.95f, 1.0f);
    return c;
}

// Scale pattern: pale edges of staggered scales.
float ScaleEdge(float x, float y, float size) {
    float u = x / size, v = y / size;
    float row = std::floor(v);
    // fmod(-1, 2) is -1, not 0, so odd rows below y = 0 are shifted by half a scale too and the
    // stagger holds across the axis.
    float off = std::fmod(row, 2.0f) == 0 ? 0 : 0.5f;
    float fu = u + off - std::floor(u + off) - 0.5f, fv = v - row - 0.5f;
    float r = std::sqrt(fu * fu + fv * fv);
    // 0 over the middle of a scale, rising to 1 at its rim.
    return Smooth(0.36f, 0.5f, r);
}
} // namespace

// Colours a point of body or fin, with x running back from the snout and y up. It does not reject
// points outside the outline: beyond the fin edge finT just stays at 1. Callers such as FishSample
// therefore test the outline first.
Col FishSkin(int sp, float x, float y) {
    const FishShape& f = kShapes[sp];
    float t = Clamp01(x / f.bodyEnd);
    float top = BodyTop(sp, t), bot = BodyBottom(sp, t), ctr = CentreLine(sp, t);
    // The half height is 0 at the snout tip, so the floor prevents a division by zero in ny.
    float hh = std::max(1e-3f, HalfHeight(sp, t));
    // Height relative to the body: 1 at the back, 0 on the centre line and -0.95 at the belly,
    // because BodyBottom is drawn 5% shallower.
    float ny = (y - ctr) / hh;
    bool fin = y > top || y < bot || x > f.bodyEnd;
    float finT = 0; // 0 at the body edge .. 1 at the fin edge
    // Where there is no dorsal fin, FinTop equals top, and the floor keeps this division finite.
    // The belly side below needs the same.
    if (y > top) finT = Clamp01((y - top) / std::max(1e-3f, FinTop(sp, t) - top));
    if (y < bot) finT = Clamp01((bot - y) / std::max(1e-3f, bot - FinBottom(sp, t)));
    float rays = 0.5f + 0.5f * std::cos(x * 120.0f);
    float finAlpha = 0.66f + 0.2f * rays;
    Col c;
    switch (sp) {
    case 0: { // tiger angelfish
        Col base = Mix(Col(0.97f, 0.93f, 0.74f), Col(0.98f, 0.86f, 0.45f), Clamp01(0.4f - ny * 0.4f));
        // 26 bars per unit of length, with a slight wobble. The next line lets them fade in
        // between x = 0.3 and 0.42, leaving the head plain.
        float wav = std::sin(2 * kPi * (x * 26 + 0.035f * std::sin(y * 40 + x * 9)));
        float bars = Smooth(0.35f, 0.75f, wav) * Smooth(0.3f, 0.42f, x);
        c = Mix(base, Col(0.35f, 0.22f, 0.12f), bars * 0.85f);
        if (ny > 0.72f) c = Mix(c, Col(0.25f, 0.16f, 0.1f), Smooth(0.72f, 0.85f, ny) * Smooth(0.25f, 0.35f, x));
        if (fin) {
            c = Mix(Col(1.0f, 0.84f, 0.18f), Col(0.3f, 0.18f, 0.08f), Smooth(0.8f, 0.92f, finT));
            if (y > top && x > 0.35f) c = Mix(c, Col(0.3f, 0.2f, 0.1f), (1 - Smooth(0.0f, 0.3f, finT)) * 0.7f);
        }
        // In every species the eye is laid on after body and fin colours, so no marking can cover
        // it.
        Col e = EyeColour(f, x, y, Col(0.9f, 0.7f, 0.2f));
        if (e.a > 0) c = e;
        break;
    }
    case 1: { // Smith's butterflyfish
        // The dark rear half starts at x = 0.60 along the back but already at about 0.37 along the
        // belly.
        float border = 0.48f + 0.12f * ny; // oblique: lower toward the front
        c = Mix(Col(0.92f, 0.93f, 0.95f), Col(0.06f, 0.06f, 0.08f), Smooth(border - 0.02f, border + 0.02f, x));
        c = Mix(c, Col(0.75f, 0.78f, 0.82f), 0.25f * (1 - ScaleEdge(x, y, 0.03f)) * (x < border ? 1.0f : 0.0f));
        // The limits run from high to low, so the bar is solid within 0.015 of its centre and gone
        // beyond 0.025. The same trick shapes other stripes below.
        float bar = Smooth(0.025f, 0.015f, std::fabs(x - f.eyeX - 0.01f * ny));
        c = Mix(c, Col(0.1f, 0.1f, 0.12f), bar * (ny > -0.8f ? 1.0f : 0.0f));
        if (fin) c = x > 0.7f ? Mix(Col(0.08f, 0.08f, 0.1f), Col(0.95f, 0.85f, 0.2f), Smooth(0.84f, 0.9f, x))
                              : Col(0.9f, 0.9f, 0.92f);
        Col e = EyeColour(f, x, y, Col(0.2f, 0.2f, 0.25f));
        if (e.a > 0) c = e;
        break;
    }
    case 2: { // blue angelfish
        Col base = Mix(Col(0.42f, 0.55f, 0.68f), Col(0.55f, 0.6f, 0.36f), Smooth(0.2f, 0.8f, x) * 0.8f);
        base = Mix(base, Col(0.85f, 0.8f, 0.4f), Smooth(0.2f, 1.0f, -ny) * 0.35f);
        // The base colour is at full strength on the scale rims and at 55% in their middles, so
        // the middles come out paler.
        c = Mix(Col(0.8f, 0.85f, 0.82f), base, 0.55f + 0.45f * ScaleEdge(x, y, 0.028f));
        if (x < 0.2f && std::fabs(ny) < 0.9f) c = Mix(c, Col(0.2f, 0.35f, 0.7f), Smooth(0.2f, 0.1f, x) * 0.4f);
        if (fin) {
            c = Mix(base, Col(0.15f, 0.45f, 1.0f), Smooth(0.7f, 0.85f, finT));
            c = Mix(c, Col(1.0f, 0.85f, 0.15f), Smooth(0.8f, 0.95f, x) * Smooth(0.3f, 0.6f, finT));
            // This must come last among the fin colours, as it replaces whatever was mixed for
            // points behind the body.
            if (x > f.bodyEnd) c = Mix(Col(0.55f, 0.6f, 0.36f), Col(1.0f, 0.85f, 0.15f), 0.6f);
        }
        Col e = EyeColour(f, x, y, Col(0.3f, 0.5f, 0.8f));
        if (e.a > 0) c = e;
        break;
    }
    case 3: { // emperor angelfish
        // Projecting on a tilted direction makes the stripes slope; there are 22 per unit along
        // it.
        float s = x * 0.94f + y * 0.34f;
        float st = 0.5f + 0.5f * std::sin(2 * kPi * s * 22.0f);
        c = Mix(Col(0.12f, 0.25f, 0.75f), Col(1.0f, 0.85f, 0.15f), Smooth(0.45f, 0.6f, st));
        // eye mask with pale blue edges, dark patch behind the gills
        float mask = std::fabs(x - (f.eyeX + 0.01f) - 0.35f * (y - f.eyeY));
        // The dark core is tested before the wider blue band, so blue shows only in the rim
        // between 0.045 and 0.06.
        if (mask < 0.045f && ny > -0.7f) c = Col(0.05f, 0.06f, 0.12f);
        else if (mask < 0.06f && ny > -0.75f) c = Col(0.55f, 0.8f, 1.0f);
        float px = (x - 0.285f) / 0.045f, py = (ny - 0.05f) / 0.62f; // rounded patch behind the gills
        if (px * px + py * py < 1) c = Col(0.05f, 0.07f, 0.2f);
        if (x < f.eyeX - 0.05f) c = Mix(c, Col(0.5f, 0.75f, 0.95f), 0.7f);
        if (fin) {
            if (y > top) c = Mix(c, Col(0.95f, 0.95f, 0.9f), Smooth(0.85f, 0.95f, finT));
            else c = Mix(Col(0.1f, 0.2f, 0.7f), Col(0.5f, 0.8f, 1.0f), 0.5f + 0.5f * std::sin(x * 90 + finT * 6));
            if (x > f.bodyEnd) c = Col(1.0f, 0.7f, 0.1f);
        }
        Col e = EyeColour(f, x, y, Col(0.1f, 0.1f, 0.2f));
        if (e.a > 0) c = e;
        break;
    }
    case 4: { // pink skunk clownfish
        c = Mix(Col(1.0f, 0.62f, 0.45f), Col(1.0f, 0.72f, 0.6f), Clamp01(-ny * 0.5f));
        // The stripe follows the back at 0.016 below its edge and fades in just behind the snout.
        float stripe = Smooth(0.018f, 0.008f, std::fabs(y - (top - 0.016f))) * Smooth(0.02f, 0.06f, x) * (x < f.bodyEnd ? 1.0f : 0.0f);
        c = Mix(c, Col(1, 1, 1), stripe);
        float bar = Smooth(0.016f, 0.008f, std::fabs(x - 0.245f - 0.02f * ny));
        c = Mix(c, Col(1, 1, 1), bar * (std::fabs(ny) < 0.95f ? 1.0f : 0.0f));
        if (fin) {
            c = Col(1.0f, 0.6f, 0.4f);
            // The front dorsal fin starts white at its base, continuing the back stripe, and turns
            // to the fin colour by finT = 0.35.
            if (y > top && x < 0.6f) c = Mix(Col(1, 1, 1), c, Smooth(0.0f, 0.35f, finT));
            finAlpha = 0.6f + 0.15f * rays;
        }
        Col e = EyeColour(f, x, y, Col(0.85f, 0.45f, 0.25f));
        if (e.a > 0) c = e;
        break;
    }
    case 5: { // green spotted puffer
        float border = -0.05f + 0.07f * std::sin(x * 30.0f);
        Col back = Mix(Col(0.62f, 0.78f, 0.18f), Col(0.4f, 0.55f, 0.12f), Clamp01(ny));
        // jittered spots
        float sc = 0.045f;
        float gx = x / sc, gy = y / sc;
        // Holds the distance to the nearest spot rim in grid cells, negative inside a spot. Each
        // cell has one jittered spot with a radius of up to 0.36, which can spill into its
        // neighbours, hence the search over 3 by 3 cells.
        float best = 9;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                int cx = int(std::floor(gx)) + i, cy = int(std::floor(gy)) + j;
                float px = cx + 0.25f + 0.5f * Hash01(cx, cy, 51), py = cy + 0.25f + 0.5f * Hash01(cx, cy, 52);
                float rr = 0.22f + 0.14f * Hash01(cx, cy, 53);
                best = std::min(best, std::sqrt((gx - px) * (gx - px) + (gy - py) * (gy - py)) - rr);
            }
        c = Mix(back, Col(0.05f, 0.07f, 0.04f), Smooth(0.06f, -0.04f, best));
        c = Mix(c, Col(0.96f, 0.97f, 0.93f), Smooth(border + 0.03f, border - 0.03f, ny));
        // This species has its tail inside the body outline, so the rear 14% must be marked as fin
        // by hand to get the translucent alpha at the end.
        if (fin || t > 0.86f) {
            c = Col(0.8f, 0.85f, 0.6f);
            finAlpha = 0.45f + 0.15f * rays;
            fin = true;
        }
        Col e = EyeColour(f, x, y, Col(0.85f, 0.8f, 0.2f));
        if (e.a > 0) c = e;
        break;
    }
    default: { // rainbow angelfish
        // The last entry repeats the first, so bands[i + 1] is valid for i = 4 and the cycle
        // closes without a colour jump.
        const Col bands[6] = {Col(0.55f, 0.2f, 0.75f), Col(0.15f, 0.35f, 0.9f), Col(0.1f, 0.75f, 0.45f),
                              Col(0.98f, 0.9f, 0.2f), Col(1.0f, 0.5f, 0.12f), Col(0.55f, 0.2f, 0.75f)};
        float s = (x * 0.8f - y * 0.6f + 0.3f) * 5.0f;
        float fs = s - std::floor(s);
        // C++ keeps the sign in %, so 5 is added to keep the index in 0..4: a floor of -1 gives 4.
        int i = ((int(std::floor(s)) % 5) + 5) % 5;
        c = Mix(bands[i], bands[i + 1], Smooth(0.75f, 1.0f, fs));
        float shim = Fbm(x * 18, y * 18, 77, 3);
        c = Mix(c, Col(1, 1, 1), Smooth(0.6f, 0.85f, shim) * 0.35f);
        if (fin) c = Mix(c, Col(0.9f, 0.95f, 1.0f), Smooth(0.7f, 0.95f, finT) * 0.6f);
        Col e = EyeColour(f, x, y, Col(0.9f, 0.6f, 0.2f));
        if (e.a > 0) c = e;
        break;
    }
    }
    c.a = fin ? finAlpha : 1.0f;
    return c;
}

// Colours the tail fin, with fx from 0 at the root to 1 at the rear and fy from -1 to 1 across. It
// knows nothing of the outline, which InCaudal decides.
Col CaudalFin(int sp, float fx, float fy) {
    float rays = 0.5f + 0.5f * std::cos(fy * 11 * kPi);
    float a = 0.64f + 0.22f * rays;
    Col c;
    switch (sp) {
    case 0: c = Mix(Col(1.0f, 0.85f, 0.2f), Col(0.35f, 0.2f, 0.08f), Smooth(0.82f, 0.95f, fx)); break;
    case 1: c = Mix(Col(0.1f, 0.1f, 0.1f), Col(1.0f, 0.86f, 0.15f), Smooth(0.05f, 0.2f, fx)); break;
    case 2: c = Mix(Col(0.5f, 0.58f, 0.4f), Col(1.0f, 0.85f, 0.15f), Smooth(0.7f, 0.9f, fx)); break;
    case 3: c = Mix(Col(1.0f, 0.62f, 0.08f), Col(1.0f, 0.85f, 0.3f), fx); break;
    case 4: c = Col(1.0f, 0.58f, 0.38f); a = 0.6f + 0.15f * rays; break;
    case 5: c = Col(0.85f, 0.88f, 0.7f); a = 0.5f + 0.1f * rays; break;
    default: {
        float s = fy * 0.5f + fx * 0.8f;
        c = Mix(Col(1.0f, 0.5f, 0.12f), Col(0.55f, 0.2f, 0.75f), Clamp01(s));
        c = Mix(c, Col(0.98f, 0.9f, 0.2f), Smooth(0.4f, 0.0f, std::fabs(fy)) * 0.5f);
        break;
    }
    }
    // Darkens the gaps between rays to at most 91% of the colour. Alpha is set afterwards, so the
    // blending cannot alter it.
    c = Mix(c, Scale(c, 0.7f), (1 - rays) * 0.3f);
    c.a = a;
    return c;
}

Col PectoralFin(int sp, float fx, float fy) {
    float rays = 0.5f + 0.5f * std::cos(fy * 9 * kPi);
    Col c;
    switch (sp) {
    case 0: c = Col(1.0f, 0.88f, 0.35f); break;
    case 1: c = Col(0.92f, 0.92f, 0.95f); break;
    case 2: c = Col(1.0f, 0.85f, 0.15f); break;
    case 3: c = Col(0.35f, 0.5f, 0.9f); break;
    case 4: c = Col(1.0f, 0.62f, 0.42f); break;
    case 5: c = Col(0.85f, 0.88f, 0.75f); break;
    default: c = Mix(Col(0.3f, 0.6f, 1.0f), Col(0.9f, 0.5f, 0.9f), fx); break;
    }
    // The same shading as on the tail, but milder: the gaps keep 92.5% of the colour.
    c = Mix(c, Scale(c, 0.75f), (1 - rays) * 0.3f);
    c.a = 0.62f + 0.22f * rays - 0.06f * fx; // alpha about 145 to 215
    return c;
}

// ------------------------------------------------------------------ side views
namespace {

// Caudal fin outline in fin coordinates: fx 0..1 from root, |fy| <= 1 at the edge.
bool InCaudal(int sp, float fx, float fyAbs) {
    if (fx < 0 || fx > 1) return false;
    // The half height grows from 0.28 at the root to 1 at the rear, fastest near the root.
    float half = 0.28f + 0.72f * std::pow(fx, 0.55f);
    if (fyAbs > half) return false;
    // An edge of 1 means a straight cut, which species 0 keeps.
    float edge = 1.0f;
    if (sp == 1 || sp == 4) edge = 1.0f - 0.12f * (1 - fyAbs * fyAbs); // rounded
    // The middle ends at 0.85 while the upper and lower corners reach the full length.
    if (sp == 2 || sp == 3 || sp == 6) edge = 0.85f + 0.15f * fyAbs * fyAbs; // lunate corners
    return fx <= edge;
}

struct Sample {
    // Has meaning only when in is true; SpeciesSideView skips the sample otherwise.
    Col c;
    bool in;
};

// Layers one point of a fish: body and fins first, the tail where those missed, then the pectoral
// fin over both. Units are those of kShapes, with the snout at x = 0.
Sample FishSample(int sp, float x, float y) {
    const FishShape& f = ShapeOf(sp);
    float t = x / f.bodyEnd;
    Sample s{Col(), false};
    if (t >= 0 && t <= 1) {
        if (y <= FinTop(sp, t) && y >= FinBottom(sp, t)) {
            s.c = FishSkin(sp, x, y);
            s.in = true;
        }
    }
    // Species 5 is left out because HalfHeight already includes its tail.
    if (!s.in && sp != 5) {
        float clen = 0.24f, ch = 0.25f;
        // The root starts 0.01 inside the body, so no gap shows at the joint. Its half height
        // there, 0.28 * 0.25 = 0.07, roughly matches the tail root of the body.
        float fx = (x - f.bodyEnd + 0.01f) / clen, fy = (y - CentreLine(sp, 1)) / ch;
        if (InCaudal(sp, fx, std::fabs(fy))) {
            s.c = CaudalFin(sp, fx, fy);
            s.in = true;
        }
    }
    // Pectoral fin over the flank: a blade from (0.27, -0.05) back and down.
    float px = (x - 0.27f) / 0.17f, py = (y + 0.05f + (x - 0.27f) * 0.35f) / 0.05f;
    // The blade narrows towards its tip, to 30% of its starting width.
    if (px > 0 && px < 1 && std::fabs(py) < 1 - px * px * 0.7f) {
        Col p = PectoralFin(sp, px, py);
        if (s.in) {
            float a = p.a * 0.55f;
            // Over the flank the alpha stays 1; over a translucent fin it is raised to at least
            // 0.9, since two layers overlap there.
            s.c = Col(Lerp(s.c.r, p.r, a), Lerp(s.c.g, p.g, a), Lerp(s.c.b, p.b, a), std::max(s.c.a, 0.9f));
        } else {
            s.c = p;
            s.in = true;
        }
    }
    // For example, an alpha of 0.66 becomes 0.915.
    if (s.in && s.c.a < 1) s.c.a = 0.75f + 0.25f * s.c.a; // pictures show fins firmer than the skin
    return s;
}

// Invertebrates in picture units: u across (0..aspect), v up from the bottom (0..1).
Sample InvertSample(int sp, float u, float v, float aspect) {
    Sample s{Col(), false};
    float cx = aspect * 0.5f;
    float dx = u - cx;
    switch (sp) {
    case 7: { // anemone: column, oral disc, tentacles
        if (v < 0.42f && std::fabs(dx) < 0.2f + 0.05f * v && v > 0.05f) {
            float lines = 0.5f + 0.5f * std::sin(dx * 90);
            s.c = Mix(Col(0.66f, 0.6f, 0.52f), Col(0.56f, 0.5f, 0.44f), lines * 0.6f);
            s.in = true;
        }
        if (v >= 0.38f && v < 0.46f && std::fabs(dx) < 0.27f) { s.c = Col(0.45f, 0.3f, 0.2f); s.in = true; }
        // The loop ends at the first hit, so tentacles with a lower index appear in front.
        for (int i = 0; i < 26 && !s.in; ++i) {
            float a0 = (i + 0.5f) / 26.0f;
            float ang = (a0 - 0.5f) * 2.4f;
            float bx = cx + (a0 - 0.5f) * 0.5f;
            float len = 0.5f + 0.08f * Hash01(i, 1, 7);
            // tentacle: a curve from (bx, 0.44) along ang
            float ux = u - bx, vy = v - 0.44f;
            // Rotates the point into the tentacle's own frame. The sine term bends the axis, with
            // a phase that depends on i so that neighbours do not sway in step.
            float along = ux * std::sin(ang) + vy * std::cos(ang);
            float across = ux * std::cos(ang) - vy * std::sin(ang) - 0.06f * std::sin(along * 7 + i);
            if (along < 0 || along > len) continue;
            float k = along / len;
            float wdt = 0.022f * (1 - k * 0.8f);
            if (std::fabs(across) < wdt) {
                s.c = Mix(Col(0.9f, 0.82f, 0.62f), Col(0.75f, 0.55f, 0.85f), Smooth(0.7f, 0.95f, k));
                s.c.a = 0.9f;
                s.in = true;
            }
        }
        break;
    }
    case 8: { // moon jelly
        float bell = (dx * dx) / (0.42f * 0.42f) + ((v - 0.55f) * (v - 0.55f)) / (0.3f * 0.3f);
        // Cuts the ellipse off just below its middle, which leaves a dome.
        if (bell < 1 && v > 0.55f - 0.05f) {
            s.c = Col(0.78f, 0.85f, 0.95f, 0.55f + 0.3f * Smooth(0.6f, 1.0f, bell));
            for (int g = 0; g < 4; ++g) {
                float gx = cx + (g - 1.5f) * 0.15f, gy = 0.68f;
                float r = std::sqrt((u - gx) * (u - gx) + (v - gy) * (v - gy));
                // A ring with its lower part cut away, so each of the four marks is an arch.
                if (r < 0.055f && r > 0.03f && v > gy - 0.02f) s.c = Col(0.78f, 0.6f, 0.9f, 0.9f);
            }
            s.in = true;
        }
        // Arms and fringe fill only points that the bell left free, so they seem to hang from
        // behind it.
        if (!s.in && v < 0.55f && v > 0.05f) {
            for (int a = 0; a < 4; ++a) {
                float ax = cx + (a - 1.5f) * 0.1f + 0.04f * std::sin(v * 12 + a);
                float wdt = 0.025f * (0.5f + v) + 0.01f * std::sin(v * 60);
                if (std::fabs(u - ax) < wdt && v > 0.12f + 0.05f * float(a % 2)) {
                    s.c = Col(0.85f, 0.8f, 0.95f, 0.7f);
                    s.in = true;
                }
            }
            // Threads repeat every 0.025 units and cover 12% of that spacing.
            float fringe = std::fmod(std::fabs(dx) * 40, 1.0f);
            if (!s.in && std::fabs(dx) < 0.42f && v > 0.3f && fringe < 0.12f) {
                s.c = Col(0.8f, 0.85f, 0.95f, 0.5f);
                s.in = true;
            }
        }
        break;
    }
    case 9: { // sea slug: low mantle, gills at the rear, rhinophores at the front
        float m = (dx * dx) / (0.45f * 0.45f) + ((v - 0.2f) * (v - 0.2f)) / (0.22f * 0.22f);
        if (m < 1 && v > 0.18f) {
            s.c = Mix(Col(0.98f, 0.98f, 0.97f), Col(0.82f, 0.84f, 0.88f), Smooth(0.2f, 0.0f, v - 0.18f) * 0.8f);
            // m approaches 1 at the ellipse's rim, so the orange forms a border along the mantle's
            // edge.
            s.c = Mix(s.c, Col(1.0f, 0.7f, 0.15f), Smooth(0.8f, 0.95f, m));
            s.in = true;
        }
        if (!s.in && v <= 0.2f && v > 0.12f && std::fabs(dx) < 0.47f) { s.c = Col(0.96f, 0.95f, 0.92f); s.in = true; }
        for (int g = 0; g < 6 && !s.in; ++g) {
            // The gills sit left of centre and the rhinophores right, so this animal faces right,
            // while the fish have their snouts on the left.
            float gx = cx - 0.3f + g * 0.025f, ang = (g - 2.5f) * 0.25f;
            float ux = u - gx, vy = v - 0.38f;
            float along = ux * std::sin(ang) + vy * std::cos(ang);
            float across = ux * std::cos(ang) - vy * std::sin(ang);
            if (along > 0 && along < 0.16f && std::fabs(across) < 0.012f) {
                s.c = Mix(Col(1, 1, 1), Col(1.0f, 0.55f, 0.1f), Smooth(0.09f, 0.15f, along));
                s.in = true;
            }
        }
        for (int r = 0; r < 2 && !s.in; ++r) {
            float rx = cx + 0.3f + r * 0.04f;
            if (std::fabs(u - rx + (v - 0.38f) * 0.3f) < 0.014f && v > 0.36f && v < 0.52f) {
                s.c = Mix(Col(1, 1, 1), Col(1.0f, 0.55f, 0.1f), Smooth(0.44f, 0.5f, v));
                s.in = true;
            }
        }
        break;
    }
    default: { // top shell: cone over a foot
        float base = 0.16f, apex = 0.9f;
        // The cone's half width falls in a straight line from 0.4 at the base to 0 at the apex.
        float half = 0.4f * (apex - v) / (apex - base);
        if (v > base && v < apex && std::fabs(dx) < half) {
            float rib = 0.5f + 0.5f * std::sin((v * 30 + dx * 18));
            s.c = Mix(Col(0.18f, 0.12f, 0.08f), Col(0.42f, 0.32f, 0.22f), rib * 0.7f);
            if (v < base + 0.06f) s.c = Mix(s.c, Col(0.55f, 0.62f, 0.55f), 0.7f);
            s.in = true;
        }
        if (!s.in && v > 0.08f && v <= base && std::fabs(dx) < 0.38f) {
            s.c = Mix(Col(0.82f, 0.8f, 0.74f), Col(0.62f, 0.58f, 0.52f), Fbm(u * 30, v * 30, 9, 2));
            s.in = true;
        }
        break;
    }
    }
    return s;
}
} // namespace

// Paints one species centred on a transparent image, averaging 3 by 3 samples per pixel for smooth
// edges. Species up to 6 are fish and the rest go to InvertSample. The margin must leave some
// width and height, because the scale derived from them is a divisor.
Image SpeciesSideView(int sp, int w, int h, float margin, bool dark) {
    Image im(w, h);
    const int ss = 3;
    float aw = w - 2 * margin, ah = h - 2 * margin;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    float px = x + (i + 0.5f) / ss, py = y + (j + 0.5f) / ss;
                    Sample s;
                    if (sp <= 6) {
                        const FishShape& f = ShapeOf(sp);
                        float len = sp == 5 ? 1.0f : f.bodyEnd + 0.24f;
                        // The height allows for the tail's half height of 0.25 when the other fins
                        // are lower, plus a little slack.
                        float hgt = 2 * std::max(f.finHalf, 0.25f) + 0.02f;
                        // The tighter direction sets the scale. For species 0 in a free area of
                        // 180 by 80 it is min(180 / 1.12, 80 / 0.97), about 82.5 pixels per unit.
                        float sc = std::min(aw / len, ah / hgt);
                        float bx = (px - (w - len * sc) / 2) / sc;
                        // Image rows run downwards, so y is flipped to make up positive.
                        float by = (h / 2.0f - py) / sc;
                        s = FishSample(sp, bx, by);
                    } else {
                        float sc = ah;
                        float u = (px - margin) / sc, v = (h - margin - py) / sc;
                        s = InvertSample(sp, u, v, aw / sc);
                    }
                    if (!s.in) continue;
                    float a = Clamp01(s.c.a);
                    // Colours are weighted by alpha, so a faint sample adds little to the pixel.
                    acc[0] += s.c.r * a; acc[1] += s.c.g * a; acc[2] += s.c.b * a; acc[3] += a;
                }
            float n = float(ss * ss);
            float* q = im.At(x, y);
            // The divisor counts missed samples too, so alpha also measures coverage: 3 opaque
            // hits of 9 give 0.33. The stored colour stays multiplied by alpha.
            for (int k = 0; k < 4; ++k) q[k] = acc[k] / n;
            // Clearing only the colour leaves a black silhouette with the same soft edges.
            if (dark) { q[0] = q[1] = q[2] = 0; }
        }
    return im;
}

} // namespace gen
