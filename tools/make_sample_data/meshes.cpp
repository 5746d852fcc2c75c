// Every mesh of the data folder: fish bodies (.fh), fins and invertebrate key
// meshes, the tank, its ground, the rocks (.msh), and the collision hulls (.x).
#include "tools/make_sample_data/mesh_build.h"

#include "media/mesh_writer.h"

#include <algorithm>

namespace gen {

// ------------------------------------------------------------------ strips
namespace {

// The cross product of two successive edges is twice the triangle's area long, so this also
// catches triangles with three different indices that share a position or lie on a line, as at the
// poles of a grid. When two indices are equal it returns before *n is written.
bool Degenerate(const std::vector<GVertex>& v, uint16_t a, uint16_t b, uint16_t c, V3* n = nullptr) {
    if (a == b || b == c || a == c) return true;
    V3 fn = Cross(v[b].p - v[a].p, v[c].p - v[b].p);
    if (n) *n = fn;
    return Len(fn) < 1e-10f;
}

// Joins a strip part to what dst already holds through repeated indices, so that one strip can
// carry rows that do not touch. An empty part changes nothing, and the first part is taken over as
// it is.
void AppendStrip(std::vector<uint16_t>& dst, const std::vector<uint16_t>& part) {
    if (part.empty()) return;
    if (dst.empty()) {
        dst = part;
        return;
    }
    dst.push_back(dst.back());
    dst.push_back(part[0]);
    // AddGrid's parts have an even count. With 4 entries in dst the two pushes make 6 and this one
    // makes 7, so part[0] sits at index 6 and the part's first triangle starts on an even place.
    // On an odd place the whole part would be wound the other way and be culled from the side that
    // must be seen.
    if ((dst.size() - 1) % 2 == 1) dst.push_back(part[0]); // keep the part's first triangle even
    dst.insert(dst.end(), part.begin() + 1, part.end());
}

} // namespace

namespace {
// Read through Detail while a mesh is being built, so a change affects only meshes made
// afterwards; those already in Meshes() keep their counts.
MeshDetail g_detail = kDetailBudget;
}  // namespace

void SetMeshDetail(MeshDetail d) { g_detail = d; }
int Detail(int budget, int reference) { return g_detail == kDetailBudget ? budget : reference; }

// Returns three indices per triangle with one consistent winding. AddGrid works on this list
// rather than on the strip for its vote, its facing test and its normals, so the joins between
// rows do not count there. A strip of fewer than three entries gives an empty list.
std::vector<uint16_t> StripTriangles(const std::vector<uint16_t>& s, const std::vector<GVertex>& v) {
    std::vector<uint16_t> t;
    for (size_t k = 0; k + 2 < s.size(); ++k) {
        uint16_t a = s[k], b = s[k + 1], c = s[k + 2];
        // The winding alternates along a strip, so the first two indices of an odd triangle are
        // exchanged: strip 0 1 2 3 gives 0 1 2 and then 2 1 3, both turning the same way.
        if (k % 2) std::swap(a, b);
        if (Degenerate(v, a, b, c)) continue;
        t.push_back(a); t.push_back(b); t.push_back(c);
    }
    return t;
}

// Vertices come first, then a trial strip whose triangles vote on the winding, then the final
// strip, whose triangles are tested one by one and give the normals. The strip is appended after
// that test. A caller may therefore run its rows and columns in either direction, but the grid
// must have one consistent side as facing describes it.
void AddGrid(GMesh& m, int s, int rows, int cols, bool wrap, const GridFn& f, const FacingFn& facing,
             bool doubleSided, bool smooth) {
    GEN_CHECK(rows >= 2 && cols >= 2, m.name + ": grid too small");
    GEN_CHECK(int(m.subsets.size()) > s, m.name + ": no such subset");
    size_t base = m.v.size();
    // Indices are 16 bits wide and count from the start of the whole mesh, not of this part, so
    // the limit covers what earlier parts added and the back copy still to come.
    GEN_CHECK(base + size_t(rows) * cols * (doubleSided ? 2 : 1) < 65536, m.name + ": too many vertices");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) m.v.push_back(f(r, c));
    // A wrapped grid walks one column more than it has, and the modulo in idx brings that column
    // back to 0: with 12 columns, column 12 is column 0 again. The seam then shares its vertices,
    // normals and texture coordinates. A part that needs its own u at the seam passes wrap false
    // and repeats the column itself.
    int span = wrap ? cols + 1 : cols;
    auto idx = [&](int r, int c) { return uint16_t(base + size_t(r) * cols + (c % cols)); };
    // Zigzags between row r and the next one, giving two entries per column. Exchanging the two
    // rows with flip turns every triangle of the row over without moving a vertex.
    auto rowStrip = [&](int r, bool flip) {
        std::vector<uint16_t> st;
        for (int c = 0; c < span; ++c) {
            uint16_t a = idx(r, c), b = idx(r + 1, c);
            if (flip) std::swap(a, b);
            st.push_back(a); st.push_back(b);
        }
        return st;
    };
    auto partStrip = [&](bool flip) {
        std::vector<uint16_t> all;
        for (int r = 0; r + 1 < rows; ++r) AppendStrip(all, rowStrip(r, flip));
        return all;
    };
    // Orientation by vote against the facing, then every triangle must agree.
    double vote = 0;
    {
        std::vector<uint16_t> st = partStrip(false);
        std::vector<uint16_t> tri = StripTriangles(st, m.v);
        for (size_t i = 0; i < tri.size(); i += 3) {
            V3 a = m.v[tri[i]].p, b = m.v[tri[i + 1]].p, c = m.v[tri[i + 2]].p;
            V3 n = Cross(b - a, c - b);
            // Both vectors are normalised, so a triangle counts by how well it agrees and not by
            // its size; a few large ones cannot outvote the rest.
            vote += Dot(Norm(n), Norm(facing((a + b + c) * (1.0f / 3))));
        }
    }
    // The grid is turned as a whole or not at all. A grid whose triangles disagree among
    // themselves cannot be mended here and fails in the loop below.
    bool flip = vote < 0;
    std::vector<uint16_t> part = partStrip(flip);
    std::vector<uint16_t> tri = StripTriangles(part, m.v);
    GEN_CHECK(!tri.empty(), m.name + ": grid without triangles");
    // Indexed from 0 within this part, hence the subtraction of base below; earlier parts of the
    // mesh keep the normals they have.
    std::vector<V3> acc(size_t(rows) * cols);
    for (size_t i = 0; i < tri.size(); i += 3) {
        V3 a = m.v[tri[i]].p, b = m.v[tri[i + 1]].p, c = m.v[tri[i + 2]].p;
        V3 n = Cross(b - a, c - b);
        V3 want = facing((a + b + c) * (1.0f / 3));
        // Zero fails as well: a triangle seen exactly edge-on from the wanted side is not
        // accepted.
        if (Dot(Norm(n), Norm(want)) <= 0)
            Fail(m.name + ": a triangle faces away from the side that must be seen at " + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z) + " n " + std::to_string(Norm(n).x) + "," + std::to_string(Norm(n).y) + "," + std::to_string(Norm(n).z) + " idx " + std::to_string(tri[i]-base) + " " + std::to_string(tri[i+1]-base) + " " + std::to_string(tri[i+2]-base) + " flip " + std::to_string(flip));
        // n is left unnormalised on purpose: its length is twice the triangle's area, which is
        // what gives large faces more weight in the vertex normal.
        for (int k = 0; k < 3; ++k) acc[tri[i + k] - base] = acc[tri[i + k] - base] + n;
    }
    for (size_t i = 0; i < acc.size(); ++i) {
        GVertex& gv = m.v[base + i];
        // A vertex touched only by dropped triangles, as some copies of a pole are, or one whose
        // face normals cancel, has no usable sum and takes the facing at its own position. With
        // smooth false, a normal that f supplied is kept if it is not zero.
        if (smooth || Len(gv.n) < 1e-6f) gv.n = Len(acc[i]) > 1e-12f ? Norm(acc[i]) : Norm(facing(gv.p));
    }
    AppendStrip(m.subsets[s].strip, part);
    // The back needs its own vertices because a vertex holds one normal. Positions, colours and
    // texture coordinates are copied after the front normals are final, so the negated ones match
    // them exactly.
    if (doubleSided) {
        size_t back = m.v.size();
        for (size_t i = 0; i < size_t(rows) * cols; ++i) {
            GVertex gv = m.v[base + i];
            gv.n = -gv.n;
            m.v.push_back(gv);
        }
        std::vector<uint16_t> bp;
        for (int r = 0; r + 1 < rows; ++r) {
            std::vector<uint16_t> st;
            for (int c = 0; c < span; ++c) {
                uint16_t a = uint16_t(back + size_t(r) * cols + (c % cols)), b = uint16_t(back + size_t(r + 1) * cols + (c % cols));
                // The test is the reverse of the one in rowStrip, so the back is wound opposite to
                // the front whichever way the vote went.
                if (!flip) std::swap(a, b);
                st.push_back(a); st.push_back(b);
            }
            AppendStrip(bp, st);
        }
        std::vector<uint16_t> bt = StripTriangles(bp, m.v);
        for (size_t i = 0; i < bt.size(); i += 3) {
            V3 a = m.v[bt[i]].p, b = m.v[bt[i + 1]].p, c = m.v[bt[i + 2]].p;
            if (Dot(Norm(Cross(b - a, c - b)), Norm(facing((a + b + c) * (1.0f / 3)))) >= 0)
                Fail(m.name + ": a back face faces the front");
        }
        AppendStrip(m.subsets[s].strip, bp);
    }
}

