/*
 * Builds the fixed scenery of the tank: the ground and tank mesh, the picture or gradient behind
 * it, and overlays for light, murk and algae. The classes with buffers hold handles, pointers to a
 * buffer or texture slot, which start at an empty cell and move to a manager's slot in Load. Load
 * comes first and writes the vertices; RestoreDevice writes them again from constants and stored
 * state. Level changes rewrite vertex colours for murk and a material's alpha for algae.
 */
#include "aquarium/tank_backdrop.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "media/mesh_cache.h"
#include "media/msh_mesh.h"
#include "platform/random.h"

// A slot whose contents are null. Handles point here until Load replaces them, so *quad and
// *texture can be read before any loading.
EmptyDeviceCell::EmptyDeviceCell() : texture(nullptr) {
    std::memset(&buffer, 0, sizeof(buffer));
}

// bytes must not exceed the size the buffer was created with. A result of 0 means nothing was
// written.
int FillVertexBuffer(IDirect3DVertexBuffer8** handle, const void* data, UINT bytes) {
    if (!handle || !*handle || !data) return 0;
    BYTE* p = nullptr;
    if (FAILED((*handle)->Lock(0, bytes, &p, 0)) || !p) return 0;
    std::memcpy(p, data, bytes);
    (*handle)->Unlock();
    return 1;
}

