// .msh files: writer and loader agree, damaged files fail cleanly, drawing
// traces, the mesh cache, and release and reload around a device reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "media/mesh_cache.h"
#include "media/msh_mesh.h"
#include "media/texture_manager.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// Builds small quad meshes in the .msh format, damages or cuts them, and checks what the parser,
// the loader and the writer accept. QuadBytes gives a valid file image; tests write it to a
// temporary folder, and CMshMesh or CMeshCache loads it onto a recording device whose call log and
// live buffer count are then compared. The byte offsets used for damage belong to the two-subset
// quad and move if its layout changes. Later tests follow cached meshes through failed creation,
// release and reload.
std::vector<BYTE> QuadBytes(int subsets, const char* texture = "") {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(BuildMshFile(Media3dQuadMesh(subsets, texture), &bytes));
    return bytes;
}

// Layout of QuadBytes(2): header 16, 4 x 32 vertex bytes, count at 144,
// subset 0 at 148 (n at 252, indices at 256), subset 1 at 264 (n at 368).
constexpr size_t kSubsetCount = 144, kSubset0 = 148, kN0 = 252, kIdx0 = 256, kSubset1 = 264, kN1 = 368;

// Each test gets a fresh device. TearDown runs after the locals of the test body are destroyed, so
// a mesh or cache that keeps a buffer past its destructor fails here.
class MshTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(device.LiveBuffers(), 0); }
    RecordingDevice device;
};

TEST_F(MshTest, WriterAndLoaderAgree) {
    std::vector<BYTE> bytes = QuadBytes(2, "sand.dds");
    ASSERT_EQ(bytes.size(), 380u);
    std::string path = Media3dWriteTemp("quad.msh", bytes);
    CMshMesh mesh;
    ASSERT_EQ(mesh.Load(&device, path.c_str(), nullptr, D3DUSAGE_WRITEONLY), 1);
    EXPECT_STREQ(mesh.GetBaseName(), "quad.msh");
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
    // 0x112 is XYZ | NORMAL | TEX1: 12 + 12 + 8 = 32 bytes, which is the stride.
    EXPECT_EQ(mesh.GetHeader().fvf, 0x112u);
    EXPECT_EQ(mesh.GetHeader().stride, 32u);
    EXPECT_EQ(mesh.GetSubsetCount(), 2u);
    const std::vector<BYTE>& vb = RecordingDevice::Bytes(mesh.GetVertexBuffer());
    ASSERT_EQ(vb.size(), 128u);
    // The vertices follow the 16-byte header and go into the buffer unchanged, 4 x 32 = 128 bytes.
    EXPECT_EQ(0, std::memcmp(vb.data(), bytes.data() + 16, 128));
    for (DWORD s = 0; s < 2; ++s) {
        MshSubsetRecord* rec = mesh.GetSubset(s);
        ASSERT_NE(rec, nullptr);
        EXPECT_FLOAT_EQ(rec->material.Diffuse.r, 0.1f * (s + 1));
        EXPECT_STREQ(rec->textureName, "sand.dds");
        EXPECT_EQ(rec->texture, nullptr);  // no texture manager given
        EXPECT_EQ(rec->indexCount, 4u);
        const std::vector<BYTE>& ib = RecordingDevice::Bytes(rec->indexBuffer);
        ASSERT_EQ(ib.size(), 8u);
        // Both subsets of the sample have the same strip, so subset 0's indices serve for both
        // comparisons.
        EXPECT_EQ(0, std::memcmp(ib.data(), bytes.data() + kIdx0, 8));
    }
    EXPECT_EQ(mesh.GetSubset(2), nullptr);
    // The numbers are size, usage, FVF (274 is 0x112) and pool; 101 in the next line is the 16-bit
    // index format.
    EXPECT_EQ(device.Count("CreateVertexBuffer 128 8 274 1"), 1);
    EXPECT_EQ(device.Count("CreateIndexBuffer 8 8 101 1"), 2);

    // A name that no pack or file supplies leaves the texture null.
    CTextureManager textures;
    textures.SetFolder(Media3dTempFolder().c_str());
    // Loads into a mesh that is already loaded, so the first set of buffers has to be released for
    // TearDown's count to hold.
    ASSERT_EQ(mesh.Load(&device, path.c_str(), &textures, D3DUSAGE_WRITEONLY), 1);
    EXPECT_EQ(mesh.GetSubset(0)->texture, nullptr);
    EXPECT_EQ(mesh.GetSubsetCount(), 2u);
}

