// The Direct3D 8 device on a real GL context: what the program's drawing
// relies on, checked through the back buffer's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// Each fixture test opens a 640 x 480 device, sets states, draws a few shapes and compares single
// back-buffer pixels with colours worked out by hand. Two vertex layouts are shared: one already
// in screen pixels, which skips transforms and lighting, and one with a normal, which goes through
// them or through a vertex shader. States stay set from one draw to the next within a test, so the
// order of the calls matters. The last test works without the fixture, because it lets the device
// go before the objects made from it.
struct ScreenVertex {  // 0x144
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// Eight floats, 32 bytes without padding; the morph test passes that stride as a plain 32.
struct LitVertex {  // 0x112
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Owns one device and one window per test. width_ and height_ have to follow the real back buffer:
// Pixels compares them with the size it reads, and Pixel uses width_ as the row length, so a test
// that resets to another size updates both.
class D3d8Device : public ::testing::Test {
protected:
    // Kept apart from SetUp so that a test can close its device and open one of another size. The
    // size is stored only once the device exists.
    void Open(int width, int height) {
        device_ = PlatformCreateTestDevice(width, height, &window_);
        ASSERT_NE(device_, nullptr);
        width_ = width;
        height_ = height;
    }
    void SetUp() override { Open(640, 480); }
    // The GL error check comes first, while the device's context is still there. Release has to
    // return 0, so no reference to the device is left over. The window goes last.
    void TearDown() override {
        if (device_) {
            std::string gl;
            EXPECT_TRUE(PlatformGlErrorFree(&gl)) << gl;
            EXPECT_EQ(device_->Release(), 0u);
        }
        PlatformDestroyTestWindow(window_);
    }

    // Gives one 0xAARRGGBB value per pixel, top row first, so (x, y) is at y * width_ + x. Callers
    // mask with 0xFFFFFF where the alpha byte does not matter to them.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformReadBackBuffer(device_, &argb, &w, &h));
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return argb;
    }
    // Copies the whole back buffer for one value, so a test that looks at several pixels of the
    // same picture calls Pixels once instead. x and y have to lie inside the back buffer.
    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> p = Pixels();
        return p[(size_t)y * width_ + x];
    }
    // Depth goes back to 1.0, the far end, so a later quad with z from 0 to 1 passes the default
    // LESSEQUAL test.
    void ClearBlack() { ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0), D3D_OK); }

    // A screen quad as the program draws it: TL, TR, BL, BR strip.
    HRESULT Quad(float x1, float y1, float x2, float y2, D3DCOLOR color, float z = 0.f) {
        // With rhw at 1 there is no perspective, and z is used as the depth as it stands. The
        // texture coordinates run from 0 to 1, so a bound texture covers the quad once.
        ScreenVertex v[4] = {{x1, y1, z, 1.f, color, 0.f, 0.f},
                             {x2, y1, z, 1.f, color, 1.f, 0.f},
                             {x1, y2, z, 1.f, color, 0.f, 1.f},
                             {x2, y2, z, 1.f, color, 1.f, 1.f}};
        // Set on each call, so a quad can follow a draw that used another vertex format.
        device_->SetVertexShader(0x144);
        return device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
    }

    IDirect3DDevice8* device_ = nullptr;
    HWND window_ = nullptr;
    int width_ = 0, height_ = 0;
};

// Shift 0 is blue, 8 green and 16 red: Channel(0xFF20C040, 8) is 0xC0.
static int Channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xff); }

// Compares blue, green and red one by one and leaves alpha out. The tolerance is for rounding:
// half of 255 is 127.5 and may come out as 127 or 128.
static void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what) {
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), tolerance)
            << what << std::hex << ": got 0x" << actual << " want 0x" << expected;
    }
}