// out needs 260 bytes. No separator is added, so dataFolder must end in one. A path of 260
// characters or more fails and leaves out empty rather than cut short.
int JoinDataFolder(char* out, const char* dataFolder, const char* subFolder) {
    if (!out) return 0;
    out[0] = 0;
    if (!dataFolder || !subFolder) return 0;
    int length = std::snprintf(out, 260, "%s%s", dataFolder, subFolder);
    if (length < 0 || length >= 260) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

namespace {

float Clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

// Rewrites the colour of every vertex of a buffer of `count` vertices.
template <typename Vertex>
void WriteVertexColors(IDirect3DVertexBuffer8** handle, int count, const DWORD* colors) {
    if (!handle || !*handle) return;
    BYTE* p = nullptr;
    if (FAILED((*handle)->Lock(0, (UINT)(count * sizeof(Vertex)), &p, 0)) || !p) return;
    for (int i = 0; i < count; ++i) {
        // Each vertex is read back and only its colour changed, so Fill must have written the rest
        // before.
        Vertex v;
        std::memcpy(&v, p + i * sizeof(Vertex), sizeof(Vertex));
        v.diffuse = colors[i];
        std::memcpy(p + i * sizeof(Vertex), &v, sizeof(Vertex));
    }
    (*handle)->Unlock();
}

// The 1s in the source quad stand for the far edges: at 640 x 480 the corners become (0, 0), (640,
// 0), (0, 480) and (640, 480).
void FillOverlay(IDirect3DVertexBuffer8** handle, const OverlayVertex* source, float width, float height) {
    OverlayVertex v[4];
    std::memcpy(v, source, sizeof(v));
    v[1].x = v[3].x = width;
    v[2].y = v[3].y = height;
    FillVertexBuffer(handle, v, sizeof(v));
}

}  // namespace

// Blue 0x70 along the top edge runs down to black, as Direct3D interpolates between the vertices.
// The order is that of a triangle strip.
const OverlayVertex g_lightOverlayQuad[4] = {
    {0.0f, 0.0f, 0.0f, 1.0f, 0xff000070},
    {1.0f, 0.0f, 0.0f, 1.0f, 0xff000070},
    {0.0f, 1.0f, 0.0f, 1.0f, 0xff000000},
    {1.0f, 1.0f, 0.0f, 1.0f, 0xff000000},
};

const OverlayVertex g_murkOverlayQuad[4] = {
    {0.0f, 0.0f, 0.0f, 1.0f, 0xff000000},
    {1.0f, 0.0f, 0.0f, 1.0f, 0xff000000},
    {0.0f, 1.0f, 0.0f, 1.0f, 0xff000000},
    {1.0f, 1.0f, 0.0f, 1.0f, 0xff000000},
};

MeshVertex g_algaeQuad[4];

void InitAlgaeQuad() {
    // One texel inside the edges of a 512 x 512 picture.
    const float lo = 1.0f / 511.0f, hi = 510.0f / 511.0f;
    const MeshVertex quad[4] = {
        {-0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, lo, lo},
        {0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, hi, lo},
        {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, lo, hi},
        {0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, hi, hi},
    };
    std::memcpy(g_algaeQuad, quad, sizeof(quad));
}

namespace {
// Runs during static initialisation, so the quad is filled before Load copies it. The variable
// exists only to trigger the call.
[[maybe_unused]] const int s_algaeQuadReady = (InitAlgaeQuad(), 1);
}

// ---------------------------------------------------------------------------

CTankModel::CTankModel() : mesh(nullptr) {}

int CTankModel::Load(IDirect3DDevice8* device, const char* dataFolder, CMeshCache* meshes,
                     CTextureManager* textures) {
    if (!meshes || !textures) return 0;
    char path[260];
    if (!JoinDataFolder(path, dataFolder, "aqua\\ground.x")) return 0;
    if (!ground.Build(device, path)) return 0;
    char folder[260];
    if (!JoinDataFolder(folder, dataFolder, "aqua\\")) return 0;
    meshes->SetFolder(folder);
    textures->SetFolder(folder);
    mesh = meshes->Load(device, "aqua.msh", textures, D3DUSAGE_WRITEONLY);
    if (!mesh) return 0;
    // The sand floor is lit white whatever the file says.
    if (MshSubsetRecord* floor = mesh->GetSubset(0)) {
        // Only red, green and blue change, in the loaded mesh itself; alpha keeps the file's
        // value.
        floor->material.Diffuse.r = floor->material.Diffuse.g = floor->material.Diffuse.b = 1.0f;
        floor->material.Ambient.r = floor->material.Ambient.g = floor->material.Ambient.b = 1.0f;
    }
    // The steps below multiply the present rotation, so without Reset a second Load would mirror
    // and scale twice.
    Reset();
    D3DXMATRIX scaling, m;
    D3DXMatrixMultiply(&m, &rotation, &g_mirrorZ);
    D3DXMatrixScaling(&scaling, 2.0f, 1.0f, 2.0f);
    D3DXMatrixMultiply(&rotation, &m, &scaling);
    UpdateWorld();
    return 1;
}

void CTankModel::Update() { UpdateWorld(); }

void CTankModel::Draw(IDirect3DDevice8* device) {
    if (!device || !mesh) return;
    device->SetTransform(D3DTS_WORLD, &world);
    mesh->Bind(device);
    mesh->PrepareSubset(device, 0);
    mesh->DrawSubset(device, 0);
    mesh->PrepareSubset(device, 1);
    mesh->DrawSubset(device, 1);
}

// ---------------------------------------------------------------------------

CBackground::CBackground() : quad(&empty.buffer.buffer), index(0) {
    // Slots beyond the loaded pictures keep the null texture, which gives the untextured gradient.
    for (int i = 0; i < 6; ++i) pictures[i] = &empty.texture;
}

int CBackground::Load(IDirect3DDevice8* device, const char* dataFolder, float, float, CTextureManager* textures,
                      CVertexBufferManager* buffers, int backgroundIndex) {
    // Starting over from the empty cells means that a failure further down leaves *quad null, and
    // Draw then shows nothing even if some pictures were loaded.
    for (int i = 0; i < 6; ++i) pictures[i] = &empty.texture;
    quad = &empty.buffer.buffer;
    if (!textures || !buffers) return 0;
    char folder[260];
    if (!JoinDataFolder(folder, dataFolder, "aqua\\")) return 0;
    textures->SetFolder(folder);
    for (int i = 0; i < kBackgroundPictureCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "bg%d.dds", i + 1);
        pictures[i] = textures->GetTexture(device, name, 1);
        if (!*pictures[i]) return 0;
    }
    quad = buffers->Create(device, 4 * sizeof(BackdropVertex), D3DUSAGE_WRITEONLY, BACKDROP_VERTEX_FVF,
                           D3DPOOL_MANAGED);
    if (!*quad) return 0;
    Fill(1.025f);
    Reset();
    SetPosition(0.0f, -0.36f, 0.5f);
    UpdateWorld();
    index = backgroundIndex;
    return 1;
}