// WriteFishBody and WriteMsh add a copy of each mesh once its file has been built, and MakeMeshes
// empties the list at its start. Collision hulls written by WriteX do not appear here.
std::vector<GMesh>& Meshes() {
    static std::vector<GMesh> all;
    return all;
}
// Returns the first mesh of that name, or null. The pointer leads into the vector of Meshes(), so
// it holds only until the next mesh is added or the list is cleared.
const GMesh* FindMesh(const std::string& name) {
    for (const GMesh& m : Meshes())
        if (m.name == name) return &m;
    return nullptr;
}

// ------------------------------------------------------------------ world shapes
namespace {

GMaterial Lit() { return GMaterial(); }
// Raises ambient from the default 0.6 to 1 in all four channels and leaves diffuse at 1. The fish
// bodies and fins use Lit instead.
GMaterial White() {
    GMaterial m;
    for (int i = 0; i < 4; ++i) m.ambient[i] = 1;
    return m;
}

// Leaves the normal at its default; AddGrid fills it in from the faces around the vertex.
GVertex Vtx(V3 p, float u, float v, uint32_t colour = 0xffffffff) {
    GVertex g;
    g.p = p; g.u = u; g.v = v; g.colour = colour;
    return g;
}

// Packs an opaque colour with alpha in the top byte. The products are clamped before rounding, so
// a bright s cannot spill into the neighbouring channel: s 0.5 gives 128 per channel, 0xff808080.
uint32_t Grey(float s, float r = 1, float g = 1, float b = 1) {
    auto c = [](float x) { return uint32_t(std::lround(Clamp01(x) * 255)); };
    return 0xff000000u | c(s * r) << 16 | c(s * g) << 8 | c(s * b);
}

// Sand floor height (world y) at world (x, z).
float FloorY(float xw, float zw) {
    // The tank's floor, the caustics layer over it and the collision ground all take their heights
    // from here, so a change moves the three together.
    float n = ValueNoise(xw * 3.1f + 10, zw * 3.1f + 4, 91) - 0.5f;
    return -0.345f + 0.016f * n + 0.045f * Smooth(0.5f, 0.75f, zw);
}

// Rock heights in model units. Kind 0 is the reef over the whole floor.
float ReefHeight(float x, float z) {
    // Shared by the drawn reef, the places of its tufts and the collision hull. A height changed
    // in one of them alone would leave tufts floating or the hull off the rock.
    float back = Smooth(-0.34f, -0.1f, z);
    float corner = Smooth(0.28f, 0.47f, std::fabs(x)) * Smooth(-0.5f, -0.15f, z);
    float n = Fbm(x * 6 + 3, z * 6 + 1, 17, 4);
    // The larger of the two is taken, not their sum, so the back corners, where both shapes
    // overlap, do not rise to double height.
    float tall = std::max(back * (0.55f + 0.5f * n), corner * (0.5f + 0.4f * n));
    float rubble = 0.02f * Fbm(x * 14, z * 14, 23, 3);
    return -0.02f + 0.2f * tall + rubble;
}

// Returns a point on the boulder for a direction round it and an angle down from its top, with y
// never below base. RockMesh and RockHulls both sample it, at different densities, which keeps
// hull and drawn rock in the same shape.
V3 BoulderPoint(int kind, float theta, float phi) {
    // phi 0 = top .. pi/2 = equator .. further = under the rock toward the base
    float wdt = kind == 1 ? 0.225f : 0.2f, hgt = kind == 1 ? 0.27f : 0.3f, base = -0.05f;
    // At phi 0 this is 0, so every theta reads the same noise and the whole pole row falls on one
    // point. Since n also scales the height, noise that varied there would tear the top into
    // points of different heights.
    float ring = std::sin(std::min(phi, kPi / 2)); // noise varies round the rock only away from the top
    float n = Fbm(std::cos(theta) * 2 * ring + 5 + kind, std::sin(theta) * 2 * ring + phi * 1.5f, 40 + kind, 4) - 0.5f;
    float lump = kind == 1 ? 0.12f * std::cos(2 * theta + 0.7f) : 0.1f * std::cos(3 * theta);
    float r = 1 + 0.35f * n + lump;
    float sp = std::sin(std::min(phi, kPi / 2)), cp = std::cos(std::min(phi, kPi / 2));
    float x = wdt * r * sp * std::cos(theta), z = wdt * r * sp * std::sin(theta) * 0.85f;
    float y = base + hgt * cp * (1 + 0.2f * n);
    if (phi > kPi / 2) { // underside toward the centre of the base
        // k goes from 0 at the equator to 1 at phi pi, drawing the outline in to a flat underside:
        // at three quarters of pi, k is 0.5 and the ring has half its width. The last row closes
        // to a point.
        float k = Clamp01((phi - kPi / 2) / (kPi / 2));
        x *= 1 - k; z *= 1 - k; y = base;
    }
    if (kind == 2) { x += 0.05f * (y - base) * std::cos(theta * 0 + 1); }
    return V3(x, std::max(y, base), z);
}

uint32_t RockShade(V3 p, float base, float top, int seed) {
    // The lower bound on the divisor keeps a range of no height from dividing by zero.
    float h = Clamp01((p.y - base) / std::max(1e-3f, top - base));
    float n = Fbm(p.x * 9 + seed, p.z * 9 + p.y * 5, 60 + seed, 3);
    // The square root lets the dark foot brighten quickly: a quarter of the way up, h 0.25 already
    // gives 0.45 + 0.45 x 0.5 = 0.675 before the noise, where a straight ramp would give 0.5625.
    float s = 0.45f + 0.45f * std::sqrt(h) + 0.25f * (n - 0.5f);
    return Grey(s, 1.0f, 0.97f, 0.95f);
}

// ------------------------------------------------------------------ fish
struct FishFile { int species; const char* body; const char* fin; const char* bodyTex; };
// Species and file numbers part ways from species 3 on, which uses the files numbered 04, so
// neither can be derived from the other. MakeMeshes cuts characters 2 and 3 out of the body name
// to form the fin texture, so fh04.fh leads to fin04.dds and a new name must keep that form.
const FishFile kFish[7] = {{0, "fh00.fh", "fn00.msh", "body00.dds"}, {1, "fh01.fh", "fn01.msh", "body01.dds"},
                           {2, "fh02.fh", "fn02.msh", "body02.dds"}, {3, "fh04.fh", "fn04.msh", "body04.dds"},
                           {4, "fh06.fh", "fn06.msh", "body06.dds"}, {5, "fh07.fh", "fn07.msh", "body07.dds"},
                           {6, "fh08.fh", "fn08s.msh", "body08.dds"}};
// Bone positions from the head back, in descending z. WriteFishBody uses each both as the bone's
// reference position and as the border of its slice, so the order must not change.
const float kBoneZ[5] = {0.0f, -0.35f, -0.55f, -0.72f, -0.86f};
// Angles round a body ring: 0 the dorsal edge, the middle one the ventral
// edge, close pairs beside both so the fin edges stay thin.
const float kRingAngles16[16] = {0, 14, 40, 65, 90, 115, 140, 166, 180, 194, 220, 245, 270, 295, 320, 346};
// Entry 0 must stay 0 degrees and the middle entry 180 degrees, because FishBodyMesh pulls columns
// 0 and around / 2 out to the fin edges.
const float kRingAngles12[12] = {0, 16, 50, 90, 130, 164, 180, 196, 230, 270, 310, 344};

// The width follows the body's height at t, with the power making it fall more slowly: at half
// height it is still about 0.62 of halfWidth. Behind the middle it never goes under 0.006, so the
// two flanks do not meet; the front half has no such floor and may close to a point.
float FishHalfWidth(int sp, float t) {
    const FishShape& f = ShapeOf(sp);
    float hh = (BodyTop(sp, t) - BodyBottom(sp, t)) / (2 * f.bodyHalf);
    float w = f.halfWidth * std::pow(Clamp01(hh), 0.7f);
    return std::max(t > 0.5f ? 0.006f : 0.0f, w * (1 - Smooth(0.93f, 1.0f, t)));
}

GMesh FishBodyMesh(int sp, const std::string& name, const std::string& tex) {
    const FishShape& f = ShapeOf(sp);
    GMesh m;
    m.name = name;
    m.subsets.push_back({Lit(), tex, {}});
    const int rings = Detail(16, 24), around = Detail(12, 16);
    // Keyed to the count itself, so a change to the numbers passed to Detail needs an angle table
    // of matching length here.
    const float* angles = around == 12 ? kRingAngles12 : kRingAngles16;
    // The texture's height spans the fins and not just the body: y at +finHalf maps to v 0 and y
    // at -finHalf to v 1.
    float htot = 2 * f.finHalf;
    // An exponent above 1 moves the rings slightly towards the snout: with 16 rings, ring 1 lies
    // at about 0.051 instead of 0.067.
    auto ringT = [&](int r) { return std::pow(r / float(rings - 1), 1.1f); };
    // Rings from the snout (a point) to the tail root, then a point that
    // closes the thin tail end.
    AddGrid(m, 0, rings + 1, around, true,
            [&](int r, int c) {
                // This extra row puts all columns on one point 0.003 behind the last ring. The
                // last ring still has width, so the body would be open at the back without it.
                if (r == rings) {
                    float y = CentreLine(sp, 1);
                    return Vtx(V3(0, y, -f.bodyEnd - 0.003f), f.bodyEnd + 0.003f, 0.5f - y / htot);
                }
                float t = ringT(r), z = -t * f.bodyEnd;
                // Height above and below the centre line are kept apart, so a ring is two half
                // ellipses that meet on the centre line and back and belly can differ.
                float ctr = CentreLine(sp, t), ht = BodyTop(sp, t) - ctr, hb = ctr - BodyBottom(sp, t);
                float a = angles[c] * kPi / 180, sa = std::sin(a), ca = std::cos(a);
                float y = ctr + (ca >= 0 ? ht : hb) * ca;
                float x = FishHalfWidth(sp, t) * sa;
                // The dorsal and ventral fins are part of the body's skin: these two columns are
                // drawn out to the fin outline in the plane x = 0, while their neighbours stay on
                // the body.
                if (c == 0) { y = FinTop(sp, t); x = 0; }
                if (c == around / 2) { y = FinBottom(sp, t); x = 0; }
                return Vtx(V3(x, y, z), -z, 0.5f - y / htot);
            },
            [&](V3 c) {
                // Recovers t from the centroid, since a facing gets nothing but a position. In the
                // result x is weighted by 4 because faces beside a fin edge look sideways although
                // their centroids lie far above or below the centre line. Past t 0.997 the vector
                // leans backwards for the faces that close the tail.
                float t = Clamp01(-c.z / f.bodyEnd);
                return V3(c.x * 4, c.y - CentreLine(sp, t), t > 0.997f ? -0.5f : 0.0001f);
            });
    return m;
}

// Turns the body mesh into a file in which every vertex belongs to one bone, chosen by its z
// alone. The mesh joins Meshes() last, after the checks on bones, attachments and file have
// passed.
void WriteFishBody(Output& out, int sp, const FishFile& ff) {
    GMesh m = FishBodyMesh(sp, ff.body, ff.bodyTex);
    FhFileDesc d;
    for (const GVertex& g : m.v) d.vertices.push_back({g.p.x, g.p.y, g.p.z, g.n.x, g.n.y, g.n.z, g.u, g.v});
    d.strip = m.subsets[0].strip;
    // Written out here and not read from the mesh's subset, so these values have to be kept equal
    // to those of Lit() by hand. The other material fields stay zero.
    std::memset(&d.material, 0, sizeof(d.material));
    d.material.Diffuse = {1, 1, 1, 1};
    d.material.Ambient = {0.6f, 0.6f, 0.6f, 1};
    d.textureName = ff.bodyTex;
    for (int b = 0; b < 5; ++b) {
        FhBoneDesc bone;
        // A slice excludes zMin and includes zMax, so neighbours share a border without sharing a
        // vertex: z -0.35 belongs to bone 1, not bone 0. The outer limits 1 and -2 leave room
        // beyond the first and last bone.
        bone.zMax = b == 0 ? 1.0f : kBoneZ[b];
        bone.zMin = b == 4 ? -2.0f : kBoneZ[b + 1];
        D3DXMatrixIdentity(&bone.reference);
        // Row 3 of a Direct3D matrix holds the translation, so the reference is a plain shift
        // along z to the bone.
        bone.reference.m[3][2] = kBoneZ[b];
        d.bones.push_back(bone);
    }
    for (size_t i = 0; i < d.vertices.size(); ++i) {
        int owners = 0;
        for (auto& bone : d.bones)
            if (d.vertices[i].z > bone.zMin && d.vertices[i].z <= bone.zMax) {
                // The index goes to the first match, but the count goes on, so the check below
                // notices both a gap and an overlap between slices.
                if (owners == 0) bone.vertices.push_back(uint16_t(i));
                ++owners;
            }
        GEN_CHECK(owners == 1, ff.body + std::string(": a vertex outside every bone slice"));
    }
    // A slice must contain at least one ring, so lowering the ring count or moving kBoneZ can make
    // this fail.
    for (auto& bone : d.bones) GEN_CHECK(!bone.vertices.empty(), ff.body + std::string(": a bone without vertices"));
    // Converts z -0.28 to the body parameter, as z = -t x bodyEnd. The half width at that t then
    // puts the first two attachments on the flanks, mirrored in x.
    float tp = 0.28f / ShapeOf(sp).bodyEnd;
    float hw = FishHalfWidth(sp, tp);
    d.attachments[0] = D3DXVECTOR3(-hw, -0.05f, -0.28f);
    d.attachments[1] = D3DXVECTOR3(hw, -0.05f, -0.28f);
    // Its z of -0.87 falls just inside the last bone's slice, which begins at -0.86.
    d.attachments[2] = D3DXVECTOR3(0, CentreLine(sp, 0.99f), -0.87f);
    d.attachments[3] = D3DXVECTOR3(0, 0, -0.1f);
    for (auto& a : d.attachments) {
        bool in = false;
        for (auto& bone : d.bones) in = in || (a.z > bone.zMin && a.z <= bone.zMax);
        GEN_CHECK(in, ff.body + std::string(": an attachment point outside every bone slice"));
    }
    std::vector<BYTE> bytes;
    GEN_CHECK(BuildFhFile(d, &bytes), ff.body + std::string(": the body breaks a file rule"));
    out.Add(std::string("fish/") + ff.body, Bytes(bytes.begin(), bytes.end()));
    Meshes().push_back(m);
}

void AddPectoral(GMesh& m, int s, float len) {
    const int rows = Detail(5, 6), cols = Detail(4, 5);
    AddGrid(m, s, rows, cols, false,
            [&](int r, int c) {
                float fx = r / float(rows - 1), fy = c * 2.0f / (cols - 1) - 1;
                // Half height along the fin: 0.054 at the root, about 0.065 halfway, 0.0165 at the
                // tip. The constant 0.004 is added after the taper.
                float hh = 0.05f * (1 + 0.5f * std::sin(kPi * fx)) * (1 - 0.75f * fx * fx) + 0.004f;
                float y = hh * fy;
                float z = -fx * len;
                // The fin is a flat card in the plane x = 0, with its root at z 0. Its u runs from
                // 0.01 to 0.49 and AddCaudal's from 0.51 to 0.99, so both can share one texture,
                // and the margin keeps filtering from reaching into the other half.
                return Vtx(V3(0, y, z), 0.01f + 0.48f * fx, 0.5f - 0.48f * fy);
            },
            [](V3) { return V3(1, 0, 0); }, true);
}

void AddCaudal(GMesh& m, int s, int sp) {
    const int rows = Detail(5, 7), cols = Detail(5, 7);
    AddGrid(m, s, rows, cols, false,
            [&](int r, int c) {
                float fx = r / float(rows - 1), fy = c * 2.0f / (cols - 1) - 1;
                // Half height grows from 0.05 at the root to 0.25 at the end, most of it early
                // because the exponent is below 1.
                float hc = 0.05f + 0.2f * std::pow(fx, 0.6f);
                float lc = 0.2f;
                // The length depends on fy, which shapes the rear edge: here 0.17 in the middle
                // and 0.2 at the corners, a shallow notch. The next line gives 0.17 and 0.23, a
                // deeper fork. Other species keep a straight edge at 0.2.
                if (sp == 1 || sp == 4) lc = 0.2f * (1 - 0.15f * (1 - fy * fy));
                if (sp == 2 || sp == 3 || sp == 6) lc = 0.17f + 0.06f * fy * fy;
                return Vtx(V3(0, hc * fy, -0.005f - fx * lc), 0.51f + 0.48f * fx, 0.5f - 0.48f * fy);
            },
            [](V3) { return V3(1, 0, 0); }, true);
}

// The coloured flag picks the vertex format; without it the colours are dropped. The path names
// the file while m.name is what FindMesh looks for, so callers have to keep the two in step.
void WriteMsh(Output& out, const std::string& path, const GMesh& m) {
    MshFileDesc d;
    if (m.coloured) {
        std::vector<MeshColorVertex> v;
        for (const GVertex& g : m.v) v.push_back({g.p.x, g.p.y, g.p.z, g.n.x, g.n.y, g.n.z, g.colour, g.u, g.v});
        SetMshColorVertices(&d, v);
    } else {
        std::vector<MeshVertex> v;
        for (const GVertex& g : m.v) v.push_back({g.p.x, g.p.y, g.p.z, g.n.x, g.n.y, g.n.z, g.u, g.v});
        SetMshVertices(&d, v);
    }
    for (const GSubset& s : m.subsets) {
        MshSubsetDesc sd;
        // Clears the material fields that GMaterial does not carry, such as specular and emissive,
        // which would otherwise hold whatever was in memory.
        std::memset(&sd.material, 0, sizeof(sd.material));
        sd.material.Diffuse = {s.mat.diffuse[0], s.mat.diffuse[1], s.mat.diffuse[2], s.mat.diffuse[3]};
        sd.material.Ambient = {s.mat.ambient[0], s.mat.ambient[1], s.mat.ambient[2], s.mat.ambient[3]};
        sd.textureName = s.tex;
        sd.strip = s.strip;
        // A subset that was declared but got no grid stops the file here.
        GEN_CHECK(s.strip.size() >= 3, m.name + ": a subset without a strip");
        d.subsets.push_back(sd);
    }
    std::vector<BYTE> bytes;
    GEN_CHECK(BuildMshFile(d, &bytes), m.name + ": the mesh breaks a file rule");
    out.Add(path, Bytes(bytes.begin(), bytes.end()));
    Meshes().push_back(m);
}

// Stricter than AddGrid: it neither drops degenerate triangles nor turns wrong ones, so the caller
// must hand over faces that have area and already point along facing.
void WriteX(Output& out, const std::string& path, const std::vector<V3>& pos, const std::vector<uint16_t>& tri,
            const std::function<V3(V3)>& facing) {
    XMeshDesc d;
    std::vector<V3> acc(pos.size());
    for (size_t i = 0; i < tri.size(); i += 3) {
        V3 a = pos[tri[i]], b = pos[tri[i + 1]], c = pos[tri[i + 2]];
        V3 n = Cross(b - a, c - b);
        GEN_CHECK(Len(n) > 1e-10f, path + ": a degenerate hull face");
        GEN_CHECK(Dot(Norm(n), Norm(facing((a + b + c) * (1.0f / 3)))) > 0, path + ": a hull face points inward");
        for (int k = 0; k < 3; ++k) acc[tri[i + k]] = acc[tri[i + k]] + n;
    }
    for (size_t i = 0; i < pos.size(); ++i) {
        // All of pos is written, even points that no triangle refers to. The placement hulls rely
        // on this: they pass the full point list with a selection of its triangles, and the
        // indices stay valid.
        d.positions.push_back(D3DXVECTOR3(pos[i].x, pos[i].y, pos[i].z));
        V3 n = Norm(acc[i]);
        d.normals.push_back(D3DXVECTOR3(n.x, n.y, n.z));
        d.uvs.push_back(D3DXVECTOR2(pos[i].x + 0.5f, pos[i].z + 0.5f));
    }
    d.triangles.assign(tri.begin(), tri.end());
    std::string text;
    GEN_CHECK(BuildXFileText(d, &text), path + ": the hull breaks a file rule");
    out.Add(path, Bytes(text.begin(), text.end()));
}

// Triangles of a grid of positions (rows x cols), oriented by the facing.
void GridTriangles(const std::vector<V3>& pos, size_t base, int rows, int cols, bool wrap,
                   const std::function<V3(V3)>& facing, std::vector<uint16_t>& tri) {
    // Counts quads, not columns as AddGrid's span does: 10 wrapped columns make 10 quads, the last
    // joining column 9 to column 0, and unwrapped they make 9.
    int span = wrap ? cols : cols - 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < span; ++c) {
            uint16_t a = uint16_t(base + r * cols + c), b = uint16_t(base + r * cols + (c + 1) % cols);
            uint16_t d = uint16_t(base + (r + 1) * cols + c), e = uint16_t(base + (r + 1) * cols + (c + 1) % cols);
            uint16_t q[2][3] = {{a, d, b}, {b, d, e}};
            for (auto& t : q) {
                V3 p0 = pos[t[0]], p1 = pos[t[1]], p2 = pos[t[2]];
                V3 n = Cross(p1 - p0, p2 - p1);
                // Drops the halves of quads that collapse, which WriteX would refuse.
                if (Len(n) < 1e-10f) continue;
                // Each triangle is turned on its own, without a vote, so a facing that is wrong in
                // one place turns just those triangles. Exchanging the last two corners reverses
                // the winding.
                if (Dot(n, facing((p0 + p1 + p2) * (1.0f / 3))) < 0) std::swap(t[1], t[2]);
                tri.insert(tri.end(), t, t + 3);
            }
        }
}

