// Meshes, fish bodies, .x meshes, managed vertex buffers and the morph mesh
// drawn on a real device, read back, and drawn again after every manager has
// released and restored its objects around a device reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/morph_mesh.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"
#include "media/x_mesh.h"
#include "platform/d3d8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// Draws small scenes into a 64 x 64 window and compares single pixels with exact colours. A shared
// fixture owns the device and the managers; each test writes its model files to a temporary
// folder, loads them, then runs Prepare, its draw calls, Pixel checks and Finish, in that order.
// Most tests repeat the drawing after SimulateDeviceLoss, using the pointers they got before it,
// so they check both that content comes back and that handles stay usable.
constexpr int kSize = 64;
constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// A 2 x 2 uncompressed 24-bit TGA of one colour.
std::vector<BYTE> SolidTga(BYTE r, BYTE g, BYTE b) {
    std::vector<BYTE> t(18, 0);
    // Type 2 is uncompressed true colour. Bytes 12 and 14 are the low bytes of width and height,
    // and byte 16 is the bits per pixel; the file is 18 + 4 x 3 = 30 bytes.
    t[2] = 2;
    t[12] = 2;
    t[14] = 2;
    t[16] = 24;
    for (int i = 0; i < 4; ++i) {
        // TGA stores a pixel as blue, green, red.
        t.push_back(b);
        t.push_back(g);
        t.push_back(r);
    }
    return t;
}

std::vector<BYTE> MustBuild(const MshFileDesc& d) {
    std::vector<BYTE> b;
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. A failed build is recorded and the test goes on with whatever is in b.
    EXPECT_TRUE(BuildMshFile(d, &b));
    return b;
}

// Two quads of one mesh: subset 0 on the left half (white material, green
// texture), subset 1 on the right half (red material, no texture).
MshFileDesc TwoHalves() {
    MshFileDesc d;
    std::vector<MeshVertex> v = Media3dQuad(-1, -1, 0, 1, 0.5f);
    std::vector<MeshVertex> right = Media3dQuad(0, -1, 1, 1, 0.5f);
    // Appending keeps the left quad at vertices 0 to 3 and puts the right one at 4 to 7, which the
    // subset index lists below rely on.
    v.insert(v.end(), right.begin(), right.end());
    SetMshVertices(&d, v);
    d.subsets.push_back({Media3dMaterial(1, 1, 1), "green.tga", {0, 1, 2, 3}});
    d.subsets.push_back({Media3dMaterial(1, 0, 0), "", {4, 5, 6, 7}});
    return d;
}

