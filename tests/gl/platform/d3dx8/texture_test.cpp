// D3DX textures and meshes drawn by the real device on an offscreen context.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/image_files.h"

namespace {

using imagefiles::Bytes;

// A 2 x 2 24-bit BMP, stored bottom row first: top red, green; bottom blue, white.
Bytes QuadrantBmp() {
    Bytes pixels = {255, 0, 0, 255, 255, 255, 0, 0,  // bottom: blue, white, padding
                    0, 0, 255, 0, 255, 0, 0, 0};     // top: red, green, padding
    return imagefiles::Bmp(2, 2, 24, Bytes(), pixels);
}

const char kBox[] =
    "xof 0303txt 0032\n"
    "Mesh box { 8; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;1;, 1;0;1;, 1;1;1;, 0;1;1;;\n"
    " 6; 4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,7,6,2;, 4;0,4,7,3;, 4;1,2,6,5;;\n"
    " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n";

class D3dx8Draw : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = PlatformCreateTestDevice(64, 64, &window_);
        ASSERT_NE(device_, nullptr);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override {
        if (device_) {
            std::string gl;
            EXPECT_TRUE(PlatformGlErrorFree(&gl)) << gl;
            EXPECT_EQ(device_->Release(), 0u);
        }
        PlatformDestroyTestWindow(window_);
    }
    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformReadBackBuffer(device_, &argb, &w, &h));
        if (w != 64 || h != 64) return 0xDEADBEEF;
        return argb[static_cast<size_t>(y) * w + x] | 0xFF000000u;
    }

    IDirect3DDevice8* device_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(D3dx8Draw, LoadedTextureShowsTopRowAtTheTop) {
    Bytes bmp = QuadrantBmp();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, bmp.data(), static_cast<UINT>(bmp.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                  D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                                  &texture),
              D3D_OK);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    struct V {
        float x, y, z, rhw;
        float u, v;
    } quad[4] = {{0, 0, 0, 1, 0, 0}, {64, 0, 0, 1, 1, 0}, {0, 64, 0, 1, 0, 1}, {64, 64, 0, 1, 1, 1}};
    device_->BeginScene();
    device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(56, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 56), 0xFF0000FFu);
    EXPECT_EQ(Pixel(56, 56), 0xFFFFFFFFu);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3dx8Draw, LoadedMeshDrawsItsSubset) {
    std::string path = testing::TempDir() + "d3dx8_draw_box.x";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(kBox, 1, sizeof kBox - 1, f);
    std::fclose(f);
    ID3DXMesh* mesh = nullptr;
    LPD3DXBUFFER materials = nullptr;
    DWORD count = 0;
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_MANAGED, device_, nullptr, &materials, &count, &mesh), D3D_OK);
    std::remove(path.c_str());
    EXPECT_EQ(count, 1u);

    // Looking at the box's z = 0 face from the front, orthographic 2 x 2 units:
    // the face covers the middle half of the screen.
    D3DXMATRIX world, view, projection;
    D3DXVECTOR3 eye(0.5f, 0.5f, -5.0f), at(0.5f, 0.5f, 0.5f), up(0, 1, 0);
    D3DXMatrixIdentity(&world);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 2.0f, 2.0f, 0.1f, 100.0f);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->BeginScene();
    ASSERT_EQ(mesh->DrawSubset(0), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(20, 44), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(8, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(56, 32), 0xFF000000u);
    materials->Release();
    mesh->Release();
}

// Every instruction the assembler knows translates into GLSL the driver
// accepts.
TEST_F(D3dx8Draw, FullInstructionSetCompilesOnTheDevice) {
    const char text[] =
        "vs.1.1\n"
        "def c90, 1.0, -2.5, 0.25, 4\n"
        "m4x4 oPos, v0, c0\n"
        "m3x3 r1, v3, c8\n"
        "dp3 r2.w, r1, r1\n"
        "rsq r2.w, r2.w\n"
        "mul r1, r1, r2.w\n"
        "mov a0.x, v7.x\n"
        "mov r4, c[a0.x + 12]\n"
        "mad r5, -c[20 + a0.x].wzyx, r4, v1\n"
        "add r6, r4, -r5\n"
        "sub r6.xz, r6, c90\n"
        "min r7, r6, c90.y\n"
        "max r7, r7, r1\n"
        "slt r8, r7, c90\n"
        "sge r9, r7, c90\n"
        "rcp r10.x, r9.y\n"
        "exp r10.y, r9.z\n"
        "log r10.z, r9.z\n"
        "expp r10.w, r9.x\n"
        "logp r9.w, r9.x\n"
        "lit r11, r10\n"
        "dst r11, r11, r10\n"
        "frc r11, r11\n"
        "dp4 r3.x, r9, r11\n"
        "m4x3 r3, v1, c40\n"
        "m3x4 r2, v1, c44\n"
        "m3x2 r0, v1, c48\n"
        "mov oD0, r11\n"
        "mov oD1, r1\n"
        "mov oT0, r3\n"
        "mov oT1, r2\n"
        "mov oT2, r0\n"
        "mov oT3, v2\n"
        "mov oFog.x, r2.w\n"
        "mov oPts.x, r1.x\n";
    LPD3DXBUFFER code = nullptr, errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(text, sizeof text - 1, 0, nullptr, &code, &errors), D3D_OK);
    const DWORD declaration[] = {D3DVSD_STREAM(0),
                                 D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(2, D3DVSDT_FLOAT2),
                                 D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(7, D3DVSDT_FLOAT1),
                                 D3DVSD_END()};
    DWORD handle = 0;
    EXPECT_EQ(device_->CreateVertexShader(declaration, static_cast<const DWORD*>(code->GetBufferPointer()), &handle, 0),
              D3D_OK);
    EXPECT_NE(handle, 0u);
    if (handle) device_->DeleteVertexShader(handle);
    code->Release();
}

}  // namespace
