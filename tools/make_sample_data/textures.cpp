// Tank textures (aqua.dat, rock.dat) and creature textures (fish.dat).
#include "tools/make_sample_data/draw.h"
#include "tools/make_sample_data/mesh_build.h"

#include <algorithm>

namespace gen {

namespace {

// The sand tile, the foot of each backdrop and the foot of the glass all take their colour from
// here, so a change keeps them matched.
Col SandColour(float n) { return Mix(Col(0.78f, 0.7f, 0.55f), Col(0.95f, 0.89f, 0.74f), n); }

// Distant reef line: height (0..1 of the picture from the bottom) at x.
float Skyline(float x, int seed, float base, float amp) {
    // A noise value of 0.5 gives exactly base; 0.75 gives base + amp / 2. Different seeds give
    // different ridges at the same x.
    return base + amp * (Fbm(x * 6, 0.5f, seed, 4) - 0.5f) * 2;
}

// Forces alpha to 1 without blending: a partly covered pixel keeps its colour as it is, and a
// fully clear one turns black. It has to come after the last drawing step.
void Opaque(Image& im) {
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            float* q = im.At(x, y);
            if (q[3] < 1) {
                float a = q[3];
                if (a <= 0) { q[0] = q[1] = q[2] = 0; }
                q[3] = 1;
                (void)a;
            }
        }
}

// Draws one segment, then calls itself from the segment's end with shorter, thinner children until
// depth reaches 0, where a light disc caps the tip. With depth 3 that makes 15 to 40 segments, and
// a width of 3.5 shrinks to about 1.5 at the tips. All levels draw from the same generator, so an
// extra draw here changes everything the caller places afterwards.
void BranchCoral(Image& im, float x, float y, float ang, float len, float wdt, int depth, Col c, Rng& r) {
    // Rows count downwards, hence the minus: an angle of kPi / 2 grows up the picture.
    float x2 = x + std::cos(ang) * len, y2 = y - std::sin(ang) * len;
    Seg(im, x, y, x2, y2, wdt, c);
    if (depth <= 0) { Disc(im, x2, y2, wdt * 1.2f, Lighter(c)); return; }
    // The comparison adds 0 or 1, so a fork has two branches and now and then three.
    int n = 2 + (r.Uniform() < 0.3f);
    for (int i = 0; i < n; ++i)
        BranchCoral(im, x2, y2, ang + r.Range(-0.7f, 0.7f), len * r.Range(0.6f, 0.8f), wdt * 0.75f, depth - 1, c, r);
}
} // namespace

// The white carries c's own alpha, so lightening a translucent colour does not make it more
// opaque.
Col Lighter(Col c) { return Mix(c, Col(1, 1, 1, c.a), 0.35f); }

Image SandPicture(int w, int h, float scale) {
    Image im(w, h);
    int px = int(8 * scale), py = int(8 * scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // u runs over exactly px noise cells and v over py, the same numbers that Fbm gets as
            // its last two arguments. Scale and period must change together or the tile no longer
            // meets itself at the edges; ripple halves both for the same reason.
            float u = x / float(w) * px, v = y / float(h) * py;
            float n = Fbm(u, v, 5, 4, px, py);
            float grain = Hash01(x % w, y % h, 8);
            // Five whole waves fit in the height, so the ripple has the same phase at the top and
            // bottom edges. A fractional count would leave a visible step where tiles meet.
            float ripple = 0.5f + 0.5f * std::sin(2 * kPi * (y / float(h) * 5 + 0.6f * (Fbm(u * 0.5f, v * 0.5f, 6, 2, px / 2, py / 2) - 0.5f)));
            // With n, grain and ripple all at 0.5 this gives 0.35 + 0.25 + 0 + 0.06 = 0.66, a
            // little to the light side of the sand range.
            float s = Clamp01(0.35f + 0.5f * n + 0.25f * (grain - 0.5f) + 0.12f * ripple);
            im.Set(x, y, SandColour(s));
        }
    return im;
}

