// A small software rasteriser: meshes seen from the front (orthographic,
// looking along +z), for the rock pictures of the tank setup and the
// previews of every mesh.
#include "tools/make_sample_data/mesh_build.h"

#include <algorithm>

namespace gen {

namespace {

// Bilinear lookup that wraps at the edges. Texel colours are summed as already multiplied by alpha
// and divided by it at the end, so halfway between opaque red and a clear texel the result is
// still full red, with alpha 0.5.
Col Sample(const Image* tex, float u, float v) {
    if (!tex || tex->w == 0) return Col(1, 1, 1, 1);
    // Texel centres lie at half positions: in a texture 4 wide, u = 0.125 gives x = 0, exactly the
    // first texel.
    float x = u * tex->w - 0.5f, y = v * tex->h - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // The second modulo is for negative positions, where % keeps the sign: -1 in a width
            // of 4 becomes 3.
            int xx = ((x0 + i) % tex->w + tex->w) % tex->w, yy = ((y0 + j) % tex->h + tex->h) % tex->h;
            const float* q = tex->At(xx, yy);
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            for (int k = 0; k < 4; ++k) acc[k] += (k < 3 && q[3] <= 0 ? 0 : q[k]) * w;
        }
    if (acc[3] <= 1e-6f) return Col(0, 0, 0, 0);
    return Col(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]);
}

} // namespace