TEST_F(D3d8Device, ClearFillsTheViewportOrTheRectangles) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.f, 0), D3D_OK);
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(Pixel(639, 479) & 0xFFFFFF, 0x336699u);

    // The right and bottom edges lie outside: the rectangle covers x 10 to 29 and y 20 to 39. So
    // (29, 39) is red, while (29, 40) and (30, 39) keep the first colour. If rows were counted
    // from the bottom, as GL does, the red would land in rows 440 to 459.
    D3DRECT rect = {10, 20, 30, 40};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.f, 0), D3D_OK);
    std::vector<uint32_t> p = Pixels();
    EXPECT_EQ(p[20 * 640 + 10] & 0xFFFFFF, 0xFF0000u);  // top-left of the rectangle, top row first
    EXPECT_EQ(p[39 * 640 + 29] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(p[40 * 640 + 29] & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(p[39 * 640 + 30] & 0xFFFFFF, 0x336699u);
}

// A pixel belongs to a quad when its centre, which lies on integer
// coordinates, is inside; centres on the top and left edges are inside.
static void CheckPixelRects(IDirect3DDevice8* device, int width, int height) {
    struct Box {
        float left, top, right, bottom;
    };
    const float w = (float)width, h = (float)height;
    // Covers a single pixel, the bottom right corner of the screen, a strip one pixel wide and two
    // boxes with fractional edges. For example, 225.6 to 240.2 takes in x = 226 to 240, and 304 to
    // 329.4 takes in y = 304 to 329.
    const Box boxes[] = {{0, 0, 1, 1}, {10, 20, 30, 45}, {w - 7, h - 3, w, h}, {100, 101, 101, 140},
                         {225.6f, 304.f, 240.2f, 329.4f}, {300.5f, 10.25f, 310.75f, 20.5f}};
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetTexture(0, nullptr);
    for (const Box& r : boxes) {
        ScreenVertex v[4] = {{r.left, r.top, 0.f, 1.f, 0xFFFFFFFF, 0.f, 0.f},
                             {r.right, r.top, 0.f, 1.f, 0xFFFFFFFF, 1.f, 0.f},
                             {r.left, r.bottom, 0.f, 1.f, 0xFFFFFFFF, 0.f, 1.f},
                             {r.right, r.bottom, 0.f, 1.f, 0xFFFFFFFF, 1.f, 1.f}};
        device->SetVertexShader(0x144);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
    }
    std::vector<uint32_t> p;
    int pw = 0, ph = 0;
    ASSERT_TRUE(PlatformReadBackBuffer(device, &p, &pw, &ph));
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool inside = false;
            for (const Box& r : boxes) inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            uint32_t expected = inside ? 0xFFFFFFu : 0u;
            // The count goes up only when the colour differs, since && stops at the first false.
            // Five wrong pixels are listed, and the rest are still counted for the check at the
            // end.
            if ((p[(size_t)y * width + x] & 0xFFFFFF) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") at " << width << "x" << height;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(D3d8Device, PretransformedQuadsCoverExactPixels) {
    CheckPixelRects(device_, 640, 480);
    // The device goes before the window it draws in. Both pointers are then cleared, so the
    // fixture holds nothing stale while Open makes the second pair.
    ASSERT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    PlatformDestroyTestWindow(window_);
    window_ = nullptr;
    // A second size shows that the step from screen pixels to clip space uses the real back-buffer
    // size and not a fixed 640 x 480.
    Open(1024, 768);
    CheckPixelRects(device_, 1024, 768);
}

TEST_F(D3d8Device, UntexturedModulateShowsTheVertexColour) {
    ClearBlack();
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);  // pre-transformed vertices are never lit
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The stage still multiplies by a texture, so a missing one has to count as white. If it
    // counted as black, the first quad would vanish instead of showing its own 0x20C040.
    device_->SetTexture(0, nullptr);
    ASSERT_EQ(Quad(0, 0, 100, 100, 0xFF20C040), D3D_OK);
    // Clears depth alone; the quad drawn just before has to survive, which the check at (50, 50)
    // shows.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.f, 0), D3D_OK);
    ASSERT_EQ(Quad(200, 0, 300, 100, 0x7F000000), D3D_OK);  // the exit panel: black at half opacity over black
    EXPECT_EQ(Pixel(50, 50) & 0xFFFFFF, 0x20C040u);
    // Black over black stays black whatever the alpha, so any brightness here would have been
    // added by the blend itself.
    ExpectNear(Pixel(250, 50), 0x000000, 1, "half black");
}

TEST_F(D3d8Device, AlphaBelowTheReferenceIsDiscarded) {
    ClearBlack();
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The reference is on the 0 to 255 scale of the vertex alpha: 6 is dropped, 7 and 8 are kept.
    // The quad at exactly 7 is the delicate one, since equality has to survive any change of alpha
    // to a 0 to 1 fraction.
    device_->SetRenderState(D3DRS_ALPHAREF, 7);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Takes alpha straight from the vertex, so no texture has a part in the test.
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    Quad(0, 0, 10, 10, 0x06FFFFFF);
    Quad(20, 0, 30, 10, 0x07FFFFFF);
    Quad(40, 0, 50, 10, 0x08FFFFFF);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(25, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(45, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(D3d8Device, CounterClockwiseOnScreenIsCulledByDefault) {
    ClearBlack();
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Clockwise on screen (y grows downwards): drawn.
    ScreenVertex cw[3] = {{10, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {60, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {10, 60, 0, 1, 0xFFFFFFFF, 0, 0}};
    // Counter-clockwise on screen: culled.
    ScreenVertex ccw[3] = {{110, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {110, 60, 0, 1, 0xFFFFFFFF, 0, 0}, {160, 10, 0, 1, 0xFFFFFFFF, 0, 0}};
    device_->SetVertexShader(0x144);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
    std::vector<uint32_t> p = Pixels();
    // Both points lie well inside their triangles: in the first, x + y is at most 70 and here it
    // is 40; in the second, the limit is 170 and here it is 140.
    EXPECT_EQ(p[20 * 640 + 20] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p[20 * 640 + 120] & 0xFFFFFF, 0u);

    // The mode names the winding that is thrown away, so D3DCULL_CW hides the first triangle and
    // shows the second, the reverse of the default.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
    // Wipes what has been drawn so far, so the picture checked below comes only from the two draws
    // under the new mode.
    ClearBlack();
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
    p = Pixels();
    EXPECT_EQ(p[20 * 640 + 20] & 0xFFFFFF, 0u);
    EXPECT_EQ(p[20 * 640 + 120] & 0xFFFFFF, 0xFFFFFFu);
}

// A camera at the origin looking along +z with the program's projection.
static void SetCamera(IDirect3DDevice8* device, float aspect) {
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // 0.785398 is pi / 4, a vertical view angle of 45 degrees. A point at height y and depth z
    // lands y / (z * tan(22.5 degrees)) of half the screen height from the centre: y = 1 at z = 5
    // gives 0.483 x 240, about 116 pixels.
    D3DXMatrixPerspectiveFovLH(&projection, 0.785398f, aspect, 0.1f, 1000.f);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

TEST_F(D3d8Device, LitMeshTakesTheMaterialUnderADirectionalLight) {
    ClearBlack();
    SetCamera(device_, 640.f / 480.f);
    // With culling off, the normals alone decide how the two quads look.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    D3DLIGHT8 light;
    // Zeroing leaves the light's ambient and specular parts black, so only its diffuse part adds
    // to the result.
    std::memset(&light, 0, sizeof(light));
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.f, 1.f, 1.f, 1.f};
    light.Direction = {0.f, 0.f, 1.f};  // shining into the screen, onto faces that look at the camera
    ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
    // Lighting itself needs no call, as it is on by default.
    ASSERT_EQ(device_->LightEnable(0, TRUE), D3D_OK);
    D3DMATERIAL8 material;
    std::memset(&material, 0, sizeof(material));
    material.Diffuse = {1.f, 0.5f, 0.f, 1.f};
    ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);

    // A quad at z = 5 around the centre, normal towards the camera; a second one
    // to the right facing away from the light.
    LitVertex front[4] = {{-1, 1, 5, 0, 0, -1, 0, 0}, {1, 1, 5, 0, 0, -1, 0, 0}, {-1, -1, 5, 0, 0, -1, 0, 0}, {1, -1, 5, 0, 0, -1, 0, 0}};
    // The normal points along the light, so the cosine is -1 and counts as 0. At x = 2 to 3 the
    // quad stays clear of the front one, which ends at x = 1.
    LitVertex back[4] = {{2, 1, 5, 0, 0, 1, 0, 0}, {3, 1, 5, 0, 0, 1, 0, 0}, {2, -1, 5, 0, 0, 1, 0, 0}, {3, -1, 5, 0, 0, 1, 0, 0}};
    device_->SetVertexShader(0x112);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, front, sizeof(LitVertex)), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, back, sizeof(LitVertex)), D3D_OK);
    // The normal faces the light head on, so the cosine is 1 and the result is the material's (1,
    // 0.5, 0). Half of 255 is 127.5, hence 0x80 with a little tolerance.
    ExpectNear(Pixel(320, 240), 0xFF8000, 2, "lit front");
    // Ambient is 0 by default, so a face turned away from the light is black.
    int backX = 320 + (int)(2.5f / 5.f / std::tan(0.785398f / 2) * 240.f);
    // backX is the middle of the quad, x = 2.5 at z = 5: 0.5 / 0.4142 x 240 is 289.7, so the pixel
    // is 320 + 289 = 609. Half the height scales x as well, because the aspect matches the screen
    // and pixels are square.
    EXPECT_EQ(Pixel(backX, 240) & 0xFFFFFF, 0u);

    // With vertex colours the colour is the diffuse material, and the material
    // set before is back for the next mesh without them.
    struct ColouredVertex {  // 0x152
        float x, y, z, nx, ny, nz;
        D3DCOLOR color;
        float u, v;
    } coloured[4] = {{-1, 1, 5, 0, 0, -1, 0xFF00FF00, 0, 0}, {1, 1, 5, 0, 0, -1, 0xFF00FF00, 0, 0},
                     {-1, -1, 5, 0, 0, -1, 0xFF00FF00, 0, 0}, {1, -1, 5, 0, 0, -1, 0xFF00FF00, 0, 0}};
    device_->SetVertexShader(0x152);
    // The same corners at the same depth as the front quad: it covers that quad only because
    // LESSEQUAL lets equal depth pass.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, coloured, sizeof(ColouredVertex)), D3D_OK);
    // Green shows that the vertex colour took the place of the diffuse material; otherwise the
    // quad would be orange again.
    ExpectNear(Pixel(320, 240), 0x00FF00, 2, "vertex colour as material");
    device_->SetVertexShader(0x112);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, front, sizeof(LitVertex));
    ExpectNear(Pixel(320, 240), 0xFF8000, 2, "material again");

    device_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    // The material was zeroed above, so its ambient has to be raised and the material set again.
    // The ambient light is multiplied by it: 0x40 x 1.0 gives 0x40, and x 0 would leave the face
    // black.
    material.Ambient = {1.f, 1.f, 1.f, 1.f};
    device_->SetMaterial(&material);
    device_->SetVertexShader(0x112);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, back, sizeof(LitVertex));
    ExpectNear(Pixel(backX, 240), 0x404040, 2, "ambient only");
}

TEST_F(D3d8Device, DepthTestAndZEnable) {
    ClearBlack();
    // Defaults: depth test on with LESSEQUAL and writes.
    Quad(0, 0, 50, 50, 0xFFFF0000, 0.2f);
    Quad(0, 0, 50, 50, 0xFF00FF00, 0.5f);  // behind: hidden
    EXPECT_EQ(Pixel(25, 25) & 0xFFFFFF, 0xFF0000u);
    Quad(0, 0, 50, 50, 0xFF0000FF, 0.2f);  // equal depth passes
    EXPECT_EQ(Pixel(25, 25) & 0xFFFFFF, 0x0000FFu);

    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    Quad(0, 0, 50, 50, 0xFFFFFF00, 0.9f);  // no test, and no depth written
    EXPECT_EQ(Pixel(25, 25) & 0xFFFFFF, 0xFFFF00u);
    // The depth stored here is still 0.2, because the yellow quad wrote none. The next quad at 0.5
    // is therefore hidden; had 0.9 been written, it would show.
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    Quad(0, 0, 50, 50, 0xFF00FFFF, 0.5f);
    EXPECT_EQ(Pixel(25, 25) & 0xFFFFFF, 0xFFFF00u);

    // The caustic quad's trick: GREATEREQUAL against depth 0.96.
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
    // Twice as wide as the quads before, so the left half meets the stored 0.2 and the right half
    // the cleared 1.0.
    Quad(0, 0, 100, 50, 0xFFFFFFFF, 0.96f);
    std::vector<uint32_t> p = Pixels();
    EXPECT_EQ(p[25 * 640 + 25] & 0xFFFFFF, 0xFFFFFFu);  // 0.96 >= 0.2
    EXPECT_EQ(p[25 * 640 + 75] & 0xFFFFFF, 0u);         // 0.96 < cleared 1.0
}

TEST_F(D3d8Device, TextureModulatesTheDiffuseColour) {
    ClearBlack();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 2; ++y) {
        // Pitch is the length of a row in bytes and may be more than 2 x 4, so rows are stepped by
        // it and not by the width.
        uint32_t* row = (uint32_t*)((uint8_t*)locked.pBits + y * locked.Pitch);
        row[0] = row[1] = 0xFF80FF40;
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    Quad(0, 0, 64, 64, 0xFF808080);
    // Each channel is the product over 255: 0x80 x 0x80 gives 0x40, 0xFF x 0x80 gives 0x80 and
    // 0x40 x 0x80 gives 0x20.
    ExpectNear(Pixel(32, 32), 0x408020, 2, "modulate");

    // SELECTARG2 ignores the texture; stage 1 adds the texture again.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // A stage reads the coordinate set of its own number by default. These vertices carry just one
    // set, so stage 1 is pointed at set 0.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device_->SetTexture(1, texture);
    Quad(100, 0, 164, 64, 0xFF202020);
    // Stage 0 passes on 0x202020 and stage 1 adds 0x80FF40: red 0x20 + 0x80 = 0xA0, green 0x20 +
    // 0xFF stops at 0xFF, blue 0x20 + 0x40 = 0x60.
    ExpectNear(Pixel(132, 32), 0xA0FF60, 2, "select then add");
    // Turned off again so that the next quad goes through stage 0 alone.
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTexture(1, nullptr);

    // A 16-bit texture uploads too.
    IDirect3DTexture8* rgb565 = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &rgb565), D3D_OK);
    ASSERT_EQ(rgb565->LockRect(0, &locked, nullptr, 0), D3D_OK);
    *(uint16_t*)locked.pBits = 0xF800;  // red
    ASSERT_EQ(rgb565->UnlockRect(0), D3D_OK);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTexture(0, rgb565);
    Quad(200, 0, 264, 64, 0xFFFFFFFF);
    // 0xF800 has all five red bits set, and these have to widen to a full 0xFF, not to 0xF8.
    ExpectNear(Pixel(232, 32), 0xFF0000, 1, "R5G6B5");

    // A bound texture is held by the device as well, so both stages have to be empty before the
    // Release calls below can return 0.
    device_->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(rgb565->Release(), 0u);
    IDirect3DTexture8* dxt = nullptr;
    // A refused format has to leave the pointer null as well as return an error.
    EXPECT_NE(device_->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt), D3D_OK);
    EXPECT_EQ(dxt, nullptr);
}