// ------------------------------------------------------------------ invertebrates
// Detail the invertebrates keep whatever the budget: they are few in a tank
// and each is all tentacles and spikes.
constexpr int kAnemoneTentacles = 34;
constexpr int kJellyTentacles = 8;
// A jelly is drawn 0.099 across; at the back of its box (2.35 from the
// camera) one of its units is 38 pixels at 640 x 480, so a three-sided tube
// of this radius (1.5 radii wide seen flat-on) stays a pixel wide to its tip.
constexpr float kJellyTentacleRadius = 0.022f;
constexpr int kSlugGills = 8;
// Centre line of tentacle i from its root at s 0 to its tip at s 1. Odd ones start on an inner
// ring and even ones on an outer ring, and reach makes up the difference, so in the first key all
// tips end at radius 0.55.
V3 TentacleAxis(int i, float s, bool keyB) {
    float a = i * 2.39996f; // golden angle spreads them round the disc
    float r0 = (i % 2) ? 0.12f : 0.22f;
    float reach = 0.55f - r0, rise = 0.58f;
    float len = keyB ? 1.15f : 1.0f;
    float rr = r0 + reach * len * std::pow(s, 1.2f);
    // Climbs fast and levels off at the tip: halfway along, 0.75 of the rise is done. In the first
    // key y goes from 0.31 to 0.89.
    float y = 0.31f + rise * len * (1 - (1 - s) * (1 - s));
    V3 p(rr * std::cos(a), y, rr * std::sin(a));
    // The factor s x s leaves the root where it is and moves the tip most, so between the two keys
    // the tentacles sway without sliding over the disc.
    if (keyB) p = p + V3(0.09f * std::sin(a * 3), 0, 0.09f * std::cos(a * 2)) * (s * s);
    return p;
}

