// The fixed surroundings of the aquarium: the tank body with its ground
// collision mesh, the picture or gradient behind it, the additive tint shown
// while the tank light is off, and the murk and algae overlays, which follow
// the simulation's levels but put nothing on the screen.
//
// The members that own device objects keep their buffer and texture handles
// on an empty cell of their own until Load, create their buffers through the
// tank's vertex-buffer manager, and refill them in RestoreDevice after the
// manager has re-created the buffers.
#pragma once

#include "aquarium/collision_mesh.h"
#include "media/mesh_vertex.h"
#include "media/texture_manager.h"
#include "media/transform.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3d8.h"

class CMeshCache;
class CMshMesh;

// Where a device-owning member points its handles before Load: a buffer
// slot and a texture slot that both stay null.
struct EmptyDeviceCell {
    VertexBufferRecord buffer;
    IDirect3DTexture8* texture;

    EmptyDeviceCell();
};

// Copies the bytes into the buffer the handle holds; 0 when it holds none or
// cannot be locked.
int FillVertexBuffer(IDirect3DVertexBuffer8** handle, const void* data, UINT bytes);
// Data folder + sub-folder (such as "aqua\\") into out[260]; 0 when too long.
int JoinDataFolder(char* out, const char* dataFolder, const char* subFolder);

// {x, y, z, nx, ny, nz, diffuse ARGB, u, v}: XYZ | NORMAL | DIFFUSE | TEX1.
struct BackdropVertex {
    float x, y, z;
    float nx, ny, nz;
    DWORD diffuse;
    float u, v;
};
static_assert(sizeof(BackdropVertex) == 36, "backdrop vertices are 36 bytes");
constexpr DWORD BACKDROP_VERTEX_FVF = 0x152;

// {x, y, z, rhw, diffuse ARGB}: XYZRHW | DIFFUSE, pre-transformed.
struct OverlayVertex {
    float x, y, z, rhw;
    DWORD diffuse;
};
static_assert(sizeof(OverlayVertex) == 20, "overlay vertices are 20 bytes");
constexpr DWORD OVERLAY_VERTEX_FVF = 0x44;

// Quad templates, strip order top-left, top-right, bottom-left, bottom-right.
// The overlays are unit squares stretched to the back buffer when filled.
extern const OverlayVertex g_lightOverlayQuad[4];
extern const OverlayVertex g_murkOverlayQuad[4];
extern MeshVertex g_algaeQuad[4];  // filled by InitAlgaeQuad before the entry point
void InitAlgaeQuad();

// The tank body ("aqua.msh", mirrored in z and doubled in x and z) and the
// collision mesh of its ground ("aqua\ground.x").
class CTankModel : public CTransform {
public:
    CTankModel();

    // Ground mesh from data folder + "aqua\ground.x"; folder data folder +
    // "aqua\" on the mesh cache and the texture manager; "aqua.msh"
    // (write-only) with subset 0's diffuse and ambient colour forced to white;
    // transform Reset, rotation x g_mirrorZ x Scaling(2, 1, 2). 1 / 0.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CMeshCache* meshes, CTextureManager* textures);
    void Update();
    // World transform, then subsets 0 and 1 of the body.
    void Draw(IDirect3DDevice8* device);
    CCollisionMesh* GetGroundMesh() { return &ground; }
    CMshMesh* GetMesh() const { return mesh; }

    CMshMesh* mesh;  // held by the mesh cache
    CCollisionMesh ground;
};

enum {
    kBackgroundPictureCount = 5,  // bg1.dds .. bg5.dds
    kBackgroundGradient = 5,      // the index drawn untextured, as a gradient
};

// The picture behind the tank: a 2.05-wide quad at z 0.5 from y -0.36 up.
class CBackground : public CTransform {
public:
    CBackground();