// Fixture shared by the tests below. Googletest builds a new one for each test, so no device
// object or cached mesh carries over from one test to the next.
class Media3dDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs; the
        // null initialisers of window, d3d and device let it tell what was created.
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
        // The device goes after the managers have freed what they created on it, and the window
        // last.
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
        // The back buffer is read once per frame, on the first call, and reused until Finish
        // clears it. Anything drawn after that first call is therefore not seen by later calls in
        // the same frame.
        if (pixels.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
            EXPECT_EQ(w, kSize);
            EXPECT_EQ(h, kSize);
        }
        // Clip y points up and rows count down, so y is flipped: (-0.5, 0.25) gives column 16, row
        // 24. x must stay below 1 and y above -1, or the index leaves its row or the image.
        int px = (int)((x + 1.0f) * 0.5f * kSize), py = (int)((1.0f - y) * 0.5f * kSize);
        // 0 equals none of the colour constants, which all have alpha 0xFF, so a failed read also
        // fails the comparison.
        if (pixels.size() != (size_t)kSize * kSize) return 0;
        // Alpha is forced to 0xFF so that only the colour channels are compared.
        return pixels[(size_t)py * kSize + px] | 0xFF000000;
    }

    void Finish() {
        device->EndScene();
        // An empty vector makes the next Pixel call read the new frame.
        pixels.clear();
    }

    // Release everything and restore it, in the application's order.
    void SimulateDeviceLoss() {
        // The device keeps references to whatever is bound. Unbinding first lets the managers'
        // releases really free the objects; Reset fails while default-pool resources are still
        // alive.
        device->SetTexture(0, nullptr);
        device->SetTexture(1, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
        textures.ReleaseDeviceTextures();
        meshes.ReleaseDeviceObjects();
        bodies.ReleaseDeviceObjects();
        buffers.ReleaseAll();
        shaders.DeleteAll(device);

        // On failure this returns from the helper only; the calling test carries on.
        ASSERT_EQ(device->Reset(&pp), D3D_OK);

        textures.SetFolder("");
        // Textures come back before the meshes and bodies, whose restore calls are handed the
        // texture manager.
        EXPECT_EQ(textures.RestoreDeviceTextures(device), 1);
        EXPECT_EQ(meshes.ReloadAll(device, &textures), 1);
        EXPECT_EQ(bodies.RestoreDeviceObjects(device, &textures), 1);
        EXPECT_EQ(buffers.RestoreAll(device), 1);
        EXPECT_EQ(shaders.RecreateAll(device), 1);
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    // Kept from device creation, since Reset needs the presentation parameters again.
    D3DPRESENT_PARAMETERS pp;
    std::vector<uint32_t> pixels;
    CTextureManager textures;
    CMeshCache meshes;
    CFishBodyCache bodies;
    CVertexBufferManager buffers;
    CVertexShaderManager shaders;
};

TEST_F(Media3dDraw, MeshSubsetsWithTexturesAndMaterials) {
    Media3dWriteTemp("halves.msh", MustBuild(TwoHalves()));
    CMshMesh* mesh = meshes.Load(device, "halves.msh", &textures, D3DUSAGE_WRITEONLY);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->GetSubset(0)->texture, nullptr);
    EXPECT_EQ(mesh->GetSubset(1)->texture, nullptr);

    // Round 0 draws the mesh as first loaded, round 1 the same pointer after the reset.
    for (int round = 0; round < 2; ++round) {
        Prepare();
        mesh->Draw(device);
        EXPECT_EQ(Pixel(-0.5f, 0.0f), kGreen) << round;
        EXPECT_EQ(Pixel(0.5f, 0.0f), kRed) << round;
        Finish();

        // Only subset 1, through the halves users call after Bind.
        Prepare();
        mesh->Bind(device);
        mesh->PrepareSubset(device, 1);
        mesh->DrawSubset(device, 1);
        // The mesh has only subsets 0 and 1; an index past the end must leave the picture
        // unchanged.
        mesh->DrawSubset(device, 7);
        EXPECT_EQ(Pixel(-0.5f, 0.0f), kBlack) << round;
        EXPECT_EQ(Pixel(0.5f, 0.0f), kRed) << round;
        Finish();

        if (round == 0) {
            // With green at 1 the right half would turn yellow, so red in round 1 shows that the
            // material was read from the file again.
            mesh->GetSubset(1)->material.Ambient.g = 1.0f;  // gone after the reset
            SimulateDeviceLoss();
            EXPECT_EQ(meshes.Find("halves.msh"), mesh);
            EXPECT_NE(mesh->GetSubset(0)->texture, nullptr);
        }
    }
}