// A closed tube of `sides` faces round a curve: rows rings from axis(0) to
// axis(1), ring radius radius(s) (0 closes the tip to a point); `across`
// is any direction away from the curve's tangent, for the ring's frame.
// Facing: away from the polyline through the ring centres (a coarse tube
// cuts the curve's bends) and square to it.
void AddTube(GMesh& m, int subset, int rows, int sides, const std::function<V3(float)>& axis,
             const std::function<float(float)>& radius, V3 across, float u0, float u1, float v0, float v1) {
    AddGrid(m, subset, rows, sides, true,
            [&](int r, int c) {
                float s = r / float(rows - 1);
                // The tangent comes from two points 0.05 to either side, held inside 0 to 1, so at
                // the ends it becomes one-sided and axis is not asked for values outside its
                // range.
                V3 t = Norm(axis(std::min(1.0f, s + 0.05f)) - axis(std::max(0.0f, s - 0.05f)));
                // Fails to give a direction if across runs along the tangent, which is why callers
                // choose it to suit their curves.
                V3 side = Norm(Cross(t, across));
                V3 up = Norm(Cross(side, t));
                float a = c * 2 * kPi / sides, th = radius(s);
                V3 p = axis(s) + side * (th * std::cos(a)) + up * (th * std::sin(a));
                // The last column already has u1, so the face that wraps round runs back from u1
                // to u0 and needs no extra seam column.
                return Vtx(p, u0 + (u1 - u0) * c / float(sides - 1), v0 + (v1 - v0) * s);
            },
            [axis, rows](V3 c) {
                float best = 1e9f;
                V3 out, t;
                for (int k = 0; k + 1 < rows; ++k) {
                    V3 a = axis(k / float(rows - 1)), b = axis((k + 1) / float(rows - 1));
                    V3 d = b - a;
                    // Nearest point of this segment to the centroid, kept between its ends. The
                    // division needs ring centres that follow each other to be apart.
                    float f = Clamp01(Dot(c - a, d) / Dot(d, d));
                    V3 o = c - (a + d * f);
                    if (Len(o) < best) { best = Len(o); out = o; t = Norm(d); }
                }
                // Removes the part along the nearest segment. Near a bend or a tapering tip the
                // offset leans along the tube, and that lean says nothing about which side is
                // outside.
                return out - t * Dot(out, t);
            });
}

