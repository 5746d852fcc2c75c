// The bubbles on a recording fake device with the generated media: where
// they start, how they step, what their draw issues and the refill after the
// managers have re-created the buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aquarium/bubbles.h"
#include "tests/support/world_fixture.h"

namespace {

TEST_F(WorldEnvironment, HandlesRestOnTheEmptyCellUntilLoad) {
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CBubbleSprites sprites;
    // Before Load a handle points at a cell inside the object itself, so code that follows the
    // handle needs no null check on it.
    EXPECT_EQ(air.quad, &air.empty.buffer.buffer);
    EXPECT_EQ(outlet.texture, &outlet.empty.texture);
    EXPECT_EQ(sprites.quad, &sprites.empty.buffer.buffer);
    // Nothing to draw, nothing breaks.
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    air.SetActive(1, 0);
    air.Draw(&device, view);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(WorldEnvironment, LoadsFailWithoutBuffersOrPictures) {
    // The pictures are available here, so each failure comes from the buffers alone. The flag has
    // to be cleared before the second half, where only the pictures are missing.
    device.failVertexBuffers = true;
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CBubbleSprites sprites;
    EXPECT_EQ(air.Load(&device, data.c_str(), &textures, &buffers, 1), 0);
    EXPECT_EQ(outlet.Load(&device, data.c_str(), &textures, &buffers, 1), 0);
    EXPECT_EQ(sprites.Load(&device, data.c_str(), &textures, &buffers, 1), 0);
    device.failVertexBuffers = false;

    // A data folder without the pictures (and no packs).
    CTextureManager bare;
    TempFolder emptyFolder("nopictures");
    std::string empty = emptyFolder.Path();
    EXPECT_EQ(air.Load(&device, empty.c_str(), &bare, &buffers, 1), 0);
    EXPECT_EQ(outlet.Load(&device, empty.c_str(), &bare, &buffers, 1), 0);
    EXPECT_EQ(sprites.Load(&device, empty.c_str(), &bare, &buffers, 1), 0);
    bare.FreeAll();
}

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
    // 80 bytes are one quad: four vertices of 20 bytes, each a position (12) and a texture
    // coordinate (8).
    EXPECT_EQ(Bytes(air.quad).size(), 80u);

    // A second argument of 1 leaves the streams nearly empty: 640 / 128 gives about 5 live
    // bubbles, and the limit of 20 leaves room for chance. With 0, as at the end of this test,
    // switching on fills them at once.
    air.SetActive(1, 1);
    int alive = air.CountAlive();
    EXPECT_LE(alive, 20);  // about one in 128 of 640
    // Seeding places every slot at its stone, including the slots that are not alive.
    for (int e = 0; e < kAirStoneCount; ++e)
        for (int j = 0; j < kAirStoneSlots; ++j) EXPECT_TRUE(air.position[e][j] == g_airStonePositions[e]);
    EXPECT_FLOAT_EQ(g_airStonePositions[0].x, 0.6f);
    EXPECT_FLOAT_EQ(g_airStonePositions[4].x, -0.6f);
    // Switching to the same state reseeds nothing.
    air.position[0][0].y = 0.1f;
    // The 0.1 written above is a marker: a reseed would put the stone's own height back over it.
    air.SetActive(1, 0);
    EXPECT_EQ(air.position[0][0].y, 0.1f);

    // Rising, speeding up; gone in the first step at y >= 0.67.
    air.alive[1][5] = 1;
    air.position[1][5] = D3DXVECTOR3(0.3f, 0.0f, 0.65f);
    air.velocity[1][5] = D3DXVECTOR3(0, 0.002f, 0);
    air.alive[2][7] = 1;
    air.position[2][7] = D3DXVECTOR3(0.0f, 0.67f, 0.65f);
    air.Update();
    // The step moves by the old velocity and then scales it: y becomes 0 + 0.002, not 0.002004,
    // and the new speed shows only in the next step.
    EXPECT_FLOAT_EQ(air.position[1][5].y, 0.002f);
    EXPECT_FLOAT_EQ(air.velocity[1][5].y, 0.002f * 1.002f);
    EXPECT_EQ(air.alive[2][7], 0);

    // The streams build up; new bubbles drift toward -x.
    for (int i = 0; i < 300; ++i) air.Update();
    // 300 steps also outlast the bubble planted above, whose x velocity of 0 would fail the drift
    // check below. At its growth rate its height after n steps is 1.002^n - 1, which passes 0.67
    // at about n = 257.
    EXPECT_GT(air.CountAlive(), 200);
    for (int e = 0; e < kAirStoneCount; ++e) {
        for (int j = 0; j < kAirStoneSlots; ++j) {
            if (!air.alive[e][j] || air.velocity[e][j].z != 0.0f) continue;
            EXPECT_LE(air.velocity[e][j].x, -0.0001f);
            EXPECT_GE(air.velocity[e][j].x, -0.0008f);
            // The extra 0.01 leaves room for one step past the limit.
            EXPECT_LT(air.position[e][j].y, 0.67f + 0.01f);
        }
    }

    // One billboard per live bubble, facing the camera.
    D3DXMatrixRotationY(&view, 0.3f);
    // The view is turned first because an identity view equals its own transpose and would hide a
    // missing one.
    device.ClearRecords();
    air.Draw(&device, view);
    ASSERT_EQ((int)device.draws.size(), air.CountAlive());
    const RecordedDraw& d = device.draws[0];
    EXPECT_TRUE(d.textured());
    EXPECT_EQ(d.shader, 0x102u);
    // The transpose of a rotation is its inverse, so the view cancels the world rotation and the
    // quad stays flat to the camera.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(d.world.m[r][c], view.m[c][r]);
    EXPECT_EQ(d.world._44, 1.0f);

    // Aeration device 2: the air stones stop and are reseeded.
    air.SetActive(0, 1);
    // The reseed can leave a few bubbles alive, so the draw has to stay empty because of the
    // inactive state, not for lack of bubbles.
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
    // 240 bytes are three quads of four 20-byte vertices, one quad per size class. Class c starts
    // at vertex 4 * c, so vertex 8 below belongs to class 2 and vertex 5 to class 1.
    EXPECT_EQ(Bytes(outlet.quad).size(), 240u);
    EXPECT_FLOAT_EQ(VertexAt<BubbleVertex>(outlet.quad, 8).x, -0.008f);
    EXPECT_FLOAT_EQ(VertexAt<BubbleVertex>(outlet.quad, 5).y, 0.005f);
    EXPECT_LE(outlet.CountAlive(), 15);
    for (int i = 0; i < kOutletSlots; ++i) {
        EXPECT_NEAR(outlet.bubbles[i].position.x, 0.6f, 0.0100001f);
        EXPECT_EQ(outlet.bubbles[i].position.y, 0.7f);
        EXPECT_GE(outlet.bubbles[i].sizeClass, 0);
        EXPECT_LE(outlet.bubbles[i].sizeClass, 2);
        // Both limits are negative: each slot starts with a downward speed between 0.01 and
        // 0.0132.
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
    // The start value 1 lies above the height at which bubbles begin, so the first recorded
    // position replaces it.
    float lowest[3] = {1, 1, 1};
    int steps[3] = {0, 0, 0};
    for (int s = 0; s < 2000; ++s) {
        outlet.Update();
        for (int c = 0; c < 3; ++c) {
            // A nonzero step count marks a bubble as finished. From then on its slot is ignored,
            // so a new bubble starting there cannot change the recorded low point.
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
    // Draws follow slot order with dead slots left out, so k counts draws while i counts slots.
    // The first vertex selects the quad of the bubble's class, for example 8 for class 2.
    ASSERT_EQ((int)device.draws.size(), outlet.CountAlive());
    int k = 0;
    for (int i = 0; i < kOutletSlots; ++i) {
        if (!outlet.alive[i]) continue;
        EXPECT_EQ(device.draws[k].first, (UINT)(4 * outlet.bubbles[i].sizeClass));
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
    // The texture coordinates run from 1/32 to 31/32, which keeps the quad's edges off the
    // picture's border.
    EXPECT_FLOAT_EQ(v.u, 0.96875f);
    EXPECT_FLOAT_EQ(VertexAt<BubbleVertex>(sprites.quad, 0).u, 0.03125f);
    sprites.SetActive(0);
    EXPECT_EQ(sprites.IsActive(), 0);
    EXPECT_FLOAT_EQ(g_bubbleSpritePositions[2].y, -0.335f);
}

// Every member's buffer holds the same contents after a device loss.
TEST_F(WorldEnvironment, RestoreRefillsEveryBuffer) {
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CBubbleSprites sprites;
    ASSERT_EQ(air.Load(&device, data.c_str(), &textures, &buffers, 1), 1);
    // The outlet is loaded inactive on purpose: its buffer must be refilled as well.
    ASSERT_EQ(outlet.Load(&device, data.c_str(), &textures, &buffers, 0), 1);
    ASSERT_EQ(sprites.Load(&device, data.c_str(), &textures, &buffers, 1), 1);
    // These are copies, because the buffers they come from are replaced by the device loss.
    std::vector<BYTE> a = Bytes(air.quad), o = Bytes(outlet.quad), s = Bytes(sprites.quad);
    LoseAndRestoreDevice();
    EXPECT_NE(Bytes(air.quad), a);  // a new, empty buffer in the same slot
    // Refilling comes after the managers have made the new buffers. The handles stay valid
    // throughout, since they point at the managers' slots and not at the buffers.
    air.RestoreDevice(&device);
    outlet.RestoreDevice(&device);
    sprites.RestoreDevice(&device);
    EXPECT_EQ(Bytes(air.quad), a);
    EXPECT_EQ(Bytes(outlet.quad), o);
    EXPECT_EQ(Bytes(sprites.quad), s);
    EXPECT_NE(*air.texture, nullptr);
}

}  // namespace
