/*
 * Simulates and draws the tank's bubbles as camera-facing quads. The quad templates and air stone
 * places are filled during static initialisation; each Load copies its template into a vertex
 * buffer and fetches the picture. For the two moving kinds, SetActive reseeds a fixed set of slots
 * when the flag changes, Update moves live slots and revives dead ones by chance, and Draw issues
 * one strip per live slot, moving a single billboard matrix. The random values come from one
 * shared source, so the order of the draws shapes what follows.
 */
#include "aquarium/bubbles.h"

#include <cstring>

#include "platform/random.h"

namespace {

// A fresh value of the shared source scaled to 0..1.
double R() { return Random() / 32767.0; }

// One chance in 128.
bool Chance128() { return (Random() & 0x7f) == 0; }

constexpr int kWarmUpSteps = 300;
constexpr float kAirStoneTop = 0.67f;
constexpr float kOutletTop = 0.8f;

// Writes four vertices starting at v, a square of side 2 x half centred on the origin, with
// texture coordinates from lo at the top left to hi at the bottom right.
void SetSquare(BubbleVertex* v, float half, float lo, float hi) {
    const BubbleVertex quad[4] = {
        {-half, half, 0.0f, lo, lo},
        {half, half, 0.0f, hi, lo},
        {-half, -half, 0.0f, lo, hi},
        {half, -half, 0.0f, hi, hi},
    };
    std::memcpy(v, quad, sizeof(quad));
}

void InitBubbleQuads() {
    SetSquare(g_airStoneBubbleQuad, 0.006f, 0.0f, 1.0f);
    // Four vertices per size class, so class c starts at vertex 4 x c, as COutletBubbles::Draw
    // expects.
    SetSquare(g_outletBubbleQuads + 0, 0.003f, 0.0f, 1.0f);
    SetSquare(g_outletBubbleQuads + 4, 0.005f, 0.0f, 1.0f);
    SetSquare(g_outletBubbleQuads + 8, 0.008f, 0.0f, 1.0f);
    // One texel in from the edge of a 32 x 32 picture.
    SetSquare(g_bubbleSpriteQuad, 0.015f, 0.03125f, 0.96875f);
}

int InitBubbleTables() {
    InitBubbleQuads();
    InitAirStonePositions();
    InitBubbleSpritePositions();
    return 1;
}

// The velocity of a bubble leaving the outlet: smaller bubbles faster and
// wider. Drawn z, then y, then x.
void OutletVelocity(D3DXVECTOR3* velocity, int sizeClass) {
    // k is 4, 3 and 2 for classes 0, 1 and 2. Class 0 thus starts downwards at 0.01 to 0.0132 a
    // step with up to 0.0008 sideways, class 2 at 0.01 to 0.0126 with up to 0.0004.
    float k = (float)(4 - sizeClass);
    velocity->z = (float)(R() * 0.0002 - 0.0001);
    velocity->y = (float)(-(R() * (k * 0.0003 + 0.002) + 0.01));
    velocity->x = (float)(R() * (k * 0.0004) - k * 0.0002);
}

void PlaceBillboard(D3DXMATRIX* billboard, const D3DXVECTOR3& p) {
    // Replaces the translation row alone, so one rotation serves all bubbles of a draw.
    billboard->_41 = p.x;
    billboard->_42 = p.y;
    billboard->_43 = p.z;
    billboard->_44 = 1.0f;
}

}  // namespace

BubbleVertex g_airStoneBubbleQuad[4];
BubbleVertex g_outletBubbleQuads[4 * kOutletSizeClasses];
BubbleVertex g_bubbleSpriteQuad[4];
D3DXVECTOR3 g_airStonePositions[kAirStoneCount];
D3DXVECTOR3 g_bubbleSpritePositions[kAirStoneCount];

void InitAirStonePositions() {
    for (int e = 0; e < kAirStoneCount; ++e) {
        g_airStonePositions[e] = D3DXVECTOR3(0.6f - 0.3f * e, -0.32f, 0.65f);
    }
}

void InitBubbleSpritePositions() {
    for (int e = 0; e < kAirStoneCount; ++e) {
        g_bubbleSpritePositions[e] = D3DXVECTOR3(0.6f - 0.3f * e, -0.32f - 0.015f, 0.65f - 0.005f);
    }
}

namespace {
// Runs the table setup during static initialisation. The constructors of the bubble classes store
// only the templates' addresses, so an object built earlier still loads the filled data.
[[maybe_unused]] const int s_bubbleTablesReady = InitBubbleTables();
}

// The transposed rotation undoes the view's only while the view holds no scaling; multiplied by
// the view it then leaves the quad's axes along the camera's.
void BuildBubbleBillboard(D3DXMATRIX* billboard, const D3DXMATRIX& view) {
    D3DXMatrixIdentity(billboard);
    billboard->_11 = view._11;
    billboard->_12 = view._21;
    billboard->_13 = view._31;
    billboard->_21 = view._12;
    billboard->_22 = view._22;
    billboard->_23 = view._32;
    billboard->_31 = view._13;
    billboard->_32 = view._23;
    billboard->_33 = view._33;
}

