// The rock set, the tank backdrop and overlays, the bubbles, the food pellets
// and the caustic ground on a recording fake device with the generated media:
// placement, buffer contents, stepping, what each draw issues, load failures
// and the refill after the managers have re-created the buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "aquarium/bubbles.h"
#include "aquarium/caustics.h"
#include "aquarium/food_pellets.h"
#include "aquarium/rock_set.h"
#include "aquarium/tank_backdrop.h"
#include "media/mesh_cache.h"
#include "media/mesh_writer.h"
#include "media/msh_mesh.h"
#include "platform/random.h"
#include "tests/support/world_fake_device.h"

namespace {

std::vector<BYTE>& Bytes(IDirect3DVertexBuffer8** handle) { return D3dx8FakeDevice::Bytes(*handle); }

template <typename T>
T VertexAt(IDirect3DVertexBuffer8** handle, int i) {
    T v;
    std::memcpy(&v, Bytes(handle).data() + i * sizeof(T), sizeof(T));
    return v;
}

bool SameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b, float e = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > e) return false;
    return true;
}

D3DXMATRIX ScaleThenMove(float s, float x, float y, float z) {
    D3DXMATRIX a, b, m;
    D3DXMatrixScaling(&a, s, s, s);
    D3DXMatrixTranslation(&b, x, y, z);
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

class WorldEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(12345);
        data = WorldDataFolder();
        textures.SetFolder((data + "aqua\\").c_str());
        ASSERT_EQ(textures.AddPack(&device, "aqua.dat", 1), 1);
        textures.SetFolder((data + "rock\\").c_str());
        ASSERT_EQ(textures.AddPack(&device, "rock.dat", 1), 1);
    }
    void TearDown() override {
        meshes.FreeAll();
        textures.FreeAll();
        buffers.FreeAll();
    }
    // A device loss: every manager releases, then re-creates, as the
    // application does around a reset.
    void LoseAndRestoreDevice() {
        textures.ReleaseDeviceTextures();
        meshes.ReleaseDeviceObjects();
        buffers.ReleaseAll();
        textures.RestoreDeviceTextures(&device);
        ASSERT_EQ(meshes.ReloadAll(&device, &textures), 1);
        ASSERT_EQ(buffers.RestoreAll(&device), 1);
    }

    WorldFakeDevice device;
    std::string data;
    CTextureManager textures;
    CMeshCache meshes;
    CVertexBufferManager buffers;
};

// ---------------------------------------------------------------- rocks

TEST_F(WorldEnvironment, RockPlacementAndDraw) {
    CRockSet rocks;
    ASSERT_EQ(rocks.Load(&device, data.c_str(), &meshes, &textures), 1);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NE(rocks.models[s], nullptr);
        EXPECT_EQ(rocks.GetKind(s), -1);
        EXPECT_EQ(rocks.GetPlaced(s), nullptr);
    }
    rocks.Place(1, 1);
    rocks.Place(2, 2);
    ASSERT_NE(rocks.GetPlaced(1), nullptr);
    EXPECT_TRUE(SameMatrix(rocks.nodes[1].world, ScaleThenMove(0.8f, 0.0f, -0.39f, 0.5f)));
    EXPECT_TRUE(SameMatrix(rocks.nodes[2].world, ScaleThenMove(0.8f, 0.6f, -0.353f, -0.03f)));
    device.ClearRecords();
    rocks.Draw(&device);
    ASSERT_EQ(device.draws.size(), 4u);  // two subsets per rock
    EXPECT_TRUE(SameMatrix(device.draws[0].world, rocks.nodes[1].world));
    EXPECT_TRUE(SameMatrix(device.draws[2].world, rocks.nodes[2].world));
    // Subset 0 opaque with alpha test NOTEQUAL 0, subset 1 blended, alpha >= 7.
    EXPECT_EQ(device.Count("SetRenderState " + std::to_string(D3DRS_ALPHAFUNC) + " " +
                           std::to_string(D3DCMP_NOTEQUAL)),
              2);
    EXPECT_EQ(device.Count("SetRenderState " + std::to_string(D3DRS_ALPHAREF) + " 7"), 2);

    // The large rock goes into node 0 whatever slot it is given and is drawn alone.
    rocks.Place(2, 0);
    EXPECT_EQ(rocks.GetKind(0), 0);
    EXPECT_EQ(rocks.GetKind(2), 2);
    EXPECT_TRUE(SameMatrix(rocks.nodes[0].world, ScaleThenMove(2.0f, 0.0f, -0.37f, 0.63f)));
    device.ClearRecords();
    rocks.Draw(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_TRUE(SameMatrix(device.draws[0].world, rocks.nodes[0].world));

    rocks.Place(1, -1);
    EXPECT_EQ(rocks.GetPlaced(1), nullptr);
    EXPECT_EQ(rocks.GetKind(1), -1);
    EXPECT_TRUE(SameMatrix(rocks.nodes[1].world, g_identity));
    // Kinds and slots outside their ranges change nothing.
    rocks.Place(2, 3);
    rocks.Place(3, 1);
    rocks.Place(-1, 1);
    EXPECT_EQ(rocks.GetKind(2), 2);
    EXPECT_EQ(rocks.GetKind(3), -1);
    EXPECT_EQ(rocks.GetPlaced(-1), nullptr);
}