// Draws at twice the size and scales down at the end to smooth edges. margin is in pixels of the
// final picture. With stretch the mesh fills both directions; without it, it keeps its
// proportions.
Image RenderFront(const GMesh& m, int w, int h, float margin, bool stretch, bool lit, Col background) {
    const int ss = 2;
    int W = w * ss, H = h * ss;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const GVertex& v : m.v) {
        x0 = std::min(x0, v.p.x); x1 = std::max(x1, v.p.x);
        y0 = std::min(y0, v.p.y); y1 = std::max(y1, v.p.y);
    }
    float aw = W - 2 * margin * ss, ah = H - 2 * margin * ss;
    // The lower bound keeps a mesh that is flat in x or y from dividing by zero.
    float sx = aw / std::max(1e-6f, x1 - x0), sy = ah / std::max(1e-6f, y1 - y0);
    if (!stretch) sx = sy = std::min(sx, sy);
    // Centres the mesh. For w = h = 256 and margin 8, W is 512 and aw 480; a mesh 2 wide and 1
    // high gets scale 240, ox = 16 and oy = 136.
    float ox = (W - (x1 - x0) * sx) / 2, oy = (H - (y1 - y0) * sy) / 2;
    Image big(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) big.Set(x, y, background);
    // Smaller z is nearer; the huge start value lets the first pixel through.
    std::vector<float> depth(size_t(W) * H, 1e30f);
    V3 light = Norm(V3(0.3f, 0.8f, -0.6f));
    // Opaque subsets first with depth writes, then the blended ones.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t s = 0; s < m.subsets.size(); ++s) {
            bool blended = m.subsets[s].mat.diffuse[3] < 1 || (s > 0 && m.name.rfind("li_", 0) == 0) ||
                           (m.name.rfind("fn", 0) == 0) || m.name.rfind("kr", 0) == 0;
            if (blended == (pass == 1)) order.push_back(int(s));
        }
    for (int s : order) {
        const GSubset& sub = m.subsets[s];
        const Image* tex = TextureImage(sub.tex);
        bool additive = m.name.rfind("kr", 0) == 0;
        // Wider than the sorting test above: any subset after the first is blended too. Blended
        // subsets are tested against depth but don't write it, so they never hide what is drawn
        // later.
        bool blend = sub.mat.diffuse[3] < 1 || (s > 0) || m.name.rfind("fn", 0) == 0 || additive;
        std::vector<uint16_t> tri = StripTriangles(sub.strip, m.v);
        for (size_t i = 0; i < tri.size(); i += 3) {
            const GVertex* v[3] = {&m.v[tri[i]], &m.v[tri[i + 1]], &m.v[tri[i + 2]]};
            V3 n = Cross(v[1]->p - v[0]->p, v[2]->p - v[1]->p);
            if (n.z >= 0) continue; // faces away from a viewer looking along +z
            float px[3], py[3];
            for (int k = 0; k < 3; ++k) {
                px[k] = ox + (v[k]->p.x - x0) * sx;
                // Mesh y points up while image rows run down, hence the flip.
                py[k] = H - (oy + (v[k]->p.y - y0) * sy);
            }
            // Twice the signed area. The weights below are divided by it, so its sign cancels and
            // they are positive inside the triangle for either winding.
            float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
            if (std::fabs(area) < 1e-9f) continue;
            // Clamped to the picture, since depth is indexed without a further check.
            int bx0 = std::max(0, int(std::floor(std::min({px[0], px[1], px[2]})))),
                bx1 = std::min(W - 1, int(std::ceil(std::max({px[0], px[1], px[2]})))),
                by0 = std::max(0, int(std::floor(std::min({py[0], py[1], py[2]})))),
                by1 = std::min(H - 1, int(std::ceil(std::max({py[0], py[1], py[2]}))));
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x) {
                    float cx = x + 0.5f, cy = y + 0.5f;
                    // Each weight belongs to the corner opposite its sub-triangle, and the three
                    // add up to 1. Without perspective they interpolate z, texture position and
                    // normal directly.
                    float w0 = ((px[1] - cx) * (py[2] - cy) - (px[2] - cx) * (py[1] - cy)) / area;
                    float w1 = ((px[2] - cx) * (py[0] - cy) - (px[0] - cx) * (py[2] - cy)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    float z = w0 * v[0]->p.z + w1 * v[1]->p.z + w2 * v[2]->p.z;
                    size_t di = size_t(y) * W + x;
                    // Equal depth passes, so a later subset on the same surface still shows.
                    if (z > depth[di]) continue;
                    float u = w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u, vv = w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v;
                    Col c = Sample(tex, u, vv);
                    if (m.coloured) {
                        // Interpolates one byte of the packed vertex colour: red at bit 16, green
                        // at 8, blue at 0. The top byte is not used.
                        auto ch = [&](int sh) {
                            return (w0 * ((v[0]->colour >> sh) & 255) + w1 * ((v[1]->colour >> sh) & 255) +
                                    w2 * ((v[2]->colour >> sh) & 255)) / 255.0f;
                        };
                        c.r *= ch(16); c.g *= ch(8); c.b *= ch(0);
                    }
                    if (lit) {
                        // A weighted sum of unit normals is shorter than one, so it is normalised
                        // again before the dot product.
                        V3 nn = Norm(v[0]->n * w0 + v[1]->n * w1 + v[2]->n * w2);
                        // Brightness runs from 0.55 for surfaces turned away from the light to 1
                        // for those facing it.
                        float l = 0.55f + 0.45f * std::max(0.0f, Dot(nn, light));
                        c = Scale(c, l);
                    }
                    c.r *= sub.mat.diffuse[0]; c.g *= sub.mat.diffuse[1]; c.b *= sub.mat.diffuse[2];
                    c.a *= sub.mat.diffuse[3];
                    if (!blend) {
                        // Fully clear pixels leave colour and depth alone, so whatever lies behind
                        // shows through; any other alpha becomes opaque.
                        if (c.a <= 0) continue;
                        c.a = 1;
                        depth[di] = z;
                        big.Set(x, y, c);
                    } else if (additive) {
                        float* q = big.At(x, y);
                        // An empty pixel may still carry a colour, which must not be added to the
                        // glow.
                        if (q[3] <= 0) { q[0] = q[1] = q[2] = 0; }
                        q[0] = std::min(1.0f, q[0] + c.r); q[1] = std::min(1.0f, q[1] + c.g); q[2] = std::min(1.0f, q[2] + c.b);
                        // Alpha follows the brightest channel, so the glow shows on a clear
                        // background too: 0.4 gives 0.6, and anything from about 0.67 up is
                        // opaque.
                        q[3] = std::max(q[3], std::min(1.0f, std::max({c.r, c.g, c.b}) * 1.5f));
                    } else {
                        big.Over(x, y, c);
                    }
                }
        }
    }
    return Resample(big, w, h);
}

