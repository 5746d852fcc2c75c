/*
 * Animates a light pattern on the tank floor and over the screen by cycling through a set of
 * pictures. Load takes the ground mesh, recolours its vertices and keeps a copy in memory; Update
 * steps the picture, slides the copy's texture coordinates and writes the copy back to the mesh's
 * buffer. DrawGround and DrawScreenQuad both use the current picture. RestoreDevice has to follow
 * the reload of the mesh after a device reset, as it recolours the vertices afresh.
 */
#include "aquarium/caustics.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "media/mesh_cache.h"
#include "media/msh_mesh.h"

namespace {

constexpr float kSlide = 0.008333334f;  // 1/120 of the picture per frame
constexpr int kColorOffset = 24;        // position 12 + normal 12
constexpr int kUvOffset = 28;

}  // namespace

ScreenVertex g_causticScreenQuad[4];

// FillQuad replaces the right edge's x and the bottom edge's y with the screen size. Colours go
// from grey at the top to black at the bottom, and coordinates 0 to 3 repeat the picture three
// times each way where the texture wraps.
void InitCausticScreenQuad() {
    const ScreenVertex quad[4] = {
        {0.5f, 0.5f, 0.96f, 1.0f, 0x70404040, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.96f, 1.0f, 0x70404040, 3.0f, 0.0f},
        {0.0f, 1.0f, 0.96f, 1.0f, 0x70000000, 0.0f, 3.0f},
        {1.0f, 1.0f, 0.96f, 1.0f, 0x70000000, 3.0f, 3.0f},
    };
    std::memcpy(g_causticScreenQuad, quad, sizeof(quad));
}

namespace {
[[maybe_unused]] const int s_causticQuadReady = (InitCausticScreenQuad(), 1);
}

CCausticGround::CCausticGround()
    : quad(&empty.buffer.buffer),
      ground(nullptr),
      vertices(nullptr),
      vertexCount(0),
      counter(0),
      period(1),
      picture(0) {
    for (int i = 0; i < kCausticPictureCount; ++i) pictures[i] = &empty.texture;
    // The negative z factor mirrors the ground, which also reverses the winding of its triangles.
    D3DXMatrixScaling(&groundMatrix, 2.0f, 1.0f, -2.0f);
}

CCausticGround::~CCausticGround() { delete[] vertices; }

int CCausticGround::Load(IDirect3DDevice8* device, const char* dataFolder, CMeshCache* meshes,
                         CTextureManager* textures, CVertexBufferManager* buffers, float width, float height) {
    quad = &empty.buffer.buffer;
    for (int i = 0; i < kCausticPictureCount; ++i) pictures[i] = &empty.texture;
    ground = nullptr;
    if (!meshes || !textures || !buffers) return 0;
    char folder[260];
    if (!JoinDataFolder(folder, dataFolder, "aqua\\")) return 0;
    meshes->SetFolder(folder);
    textures->SetFolder(folder);
    CMshMesh* mesh = meshes->Load(device, "ground.msh", textures, D3DUSAGE_WRITEONLY);
    if (!mesh) return 0;
    // The vertex copy and the recolouring assume position, normal, colour, uv.
    if (mesh->GetHeader().fvf != kCausticGroundFvf || mesh->GetHeader().stride != kCausticGroundStride) return 0;
    ground = mesh;
    if (!CopyGround()) {
        ground = nullptr;
        return 0;
    }

    for (int i = 0; i < kCausticPictureCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Caust%02d.dds", i);
        // A missing picture leaves its frames untextured.
        pictures[i] = textures->GetTexture(device, name, 1);
    }
    picture = 0;
    counter = 0;
    period = 1;
    D3DXMatrixScaling(&groundMatrix, 2.0f, 1.0f, -2.0f);

    quad = buffers->Create(device, sizeof(g_causticScreenQuad), D3DUSAGE_WRITEONLY, SCREEN_VERTEX_FVF,
                           D3DPOOL_MANAGED);
    if (!*quad) return 0;
    FillQuad(width, height);
    return 1;
}