TEST_F(Media3dDraw, FishBodyBendsAndSurvivesTheReset) {
    Media3dWriteTemp("fish.fh", [] {
        FhFileDesc d = Media3dFishBody(3);
        d.material = Media3dMaterial(1, 0, 0);
        std::vector<BYTE> b;
        EXPECT_TRUE(BuildFhFile(d, &b));
        return b;
    }());
    CFishBody* body = bodies.Load(device, "fish.fh", &textures);
    ASSERT_NE(body, nullptr);
    CDynamicVertexBuffer* buffer = body->CreateDynamicBuffer();
    ASSERT_NE(buffer, nullptr);
    // Registering puts the buffer under the cache's care, which is how it gets through the reset
    // below.
    ASSERT_EQ(bodies.RegisterBuffer(buffer), 1);

    // Model z (0 to -3) up the screen, x widened: x' = 2x, y' = -0.3 z - 0.45.
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // Vectors are rows here, so column 2 gives y'. Model z 0 lands at -0.45 and z -3 at 0.45,
    // which puts screen y 0.25 at z = -2.33, near the tail. Model y only feeds depth: z' = y +
    // 0.5.
    world._11 = 2.0f;
    world._22 = 0.0f;
    world._23 = 1.0f;
    world._32 = -0.3f;
    world._33 = 0.0f;
    world._42 = -0.45f;
    world._43 = 0.5f;

    auto draw = [&] {
        Prepare();
        device->SetTransform(D3DTS_WORLD, &world);
        body->Bind(device);
        buffer->Draw(device);
    };

    draw();
    EXPECT_EQ(Pixel(0.0f, 0.0f), kRed);
    EXPECT_EQ(Pixel(-0.3f, 0.25f), kRed);
    EXPECT_EQ(Pixel(0.6f, 0.25f), kBlack);
    Finish();

    D3DXMATRIX pose[3];
    // The reference pose leaves the body unbent, so only the change to bone 2 below deforms it.
    for (int b = 0; b < 3; ++b) pose[b] = body->GetReferenceMatrices()[b];
    // 0.3 in the model is 0.6 on screen after the doubling of x, enough to uncover -0.3 and reach
    // 0.6.
    pose[2]._41 += 0.3f;  // the tail bone swings to +x
    D3DXMATRIX attach[4];
    // Deform runs once, before the loop. Round 1 has to show the bent shape without a second call,
    // so the restore must bring back the deformed vertices.
    body->Deform(buffer, pose, attach);
    for (int round = 0; round < 2; ++round) {
        draw();
        EXPECT_EQ(Pixel(0.0f, 0.0f), kRed) << round;
        EXPECT_EQ(Pixel(-0.3f, 0.25f), kBlack) << round;
        EXPECT_EQ(Pixel(0.6f, 0.25f), kRed) << round;
        Finish();
        if (round == 0) SimulateDeviceLoss();
    }
    bodies.UnregisterBuffer(buffer);
}