namespace {

int Faces(const GMesh& m) {
    size_t n = 0;
    for (const GSubset& s : m.subsets) n += StripTriangles(s.strip, m.v).size() / 3;
    return int(n);
}

enum PreviewView { kFromFront, kFromLeft, kIntoTheTank, kUnderTheSurface };

// The mesh turned for a view along +z: from its left side (a rotation about
// y), or, for the tank and its ground, scaled to the world's proportions
// (twice as wide and deep) and seen from the front, 25 degrees to the side
// and 30 degrees above (the floor and the far side wall's inside show) or 20
// degrees below (the water surface from under it). Rotations and positive
// scales keep every face's winding.
GMesh Viewed(const GMesh& m, PreviewView view) {
    GMesh turned = m;
    if (view == kFromFront) return turned;
    const float yaw = kPi + 25 * kPi / 180, pitch = (view == kUnderTheSurface ? 20 : -30) * kPi / 180;
    auto turn = [&](V3 p, bool normal) {
        if (view == kFromLeft) return V3(-p.z, p.y, p.x);
        if (!normal) p = V3(p.x * 2, p.y, p.z * 2);
        else p = Norm(V3(p.x / 2, p.y, p.z / 2));
        V3 q(p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw));
        return V3(q.x, q.y * std::cos(pitch) - q.z * std::sin(pitch), q.y * std::sin(pitch) + q.z * std::cos(pitch));
    };
    for (GVertex& v : turned.v) {
        v.p = turn(v.p, false);
        v.n = turn(v.n, true);
    }
    return turned;
}

// The mesh as it was before its triangle budget (left) and as it is (right),
// each with its triangle count below.
Image BeforeAndAfter(const GMesh* before, const GMesh& after, PreviewView view) {
    const Col background(0.12f, 0.18f, 0.28f, 1);
    Image im(512, 280);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) im.Set(x, y, background);
    TextStyle st;
    st.size = 14;
    st.align = kCentre;
    const GMesh* meshes[2] = {before, &after};
    const char* labels[2] = {"before: ", "after: "};
    for (int k = 0; k < 2; ++k) {
        if (!meshes[k]) continue;
        const GMesh shown = Viewed(*meshes[k], view);
        Blit(im, RenderFront(shown, 256, 256, 8, false, true, background), 256 * k, 0);
        DrawTextIn(im, 256 * k, 256, 256, 22, labels[k] + std::to_string(Faces(*meshes[k])) + " triangles", st);
    }
    return im;
}

}  // namespace

void MakeMeshPreviews(Output& out) {
    // The denser meshes the budget replaced, made again for the comparison;
    // the budgeted ones stay the registry's.
    const std::vector<GMesh> budgeted = Meshes();
    SetMeshDetail(kDetailReference);
    Output scratch;
    MakeMeshes(scratch);
    const std::vector<GMesh> reference = Meshes();
    SetMeshDetail(kDetailBudget);
    Meshes() = budgeted;
    for (const GMesh& m : budgeted) {
        const GMesh* before = nullptr;
        for (const GMesh& r : reference)
            if (r.name == m.name) before = &r;
        std::string base = "mesh_" + m.name.substr(0, m.name.find('.'));
        // The tank and its ground are flat from the front: seen into the tank.
        const bool tank = m.name == "aqua.msh" || m.name == "ground.msh";
        out.Preview(base, BeforeAndAfter(before, m, tank ? kIntoTheTank : kFromFront));
        if (m.name == "aqua.msh") out.Preview(base + "_below", BeforeAndAfter(before, m, kUnderTheSurface));
        // Fish, fins and creatures also from their left side.
        if (m.name[0] == 'f' || m.name[0] == 'u' || m.name[0] == 'k' || m.name[0] == 'i')
            out.Preview(base + "_side", BeforeAndAfter(before, m, kFromLeft));
    }
}

} // namespace gen
