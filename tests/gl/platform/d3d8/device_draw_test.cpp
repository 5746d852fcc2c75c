// The device's draw path on a real GL context: merged tiny draws, buffers
// drawn from GL buffer objects, and GL state kept between draws, checked
// through the back buffer's pixels against what Direct3D would show.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"

namespace {

struct ColourVertex {  // D3DFVF_XYZ | D3DFVF_DIFFUSE
    float x, y, z;
    D3DCOLOR color;
};
const DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

struct TexturedVertex {  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
const DWORD kTexturedFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class D3d8DrawPath : public ::testing::Test {
protected:
    static constexpr int kWidth = 160, kHeight = 120;

    void SetUp() override {
        device_ = PlatformCreateTestDevice(kWidth, kHeight, &window_);
        ASSERT_NE(device_, nullptr);
        PrepareScene();
    }
    void TearDown() override {
        for (IUnknown* object : release_) object->Release();
        if (device_) {
            std::string gl;
            EXPECT_TRUE(PlatformGlErrorFree(&gl)) << gl;
            EXPECT_EQ(device_->Release(), 0u);
        }
        PlatformDestroyTestWindow(window_);
    }

    // World units are back-buffer pixels, y down, unlit, no depth test.
    void PrepareScene() {
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        D3DXMatrixOrthoOffCenterLH(&projection, 0.f, (float)kWidth, (float)kHeight, 0.f, 0.f, 1.f);
        device_->SetTransform(D3DTS_WORLD, &identity);
        device_->SetTransform(D3DTS_VIEW, &identity);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    }

    void MoveTo(float x, float y) {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, x, y, 0.f);
        device_->SetTransform(D3DTS_WORLD, &world);
    }

    // A static, write-only buffer holding `bytes`.
    IDirect3DVertexBuffer8* StaticBuffer(const void* bytes, UINT size, DWORD fvf, DWORD usage = D3DUSAGE_WRITEONLY) {
        IDirect3DVertexBuffer8* vb = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(size, usage, fvf, D3DPOOL_MANAGED, &vb), D3D_OK);
        if (!vb) return nullptr;
        release_.push_back(vb);
        Fill(vb, bytes, size);
        return vb;
    }
    static void Fill(IDirect3DVertexBuffer8* vb, const void* bytes, UINT size) {
        BYTE* data = nullptr;
        ASSERT_EQ(vb->Lock(0, size, &data, 0), D3D_OK);
        std::memcpy(data, bytes, size);
        vb->Unlock();
    }

    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformReadBackBuffer(device_, &argb, &w, &h));
        if (argb.size() != (size_t)kWidth * kHeight) return 0xDEADBEEF;
        return argb[(size_t)y * kWidth + x] & 0xFFFFFF;
    }

    IDirect3DDevice8* device_ = nullptr;
    HWND window_ = nullptr;
    std::vector<IUnknown*> release_;
};

// A 10-pixel square at the origin as a strip: TL, TR, BL, BR.
void Square(ColourVertex out[4], D3DCOLOR color) {
    const float corners[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    for (int i = 0; i < 4; ++i) out[i] = {corners[i][0], corners[i][1], 0.5f, color};
}

TEST_F(D3d8DrawPath, TinyDrawsMovedByTheWorldLandInPlaceAndStateChangesSplitThem) {
    // Billboards as the bubbles draw them: one strip quad per draw from a
    // static buffer, each with its own world transform.
    ColourVertex quad[4];
    Square(quad, 0xFF00FF00);
    IDirect3DVertexBuffer8* vb = StaticBuffer(quad, sizeof(quad), kColourFvf);
    ASSERT_NE(vb, nullptr);
    device_->BeginScene();
    device_->SetVertexShader(kColourFvf);
    device_->SetStreamSource(0, vb, sizeof(ColourVertex));
    const float spots[3][2] = {{5, 5}, {40, 5}, {5, 60}};
    for (const auto& at : spots) {
        MoveTo(at[0], at[1]);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    }
    // From user memory too, and as a fan; counter-clockwise culling stays on,
    // so both halves of every strip keep their facing.
    MoveTo(80, 5);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)), D3D_OK);
    ColourVertex fan[4] = {quad[0], quad[1], quad[3], quad[2]};
    MoveTo(120, 5);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(ColourVertex)), D3D_OK);

    // A texture set between two draws applies to the second only; a texture
    // rewritten after a draw that used it leaves that draw as it was.
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    release_.push_back(texture);
    auto paint = [&](DWORD argb) {
        D3DLOCKED_RECT rect;
        ASSERT_EQ(texture->LockRect(0, &rect, nullptr, 0), D3D_OK);
        *(DWORD*)rect.pBits = argb;
        texture->UnlockRect(0);
    };
    paint(0xFFFF00FF);
    TexturedVertex textured[4];
    for (int i = 0; i < 4; ++i) textured[i] = {quad[i].x, quad[i].y, 0.5f, 0xFFFFFFFF, 0.f, 0.f};
    device_->SetTexture(0, texture);
    device_->SetVertexShader(kTexturedFvf);
    MoveTo(40, 60);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, textured, sizeof(TexturedVertex)), D3D_OK);
    paint(0xFF0000FF);
    MoveTo(80, 60);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, textured, sizeof(TexturedVertex)), D3D_OK);
    device_->SetTexture(0, nullptr);
    device_->EndScene();

    struct Expect {
        int x, y;
        uint32_t rgb;
        const char* what;
    } expected[] = {
        {7, 7, 0x00FF00, "first quad, first triangle"},   {13, 13, 0x00FF00, "first quad, second triangle"},
        {42, 7, 0x00FF00, "second quad"},                 {48, 13, 0x00FF00, "second quad, second triangle"},
        {7, 62, 0x00FF00, "third quad"},                  {82, 7, 0x00FF00, "quad from user memory"},
        {88, 13, 0x00FF00, "its second triangle"},        {122, 7, 0x00FF00, "fan"},
        {128, 13, 0x00FF00, "fan, second triangle"},      {25, 7, 0x000000, "nothing between quads"},
        {20, 20, 0x000000, "nothing beyond the first"},   {45, 65, 0xFF00FF, "texture as it was at the draw"},
        {85, 65, 0x0000FF, "texture as rewritten"},
    };
    for (const Expect& e : expected) EXPECT_EQ(Pixel(e.x, e.y), e.rgb) << e.what;
}

