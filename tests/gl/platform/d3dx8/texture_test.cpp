// A loaded D3DX texture drawn on the real device on an offscreen context.
#include <gtest/gtest.h>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/d3dx8_draw.h"
#include "tests/support/image_files.h"

namespace {

using imagefiles::Bytes;

// A 2 x 2 24-bit BMP, stored bottom row first: top red, green; bottom blue, white.
Bytes QuadrantBmp() {
    Bytes pixels = {255, 0, 0, 255, 255, 255, 0, 0,  // bottom: blue, white, padding
                    0, 0, 255, 0, 255, 0, 0, 0};     // top: red, green, padding
    return imagefiles::Bmp(2, 2, 24, Bytes(), pixels);
}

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

}  // namespace
