// Builders of the bytes of .msh and .fh files (and of small text .x files),
// exactly in the layouts CMshMesh, CFishBody and D3DXLoadMeshFromX read.
// Used by the sample-data generator and the tests.
//
// Usage:
//   MshFileDesc msh;
//   SetMshVertices(&msh, vertices);            // MeshVertex list: FVF 0x112, stride 32
//   msh.subsets.push_back({material, "sand.dds", strip});
//   std::vector<BYTE> bytes;
//   if (!BuildMshFile(msh, &bytes)) ...        // false: the description breaks a rule below
//   WriteMeshBytes("out.msh", bytes);
//
// Every builder checks what the loader checks, so the generator cannot write
// a file the program refuses: strips of at least 3 indices, every index
// below the vertex count, vertex data of exactly vertexCount x stride bytes,
// texture names of at most 31 characters, finite positions, normals and (for
// .fh) bones and attachment points, and for .fh at least 2 bones.
#pragma once

#include <string>
#include <vector>

#include "media/mesh_vertex.h"
#include "platform/d3dx8.h"

// A vertex of FVF 0x152 (position, normal, ARGB colour, uv; stride 36).
struct MeshColorVertex {
    float x, y, z;
    float nx, ny, nz;
    DWORD color;  // 0xAARRGGBB
    float u, v;
};
static_assert(sizeof(MeshColorVertex) == 36, "FVF 0x152 vertices are 36 bytes");
constexpr DWORD MESHCOLORVERTEX_FVF = 0x152;
constexpr DWORD MESHCOLORVERTEX_STRIDE = 36;

struct MshSubsetDesc {
    D3DMATERIAL8 material;
    std::string textureName;  // "" = no texture; at most 31 characters
    std::vector<WORD> strip;  // one triangle strip, n - 2 triangles
};

struct MshFileDesc {
    DWORD fvf = MESHVERTEX_FVF;
    DWORD stride = MESHVERTEX_STRIDE;
    DWORD vertexCount = 0;
    std::vector<BYTE> vertexData;  // vertexCount x stride bytes, little-endian
    std::vector<MshSubsetDesc> subsets;
};

// Fill fvf, stride, vertexCount and vertexData from a vertex list.
void SetMshVertices(MshFileDesc* desc, const std::vector<MeshVertex>& vertices);
void SetMshColorVertices(MshFileDesc* desc, const std::vector<MeshColorVertex>& vertices);

// The .msh bytes: header (count, data size, FVF, stride), vertex data,
// subset count, then per subset material (17 f32), u32 0, name[32], u32 n,
// u16 strip[n]. False (out emptied) when the description breaks a rule.
bool BuildMshFile(const MshFileDesc& desc, std::vector<BYTE>* out);

struct FhBoneDesc {
    float zMax = 0.0f;
    float zMin = 0.0f;          // slice zMin < z <= zMax
    D3DXMATRIX reference;       // row order; row 3 = the bone's reference origin
    std::vector<WORD> vertices;  // the vertices this bone moves
};

struct FhFileDesc {
    std::vector<MeshVertex> vertices;  // reference pose
    std::vector<WORD> strip;           // one triangle strip
    D3DMATERIAL8 material;
    std::string textureName;           // at most 31 characters
    std::vector<FhBoneDesc> bones;     // chain order, at least 2
    D3DXVECTOR3 attachments[4];        // reference pose
};

// The .fh bytes: N, N x MeshVertex, M, strip, 104-byte material record, B,
// B x 92-byte bones {zMax, zMin, ref[16], 3 x f32 0, u32 0, K}, the bones'
// vertex lists in order, 4 x (x, y, z). False (out emptied) when the
// description breaks a rule.
bool BuildFhFile(const FhFileDesc& desc, std::vector<BYTE>* out);

// A text .x file ("xof 0302txt 0032") with one Mesh of triangles, per-vertex
// normals (same face indices) and texture coordinates when given (same count
// as the positions, or empty), and one white material for every face.
struct XMeshDesc {
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;  // empty or one per position
    std::vector<D3DXVECTOR2> uvs;      // empty or one per position
    std::vector<WORD> triangles;       // 3 indices per face
};
bool BuildXFileText(const XMeshDesc& desc, std::string* out);

// Offsets in a .msh image, for tools and tests that patch fields.
constexpr size_t MSH_OFFSET_VERTEX_COUNT = 0;
constexpr size_t MSH_OFFSET_DATA_SIZE = 4;
constexpr size_t MSH_OFFSET_FVF = 8;
constexpr size_t MSH_OFFSET_STRIDE = 12;

// Writes bytes to a file at a host path (as given to fopen); false on failure.
bool WriteMeshBytes(const char* path, const std::vector<BYTE>& bytes);
bool WriteMeshBytes(const char* path, const std::string& bytes);