GMesh AnemoneKey(bool keyB, const std::string& name) {
    GMesh m;
    m.name = name;
    // Both subsets use one texture: the body takes u 0.02 to 0.48 and the tentacles 0.52 to 0.98.
    m.subsets.push_back({White(), "anem.dds", {}});
    m.subsets.push_back({White(), "anem.dds", {}});
    // Radius and height of each ring, from the centre of the underside to the centre of the top.
    // Radius 0 at both ends closes the body.
    const float prof[10][2] = {{0, -0.05f}, {0.21f, -0.05f}, {0.25f, -0.01f}, {0.24f, 0.1f}, {0.23f, 0.2f},
                               {0.25f, 0.28f}, {0.28f, 0.31f}, {0.2f, 0.325f}, {0.1f, 0.335f}, {0, 0.34f}};
    float grow = keyB ? 1.04f : 1.0f;
    // Column 20 repeats column 0 with its own u, which is why the grid is not wrapped: sharing
    // would squeeze the whole texture backwards into the last face.
    const int rows = 10, cols = 21;
    AddGrid(m, 0, rows, cols, false,
            [&](int r, int c) {
                float a = c / float(cols - 1) * 2 * kPi, rad = prof[r][0] * grow;
                return Vtx(V3(rad * std::cos(a), prof[r][1], rad * std::sin(a)), 0.02f + 0.46f * c / float(cols - 1),
                           0.02f + 0.96f * r / 9.0f);
            },
            [](V3 c) { return c - V3(0, 0.14f, 0); });
    // The crown is what the anemone is: a dense ring of long tentacles,
    // three-sided (drawn unlit, a tube's facets do not show).
    for (int i = 0; i < kAnemoneTentacles; ++i)
        AddTube(m, 1, 6, 3, [i, keyB](float s) { return TentacleAxis(i, s, keyB); },
                [](float s) { return s >= 1 ? 0.0f : 0.02f * (1 - 0.8f * s); }, V3(0, 1, 0.001f), 0.52f, 0.98f,
                0.02f, 0.98f);
    return m;
}

GMesh JellyKey(bool keyB, const std::string& name) {
    GMesh m;
    m.name = name;
    m.subsets.push_back({White(), "jelly.dds", {}});
    // The second key is the contracted bell: narrower, taller and with a lower rim. Only sizes
    // depend on the key, not counts, so vertices correspond one to one between the two.
    float rim = keyB ? 0.36f : 0.45f, top = keyB ? 1.06f : 1.0f, rimY = keyB ? 0.6f : 0.65f;
    // Enough columns that the rim reads as a circle at the tank's nearest.
    const int bellRows = 6, bellCols = 24;
    AddGrid(m, 0, bellRows, bellCols, true,
            [&](int r, int c) {
                float ph = r / float(bellRows - 1) * kPi / 2, a = c / float(bellCols) * 2 * kPi;
                float rr = rim * std::sin(ph), y = rimY + (top - rimY) * std::cos(ph);
                // The texture radius ignores the rim's size, so a texel stays on its place of the
                // bell in both keys. The disc of radius 0.4 leaves the texture's corners free, and
                // the arms and tentacles take theirs from two of them.
                float tex = 0.4f * std::sin(ph);
                return Vtx(V3(rr * std::cos(a), y, rr * std::sin(a)), 0.5f + tex * std::cos(a), 0.5f + tex * std::sin(a));
            },
            [rimY](V3 c) { return c - V3(0, rimY - 0.2f, 0); }, true);
    // Four frilly oral arms: rows close enough that the frill's waves stay curves.
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 4 + k * kPi / 2;
        V3 dir(std::cos(a), 0, std::sin(a)), perp(-std::sin(a), 0, std::cos(a));
        float bottom = keyB ? 0.2f : 0.1f;
        const int armRows = 12, armCols = 3;
        AddGrid(m, 0, armRows, armCols, false,
                [&](int r, int c) {
                    float s = r / float(armRows - 1);
                    // Runs from just under the rim down to bottom, which lies higher in the
                    // contracted key, so the arms draw up with the bell.
                    float y = rimY - 0.02f - (rimY - 0.02f - bottom) * s;
                    // Half width falls from 0.05 at the top to 0.02 at the end. With three columns
                    // the middle one is the arm's centre line.
                    float wdt = 0.05f * (1 - 0.6f * s) * (c * 2.0f / (armCols - 1) - 1);
                    V3 p = dir * (0.03f + 0.05f * std::sin(s * 9 + k)) + V3(0, y, 0) + dir * wdt;
                    p = p + perp * (0.03f * std::sin(s * 7 + k * 2));
                    return Vtx(p, 0.03f + 0.14f * c / float(armCols - 1), 0.84f + 0.14f * s);
                },
                [perp](V3) { return perp; }, true);
    }
    // Fringe tentacles hanging from the rim: thin tubes, so they keep their
    // width from every side (a flat card seen edge-on vanishes), at least a
    // pixel wide at 640 x 480 wherever the jelly swims. Turned off the
    // bell's axes so that no two of them line up from the front.
    for (int k = 0; k < kJellyTentacles; ++k) {
        // The offset of 0.3 steps puts the first tentacle at 13.5 degrees, with the others
        // following every 45.
        float a = (k + 0.3f) / kJellyTentacles * 2 * kPi;
        V3 radial(std::cos(a), 0, std::sin(a)), tang(-std::sin(a), 0, std::cos(a));
        // The radius shrinks by 15 percent to 0.0187 and not to 0 as on the other tubes, so the
        // tip stays wide. The radial direction serves as across because the tentacles hang almost
        // straight down.
        AddTube(m, 0, 10, 3,
                [=](float s) {
                    return radial * (rim * (1 - 0.08f * s)) + V3(0, rimY - (rimY - 0.02f) * s, 0) +
                           tang * (0.02f * std::sin(s * 6 + k));
                },
                [](float s) { return kJellyTentacleRadius * (1 - 0.15f * s); }, radial, 0.03f, 0.17f, 0.02f, 0.16f);
    }
    return m;
}

GMesh SlugKey(bool keyB, const std::string& name) {
    GMesh m;
    m.name = name;
    m.subsets.push_back({White(), "slug.dds", {}});
    // With ring 11, arc is 7: columns 0 to 7 go over the back from +x to -x, and 8 to 10 return
    // underneath. This order closes the loop, so the wrap from column 10 to column 0 is a short
    // step along the underside.
    const int rows = Detail(12, 17), ring = Detail(11, 13), arc = ring - 4;  // arc + 1 points over the back, 3 under
    AddGrid(m, 0, rows, ring, true,
            [&](int r, int c) {
                float zr = r / float(rows - 1) * 2 - 1; // -1 rear .. 1 front
                // Becomes 0 at both ends, which shrinks the first and last rows to points and
                // closes the body. The max keeps rounding from giving the root a negative value.
                float e = std::sqrt(std::max(0.0f, 1 - zr * zr));
                float hw = 0.2f * std::pow(e, 0.8f), hh = 0.22f * std::pow(e, 0.7f);
                float z = zr * 0.5f * (keyB ? 1.12f : 1.0f);
                float x, y, across;
                if (c <= arc) {
                    float th = c / float(arc) * kPi;
                    x = hw * std::cos(th);
                    y = hh * std::sin(th);
                    across = (1 - 2 * c / float(arc)) * hw / 0.2f; // by angle, so the rim stays a thin line
                    // Ripples along the back in the second key. The factor sin(th) leaves the edge
                    // of the foot at y 0.
                    if (keyB) y += 0.02f * std::sin(zr * 3 * kPi) * std::sin(th);
                } else {
                    // The three columns lie at -0.5, 0 and 0.5 of the half width, on the flat
                    // sole.
                    x = hw * (0.5f * (c - arc - 1) - 0.5f);
                    y = 0;
                    across = x / 0.2f;
                }
                return Vtx(V3(x, y, z), 0.5f + 0.4f * across, 0.5f - zr * 0.45f);
            },
            [](V3 c) { return c - V3(0, 0.06f, c.z); });
    return m;
}

