// Bubbles drawn on a real device with the generated media: billboards facing
// the camera, nothing while switched off, and a food pellet that darkens as
// it ages, drawn again after a simulated device loss that released and
// restored everything through the managers.
#include <gtest/gtest.h>

#include <cstring>

#include "aquarium/bubbles.h"
#include "aquarium/food_pellets.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/world_draw.h"

namespace {

TEST_F(WorldDraw, BubblesFaceTheCameraAndFoodFades) {
    UseCloseCamera();
    CAirStoneBubbles air;
    COutletBubbles outlet;
    CFoodParticles food;
    ASSERT_EQ(air.Load(device, data.c_str(), &textures, &buffers, 1), 1);
    ASSERT_EQ(outlet.Load(device, data.c_str(), &textures, &buffers, 1), 1);
    ASSERT_EQ(food.Load(device, data.c_str(), &textures, &buffers), 1);
    D3DLIGHT8 creatureLight;
    std::memset(&creatureLight, 0, sizeof(creatureLight));
    creatureLight.Type = D3DLIGHT_DIRECTIONAL;
    creatureLight.Diffuse = {0.8f, 0.8f, 0.8f, 1};
    creatureLight.Specular = {1, 1, 1, 1};
    creatureLight.Ambient = {0.5f, 0.5f, 0.5f, 1};
    creatureLight.Direction = {0, -0.70710677f, 0.70710677f};
    creatureLight.Range = 1000;

    // One bubble of each system and one pellet, at the origin in front of the camera.
    auto only = [&]() {
        std::memset(air.alive, 0, sizeof(air.alive));
        std::memset(outlet.alive, 0, sizeof(outlet.alive));
        for (FoodPelletRecord& p : food.pellets) p.alive = 0;
    };
    auto drawBubbles = [&]() {
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        air.Draw(device, *camera.GetViewMatrix());
        outlet.Draw(device, *camera.GetViewMatrix());
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    };
    const int cx = kWidth / 2, cy = kHeight / 2;
    for (int round = 0; round < 2; ++round) {
        for (int which = 0; which < 2; ++which) {
            only();
            if (which == 0) {
                air.alive[0][0] = 1;
                air.position[0][0] = D3DXVECTOR3(0, 0, 0);
            } else {
                outlet.alive[0] = 1;
                outlet.bubbles[0].position = D3DXVECTOR3(0, 0, 0);
                outlet.bubbles[0].sizeClass = 2;
            }
            Prepare();
            drawBubbles();
            EXPECT_GT(Brightest(cx - 12, cy - 12, cx + 12, cy + 12), 100) << which;
            EXPECT_EQ(CountLit(0, 0, kWidth - 1, 20), 0) << which;
            EXPECT_EQ(CountLit(0, 0, 30, kHeight - 1), 0) << which;
            Finish();
        }
        // Turned 20 degrees about the bubble, the billboard still faces the camera.
        camera.Reset();
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, 0.349f);
        camera.SetPosition(0, 0, -0.2f);
        camera.ApplyMatrix(turn);
        camera.UpdateView();
        only();
        air.alive[0][0] = 1;
        air.position[0][0] = D3DXVECTOR3(0, 0, 0);
        Prepare();
        drawBubbles();
        EXPECT_GT(Brightest(cx - 12, cy - 12, cx + 12, cy + 12), 100);
        Finish();
        UseCloseCamera();

        // Switched off: nothing.
        air.SetActive(0, 1);
        outlet.SetActive(0, 1);
        Prepare();
        drawBubbles();
        EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight - 1), 0);
        Finish();
        air.SetActive(1, 1);
        outlet.SetActive(1, 1);

        // A pellet, lit by the creature light, darker and more transparent with age.
        int brightness[2];
        for (int age = 0; age < 2; ++age) {
            only();
            FoodPelletRecord& p = food.pellets[0];
            p.alive = 1;
            p.position = D3DXVECTOR3(0, 0, 0);
            p.life = age == 0 ? 500 : 120;
            p.firstVertex = 0;
            Prepare();
            device->SetRenderState(D3DRS_AMBIENT, 0);
            device->SetLight(0, &creatureLight);
            device->LightEnable(0, TRUE);
            food.Draw(device, *camera.GetViewMatrix());
            brightness[age] = Brightest(cx - 15, cy - 15, cx + 15, cy + 15);
            EXPECT_EQ(CountLit(0, 0, kWidth - 1, 15), 0);
            Finish();
        }
        EXPECT_GT(brightness[0], 60);
        EXPECT_LT(brightness[1], brightness[0] / 2);

        if (round == 0) {
            LoseDevice();
            air.RestoreDevice(device);
            outlet.RestoreDevice(device);
            food.RestoreDevice(device);
        }
    }
}

}  // namespace