TEST_F(D3d8DrawPath, BuffersFollowTheirLocksAcrossDrawsFramesAndReset) {
    ColourVertex quads[8];
    Square(quads, 0xFF00FF00);
    Square(quads + 4, 0xFF0000FF);
    for (int i = 4; i < 8; ++i) quads[i].x += 100;  // the blue square sits 100 pixels right
    IDirect3DVertexBuffer8* vb = StaticBuffer(quads, sizeof(quads), kColourFvf);
    ASSERT_NE(vb, nullptr);
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(4 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    release_.push_back(ib);
    auto indices = [&](uint16_t first) {
        BYTE* data = nullptr;
        ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
        const uint16_t strip[4] = {first, (uint16_t)(first + 1), (uint16_t)(first + 2), (uint16_t)(first + 3)};
        std::memcpy(data, strip, sizeof(strip));
        ib->Unlock();
    };
    indices(0);
    // An indexed mesh drawn as the program draws its meshes, twice per frame
    // with other draws between, as sizeable draws are not merged.
    auto drawMesh = [&](float x, float y) {
        device_->SetVertexShader(kColourFvf);
        device_->SetStreamSource(0, vb, sizeof(ColourVertex));
        device_->SetIndices(ib, 0);
        MoveTo(x, y);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 8, 0, 2), D3D_OK);
    };
    device_->BeginScene();
    drawMesh(5, 5);
    // Written again after being drawn: the next draw shows the new contents,
    // and a lock still reads back what was written.
    Square(quads, 0xFFFF0000);
    Fill(vb, quads, sizeof(quads));
    drawMesh(5, 40);
    BYTE* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(data, quads, sizeof(quads)), 0);
    vb->Unlock();
    // New indices reach the draw, and their range is checked again.
    indices(4);
    drawMesh(5, 75);
    indices(5);
    EXPECT_NE(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 8, 0, 2), D3D_OK);
    indices(0);
    device_->EndScene();
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u) << "the buffer as first written";
    EXPECT_EQ(Pixel(10, 45), 0xFF0000u) << "rewritten after a draw";
    EXPECT_EQ(Pixel(110, 80), 0x0000FFu) << "new indices";
    EXPECT_EQ(Pixel(10, 80), 0x000000u) << "old indices are gone";

    // A buffer rewritten before each of many draws in one frame, as a
    // streaming buffer would be: every draw shows what was written for it.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    IDirect3DVertexBuffer8* stream = StaticBuffer(quads, sizeof(ColourVertex) * 4, kColourFvf, 0);
    ASSERT_NE(stream, nullptr);
    const D3DCOLOR colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    device_->BeginScene();
    device_->SetStreamSource(0, stream, sizeof(ColourVertex));
    device_->SetIndices(ib, 0);
    for (int i = 0; i < 6; ++i) {
        ColourVertex big[4];
        Square(big, colours[i]);
        for (ColourVertex& v : big) v.x = v.x * 2.f + (float)(i * 25), v.y *= 2.f;
        Fill(stream, big, sizeof(big));
        MoveTo(0, 5);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4, 0, 2), D3D_OK);
    }
    device_->EndScene();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Pixel(i * 25 + 10, 15), colours[i] & 0xFFFFFF) << "draw " << i;

    // After a loss and Reset the buffers draw as before, with the defaults
    // back (lighting on: set it off again).
    ASSERT_NO_FATAL_FAILURE(GlLoseDevice(device_));
    ASSERT_NO_FATAL_FAILURE(GlResetDevice(device_, window_, kWidth, kHeight));
    PrepareScene();
    device_->BeginScene();
    drawMesh(5, 5);
    device_->EndScene();
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u) << "after Reset";
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
}

}  // namespace
