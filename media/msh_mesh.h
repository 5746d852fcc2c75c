// A rigid model in the system's .msh format: one vertex buffer image and a
// list of subsets, each with a material, a texture name and one triangle strip
// of 16-bit indices, loaded into managed Direct3D buffers.
#pragma once

#include "platform/d3d8.h"

class CTextureManager;

// The first 16 bytes of a .msh file, kept in the mesh.
struct MshHeaderRecord {
    DWORD vertexCount;
    DWORD dataSize;
    DWORD fvf;
    DWORD stride;
};

// One subset in memory. On file the 4 bytes after the material are an
// unused pointer slot; here the texture pointer lives in its own member.
struct MshSubsetRecord {
    D3DMATERIAL8 material;
    IDirect3DTexture8* texture;  // bare pointer from the texture manager, or null
    char textureName[32];        // 0-terminated; empty means no texture
    IDirect3DIndexBuffer8* indexBuffer;
    DWORD indexCount;
};

// Byte sizes of the .msh layout.
constexpr DWORD MSH_HEADER_SIZE = 16;
constexpr DWORD MSH_SUBSET_RECORD_SIZE = 104;  // material 68, unused 4, name 32
constexpr DWORD MSH_MATERIAL_SIZE = 68;
constexpr DWORD MSH_TEXTURE_NAME_SIZE = 32;

// A checked view of one subset inside a file image.
struct MshSubsetView {
    const BYTE* record;   // the 104-byte record
    const BYTE* indices;  // indexCount little-endian u16
    DWORD indexCount;
};

// A checked view of a whole .msh file image (pointers into the image).
struct MshImageView {
    MshHeaderRecord header;
    const BYTE* vertexData;  // header.dataSize bytes
    DWORD subsetCount;
    const BYTE* firstSubset;  // subsets follow one another from here
};

// Checks a .msh image: header inside the file, vertex data inside the file and
// large enough for vertexCount vertices of the stride, a stride at least the
// size of the FVF, every position and normal a finite number, every subset
// record and strip inside the file, every strip of at least 3 indices, every
// index below the vertex count, every texture name terminated within its 32
// bytes. Returns false on any violation.
bool ParseMshImage(const BYTE* data, size_t size, MshImageView* out);

// True when the position (with its rhw) and the normal of
// each of `count` vertices of this FVF, `stride` bytes apart, are finite
// numbers. The caller has checked that the vertices lie inside the data.
bool VertexGeometryFinite(const BYTE* vertices, DWORD count, DWORD stride, DWORD fvf);

// Steps to the subset after `at` (at must come from a checked image).
MshSubsetView MshSubsetAt(const BYTE* at);

// Reads a whole file (backslash paths accepted). On success *data is a
// buffer from new[] that the caller frees with delete[].
bool ReadMeshFileImage(const char* path, BYTE** data, size_t* size);

// Little-endian field readers for file images.
DWORD ReadFileU32(const BYTE* p);
WORD ReadFileU16(const BYTE* p);
float ReadFileF32(const BYTE* p);

// Reads a D3DMATERIAL8 stored as 17 little-endian floats.
void ReadFileMaterial(const BYTE* p, D3DMATERIAL8* out);

// The part of a path after its last backslash (or slash).
const char* MeshBaseName(const char* path);

class CMshMesh {
public:
    CMshMesh();
    ~CMshMesh();

    int Load(IDirect3DDevice8* device, const char* path, CTextureManager* textures, DWORD usage);
    int Reload(IDirect3DDevice8* device, CTextureManager* textures);

    void Bind(IDirect3DDevice8* device);
    void Draw(IDirect3DDevice8* device);
    // The two halves of one subset's turn in Draw. Neither binds the vertex
    // stream or shader: callers Bind (or set their own shader) first.
    void PrepareSubset(IDirect3DDevice8* device, DWORD i);
    void DrawSubset(IDirect3DDevice8* device, DWORD i);

    MshSubsetRecord* GetSubset(DWORD i);
    DWORD GetSubsetCount() const { return m_subsetCount; }
    DWORD GetVertexCount() const { return m_header.vertexCount; }
    IDirect3DVertexBuffer8* GetVertexBuffer() const { return m_vertexBuffer; }
    const MshHeaderRecord& GetHeader() const { return m_header; }
    const char* GetBaseName() const { return m_baseName; }
    const char* GetPath() const { return m_path; }

    void ReleaseDeviceObjects();
    void Free();

private:
    CMshMesh(const CMshMesh&) = delete;
    CMshMesh& operator=(const CMshMesh&) = delete;

    char m_path[260];
    const char* m_baseName;
    IDirect3DVertexBuffer8* m_vertexBuffer;
    MshHeaderRecord m_header;
    MshSubsetRecord* m_subsets;
    DWORD m_subsetCount;
    DWORD m_usage;
};