// Paints back to front: water gradient, light shafts, scenery for the index, then the sand fade
// over all of it. Indexes 0 to 4 each have their own look; another value would get the last
// gradient with no shafts or scenery.
Image BackgroundPicture(int index) {
    const int w = 512, h = 256;
    Image im(w, h);
    // A fixed seed per index makes every run give the same picture. Adding or removing a draw
    // moves all the scenery placed after it in that picture.
    Rng rng(900 + index);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = x / float(w), v = y / float(h); // v 0 top
            Col top, bot;
            switch (index) {
            case 0: top = Col(0.35f, 0.7f, 0.95f); bot = Col(0.05f, 0.3f, 0.6f); break;
            case 1: top = Col(0.3f, 0.55f, 0.85f); bot = Col(0.08f, 0.25f, 0.5f); break;
            case 2: top = Col(0.2f, 0.62f, 0.65f); bot = Col(0.04f, 0.3f, 0.35f); break;
            case 3: top = Col(0.06f, 0.1f, 0.3f); bot = Col(0.0f, 0.01f, 0.04f); break;
            default: top = Col(0.5f, 0.9f, 0.92f); bot = Col(0.2f, 0.7f, 0.75f); break;
            }
            // The power brings the lower colour in early: halfway down, v = 0.5 gives a blend of
            // about 0.57.
            Col c = Mix(top, bot, std::pow(v, 0.8f));
            // The sine's negative half is cut to 0 first, because the even power 12 would turn the
            // troughs into shafts too. The power also narrows the beams: a sine of 0.9 is left at
            // about 0.28.
            if (index == 0 || index == 4 || index == 3) {
                // light shafts from the surface
                float ray = std::pow(std::max(0.0f, std::sin(u * 23 + v * 4 + 1.3f * std::sin(u * 7))), 12.0f);
                float k = index == 3 ? 0.12f : 0.22f;
                // The factor 1 - v makes the shafts die out towards the bottom edge.
                c = Mix(c, index == 3 ? Col(0.6f, 0.7f, 0.9f) : Col(0.9f, 1, 1), ray * k * (1 - v));
            }
            im.Set(x, y, c);
        }
    // distant silhouettes / scenery
    if (index == 0 || index == 2) {
        // The far ridge comes first and stands higher (base 0.32 against 0.22), so it still shows
        // above the nearer one drawn over it.
        for (int layer = 0; layer < 2; ++layer) {
            Col sc = index == 0 ? Mix(Col(0.1f, 0.35f, 0.6f), Col(0.05f, 0.22f, 0.45f), layer * 1.0f)
                                : Mix(Col(0.15f, 0.35f, 0.35f), Col(0.1f, 0.25f, 0.25f), layer * 1.0f);
            for (int x = 0; x < w; ++x) {
                float top = h * (1 - Skyline(x / float(w) + layer * 0.37f, 30 + layer + index, 0.32f - 0.1f * layer, 0.12f));
                // The first row gets partial cover to smooth the ridge. With top = 174.08, row 174
                // has cover 0.92 and the rows below it 1, each then times 0.85 so that some water
                // shows through.
                for (int y = int(top); y < h; ++y) im.Over(x, y, sc, Clamp01(y - top + 1) * 0.85f);
            }
        }
    }
    if (index == 1) {
        // The reef wall behind the corals.
        for (int x = 0; x < w; ++x) {
            float top = h * (1 - Skyline(x / float(w), 37, 0.62f, 0.1f));
            for (int y = int(top); y < h; ++y)
                im.Over(x, y, Mix(Col(0.25f, 0.2f, 0.42f), Col(0.15f, 0.12f, 0.3f), Clamp01((y - top) / 120)), Clamp01(y - top + 1) * 0.9f);
        }
        const Col cols[4] = {Col(0.95f, 0.45f, 0.6f), Col(1.0f, 0.55f, 0.25f), Col(0.6f, 0.35f, 0.75f), Col(0.9f, 0.7f, 0.5f)};
        for (int i = 0; i < 70; ++i) {
            float x = rng.Range(0, w), y = rng.Range(h * 0.4f, h * 0.95f);
            Col c = cols[rng.Int(4)];
            // Corals higher on the wall are tinted more towards the water blue, as if further off:
            // at y = 0.4 h the blend is 0.55 * 0.7 = 0.385, at 0.95 h it is 0.
            c = Mix(c, Col(0.15f, 0.2f, 0.45f), Clamp01((h * 0.95f - y) / h) * 0.7f);
            // Either a flat plate, whose thin light ellipse 3 pixels higher reads as its lit upper
            // side, or a branching coral rooted 20 pixels below the chosen point.
            if (rng.Uniform() < 0.5f) {
                Ell(im, x, y, rng.Range(20, 45), rng.Range(5, 9), c);
                Ell(im, x, y - 3, rng.Range(15, 30), 3, Lighter(c));
            } else {
                BranchCoral(im, x, y + 20, kPi / 2 + rng.Range(-0.3f, 0.3f), rng.Range(18, 30), 3.5f, 3, c, rng);
            }
        }
    }
    if (index == 2) {
        for (int i = 0; i < 9; ++i) {
            float x = rng.Range(10, w - 10), y = rng.Range(h * 0.6f, h * 0.9f);
            // The haze colour equals the far silhouette's colour for this index, so the plants
            // higher up sink into that layer. Change both together.
            Col c = Mix(Col(0.85f, 0.15f, 0.12f), Col(0.15f, 0.35f, 0.35f), Clamp01((h * 0.9f - y) / h));
            BranchCoral(im, x, y, kPi / 2 + rng.Range(-0.2f, 0.2f), rng.Range(14, 22), 1.2f, 4, c, rng);
        }
        for (int i = 0; i < 14; ++i)
            Ell(im, rng.Range(0, w), rng.Range(h * 0.75f, h), rng.Range(20, 50), rng.Range(8, 18), Col(0.3f, 0.3f, 0.28f));
    }
    if (index == 3) {
        for (int i = 0; i < 220; ++i) Disc(im, rng.Range(0, w), rng.Range(0, h), rng.Range(0.4f, 1.0f), Col(0.8f, 0.85f, 0.95f, rng.Range(0.3f, 0.8f)));
    }
    if (index == 4) {
        for (int x = 0; x < w; ++x) {
            // The sine makes two whole waves across the width, so the dune line alone starts and
            // ends at the same height; the noise then roughens it.
            float top = h * (1 - (0.22f + 0.08f * std::sin(x / float(w) * 2 * kPi * 2 + 0.5f) + 0.04f * Fbm(x / 40.0f, 0, 61, 3)));
            for (int y = int(top); y < h; ++y)
                im.Over(x, y, Mix(Col(0.97f, 0.96f, 0.9f), Col(0.85f, 0.82f, 0.72f), Clamp01((y - top) / 40)), Clamp01(y - top + 1));
        }
    }
    // Bottom 10 % fades into the sand colour.
    for (int y = int(h * 0.9f); y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The fade starts at row 230, where y / h is just under 0.9 and t is still 0, so no
            // line shows where it begins.
            float t = Smooth(0.9f, 1.0f, y / float(h));
            Col c = im.Get(x, y);
            Col s = SandColour(0.5f + 0.3f * (Hash01(x, y, 3) - 0.5f));
            // The dark scene gets sand at a quarter of the brightness; full sand would glow under
            // its near-black water.
            if (index == 3) s = Scale(s, 0.25f);
            im.Set(x, y, Mix(c, s, t));
        }
    Opaque(im);
    return im;
}

