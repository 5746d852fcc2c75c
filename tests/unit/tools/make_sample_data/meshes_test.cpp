// The generated meshes keep to a triangle budget of their time: a full tank
// draws about a hundred of them every frame on the main thread, so each one
// carries what its silhouette needs and no more. The fish are the most
// numerous and keep the tightest budget; the invertebrates (at most nine of
// each) are all tentacles and spikes, and keep the detail that makes them
// what they are. The count is of the faces the strips make: the device's
// triangles less the degenerate ones (two equal indices) that join rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "media/fish_body.h"
#include "media/msh_mesh.h"

namespace {

const std::string kData = KAIROMI_DATA_DIR;

long StripFaces(const BYTE* indices, DWORD count) {
    long n = 0;
    for (DWORD i = 2; i < count; ++i) {
        const WORD a = ReadFileU16(indices + 2 * (i - 2)), b = ReadFileU16(indices + 2 * (i - 1)),
                   c = ReadFileU16(indices + 2 * i);
        n += a != b && b != c && a != c;
    }
    return n;
}

// Faces of a .msh or .fh file; -1 when it cannot be read or checked.
long Triangles(const std::string& file) {
    BYTE* data = nullptr;
    size_t size = 0;
    if (!ReadMeshFileImage((kData + file).c_str(), &data, &size)) return -1;
    long n = -1;
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".fh") == 0) {
        FhImageView fh;
        if (ParseFhImage(data, size, &fh)) n = StripFaces(fh.indices, fh.indexCount);
    } else {
        MshImageView msh;
        if (ParseMshImage(data, size, &msh)) {
            n = 0;
            const BYTE* at = msh.firstSubset;
            for (DWORD s = 0; s < msh.subsetCount; ++s) {
                const MshSubsetView v = MshSubsetAt(at);
                n += StripFaces(v.indices, v.indexCount);
                at = v.indices + 2 * (size_t)v.indexCount;
            }
        }
    }
    delete[] data;
    return n;
}

struct P3 {
    float x, y, z;
};

// Positions and per-subset triangles (degenerate ones dropped) of a .msh.
struct MeshGeometry {
    std::vector<P3> positions;
    std::vector<std::vector<WORD>> subsets;  // three indices a triangle
};

bool ReadGeometry(const std::string& file, MeshGeometry* out) {
    BYTE* data = nullptr;
    size_t size = 0;
    if (!ReadMeshFileImage((kData + file).c_str(), &data, &size)) return false;
    MshImageView msh;
    const bool ok = ParseMshImage(data, size, &msh);
    if (ok) {
        for (DWORD i = 0; i < msh.header.vertexCount; ++i) {
            const BYTE* v = msh.vertexData + (size_t)i * msh.header.stride;
            out->positions.push_back({ReadFileF32(v), ReadFileF32(v + 4), ReadFileF32(v + 8)});
        }
        const BYTE* at = msh.firstSubset;
        for (DWORD s = 0; s < msh.subsetCount; ++s) {
            const MshSubsetView view = MshSubsetAt(at);
            std::vector<WORD> triangles;
            for (DWORD i = 2; i < view.indexCount; ++i) {
                const WORD a = ReadFileU16(view.indices + 2 * (i - 2)), b = ReadFileU16(view.indices + 2 * (i - 1)),
                           c = ReadFileU16(view.indices + 2 * i);
                if (a != b && b != c && a != c) triangles.insert(triangles.end(), {a, b, c});
            }
            out->subsets.push_back(triangles);
            at = view.indices + 2 * (size_t)view.indexCount;
        }
    }
    delete[] data;
    return ok;
}

