// Geometry of the generator: vertices, subsets and strips built from grids,
// with the facing of every triangle checked against the side that must be seen.
#pragma once

#include "tools/make_sample_data/gen.h"

namespace gen {

struct GVertex {
    V3 p, n;
    float u = 0, v = 0;
    uint32_t colour = 0xffffffff;
};

struct GMaterial {
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {0.6f, 0.6f, 0.6f, 1};
};

struct GSubset {
    GMaterial mat;
    std::string tex;
    std::vector<uint16_t> strip;
};

struct GMesh {
    std::string name;
    bool coloured = false; // FVF 0x152 instead of 0x112
    std::vector<GVertex> v;
    std::vector<GSubset> subsets;
    const Image* texture[4] = {nullptr, nullptr, nullptr, nullptr}; // per subset, for previews
};

// Expected facing of a triangle with centroid c: the side that must be seen.
using FacingFn = std::function<V3(V3)>;
using GridFn = std::function<GVertex(int r, int c)>;

// Appends a grid of rows x cols vertices (wrapCols: column cols joins column 0)
// as one strip part to subset `s`; normals are the area-weighted face normals
// of the part. doubleSided adds a back copy with flipped normals.
void AddGrid(GMesh& m, int s, int rows, int cols, bool wrapCols, const GridFn& f, const FacingFn& facing,
             bool doubleSided = false, bool smoothNormals = true);

// Triangles of a strip (degenerate ones dropped), as the device expands it.
std::vector<uint16_t> StripTriangles(const std::vector<uint16_t>& strip, const std::vector<GVertex>& v);

std::vector<GMesh>& Meshes(); // every mesh made, in file order

// Mesh detail: the budgeted meshes of the data folder, or the former denser
// ones that the preview sheet shows beside them.
enum MeshDetail { kDetailBudget, kDetailReference };
void SetMeshDetail(MeshDetail d);
int Detail(int budget, int reference); // the count of the current detail
const GMesh* FindMesh(const std::string& name);

// The tank's glass (side walls and water surface) is textured with the water
// seen through it: texel row v holds world height GlassTopY - v x GlassSpan.
constexpr float kGlassTopY = 1.0f, kGlassSpan = 2.0f;
// Sand line along the side walls' far end: below it the walls are clear,
// so the floor in front shows.
constexpr float kGlassSandY = -0.335f;

// Software rasteriser: a front view (orthographic, looking along +z) of a mesh.
Image RenderFront(const GMesh& m, int w, int h, float margin, bool stretch, bool lit, Col background);

} // namespace gen