// Meant for vertices fresh from the file: a second pass over the same ones would scale the alpha
// again, 255 to 76 to 22.
int CCausticGround::CopyGround() {
    if (!ground) return 0;
    IDirect3DVertexBuffer8* vb = ground->GetVertexBuffer();
    DWORD count = ground->GetVertexCount();
    if (!vb || count == 0) return 0;
    // Keeps the old array when the count is unchanged. Otherwise the count is zeroed before
    // allocating, so a failure leaves no stale size.
    if (!vertices || (DWORD)vertexCount != count) {
        delete[] vertices;
        vertexCount = 0;
        vertices = new (std::nothrow) BYTE[(size_t)count * kCausticGroundStride];
        if (!vertices) return 0;
        vertexCount = (int)count;
    }
    UINT bytes = (UINT)(count * kCausticGroundStride);
    BYTE* p = nullptr;
    if (FAILED(vb->Lock(0, bytes, &p, 0)) || !p) return 0;
    for (DWORD i = 0; i < count; ++i) {
        BYTE* v = p + (size_t)i * kCausticGroundStride;
        DWORD color;
        std::memcpy(&color, v + kColorOffset, 4);
        // Grey 95 with 30 % of the file's alpha, for an additive draw.
        DWORD alpha = (DWORD)(int)((color >> 24) * 0.3f);
        color = (alpha << 24) | 0x5f5f5f;
        std::memcpy(v + kColorOffset, &color, 4);
    }
    // Copied after the recolouring, because Update writes the whole copy back, colours included.
    std::memcpy(vertices, p, bytes);
    vb->Unlock();
    return 1;
}

void CCausticGround::FillQuad(float width, float height) {
    ScreenVertex v[4];
    std::memcpy(v, g_causticScreenQuad, sizeof(v));
    v[1].x = v[3].x = width;
    v[2].y = v[3].y = height;
    FillVertexBuffer(quad, v, sizeof(v));
}

void CCausticGround::Update() {
    counter += 1;
    // With period 1 the first call makes counter 1 and returns; the second makes it 2, steps the
    // picture and leaves 1, and later calls do the same.
    if (counter <= period) return;
    counter -= period;
    picture = (picture + 1) % kCausticPictureCount;
    // The picture has already moved on, so the screen quad animates even without a ground.
    if (!vertices || !ground) return;
    for (int i = 0; i < vertexCount; ++i) {
        BYTE* v = vertices + (size_t)i * kCausticGroundStride;
        float uv[2];
        std::memcpy(uv, v + kUvOffset, sizeof(uv));
        // Both coordinates grow without being wrapped back; 120 steps shift them by one whole
        // picture.
        uv[0] += kSlide;
        uv[1] += kSlide;
        std::memcpy(v + kUvOffset, uv, sizeof(uv));
    }
    IDirect3DVertexBuffer8* vb = ground->GetVertexBuffer();
    // A buffer of another vertex count must not receive this copy, which would not match its size.
    if (!vb || (DWORD)vertexCount != ground->GetVertexCount()) return;
    UINT bytes = (UINT)(vertexCount * kCausticGroundStride);
    BYTE* p = nullptr;
    if (FAILED(vb->Lock(0, bytes, &p, 0)) || !p) return;
    std::memcpy(p, vertices, bytes);
    vb->Unlock();
}

void CCausticGround::DrawGround(IDirect3DDevice8* device) {
    if (!device || !ground) return;
    device->SetTransform(D3DTS_WORLD, &groundMatrix);
    ground->Bind(device);
    ground->PrepareSubset(device, 0);
    // Set after PrepareSubset, so the current picture replaces a texture that call may have set.
    device->SetTexture(0, *pictures[picture]);
    ground->DrawSubset(device, 0);
}

void CCausticGround::DrawScreenQuad(IDirect3DDevice8* device) {
    if (!device || !*quad) return;
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetTexture(0, *pictures[picture]);
    device->SetStreamSource(0, *quad, sizeof(ScreenVertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CCausticGround::RestoreDevice(IDirect3DDevice8*, float width, float height) {
    FillQuad(width, height);
    // The mesh was reloaded from its file: recolour it and start the slide again.
    CopyGround();
}
