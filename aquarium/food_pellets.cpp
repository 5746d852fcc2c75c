/*
 * Simulates and draws a fixed pool of food pellets that is reused for each drop. Load makes the
 * shared quads and gives each pellet its tilt and picture, which Drop keeps while it resets
 * position, velocity and life. Update then ages and moves the live pellets until none is left,
 * which sets idle and allows the next Drop. Draw places the same small quads at each live pellet
 * and fades them by life.
 */
#include "aquarium/food_pellets.h"

#include <cstring>

#include "platform/random.h"

namespace {

double R() { return Random() / 32767.0; }

constexpr int kWarmUpSteps = 120;
constexpr float kPi = 3.14159265f;

// Out of the food's box: gone.
bool Outside(const D3DXVECTOR3& p) { return p.x > 0.5f || p.x < -0.5f || p.y < -0.6f || p.z > 0.3f || p.z < -0.3f; }

}  // namespace

MeshVertex g_foodQuads[16];

void InitFoodQuads() {
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the column and bit 1 the row: k = 3 covers u and v from 0.5 to 1.
        float u0 = (k & 1) ? 0.5f : 0.0f, v0 = (k & 2) ? 0.5f : 0.0f;
        float u1 = u0 + 0.5f, v1 = v0 + 0.5f;
        const MeshVertex quad[4] = {
            {-0.01f, 0.0f, 0.01f, 0.0f, 1.0f, 0.0f, u0, v0},
            {0.01f, 0.0f, 0.01f, 0.0f, 1.0f, 0.0f, u1, v0},
            {-0.01f, 0.0f, -0.01f, 0.0f, 1.0f, 0.0f, u0, v1},
            {0.01f, 0.0f, -0.01f, 0.0f, 1.0f, 0.0f, u1, v1},
        };
        std::memcpy(&g_foodQuads[4 * k], quad, sizeof(quad));
    }
}

namespace {
// The initializer runs the fill during static initialization, before any Load copies the quads
// into a buffer.
[[maybe_unused]] const int s_foodQuadsReady = (InitFoodQuads(), 1);
}

// quad and texture point at cells that hold the device objects; aiming them at the empty cells
// lets Draw test *quad even before Load or after it has failed.
CFoodParticles::CFoodParticles() : quad(&empty.buffer.buffer), texture(&empty.texture), idle(1) {
    std::memset(pellets, 0, sizeof(pellets));
    for (int i = 0; i < kFoodPelletCount; ++i) D3DXMatrixIdentity(&pellets[i].orientation);
    D3DXMatrixIdentity(&drawMatrix);
}

int CFoodParticles::Load(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* textures,
                         CVertexBufferManager* buffers) {
    quad = &empty.buffer.buffer;
    texture = &empty.texture;
    if (!textures || !buffers) return 0;
    quad = buffers->Create(device, sizeof(g_foodQuads), D3DUSAGE_WRITEONLY, MESHVERTEX_FVF, D3DPOOL_MANAGED);
    if (!*quad) return 0;
    Fill();
    char folder[260];
    if (!JoinDataFolder(folder, dataFolder, "aqua\\")) return 0;
    textures->SetFolder(folder);
    texture = textures->GetTexture(device, "es_1a.dds", 1);
    if (!*texture) return 0;

    // Park the pellets high above the tank until the first drop.
    D3DXMATRIX tilt;
    D3DXMatrixRotationX(&tilt, -kPi / 4.0f);
    for (int i = 0; i < kFoodPelletCount; ++i) {
        FoodPelletRecord& p = pellets[i];
        p.position.x = (float)(R() * 0.06 - 0.005);
        p.position.y = (float)(R() * 0.1 + 3.5);
        p.position.z = (float)(R() * 0.06 - 0.005);
        p.velocity.z = (float)(R() * 0.0001 - 0.0001);
        p.velocity.y = (float)(R() * -0.001);
        p.velocity.x = (float)(R() * 0.0001 - 0.0001);
        p.orientation = tilt;
        p.life = (DWORD)(Random() & 0xfff);
        // Picks one of the four quads by its first vertex: 0, 4, 8 or 12. The choice stays with
        // the pellet over all later drops.
        p.firstVertex = (Random() & 3) * 4;
        p.alive = 0;
    }
    D3DXMatrixIdentity(&drawMatrix);
    idle = 1;
    return 1;
}

void CFoodParticles::Fill() { FillVertexBuffer(quad, g_foodQuads, sizeof(g_foodQuads)); }