TEST_F(WorldEnvironment, RockSetFailsWithoutItsModels) {
    CRockSet rocks;
    std::string empty = WorldTempFolder("norocks");
    EXPECT_EQ(rocks.Load(&device, empty.c_str(), &meshes, &textures), 0);
    EXPECT_EQ(rocks.Load(&device, std::string(300, 'x').c_str(), &meshes, &textures), 0);
}

// ------------------------------------------------------- backdrop, overlays

TEST_F(WorldEnvironment, HandlesRestOnTheEmptyCellUntilLoad) {
    CBackground background;
    CLightOverlay light;
    CMurkOverlay murk;
    CAlgaeOverlay algae;
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CBubbleSprites sprites;
    CFoodParticles food;
    CCausticGround caustics;
    EXPECT_EQ(background.quad, &background.empty.buffer.buffer);
    EXPECT_EQ(background.pictures[0], &background.empty.texture);
    EXPECT_EQ(light.quad, &light.empty.buffer.buffer);
    EXPECT_EQ(murk.quad, &murk.empty.buffer.buffer);
    EXPECT_EQ(algae.texture, &algae.empty.texture);
    EXPECT_EQ(air.quad, &air.empty.buffer.buffer);
    EXPECT_EQ(outlet.texture, &outlet.empty.texture);
    EXPECT_EQ(sprites.quad, &sprites.empty.buffer.buffer);
    EXPECT_EQ(food.texture, &food.empty.texture);
    EXPECT_EQ(caustics.pictures[29], &caustics.empty.texture);
    // Nothing to draw, nothing to refill, nothing breaks.
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    light.SetShown(1);
    background.Draw(&device);
    light.Draw(&device);
    air.SetActive(1, 0);
    air.Draw(&device, view);
    food.Drop();
    food.Update();
    food.Draw(&device, view);
    caustics.Update();
    caustics.DrawGround(&device);
    caustics.DrawScreenQuad(&device);
    background.RestoreDevice(&device);
    murk.SetLevel(0.5f);
    caustics.RestoreDevice(&device, 640, 480);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(WorldEnvironment, BackgroundQuadColoursAndRestore) {
    CBackground bg;
    ASSERT_EQ(bg.Load(&device, data.c_str(), 640, 480, &textures, &buffers, 5), 1);
    for (int i = 0; i < 5; ++i) EXPECT_NE(*bg.pictures[i], nullptr) << i;
    EXPECT_EQ(*bg.pictures[5], nullptr);
    ASSERT_EQ(Bytes(bg.quad).size(), 144u);
    const float x[4] = {-1.025f, 1.025f, -1.025f, 1.025f}, y[4] = {1.05f, 1.05f, 0, 0};
    const float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        BackdropVertex b = VertexAt<BackdropVertex>(bg.quad, i);
        EXPECT_FLOAT_EQ(b.x, x[i]);
        EXPECT_FLOAT_EQ(b.y, y[i]);
        EXPECT_FLOAT_EQ(b.nz, -1.0f);
        EXPECT_FLOAT_EQ(b.u, u[i]);
        EXPECT_FLOAT_EQ(b.v, v[i]);
        EXPECT_EQ(b.diffuse, 0xffffffffu) << "index 5 stays white until SetBackground";
    }
    EXPECT_FLOAT_EQ(bg.world._42, -0.36f);
    EXPECT_FLOAT_EQ(bg.world._43, 0.5f);

    bg.SetBackground(5);
    const DWORD gradient[4] = {0xff07abf1, 0xff07abf1, 0xff103a57, 0xff103a57};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VertexAt<BackdropVertex>(bg.quad, i).diffuse, gradient[i]);
    device.ClearRecords();
    bg.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FALSE(device.draws[0].textured);
    EXPECT_EQ(device.draws[0].shader, 0x152u);
    EXPECT_EQ(device.draws[0].count, 2u);

    // After a reset: 2.0 wide, colours by the stored index.
    LoseAndRestoreDevice();
    bg.RestoreDevice(&device);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(VertexAt<BackdropVertex>(bg.quad, i).x, x[i] > 0 ? 1.0f : -1.0f);
        EXPECT_EQ(VertexAt<BackdropVertex>(bg.quad, i).diffuse, gradient[i]);
    }
    bg.SetBackground(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VertexAt<BackdropVertex>(bg.quad, i).diffuse, 0xffffffffu);
    device.ClearRecords();
    bg.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_TRUE(device.draws[0].textured);
}

