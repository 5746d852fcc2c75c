// The bubbles of the two aeration devices: streams rising from five air
// stones on the floor at the back, and bubbles of three sizes shot down from
// a filter outlet near the top right that float back up. Each bubble is one
// camera-facing quad. CBubbleSprites is a bubble picture prepared for the air
// stones that is loaded, switched and restored but never drawn.
#pragma once

#include "aquarium/tank_backdrop.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3dx8.h"

// {x, y, z, u, v}: XYZ | TEX1.
struct BubbleVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(BubbleVertex) == 20, "bubble vertices are 20 bytes");
constexpr DWORD BUBBLE_VERTEX_FVF = 0x102;

enum {
    kAirStoneCount = 5,
    kAirStoneSlots = 128,  // bubbles per air stone
    kOutletSlots = 400,
    kOutletSizeClasses = 3,
};

// The quad templates (strip order top-left, top-right, bottom-left,
// bottom-right) and the emitter places, filled before the entry point.
extern BubbleVertex g_airStoneBubbleQuad[4];
extern BubbleVertex g_outletBubbleQuads[4 * kOutletSizeClasses];
extern BubbleVertex g_bubbleSpriteQuad[4];
extern D3DXVECTOR3 g_airStonePositions[kAirStoneCount];
extern D3DXVECTOR3 g_bubbleSpritePositions[kAirStoneCount];  // nothing reads them
void InitAirStonePositions();
void InitBubbleSpritePositions();

// Rows 0..2 of the billboard = the first three columns of the view matrix
// (the inverse of the camera's rotation), row 3 the identity's.
void BuildBubbleBillboard(D3DXMATRIX* billboard, const D3DXMATRIX& view);

// What every bubble kind holds: its quad buffer (refilled from a template),
// its picture and its on flag.
class CBubbleMedia {
public:
    CBubbleMedia(const BubbleVertex* vertices, UINT bytes);

    void RestoreDevice(IDirect3DDevice8* device);
    int IsActive() const { return active; }

    // First, so the handles below can point into it as they are built.
    EmptyDeviceCell empty;
    IDirect3DVertexBuffer8** quad;
    TextureHandle texture;
    int active;

protected:
    // Back to the empty cells, then the buffer filled from the template and
    // `picture` from data folder + "aqua\"; 0 when the buffer cannot be made
    // or the picture yields no texture.
    int LoadMedia(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                  CVertexBufferManager* buffers, const char* picture);
    // Nothing drawable: 0. Else the bubble format, picture and quad are set
    // and the billboard is built from the view.
    int BeginDraw(IDirect3DDevice8* device, D3DXMATRIX* billboard, const D3DXMATRIX& view);
    // One quad of the strip at the position.
    void DrawAt(IDirect3DDevice8* device, D3DXMATRIX* billboard, const D3DXVECTOR3& position, UINT firstVertex);

private:
    void Fill();

    const BubbleVertex* vertices;
    UINT bytes;
};

class CAirStoneBubbles : public CBubbleMedia {
public:
    CAirStoneBubbles();

    // Buffer from the template, "bub.dds" from data folder + "aqua\",
    // billboard identity, then SetActive(active, 1). 0 when the buffer cannot
    // be made or the picture yields no texture.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
             CVertexBufferManager* buffers, int active);
    // Nothing when unchanged; otherwise every slot is reseeded (alive with one
    // chance in 128, at its air stone), and on with skipWarmUp 0 runs 300 steps.
    void SetActive(int on, int skipWarmUp);
    // One step while active.
    void Update();
    // Nothing while inactive; else each live bubble as a billboard.
    void Draw(IDirect3DDevice8* device, const D3DXMATRIX& view);

    int CountAlive() const;

    D3DXVECTOR3 position[kAirStoneCount][kAirStoneSlots];
    D3DXVECTOR3 velocity[kAirStoneCount][kAirStoneSlots];
    int alive[kAirStoneCount][kAirStoneSlots];
    D3DXMATRIX billboard;
};

struct OutletBubbleRecord {
    D3DXVECTOR3 position;
    D3DXVECTOR3 velocity;
    int sizeClass;  // 0..2, also picks the quad (first vertex 4 x class)
};

class COutletBubbles : public CBubbleMedia {
public:
    COutletBubbles();

    // Outlet (0.6, 0.7, 0.65), billboard identity, buffer from the template,
    // "bub.dds", then SetActive(active, 1). 0 as the air stones.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
             CVertexBufferManager* buffers, int active);
    void SetActive(int on, int skipWarmUp);
    void Update();
    void Draw(IDirect3DDevice8* device, const D3DXMATRIX& view);

    int CountAlive() const;

    D3DXVECTOR3 outlet;
    int alive[kOutletSlots];
    OutletBubbleRecord bubbles[kOutletSlots];
    D3DXMATRIX billboard;

private:
    void Seed(int i);
};

class CBubbleSprites : public CBubbleMedia {
public:
    CBubbleSprites();

    // Buffer with its quad, "bub2.dds", matrix identity, active stored.
    // 0 when the buffer cannot be made or the picture yields no texture.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
             CVertexBufferManager* buffers, int active);
    void SetActive(int flag) { active = flag; }

    D3DXMATRIX world;
};
