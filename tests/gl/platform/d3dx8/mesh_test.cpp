// A D3DX mesh loaded from a .x file drawn by the real device on an offscreen
// context.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/d3dx8_draw.h"

namespace {

const char kBox[] =
    "xof 0303txt 0032\n"
    "Mesh box { 8; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;1;, 1;0;1;, 1;1;1;, 0;1;1;;\n"
    " 6; 4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,7,6,2;, 4;0,4,7,3;, 4;1,2,6,5;;\n"
    " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n";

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

}  // namespace