TEST_F(Media3dDraw, XMeshDraws) {
    XMeshDesc d;
    d.positions = {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    d.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, hence the two faces expected
    // below.
    d.triangles = {0, 1, 2, 0, 2, 3};
    std::string text;
    ASSERT_TRUE(BuildXFileText(d, &text));
    CXMesh mesh;
    ASSERT_EQ(mesh.Load(device, Media3dWriteTemp("square.x", text).c_str(), nullptr, 1), 1);
    EXPECT_EQ(mesh.GetMesh()->GetNumFaces(), 2u);
    Prepare();
    device->SetVertexShader(mesh.GetFVF());
    mesh.DrawAll(device);
    EXPECT_EQ(Pixel(0.0f, 0.0f), kWhite);
    EXPECT_EQ(Pixel(0.8f, 0.8f), kBlack);
    Finish();
    mesh.Free();
    EXPECT_EQ(mesh.GetMesh(), nullptr);
}

TEST_F(Media3dDraw, ManagedVertexBufferHandleStaysValid) {
    // The handle is the address of a pointer slot. Reading *handle at each use picks up the buffer
    // created by a restore, whereas a copy of *handle would go stale.
    IDirect3DVertexBuffer8** handle =
        buffers.Create(device, 4 * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, MESHVERTEX_FVF, D3DPOOL_MANAGED);
    ASSERT_NE(*handle, nullptr);
    D3DMATERIAL8 red = Media3dMaterial(1, 0, 0);
    auto fill = [&] {
        std::vector<MeshVertex> quad = Media3dQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
        BYTE* data = nullptr;
        ASSERT_EQ((*handle)->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, quad.data(), 4 * sizeof(MeshVertex));
        (*handle)->Unlock();
    };
    auto draw = [&] {
        Prepare();
        device->SetMaterial(&red);
        device->SetTexture(0, nullptr);
        device->SetVertexShader(MESHVERTEX_FVF);
        device->SetStreamSource(0, *handle, sizeof(MeshVertex));
        // Four vertices as a strip make two triangles.
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    };
    fill();
    draw();
    EXPECT_EQ(Pixel(0.0f, 0.0f), kRed);
    Finish();

    IDirect3DVertexBuffer8** before = handle;
    SimulateDeviceLoss();
    EXPECT_EQ(handle, before);
    ASSERT_NE(*handle, nullptr);
    // Restored buffers are empty; the owner writes its vertices again.
    fill();
    draw();
    EXPECT_EQ(Pixel(0.0f, 0.0f), kRed);
    EXPECT_EQ(Pixel(0.8f, 0.0f), kBlack);
    Finish();
}

TEST_F(Media3dDraw, MorphMeshBlendsItsKeys) {
    // Key A on the left, key B on the right: same vertex order and UVs.
    MshFileDesc a, b;
    SetMshVertices(&a, Media3dQuad(-0.9f, -0.5f, -0.1f, 0.5f, 0.5f));
    SetMshVertices(&b, Media3dQuad(0.1f, -0.5f, 0.9f, 0.5f, 0.5f));
    a.subsets.push_back({Media3dMaterial(1, 1, 1), "green.tga", {0, 1, 2, 3}});
    b.subsets.push_back({Media3dMaterial(1, 1, 1), "green.tga", {0, 1, 2, 3}});
    Media3dWriteTemp("keya.msh", MustBuild(a));
    Media3dWriteTemp("keyb.msh", MustBuild(b));
    // The morph shader is created for software vertex processing, so the key meshes' buffers need
    // the same usage flag.
    const DWORD usage = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    CMshMesh* keyA = meshes.Load(device, "keya.msh", &textures, usage);
    CMshMesh* keyB = meshes.Load(device, "keyb.msh", &textures, usage);
    ASSERT_TRUE(keyA && keyB);
    DWORD* shader = shaders.CreateFromText(device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                           g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE,
                                           D3DUSAGE_SOFTWAREPROCESSING);
    // Failure is reported by the address of the shared empty shader, not by null.
    ASSERT_NE(shader, &g_emptyShader) << "the morph shader could not be assembled or created";
    ASSERT_NE(*shader, 0u);
    CMorphMesh morph;
    ASSERT_EQ(morph.Init(device, keyA, keyB, shader), 1);

    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    auto draw = [&](float t) {
        Prepare();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // Must be on while the software shader and buffers are drawn, and goes off again
        // afterwards for fixed-function drawing.
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, TRUE);
        morph.BeginDraw(device);
        morph.SetConstants(device, &world, t);
        keyA->PrepareSubset(device, 0);
        morph.DrawSubset(device, 0);
        morph.EndDraw(device);
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, FALSE);
    };
    for (int round = 0; round < 2; ++round) {
        draw(0.0f);
        EXPECT_EQ(Pixel(-0.5f, 0.0f), kGreen) << round;
        EXPECT_EQ(Pixel(0.0f, 0.0f), kBlack) << round;
        EXPECT_EQ(Pixel(0.5f, 0.0f), kBlack) << round;
        Finish();
        draw(0.5f);
        EXPECT_EQ(Pixel(-0.6f, 0.0f), kBlack) << round;
        // Halfway, the left edge is (-0.9 + 0.1) / 2 = -0.4 and the right (-0.1 + 0.9) / 2 = 0.4,
        // so 0 is covered and both -0.6 and 0.6 are not.
        EXPECT_EQ(Pixel(0.0f, 0.0f), kGreen) << round;
        EXPECT_EQ(Pixel(0.6f, 0.0f), kBlack) << round;
        Finish();
        draw(1.0f);
        EXPECT_EQ(Pixel(-0.5f, 0.0f), kBlack) << round;
        EXPECT_EQ(Pixel(0.5f, 0.0f), kGreen) << round;
        Finish();
        if (round == 0) {
            DWORD* before = shader;
            // The morph is not initialised again: it goes on with the key meshes and shader
            // address it was given, so all three must stay put while their contents are recreated.
            SimulateDeviceLoss();
            EXPECT_EQ(shader, before);
            EXPECT_NE(*shader, 0u);
        }
    }
}

}  // namespace