TEST_F(WorldEnvironment, OverlaysFollowSizeAndLevels) {
    CLightOverlay light;
    ASSERT_EQ(light.Load(&device, &buffers, 320, 240, 1, 0xff000070), 1);
    const float ex[4] = {0, 320, 0, 320}, ey[4] = {0, 0, 240, 240};
    const DWORD ec[4] = {0xff000070, 0xff000070, 0xff000000, 0xff000000};
    for (int i = 0; i < 4; ++i) {
        OverlayVertex o = VertexAt<OverlayVertex>(light.quad, i);
        EXPECT_EQ(o.x, ex[i]);
        EXPECT_EQ(o.y, ey[i]);
        EXPECT_EQ(o.rhw, 1.0f);
        EXPECT_EQ(o.diffuse, ec[i]);
    }
    device.ClearRecords();
    light.Draw(&device);
    EXPECT_EQ(device.draws.size(), 1u);
    light.SetShown(0);
    light.Draw(&device);
    EXPECT_EQ(device.draws.size(), 1u);

    CMurkOverlay murk;
    ASSERT_EQ(murk.Load(&device, &buffers, 320, 240, 1.0f), 1);
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 3).diffuse, 0xff707070u);  // grey 112
    murk.SetLevel(0.5f);
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 0).diffuse, 0xff383838u);  // grey 56
    murk.SetLevel(-3.0f);
    EXPECT_EQ(murk.GetLevel(), 0.0f);
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 2).diffuse, 0xff000000u);
    murk.SetLevel(7.0f);
    EXPECT_EQ(murk.GetLevel(), 1.0f);
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 1).diffuse, 0xff707070u);
    // The same level again leaves the buffer alone.
    std::memset(Bytes(murk.quad).data(), 0xAB, Bytes(murk.quad).size());
    murk.SetLevel(1.0f);
    EXPECT_EQ(Bytes(murk.quad)[16], 0xAB);

    CAlgaeOverlay algae;
    ASSERT_EQ(algae.Load(&device, data.c_str(), &textures, &buffers, 1.5f), 1);
    EXPECT_EQ(algae.GetLevel(), 1.0f);
    EXPECT_EQ(algae.GetMaterial().Diffuse.a, 1.5f);  // the value before clamping
    algae.SetLevel(0.25f);
    EXPECT_EQ(algae.GetMaterial().Diffuse.a, 0.25f);
    EXPECT_EQ(algae.GetMaterial().Ambient.a, 0.25f);
    EXPECT_EQ(algae.GetMaterial().Diffuse.r, 1.0f);
    ASSERT_EQ(algae.patchCount, 10);
    for (int i = 0; i < 10; ++i) {
        const D3DXMATRIX* m = algae.GetPatch(i);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->_41, i / 10.0f * 2 - 1, 1e-6f);
        EXPECT_GE(m->_42, -0.3f);
        EXPECT_LE(m->_42, -0.1f);
        EXPECT_FLOAT_EQ(m->_43, -0.6f);
        EXPECT_GE(m->_11, 0.4f);
        EXPECT_LE(m->_11, 0.5f);
        EXPECT_EQ(m->_11, m->_22);
    }
    EXPECT_FLOAT_EQ(VertexAt<MeshVertex>(algae.quad, 0).u, 1.0f / 511.0f);
    EXPECT_FLOAT_EQ(VertexAt<MeshVertex>(algae.quad, 3).v, 510.0f / 511.0f);

    // Murk and algae never draw; the light overlay follows a new size.
    device.ClearRecords();
    murk.Draw(&device);
    algae.Draw(&device);
    EXPECT_TRUE(device.draws.empty());
    LoseAndRestoreDevice();
    light.RestoreDevice(&device, 800, 600);
    murk.RestoreDevice(&device, 800, 600);
    algae.RestoreDevice(&device);
    EXPECT_EQ(VertexAt<OverlayVertex>(light.quad, 3).x, 800.0f);
    EXPECT_EQ(VertexAt<OverlayVertex>(light.quad, 3).y, 600.0f);
    EXPECT_EQ(VertexAt<OverlayVertex>(light.quad, 0).diffuse, 0xff000070u);
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 1).x, 800.0f);
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 1).diffuse, 0xff707070u);
    EXPECT_EQ(std::memcmp(Bytes(algae.quad).data(), g_algaeQuad, sizeof(g_algaeQuad)), 0);
}

