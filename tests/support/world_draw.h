// The fixture of the aquarium tests that draw on the real device: a small
// windowed device with the tank scene's packs loaded, its camera, its default
// state, pixels probed in the back buffer or at world points, and a device
// loss that releases and restores everything through the managers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/camera.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/world_fixture.h"

// Draws tank content on a real device and lets a test check the resulting pixels. A test calls
// Prepare, issues its draws, calls Finish, then probes with At, AtWorld, Brightest or CountLit.
// The probes share one cached copy of the back buffer, which is filled on first use and emptied by
// the next Prepare. The camera set before Prepare supplies both the device transforms and the
// mapping in Project, so changing it between drawing and probing makes world points land on other
// pixels.
class WorldDraw : public ::testing::Test {
protected:
    // Has the same 4:3 ratio as the 640 by 480 passed to the camera's projection.
    static constexpr int kWidth = 160, kHeight = 120;
    static constexpr DWORD kBlack = 0xFF000000;

    static int Red(DWORD c) { return (c >> 16) & 0xff; }
    static int Green(DWORD c) { return (c >> 8) & 0xff; }
    static int Blue(DWORD c) { return c & 0xff; }
    static int Brightness(DWORD c) { return Red(c) + Green(c) + Blue(c); }
    // The tolerance applies to each channel separately, and alpha is not compared.
    static void ExpectNear(DWORD c, int r, int g, int b, int tolerance, const char* what) {
        EXPECT_NEAR(Red(c), r, tolerance) << what << std::hex << " 0x" << c;
        EXPECT_NEAR(Green(c), g, tolerance) << what << std::hex << " 0x" << c;
        EXPECT_NEAR(Blue(c), b, tolerance) << what << std::hex << " 0x" << c;
    }

    // The device has to exist before the packs, since AddPack takes it. A fatal failure while
    // opening it ends the set-up here.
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

    // GoogleTest runs this even after a fatal failure in SetUp, hence the null checks. The
    // managers let go of their resources while the device still exists.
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
        // Drops the previous frame's copy; otherwise At would keep answering from it.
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
        // With GREATEREQUAL, a fragment of alpha 6 is discarded and writes neither colour nor
        // depth, while one of alpha 7 passes. This works although blending is off.
        device->SetRenderState(D3DRS_ALPHAREF, 7);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }

    // Does not present, so the finished picture is still in the back buffer for Read.
    void Finish() {
        device->EndScene();
        std::string message;
        EXPECT_TRUE(PlatformGlErrorFree(&message)) << message;
    }

    // A failed assertion returns only from this function, so At checks the size of the copy again
    // before indexing it.
    void Read() {
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // Outside the picture, or after a failed read, the result is 0. That has zero brightness but
    // is not equal to kBlack, so rectangles given to CountLit should stay inside the picture.
    DWORD At(int x, int y) {
        if (pixels.empty()) Read();
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || pixels.size() != (size_t)kWidth * kHeight) return 0;
        // Forces alpha to opaque so that a cleared pixel equals kBlack whatever alpha was read
        // back.
        return pixels[(size_t)y * kWidth + x] | 0xFF000000;
    }

    // Back-buffer pixel of a world point through the camera.
    void Project(const D3DXVECTOR3& p, int* x, int* y) {
        // View comes before projection because D3DX multiplies row vectors. TransformCoord divides
        // by w, giving -1 to 1 across the view, and y is flipped because rows count downwards: (0,
        // 0) maps to pixel (80, 60), and x = 1 maps to 160, just outside.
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
    // Both corners are inclusive, and the result ranges from 0 to 765.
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
        // The device holds references to bound resources, so they are unbound before the managers
        // release them.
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
        // Reset fails while default-pool resources are alive, so the releases come first. A
        // failure here skips the restoring.
        ASSERT_EQ(device->Reset(&pp), D3D_OK);
        EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(textures.RestoreDeviceTextures(device), 1);
        // Follows the textures because the reload is handed the texture manager.
        EXPECT_EQ(meshes.ReloadAll(device, &textures), 1);
        EXPECT_EQ(buffers.RestoreAll(device), 1);
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    // Kept after opening because LoseDevice resets with the same parameters.
    D3DPRESENT_PARAMETERS pp;
    std::string data;
    std::vector<uint32_t> pixels;
    CTextureManager textures;
    CMeshCache meshes;
    CVertexBufferManager buffers;
    CCamera camera;
};
