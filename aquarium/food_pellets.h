// The food of the feed care action: 96 pellets dropped near the surface that
// sink, drift and darken to transparent. A drop while pellets of the last one
// are still sinking is ignored.
#pragma once

#include "aquarium/tank_backdrop.h"
#include "media/mesh_vertex.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3dx8.h"

enum {
    kFoodPelletCount = 96,
    kFoodLifeMask = 511,  // life runs 511 .. 0
};

// Four level squares 0.02 wide, each showing one quarter of the picture
// (quad k: vertices 4k .. 4k + 3), filled before the entry point.
extern MeshVertex g_foodQuads[16];
void InitFoodQuads();

struct FoodPelletRecord {
    D3DXVECTOR3 position;
    D3DXVECTOR3 velocity;
    D3DXMATRIX orientation;  // RotationX(-pi / 4) for all
    DWORD life;              // 0 .. 511
    int alive;
    int firstVertex;         // 0, 4, 8 or 12: which picture
};

class CFoodParticles {
public:
    CFoodParticles();

    // Buffer from g_foodQuads, "es_1a.dds" from data folder + "aqua\", the
    // pellets parked high above the tank, not alive; idle. 0 when the buffer
    // cannot be made or the picture yields no texture.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
             CVertexBufferManager* buffers);
    // Only when idle: every pellet alive at the surface, 120 warm-up steps,
    // lives back to 511; returns the idle flag afterwards (0). When pellets
    // are still sinking: nothing, 0.
    int Drop();
    // One step while not idle; idle again once no pellet was alive at its step.
    void Update();
    // Lighting on, blending SRCALPHA / INVSRCALPHA; each live pellet with the
    // material (f, f, f, f), f = life / 511. The view is not used.
    void Draw(IDirect3DDevice8* device, const D3DXMATRIX& view);
    void RestoreDevice(IDirect3DDevice8* device);

    int IsIdle() const { return idle; }
    int CountAlive() const;

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    IDirect3DVertexBuffer8** quad;
    TextureHandle texture;
    FoodPelletRecord pellets[kFoodPelletCount];
    D3DXMATRIX drawMatrix;
    int idle;

private:
    void Fill();
};