TEST_F(WorldEnvironment, LoadsFailWithoutBuffersOrPictures) {
    device.failVertexBuffers = true;
    CBackground bg;
    CLightOverlay light;
    CMurkOverlay murk;
    CAlgaeOverlay algae;
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CBubbleSprites sprites;
    CFoodParticles food;
    CCausticGround caustics;
    EXPECT_EQ(bg.Load(&device, data.c_str(), 640, 480, &textures, &buffers, 0), 0);
    EXPECT_EQ(light.Load(&device, &buffers, 640, 480, 1, 0), 0);
    EXPECT_EQ(murk.Load(&device, &buffers, 640, 480, 0), 0);
    EXPECT_EQ(algae.Load(&device, data.c_str(), &textures, &buffers, 0), 0);
    EXPECT_EQ(air.Load(&device, data.c_str(), &textures, &buffers, 1), 0);
    EXPECT_EQ(outlet.Load(&device, data.c_str(), &textures, &buffers, 1), 0);
    EXPECT_EQ(sprites.Load(&device, data.c_str(), &textures, &buffers, 1), 0);
    EXPECT_EQ(food.Load(&device, data.c_str(), &textures, &buffers), 0);
    EXPECT_EQ(caustics.Load(&device, data.c_str(), &meshes, &textures, &buffers, 640, 480), 0);
    EXPECT_EQ(*light.quad, nullptr);
    EXPECT_EQ(*caustics.quad, nullptr);
    device.failVertexBuffers = false;

    // A data folder without the pictures (and no packs).
    CTextureManager bare;
    std::string empty = WorldTempFolder("nopictures");
    EXPECT_EQ(bg.Load(&device, empty.c_str(), 640, 480, &bare, &buffers, 0), 0);
    EXPECT_EQ(algae.Load(&device, empty.c_str(), &bare, &buffers, 0), 0);
    EXPECT_EQ(air.Load(&device, empty.c_str(), &bare, &buffers, 1), 0);
    EXPECT_EQ(outlet.Load(&device, empty.c_str(), &bare, &buffers, 1), 0);
    EXPECT_EQ(sprites.Load(&device, empty.c_str(), &bare, &buffers, 1), 0);
    EXPECT_EQ(food.Load(&device, empty.c_str(), &bare, &buffers), 0);
    bare.FreeAll();

    CTankModel tank;
    EXPECT_EQ(tank.Load(&device, empty.c_str(), &meshes, &textures), 0);
}