// ---------------------------------------------------------------------------

CBubbleMedia::CBubbleMedia(const BubbleVertex* templateVertices, UINT templateBytes)
    : quad(&empty.buffer.buffer), texture(&empty.texture), active(0), vertices(templateVertices),
      bytes(templateBytes) {}

int CBubbleMedia::LoadMedia(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                            CVertexBufferManager* buffers, const char* picture) {
    // Both point at the object's own cells first, so that *quad and *texture can still be read
    // after an early return.
    quad = &empty.buffer.buffer;
    texture = &empty.texture;
    if (!textures || !buffers) return 0;
    quad = buffers->Create(device, bytes, D3DUSAGE_WRITEONLY, BUBBLE_VERTEX_FVF, D3DPOOL_MANAGED);
    if (!*quad) return 0;
    Fill();
    char folder[260];
    if (!JoinDataFolder(folder, dataFolder, "aqua\\")) return 0;
    textures->SetFolder(folder);
    texture = textures->GetTexture(device, picture, 1);
    return *texture ? 1 : 0;
}

void CBubbleMedia::Fill() { FillVertexBuffer(quad, vertices, bytes); }

void CBubbleMedia::RestoreDevice(IDirect3DDevice8*) { Fill(); }

int CBubbleMedia::BeginDraw(IDirect3DDevice8* device, D3DXMATRIX* billboard, const D3DXMATRIX& view) {
    // Format, texture and stream are set once for all quads of a draw; blending is left as the
    // caller set it.
    if (!device || !active || !*quad) return 0;
    BuildBubbleBillboard(billboard, view);
    device->SetVertexShader(BUBBLE_VERTEX_FVF);
    device->SetTexture(0, *texture);
    device->SetStreamSource(0, *quad, sizeof(BubbleVertex));
    return 1;
}

void CBubbleMedia::DrawAt(IDirect3DDevice8* device, D3DXMATRIX* billboard, const D3DXVECTOR3& position,
                          UINT firstVertex) {
    PlaceBillboard(billboard, position);
    device->SetTransform(D3DTS_WORLD, billboard);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, firstVertex, 2);
}

// ---------------------------------------------------------------------------

CAirStoneBubbles::CAirStoneBubbles() : CBubbleMedia(g_airStoneBubbleQuad, sizeof(g_airStoneBubbleQuad)) {
    std::memset(position, 0, sizeof(position));
    std::memset(velocity, 0, sizeof(velocity));
    std::memset(alive, 0, sizeof(alive));
    D3DXMatrixIdentity(&billboard);
}

int CAirStoneBubbles::Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                           CVertexBufferManager* buffers, int on) {
    if (!LoadMedia(device, dataFolder, textures, buffers, "bub.dds")) return 0;
    D3DXMatrixIdentity(&billboard);
    // Without warm-up, and without any effect when the flag already has this value: a second Load
    // then lets the present bubbles go on.
    SetActive(on, 1);
    return 1;
}

void CAirStoneBubbles::SetActive(int on, int skipWarmUp) {
    if (on == active) return;
    for (int e = 0; e < kAirStoneCount; ++e) {
        for (int j = 0; j < kAirStoneSlots; ++j) {
            // With 128 slots this leaves about one live bubble per stone, all starting at the
            // stone.
            alive[e][j] = Chance128() ? 1 : 0;
            position[e][j] = g_airStonePositions[e];
            velocity[e][j].z = (float)(R() * 0.0002 - 0.0001);
            velocity[e][j].y = (float)(R() * 0.0025 + 0.001);
            velocity[e][j].x = (float)(R() * 0.0002 - 0.0001);
        }
    }
    // Stored before the warm-up, since Update returns at once while inactive. The 300 steps spread
    // the bubbles along the stream.
    active = on;
    if (on && !skipWarmUp) {
        for (int i = 0; i < kWarmUpSteps; ++i) Update();
    }
}

void CAirStoneBubbles::Update() {
    if (!active) return;
    for (int e = 0; e < kAirStoneCount; ++e) {
        for (int j = 0; j < kAirStoneSlots; ++j) {
            if (alive[e][j]) {
                // The height is tested before the move. From -0.32 to 0.67 a bubble starting at
                // 0.001 a step needs about 547 steps, one at 0.0035 about 225.
                if (position[e][j].y < kAirStoneTop) {
                    position[e][j] += velocity[e][j];
                    velocity[e][j].y *= 1.002f;  // a rising bubble speeds up
                } else {
                    alive[e][j] = 0;
                }
            } else if (Chance128()) {
                position[e][j] = g_airStonePositions[e];
                velocity[e][j].y = (float)(R() * 0.0025 + 0.001);
                velocity[e][j].x = (float)(-(R() * 0.0007) - 0.0001);
                velocity[e][j].z = 0.0f;
                alive[e][j] = 1;
            }
        }
    }
}