// The separate pieces of a subset (tentacles, spikes, arms, a bell side):
// sets of vertices joined by triangles.
std::vector<std::vector<WORD>> Pieces(const MeshGeometry& g, size_t subset) {
    std::vector<WORD> parent(g.positions.size());
    std::iota(parent.begin(), parent.end(), (WORD)0);
    auto root = [&](WORD v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    const std::vector<WORD>& t = g.subsets[subset];
    for (size_t i = 0; i < t.size(); i += 3) {
        parent[root(t[i + 1])] = root(t[i]);
        parent[root(t[i + 2])] = root(t[i]);
    }
    std::vector<bool> used(g.positions.size(), false);
    for (WORD v : t) used[v] = true;
    std::vector<std::vector<WORD>> pieces;
    std::vector<int> pieceOf(g.positions.size(), -1);
    for (size_t v = 0; v < g.positions.size(); ++v) {
        if (!used[v]) continue;
        const WORD r = root((WORD)v);
        if (pieceOf[r] < 0) {
            pieceOf[r] = (int)pieces.size();
            pieces.emplace_back();
        }
        pieces[pieceOf[r]].push_back((WORD)v);
    }
    return pieces;
}

float Lowest(const MeshGeometry& g, const std::vector<WORD>& piece) {
    float y = 1e9f;
    for (WORD v : piece) y = std::min(y, g.positions[v].y);
    return y;
}

// Distinct heights of a piece's vertices (rows of a hanging piece).
int Levels(const MeshGeometry& g, const std::vector<WORD>& piece, float gap) {
    std::vector<float> ys;
    for (WORD v : piece) ys.push_back(g.positions[v].y);
    std::sort(ys.begin(), ys.end());
    int n = ys.empty() ? 0 : 1;
    for (size_t i = 1; i < ys.size(); ++i) n += ys[i] - ys[i - 1] > gap;
    return n;
}

// The narrowest a hanging tube looks from any side: its rings are the
// vertices at one height; each ring's width across the view, for views all
// round the vertical.
float NarrowestWidth(const MeshGeometry& g, const std::vector<WORD>& piece) {
    std::vector<WORD> byHeight = piece;
    std::sort(byHeight.begin(), byHeight.end(),
              [&](WORD a, WORD b) { return g.positions[a].y < g.positions[b].y; });
    float narrowest = 1e9f;
    size_t begin = 0;
    for (size_t i = 1; i <= byHeight.size(); ++i) {
        if (i < byHeight.size() && g.positions[byHeight[i]].y - g.positions[byHeight[i - 1]].y < 0.03f) continue;
        if (i - begin >= 3) {
            for (int k = 0; k < 72; ++k) {
                const float a = k * 3.14159265f / 72, ex = std::cos(a), ez = std::sin(a);
                float lo = 1e9f, hi = -1e9f;
                for (size_t j = begin; j < i; ++j) {
                    const P3& p = g.positions[byHeight[j]];
                    lo = std::min(lo, p.x * ex + p.z * ez);
                    hi = std::max(hi, p.x * ex + p.z * ez);
                }
                narrowest = std::min(narrowest, hi - lo);
            }
        }
        begin = i;
    }
    return narrowest;
}

// Pixels per model unit of a creature of this size whose centre lies at
// world z, at 640 x 480 with the tank camera (z -1.89, 30 degrees high).
float PixelsPerUnit(float size, float z) { return size * 240.0f / std::tan(3.14159265f / 12) / (z + 1.89f); }

}  // namespace

TEST(SampleMeshBudget, EveryMeshKeepsToItsTriangleBudget) {
    const struct {
        const char* file;
        long budget;
    } meshes[] = {
        // Fish bodies, the most numerous: at most 400 each.
        {"fish/fh00.fh", 400}, {"fish/fh01.fh", 400}, {"fish/fh02.fh", 400}, {"fish/fh04.fh", 400},
        {"fish/fh06.fh", 400}, {"fish/fh07.fh", 400}, {"fish/fh08.fh", 400},
        // A fish's fin set (the pectoral and the tail, both sides), drawn with every fish.
        {"fish/fn00.msh", 120}, {"fish/fn01.msh", 120}, {"fish/fn02.msh", 120}, {"fish/fn04.msh", 120},
        {"fish/fn06.msh", 120}, {"fish/fn07.msh", 120}, {"fish/fn08s.msh", 120}, {"fish/fn08u.msh", 120},
        // Invertebrate morph keys, each species by what it is made of: the
        // anemone's column and 34 tentacle tubes; the jelly's two-sided bell,
        // four frilled arms and eight tentacle tubes; the slug's body, its
        // gill plume and rhinophores; the top shell's foot and cone.
        {"fish/is00.msh", 1400}, {"fish/is01.msh", 1400}, {"fish/kr00.msh", 1300}, {"fish/kr01.msh", 1300},
        {"fish/um00.msh", 250}, {"fish/um01.msh", 250}, {"fish/ka00.msh", 200}, {"fish/ka01.msh", 200},
        {"fish/um.msh", 330}, {"fish/ka.msh", 300},
        // The tank, its caustic floor and the rocks: one of each a frame.
        {"aqua/aqua.msh", 800}, {"aqua/ground.msh", 800}, {"rock/li_01.msh", 1200}, {"rock/li_02.msh", 400},
        {"rock/li_03.msh", 400},
    };
    for (const auto& m : meshes) {
        const long n = Triangles(m.file);
        std::printf("%-16s %5ld triangles (budget %ld)\n", m.file, n, m.budget);
        EXPECT_GT(n, 0) << m.file;
        EXPECT_LE(n, m.budget) << m.file;
    }
}