void CBackground::Fill(float halfWidth) {
    // Strip order: top left, top right, bottom left, bottom right. The lower edge lies at y 0, so
    // SetPosition gives the height of the foot. The normals face -z.
    const BackdropVertex v[4] = {
        {-halfWidth, 1.05f, 0.0f, 0.0f, 0.0f, -1.0f, 0xffffffff, 0.0f, 0.0f},
        {halfWidth, 1.05f, 0.0f, 0.0f, 0.0f, -1.0f, 0xffffffff, 1.0f, 0.0f},
        {-halfWidth, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0xffffffff, 0.0f, 1.0f},
        {halfWidth, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0xffffffff, 1.0f, 1.0f},
    };
    FillVertexBuffer(quad, v, sizeof(v));
}

void CBackground::WriteColors() {
    DWORD colors[4];
    // Vertices 0 and 1 are the top edge. Above 4 the colours themselves make the gradient, light
    // blue down to dark blue; other indices get white so that a picture is not tinted.
    if (index > 4) {
        colors[0] = colors[1] = 0xff07abf1;
        colors[2] = colors[3] = 0xff103a57;
    } else {
        colors[0] = colors[1] = colors[2] = colors[3] = 0xffffffff;
    }
    WriteVertexColors<BackdropVertex>(quad, 4, colors);
}

void CBackground::SetBackground(int backgroundIndex) {
    UpdateWorld();
    index = backgroundIndex;
    WriteColors();
}