// The water seen through the tank's side walls and surface, where the view
// passes the backdrop's edges at the camera's turn limits (nothing but the
// clear colour lies behind it there): the open-water backdrop's gradient by
// world height, with faint shafts so that it reads as water, not as a flat
// pane, and the backdrop's sand at its foot; nearly opaque above the sand
// line and clear below it.
Image GlassPicture(int w, int h) {
    Image im(w, h);
    // top and bottom repeat the gradient colours of backdrop 0, and the 0.8 power below repeats
    // its curve. All of them must change together, or the glass stands out against the backdrop.
    const Col top(0.35f, 0.7f, 0.95f), bottom(0.05f, 0.3f, 0.6f), deep(0.06f, 0.25f, 0.5f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w, wy = kGlassTopY - (y + 0.5f) / h * kGlassSpan;
            // vb is 0 at world height 0.69 and 1 at -0.36, clamped beyond. Heights, not picture
            // rows, tie the two gradients together.
            float vb = Clamp01((0.69f - wy) / 1.05f);  // the backdrop's v at this height
            Col c = Mix(Mix(top, bottom, std::pow(vb, 0.8f)), deep, 0.5f * Smooth(0.55f, 0.8f, vb));
            float ray = std::pow(std::max(0.0f, std::sin(u * 19 + vb * 3 + 1.1f * std::sin(u * 5))), 10.0f);
            c = Mix(c, Col(0.9f, 1, 1), ray * 0.18f * (1 - vb));
            c = Scale(c, 0.94f + 0.12f * Fbm(u * 4, vb * 6, 77, 3, 4, 0));
            // Into sand at the foot, as the backdrop's lowest tenth does.
            c = Mix(c, SandColour(0.5f), Smooth(0.9f, 1.0f, vb));
            // Alpha is set last so that none of the blends above can alter it. It climbs from 0 to
            // 0.92 over the 0.025 just below kGlassSandY; the clear rows still hold sand colour,
            // so texture filtering does not pull in a dark edge.
            c.a = 0.92f * Smooth(kGlassSandY - 0.025f, kGlassSandY, wy);
            im.Set(x, y, c);
        }
    return im;
}