TEST_F(MshTest, DamagedFilesFail) {
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>*)> damage;
    };
    // The header offsets are 0 for the vertex count, 4 for the data size, 8 for the FVF and 12 for
    // the stride. Some values aim at 32-bit arithmetic: 16 + 0xFFFFFFF0 wraps to 0, and so do
    // 0x80000000 indices of two bytes each, so a check made after such a sum or product would let
    // them through.
    const Case cases[] = {
        {"vertex count past the data", [](std::vector<BYTE>* b) { PutU32(b, 0, 5); }},
        {"data size past the file", [](std::vector<BYTE>* b) { PutU32(b, 4, 0x7FFFFFFF); }},
        {"data size that wraps", [](std::vector<BYTE>* b) { PutU32(b, 4, 0xFFFFFFF0); }},
        {"stride below the FVF size", [](std::vector<BYTE>* b) { PutU32(b, 12, 16); }},
        {"FVF of no vertex size", [](std::vector<BYTE>* b) { PutU32(b, 8, 0); }},
        {"subset count past the file", [](std::vector<BYTE>* b) { PutU32(b, kSubsetCount, 3); }},
        {"huge subset count", [](std::vector<BYTE>* b) { PutU32(b, kSubsetCount, 0xFFFFFFFF); }},
        {"index count 2", [](std::vector<BYTE>* b) {
             // The last subset's indices start at 372 and two of them end at 376, so 4 of the 380
             // bytes come off. The file size then agrees with the count, and only the count itself
             // is wrong.
             PutU32(b, kN1, 2);
             b->resize(b->size() - 4);
         }},
        {"index count 0", [](std::vector<BYTE>* b) {
             // Likewise, 372 bytes is the exact size for no indices.
             PutU32(b, kN1, 0);
             b->resize(b->size() - 8);
         }},
        {"index count past the file", [](std::vector<BYTE>* b) { PutU32(b, kN0, 0x80000000); }},
        {"index equal to the vertex count", [](std::vector<BYTE>* b) { PutU16(b, kIdx0 + 2, 4); }},
        {"index 0xFFFF", [](std::vector<BYTE>* b) { PutU16(b, kIdx0, 0xFFFF); }},
        {"texture name without terminator",
         [](std::vector<BYTE>* b) { std::memset(b->data() + kSubset1 + 72, 'a', 32); }},
        // Vertex 1 starts at 48: x, y, z, then the normal at 60.
        {"NaN position", [](std::vector<BYTE>* b) { PutF32(b, 48 + 4, std::nanf("")); }},
        {"infinite normal", [](std::vector<BYTE>* b) { PutF32(b, 60 + 8, -INFINITY); }},
        {"infinite rhw of a pre-transformed vertex",
         [](std::vector<BYTE>* b) {
             // This FVF takes 16 + 8 = 24 bytes, which fits the stride of 32, so the stride check
             // does not hide the one on rhw.
             PutU32(b, 8, 0x104);  // XYZRHW | TEX1: the fourth float is rhw
             PutF32(b, 48 + 12, INFINITY);
         }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = QuadBytes(2);
        c.damage(&bytes);
        std::string path = Media3dWriteTemp("damaged.msh", bytes);
        CMshMesh mesh;
        EXPECT_EQ(mesh.Load(&device, path.c_str(), nullptr, D3DUSAGE_WRITEONLY), 0) << c.what;
        // The parser is also called directly, so the refusal is known to come from the data and
        // not from file reading or buffer creation.
        MshImageView view;
        EXPECT_FALSE(ParseMshImage(bytes.data(), bytes.size(), &view)) << c.what;
    }
    (void)kSubset0;
}

TEST_F(MshTest, EveryTruncationFails) {
    std::vector<BYTE> bytes = QuadBytes(2);
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so ASan sees any read past it.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        MshImageView view;
        EXPECT_FALSE(ParseMshImage(cut.data(), cut.size(), &view)) << n;
    }
    std::string path = Media3dWriteTemp("cut.msh", std::vector<BYTE>(bytes.begin(), bytes.end() - 1));
    CMshMesh mesh;
    EXPECT_EQ(mesh.Load(&device, path.c_str(), nullptr, D3DUSAGE_WRITEONLY), 0);
    EXPECT_EQ(mesh.Load(&device, (Media3dTempFolder() + "missing.msh").c_str(), nullptr, 8), 0);
}