TEST_F(D3d8Device, BuffersDrawAndStayReadableAndNullSourcesFail) {
    ClearBlack();
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_MANAGED, &vb),
              D3D_OK);
    BYTE* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    ScreenVertex quad[4] = {{0, 0, 0, 1, 0xFF00FF00, 0, 0}, {20, 0, 0, 1, 0xFF00FF00, 0, 0},
                            {0, 20, 0, 1, 0xFF00FF00, 0, 0}, {20, 20, 0, 1, 0xFF00FF00, 0, 0}};
    std::memcpy(data, quad, sizeof(quad));
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    // A write-only buffer reads back what was written.
    ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(data, quad, sizeof(quad)), 0);
    vb->Unlock();
    // The buffer holds 4 x 28 = 112 bytes, so a request for 113 is refused.
    EXPECT_NE(vb->Lock(0, 4 * sizeof(ScreenVertex) + 1, &data, 0), D3D_OK);

    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(4 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    const uint16_t strip[4] = {0, 1, 2, 3};
    std::memcpy(data, strip, sizeof(strip));
    ib->Unlock();

    device_->SetVertexShader(0x144);
    // Nothing bound: the draws fail cleanly.
    EXPECT_NE(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, vb, sizeof(ScreenVertex)), D3D_OK);
    // The vertices are bound by now, so the missing indices are the reason for this failure.
    EXPECT_NE(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(device_->SetIndices(ib, 0), D3D_OK);
    // A strip of two triangles reads four vertices. Starting at 1, it would need number 4, and the
    // last one is 3. The same sum holds for the indices in the next call.
    EXPECT_NE(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3D_OK);          // past the buffer
    EXPECT_NE(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4, 1, 2), D3D_OK);  // past the indices
    // Comes after four refused draws and has to work, so a refusal leaves the bindings as they
    // were.
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0x00FF00u);
    ASSERT_EQ(device_->SetIndices(ib, 1), D3D_OK);  // base vertex 1: index 3 is past the buffer
    EXPECT_NE(device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4, 0, 2), D3D_OK);

    // The device lets go of both buffers here, so that the Release calls below can return 0.
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
    EXPECT_EQ(vb->Release(), 0u);
    EXPECT_EQ(ib->Release(), 0u);
}