namespace {
// One line of the logo: gradient letters with a soft dark outline, fitted into (x, y, w, h).
void LogoLine(Image& im, const std::string& text, int x, int y, int w, int h, Col top, Col bottom, int outline) {
    // For a line height of 60 this starts at 80. The loop below renders again one size smaller
    // until text and outline fit both ways, and stops at 8 even if they do not.
    int size = std::max(8, h * 4 / 3); // letters without descenders fill about 3/4 of the em
    TextBitmap tb = RenderText(Utf8To32(text), size);
    while ((tb.w + 2 * outline > w || tb.h + 2 * outline > h) && size > 8) tb = RenderText(Utf8To32(text), --size);
    // The margin of one outline width on each side leaves the grown shape room, so it is not cut
    // off at the bitmap's edge.
    int ow = tb.w + 2 * outline, oh = tb.h + 2 * outline;
    std::vector<float> cov(size_t(ow) * oh, 0), bold, ring;
    for (int yy = 0; yy < tb.h; ++yy)
        for (int xx = 0; xx < tb.w; ++xx) cov[size_t(yy + outline) * ow + xx + outline] = tb.cov[size_t(yy) * tb.w + xx];
    Dilate(cov, ow, oh, 1, bold);
    // The one-pixel growth counts at 60 %, which thickens thin strokes softly while max keeps the
    // letters' own cover.
    for (size_t i = 0; i < bold.size(); ++i) bold[i] = std::max(cov[i], bold[i] * 0.6f);
    Dilate(bold, ow, oh, outline, ring);
    int ox = x + (w - ow) / 2, oy = y + (h - oh) / 2;
    for (int yy = 0; yy < oh; ++yy)
        for (int xx = 0; xx < ow; ++xx) {
            // ring also covers the inside of the letters, so it must go down before them; in the
            // reverse order the dark colour would hide the gradient.
            im.Over(ox + xx, oy + yy, Col(0.04f, 0.16f, 0.38f, 0.9f), ring[size_t(yy) * ow + xx]);
            Col c = Mix(top, bottom, yy / float(oh));
            im.Over(ox + xx, oy + yy, c, bold[size_t(yy) * ow + xx]);
        }
}
} // namespace

Image LogoPicture(int w, int h) {
    Image im(w, h);
    // For h = 100 the upper line gets rows 0 to 67 and the lower one starts at row 67 with 33
    // rows, overlapping by one.
    int h1 = int(h * 0.68f);
    LogoLine(im, "Kairomi", 0, 0, w, h1, Col(1.0f, 0.95f, 0.6f), Col(1.0f, 0.6f, 0.15f), std::max(1, h / 24));
    LogoLine(im, "－Velmareth－", 0, h1 - 1, w, h - h1 + 1, Col(0.9f, 0.97f, 1.0f), Col(0.6f, 0.85f, 1.0f), 1);
    BleedEdges(im, 3);
    return im;
}

// kind counts from 0 while the mesh names count from 1: kind 0 asks for li_01.msh. The mesh must
// already be findable, or the check fails.
Image RockSideView(int kind, int w, int h) {
    std::string name = "li_0" + std::to_string(kind + 1) + ".msh";
    const GMesh* m = FindMesh(name);
    GEN_CHECK(m, "rock mesh missing for its picture");
    Image v = RenderFront(*m, w, h, 1.0f, false, false, Col(0, 0, 0, 0));
    BleedEdges(v, 3);
    return v;
}

namespace {
// Filled by MakeTankTextures and MakeCreatureTextures and read through TextureImage. The four
// single images exist but hold no picture until then.
Image g_rockTexture, g_weedTexture, g_sandTexture, g_glassTexture;
std::map<std::string, Image> g_creatureTextures;
} // namespace

// Knows only the four tank images and what the creature step has added; bg1.dds, for one, gives
// null. The pointers refer to the stored images, so they stay valid as more creatures are added,
// but a later remake changes what they show. For the four tank names the result is never null, so
// it does not tell whether the picture has been made yet.
const Image* TextureImage(const std::string& name) {
    if (name == "rock.dds") return &g_rockTexture;
    if (name == "weed.dds") return &g_weedTexture;
    if (name == "sand.dds") return &g_sandTexture;
    if (name == "glass.dds") return &g_glassTexture;
    auto it = g_creatureTextures.find(name);
    return it == g_creatureTextures.end() ? nullptr : &it->second;
}

