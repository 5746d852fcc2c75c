// DirectX .x meshes through CXMesh: text files written by the .x builder load
// with their materials; damaged files fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "media/mesh_writer.h"
#include "media/x_mesh.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function that returns void. After a
// failure the test goes on with whatever text was built.
std::string Text(const XMeshDesc& d) {
    std::string text;
    EXPECT_TRUE(BuildXFileText(d, &text));
    return text;
}

TEST(XMesh, LoadsTheBuilderText) {
    RecordingDevice device;
    std::string path = Media3dWriteTemp("hull.x", Text(Media3dXSquare()));
    CXMesh mesh;
    ASSERT_EQ(mesh.Load(&device, path.c_str(), nullptr, 1), 1);
    ASSERT_NE(mesh.GetMesh(), nullptr);
    EXPECT_EQ(mesh.GetMesh()->GetNumFaces(), 2u);
    EXPECT_EQ(mesh.GetMesh()->GetNumVertices(), 4u);
    // 0x112 is position, normal and one texture set: 12 + 12 + 8 = 32 bytes, the stride below.
    EXPECT_EQ(mesh.GetFVF(), 0x112u);
    EXPECT_EQ(mesh.GetStride(), 32u);
    ASSERT_EQ(mesh.GetMaterialCount(), 1u);
    const D3DMATERIAL8* m = mesh.GetMaterial(0);
    // The loader fills the ambient colour from the diffuse one.
    EXPECT_FLOAT_EQ(m->Ambient.r, m->Diffuse.r);
    EXPECT_FLOAT_EQ(m->Specular.r, 0.0f);
    EXPECT_FLOAT_EQ(m->Power, 0.0f);
    EXPECT_EQ(mesh.GetTexture(0), nullptr);
    ASSERT_GE(mesh.GetAttributeCount(), 1u);
    // One attribute range covers both triangles, since the square has a single material.
    EXPECT_EQ(mesh.GetAttributeTable()[0].FaceCount, 2u);

    // The face order survives, as the collision build reads it.
    BYTE* indices = nullptr;
    ASSERT_EQ(mesh.GetMesh()->LockIndexBuffer(0, &indices), D3D_OK);
    // Indices are 16 bits wide. The second triangle starts at w[3] and must still read 0, 2, 3.
    const WORD* w = (const WORD*)indices;
    EXPECT_EQ(w[3], 0);
    EXPECT_EQ(w[4], 2);
    EXPECT_EQ(w[5], 3);
    mesh.GetMesh()->UnlockIndexBuffer();

    mesh.ScaleVertices(2.0f);
    BYTE* vertices = nullptr;
    ASSERT_EQ(mesh.GetMesh()->LockVertexBuffer(0, &vertices), D3D_OK);
    // Vertex 2 starts at byte 2 * 32 = 64 with its x, which doubles from 1 to 2. The scaling
    // changes the stored vertices, not a matrix.
    EXPECT_FLOAT_EQ(((const float*)(vertices + 2 * 32))[0], 2.0f);
    mesh.GetMesh()->UnlockVertexBuffer();

    // Loading again replaces the first mesh.
    ASSERT_EQ(mesh.Load(&device, path.c_str(), nullptr, 1), 1);
    EXPECT_EQ(mesh.GetMesh()->GetNumFaces(), 2u);
    mesh.Free();
    EXPECT_EQ(mesh.GetMesh(), nullptr);
    EXPECT_EQ(mesh.GetMaterialCount(), 0u);
}

TEST(XMesh, ManagedLoadKeepsPathAndName) {
    RecordingDevice device;
    Media3dWriteTemp("ground.x", Text(Media3dXSquare()));
    CXMesh mesh;
    ASSERT_EQ(mesh.LoadManaged(&device, Media3dTempFolder().c_str(), "ground.x", nullptr, 1), 1);
    EXPECT_STREQ(mesh.GetName(), "ground.x");
    // Folder and name are joined as they are, so the folder has to bring its own separator.
    EXPECT_EQ(mesh.GetPath(), Media3dTempFolder() + "ground.x");
    device.ClearRecords();
    // Binding comes first; DrawRange then issues the draw from the bound buffers.
    ASSERT_EQ(mesh.BindRange(&device), 1);
    mesh.DrawRange(&device, 0);
    mesh.DrawRange(&device, 5);
    // A triangle list over 4 vertices, from index 0, with 2 triangles. Range 5 doesn't exist and
    // must not repeat this draw.
    EXPECT_EQ(device.Count("DrawIndexedPrimitive 4 0 4 0 2"), 1);
    mesh.ReleaseBuffers();
}

TEST(XMesh, DamagedFilesFail) {
    std::string good = Text(Media3dXSquare());
    XMeshDesc noUv = Media3dXSquare();
    noUv.uvs.clear();
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case damages the good text in one place. The binary one replaces the 16-character
    // header and keeps the rest, so the format word alone has to cause the refusal.
    std::vector<Case> cases = {
        {"empty file", ""},
        {"binary header", "xof 0302bin 0032" + good.substr(16)},
        {"truncated in the vertices", good.substr(0, good.find("1.000000;0.000000;1.000000"))},
        {"truncated in the faces", good.substr(0, good.find("3;0,2,3")) + "3;0,"},
        {"no closing brace", good.substr(0, good.rfind('}'))},
    };
    std::string past = good;
    // Four vertices allow the indices 0 to 3. The replacement has the same length, so only the 9
    // is wrong.
    past.replace(past.find("3;0,2,3"), 7, "3;0,2,9");
    cases.push_back({"index past the vertex count", past});
    std::string lies = good;
    // The count claims 400 million vertices while the text still holds four, so the loader can't
    // take it at its word.
    lies.replace(lies.find("4;"), 2, "400000000;");
    cases.push_back({"vertex count that lies", lies});

    RecordingDevice device;
    for (const Case& c : cases) {
        std::string path = Media3dWriteTemp("bad.x", c.text);
        CXMesh mesh;
        EXPECT_EQ(mesh.Load(&device, path.c_str(), nullptr, 1), 0) << c.what;
        // A failed load leaves the object empty, with neither a mesh nor materials from the part
        // already read.
        EXPECT_EQ(mesh.GetMesh(), nullptr) << c.what;
        EXPECT_EQ(mesh.GetMaterialCount(), 0u) << c.what;
    }
    CXMesh mesh;
    EXPECT_EQ(mesh.Load(&device, nullptr, nullptr, 1), 0);
    EXPECT_EQ(mesh.Load(&device, (Media3dTempFolder() + "none.x").c_str(), nullptr, 1), 0);

    // A mesh without texture coordinates loads with its own stride.
    ASSERT_EQ(mesh.Load(&device, Media3dWriteTemp("nouv.x", Text(noUv)).c_str(), nullptr, 1), 1);
    // Position and normal only: 12 + 12 = 24. The same object has just failed twice, so a failure
    // doesn't stop a later load.
    EXPECT_EQ(mesh.GetStride(), 24u);
}

}  // namespace
