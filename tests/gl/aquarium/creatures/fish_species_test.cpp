// Every fish species drawn on the offscreen device with the sample data, as
// the tank's fish pass draws it: the body and the fins show, no GL error is
// raised, and after a simulated device loss with the caches' release and
// restore the same fish draws again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "platform/d3dx8.h"
#include "platform/testing.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/fish_test_groups.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

class FishDraw : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTrigTables();
        device = PlatformCreateTestDevice(kWidth, kHeight, &window);
        ASSERT_NE(device, nullptr);
        caches.textures.SetFolder((FishTestDataDir() + "fish\\").c_str());
        ASSERT_EQ(caches.textures.AddPack(device, "fish.dat", 1), 1);
    }
    void TearDown() override {
        group.reset();
        caches.bodies.FreeAll();
        caches.textures.FreeAll();
        caches.meshes.FreeAll();
        if (device) device->Release();
        PlatformDestroyTestWindow(window);
    }

    // The fish pass of the tank with a close camera: lit by the creature
    // light, alpha blending on, default culling.
    void PrepareFrame() {
        D3DXMATRIX view, projection;
        D3DXVECTOR3 eye(0.0f, 0.0f, -0.45f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 6.0f, (float)kWidth / kHeight, 0.01f, 10.0f);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DLIGHT8 light;
        std::memset(&light, 0, sizeof(light));
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 0.8f;
        light.Diffuse.a = 1.0f;
        light.Ambient.r = light.Ambient.g = light.Ambient.b = 0.5f;
        light.Ambient.a = 1.0f;
        light.Specular.r = light.Specular.g = light.Specular.b = light.Specular.a = 1.0f;
        D3DXVECTOR3 direction(0.0f, -1.0f, 1.0f);
        D3DXVec3Normalize(&direction, &direction);
        light.Direction = direction;
        light.Range = 1000.0f;
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
    }

    // Draws every fish of the group; the number of lit pixels and the width
    // of the lit columns.
    void DrawAndCount(int* lit, int* columns) {
        PrepareFrame();
        for (int i = 0; i < group->GetCount(); ++i) group->DrawOne(device, i);
        device->EndScene();
        std::string errors;
        EXPECT_TRUE(PlatformGlErrorFree(&errors)) << errors;
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        *lit = 0;
        int left = kWidth, right = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((pixels[(size_t)y * w + x] & 0x00FFFFFF) > 0x000A0A0A) {
                    ++*lit;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        *columns = right >= left ? right - left + 1 : 0;
    }

    // One fish side-on to the camera, head toward +x, its middle at the origin.
    void AddSideways() {
        D3DXMATRIX m;
        D3DXMatrixRotationY(&m, 3.14159265f / 2.0f);
        float half = (group->sizeMinimum + group->sizeMaximum) * 0.25f;
        m._41 = half;
        ASSERT_EQ(group->AddWithMatrix(m, nullptr), 1);
        CFish* fish = group->GetFish(0);
        m._41 = fish->size * 0.5f;
        fish->SetFromMatrix(m);
        fish->CFish::SetPosition(m._41, 0.0f, 0.0f);
        fish->state = FishHover;
        fish->speed = 0.0f;
        fish->targetSpeed = 0.0f;
        fish->timer = 100000;
        for (int i = 0; i < 10; ++i) group->UpdateAll(0);  // bends the body into its buffer
    }

    void ReleaseAndRestore() {
        ASSERT_NO_FATAL_FAILURE(GlLoseDevice(device));
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
        caches.textures.ReleaseDeviceTextures();
        caches.meshes.ReleaseDeviceObjects();
        caches.bodies.ReleaseDeviceObjects();
        ASSERT_NO_FATAL_FAILURE(GlResetDevice(device, window, kWidth, kHeight));
        EXPECT_EQ(caches.textures.RestoreDeviceTextures(device), 1);
        EXPECT_EQ(caches.meshes.ReloadAll(device, &caches.textures), 1);
        EXPECT_EQ(caches.bodies.RestoreDeviceObjects(device, &caches.textures), 1);
    }

    HWND window = nullptr;
    IDirect3DDevice8* device = nullptr;
    FishTestCaches caches;
    std::unique_ptr<CFishSpecies> group;
};

}  // namespace

TEST_F(FishDraw, EverySpeciesDrawsAndSurvivesADeviceLoss) {
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(s);
        group = FishTestMakeGroup(s);
        ASSERT_EQ(caches.Load(group.get(), device), 1);
        AddSideways();
        CFish* fish = group->GetFish(0);

        int lit = 0, columns = 0;
        DrawAndCount(&lit, &columns);
        // Seen from 0.45 away the visible width is about 0.24 × 4/3 = 0.32 world units.
        float expectedColumns = fish->size / 0.3215f * kWidth;
        EXPECT_GT(lit, expectedColumns * expectedColumns * 0.15f) << lit;
        EXPECT_GT(columns, expectedColumns * 0.8f) << columns << " " << expectedColumns;
        EXPECT_LT(columns, expectedColumns * 1.5f) << columns << " " << expectedColumns;

        // The z writes come back on after the fins.
        DWORD zWrite = 0;
        device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
        EXPECT_EQ(zWrite, (DWORD)TRUE);

        ReleaseAndRestore();
        group->UpdateAll(0);
        int litAfter = 0, columnsAfter = 0;
        DrawAndCount(&litAfter, &columnsAfter);
        EXPECT_NEAR(litAfter, lit, lit / 10 + 5);
        EXPECT_NEAR(columnsAfter, columns, 3);
        group.reset();
    }
}

TEST_F(FishDraw, FinsAddToTheBody) {
    // The same tiger angel drawn with and without its fin mesh.
    group = FishTestMakeGroup(TigerAngel);
    ASSERT_EQ(caches.Load(group.get(), device), 1);
    AddSideways();
    int withFins = 0, columns = 0;
    DrawAndCount(&withFins, &columns);
    CMshMesh* fins = group->finMesh;
    group->finMesh = nullptr;
    int bodyOnly = 0;
    DrawAndCount(&bodyOnly, &columns);
    group->finMesh = fins;
    EXPECT_GT(withFins, bodyOnly + 20) << withFins << " " << bodyOnly;
}