// Run this before anything that samples rock, weed, sand or glass through TextureImage. The
// pictures taken from rock meshes are left to MakeRockPictures.
void MakeTankTextures(Output& out) {
    // ---- aqua.dat
    const std::string aqua = "aqua/aqua.dat";
    for (int i = 0; i < 5; ++i) {
        Image bg = BackgroundPicture(i);
        // Opaque has set alpha to 1 throughout, so the flag is false here; pictures with real
        // transparency, such as kk_01 and glass, pass true.
        out.AddTexture(aqua, "bg" + std::to_string(i + 1) + ".dds", EncodeDds(bg, false));
        out.Preview("bg" + std::to_string(i + 1), bg);
    }
    {
        Image kk(512, 512);
        Rng r(77);
        for (int i = 0; i < 60; ++i) {
            float x = r.Range(20, 492), y = r.Range(20, 492), rad = r.Range(4, 16);
            Col c = Mix(Col(0.2f, 0.55f, 0.15f), Col(0.45f, 0.7f, 0.2f), r.Uniform());
            c.a = r.Range(0.4f, 0.8f);
            // Five small discs scattered around one centre give a ragged clump. For rad = 16 it
            // can reach 16 + 11.2 = 27.2 pixels along either axis.
            for (int k = 0; k < 5; ++k) Disc(kk, x + r.Range(-rad, rad), y + r.Range(-rad, rad), rad * r.Range(0.3f, 0.7f), c);
        }
        BleedEdges(kk, 4);
        out.AddTexture(aqua, "kk_01.dds", EncodeDds(kk, true));
        out.Preview("kk_01", kk);
    }
    {
        Image b(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // r is 1 at 14 pixels from the centre, which leaves a 2-pixel margin inside the
                // 32-pixel picture.
                float dx = x + 0.5f - 16, dy = y + 0.5f - 16, r = std::sqrt(dx * dx + dy * dy) / 14.0f;
                // Multiplying by 14 turns the distance to the rim back into pixels, so only the
                // last pixel is softened: 13.5 pixels out gives 0.5.
                float cov = Clamp01((1 - r) * 14);
                // The sixth power keeps the middle nearly black and the rim bright: about 0.09 at
                // r = 0.5, 0.98 at r = 1.
                float ring = std::pow(Clamp01(r), 6.0f) * 0.9f + 0.08f;
                float hl = std::exp(-((dx + 5) * (dx + 5) + (dy + 5) * (dy + 5)) / 8.0f);
                float v = Clamp01(ring + hl * 0.9f);
                float* q = b.At(x, y);
                // Additive: colour is what shows; alpha only gates the alpha test.
                q[0] = v * 0.9f; q[1] = v * 0.97f; q[2] = v; q[3] = 1;
                if (cov <= 0) { q[0] = q[1] = q[2] = 0; q[3] = 0; }
                else { q[0] *= cov; q[1] *= cov; q[2] *= cov; }
            }
        // Stored as straight colours with alpha 255 on the disc.
        Image s(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float* q = b.At(x, y);
                s.Set(x, y, Col(q[0], q[1], q[2], q[3] > 0 ? 1.0f : 0.0f));
                if (q[3] <= 0) { float* t = s.At(x, y); t[0] = t[1] = t[2] = 0; }
            }
        out.AddTexture(aqua, "bub.dds", EncodeDds(s, true));
        out.AddTexture(aqua, "bub2.dds", EncodeDds(s, true));
        out.Preview("bub", s);
        out.Preview("bub2", s);
    }
    {
        Image e(64, 64);
        const Col cols[4] = {Col(0.55f, 0.35f, 0.18f), Col(0.85f, 0.2f, 0.15f), Col(0.3f, 0.65f, 0.2f), Col(0.95f, 0.8f, 0.2f)};
        for (int q = 0; q < 4; ++q) {
            // Each quarter is drawn in its own image so that nothing spills into its neighbour.
            // The crumbs reach from 9 - 6 = 3 to 23 + 6 = 29, inside the 2..30 square kept below.
            Image cell(32, 32);
            Rng r(40 + q);
            for (int k = 0; k < 7; ++k)
                Disc(cell, r.Range(9, 23), r.Range(9, 23), r.Range(3, 6), Mix(cols[q], Col(1, 1, 1), r.Range(0, 0.25f)));
            Disc(cell, 16, 16, 7, cols[q]);
            Disc(cell, 14, 13, 2.2f, Lighter(cols[q]));
            BleedEdges(cell, 3);
            ClearOutside(cell, 2, 2, 30, 30);
            Blit(e, cell, (q % 2) * 32, (q / 2) * 32);
        }
        out.AddTexture(aqua, "es_1a.dds", EncodeDds(e, true));
        out.Preview("es_1a", e);
    }
    // Caustics: domain-warped plane waves with integer wave numbers over the
    // tile and integer frequencies over the 30 frames, so they tile and loop.
    for (int f = 0; f < 30; ++f) {
        Image c(128, 128);
        // Frame 29 is at 29/30, not 1: t = 1 would repeat frame 0 and make the loop stutter.
        float t = f / 30.0f;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float u = x / 128.0f, v = y / 128.0f;
                float wu = u + 0.06f * std::sin(2 * kPi * (2 * v + 1 * t)) + 0.04f * std::sin(2 * kPi * (3 * u - 2 * v + 2 * t));
                float wv = v + 0.06f * std::sin(2 * kPi * (2 * u - 1 * t)) + 0.04f * std::sin(2 * kPi * (u + 3 * v - 1 * t));
                float acc = 0;
                // Each row holds cycles across u, across v and over the loop. Crossing the tile
                // once in u adds 3 whole cycles to the first wave; 2.5 would leave half a cycle of
                // mismatch at the edge.
                const int k[3][3] = {{3, 1, 1}, {-1, 3, -1}, {2, -2, 2}};
                float s1 = 0;
                for (auto& w : k) s1 += std::cos(2 * kPi * (w[0] * wu + w[1] * wv + w[2] * t));
                float s2 = std::cos(2 * kPi * (4 * wu + 2 * wv - 1 * t)) + std::cos(2 * kPi * (-2 * wu + 4 * wv + 1 * t));
                // Thin ridges where the wave sums cross zero.
                acc = std::exp(-s1 * s1 * 14.0f) * 0.95f + std::exp(-s2 * s2 * 18.0f) * 0.5f;
                // Raises the contrast: 0.27 drops to about 0.18. Where both ridges cross, acc can
                // reach 1.45; min keeps the bracket from shrinking there and the clamp below cuts
                // the result to 1.
                acc = acc * acc * (3 - 2 * std::min(acc, 1.0f));
                float vv = Clamp01(acc);
                c.Set(x, y, Col(vv * 0.8f, vv * 0.95f, vv, 1));
            }
        char name[32];
        // The frames are named Caust00.dds to Caust29.dds; the preview keeps the first 7
        // characters, which drops the extension.
        std::snprintf(name, sizeof(name), "Caust%02d.dds", f);
        out.AddTexture(aqua, name, EncodeDds(c, false));
        out.Preview(std::string(name).substr(0, 7), c);
    }
    g_sandTexture = SandPicture(256, 256, 1.0f);
    out.AddTexture(aqua, "sand.dds", EncodeDds(g_sandTexture, false));
    out.Preview("sand", g_sandTexture);
    g_glassTexture = GlassPicture(64, 128);
    out.AddTexture(aqua, "glass.dds", EncodeDds(g_glassTexture, true));
    out.Preview("glass", g_glassTexture);

    // ---- rock.dat (rock and weed now; the side views need the meshes)
    const std::string rock = "rock/rock.dat";
    g_rockTexture = Image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // u and v span 8 noise cells, and each Fbm below gets a period equal to its own span:
            // 4 for the halved patch coordinates, 40 for the pores, 16 for the last shade. Change
            // a factor and its period together to keep the tile seamless.
            float u = x / 256.0f * 8, v = y / 256.0f * 8;
            float n = Fbm(u, v, 101, 5, 8, 8);
            float patch = Fbm(u * 0.5f + 3, v * 0.5f, 102, 3, 4, 4);
            Col c = Mix(Col(0.5f, 0.45f, 0.38f), Col(0.78f, 0.72f, 0.6f), n);
            c = Mix(c, Col(0.62f, 0.38f, 0.62f), Smooth(0.55f, 0.62f, patch) * 0.8f);
            float pore = Fbm(u * 5, v * 5, 103, 2, 40, 40);
            // The edges are given high to low, so the result is 1 below 0.2 and 0 above 0.28: only
            // the lowest noise values become dark pores.
            c = Mix(c, Col(0.22f, 0.18f, 0.15f), Smooth(0.28f, 0.2f, pore) * 0.75f);
            c = Mix(c, Col(0.35f, 0.3f, 0.26f), Smooth(0.5f, 0.3f, Fbm(u * 2, v * 2, 104, 3, 16, 16)) * 0.35f);
            g_rockTexture.Set(x, y, c);
        }
    out.AddTexture(rock, "rock.dds", EncodeDds(g_rockTexture, false));
    out.Preview("rock", g_rockTexture);
    g_weedTexture = Image(128, 128);
    for (int cell = 0; cell < 4; ++cell) {
        Image c(64, 64);
        Rng r(200 + cell);
        if (cell < 2) {
            Col base = cell == 0 ? Col(0.25f, 0.7f, 0.25f) : Col(0.8f, 0.2f, 0.25f);
            for (int i = 0; i < 9; ++i) {
                float x = r.Range(18, 46), bend = r.Range(-10, 10);
                // All blades share the root (32, 61). Their tips stay between x = 8 and 56, clear
                // of the cell's edge.
                Seg(c, 32, 61, x + bend, r.Range(8, 20), r.Range(1.6f, 3.0f), Mix(base, Col(1, 1, 0.6f), r.Range(0, 0.3f)));
            }
        } else if (cell == 2) {
            for (int i = 0; i < 7; ++i) {
                float x = r.Range(12, 52), y = r.Range(14, 40);
                Seg(c, x, 62, x, y, 1.5f, Col(0.85f, 0.75f, 0.65f));
                Disc(c, x, y, r.Range(3.5f, 6), Col(0.95f, 0.7f, 0.8f));
                Disc(c, x, y, 2, Col(0.6f, 0.3f, 0.4f));
            }
        } else {
            for (int i = 0; i < 14; ++i) {
                // The angles open a fan over the upper half; the twigs reach at most 28 pixels
                // sideways and 50 up.
                float a = r.Range(0.3f, 2.8f);
                Seg(c, 32, 62, 32 + std::cos(a) * 28, 62 - std::sin(a) * 50, 1.2f, Col(0.5f, 0.45f, 0.15f));
            }
        }
        BleedEdges(c, 4);
        // Each cell keeps a 1-pixel border, so neighbouring plants on the sheet do not touch. Cell
        // 3 then lands at (64, 64).
        ClearOutside(c, 1, 1, 63, 63);
        Blit(g_weedTexture, c, (cell % 2) * 64, (cell / 2) * 64);
    }
    out.AddTexture(rock, "weed.dds", EncodeDds(g_weedTexture, true));
    out.Preview("weed", g_weedTexture);
}