void CBackground::Draw(IDirect3DDevice8* device) {
    if (!device || !*quad) return;
    // Anything but a picture index shows the untextured gradient.
    int picture = (index >= 0 && index < kBackgroundPictureCount) ? index : kBackgroundGradient;
    device->SetVertexShader(BACKDROP_VERTEX_FVF);
    device->SetTexture(0, *pictures[picture]);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetStreamSource(0, *quad, sizeof(BackdropVertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

// Fill leaves the vertices white, so the colours for the index have to be written after it.
void CBackground::RestoreDevice(IDirect3DDevice8*) {
    Fill(1.0f);
    WriteColors();
}

// ---------------------------------------------------------------------------

CLightOverlay::CLightOverlay() : quad(&empty.buffer.buffer), shown(0) {}

int CLightOverlay::Load(IDirect3DDevice8* device, CVertexBufferManager* buffers, float width, float height,
                        int shownFlag, DWORD) {
    quad = &empty.buffer.buffer;
    if (!buffers) return 0;
    quad = buffers->Create(device, 4 * sizeof(OverlayVertex), D3DUSAGE_WRITEONLY, OVERLAY_VERTEX_FVF,
                           D3DPOOL_MANAGED);
    if (!*quad) return 0;
    Fill(width, height);
    shown = shownFlag;
    return 1;
}

void CLightOverlay::Fill(float width, float height) { FillOverlay(quad, g_lightOverlayQuad, width, height); }

// Sets no blend state, so the caller's decides how the gradient mixes with the scene. The null
// texture keeps the last one bound from showing in the quad.
void CLightOverlay::Draw(IDirect3DDevice8* device) {
    if (!device || !shown || !*quad) return;
    device->SetTexture(0, nullptr);
    device->SetVertexShader(OVERLAY_VERTEX_FVF);
    device->SetStreamSource(0, *quad, sizeof(OverlayVertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CLightOverlay::RestoreDevice(IDirect3DDevice8*, float width, float height) { Fill(width, height); }

// ---------------------------------------------------------------------------

CMurkOverlay::CMurkOverlay() : quad(&empty.buffer.buffer), level(0.0f) {}

int CMurkOverlay::Load(IDirect3DDevice8* device, CVertexBufferManager* buffers, float width, float height,
                       float cloudiness) {
    quad = &empty.buffer.buffer;
    if (!buffers) return 0;
    quad = buffers->Create(device, 4 * sizeof(OverlayVertex), D3DUSAGE_WRITEONLY, OVERLAY_VERTEX_FVF,
                           D3DPOOL_MANAGED);
    if (!*quad) return 0;
    Fill(width, height);
    level = Clamp01(cloudiness);
    SetGrey(level);
    return 1;
}

void CMurkOverlay::Fill(float width, float height) { FillOverlay(quad, g_murkOverlayQuad, width, height); }

// Compared after clamping, so 1.4 on top of a level of 1 costs no buffer lock.
void CMurkOverlay::SetLevel(float value) {
    value = Clamp01(value);
    if (value != level) {
        SetGrey(value);
        level = value;
    }
}

// The multiplication repeats one byte in red, green and blue: 0.5 gives 56, or 0x38, hence
// 0xff383838. Full murk gives 112. Callers pass a level within 0..1, so the byte cannot wrap.
void CMurkOverlay::SetGrey(float greyLevel) {
    DWORD g = (BYTE)(int)(greyLevel * 112.0f);
    DWORD color = 0xff000000u + g * 0x010101u;
    DWORD colors[4] = {color, color, color, color};
    WriteVertexColors<OverlayVertex>(quad, 4, colors);
}

void CMurkOverlay::Draw(IDirect3DDevice8*) {}

void CMurkOverlay::RestoreDevice(IDirect3DDevice8*, float width, float height) {
    Fill(width, height);
    // SetLevel would do nothing here, as the level has not changed, and the quad would stay black
    // after Fill.
    SetGrey(level);
}

// ---------------------------------------------------------------------------

CAlgaeOverlay::CAlgaeOverlay()
    : quad(&empty.buffer.buffer), texture(&empty.texture), patchCount(0), patches(nullptr), level(0.0f) {
    std::memset(&material, 0, sizeof(material));
}

// The patches belong to this object; the buffer and texture come from the managers and are not
// released here.
CAlgaeOverlay::~CAlgaeOverlay() { delete[] patches; }

int CAlgaeOverlay::Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                        CVertexBufferManager* buffers, float algae) {
    quad = &empty.buffer.buffer;
    texture = &empty.texture;
    if (!textures || !buffers) return 0;
    char folder[260];
    if (!JoinDataFolder(folder, dataFolder, "aqua\\")) return 0;
    textures->SetFolder(folder);
    texture = textures->GetTexture(device, "kk_01.dds", 1);
    if (!*texture) return 0;
    quad = buffers->Create(device, 4 * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, MESHVERTEX_FVF, D3DPOOL_MANAGED);
    if (!*quad) return 0;
    Fill();

    std::memset(&material, 0, sizeof(material));
    material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = material.Diffuse.a = 1.0f;
    material.Ambient = material.Diffuse;

    // A second Load reuses the array instead of allocating another.
    if (!patches) {
        patches = new (std::nothrow) D3DXMATRIX[kAlgaePatchCount];
        if (!patches) return 0;
    }
    patchCount = kAlgaePatchCount;
    for (int i = 0; i < patchCount; ++i) {
        // With Random() in 0..32767, the scale falls in 0.4..0.5 and y in -0.3..-0.1. x steps by
        // 0.2 from -1: patch 5 stands at 0, patch 10 would stand at 1.
        float s = (float)(Random() / 32767.0 * 0.1 + 0.4);
        float y = (float)(Random() / 32767.0 * 0.2 - 0.3);
        float x = (float)i / 10.0f * 2.0f - 1.0f;
        D3DXMATRIX scaling, turn, translation, m;
        D3DXMatrixScaling(&scaling, s, s, s);
        D3DXMatrixRotationY(&turn, 0.0f);
        D3DXMatrixTranslation(&translation, x, y, -0.6f);
        D3DXMatrixMultiply(&m, &scaling, &turn);
        D3DXMatrixMultiply(&patches[i], &m, &translation);
    }
    level = Clamp01(algae);
    SetAlpha(algae);
    return 1;
}

void CAlgaeOverlay::Fill() { FillVertexBuffer(quad, g_algaeQuad, sizeof(g_algaeQuad)); }

void CAlgaeOverlay::SetLevel(float value) {
    value = Clamp01(value);
    if (value != level) {
        SetAlpha(value);
        level = value;
    }
}

// The level goes into the material, so changing it touches no vertex buffer.
void CAlgaeOverlay::SetAlpha(float value) {
    material.Diffuse.a = value;
    material.Ambient.a = value;
}

void CAlgaeOverlay::Draw(IDirect3DDevice8*) {}

// Only the vertices need writing again; material, level and patches live in ordinary memory.
void CAlgaeOverlay::RestoreDevice(IDirect3DDevice8*) { Fill(); }