GMesh SlugParts() {
    GMesh m;
    m.name = "um.msh";
    m.subsets.push_back({White(), "slugx.dds", {}});
    // Gill plume at the rear, two rhinophores at the front: tapering spikes.
    auto tube = [&](V3 base, V3 tip, float rad) {
        // Every spike is a straight tube that closes to a point. The direction given as across is
        // not parallel to any gill or rhinophore.
        AddTube(m, 0, 5, 4, [base, tip](float s) { return base + (tip - base) * s; },
                [rad](float s) { return s >= 1 ? 0.0f : rad * (1 - 0.8f * s); }, V3(0.3f, 0, 1), 0.1f, 0.9f, 0.05f,
                0.95f);
    };
    for (int g = 0; g < kSlugGills; ++g) {
        // Gill roots stand on a circle of radius 0.03 round z -0.33. The tips spread wider than
        // the roots and lean 0.04 further back.
        float a = g / float(kSlugGills) * 2 * kPi;
        V3 base(0.03f * std::cos(a), 0.15f, -0.33f + 0.03f * std::sin(a));
        V3 tip = base + V3(0.09f * std::cos(a), 0.11f, -0.04f + 0.07f * std::sin(a));
        tube(base, tip, 0.015f);
    }
    for (int s = -1; s <= 1; s += 2) tube(V3(0.06f * s, 0.15f, 0.32f), V3(0.08f * s, 0.32f, 0.38f), 0.018f);
    return m;
}

GMesh FootKey(bool keyB, const std::string& name) {
    GMesh m;
    m.name = name;
    m.subsets.push_back({White(), "foot.dds", {}});
    const float prof[6][2] = {{0, 0}, {0.3f, 0}, {0.4f, 0.01f}, {0.4f, 0.06f}, {0.3f, 0.11f}, {0, 0.12f}};
    // The second key is 15 percent narrower and 15 percent taller than the first.
    float k = keyB ? 0.85f : 1.0f, kh = keyB ? 1.15f : 1.0f;
    AddGrid(m, 0, 6, 20, true,
            [&](int r, int c) {
                float a = c / 20.0f * 2 * kPi;
                float x = prof[r][0] * k * std::cos(a) * 0.9f, z = prof[r][0] * k * std::sin(a);
                // Projected from above, so top and underside show the same texels. The largest x
                // is 0.4 x 0.9 = 0.36, giving u 0.9 in the first key.
                return Vtx(V3(x, prof[r][1] * kh, z), 0.5f + x / 0.9f, 0.5f - z / 0.9f);
            },
            [](V3 c) { return c - V3(0, 0.06f, 0); });
    return m;
}

GMesh ShellCone() {
    GMesh m;
    m.name = "ka.msh";
    m.subsets.push_back({White(), "shell.dds", {}});
    // The last column repeats the first, so u reaches 1 at the seam.
    const int rows = 10, cols = Detail(17, 25);
    AddGrid(m, 0, rows, cols, false,
            [&](int r, int c) {
                float a = c / float(cols - 1) * 2 * kPi;
                float rr, y;
                // Rows 0 to 7 are the cone, with s running 0 to 1 and the edge at radius about
                // 0.45 and y 0.1. Row 8 goes inward at the same height and row 9 closes the
                // underside at its centre, slightly raised.
                if (r < rows - 2) {
                    float s = r / float(rows - 3);
                    rr = 0.45f * s * (1 + 0.04f * std::sin(s * 20));
                    y = 1.0f - 0.9f * s;
                } else if (r == rows - 2) {
                    rr = 0.3f; y = 0.1f;
                } else {
                    rr = 0; y = 0.12f;
                }
                return Vtx(V3(rr * std::cos(a), y, rr * std::sin(a)), c / float(cols - 1), r / float(rows - 1));
            },
            [](V3 c) { return c - V3(0, 0.35f, 0); });
    return m;
}

// ------------------------------------------------------------------ tank
GMesh TankBody() {
    GMesh m;
    m.name = "aqua.msh";
    m.subsets.push_back({White(), "sand.dds", {}});
    // The glass box the camera orbit looks into, seen only at the orbit's
    // extremes, where the view passes the backdrop's side and top edges and
    // nothing but the clear colour lies behind: its texture is the water one
    // would see through it there, its alpha the texture's.
    m.subsets.push_back({White(), "glass.dds", {}});
    const int cols = Detail(21, 29), floorRows = Detail(17, 25);
    // Rows 0, 1: the front lip; then the floor from the front glass back.
    AddGrid(m, 0, floorRows + 2, cols, false,
            [&](int r, int c) {
                // xw and zw are world coordinates. The vertex gets half of x and half of the
                // negated z, while y stays as it is, and the glass below, the caustics and the
                // collision ground use the same mapping.
                float xw = -1.05f + 2.1f * c / (cols - 1);
                float zw, y;
                // The two lip rows stand vertically under the floor's front edge, sharing its zw.
                if (r < 2) { zw = -0.65f; y = r == 0 ? -0.8f : -0.6f; }
                else { zw = -0.65f + 1.4f * (r - 2) / (floorRows - 1); y = FloorY(xw, zw); }
                // The facing tells lip from floor at height -0.4. A lip triangle with two corners
                // in this row has its centroid at (-0.6 - 0.35 - 0.35) / 3 = -0.433 at the
                // highest, so it still counts as lip.
                if (r == 2) y = std::min(y, -0.35f);
                // On the lip v carries on below zero, -0.35 and then -0.55, so the sand runs over
                // the edge without a break or a smear.
                float u = (xw + 1.05f) / 2.1f * 4, v = (zw + 0.65f) / 1.4f * 2.7f - (r < 2 ? (0.35f + (r == 0 ? 0.2f : 0)) : 0);
                return Vtx(V3(xw / 2, y, -zw / 2), u, v);
            },
            [](V3 c) { return c.y < -0.4f ? V3(0, 0, 1) : V3(0, 1, 0); });
    // Side walls at x +-1.0, where the backdrop's side edges are after a
    // device reset (+-1.025 when loaded, so the walls then cover its outer
    // strip), and the water surface just below its top (0.69), all ending at
    // its plane (z 0.5): drawn without depth test, nothing of them may lie
    // behind the backdrop, and every view ray that passes the backdrop's
    // edges meets them first. The view rays rise towards the top, so the
    // surface never covers more of the backdrop than its top row. Texture v
    // follows world height.
    const float back = 0.5f, wall = 1.0f;
    // World height 1 gives v 0 and -0.8 gives 0.9, so the walls stay within the texture.
    auto glassV = [](float y) { return (kGlassTopY - y) / kGlassSpan; };
    // The walls face inward: side -1 is seen from +x and side 1 from -x.
    for (int side = -1; side <= 1; side += 2)
        AddGrid(m, 1, 2, 2, false,
                [&](int r, int c) {
                    float zw = r ? back : -0.6f, y = c ? kGlassTopY : -0.8f;
                    return Vtx(V3(wall / 2 * side, y, -zw / 2), float(r), glassV(y));
                },
                [side](V3) { return V3(-float(side), 0, 0); });
    AddGrid(m, 1, 2, 2, false,
            [&](int r, int c) {
                float zw = r ? back : -0.6f, xw = c ? wall : -wall;
                // v is the same at all four corners, so the surface shows one texture row, that of
                // height 0.75, which is v 0.125.
                return Vtx(V3(xw / 2, 0.685f, -zw / 2), float(c), glassV(0.75f));
            },
            [](V3) { return V3(0, -1, 0); });
    return m;
}

GMesh GroundCaustics() {
    GMesh m;
    m.name = "ground.msh";
    m.coloured = true;
    m.subsets.push_back({White(), "", {}});
    // The layer lies just 0.001 above the sand, so it must be split at the same points: with other
    // counts its triangles would cut through the floor's between the vertices.
    const int cols = Detail(21, 29), rows = Detail(17, 25);  // as the tank's floor
    AddGrid(m, 0, rows, cols, false,
            [&](int r, int c) {
                float xw = -1.05f + 2.1f * c / (cols - 1), zw = -0.65f + 1.4f * r / (rows - 1);
                return Vtx(V3(xw / 2, FloorY(xw, zw) + 0.001f, -zw / 2), (xw + 1.05f) / 2.1f * 6, (zw + 0.65f) / 1.4f * 4,
                           0xffffffff);
            },
            [](V3) { return V3(0, 1, 0); });
    return m;
}

