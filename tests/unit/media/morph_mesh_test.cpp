// The morph mesh: its draw calls and shader constants between two keys, and
// its shader text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/mesh_cache.h"
#include "media/morph_mesh.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// Runs a morph mesh against a recording device and compares the calls it makes, and the shader
// constants it leaves, with fixed values. The two keys are meshes from a cache. View and
// projection must be on the device first, because SetConstants is handed only the world matrix and
// the blend factor. Drawing goes between BeginDraw and EndDraw, with the key mesh preparing the
// subset. A second test pins the shader text and declaration.
TEST(MorphMesh, DrawCalls) {
    RecordingDevice device;
    Media3dWriteTemp("keyA.msh", [] {
        std::vector<BYTE> b;
        BuildMshFile(Media3dQuadMesh(2), &b);
        return b;
    }());
    CMeshCache cache;
    cache.SetFolder(Media3dTempFolder().c_str());
    CMshMesh* keyA = cache.Load(&device, "keyA.msh", nullptr, 24);
    CMshMesh* keyB = cache.Load(&device, "keyA.msh", nullptr, 24);
    ASSERT_NE(keyA, nullptr);
    DWORD handle = 0x20000;

    D3DXMATRIX view, projection, world;
    D3DXMatrixTranslation(&view, 0, 0, 5);
    D3DXMatrixIdentity(&projection);
    projection._11 = 2.0f;
    D3DXMatrixTranslation(&world, 1, 2, 3);
    device.SetTransform(D3DTS_VIEW, &view);
    device.SetTransform(D3DTS_PROJECTION, &projection);

    CMorphMesh morph;
    EXPECT_EQ(morph.Init(&device, keyA, keyB, &handle), 1);
    // Drops what loading and Init recorded, so the expected list starts with BeginDraw.
    device.ClearRecords();
    morph.BeginDraw(&device);
    morph.SetConstants(&device, &world, 0.25f);
    keyA->PrepareSubset(&device, 0);
    morph.DrawSubset(&device, 0);
    morph.EndDraw(&device);
    // 131072 is the handle 0x20000. The draw is a triangle strip (type 5) over 4 vertices, whose 4
    // indices make 2 triangles. The last call unbinds stream 1.
    std::vector<std::string> expected = {
        "SetVertexShader 131072",         "SetStreamSource 0 buffer 32",
        "SetStreamSource 1 buffer 32",    "SetVertexShaderConstant 0 1",
        "SetVertexShaderConstant 1 1",    "SetVertexShaderConstant 4 4",
        "SetVertexShaderConstant 8 4",    "SetVertexShaderConstant 2 1",
        "SetTexture 0 null",              "SetMaterial 0.100",
        "SetIndices buffer 0",            "DrawIndexedPrimitive 5 0 4 0 2",
        "SetStreamSource 1 null 0",
    };
    EXPECT_EQ(Media3dCalls(device), expected);
    // A register takes four floats, so constants[8] is c2.x: 1 - 0.25 = 0.75, with the factor
    // itself in c2.y.
    EXPECT_FLOAT_EQ(device.state.constants[8], 0.75f);
    EXPECT_FLOAT_EQ(device.state.constants[9], 0.25f);
    EXPECT_FLOAT_EQ(device.state.constants[4], 1.0f);
    // c4..c7 are the rows of the transposed world x view x projection: the
    // translation (1, 2, 8) scaled by 2 in x ends in column 3.
    EXPECT_FLOAT_EQ(device.state.constants[16], 2.0f);
    EXPECT_FLOAT_EQ(device.state.constants[19], 2.0f);
    EXPECT_FLOAT_EQ(device.state.constants[23], 2.0f);
    EXPECT_FLOAT_EQ(device.state.constants[27], 8.0f);
    EXPECT_FLOAT_EQ(device.state.constants[31], 1.0f);
    // c8..c11 are the transposed world x view, without the projection: the x translation stays 1
    // where c4 has 2, and z is 3 + 5 = 8.
    EXPECT_FLOAT_EQ(device.state.constants[47], 1.0f);
    EXPECT_FLOAT_EQ(device.state.constants[43], 8.0f);
    EXPECT_FLOAT_EQ(device.state.constants[35], 1.0f);
    cache.FreeAll();
    EXPECT_EQ(device.LiveBuffers(), 0);
}

TEST(MorphMesh, ShaderText) {
    EXPECT_EQ(std::strlen(g_morphShaderText), 149u);
    EXPECT_EQ(g_morphShaderDeclaration[8], 0xFFFFFFFFu);
    EXPECT_EQ(g_morphShaderText[MORPH_SHADER_TEXT_LENGTH - 2], '4');
}

}  // namespace