    // Width and height are not read. 0 when a picture yields no texture or
    // the buffer cannot be made. The vertex colours start white whatever the
    // index (the gradient appears with SetBackground or RestoreDevice).
    int Load(IDirect3DDevice8* device, const char* dataFolder, float width, float height, CTextureManager* textures,
             CVertexBufferManager* buffers, int index);
    // Stores the index and rewrites the colours: index above 4 the gradient
    // 0xff07abf1 at the top to 0xff103a57 at the bottom, otherwise white.
    void SetBackground(int index);
    void Draw(IDirect3DDevice8* device);
    // Refills the quad after a reset as Load made it, colours by the stored index.
    void RestoreDevice(IDirect3DDevice8* device);
    int GetIndex() const { return index; }
    IDirect3DVertexBuffer8** GetQuadHandle() const { return quad; }
    TextureHandle GetPicture(int i) const { return (i >= 0 && i < 6) ? pictures[i] : nullptr; }

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    TextureHandle pictures[6];  // entry 5 stays on the empty cell
    IDirect3DVertexBuffer8** quad;
    int index;

private:
    void Fill(float halfWidth);
    void WriteColors();
};

// Full-screen tint, dark blue at the top fading to black, added while shown.
class CLightOverlay {
public:
    CLightOverlay();

    // The colour is not read. 0 when the buffer cannot be made.
    int Load(IDirect3DDevice8* device, CVertexBufferManager* buffers, float width, float height, int shown,
             DWORD color);
    void SetShown(int flag) { shown = flag; }
    int IsShown() const { return shown; }
    // Draws only while shown, untextured.
    void Draw(IDirect3DDevice8* device);
    void RestoreDevice(IDirect3DDevice8* device, float width, float height);

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    IDirect3DVertexBuffer8** quad;
    int shown;

private:
    void Fill(float width, float height);
};

// Follows the cloudiness as a grey quad; its draw puts nothing on the screen.
class CMurkOverlay {
public:
    CMurkOverlay();

    // Level = cloudiness clamped to 0..1. 0 when the buffer cannot be made.
    int Load(IDirect3DDevice8* device, CVertexBufferManager* buffers, float width, float height, float cloudiness);
    // Clamped to 0..1; the buffer is rewritten only when the level changes.
    void SetLevel(float value);
    // Every vertex colour 0xff000000 + trunc(level x 112) x 0x010101.
    void SetGrey(float level);
    void Draw(IDirect3DDevice8* device);
    void RestoreDevice(IDirect3DDevice8* device, float width, float height);
    float GetLevel() const { return level; }

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    IDirect3DVertexBuffer8** quad;
    float level;

private:
    void Fill(float width, float height);
};

enum { kAlgaePatchCount = 10 };

// Follows the algae level in a material alpha over ten patch placements;
// its draw puts nothing on the screen.
class CAlgaeOverlay {
public:
    CAlgaeOverlay();
    ~CAlgaeOverlay();

    // "kk_01.dds" from data folder + "aqua\", the buffer, the material, ten
    // random patch matrices. 0 when the picture yields no texture, the buffer
    // cannot be made or the patches cannot be allocated.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
             CVertexBufferManager* buffers, float algae);
    // Clamped to 0..1; SetAlpha only when the level changes.
    void SetLevel(float value);
    // Material diffuse alpha = ambient alpha = value.
    void SetAlpha(float value);
    void Draw(IDirect3DDevice8* device);
    void RestoreDevice(IDirect3DDevice8* device);
    float GetLevel() const { return level; }
    const D3DMATERIAL8& GetMaterial() const { return material; }
    const D3DXMATRIX* GetPatch(int i) const { return (patches && i >= 0 && i < patchCount) ? &patches[i] : nullptr; }

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    IDirect3DVertexBuffer8** quad;
    TextureHandle texture;
    D3DMATERIAL8 material;
    int patchCount;
    D3DXMATRIX* patches;  // owned
    float level;

private:
    CAlgaeOverlay(const CAlgaeOverlay&) = delete;
    CAlgaeOverlay& operator=(const CAlgaeOverlay&) = delete;
    void Fill();
};