TEST_F(D3d8Device, SimulatedLossAndResetRestoreDefaults) {
    const RECT empty = {0, 0, 0, 0};
    // Present with empty rectangles still reports the state of the device, which has to be good
    // before the loss.
    EXPECT_EQ(device_->Present(&empty, &empty, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);

    // These states and the stage settings below are all set to something other than their
    // defaults, so the checks after Reset can tell a restored default from a value that was left
    // alone.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 1.f, 2.f, 3.f);
    device_->SetTransform(D3DTS_VIEW, &m);
    D3DMATRIX back;
    ASSERT_EQ(device_->GetTransform(D3DTS_VIEW, &back), D3D_OK);
    // _42 holds the y part of a translation, hence 2 here and 0 once the view is the identity
    // again.
    EXPECT_EQ(back._42, 2.f);
    // Enabling a light that was never set creates it. That is what lets the failing GetLightEnable
    // after Reset show that the lights were dropped.
    device_->LightEnable(3, TRUE);
    device_->SetVertexShader(0x112);

    // The loss strikes at the next Present. From then on TestCooperativeLevel asks for a Reset,
    // and a second Present fails in the same way without moving the device on.
    PlatformArmDeviceLoss();
    EXPECT_EQ(device_->Present(&empty, &empty, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    D3DPRESENT_PARAMETERS pp;
    std::memset(&pp, 0, sizeof(pp));
    // Not the size the fixture opened, so the viewport and the last pixel can show that Reset took
    // the new one.
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window_;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(&empty, &empty, nullptr, nullptr), D3D_OK);  // one loss per arming

    struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } defaults[] = {{D3DRS_ZENABLE, D3DZB_TRUE},   {D3DRS_ZWRITEENABLE, TRUE},     {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                    {D3DRS_LIGHTING, TRUE},        {D3DRS_AMBIENT, 0},             {D3DRS_SPECULARENABLE, FALSE},
                    {D3DRS_NORMALIZENORMALS, FALSE}, {D3DRS_COLORVERTEX, TRUE},    {D3DRS_CULLMODE, D3DCULL_CCW},
                    {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_ALPHATESTENABLE, FALSE}};
    for (const auto& d : defaults) {
        // 0xdead is not in the table, so a call that reports success without writing a value is
        // caught.
        DWORD value = 0xdead;
        ASSERT_EQ(device_->GetRenderState(d.state, &value), D3D_OK);
        EXPECT_EQ(value, d.value) << "render state " << d.state;
    }
    DWORD value = 0;
    device_->GetTextureStageState(0, D3DTSS_ADDRESSU, &value);
    EXPECT_EQ(value, (DWORD)D3DTADDRESS_WRAP);
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, (DWORD)D3DTOP_MODULATE);
    // Stage 1 starts switched off, unlike stage 0, so a single texture needs no call for it.
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, (DWORD)D3DTOP_DISABLE);
    ASSERT_EQ(device_->GetTransform(D3DTS_VIEW, &back), D3D_OK);
    EXPECT_EQ(back._42, 0.f);
    EXPECT_EQ(back._11, 1.f);
    BOOL enabled = TRUE;
    EXPECT_NE(device_->GetLightEnable(3, &enabled), D3D_OK);  // lights are gone
    device_->GetVertexShader(&value);
    EXPECT_EQ(value, 0u);
    D3DVIEWPORT8 viewport;
    device_->GetViewport(&viewport);
    // Nothing set the viewport after Reset; it has to take the new back-buffer size by itself.
    EXPECT_EQ(viewport.Width, 800u);
    EXPECT_EQ(viewport.Height, 600u);

    // The back buffer has the new size.
    width_ = 800;
    height_ = 600;
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.f, 0), D3D_OK);
    // The last pixel of an 800 x 600 picture, far outside the old 640 x 480.
    EXPECT_EQ(Pixel(799, 599) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(D3d8Device, FullScreenRendersTheBackBufferSize) {
    D3DPRESENT_PARAMETERS pp;
    std::memset(&pp, 0, sizeof(pp));
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_R5G6B5;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window_;
    pp.Windowed = FALSE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    ClearBlack();
    Quad(10, 10, 20, 20, 0xFFFF8040);
    // The colour is expected exactly although the format asked for has 16 bits. In five bits, the
    // blue 0x40 would come back as about 0x42, so the picture has to be kept with eight bits per
    // channel.
    EXPECT_EQ(Pixel(15, 15) & 0xFFFFFF, 0xFF8040u);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// The invertebrates' morph shader blends two key shapes on the device.
TEST_F(D3d8Device, MorphVertexShaderAndStaleHandles) {
    // r3 becomes v0 * c2.x + v1 * c2.y, and four dot products with c4 to c7 turn it into the clip
    // position. The colour is c1.x in each channel, and v4 passes through as the texture
    // coordinates.
    static const char kMorph[] =
        "vs.1.0\nmul r0, v0, c2.x\nmad r3, v1, c2.y, r0\ndp4 oPos.x, r3, c4\ndp4 oPos.y, r3, c5\n"
        "dp4 oPos.z, r3, c6\ndp4 oPos.w, r3, c7\nmov oD0, c1.x\nmov oT0.xy, v4";
    // The declaration has to supply each register the shader reads: v0, v1 and v4. The shorter
    // list below is refused for that reason.
    const DWORD declaration[] = {0x20000000, 0x40020000, 0x40020002, 0x40010004, 0x20000001,
                                 0x40020001, 0x40020003, 0x40010005, 0xFFFFFFFF};
    ID3DXBuffer* code = nullptr;
    // sizeof counts the closing zero of the string, so one is taken off to pass the text alone.
    ASSERT_EQ(D3DXAssembleShader(kMorph, sizeof(kMorph) - 1, 0, nullptr, &code, nullptr), D3D_OK);
    DWORD handle = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, (const DWORD*)code->GetBufferPointer(), &handle,
                                          D3DUSAGE_SOFTWAREPROCESSING),
              D3D_OK);
    EXPECT_NE(handle, 0u);
    const DWORD missing[] = {0x20000000, 0x40020000, 0xFFFFFFFF};  // the shader reads v1 and v4 too
    DWORD rejected = 0;
    EXPECT_NE(device_->CreateVertexShader(missing, (const DWORD*)code->GetBufferPointer(), &rejected, 0), D3D_OK);
    // The draws below use the handle after this, so the shader does not depend on the assembled
    // code staying alive.
    code->Release();

    // Key A: a quad on the left half of clip space; key B: on the right half.
    LitVertex keyA[4] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {0, 1, 0.5f, 0, 0, -1, 1, 0}, {-1, 0, 0.5f, 0, 0, -1, 0, 1}, {0, 0, 0.5f, 0, 0, -1, 1, 1}};
    // Key B is key A moved right by 1, so weights of a half each would put the quad across the
    // middle, from x = -0.5 to 0.5.
    LitVertex keyB[4] = {{0, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 1, 0}, {0, 0, 0.5f, 0, 0, -1, 0, 1}, {1, 0, 0.5f, 0, 0, -1, 1, 1}};
    IDirect3DVertexBuffer8* vb[2] = {};
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(device_->CreateVertexBuffer(sizeof(keyA), D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING, 0x112,
                                              D3DPOOL_MANAGED, &vb[k]),
                  D3D_OK);
        BYTE* data = nullptr;
        vb[k]->Lock(0, 0, &data, 0);
        std::memcpy(data, k == 0 ? keyA : keyB, sizeof(keyA));
        vb[k]->Unlock();
    }
    // Draws a full picture for one weight t, setting the shader, both streams and the constants
    // anew, so no call depends on the one before it.
    auto drawMorph = [&](float t) {
        ClearBlack();
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetTexture(0, nullptr);
        ASSERT_EQ(device_->SetVertexShader(handle), D3D_OK);
        device_->SetStreamSource(0, vb[0], 32);
        device_->SetStreamSource(1, vb[1], 32);
        // The weights add up to 1, as they have to: w is blended along with x, y and z and would
        // otherwise no longer be 1. t = 0 leaves key A alone and t = 1 key B.
        const float zero[4] = {0, 0, 0, 0}, one[4] = {1, 1, 1, 1}, weights[4] = {1.f - t, t, 0, 0};
        device_->SetVertexShaderConstant(0, zero, 1);
        device_->SetVertexShaderConstant(1, one, 1);
        device_->SetVertexShaderConstant(2, weights, 1);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // Fills c4 to c7. The shader takes one matrix row per output, so a projection built by
        // D3DX would have to be transposed first; for the identity it makes no difference.
        device_->SetVertexShaderConstant(4, &identity, 4);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    };
    drawMorph(0.f);
    std::vector<uint32_t> p = Pixels();
    // Pixel (160, 120) is clip (-0.5, 0.5), the middle of key A, and (480, 120) is the middle of
    // key B. White comes from the 1 in c1.
    EXPECT_EQ(p[120 * 640 + 160] & 0xFFFFFF, 0xFFFFFFu);  // key A: upper left quarter
    EXPECT_EQ(p[120 * 640 + 480] & 0xFFFFFF, 0u);
    EXPECT_EQ(p[360 * 640 + 160] & 0xFFFFFF, 0u);
    drawMorph(1.f);
    p = Pixels();
    EXPECT_EQ(p[120 * 640 + 160] & 0xFFFFFF, 0u);
    EXPECT_EQ(p[120 * 640 + 480] & 0xFFFFFF, 0xFFFFFFu);  // key B: upper right quarter

    // A stream missing from the declaration's streams fails the draw.
    device_->SetStreamSource(1, nullptr, 0);
    EXPECT_NE(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);

    // Deleted and never-made handles are refused and never drawn with.
    ASSERT_EQ(device_->DeleteVertexShader(handle), D3D_OK);
    EXPECT_EQ(device_->SetVertexShader(handle), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DeleteVertexShader(handle), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetVertexShader(handle + 2), D3DERR_INVALIDCALL);
    DWORD current = 1;
    device_->GetVertexShader(&current);
    // The deleted shader was the current one, so the device is left with none, and the 1 put in
    // beforehand has to be overwritten with 0.
    EXPECT_EQ(current, 0u);
    // Binds stream 1 again, so the missing shader is the only reason left for the next draw to
    // fail.
    device_->SetStreamSource(1, vb[1], 32);
    EXPECT_NE(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    const float two[8] = {};
    // Eight floats fill two registers, 95 and 96, and the first of them alone would have been
    // accepted.
    EXPECT_NE(device_->SetVertexShaderConstant(95, two, 2), D3D_OK);  // past c95

    device_->SetStreamSource(0, nullptr, 0);
    device_->SetStreamSource(1, nullptr, 0);
    vb[0]->Release();
    vb[1]->Release();
}

