// The caustics drawn on a real device with the generated media and the tank
// scene's states: the tank body lit on its sand with the moving pattern on
// its floor, the screen quad lighting only the rocks in front of it; drawn
// again after a simulated device loss that released and restored everything
// through the managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "aquarium/caustics.h"
#include "aquarium/rock_set.h"
#include "aquarium/tank_backdrop.h"
#include "platform/d3d8.h"
#include "tests/support/world_draw.h"

namespace {

// The same checks run twice, the second time on the device as it stands after the simulated loss.
// Of the two objects under test only the caustics get a RestoreDevice call between the rounds; the
// tank is simply drawn again.
TEST_F(WorldDraw, TankBodyAndCausticGround) {
    CTankModel tank;
    CCausticGround caustics;
    ASSERT_EQ(tank.Load(device, data.c_str(), &meshes, &textures), 1);
    ASSERT_EQ(caustics.Load(device, data.c_str(), &meshes, &textures, &buffers, kWidth, kHeight), 1);
    D3DLIGHT8 tankLight;
    // Zeroed first because the fields not assigned below, such as Specular, would otherwise hold
    // whatever was on the stack.
    std::memset(&tankLight, 0, sizeof(tankLight));
    tankLight.Type = D3DLIGHT_DIRECTIONAL;
    tankLight.Diffuse = {1, 1, 1, 1};
    tankLight.Ambient = {1, 1, 1, 1};
    tankLight.Direction = {0, -1, 0};
    int floorX, floorY;
    Project(D3DXVECTOR3(0, -0.345f, 0.1f), &floorX, &floorY);
    for (int round = 0; round < 2; ++round) {
        Prepare();
        // With the depth test off, draw order alone decides what shows. Culling clockwise faces is
        // the reverse of Direct3D's default, so the tank shows the sides that are normally
        // dropped.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetLight(0, &tankLight);
        device->LightEnable(0, TRUE);
        tank.Update();
        tank.Draw(device);
        DWORD sand = At(floorX, floorY);
        EXPECT_GT(Brightness(sand), 150) << std::hex << sand;
        // Sand must come out neutral or warm; a blue cast on the floor fails.
        EXPECT_GE(Red(sand), Blue(sand)) << std::hex << sand;
        Finish();

        // The caustics alone, additive over black: a pattern on the floor only.
        std::vector<uint32_t> frames[2];
        for (int f = 0; f < 2; ++f) {
            Prepare();
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            // ONE/ONE adds the source to the target, so over black the frame holds exactly what
            // the caustics contributed and black texels stay unlit.
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            caustics.DrawGround(device);
            // Counts lit pixels in a band of five rows either side of the projected floor point,
            // across the full width. The lower edge is clamped so the band cannot run past the
            // last row.
            int lit = CountLit(0, floorY - 5, kWidth - 1, std::min(kHeight - 1, floorY + 5));
            EXPECT_GT(lit, 20) << "frame " << f;
            EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight / 4), 0) << "nothing above the floor";
            frames[f] = pixels;
            Finish();
            // Moves the pattern on between the two frames. The frames are then compared exactly,
            // so a single differing pixel is enough to pass.
            caustics.Update();
            caustics.Update();
        }
        EXPECT_NE(frames[0], frames[1]) << "the pattern moves";
        if (round == 0) {
            // The caustics are restored with the same width and height that Load received. This
            // happens after round 0 only, which leaves round 1 to draw with the restored objects.
            LoseDevice();
            caustics.RestoreDevice(device, kWidth, kHeight);
        }
    }
}

TEST_F(WorldDraw, RocksAndTheCausticScreenQuadOnThem) {
    CRockSet rocks;
    CCausticGround caustics;
    ASSERT_EQ(rocks.Load(device, data.c_str(), &meshes, &textures), 1);
    ASSERT_EQ(caustics.Load(device, data.c_str(), &meshes, &textures, &buffers, kWidth, kHeight), 1);
    // Slots 1 and 2 are filled and slot 0 is left empty, which the pixel checks below rely on.
    rocks.Place(1, 1);
    rocks.Place(2, 2);
    for (int round = 0; round < 2; ++round) {
        // Nothing nearer than the cleared depth: the screen quad adds nothing.
        Prepare();
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        // The reversed depth test lets the quad through only where something nearer is already
        // stored. For example, a quad at depth 0.95 fails against a cleared 1.0 but passes over a
        // rock at 0.90.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        caustics.DrawScreenQuad(device);
        EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight - 1), 0);
        // The rocks need depth writes and the usual nearer-wins test again, because the depth they
        // store is what the quad is tested against afterwards.
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        Finish();

        Prepare();
        rocks.Draw(device);
        DWORD slot1 = AtWorld(0.0f, -0.39f + 0.08f, 0.5f);
        DWORD slot2 = AtWorld(0.6f, -0.353f + 0.08f, -0.03f);
        EXPECT_NE(slot1, kBlack);
        EXPECT_NE(slot2, kBlack);
        EXPECT_EQ(AtWorld(-0.6f, -0.25f, 0.0f), kBlack) << "slot 0 is empty";
        // Kept as a mask of where the rocks are, since the second pass overwrites pixels.
        std::vector<uint32_t> rocksOnly = pixels;
        device->EndScene();

        // Keep the depth the rocks wrote; the caustic quad lights them only.
        pixels.clear();
        // Only the colour target is cleared. Without the D3DCLEAR_ZBUFFER flag the 1.0 is ignored
        // and the rocks' depth survives; clearing it would make the quad fail everywhere.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        caustics.DrawScreenQuad(device);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        int onRocks = 0, offRocks = 0;
        Read();
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Forcing the alpha byte to FF makes this a comparison of colour only: 0x00000000 and
            // 0xFF000000 both count as black.
            bool lit = (pixels[i] | 0xFF000000) != kBlack;
            if ((rocksOnly[i] | 0xFF000000) != kBlack) onRocks += lit ? 1 : 0;
            else offRocks += lit ? 1 : 0;
        }
        EXPECT_GT(onRocks, 10);
        // No tolerance here: one lit pixel outside the rocks' mask means the depth test let the
        // quad through where no rock stands.
        EXPECT_EQ(offRocks, 0);
        Finish();
        if (round == 0) {
            LoseDevice();
            caustics.RestoreDevice(device, kWidth, kHeight);
        }
    }
}

}  // namespace