TEST_F(MshTest, WriterRefusesWhatTheLoaderRefuses) {
    std::vector<BYTE> out;
    MshFileDesc d = Media3dQuadMesh(1);
    d.subsets[0].strip = {0, 1};
    EXPECT_FALSE(BuildMshFile(d, &out));
    d = Media3dQuadMesh(1);
    // The quad has vertices 0 to 3, so index 4 is the first one out of range.
    d.subsets[0].strip = {0, 1, 4};
    EXPECT_FALSE(BuildMshFile(d, &out));
    d = Media3dQuadMesh(1);
    // 32 characters fill the name field and leave no room for the terminator.
    d.subsets[0].textureName = std::string(32, 'x');
    EXPECT_FALSE(BuildMshFile(d, &out));
    d = Media3dQuadMesh(1);
    d.stride = 24;
    EXPECT_FALSE(BuildMshFile(d, &out));
    d = Media3dQuadMesh(1);
    float nan = std::nanf("");
    std::memcpy(d.vertexData.data() + 4, &nan, 4);
    EXPECT_FALSE(BuildMshFile(d, &out));
    // None of the refused builds may leave partial bytes behind.
    EXPECT_TRUE(out.empty());
}

TEST_F(MshTest, DrawTrace) {
    std::string path = Media3dWriteTemp("trace.msh", QuadBytes(2));
    CMshMesh mesh;
    ASSERT_EQ(mesh.Load(&device, path.c_str(), nullptr, D3DUSAGE_WRITEONLY), 1);
    device.ClearRecords();
    mesh.Draw(&device);
    // Shader and vertex stream are bound once, then each subset makes its four calls with its own
    // material, 0.1 and then 0.2.
    std::vector<std::string> expected = {
        "SetVertexShader 274",         "SetStreamSource 0 buffer 32", "SetTexture 0 null",
        "SetMaterial 0.100",           "SetIndices buffer 0",         "DrawIndexedPrimitive 5 0 4 0 2",
        "SetTexture 0 null",           "SetMaterial 0.200",           "SetIndices buffer 0",
        "DrawIndexedPrimitive 5 0 4 0 2",
    };
    EXPECT_EQ(Media3dCalls(device), expected);

    // The halves never bind: the morph mesh sets its own shader and streams.
    device.ClearRecords();
    mesh.PrepareSubset(&device, 1);
    mesh.DrawSubset(&device, 1);
    // The trailing space keeps SetVertexShaderConstant lines out of the count.
    EXPECT_EQ(device.Count("SetVertexShader "), 0);
    EXPECT_EQ(device.Count("SetStreamSource"), 0);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive"), 1);

    device.ClearRecords();
    // The mesh has subsets 0 and 1; both halves must ignore index 2 without touching the device.
    mesh.PrepareSubset(&device, 2);
    mesh.DrawSubset(&device, 2);
    EXPECT_TRUE(Media3dCalls(device).empty());
}

TEST_F(MshTest, VertexColourMeshesKeepTheMaterial) {
    MshFileDesc d = Media3dQuadMesh(2);
    std::vector<MeshColorVertex> v;
    for (const MeshVertex& q : Media3dQuad(0, 0, 1, 1))
        v.push_back({q.x, q.y, q.z, q.nx, q.ny, q.nz, 0xFFFFFFFF, q.u, q.v});
    SetMshColorVertices(&d, v);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(BuildMshFile(d, &bytes));
    CMshMesh mesh;
    ASSERT_EQ(mesh.Load(&device, Media3dWriteTemp("colour.msh", bytes).c_str(), nullptr, 8), 1);
    // The diffuse colour adds 4 bytes, so the stride goes from 32 to 36 and the FVF from 0x112 to
    // 0x152, which is 338.
    EXPECT_EQ(mesh.GetHeader().stride, 36u);
    device.ClearRecords();
    mesh.Draw(&device);
    EXPECT_EQ(device.Count("SetMaterial"), 0);
    EXPECT_EQ(device.Count("SetVertexShader 338"), 1);
    EXPECT_EQ(device.Count("SetStreamSource 0 buffer 36"), 1);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive"), 2);
}