// ------------------------------------------------------------------ rocks
GMesh RockMesh(int kind) {
    GMesh m;
    m.name = "li_0" + std::to_string(kind + 1) + ".msh";
    m.coloured = true;
    m.subsets.push_back({White(), "rock.dds", {}});
    m.subsets.push_back({White(), "weed.dds", {}});
    // Seeded by kind, so a rock comes out the same on each run. The draws are taken in sequence,
    // so one added or removed changes every tuft after it.
    Rng rng(500 + kind);
    std::vector<V3> tops;
    if (kind == 0) {
        const int cols = Detail(29, 41), rows = Detail(19, 25);
        AddGrid(m, 0, rows, cols, false,
                [&](int r, int c) {
                    float x = -0.5f + c / float(cols - 1), z = -0.6f + 0.6f * r / (rows - 1);
                    bool edge = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
                    // The border is pressed down to one level, so the reef's rim lies flat all
                    // round whatever the noise does.
                    float y = edge ? -0.025f : ReefHeight(x, z);
                    V3 p(x, y, z);
                    return Vtx(p, x * 3.2f, -z * 3.2f - y * 2, RockShade(p, -0.03f, 0.2f, 3));
                },
                [](V3) { return V3(0, 1, 0); });
        for (int i = 0; i < 30; ++i) {
            float x = rng.Range(-0.46f, 0.46f), z = rng.Range(-0.45f, -0.04f);
            float y = ReefHeight(x, z);
            // High places are kept outright and low ones in about three cases of ten; the second
            // number is drawn for low places only. At least one must remain, as WriteMsh refuses a
            // weed subset without a strip.
            if (y > 0.03f || rng.Uniform() < 0.3f) tops.push_back(V3(x, y, z));
        }
    } else {
        const int rows = Detail(10, 12), cols = Detail(20, 24);
        AddGrid(m, 0, rows, cols, true,
                [&](int r, int c) {
                    // phi goes on to pi, so the grid covers the underside too, and its first and
                    // last rows fall together into points.
                    float phi = r / float(rows - 1) * kPi, th = c / float(cols) * 2 * kPi;
                    V3 p = BoulderPoint(kind, th, phi);
                    return Vtx(p, p.x * 2.4f + p.z * 0.8f, -p.y * 2.4f + p.z * 0.6f, RockShade(p, -0.05f, 0.3f, kind));
                },
                [kind](V3 c) { return c - V3(0, kind == 1 ? 0.07f : 0.09f, 0); });
        for (int i = 0; i < 8; ++i) {
            // The limits of phi, in radians, keep tufts on the upper part of the boulder and off
            // the exact top.
            float th = rng.Range(0, 2 * kPi), phi = rng.Range(0.1f, 0.9f);
            tops.push_back(BoulderPoint(kind, th, phi));
        }
    }
    // Algae tufts and polyps: small double-sided cards standing on the rock.
    for (size_t i = 0; i < tops.size(); ++i) {
        float yaw = rng.Range(0, kPi), w = rng.Range(0.025f, 0.04f), h = rng.Range(0.035f, 0.07f);
        int cell = rng.Int(4);
        // Picks one quarter of the texture: cell 3 gives u0 0.5 and v0 0.5. The margins of 0.02
        // used below keep the neighbouring quarters out.
        float u0 = (cell % 2) * 0.5f, v0 = (cell / 2) * 0.5f;
        V3 side(std::cos(yaw) * w, 0, std::sin(yaw) * w), nrm(-std::sin(yaw), 0, std::cos(yaw));
        // Sinks the foot slightly into the rock, so no gap shows under the card on uneven ground.
        V3 base = tops[i] - V3(0, 0.006f, 0);
        AddGrid(m, 1, 2, 2, false,
                [&](int r, int c) {
                    V3 p = base + side * (c ? 1.0f : -1.0f) + V3(0, r ? h : 0, 0);
                    return Vtx(p, u0 + 0.02f + 0.46f * c, v0 + 0.48f - 0.46f * r, 0xffffffff);
                },
                [nrm](V3) { return nrm; }, true);
    }
    return m;
}

// Writes two files from one list of points: the full collision hull, and the placement hull made
// of its upward tops. The tops are therefore gathered as indices into pos while the hull is built.
void RockHulls(Output& out, int kind) {
    std::string n = std::to_string(kind + 1);
    std::vector<V3> pos;
    std::vector<uint16_t> tri, tops;
    if (kind == 0) {
        const int cols = 11, rows = 7;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                float x = -0.5f + c / float(cols - 1), z = -0.6f + 0.6f * r / (rows - 1);
                bool edge = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
                // Inner points lie 0.01 above the drawn reef, while the border stays level so that
                // the straight side walls below can meet it.
                float y = edge ? -0.02f : ReefHeight(x, z) + 0.01f;
                pos.push_back(V3(x, y, z));
            }
        auto up = [](V3) { return V3(0, 1, 0); };
        GridTriangles(pos, 0, rows, cols, false, up, tri);
        // The back reef tops, for the placement hull.
        for (size_t i = 0; i < tri.size(); i += 3) {
            V3 c = (pos[tri[i]] + pos[tri[i + 1]] + pos[tri[i + 2]]) * (1.0f / 3);
            // Runs before the base and walls are added, so tri holds nothing but the reef's
            // surface at this point.
            if (c.y > 0.06f) tops.insert(tops.end(), tri.begin() + i, tri.begin() + i + 3);
        }
        // Close it: a base plane under the edge ring, and the sides are the edge ring itself.
        size_t b = pos.size();
        pos.push_back(V3(-0.5f, -0.04f, -0.6f)); pos.push_back(V3(0.5f, -0.04f, -0.6f));
        pos.push_back(V3(0.5f, -0.04f, 0.0f)); pos.push_back(V3(-0.5f, -0.04f, 0.0f));
        auto down = [](V3) { return V3(0, -1, 0); };
        uint16_t q[2][3] = {{uint16_t(b), uint16_t(b + 1), uint16_t(b + 2)}, {uint16_t(b), uint16_t(b + 2), uint16_t(b + 3)}};
        for (auto& t : q) {
            // The corners lie in one plane, so the sign of a single product settles the winding.
            if (Dot(Cross(pos[t[1]] - pos[t[0]], pos[t[2]] - pos[t[1]]), down(V3())) < 0) std::swap(t[1], t[2]);
            tri.insert(tri.end(), t, t + 3);
        }
        // side walls between the edge ring (y -0.02) and the base corners
        auto wall = [&](V3 a, V3 bb, V3 outward) {
            // Each wall gets four points of its own. Sharing them with the surface would average
            // the normals round the edge in WriteX.
            size_t s = pos.size();
            pos.push_back(a); pos.push_back(bb);
            pos.push_back(V3(bb.x, -0.04f, bb.z)); pos.push_back(V3(a.x, -0.04f, a.z));
            uint16_t w[2][3] = {{uint16_t(s), uint16_t(s + 1), uint16_t(s + 2)}, {uint16_t(s), uint16_t(s + 2), uint16_t(s + 3)}};
            for (auto& t : w) {
                if (Dot(Cross(pos[t[1]] - pos[t[0]], pos[t[2]] - pos[t[1]]), outward) < 0) std::swap(t[1], t[2]);
                tri.insert(tri.end(), t, t + 3);
            }
        };
        wall(V3(-0.5f, -0.02f, -0.6f), V3(0.5f, -0.02f, -0.6f), V3(0, 0, -1));
        wall(V3(0.5f, -0.02f, 0.0f), V3(-0.5f, -0.02f, 0.0f), V3(0, 0, 1));
        wall(V3(-0.5f, -0.02f, 0.0f), V3(-0.5f, -0.02f, -0.6f), V3(-1, 0, 0));
        wall(V3(0.5f, -0.02f, -0.6f), V3(0.5f, -0.02f, 0.0f), V3(1, 0, 0));
        WriteX(out, "rock/hli0" + n + ".x", pos, tri, [](V3 c) {
            // The centroid's height tells the parts apart: the base lies at -0.04, wall triangles
            // at about -0.033 or -0.027, and the surface at -0.02 or above.
            if (c.y < -0.035f) return V3(0, -1, 0);
            // The outermost surface triangles are about as low as the walls, so the position
            // decides as well: a wall's centroid lies on the border itself, a surface triangle's
            // inside it.
            if (c.y < -0.019f && (std::fabs(c.x) > 0.499f || c.z < -0.599f || c.z > -0.001f))
                return V3(std::fabs(c.x) > 0.499f ? c.x : 0, 0, c.z < -0.3f ? -1.0f : (c.z > -0.001f ? 1.0f : 0.0f));
            return V3(0, 1, 0);
        });
    } else {
        const int rows = 6, cols = 10;
        pos.push_back(BoulderPoint(kind, 0, 0) + V3(0, 0.01f, 0)); // top pole
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // The last ring is at 5/6 of 0.56 pi, about 84 degrees, just above the equator,
                // where the boulder is close to its widest.
                float phi = r / float(rows) * kPi * 0.56f, th = c / float(cols) * 2 * kPi;
                V3 p = BoulderPoint(kind, th, phi);
                // Rings start at r 1, so x and z are not both zero here and there is a direction
                // to push the point out in.
                V3 d = Norm(V3(p.x, 0, p.z));
                pos.push_back(p + d * 0.012f + V3(0, 0.008f, 0));
            }
        size_t bottom = pos.size();
        pos.push_back(V3(0, -0.055f, 0));
        V3 ctr(0, kind == 1 ? 0.07f : 0.09f, 0);
        auto outward = [ctr](V3 c) { return c - ctr; };
        for (int c = 0; c < cols; ++c) { // cap fan
            // Point 0 is the pole and points 1 to 10 the first ring; the modulo joins the last to
            // the first.
            uint16_t t[3] = {0, uint16_t(1 + c), uint16_t(1 + (c + 1) % cols)};
            if (Dot(Cross(pos[t[1]] - pos[t[0]], pos[t[2]] - pos[t[1]]), outward(pos[t[1]])) < 0) std::swap(t[1], t[2]);
            tri.insert(tri.end(), t, t + 3);
            tops.insert(tops.end(), t, t + 3);
        }
        // Base 1 skips the pole, leaving the five rings, which make four bands of 20 triangles.
        GridTriangles(pos, 1, rows - 1, cols, true, outward, tri);
        for (int c = 0; c < cols; ++c) { // base fan
            // The last ring starts at 1 + 4 x 10 = 41, and bottom is point 51.
            uint16_t t[3] = {uint16_t(bottom), uint16_t(1 + (rows - 2) * cols + c), uint16_t(1 + (rows - 2) * cols + (c + 1) % cols)};
            if (Dot(Cross(pos[t[1]] - pos[t[0]], pos[t[2]] - pos[t[1]]), V3(0, -1, 0)) < 0) std::swap(t[1], t[2]);
            tri.insert(tri.end(), t, t + 3);
        }
        WriteX(out, "rock/hli0" + n + ".x", pos, tri, [ctr, bottom, &pos](V3 c) {
            (void)bottom; (void)pos;
            if (c.y < -0.03f) return V3(0, -1, 0);
            return c - ctr;
        });
        // placement hull: the tops' first ring
        GridTriangles(pos, 1, 2, cols, true, outward, tops);
    }
    // The reef comes to 120 surface, 2 base and 8 wall triangles, 130 in all, and a boulder to 10
    // + 80 + 10 = 100, so finer grids have limited room.
    GEN_CHECK(tri.size() / 3 <= 200, "rock hull with too many triangles");
    // Placement hull: only the up-facing tops.
    std::vector<uint16_t> upTops;
    for (size_t i = 0; i < tops.size(); i += 3) {
        V3 a = pos[tops[i]], b = pos[tops[i + 1]], c = pos[tops[i + 2]];
        // WriteX is given straight up as the facing for this hull and would refuse a triangle that
        // is vertical or looks down.
        if (Cross(b - a, c - b).y > 0) upTops.insert(upTops.end(), tops.begin() + i, tops.begin() + i + 3);
    }
    GEN_CHECK(!upTops.empty(), "a placement hull without tops");
    WriteX(out, "rock/ali0" + n + ".x", pos, upTops, [](V3) { return V3(0, 1, 0); });
}

} // namespace

