// The tank backdrop, its overlays and the tank model on a recording fake
// device with the generated media: buffer contents, what each draw issues,
// load failures and the refill after the managers have re-created the buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "aquarium/tank_backdrop.h"
#include "media/msh_mesh.h"
#include "tests/support/world_fixture.h"

namespace {

// Loads the background, the light, murk and algae overlays and the tank model on the fixture's
// fake device, then reads their vertex buffers back and counts the recorded draws. Each quad is a
// handle to a buffer slot, not the buffer itself, so it stays usable before Load, after a failed
// Load and across a device reset. The usual order is Load, a level or index change, ClearRecords,
// Draw; after LoseAndRestoreDevice an object's RestoreDevice must run to write its vertices again
// from the state it kept.
TEST_F(WorldEnvironment, HandlesRestOnTheEmptyCellUntilLoad) {
    CBackground background;
    CLightOverlay light;
    CMurkOverlay murk;
    CAlgaeOverlay algae;
    EXPECT_EQ(background.quad, &background.empty.buffer.buffer);
    EXPECT_EQ(background.pictures[0], &background.empty.texture);
    EXPECT_EQ(light.quad, &light.empty.buffer.buffer);
    EXPECT_EQ(murk.quad, &murk.empty.buffer.buffer);
    EXPECT_EQ(algae.texture, &algae.empty.texture);
    // Nothing to draw, nothing to refill, nothing breaks.
    light.SetShown(1);
    background.Draw(&device);
    light.Draw(&device);
    background.RestoreDevice(&device);
    murk.SetLevel(0.5f);
    EXPECT_TRUE(device.draws.empty());
}

// Load stores index 5 but fills the quad white; the gradient is written only by SetBackground or
// RestoreDevice. Index 5 has no picture, so its slot is null and the quad is drawn untextured with
// the vertex colours alone.
TEST_F(WorldEnvironment, BackgroundQuadColoursAndRestore) {
    CBackground bg;
    ASSERT_EQ(bg.Load(&device, data.c_str(), 640, 480, &textures, &buffers, 5), 1);
    for (int i = 0; i < 5; ++i) EXPECT_NE(*bg.pictures[i], nullptr) << i;
    EXPECT_EQ(*bg.pictures[5], nullptr);
    // Four vertices of 36 bytes each.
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
    // The first two vertices are the top edge and the last two the bottom edge, so the colour runs
    // from light blue down to dark blue.
    const DWORD gradient[4] = {0xff07abf1, 0xff07abf1, 0xff103a57, 0xff103a57};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VertexAt<BackdropVertex>(bg.quad, i).diffuse, gradient[i]);
    device.ClearRecords();
    bg.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FALSE(device.draws[0].textured());
    EXPECT_EQ(device.draws[0].shader, 0x152u);
    EXPECT_EQ(device.draws[0].primitives, 2u);

    // After a reset: 2.0 wide, colours by the stored index.
    LoseAndRestoreDevice();
    bg.RestoreDevice(&device);
    for (int i = 0; i < 4; ++i) {
        // The refill uses a half width of 1.0 where Load used 1.025, so the vertices are not byte
        // for byte the same after a reset.
        EXPECT_FLOAT_EQ(VertexAt<BackdropVertex>(bg.quad, i).x, x[i] > 0 ? 1.0f : -1.0f);
        EXPECT_EQ(VertexAt<BackdropVertex>(bg.quad, i).diffuse, gradient[i]);
    }
    // A picture index turns all four vertices white again and brings the texture back into the
    // draw.
    bg.SetBackground(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VertexAt<BackdropVertex>(bg.quad, i).diffuse, 0xffffffffu);
    device.ClearRecords();
    bg.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_TRUE(device.draws[0].textured());
}

