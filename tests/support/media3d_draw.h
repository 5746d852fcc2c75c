// The fixture of the media tests that draw 3D on the real device: a 64 x 64
// windowed device, the managers and caches that load onto it, a frame lit by
// a white ambient only and read back at clip coordinates, and a device loss
// that releases and restores everything in the application's order.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/mesh_writer.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

class Media3dDraw : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    static constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

    // A 2 x 2 uncompressed 24-bit TGA of one colour.
    static std::vector<BYTE> SolidTga(BYTE r, BYTE g, BYTE b) {
        std::vector<BYTE> t(18, 0);
        t[2] = 2;
        t[12] = 2;
        t[14] = 2;
        t[16] = 24;
        for (int i = 0; i < 4; ++i) {
            t.push_back(b);
            t.push_back(g);
            t.push_back(r);
        }
        return t;
    }

    static std::vector<BYTE> MustBuild(const MshFileDesc& d) {
        std::vector<BYTE> b;
        EXPECT_TRUE(BuildMshFile(d, &b));
        return b;
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GlOpenWindowedDevice("Media3dTestWindow", "media3d", kSize, kSize, &window, &d3d, &pp, &device));

        Media3dWriteTemp("green.tga", SolidTga(0, 255, 0));
        textures.SetFolder(Media3dTempFolder().c_str());
        meshes.SetFolder(Media3dTempFolder().c_str());
        bodies.SetFolder(Media3dTempFolder().c_str());
    }

    void TearDown() override {
        // The application's shutdown order; the caches' destructors follow.
        bodies.FreeAll();
        textures.FreeAll();
        meshes.FreeAll();
        shaders.FreeAll(device);
        buffers.FreeAll();
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) DestroyWindow(window);
    }

    // Identity transforms, no culling or depth, lit by a white ambient only,
    // so a pixel shows the material's ambient colour times the texture.
    void Prepare(DWORD clear = kBlack) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &identity);
        device->SetTransform(D3DTS_PROJECTION, &identity);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        device->BeginScene();
    }

    // The pixel at clip coordinates (x, y).
    DWORD Pixel(float x, float y) {
        if (pixels.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
            EXPECT_EQ(w, kSize);
            EXPECT_EQ(h, kSize);
        }
        int px = (int)((x + 1.0f) * 0.5f * kSize), py = (int)((1.0f - y) * 0.5f * kSize);
        if (pixels.size() != (size_t)kSize * kSize) return 0;
        return pixels[(size_t)py * kSize + px] | 0xFF000000;
    }

    void Finish() {
        device->EndScene();
        pixels.clear();
    }

    // Release everything and restore it, in the application's order.
    void SimulateDeviceLoss() {
        device->SetTexture(0, nullptr);
        device->SetTexture(1, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
        textures.ReleaseDeviceTextures();
        meshes.ReleaseDeviceObjects();
        bodies.ReleaseDeviceObjects();
        buffers.ReleaseAll();
        shaders.DeleteAll(device);

        ASSERT_EQ(device->Reset(&pp), D3D_OK);

        textures.SetFolder("");
        EXPECT_EQ(textures.RestoreDeviceTextures(device), 1);
        EXPECT_EQ(meshes.ReloadAll(device, &textures), 1);
        EXPECT_EQ(bodies.RestoreDeviceObjects(device, &textures), 1);
        EXPECT_EQ(buffers.RestoreAll(device), 1);
        EXPECT_EQ(shaders.RecreateAll(device), 1);
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS pp;
    std::vector<uint32_t> pixels;
    CTextureManager textures;
    CMeshCache meshes;
    CFishBodyCache bodies;
    CVertexBufferManager buffers;
    CVertexShaderManager shaders;
};