// Builds and writes everything in a fixed order with the detail set at the time of the call. Fish
// come first, then the invertebrates and the comparison of their key pairs, then the tank with its
// collision ground, and the rocks last.
void MakeMeshes(Output& out) {
    // Without this a second call, say with the other detail, would add to the first, and FindMesh
    // would go on returning the old meshes. Pointers taken earlier end here.
    Meshes().clear();
    for (const FishFile& ff : kFish) {
        int sp = ff.species;
        WriteFishBody(out, sp, ff);
        GMesh fin;
        fin.name = ff.fin;
        std::string tex = sp == 6 ? "fin08s.dds" : std::string("fin") + std::string(ff.body).substr(2, 2) + ".dds";
        fin.subsets.push_back({Lit(), tex, {}});
        AddPectoral(fin, 0, sp == 5 ? 0.12f : 0.18f);
        // Species 0 to 4 carry the tail as a second subset of the fin file. Species 5 gets no tail
        // fin, and species 6 gets one in a file and texture of its own below.
        if (sp <= 4) {
            fin.subsets.push_back({Lit(), tex, {}});
            AddCaudal(fin, 1, sp);
        }
        WriteMsh(out, std::string("fish/") + ff.fin, fin);
        if (sp == 6) {
            GMesh tail;
            tail.name = "fn08u.msh";
            tail.subsets.push_back({Lit(), "fin08u.dds", {}});
            AddCaudal(tail, 0, sp);
            WriteMsh(out, "fish/fn08u.msh", tail);
        }
    }
    WriteMsh(out, "fish/is00.msh", AnemoneKey(false, "is00.msh"));
    WriteMsh(out, "fish/is01.msh", AnemoneKey(true, "is01.msh"));
    WriteMsh(out, "fish/kr00.msh", JellyKey(false, "kr00.msh"));
    WriteMsh(out, "fish/kr01.msh", JellyKey(true, "kr01.msh"));
    WriteMsh(out, "fish/um00.msh", SlugKey(false, "um00.msh"));
    WriteMsh(out, "fish/um01.msh", SlugKey(true, "um01.msh"));
    WriteMsh(out, "fish/um.msh", SlugParts());
    WriteMsh(out, "fish/ka.msh", ShellCone());
    // The numbering is reversed here: ka01 holds the first key and ka00 the second. The list of
    // pairs below names them in that order.
    WriteMsh(out, "fish/ka01.msh", FootKey(false, "ka01.msh"));
    WriteMsh(out, "fish/ka00.msh", FootKey(true, "ka00.msh"));
    // Key pairs: same vertex count and subsets.
    const char* pairs[4][2] = {{"is00.msh", "is01.msh"}, {"kr00.msh", "kr01.msh"}, {"um00.msh", "um01.msh"}, {"ka01.msh", "ka00.msh"}};
    for (auto& p : pairs) {
        // Looked up after all the keys have been added and before the tank is, so the pointers
        // stay valid throughout the comparison.
        const GMesh *a = FindMesh(p[0]), *b = FindMesh(p[1]);
        GEN_CHECK(a && b && a->v.size() == b->v.size() && a->subsets.size() == b->subsets.size(),
                  std::string(p[0]) + ": key meshes differ in shape");
        // Equal counts are not enough: the vote in AddGrid could have turned a part in one key and
        // not in the other. Equal strips show that both keys join the same vertices in the same
        // way.
        for (size_t s = 0; s < a->subsets.size(); ++s)
            GEN_CHECK(a->subsets[s].strip == b->subsets[s].strip, std::string(p[0]) + ": key strips differ");
    }

    WriteMsh(out, "aqua/aqua.msh", TankBody());
    WriteMsh(out, "aqua/ground.msh", GroundCaustics());
    {
        // A coarser grid than the drawn floor, over the same area and from the same heights: 14 x
        // 14 quads make 392 triangles.
        const int n = 15;
        std::vector<V3> pos;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                float xw = -1.05f + 2.1f * c / (n - 1), zw = -0.65f + 1.4f * r / (n - 1);
                pos.push_back(V3(xw / 2, FloorY(xw, zw), -zw / 2));
            }
        std::vector<uint16_t> tri;
        GridTriangles(pos, 0, n, n, false, [](V3) { return V3(0, 1, 0); }, tri);
        WriteX(out, "aqua/ground.x", pos, tri, [](V3) { return V3(0, 1, 0); });
    }
    for (int k = 0; k < 3; ++k) {
        // Built from k + 1 just as RockMesh and RockHulls build theirs, so kind 0 yields li_01,
        // hli01 and ali01.
        WriteMsh(out, "rock/li_0" + std::to_string(k + 1) + ".msh", RockMesh(k));
        RockHulls(out, k);
    }
}

} // namespace gen