TEST_F(WorldEnvironment, TankModelTransformAndDraw) {
    CTankModel tank;
    ASSERT_EQ(tank.Load(&device, data.c_str(), &meshes, &textures), 1);
    EXPECT_GT(tank.GetGroundMesh()->GetFaceCount(), 0);
    D3DXMATRIX expected;
    D3DXMatrixScaling(&expected, 2, 1, -2);
    tank.Update();
    EXPECT_TRUE(SameMatrix(tank.world, expected));
    const MshSubsetRecord* floor = tank.GetMesh()->GetSubset(0);
    EXPECT_EQ(floor->material.Diffuse.r, 1.0f);
    EXPECT_EQ(floor->material.Ambient.b, 1.0f);
    device.ClearRecords();
    tank.Draw(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_TRUE(SameMatrix(device.draws[1].world, expected));
}

// ---------------------------------------------------------------- bubbles

TEST_F(WorldEnvironment, AirStoneBubblesRiseFromTheirStones) {
    CAirStoneBubbles air;
    ASSERT_EQ(air.Load(&device, data.c_str(), &textures, &buffers, 0), 1);
    EXPECT_EQ(air.IsActive(), 0);
    EXPECT_EQ(air.CountAlive(), 0);
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    air.Update();
    air.Draw(&device, view);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(Bytes(air.quad).size(), 80u);

    air.SetActive(1, 1);
    int alive = air.CountAlive();
    EXPECT_LE(alive, 20);  // about one in 128 of 640
    for (int e = 0; e < kAirStoneCount; ++e)
        for (int j = 0; j < kAirStoneSlots; ++j) EXPECT_TRUE(air.position[e][j] == g_airStonePositions[e]);
    EXPECT_FLOAT_EQ(g_airStonePositions[0].x, 0.6f);
    EXPECT_FLOAT_EQ(g_airStonePositions[4].x, -0.6f);
    // Switching to the same state reseeds nothing.
    air.position[0][0].y = 0.1f;
    air.SetActive(1, 0);
    EXPECT_EQ(air.position[0][0].y, 0.1f);

    // Rising, speeding up; gone in the first step at y >= 0.67.
    air.alive[1][5] = 1;
    air.position[1][5] = D3DXVECTOR3(0.3f, 0.0f, 0.65f);
    air.velocity[1][5] = D3DXVECTOR3(0, 0.002f, 0);
    air.alive[2][7] = 1;
    air.position[2][7] = D3DXVECTOR3(0.0f, 0.67f, 0.65f);
    air.Update();
    EXPECT_FLOAT_EQ(air.position[1][5].y, 0.002f);
    EXPECT_FLOAT_EQ(air.velocity[1][5].y, 0.002f * 1.002f);
    EXPECT_EQ(air.alive[2][7], 0);

    // The streams build up; new bubbles drift toward -x.
    for (int i = 0; i < 300; ++i) air.Update();
    EXPECT_GT(air.CountAlive(), 200);
    for (int e = 0; e < kAirStoneCount; ++e) {
        for (int j = 0; j < kAirStoneSlots; ++j) {
            if (!air.alive[e][j] || air.velocity[e][j].z != 0.0f) continue;
            EXPECT_LE(air.velocity[e][j].x, -0.0001f);
            EXPECT_GE(air.velocity[e][j].x, -0.0008f);
            EXPECT_LT(air.position[e][j].y, 0.67f + 0.01f);
        }
    }

    // One billboard per live bubble, facing the camera.
    D3DXMatrixRotationY(&view, 0.3f);
    device.ClearRecords();
    air.Draw(&device, view);
    ASSERT_EQ((int)device.draws.size(), air.CountAlive());
    const WorldDrawRecord& d = device.draws[0];
    EXPECT_TRUE(d.textured);
    EXPECT_EQ(d.shader, 0x102u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(d.world.m[r][c], view.m[c][r]);
    EXPECT_EQ(d.world._44, 1.0f);

    // Aeration device 2: the air stones stop and are reseeded.
    air.SetActive(0, 1);
    EXPECT_LE(air.CountAlive(), 20);
    device.ClearRecords();
    air.Update();
    air.Draw(&device, view);
    EXPECT_TRUE(device.draws.empty());

    // Warm-up on activation fills the streams at once.
    air.SetActive(1, 0);
    EXPECT_GT(air.CountAlive(), 200);
}

TEST_F(WorldEnvironment, OutletBubblesShootDownAndFloatUp) {
    COutletBubbles outlet;
    ASSERT_EQ(outlet.Load(&device, data.c_str(), &textures, &buffers, 1), 1);
    EXPECT_EQ(Bytes(outlet.quad).size(), 240u);
    EXPECT_FLOAT_EQ(VertexAt<BubbleVertex>(outlet.quad, 8).x, -0.008f);
    EXPECT_FLOAT_EQ(VertexAt<BubbleVertex>(outlet.quad, 5).y, 0.005f);
    EXPECT_LE(outlet.CountAlive(), 15);
    for (int i = 0; i < kOutletSlots; ++i) {
        EXPECT_NEAR(outlet.bubbles[i].position.x, 0.6f, 0.0100001f);
        EXPECT_EQ(outlet.bubbles[i].position.y, 0.7f);
        EXPECT_GE(outlet.bubbles[i].sizeClass, 0);
        EXPECT_LE(outlet.bubbles[i].sizeClass, 2);
        EXPECT_LE(outlet.bubbles[i].velocity.y, -0.01f);
        EXPECT_GE(outlet.bubbles[i].velocity.y, -0.0132f - 1e-6f);
    }
    // Follow one bubble of each class: down first, then up, gone at y >= 0.8.
    for (int c = 0; c < 3; ++c) {
        OutletBubbleRecord& b = outlet.bubbles[c];
        outlet.alive[c] = 1;
        b.sizeClass = c;
        b.position = outlet.outlet;
        b.velocity = D3DXVECTOR3(0, -0.011f, 0);
    }
    float lowest[3] = {1, 1, 1};
    int steps[3] = {0, 0, 0};
    for (int s = 0; s < 2000; ++s) {
        outlet.Update();
        for (int c = 0; c < 3; ++c) {
            if (steps[c] || !outlet.alive[c]) {
                if (!steps[c]) steps[c] = s + 1;
                continue;
            }
            lowest[c] = std::fmin(lowest[c], outlet.bubbles[c].position.y);
        }
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(lowest[c], 0.5f) << c;
        EXPECT_GT(steps[c], 0) << c;
    }
    // Larger bubbles turn back sooner.
    EXPECT_GT(lowest[2], lowest[0]);

    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    device.ClearRecords();
    outlet.Draw(&device, view);
    ASSERT_EQ((int)device.draws.size(), outlet.CountAlive());
    int k = 0;
    for (int i = 0; i < kOutletSlots; ++i) {
        if (!outlet.alive[i]) continue;
        EXPECT_EQ(device.draws[k].start, (UINT)(4 * outlet.bubbles[i].sizeClass));
        EXPECT_EQ(device.draws[k].world._42, outlet.bubbles[i].position.y);
        ++k;
    }
    outlet.SetActive(0, 1);
    device.ClearRecords();
    outlet.Draw(&device, view);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(WorldEnvironment, BubbleSpritesAreLoadedButNeverDrawn) {
    CBubbleSprites sprites;
    ASSERT_EQ(sprites.Load(&device, data.c_str(), &textures, &buffers, 1), 1);
    EXPECT_EQ(sprites.IsActive(), 1);
    EXPECT_NE(*sprites.texture, nullptr);
    BubbleVertex v = VertexAt<BubbleVertex>(sprites.quad, 3);
    EXPECT_FLOAT_EQ(v.x, 0.015f);
    EXPECT_FLOAT_EQ(v.y, -0.015f);
    EXPECT_FLOAT_EQ(v.u, 0.96875f);
    EXPECT_FLOAT_EQ(VertexAt<BubbleVertex>(sprites.quad, 0).u, 0.03125f);
    sprites.SetActive(0);
    EXPECT_EQ(sprites.IsActive(), 0);
    EXPECT_FLOAT_EQ(g_bubbleSpritePositions[2].y, -0.335f);
}

// ---------------------------------------------------------------- food

TEST_F(WorldEnvironment, FoodSinksFadesAndDropsOnlyWhenIdle) {
    CFoodParticles food;
    ASSERT_EQ(food.Load(&device, data.c_str(), &textures, &buffers), 1);
    EXPECT_EQ(food.IsIdle(), 1);
    EXPECT_EQ(food.CountAlive(), 0);
    EXPECT_EQ(std::memcmp(Bytes(food.quad).data(), g_foodQuads, 512), 0);
    EXPECT_FLOAT_EQ(g_foodQuads[7].u, 1.0f);
    EXPECT_FLOAT_EQ(g_foodQuads[9].v, 0.5f);
    D3DXMATRIX tilt;
    D3DXMatrixRotationX(&tilt, -3.14159265f / 4);
    for (const FoodPelletRecord& p : food.pellets) {
        EXPECT_GE(p.position.y, 3.5f);
        EXPECT_EQ(p.firstVertex % 4, 0);
        EXPECT_LE(p.firstVertex, 12);
        EXPECT_TRUE(SameMatrix(p.orientation, tilt));
    }

    EXPECT_EQ(food.Drop(), 0);
    EXPECT_EQ(food.IsIdle(), 0);
    int alive = food.CountAlive();
    EXPECT_GT(alive, 30);
    EXPECT_LT(alive, 85);  // those dropped outside z -0.3 .. 0.3 are gone already
    for (const FoodPelletRecord& p : food.pellets) {
        EXPECT_EQ(p.life, 511u);
        if (!p.alive) continue;
        EXPECT_LE(std::fabs(p.position.z), 0.3f);
        EXPECT_LE(std::fabs(p.position.x), 0.5f);
        // Already about 0.07 to 0.19 below the surface.
        EXPECT_GT(p.position.y, 0.70f - 0.20f);
        EXPECT_LT(p.position.y, 0.71f - 0.07f);
    }
    // A second drop while pellets sink does nothing.
    FoodPelletRecord before = food.pellets[0];
    EXPECT_EQ(food.Drop(), 0);
    EXPECT_TRUE(food.pellets[0].position == before.position);

    float y[kFoodPelletCount];
    for (int i = 0; i < kFoodPelletCount; ++i) y[i] = food.pellets[i].position.y;
    food.Update();
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    device.ClearRecords();
    food.Draw(&device, view);
    ASSERT_EQ((int)device.draws.size(), food.CountAlive());
    EXPECT_EQ(device.Count("SetRenderState " + std::to_string(D3DRS_LIGHTING) + " 1"), 1);
    int k = 0;
    for (int i = 0; i < kFoodPelletCount; ++i) {
        const FoodPelletRecord& p = food.pellets[i];
        if (!p.alive) continue;
        EXPECT_LT(p.position.y, y[i]);
        const WorldDrawRecord& d = device.draws[k++];
        EXPECT_FLOAT_EQ(d.material.Diffuse.a, 510.0f / 511.0f);
        EXPECT_FLOAT_EQ(d.material.Ambient.r, 510.0f / 511.0f);
        EXPECT_EQ(d.material.Specular.r, 0.0f);
        EXPECT_EQ(d.start, (UINT)p.firstVertex);
        EXPECT_EQ(d.world._41, p.position.x);
        EXPECT_EQ(d.world._42, p.position.y);
        EXPECT_FLOAT_EQ(d.world._22, tilt._22);
    }

    // Every pellet is gone by the 511th update after the drop.
    int updates = 1;
    while (!food.IsIdle() && updates < 600) {
        food.Update();
        ++updates;
    }
    EXPECT_EQ(food.IsIdle(), 1);
    EXPECT_LE(updates, 512);
    EXPECT_EQ(food.CountAlive(), 0);
    EXPECT_EQ(food.Drop(), 0);
    EXPECT_GT(food.CountAlive(), 0);
}

// ---------------------------------------------------------------- caustics

TEST_F(WorldEnvironment, CausticPicturesCycleAndTheGroundSlides) {
    CCausticGround caustics;
    ASSERT_EQ(caustics.Load(&device, data.c_str(), &meshes, &textures, &buffers, 640, 480), 1);
    CMshMesh* ground = caustics.GetGroundMesh();
    ASSERT_NE(ground, nullptr);
    ASSERT_GT(caustics.GetVertexCount(), 0);
    for (int i = 0; i < kCausticPictureCount; ++i) EXPECT_NE(*caustics.pictures[i], nullptr) << i;
    // Grey 95 with 30 % of the file's alpha (0xff), in the mesh and in the copy.
    std::vector<BYTE>& meshBytes = D3dx8FakeDevice::Bytes(ground->GetVertexBuffer());
    std::vector<float> fileUv;
    for (int i = 0; i < caustics.GetVertexCount(); ++i) {
        DWORD c;
        std::memcpy(&c, caustics.GetVertexCopy() + i * 36 + 24, 4);
        ASSERT_EQ(c, 0x4c5f5f5fu) << i;
        float uv[2];
        std::memcpy(uv, caustics.GetVertexCopy() + i * 36 + 28, 8);
        fileUv.push_back(uv[0]);
        fileUv.push_back(uv[1]);
    }
    EXPECT_EQ(std::memcmp(meshBytes.data(), caustics.GetVertexCopy(), meshBytes.size()), 0);

    // The screen quad: stretched to the back buffer, depth 0.96.
    ScreenVertex q0 = VertexAt<ScreenVertex>(caustics.quad, 0), q3 = VertexAt<ScreenVertex>(caustics.quad, 3);
    EXPECT_EQ(q0.x, 0.5f);
    EXPECT_EQ(q0.diffuse, 0x70404040u);
    EXPECT_EQ(q3.x, 640.0f);
    EXPECT_EQ(q3.y, 480.0f);
    EXPECT_EQ(q3.z, 0.96f);
    EXPECT_EQ(q3.diffuse, 0x70000000u);
    EXPECT_EQ(q3.u, 3.0f);
    EXPECT_EQ(VertexAt<ScreenVertex>(caustics.quad, 1).y, 0.0f);

    // After n updates the picture is (n - 1) mod 30 and the slide n - 1 steps.
    for (int n = 1; n <= 65; ++n) {
        caustics.Update();
        ASSERT_EQ(caustics.GetPicture(), (n - 1) % 30) << n;
    }
    float uv[2];
    std::memcpy(uv, meshBytes.data() + 28, 8);
    EXPECT_NEAR(uv[0], fileUv[0] + 64 * 0.008333334f, 1e-4f);
    EXPECT_NEAR(uv[1], fileUv[1] + 64 * 0.008333334f, 1e-4f);

    device.ClearRecords();
    caustics.DrawGround(&device);
    caustics.DrawScreenQuad(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    D3DXMATRIX mirror;
    D3DXMatrixScaling(&mirror, 2, 1, -2);
    EXPECT_TRUE(SameMatrix(device.draws[0].world, mirror));
    EXPECT_TRUE(device.draws[0].textured);
    EXPECT_EQ(device.draws[1].shader, 0x144u);
    EXPECT_EQ(device.draws[1].count, 2u);

    // A reset reloads the mesh: recoloured once, the slide back at the file's
    // coordinates, the quad at the new size; the picture runs on.
    LoseAndRestoreDevice();
    caustics.RestoreDevice(&device, 800, 600);
    std::vector<BYTE>& reloaded = D3dx8FakeDevice::Bytes(ground->GetVertexBuffer());
    DWORD c;
    std::memcpy(&c, reloaded.data() + 24, 4);
    EXPECT_EQ(c, 0x4c5f5f5fu);
    std::memcpy(uv, caustics.GetVertexCopy() + 28, 8);
    EXPECT_EQ(uv[0], fileUv[0]);
    EXPECT_EQ(VertexAt<ScreenVertex>(caustics.quad, 3).x, 800.0f);
    EXPECT_EQ(VertexAt<ScreenVertex>(caustics.quad, 2).y, 600.0f);
    EXPECT_EQ(caustics.GetPicture(), 64 % 30);
}

// ground.msh must be position, normal, colour, uv with a 36-byte stride;
// missing caustic pictures are tolerated.
TEST_F(WorldEnvironment, CausticGroundLayoutIsChecked) {
    std::string folder = WorldTempFolder("caustics");
    std::string aqua = folder + "aqua/";
    mkdir(aqua.c_str(), 0700);

    auto write = [&](DWORD fvf, DWORD stride) {
        MshFileDesc d;
        d.fvf = fvf;
        d.stride = stride;
        d.vertexCount = 4;
        d.vertexData.assign(4 * stride, 0);
        for (int i = 0; i < 4; ++i) {
            float p[3] = {(float)(i & 1), -0.34f, (float)(i >> 1)};
            std::memcpy(d.vertexData.data() + i * stride, p, sizeof(p));
            if (fvf & D3DFVF_DIFFUSE) {
                DWORD white = 0xffffffff;
                std::memcpy(d.vertexData.data() + i * stride + 24, &white, 4);
            }
        }
        D3DMATERIAL8 m = {};
        d.subsets.push_back({m, "", {0, 1, 2, 3}});
        std::vector<BYTE> bytes;
        ASSERT_TRUE(BuildMshFile(d, &bytes));
        ASSERT_TRUE(WriteMeshBytes((aqua + "ground.msh").c_str(), bytes));
    };
    CTextureManager bare;
    {
        write(0x112, 32);
        CMeshCache cache;
        CCausticGround caustics;
        EXPECT_EQ(caustics.Load(&device, folder.c_str(), &cache, &bare, &buffers, 640, 480), 0);
        EXPECT_EQ(caustics.GetGroundMesh(), nullptr);
    }
    {
        write(0x152, 40);
        CMeshCache cache;
        CCausticGround caustics;
        EXPECT_EQ(caustics.Load(&device, folder.c_str(), &cache, &bare, &buffers, 640, 480), 0);
    }
    {
        write(0x152, 36);
        CMeshCache cache;
        CCausticGround caustics;
        ASSERT_EQ(caustics.Load(&device, folder.c_str(), &cache, &bare, &buffers, 640, 480), 1);
        EXPECT_EQ(*caustics.pictures[0], nullptr);
        device.ClearRecords();
        caustics.DrawGround(&device);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_FALSE(device.draws[0].textured);
        cache.FreeAll();
    }
    bare.FreeAll();
}

// Every member's buffer holds the same contents after a device loss.
TEST_F(WorldEnvironment, RestoreRefillsEveryBuffer) {
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CBubbleSprites sprites;
    CFoodParticles food;
    ASSERT_EQ(air.Load(&device, data.c_str(), &textures, &buffers, 1), 1);
    ASSERT_EQ(outlet.Load(&device, data.c_str(), &textures, &buffers, 0), 1);
    ASSERT_EQ(sprites.Load(&device, data.c_str(), &textures, &buffers, 1), 1);
    ASSERT_EQ(food.Load(&device, data.c_str(), &textures, &buffers), 1);
    std::vector<BYTE> a = Bytes(air.quad), o = Bytes(outlet.quad), s = Bytes(sprites.quad), f = Bytes(food.quad);
    LoseAndRestoreDevice();
    EXPECT_NE(Bytes(air.quad), a);  // a new, empty buffer in the same slot
    air.RestoreDevice(&device);
    outlet.RestoreDevice(&device);
    sprites.RestoreDevice(&device);
    food.RestoreDevice(&device);
    EXPECT_EQ(Bytes(air.quad), a);
    EXPECT_EQ(Bytes(outlet.quad), o);
    EXPECT_EQ(Bytes(sprites.quad), s);
    EXPECT_EQ(Bytes(food.quad), f);
    EXPECT_NE(*air.texture, nullptr);
    EXPECT_NE(*food.texture, nullptr);
}

}  // namespace