TEST_F(MshTest, FailedCreationsLeaveNothing) {
    std::string name = "fail.msh";
    Media3dWriteTemp(name, QuadBytes(2));
    // A two-subset mesh needs three buffers, so the limits 0, 1 and 2 make the first, second and
    // third creation fail in turn.
    for (int after : {0, 1, 2}) {
        RecordingDevice failing;
        failing.failBufferAfter = after;
        CMeshCache cache;
        cache.SetFolder(Media3dTempFolder().c_str());
        EXPECT_EQ(cache.Load(&failing, name.c_str(), nullptr, 8), nullptr) << after;
        EXPECT_EQ(cache.GetCount(), 0u);
        EXPECT_EQ(failing.LiveBuffers(), 0) << after;
    }
}

TEST_F(MshTest, CacheLooksUpByExactBaseName) {
    Media3dWriteTemp("Fin.msh", QuadBytes(2));
    CMeshCache cache;
    cache.SetFolder(Media3dTempFolder().c_str());
    CMshMesh* a = cache.Load(&device, "Fin.msh", nullptr, 8);
    ASSERT_NE(a, nullptr);
    // The second request names another usage and still gets the mesh already loaded.
    EXPECT_EQ(cache.Load(&device, "Fin.msh", nullptr, 24), a);
    EXPECT_EQ(cache.Find("Fin.msh"), a);
    EXPECT_EQ(cache.Find("fin.msh"), nullptr);
    // Another letter case is another mesh (the file system matches it).
    CMshMesh* b = cache.Load(&device, "FIN.msh", nullptr, 8);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.Load(&device, "nothing.msh", nullptr, 8), nullptr);
    EXPECT_EQ(cache.GetCount(), 2u);

    std::string longName(300, 'n');
    EXPECT_EQ(cache.Load(&device, longName.c_str(), nullptr, 8), nullptr);
    cache.FreeAll();
    EXPECT_EQ(cache.GetCount(), 0u);
}

TEST_F(MshTest, ReleaseAndReloadComeBackFromTheFile) {
    Media3dWriteTemp("reset.msh", QuadBytes(2));
    CTextureManager textures;
    CMeshCache cache;
    cache.SetFolder(Media3dTempFolder().c_str());
    CMshMesh* mesh = cache.Load(&device, "reset.msh", &textures, D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);
    ASSERT_NE(mesh, nullptr);
    // Changes the loaded copy, so the 0.1 found after the reload must have come from the file.
    mesh->GetSubset(0)->material.Diffuse.r = 1.0f;

    cache.ReleaseDeviceObjects();
    EXPECT_EQ(device.LiveBuffers(), 0);
    EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
    EXPECT_EQ(mesh->GetSubsetCount(), 0u);
    // Releasing drops buffers and subsets but keeps the name; ReloadAll gets no file names from
    // its caller.
    EXPECT_STREQ(mesh->GetBaseName(), "reset.msh");
    device.ClearRecords();
    mesh->Draw(&device);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive"), 0);

    device.ClearRecords();
    ASSERT_EQ(cache.ReloadAll(&device, &textures), 1);
    EXPECT_EQ(device.Count("CreateVertexBuffer 128 24"), 1);  // the usage of the first load
    EXPECT_EQ(device.LiveBuffers(), 3);
    EXPECT_FLOAT_EQ(mesh->GetSubset(0)->material.Diffuse.r, 0.1f);
    // Reloading refills the same object, so pointers handed out earlier stay good.
    EXPECT_EQ(cache.Find("reset.msh"), mesh);

    // A reload that fails leaves the mesh empty and reports it.
    device.failBufferAfter = device.buffersCreated;
    // With the limit at the number of buffers made so far, the next creation fails.
    cache.ReleaseDeviceObjects();
    EXPECT_EQ(cache.ReloadAll(&device, &textures), 0);
    device.ClearRecords();
    mesh->Draw(&device);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive"), 0);
    cache.FreeAll();
}

// Both separators count and the later one wins: in /tmp/x\fin.msh that is the backslash. A path
// ending in a separator gives an empty name.
TEST(MshBaseName, AfterTheLastSeparator) {
    EXPECT_STREQ(MeshBaseName("data\\aqua\\aqua.msh"), "aqua.msh");
    EXPECT_STREQ(MeshBaseName("/tmp/x\\fin.msh"), "fin.msh");
    EXPECT_STREQ(MeshBaseName("plain.msh"), "plain.msh");
    EXPECT_STREQ(MeshBaseName("folder\\"), "");
}

}  // namespace
