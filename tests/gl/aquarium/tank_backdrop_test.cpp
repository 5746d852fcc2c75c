// The tank's surroundings and effects drawn on a real device with the
// generated media and the tank scene's states, probed in the back buffer,
// then drawn again after a simulated device loss that released and restored
// everything through the managers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aquarium/bubbles.h"
#include "aquarium/caustics.h"
#include "aquarium/food_pellets.h"
#include "aquarium/rock_set.h"
#include "aquarium/tank_backdrop.h"
#include "media/camera.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3d8.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/world_fixture.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr DWORD kBlack = 0xFF000000;

int Red(DWORD c) { return (c >> 16) & 0xff; }
int Green(DWORD c) { return (c >> 8) & 0xff; }
int Blue(DWORD c) { return c & 0xff; }
int Brightness(DWORD c) { return Red(c) + Green(c) + Blue(c); }

class WorldDraw : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(777);
        ASSERT_NO_FATAL_FAILURE(GlOpenWindowedDevice("WorldDrawWindow", "world", kWidth, kHeight, &window, &d3d, &pp, &device));
        data = WorldDataFolder();
        // The tank scene's packs.
        textures.SetFolder((data + "aqua\\").c_str());
        ASSERT_EQ(textures.AddPack(device, "aqua.dat", 1), 1);
        textures.SetFolder((data + "rock\\").c_str());
        ASSERT_EQ(textures.AddPack(device, "rock.dat", 1), 1);
        UseTankCamera();
    }

    void TearDown() override {
        textures.FreeAll();
        meshes.FreeAll();
        buffers.FreeAll();
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) DestroyWindow(window);
    }

    // The tank scene's camera, or one close in front of the origin.
    void UseTankCamera() {
        camera.Reset();
        camera.SetPosition(0.0f, 0.005f, -1.89f);
        camera.UpdateView();
        camera.SetProjection(640, 480, 3.14159265f / 6.0f);
    }
    void UseCloseCamera() {
        camera.Reset();
        camera.SetPosition(0.0f, 0.0f, -0.2f);
        camera.UpdateView();
        camera.SetProjection(640, 480, 3.14159265f / 6.0f);
    }

    // Clears, begins the scene and sets the tank scene's default state.
    void Prepare(DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) {
        pixels.clear();
        device->Clear(0, nullptr, flags, kBlack, 1.0f, 0);
        device->BeginScene();
        camera.SetViewTransform(device);
        camera.SetProjectionTransform(device);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHAREF, 7);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }

    void Finish() {
        device->EndScene();
        std::string message;
        EXPECT_TRUE(PlatformGlErrorFree(&message)) << message;
    }

    void Read() {
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    DWORD At(int x, int y) {
        if (pixels.empty()) Read();
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || pixels.size() != (size_t)kWidth * kHeight) return 0;
        return pixels[(size_t)y * kWidth + x] | 0xFF000000;
    }

    // Back-buffer pixel of a world point through the camera.
    void Project(const D3DXVECTOR3& p, int* x, int* y) {
        D3DXMATRIX vp;
        D3DXMatrixMultiply(&vp, camera.GetViewMatrix(), camera.GetProjectionMatrix());
        D3DXVECTOR3 c;
        D3DXVec3TransformCoord(&c, &p, &vp);
        *x = (int)((c.x + 1.0f) * 0.5f * kWidth);
        *y = (int)((1.0f - c.y) * 0.5f * kHeight);
    }
    DWORD AtWorld(float wx, float wy, float wz) {
        int x, y;
        Project(D3DXVECTOR3(wx, wy, wz), &x, &y);
        return At(x, y);
    }
    int Brightest(int x0, int y0, int x1, int y1) {
        int best = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) best = std::max(best, Brightness(At(x, y)));
        return best;
    }
    int CountLit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += At(x, y) != kBlack ? 1 : 0;
        return n;
    }

    // A lost device: release everything, reset, restore in the application's order.
    void LoseDevice() {
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
        PlatformArmDeviceLoss();
        RECT none = {0, 0, 0, 0};
        EXPECT_EQ(device->Present(&none, &none, nullptr, nullptr), D3DERR_DEVICELOST);
        EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
        textures.ReleaseDeviceTextures();
        meshes.ReleaseDeviceObjects();
        buffers.ReleaseAll();
        ASSERT_EQ(device->Reset(&pp), D3D_OK);
        EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(textures.RestoreDeviceTextures(device), 1);
        EXPECT_EQ(meshes.ReloadAll(device, &textures), 1);
        EXPECT_EQ(buffers.RestoreAll(device), 1);
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS pp;
    std::string data;
    std::vector<uint32_t> pixels;
    CTextureManager textures;
    CMeshCache meshes;
    CVertexBufferManager buffers;
    CCamera camera;
};

void ExpectNear(DWORD c, int r, int g, int b, int tolerance, const char* what) {
    EXPECT_NEAR(Red(c), r, tolerance) << what << std::hex << " 0x" << c;
    EXPECT_NEAR(Green(c), g, tolerance) << what << std::hex << " 0x" << c;
    EXPECT_NEAR(Blue(c), b, tolerance) << what << std::hex << " 0x" << c;
}