// What a budget must not take from the invertebrates, in both morph keys:
// the anemone's dense crown, the jelly's eight tentacles (a pixel wide at
// 640 x 480 even at the back of its box), round bell rim and smooth arms,
// and the slug's gill plume and two rhinophores.
TEST(SampleMeshBudget, InvertebratesKeepTheirTentaclesAndSpikes) {
    for (const char* file : {"fish/is00.msh", "fish/is01.msh"}) {
        MeshGeometry g;
        ASSERT_TRUE(ReadGeometry(file, &g)) << file;
        ASSERT_EQ(g.subsets.size(), 2u) << file;
        EXPECT_GE(Pieces(g, 1).size(), 30u) << file << ": tentacles";
    }
    for (const char* file : {"fish/kr00.msh", "fish/kr01.msh"}) {
        MeshGeometry g;
        ASSERT_TRUE(ReadGeometry(file, &g)) << file;
        ASSERT_EQ(g.subsets.size(), 1u) << file;
        // Tentacles hang to the bottom (the arms end higher); the bell's two
        // sides hold the highest vertices.
        int tentacles = 0;
        float narrowest = 1e9f, rimRadius = 0.0f;
        std::vector<const std::vector<WORD>*> arms, bell;
        const std::vector<std::vector<WORD>> pieces = Pieces(g, 0);
        for (const std::vector<WORD>& piece : pieces) {
            float top = -1e9f;
            for (WORD v : piece) top = std::max(top, g.positions[v].y);
            if (Lowest(g, piece) < 0.06f) {
                ++tentacles;
                narrowest = std::min(narrowest, NarrowestWidth(g, piece));
            } else if (top > 0.95f) {
                bell.push_back(&piece);
            } else {
                arms.push_back(&piece);
            }
        }
        EXPECT_GE(tentacles, 8) << file;
        const float back = PixelsPerUnit(0.099f, 0.4f), middle = PixelsPerUnit(0.099f, 0.0f);
        std::printf("%s: %d tentacles, narrowest %.2f px at the back of the box, %.2f px in the middle\n", file,
                    tentacles, narrowest * back, narrowest * middle);
        EXPECT_GE(narrowest * back, 1.0f) << file << ": a tentacle thinner than a pixel breaks into dots";
        // The rim: as many points round it as the bell has columns, at most
        // 18 degrees apart.
        ASSERT_FALSE(bell.empty()) << file;
        for (WORD v : *bell[0])
            rimRadius = std::max(rimRadius, std::hypot(g.positions[v].x, g.positions[v].z));
        int rimPoints = 0;
        for (WORD v : *bell[0])
            rimPoints += std::hypot(g.positions[v].x, g.positions[v].z) > rimRadius - 1e-4f;
        EXPECT_GE(rimPoints, 20) << file << ": the bell's rim";
        // Arms: four, each with rows close enough for its waves to stay curves.
        EXPECT_EQ(arms.size(), 8u) << file << ": four two-sided arms";
        for (const std::vector<WORD>* arm : arms) EXPECT_GE(Levels(g, *arm, 0.005f), 12) << file << ": arm rows";
    }
    MeshGeometry parts;
    ASSERT_TRUE(ReadGeometry("fish/um.msh", &parts));
    ASSERT_EQ(parts.subsets.size(), 1u);
    int gills = 0, rhinophores = 0;
    for (const std::vector<WORD>& piece : Pieces(parts, 0)) {
        float z = 0.0f;
        for (WORD v : piece) z += parts.positions[v].z;
        (z < 0 ? gills : rhinophores) += 1;
    }
    EXPECT_GE(gills, 7) << "gill spikes";
    EXPECT_EQ(rhinophores, 2);
}
