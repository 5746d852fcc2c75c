// Moving caustic light: the tank ground ("ground.msh") drawn additively with
// one of thirty caustic pictures that cycle every frame while its texture
// coordinates slide, and a screen quad that adds the same picture wherever
// something nearer than the backdrop wrote depth (rocks and creatures).
#pragma once

#include "aquarium/tank_backdrop.h"
#include "media/screen_vertex.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3dx8.h"

class CMeshCache;
class CMshMesh;

enum {
    kCausticPictureCount = 30,  // Caust00.dds .. Caust29.dds
    kCausticGroundFvf = 0x152,
    kCausticGroundStride = 36,
};

// Depth 0.96, colour 0x70404040 at the top and 0x70000000 at the bottom, uv
// 0..3; x and y of the far corners are 1 and become the back-buffer size when
// the buffer is filled. Filled before the entry point.
extern ScreenVertex g_causticScreenQuad[4];
void InitCausticScreenQuad();

class CCausticGround {
public:
    CCausticGround();
    ~CCausticGround();

    // "ground.msh" (write-only) from data folder + "aqua\", which must carry
    // FVF 0x152 with a 36-byte stride; its vertex colours become grey 0x5f
    // with 30 % of their alpha and are copied; the thirty pictures (missing
    // ones leave their handle empty); the screen quad stretched to w x h.
    // 0 when the mesh cannot be loaded or is of another layout, the copy
    // cannot be allocated or the buffer cannot be made.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CMeshCache* meshes, CTextureManager* textures,
             CVertexBufferManager* buffers, float width, float height);
    // Every frame after the first: next picture, uv += 1/120, copy written
    // back into the mesh's vertex buffer.
    void Update();
    // Ground matrix, the mesh bound, subset 0 prepared, the current picture,
    // subset 0 drawn.
    void DrawGround(IDirect3DDevice8* device);
    void DrawScreenQuad(IDirect3DDevice8* device);
    // The screen quad for the new size; the reloaded mesh recoloured and
    // copied again (the slide starts again from the file's coordinates).
    void RestoreDevice(IDirect3DDevice8* device, float width, float height);

    int GetPicture() const { return picture; }
    TextureHandle GetPictureHandle(int i) const {
        return (i >= 0 && i < kCausticPictureCount) ? pictures[i] : nullptr;
    }
    CMshMesh* GetGroundMesh() const { return ground; }
    const BYTE* GetVertexCopy() const { return vertices; }
    int GetVertexCount() const { return vertexCount; }

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    IDirect3DVertexBuffer8** quad;
    TextureHandle pictures[kCausticPictureCount];
    CMshMesh* ground;  // held by the mesh cache
    BYTE* vertices;    // vertexCount x 36 bytes, owned
    int vertexCount;
    int counter;
    int period;
    int picture;
    D3DXMATRIX groundMatrix;  // diag(2, 1, -2, 1)

private:
    CCausticGround(const CCausticGround&) = delete;
    CCausticGround& operator=(const CCausticGround&) = delete;
    // Recolours the mesh's vertices and copies them; 0 when it cannot lock.
    int CopyGround();
    void FillQuad(float width, float height);
};