TEST_F(WorldDraw, BackgroundGradientAndPicture) {
    CBackground bg;
    ASSERT_EQ(bg.Load(device, data.c_str(), kWidth, kHeight, &textures, &buffers, 5), 1);
    bg.SetBackground(5);
    for (int round = 0; round < 2; ++round) {
        Prepare();
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        bg.Draw(device);
        // Local y 1.05 (world 0.69) is 0xff07abf1, local 0 (world -0.36) 0xff103a57.
        ExpectNear(AtWorld(0, 0.6f, 0.5f), 8, 161, 228, 14, "near the top");
        ExpectNear(AtWorld(-0.3f, -0.3f, 0.5f), 15, 64, 96, 14, "near the bottom");
        EXPECT_EQ(AtWorld(0, -0.5f, 0.5f), kBlack) << "below the backdrop";
        Finish();

        bg.SetBackground(0);
        Prepare();
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        bg.Draw(device);
        DWORD picture = AtWorld(0, 0.2f, 0.5f);
        EXPECT_NE(picture, kBlack);
        EXPECT_GT(CountLit(0, 0, kWidth - 1, kHeight / 2), kWidth * kHeight / 2 - 10);
        Finish();
        bg.SetBackground(5);
        if (round == 0) {
            LoseDevice();
            bg.RestoreDevice(device);
        }
    }
}

TEST_F(WorldDraw, LightOverlayTintsWhileShownMurkAndAlgaeNever) {
    CLightOverlay light;
    CMurkOverlay murk;
    CAlgaeOverlay algae;
    ASSERT_EQ(light.Load(device, &buffers, kWidth, kHeight, 1, 0xff000070), 1);
    ASSERT_EQ(murk.Load(device, &buffers, kWidth, kHeight, 1.0f), 1);
    ASSERT_EQ(algae.Load(device, data.c_str(), &textures, &buffers, 1.0f), 1);
    for (int round = 0; round < 2; ++round) {
        Prepare();
        // The tank scene's last passes: murk, light (additive), algae.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
        murk.Draw(device);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        light.Draw(device);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        algae.Draw(device);
        ExpectNear(At(kWidth / 2, 0), 0, 0, 0x70, 3, "top");
        ExpectNear(At(kWidth / 2, kHeight / 2), 0, 0, 0x38, 4, "middle");
        ExpectNear(At(kWidth - 1, kHeight - 1), 0, 0, 0, 3, "bottom");
        Finish();

        light.SetShown(0);
        Prepare();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        light.Draw(device);
        murk.Draw(device);
        algae.Draw(device);
        EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight - 1), 0);
        Finish();
        light.SetShown(1);
        if (round == 0) {
            LoseDevice();
            light.RestoreDevice(device, kWidth, kHeight);
            murk.RestoreDevice(device, kWidth, kHeight);
            algae.RestoreDevice(device);
        }
    }
}

TEST_F(WorldDraw, TankBodyAndCausticGround) {
    CTankModel tank;
    CCausticGround caustics;
    ASSERT_EQ(tank.Load(device, data.c_str(), &meshes, &textures), 1);
    ASSERT_EQ(caustics.Load(device, data.c_str(), &meshes, &textures, &buffers, kWidth, kHeight), 1);
    D3DLIGHT8 tankLight;
    std::memset(&tankLight, 0, sizeof(tankLight));
    tankLight.Type = D3DLIGHT_DIRECTIONAL;
    tankLight.Diffuse = {1, 1, 1, 1};
    tankLight.Ambient = {1, 1, 1, 1};
    tankLight.Direction = {0, -1, 0};
    int floorX, floorY;
    Project(D3DXVECTOR3(0, -0.345f, 0.1f), &floorX, &floorY);
    for (int round = 0; round < 2; ++round) {
        Prepare();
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
        EXPECT_GE(Red(sand), Blue(sand)) << std::hex << sand;
        Finish();

        // The caustics alone, additive over black: a pattern on the floor only.
        std::vector<uint32_t> frames[2];
        for (int f = 0; f < 2; ++f) {
            Prepare();
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            caustics.DrawGround(device);
            int lit = CountLit(0, floorY - 5, kWidth - 1, std::min(kHeight - 1, floorY + 5));
            EXPECT_GT(lit, 20) << "frame " << f;
            EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight / 4), 0) << "nothing above the floor";
            frames[f] = pixels;
            Finish();
            caustics.Update();
            caustics.Update();
        }
        EXPECT_NE(frames[0], frames[1]) << "the pattern moves";
        if (round == 0) {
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
    rocks.Place(1, 1);
    rocks.Place(2, 2);
    for (int round = 0; round < 2; ++round) {
        // Nothing nearer than the cleared depth: the screen quad adds nothing.
        Prepare();
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        caustics.DrawScreenQuad(device);
        EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight - 1), 0);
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
        std::vector<uint32_t> rocksOnly = pixels;
        device->EndScene();

        // Keep the depth the rocks wrote; the caustic quad lights them only.
        pixels.clear();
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
            bool lit = (pixels[i] | 0xFF000000) != kBlack;
            if ((rocksOnly[i] | 0xFF000000) != kBlack) onRocks += lit ? 1 : 0;
            else offRocks += lit ? 1 : 0;
        }
        EXPECT_GT(onRocks, 10);
        EXPECT_EQ(offRocks, 0);
        Finish();
        if (round == 0) {
            LoseDevice();
            caustics.RestoreDevice(device, kWidth, kHeight);
        }
    }
}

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