void MakeRockPictures(Output& out) {
    for (int k = 0; k < 3; ++k) {
        Image lb(512, 512);
        const GMesh* m = FindMesh("li_0" + std::to_string(k + 1) + ".msh");
        GEN_CHECK(m, "rock mesh missing");
        // 508 pixels placed at (2, 2) leave a 2-pixel border on all four sides of the 512 picture.
        Image v = RenderFront(*m, 508, 508, 0.0f, true, false, Col(0, 0, 0, 0));
        Blit(lb, v, 2, 2);
        BleedEdges(lb, 3);
        std::string name = "lb_" + std::to_string(k + 1);
        out.AddTexture("rock/rock.dat", name + ".dds", EncodeDds(lb, true));
        out.Preview(name, lb);
    }
}

void MakeCreatureTextures(Output& out) {
    const std::string pack = "fish/fish.dat";
    // Stores a copy for TextureImage besides packing the picture. The name must end in a
    // four-character extension, because the preview name is cut by that much.
    auto add = [&](const std::string& name, const Image& im) {
        g_creatureTextures[name] = im;
        out.AddTexture(pack, name, EncodeDds(im, true));
        out.Preview(name.substr(0, name.size() - 4), im);
    };
    const int sp[7] = {0, 1, 2, 3, 4, 5, 6};
    // The three arrays run in parallel and the numbers in the names have gaps: position 3 is
    // species 3 but body04 and fin04.
    const char* bodyNames[7] = {"body00", "body01", "body02", "body04", "body06", "body07", "body08"};
    const char* finNames[7] = {"fin00", "fin01", "fin02", "fin04", "fin06", "fin07", "fin08s"};
    for (int i = 0; i < 7; ++i) {
        const FishShape& f = ShapeOf(sp[i]);
        Image b(256, 128);
        // The picture's height stands for twice finHalf, so v = 0 is +finHalf, v = 0.5 the middle
        // line and v = 1 -finHalf.
        float htot = 2 * f.finHalf;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int j = 0; j < 2; ++j)
                    for (int k = 0; k < 2; ++k) {
                        // Four samples per pixel, at a quarter and three quarters each way, are
                        // averaged to smooth markings and outline. Colour is averaged without
                        // regard to alpha, so what FishSkin returns for clear samples also tints
                        // the edge pixels.
                        float u = (x + 0.25f + 0.5f * k) / 256.0f, v = (y + 0.25f + 0.5f * j) / 128.0f;
                        Col c = FishSkin(sp[i], u, (0.5f - v) * htot);
                        acc[0] += c.r; acc[1] += c.g; acc[2] += c.b; acc[3] += c.a;
                    }
                b.Set(x, y, Col(acc[0] / 4, acc[1] / 4, acc[2] / 4, acc[3] / 4));
            }
        add(std::string(bodyNames[i]) + ".dds", b);
        Image fin(128, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                float fy = 1 - 2 * (y + 0.5f) / 64.0f;
                // Both halves get pixel centres from 0 to 1: x = 64 gives 0.5 / 64, just as x = 0
                // does on the left.
                Col c = x < 64 ? PectoralFin(sp[i], (x + 0.5f) / 64.0f, fy) : CaudalFin(sp[i], (x - 63.5f) / 64.0f, fy);
                fin.Set(x, y, c);
            }
        add(std::string(finNames[i]) + ".dds", fin);
        if (i == 6) add("fin08u.dds", fin);
    }
    // Anemone: column and disc left (opaque), tentacles right.
    {
        Image a(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float v = (y + 0.5f) / 128.0f;
                if (x < 64) {
                    float lines = 0.5f + 0.5f * std::sin(x * 1.7f);
                    Col c = Mix(Col(0.68f, 0.62f, 0.54f), Col(0.55f, 0.5f, 0.44f), lines * 0.5f);
                    c = Mix(c, Col(0.42f, 0.28f, 0.18f), Smooth(0.66f, 0.76f, v));
                    if (v > 0.9f) c = Mix(c, Col(0.3f, 0.18f, 0.12f), 0.5f);
                    a.Set(x, y, c);
                } else {
                    Col c = Mix(Col(0.92f, 0.85f, 0.66f), Col(0.78f, 0.58f, 0.9f), Smooth(0.65f, 0.95f, v));
                    // Alpha swings between 200 and 230 of 255 in stripes along x, so the tentacles
                    // stay slightly see-through.
                    c.a = (200 + 30 * (0.5f + 0.5f * std::sin(x * 0.9f))) / 255.0f;
                    a.Set(x, y, c);
                }
            }
        add("anem.dds", a);
    }
    // Moon jelly: additive, so black shows nothing.
    {
        Image j(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
                // r is 1 at 0.4 of the picture's width, and the bell ends at 1.05, or 0.42 from
                // the centre.
                float dx = u - 0.5f, dy = v - 0.5f, r = std::sqrt(dx * dx + dy * dy) / 0.4f, a = std::atan2(dy, dx);
                Col c(0, 0, 0, 1);
                if (r < 1.05f) {
                    float b = 0.25f + 0.12f * (0.5f + 0.5f * std::cos(a * 16)) * r + 0.08f * Smooth(0.85f, 1.0f, r);
                    c = Col(b * 0.85f, b * 0.92f, b);
                    for (int g = 0; g < 4; ++g) {
                        float ga = kPi / 4 + g * kPi / 2;
                        float gx = 0.5f + 0.17f * std::cos(ga), gy = 0.5f + 0.17f * std::sin(ga);
                        float gr = std::sqrt((u - gx) * (u - gx) + (v - gy) * (v - gy));
                        // The first factor draws a circle of radius 0.055, fading out 0.02 to
                        // either side. The second is 0 on the side facing the bell's centre, which
                        // opens each circle into a horseshoe.
                        float ring = Smooth(0.02f, 0.0f, std::fabs(gr - 0.055f)) * Smooth(-0.2f, 0.3f, std::cos(std::atan2(v - gy, u - gx) - ga));
                        c = Mix(c, Col(0.62f, 0.48f, 0.72f), ring);
                    }
                    // Fades to black between 0.98 and 1.05; as the picture is added to the scene,
                    // the bell then ends without a hard rim.
                    c = Scale(c, Smooth(1.05f, 0.98f, r));
                }
                // This corner and the one below lie at least 0.438 from the centre, beyond the
                // bell's 0.42, so the patches never cut into it. Enlarging either needs that
                // checked again.
                if (u < 0.2f && v > 0.82f) c = Col(0.42f, 0.36f, 0.5f) ; // oral arms
                if (u < 0.2f && v < 0.18f) c = Scale(Col(0.6f, 0.65f, 0.72f), 0.5f + 0.5f * (1 - v / 0.18f)); // fringe
                j.Set(x, y, c);
            }
        add("jelly.dds", j);
    }
    // Sea slug mantle seen from above, gill and rhinophore strip, foot, shell.
    {
        Image s(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
                float ex = (u - 0.5f) / 0.4f, ez = (v - 0.5f) / 0.45f, e = std::sqrt(ex * ex + ez * ez);
                Col c = Mix(Col(0.99f, 0.99f, 0.98f), Col(0.9f, 0.9f, 0.92f), Smooth(0.3f, 0.9f, e));
                // The orange margin starts at e = 0.955 and carries on into the corners outside
                // the ellipse, so sampling slightly past the edge still finds orange.
                c = Mix(c, Col(1.0f, 0.72f, 0.15f), Smooth(0.955f, 0.975f, e));
                s.Set(x, y, c);
            }
        add("slug.dds", s);
        Image g(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) g.Set(x, y, Mix(Col(1, 1, 1), Col(1.0f, 0.55f, 0.1f), Smooth(0.6f, 0.9f, (y + 0.5f) / 128)));
        add("slugx.dds", g);
        Image f(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
                float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) / 0.45f;
                float n = Fbm(u * 12, v * 12, 71, 3);
                Col c = Mix(Col(0.86f, 0.84f, 0.78f), Col(0.6f, 0.56f, 0.5f), Smooth(0.6f, 1.0f, r) * (0.4f + 0.8f * n));
                f.Set(x, y, c);
            }
        add("foot.dds", f);
        Image sh(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
                // Whole numbers of ribs in u and v (12 and 3) make the slanted pattern meet itself
                // at opposite edges.
                float rib = 0.5f + 0.5f * std::sin(2 * kPi * (u * 12 + v * 3));
                Col c = Mix(Col(0.16f, 0.11f, 0.08f), Col(0.45f, 0.35f, 0.25f), rib * 0.6f);
                // The greenish band rises from 0.72, is full between 0.8 and 0.86, then falls; the
                // flat pale colour below replaces everything from 0.88 on.
                c = Mix(c, Col(0.55f, 0.65f, 0.58f), Smooth(0.72f, 0.8f, v) * (1 - Smooth(0.86f, 0.9f, v)));
                if (v > 0.88f) c = Col(0.82f, 0.8f, 0.74f);
                sh.Set(x, y, c);
            }
        add("shell.dds", sh);
    }
}

} // namespace gen