// Lets go in an unusual order: the device first, then the window, then the texture, its surface
// and the buffer, which have to remain usable until their own Release.
TEST(D3d8Teardown, ObjectsOutliveTheDeviceAndTheWindow) {
    HWND window = nullptr;
    IDirect3DDevice8* device = PlatformCreateTestDevice(64, 64, &window);
    ASSERT_NE(device, nullptr);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // A level count of 0 asks for the full chain: 4 x 4, 2 x 2 and 1 x 1.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    EXPECT_EQ(device->SetCursorProperties(8, 1, surface), D3DERR_INVALIDCALL);  // hot spot outside 4x4
    EXPECT_EQ(device->SetCursorProperties(1, 1, surface), D3D_OK);
    device->ShowCursor(TRUE);
    // ShowCursor returns the state before the call, so this TRUE comes from the line above.
    EXPECT_TRUE(device->ShowCursor(FALSE));
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0x144, D3DPOOL_MANAGED, &vb), D3D_OK);
    device->SetTexture(0, texture);
    EXPECT_EQ(device->Release(), 0u);  // the device lets go of its bindings
    IDirect3DDevice8* owner = nullptr;
    // The texture has no device to name any more, so the call fails instead of handing out a stale
    // pointer.
    EXPECT_NE(texture->GetDevice(&owner), D3D_OK);
    PlatformDestroyTestWindow(window);
    // The context is gone: releasing frees memory only.
    D3DLOCKED_RECT locked;
    // Works without a GL context, so the texels have to be kept in ordinary memory.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    // Each of the three ends at 0, so neither the device nor the surface has left a reference
    // behind.
    EXPECT_EQ(surface->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
}

}  // namespace