TEST_F(WorldEnvironment, OverlaysFollowSizeAndLevels) {
    CLightOverlay light;
    ASSERT_EQ(light.Load(&device, &buffers, 320, 240, 1, 0xff000070), 1);
    const float ex[4] = {0, 320, 0, 320}, ey[4] = {0, 0, 240, 240};
    // The given colour fills the top edge and black the bottom edge.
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
    // The count is still 1 because the records were not cleared: the hidden overlay added no draw.
    EXPECT_EQ(device.draws.size(), 1u);

    CMurkOverlay murk;
    ASSERT_EQ(murk.Load(&device, &buffers, 320, 240, 1.0f), 1);
    // The grey is the level times 112, repeated in red, green and blue: 1.0 gives 0x70 and 0.5
    // gives 56, or 0x38. Levels are clamped to 0..1 before they are stored.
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
    // The stored level is already 1.0, clamped from 7.0, so the call returns without touching the
    // buffer. Byte 16 is where the first vertex's colour begins; a rewrite would have put 0x70
    // there.
    murk.SetLevel(1.0f);
    EXPECT_EQ(Bytes(murk.quad)[16], 0xAB);

    CAlgaeOverlay algae;
    ASSERT_EQ(algae.Load(&device, data.c_str(), &textures, &buffers, 1.5f), 1);
    EXPECT_EQ(algae.GetLevel(), 1.0f);
    // The material alpha takes the raw argument while GetLevel reports the clamped one, so after
    // loading with 1.5 the two differ.
    EXPECT_EQ(algae.GetMaterial().Diffuse.a, 1.5f);  // the value before clamping
    algae.SetLevel(0.25f);
    EXPECT_EQ(algae.GetMaterial().Diffuse.a, 0.25f);
    EXPECT_EQ(algae.GetMaterial().Ambient.a, 0.25f);
    EXPECT_EQ(algae.GetMaterial().Diffuse.r, 1.0f);
    ASSERT_EQ(algae.patchCount, 10);
    for (int i = 0; i < 10; ++i) {
        const D3DXMATRIX* m = algae.GetPatch(i);
        ASSERT_NE(m, nullptr);
        // The patches are spread evenly in x, from -1 for patch 0 to 0.8 for patch 9. Height and
        // scale are checked only as ranges, with the same scale in x and y.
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
    // The murk quad held 0xAB bytes before the reset. Its colour comes back from the stored level
    // of 1.0, not from the old buffer contents.
    EXPECT_EQ(VertexAt<OverlayVertex>(murk.quad, 1).diffuse, 0xff707070u);
    EXPECT_EQ(std::memcmp(Bytes(algae.quad).data(), g_algaeQuad, sizeof(g_algaeQuad)), 0);
}

TEST_F(WorldEnvironment, LoadsFailWithoutBuffersOrPictures) {
    device.failVertexBuffers = true;
    CBackground bg;
    CLightOverlay light;
    CMurkOverlay murk;
    CAlgaeOverlay algae;
    EXPECT_EQ(bg.Load(&device, data.c_str(), 640, 480, &textures, &buffers, 0), 0);
    EXPECT_EQ(light.Load(&device, &buffers, 640, 480, 1, 0), 0);
    EXPECT_EQ(murk.Load(&device, &buffers, 640, 480, 0), 0);
    EXPECT_EQ(algae.Load(&device, data.c_str(), &textures, &buffers, 0), 0);
    // After the failed load the handle still points at a valid slot holding null, so it can be
    // dereferenced.
    EXPECT_EQ(*light.quad, nullptr);
    device.failVertexBuffers = false;

    // A data folder without the pictures (and no packs).
    CTextureManager bare;
    TempFolder emptyFolder("nopictures");
    std::string empty = emptyFolder.Path();
    // Buffers can be created again here, so the missing pictures alone make the load fail. The
    // fresh texture manager has nothing loaded from the earlier calls.
    EXPECT_EQ(bg.Load(&device, empty.c_str(), 640, 480, &bare, &buffers, 0), 0);
    EXPECT_EQ(algae.Load(&device, empty.c_str(), &bare, &buffers, 0), 0);
    bare.FreeAll();

    CTankModel tank;
    EXPECT_EQ(tank.Load(&device, empty.c_str(), &meshes, &textures), 0);
}

// Update sets the world matrix to a pure scaling that doubles x and z and mirrors z. It runs
// before Draw, which hands that matrix to the device.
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

}  // namespace
