// The food pellets on a recording fake device with the generated media:
// sinking, fading, dropping and what their draw issues.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aquarium/food_pellets.h"
#include "tests/support/world_fixture.h"

namespace {

// Takes the pellets through Load, Drop, Update and Draw and reads the results from their records
// and from the draws the fake device stored. A drop starts every life at 511, updates count it
// down, and the remaining share becomes the material's alpha until the pellet is gone. Drop takes
// effect only when no pellet is left, so idleness gates the whole cycle. The device, data folder
// and managers come from the fixture.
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
        // The first vertex is 0, 4, 8 or 12, so each pellet draws one of four quads in the shared
        // buffer.
        EXPECT_EQ(p.firstVertex % 4, 0);
        EXPECT_LE(p.firstVertex, 12);
        EXPECT_TRUE(SameMatrix(p.orientation, tilt));
    }

    // Drop returns 0 whether it releases pellets or ignores the call, so the outcome has to be
    // read from IsIdle, CountAlive or the positions.
    EXPECT_EQ(food.Drop(), 0);
    EXPECT_EQ(food.IsIdle(), 0);
    int alive = food.CountAlive();
    EXPECT_GT(alive, 30);
    EXPECT_LT(alive, 85);  // those dropped outside z -0.3 .. 0.3 are gone already
    for (const FoodPelletRecord& p : food.pellets) {
        // Pellets that are already gone hold 511 too, so life alone does not tell whether one is
        // alive.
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
    // Clearing the records here leaves only this Draw's calls to be counted.
    device.ClearRecords();
    food.Draw(&device, view);
    ASSERT_EQ((int)device.draws.size(), food.CountAlive());
    EXPECT_EQ(device.Count("SetRenderState " + std::to_string(D3DRS_LIGHTING) + " 1"), 1);
    int k = 0;
    for (int i = 0; i < kFoodPelletCount; ++i) {
        const FoodPelletRecord& p = food.pellets[i];
        if (!p.alive) continue;
        EXPECT_LT(p.position.y, y[i]);
        // Draws follow array order and skip dead pellets, so k advances only for living ones and
        // stays in step with the records.
        const RecordedDraw& d = device.draws[k++];
        // One update has taken life from 511 to 510, which gives about 0.998.
        EXPECT_FLOAT_EQ(d.material.Diffuse.a, 510.0f / 511.0f);
        EXPECT_FLOAT_EQ(d.material.Ambient.r, 510.0f / 511.0f);
        EXPECT_EQ(d.material.Specular.r, 0.0f);
        EXPECT_EQ(d.first, (UINT)p.firstVertex);
        EXPECT_EQ(d.world._41, p.position.x);
        EXPECT_EQ(d.world._42, p.position.y);
        EXPECT_FLOAT_EQ(d.world._22, tilt._22);
    }

    // Every pellet is gone by the 511th update after the drop.
    int updates = 1;
    // The count includes the update made before drawing; the cap of 600 ends the loop if some
    // pellet never goes.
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

TEST_F(WorldEnvironment, HandlesRestOnTheEmptyCellUntilLoad) {
    CFoodParticles food;
    // The handle points to a cell that holds the texture. Before Load that is the object's own
    // empty cell, so following the handle is valid even then.
    EXPECT_EQ(food.texture, &food.empty.texture);
    // Nothing to draw, nothing breaks.
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    food.Drop();
    food.Update();
    food.Draw(&device, view);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(WorldEnvironment, LoadsFailWithoutBuffersOrPictures) {
    device.failVertexBuffers = true;
    CFoodParticles food;
    EXPECT_EQ(food.Load(&device, data.c_str(), &textures, &buffers), 0);
    device.failVertexBuffers = false;

    // A data folder without the pictures (and no packs).
    CTextureManager bare;
    // The new manager holds no pictures from earlier loads, so Load must look in the empty folder
    // and fail there.
    TempFolder emptyFolder("nopictures");
    std::string empty = emptyFolder.Path();
    EXPECT_EQ(food.Load(&device, empty.c_str(), &bare, &buffers), 0);
    bare.FreeAll();
}

// The buffer holds the same contents after a device loss.
TEST_F(WorldEnvironment, RestoreRefillsTheBuffer) {
    CFoodParticles food;
    ASSERT_EQ(food.Load(&device, data.c_str(), &textures, &buffers), 1);
    // The bytes are copied out before the loss, as the buffer is filled anew afterwards.
    std::vector<BYTE> f = Bytes(food.quad);
    LoseAndRestoreDevice();
    food.RestoreDevice(&device);
    EXPECT_EQ(Bytes(food.quad), f);
    // The texture is reached through the handle again without a second Load.
    EXPECT_NE(*food.texture, nullptr);
}

}  // namespace