void CAirStoneBubbles::Draw(IDirect3DDevice8* device, const D3DXMATRIX& view) {
    if (!BeginDraw(device, &billboard, view)) return;
    for (int e = 0; e < kAirStoneCount; ++e) {
        for (int j = 0; j < kAirStoneSlots; ++j) {
            if (alive[e][j]) DrawAt(device, &billboard, position[e][j], 0);
        }
    }
}

// Switching off reseeds the slots too, so the count may be above 0 while inactive.
int CAirStoneBubbles::CountAlive() const {
    int n = 0;
    for (int e = 0; e < kAirStoneCount; ++e)
        for (int j = 0; j < kAirStoneSlots; ++j) n += alive[e][j] ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------

COutletBubbles::COutletBubbles()
    : CBubbleMedia(g_outletBubbleQuads, sizeof(g_outletBubbleQuads)), outlet(0.6f, 0.7f, 0.65f) {
    std::memset(alive, 0, sizeof(alive));
    std::memset(bubbles, 0, sizeof(bubbles));
    D3DXMatrixIdentity(&billboard);
}

int COutletBubbles::Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                         CVertexBufferManager* buffers, int on) {
    // Set before SetActive, which seeds the slots from the outlet.
    outlet = D3DXVECTOR3(0.6f, 0.7f, 0.65f);
    D3DXMatrixIdentity(&billboard);
    if (!LoadMedia(device, dataFolder, textures, buffers, "bub.dds")) return 0;
    SetActive(on, 1);
    return 1;
}

void COutletBubbles::SetActive(int on, int skipWarmUp) {
    if (on == active) return;
    active = on;
    for (int i = 0; i < kOutletSlots; ++i) {
        alive[i] = Chance128() ? 1 : 0;
        OutletBubbleRecord& b = bubbles[i];
        b.position = outlet;
        b.position.x += (float)(R() * 0.02 - 0.01);
        b.sizeClass = Random() % kOutletSizeClasses;
        OutletVelocity(&b.velocity, b.sizeClass);
    }
    if (on && !skipWarmUp) {
        for (int i = 0; i < kWarmUpSteps; ++i) Update();
    }
}

// Draws the size class before the sideways offset, the reverse of SetActive; swapping them would
// change which random number each gets.
void COutletBubbles::Seed(int i) {
    OutletBubbleRecord& b = bubbles[i];
    alive[i] = 1;
    b.position = outlet;
    b.sizeClass = Random() % kOutletSizeClasses;
    b.position.x += (float)(R() * 0.02 - 0.01);
    OutletVelocity(&b.velocity, b.sizeClass);
}

void COutletBubbles::Update() {
    if (!active) return;
    for (int i = 0; i < kOutletSlots; ++i) {
        OutletBubbleRecord& b = bubbles[i];
        if (alive[i]) {
            // Bubbles start at 0.7 moving down, so this limit is met on the way back up, 0.1 above
            // the outlet.
            if (b.position.y < kOutletTop) {
                // Class 0 gains 0.00013 a step and, from -0.01, turns after about 77 steps; class
                // 2 gains 0.00017 and turns after about 59.
                b.position += b.velocity;
                // Buoyancy: larger bubbles turn back up sooner.
                b.velocity.y += b.sizeClass * 0.00002f + 0.00013f;
            } else {
                alive[i] = 0;
            }
        } else if (Chance128()) {
            Seed(i);
        }
    }
}

void COutletBubbles::Draw(IDirect3DDevice8* device, const D3DXMATRIX& view) {
    if (!BeginDraw(device, &billboard, view)) return;
    for (int i = 0; i < kOutletSlots; ++i) {
        if (!alive[i]) continue;
        int sizeClass = bubbles[i].sizeClass;
        // A class outside 0..2 would point past the 12 vertices, so it falls back to the smallest
        // quad.
        if (sizeClass < 0 || sizeClass >= kOutletSizeClasses) sizeClass = 0;
        DrawAt(device, &billboard, bubbles[i].position, 4 * sizeClass);
    }
}

int COutletBubbles::CountAlive() const {
    int n = 0;
    for (int i = 0; i < kOutletSlots; ++i) n += alive[i] ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------

CBubbleSprites::CBubbleSprites() : CBubbleMedia(g_bubbleSpriteQuad, sizeof(g_bubbleSpriteQuad)) {
    D3DXMatrixIdentity(&world);
}

int CBubbleSprites::Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                         CVertexBufferManager* buffers, int on) {
    if (!LoadMedia(device, dataFolder, textures, buffers, "bub2.dds")) return 0;
    D3DXMatrixIdentity(&world);
    // There are no slots to seed here, so the flag is stored directly.
    active = on;
    return 1;
}