void CFoodParticles::RestoreDevice(IDirect3DDevice8*) { Fill(); }

int CFoodParticles::Drop() {
    if (!idle) return 0;
    for (int i = 0; i < kFoodPelletCount; ++i) {
        FoodPelletRecord& p = pellets[i];
        p.position.x = (float)(R() - 0.5);
        p.position.y = (float)(R() * 0.01 + 0.7);
        // z is drawn from -0.5..0.5 but the box ends at 0.3 either way, so about two pellets in
        // five are gone after the first warm-up step.
        p.position.z = (float)(R() - 0.5);
        p.velocity.z = (float)(R() * 0.0001 - 0.00005);
        // The sinking speed stays constant at 0.0006 to 0.0016 a step. Even the fastest pellet
        // falls only about 1.0 in its whole life, from 0.7 to about -0.3, so age ends it before
        // the floor at -0.6.
        p.velocity.y = (float)(-(R() * 0.001) - 0.0006);
        p.velocity.x = (float)(R() * 0.0001 - 0.00005);
        p.life = kFoodLifeMask;
        p.alive = 1;
    }
    idle = 0;
    // The pellets appear already sunk a little below the surface.
    for (int step = 0; step < kWarmUpSteps; ++step) {
        for (int i = 0; i < kFoodPelletCount; ++i) {
            FoodPelletRecord& p = pellets[i];
            // The 120 steps take life from 511 to 391, so only leaving the box can end a pellet
            // here.
            p.life = (p.life - 1) & kFoodLifeMask;
            if (p.life == 0) p.alive = 0;
            p.position += p.velocity;
            float f = p.life / 511.0f;
            // The sideways drift grows, by about 1.25 % a step while f is near 1; this is four
            // times the rate used in Update.
            p.velocity.x += 0.0125f * f * f * p.velocity.x;
            if (p.life == 0) p.alive = 0;
            if (Outside(p.position)) p.alive = 0;
        }
    }
    // Gives back the life spent in the warm-up, so that the visible sinking starts at full
    // brightness.
    for (int i = 0; i < kFoodPelletCount; ++i) pellets[i].life = kFoodLifeMask;
    return idle;
}

void CFoodParticles::Update() {
    if (idle) return;
    bool any = false;
    for (int i = 0; i < kFoodPelletCount; ++i) {
        FoodPelletRecord& p = pellets[i];
        // The mask wraps 0 to 511, so dead pellets go on counting harmlessly; only Drop sets alive
        // again.
        p.life = (p.life - 1) & kFoodLifeMask;
        if (p.life == 0) p.alive = 0;
        if (!p.alive) continue;
        // Noted before the box test: if the last pellet leaves the box in this step, idle follows
        // one step later.
        any = true;
        p.position += p.velocity;
        float f = p.life / 511.0f;
        p.velocity.x += 0.003125f * f * f * p.velocity.x;
        if (p.life == 0 || Outside(p.position)) p.alive = 0;
    }
    idle = any ? 0 : 1;
}

void CFoodParticles::Draw(IDirect3DDevice8* device, const D3DXMATRIX&) {
    if (!device || !*quad) return;
    // The fade comes from the material, which counts only with lighting on. The states set here
    // are not restored afterwards.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, *texture);
    device->SetVertexShader(MESHVERTEX_FVF);
    device->SetStreamSource(0, *quad, sizeof(MeshVertex));
    for (int i = 0; i < kFoodPelletCount; ++i) {
        FoodPelletRecord& p = pellets[i];
        if (!p.alive) continue;
        // A pellet darkens and turns transparent as it ages.
        float f = p.life / 511.0f;
        D3DMATERIAL8 material;
        std::memset(&material, 0, sizeof(material));
        material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = material.Diffuse.a = f;
        material.Ambient = material.Diffuse;
        device->SetMaterial(&material);
        // Overwriting the fourth row adds the position after the tilt, so the quad turns about its
        // own centre.
        drawMatrix = p.orientation;
        drawMatrix._41 = p.position.x;
        drawMatrix._42 = p.position.y;
        drawMatrix._43 = p.position.z;
        drawMatrix._44 = 1.0f;
        device->SetTransform(D3DTS_WORLD, &drawMatrix);
        int first = (p.firstVertex >= 0 && p.firstVertex <= 12) ? p.firstVertex : 0;
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, (UINT)first, 2);
    }
}

int CFoodParticles::CountAlive() const {
    int n = 0;
    for (int i = 0; i < kFoodPelletCount; ++i) n += pellets[i].alive ? 1 : 0;
    return n;
}
