// The skinned body of a fish species in the system's .fh format: reference
// vertices, one triangle strip, one material and texture, a chain of bones
// (each owning a list of vertices and a z slice of the body) and four
// attachment points for the fins. All fish of a species share one body; each
// fish bends it into its own CDynamicVertexBuffer every frame.
#pragma once

#include "media/mesh_vertex.h"
#include "media/texture_manager.h"
#include "platform/d3dx8.h"

constexpr DWORD FH_MATERIAL_RECORD_SIZE = 104;
constexpr DWORD FH_BONE_RECORD_SIZE = 92;
constexpr DWORD FH_ATTACHMENT_COUNT = 4;
// The bone of an attachment point that lies in no bone's slice.
constexpr DWORD FH_NO_BONE = 0xFFFFFFFF;

// One bone in memory; on file the vertex list pointer is an unused word.
struct FhBoneRecord {
    float zMax;
    float zMin;  // the bone's slice is zMin < z <= zMax
    D3DXMATRIX reference;  // row 3 is the bone's reference origin
    float unused[3];
    WORD* vertices;
    DWORD vertexCount;  // K
};

// The per-fish vertex buffer a body is bent into.
class CDynamicVertexBuffer {
public:
    CDynamicVertexBuffer();
    ~CDynamicVertexBuffer();

    // Stores the counts, creates the buffer and the vertex copy; 0 with
    // nothing left over when either cannot be made.
    int Create(IDirect3DDevice8* device, DWORD vertexCount, DWORD indexCount);
    MeshVertex* GetVertices() { return m_vertices; }
    DWORD GetVertexCount() const { return m_vertexCount; }
    DWORD GetIndexCount() const { return m_indexCount; }
    IDirect3DVertexBuffer8* GetBuffer() const { return m_buffer; }
    // Copies the whole vertex copy into the buffer.
    void Upload();
    // Stream 0 and the strip; the indices are those CFishBody::Bind set.
    void Draw(IDirect3DDevice8* device);
    // Device lost: the buffer goes, the counts and the copy stay.
    void Release();
    // A new buffer with the stored counts, filled from the copy.
    int Restore(IDirect3DDevice8* device);
    void Free();
    // Free and delete this object.
    void Delete();

private:
    CDynamicVertexBuffer(const CDynamicVertexBuffer&) = delete;
    CDynamicVertexBuffer& operator=(const CDynamicVertexBuffer&) = delete;

    IDirect3DVertexBuffer8* m_buffer;
    DWORD m_vertexCount;
    DWORD m_indexCount;
    DWORD m_byteSize;
    MeshVertex* m_vertices;
};

// A checked view of a .fh file image.
struct FhImageView {
    DWORD vertexCount;      // N
    const BYTE* vertices;   // N x 32 bytes
    DWORD indexCount;       // M
    const BYTE* indices;    // M u16
    const BYTE* material;   // 104 bytes
    DWORD boneCount;        // B
    const BYTE* bones;      // B x 92 bytes
    const BYTE* boneLists;  // the bones' vertex lists, one after another
    const BYTE* attachments;  // 4 x 3 f32
};

// Checks a .fh image: every count and list inside the file, N >= 1, M >= 3,
// B >= 2, every strip and bone-list index below N, the texture name
// terminated within its 32 bytes. False on any violation.
bool ParseFhImage(const BYTE* data, size_t size, FhImageView* out);

class CFishBody {
public:
    CFishBody();
    ~CFishBody();

    int Load(IDirect3DDevice8* device, const char* path, CTextureManager* textures);
    // Bends the reference pose by the bones' current matrices (B of them) into
    // the buffer's copy and uploads it; writes the four attachment matrices
    // (a point that follows no bone gets the translation to its reference
    // point). `attachments` may be null.
    void Deform(CDynamicVertexBuffer* buffer, const D3DXMATRIX* boneMatrices, D3DXMATRIX* attachments);
    // Material, texture, FVF 0x112 and the indices.
    void Bind(IDirect3DDevice8* device);
    // A buffer for this body on its device, its copy filled with the reference
    // pose; null when it cannot be made. The caller registers it with the cache.
    CDynamicVertexBuffer* CreateDynamicBuffer();
    void ReleaseIndexBuffer();
    int RestoreIndexBuffer(IDirect3DDevice8* device);
    void Free();
    // Draws the undeformed body straight from the reference vertices.
    void DrawUP(IDirect3DDevice8* device);

    const char* GetBaseName() const { return m_baseName; }
    const char* GetPath() const { return m_path; }
    DWORD GetBoneCount() const { return m_boneCount; }
    const D3DXMATRIX* GetReferenceMatrices() const { return m_referenceMatrices; }
    const D3DXVECTOR3* GetBoneVectors() const { return m_boneVectors; }
    const float* GetBoneLengths() const { return m_boneLengths; }
    const FhBoneRecord* GetBones() const { return m_bones; }
    const MeshVertex* GetReferenceVertices() const { return m_referenceVertices; }
    DWORD GetVertexCount() const { return m_vertexCount; }
    DWORD GetIndexCount() const { return m_indexCount; }
    const D3DMATERIAL8& GetMaterial() const { return m_material; }
    const char* GetTextureName() const { return m_textureName; }
    TextureHandle GetTextureHandle() const { return m_texture; }
    const D3DXVECTOR3* GetAttachmentPoints() const { return m_attachmentPoints; }
    // FH_NO_BONE for a point outside every slice.
    DWORD GetPointBone(DWORD point) const { return point < FH_ATTACHMENT_COUNT ? m_pointBones[point] : FH_NO_BONE; }
    IDirect3DIndexBuffer8* GetIndexBuffer() const { return m_indexBuffer; }

private:
    CFishBody(const CFishBody&) = delete;
    CFishBody& operator=(const CFishBody&) = delete;

    int CreateIndexBuffer(IDirect3DDevice8* device);

    IDirect3DDevice8* m_device;
    char m_path[260];
    const char* m_baseName;
    IDirect3DIndexBuffer8* m_indexBuffer;
    MeshVertex* m_referenceVertices;
    DWORD m_vertexCount;
    WORD* m_indices;
    DWORD m_indexCount;
    FhBoneRecord* m_bones;
    DWORD m_boneCount;
    D3DMATERIAL8 m_material;
    TextureHandle m_texture;
    char m_textureName[32];
    D3DXVECTOR3 m_attachmentPoints[FH_ATTACHMENT_COUNT];
    DWORD m_pointBones[FH_ATTACHMENT_COUNT];
    D3DXMATRIX* m_referenceMatrices;
    D3DXVECTOR3* m_boneVectors;
    float* m_boneLengths;
};
