// The morph mesh drawn on a real device through its vertex shader, blending
// its two keys, and drawn again after the shader was recreated around a
// device reset.
#include <gtest/gtest.h>

#include "media/mesh_cache.h"
#include "media/morph_mesh.h"
#include "media/msh_mesh.h"
#include "media/vertex_shader_manager.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/media3d_draw.h"
#include "tests/support/media3d_samples.h"

namespace {

// Blends a quad on the left into one on the right and checks where it lands at t = 0, 0.5 and 1.
// Both key meshes come from the mesh cache and the shader from the shader manager; the morph is
// given pointers to all three once. Each frame runs Prepare, BeginDraw, SetConstants, the key's
// PrepareSubset, DrawSubset and EndDraw, then the pixel checks and Finish. The second round
// repeats this after a device reset, without another Init.
TEST_F(Media3dDraw, MorphMeshBlendsItsKeys) {
    // Key A on the left, key B on the right: same vertex order and UVs.
    MshFileDesc a, b;
    SetMshVertices(&a, Media3dQuad(-0.9f, -0.5f, -0.1f, 0.5f, 0.5f));
    SetMshVertices(&b, Media3dQuad(0.1f, -0.5f, 0.9f, 0.5f, 0.5f));
    a.subsets.push_back({Media3dMaterial(1, 1, 1), "green.tga", {0, 1, 2, 3}});
    b.subsets.push_back({Media3dMaterial(1, 1, 1), "green.tga", {0, 1, 2, 3}});
    Media3dWriteTemp("keya.msh", MustBuild(a));
    Media3dWriteTemp("keyb.msh", MustBuild(b));
    const DWORD usage = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    CMshMesh* keyA = meshes.Load(device, "keya.msh", &textures, usage);
    CMshMesh* keyB = meshes.Load(device, "keyb.msh", &textures, usage);
    ASSERT_TRUE(keyA && keyB);
    DWORD* shader = shaders.CreateFromText(device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                           g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE,
                                           D3DUSAGE_SOFTWAREPROCESSING);
    // A failed creation returns the address of the shared empty shader, so a null check would miss
    // it.
    ASSERT_NE(shader, &g_emptyShader) << "the morph shader could not be assembled or created";
    ASSERT_NE(*shader, 0u);
    CMorphMesh morph;
    ASSERT_EQ(morph.Init(device, keyA, keyB, shader), 1);

    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    auto draw = [&](float t) {
        Prepare();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // The shader and the key buffers were created for software vertex processing, so the
        // device has to be in that mode while they are drawn.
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
        // At 0.5 the quad spans -0.4 to 0.4, the mean of -0.9 to -0.1 and 0.1 to 0.9.
        EXPECT_EQ(Pixel(-0.6f, 0.0f), kBlack) << round;
        EXPECT_EQ(Pixel(0.0f, 0.0f), kGreen) << round;
        EXPECT_EQ(Pixel(0.6f, 0.0f), kBlack) << round;
        Finish();
        draw(1.0f);
        EXPECT_EQ(Pixel(-0.5f, 0.0f), kBlack) << round;
        EXPECT_EQ(Pixel(0.5f, 0.0f), kGreen) << round;
        Finish();
        if (round == 0) {
            DWORD* before = shader;
            SimulateDeviceLoss();
            // The shader's address must not change, only the value stored there may.
            EXPECT_EQ(shader, before);
            EXPECT_NE(*shader, 0u);
        }
    }
}

}  // namespace
