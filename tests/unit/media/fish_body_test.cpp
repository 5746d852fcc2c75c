// .fh fish bodies: writer and loader agree, damaged bodies fail cleanly,
// deforming, attachment slices, dynamic buffers and the body cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "media/fish_body_cache.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// Field offsets of a body written by BuildFhFile.
struct FhLayout {
    // Works out each offset from the one before it, in file order, so the tests can damage a
    // chosen field. For the three-bone sample, with 6 vertices, 6 strip indices and 6 list
    // entries: indexCount 196, indices 200, material 212, boneCount 316, bones 320, lists 596,
    // attachments 608, end 656.
    explicit FhLayout(const FhFileDesc& d) {
        n = d.vertices.size();
        m = d.strip.size();
        indexCount = 4 + 32 * n;
        indices = indexCount + 4;
        material = indices + 2 * m;
        // The texture name takes the last 32 of these 104 bytes, from material + 72.
        boneCount = material + 104;
        bones = boneCount + 4;
        // A bone record is 92 bytes: the slice bounds come first, the reference matrix starts at
        // +8 and the list length is at +88. The vertex lists themselves follow after the last
        // record, joined end to end.
        lists = bones + 92 * d.bones.size();
        size_t k = 0;
        for (const FhBoneDesc& b : d.bones) k += b.vertices.size();
        attachments = lists + 2 * k;
        // Four attachment points of three floats each close the file.
        end = attachments + 48;
    }
    size_t n, m, indexCount, indices, material, boneCount, bones, lists, attachments, end;
};

std::vector<BYTE> Bytes(const FhFileDesc& d) {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(BuildFhFile(d, &bytes));
    return bytes;
}

class FishBodyTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so a CFishBody has released its index
    // buffer by then. A buffer from CreateDynamicBuffer is held by pointer and needs its own
    // release first.
    void TearDown() override { EXPECT_EQ(device.LiveBuffers(), 0); }
    // Goes through a real file, so the loader's reading is tested along with its parsing. Returns
    // null on failure so that callers can stop with ASSERT_NE.
    CFishBody* LoadBody(CFishBody* body, const FhFileDesc& d, const char* name = "body.fh") {
        std::string path = Media3dWriteTemp(name, Bytes(d));
        return body->Load(&device, path.c_str(), nullptr) ? body : nullptr;
    }
    RecordingDevice device;
};

TEST_F(FishBodyTest, WriterAndLoaderAgree) {
    FhFileDesc d = Media3dFishBody(3);
    std::vector<BYTE> bytes = Bytes(d);
    FhLayout layout(d);
    ASSERT_EQ(bytes.size(), layout.end);
    CFishBody body;
    ASSERT_NE(LoadBody(&body, d), nullptr);
    EXPECT_STREQ(body.GetBaseName(), "body.fh");
    EXPECT_EQ(body.GetVertexCount(), 6u);
    EXPECT_EQ(body.GetIndexCount(), 6u);
    ASSERT_EQ(body.GetBoneCount(), 3u);
    EXPECT_EQ(0, std::memcmp(body.GetReferenceVertices(), d.vertices.data(), 6 * sizeof(MeshVertex)));
    const std::vector<BYTE>& ib = RecordingDevice::Bytes(body.GetIndexBuffer());
    ASSERT_EQ(ib.size(), 12u);
    // The index buffer must hold the strip exactly as it lies in the file, 6 indices of 2 bytes.
    EXPECT_EQ(0, std::memcmp(ib.data(), bytes.data() + layout.indices, 12));
    for (DWORD b = 0; b < 3; ++b) {
        EXPECT_EQ(body.GetReferenceMatrices()[b], d.bones[b].reference);
        EXPECT_EQ(body.GetBones()[b].vertexCount, 2u);
    }
    // Bone vectors run between neighbouring origins; the last has none.
    EXPECT_FLOAT_EQ(body.GetBoneLengths()[0], 1.0f);
    EXPECT_FLOAT_EQ(body.GetBoneLengths()[1], 1.0f);
    EXPECT_FLOAT_EQ(body.GetBoneVectors()[0].z, -1.0f);
    // Points are matched to bones by their z alone, so several points can share a bone and a bone
    // can have none, like bone 1 here.
    EXPECT_EQ(body.GetPointBone(0), 0u);
    EXPECT_EQ(body.GetPointBone(1), 0u);
    EXPECT_EQ(body.GetPointBone(2), 2u);
    EXPECT_EQ(body.GetPointBone(3), 0u);
    // 12 bytes, write-only (8), 16-bit indices (101), managed pool (1).
    EXPECT_EQ(device.Count("CreateIndexBuffer 12 8 101 1"), 1);

    // Drops the calls made by Load, so the list below covers just creating, binding and drawing.
    // 192 is 6 vertices of 32 bytes, 274 is the vertex format 0x112 (position, normal, one texture
    // coordinate pair), and a strip of 6 indices gives 4 triangles.
    device.ClearRecords();
    CDynamicVertexBuffer* buffer = body.CreateDynamicBuffer();
    ASSERT_NE(buffer, nullptr);
    body.Bind(&device);
    buffer->Draw(&device);
    std::vector<std::string> expected = {
        "CreateVertexBuffer 192 8 274 1", "SetMaterial 1.000", "SetTexture 0 null", "SetVertexShader 274",
        "SetIndices buffer 0", "SetStreamSource 0 buffer 32", "DrawIndexedPrimitive 5 0 6 0 4",
    };
    EXPECT_EQ(Media3dCalls(device), expected);
    buffer->Delete();
}

// Each case spoils one field of an otherwise valid image, and both ParseFhImage and Load must
// refuse it. The huge counts also catch size sums done in 32 bits: 0x10000000 vertices of 32 bytes
// come to 2^33, which wraps to 0 and would seem to fit.
TEST_F(FishBodyTest, DamagedBodiesFail) {
    FhFileDesc d = Media3dFishBody(3);
    FhLayout L(d);
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>*)> damage;
    };
    // The sample has N = 6 vertices, so index 6 is the first one out of range. The float cases
    // hit, in order, z of vertex 2, the normal's x of vertex 5, _42 of bone 1's matrix, a slice
    // bound of bone 0 and z of point 3.
    const Case cases[] = {
        {"vertex count 0", [](std::vector<BYTE>* b) { PutU32(b, 0, 0); }},
        {"vertex count past the file", [](std::vector<BYTE>* b) { PutU32(b, 0, 0x10000000); }},
        {"vertex count that wraps", [](std::vector<BYTE>* b) { PutU32(b, 0, 0xFFFFFFFF); }},
        {"index count 2",
         [&](std::vector<BYTE>* b) {
             // Taking out 8 of the 12 index bytes keeps the file consistent with a count of 2, so
             // the refusal comes from the count being too short for one triangle and not from
             // shifted data.
             PutU32(b, L.indexCount, 2);
             b->erase(b->begin() + L.indices, b->begin() + L.indices + 8);
         }},
        {"index count past the file", [&](std::vector<BYTE>* b) { PutU32(b, L.indexCount, 0x7FFFFFFF); }},
        {"strip index equal to N", [&](std::vector<BYTE>* b) { PutU16(b, L.indices + 4, 6); }},
        {"texture name without terminator",
         [&](std::vector<BYTE>* b) { std::memset(b->data() + L.material + 72, 'a', 32); }},
        {"bone count past the file", [&](std::vector<BYTE>* b) { PutU32(b, L.boneCount, 1000); }},
        {"huge bone count", [&](std::vector<BYTE>* b) { PutU32(b, L.boneCount, 0xFFFFFFFF); }},
        {"bone list past the file", [&](std::vector<BYTE>* b) { PutU32(b, L.bones + 88, 0x7FFFFFFF); }},
        {"bone list index equal to N", [&](std::vector<BYTE>* b) { PutU16(b, L.lists + 2, 6); }},
        {"bone list index 0xFFFF", [&](std::vector<BYTE>* b) { PutU16(b, L.lists + 10, 0xFFFF); }},
        {"no attachment points", [&](std::vector<BYTE>* b) { b->resize(L.attachments); }},
        {"NaN position", [&](std::vector<BYTE>* b) { PutF32(b, 4 + 32 * 2 + 8, std::nanf("")); }},
        {"infinite normal", [&](std::vector<BYTE>* b) { PutF32(b, 4 + 32 * 5 + 12, INFINITY); }},
        {"NaN bone origin", [&](std::vector<BYTE>* b) { PutF32(b, L.bones + 92 + 8 + 4 * 13, std::nanf("")); }},
        {"infinite slice bound", [&](std::vector<BYTE>* b) { PutF32(b, L.bones + 4, -INFINITY); }},
        {"NaN attachment point", [&](std::vector<BYTE>* b) { PutF32(b, L.attachments + 12 * 3 + 8, std::nanf("")); }},
    };
    for (const Case& c : cases) {
        // Starts from an undamaged copy, because the previous case has changed its own.
        std::vector<BYTE> bytes = Bytes(d);
        c.damage(&bytes);
        FhImageView view;
        EXPECT_FALSE(ParseFhImage(bytes.data(), bytes.size(), &view)) << c.what;
        CFishBody body;
        std::string path = Media3dWriteTemp("damaged.fh", bytes);
        EXPECT_EQ(body.Load(&device, path.c_str(), nullptr), 0) << c.what;
        // After a failed load the body must look empty, not half filled.
        EXPECT_EQ(body.GetBoneCount(), 0u) << c.what;
    }

    std::vector<BYTE> bytes = Bytes(d);
    // Cuts the image at each length from 0 to one byte short. The attachment points end the file
    // exactly, so even the longest cut loses part of a required field.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        FhImageView view;
        EXPECT_FALSE(ParseFhImage(cut.data(), cut.size(), &view)) << n;
    }
}

TEST_F(FishBodyTest, OneBoneIsRefused) {
    // Two bones whose second lists nothing; then cut the second record out,
    // which leaves a consistent file of one bone.
    FhFileDesc d = Media3dFishBody(2);
    // Bone 0 takes over all four vertices so that the list data stays right once the record of
    // bone 1 is gone.
    d.bones[0].vertices = {0, 1, 2, 3};
    d.bones[1].vertices.clear();
    FhLayout L(d);
    std::vector<BYTE> bytes = Bytes(d);
    CFishBody two;
    // A bone with an empty list is accepted, which shows that the refusal below is about the
    // number of bones.
    EXPECT_NE(LoadBody(&two, d, "two.fh"), nullptr);
    PutU32(&bytes, L.boneCount, 1);
    bytes.erase(bytes.begin() + L.bones + 92, bytes.begin() + L.bones + 184);
    CFishBody one;
    EXPECT_EQ(one.Load(&device, Media3dWriteTemp("one.fh", bytes).c_str(), nullptr), 0);
    std::vector<BYTE> out;
    d.bones.pop_back();
    EXPECT_FALSE(BuildFhFile(d, &out));
}

TEST_F(FishBodyTest, ReferencePoseReproducesTheBody) {
    FhFileDesc d = Media3dFishBody(3);
    CFishBody body;
    ASSERT_NE(LoadBody(&body, d), nullptr);
    CDynamicVertexBuffer* buffer = body.CreateDynamicBuffer();
    ASSERT_NE(buffer, nullptr);
    D3DXMATRIX attach[4];
    // Fills the matrices with huge values, so an element that Deform leaves unwritten fails the
    // comparison.
    std::memset(attach, 0x7F, sizeof(attach));
    // Posing the body with its own reference matrices must cancel out: vertices return to their
    // file positions, and each attachment matrix becomes a plain translation to its point.
    body.Deform(buffer, body.GetReferenceMatrices(), attach);
    for (DWORD v = 0; v < 6; ++v) {
        EXPECT_FLOAT_EQ(buffer->GetVertices()[v].x, d.vertices[v].x);
        EXPECT_FLOAT_EQ(buffer->GetVertices()[v].z, d.vertices[v].z);
        EXPECT_FLOAT_EQ(buffer->GetVertices()[v].v, d.vertices[v].v);
    }
    for (int p = 0; p < 4; ++p) {
        D3DXMATRIX t;
        D3DXMatrixTranslation(&t, d.attachments[p].x, d.attachments[p].y, d.attachments[p].z);
        for (int e = 0; e < 16; ++e) EXPECT_NEAR(attach[p].m[e / 4][e % 4], t.m[e / 4][e % 4], 1e-6f) << p;
    }
    // The upload holds what the copy holds.
    EXPECT_EQ(0, std::memcmp(RecordingDevice::Bytes(buffer->GetBuffer()).data(), buffer->GetVertices(), 192));
    buffer->Delete();
}

TEST_F(FishBodyTest, BonesMoveTheirOwnVerticesAndPoints) {
    FhFileDesc d = Media3dFishBody(3);
    // Vertex 5 belongs to no bone; a point at z = 5 lies in no slice.
    d.bones[2].vertices = {4};
    d.attachments[3] = D3DXVECTOR3(0.5f, 0.25f, 5.0f);
    CFishBody body;
    ASSERT_NE(LoadBody(&body, d), nullptr);
    EXPECT_EQ(body.GetPointBone(3), FH_NO_BONE);
    CDynamicVertexBuffer* buffer = body.CreateDynamicBuffer();
    ASSERT_NE(buffer, nullptr);

    D3DXMATRIX pose[3];
    // Starts from the reference pose, so any difference in the output comes from the one bone
    // moved next.
    for (int b = 0; b < 3; ++b) pose[b] = body.GetReferenceMatrices()[b];
    pose[2]._41 += 1.0f;  // the last bone steps one unit to +x
    D3DXMATRIX attach[4];
    body.Deform(buffer, pose, attach);
    const MeshVertex* out = buffer->GetVertices();
    EXPECT_FLOAT_EQ(out[4].x, d.vertices[4].x + 1.0f);
    EXPECT_FLOAT_EQ(out[3].x, d.vertices[3].x);
    // The unlisted vertex keeps the reference pose the buffer started with.
    EXPECT_EQ(0, std::memcmp(&out[5], &d.vertices[5], sizeof(MeshVertex)));
    // Point 2 lies in the slice of the moved bone and travels with it along x, while z and the w
    // element stay as they were.
    EXPECT_FLOAT_EQ(attach[2]._41, d.attachments[2].x + 1.0f);
    EXPECT_FLOAT_EQ(attach[2]._43, d.attachments[2].z);
    EXPECT_FLOAT_EQ(attach[2]._44, 1.0f);
    // A point without a bone still gets a full matrix, the translation to its own place, whatever
    // the pose is.
    EXPECT_FLOAT_EQ(attach[3]._41, 0.5f);
    EXPECT_FLOAT_EQ(attach[3]._42, 0.25f);
    EXPECT_FLOAT_EQ(attach[3]._43, 5.0f);
    EXPECT_FLOAT_EQ(attach[3]._11, 1.0f);

    // A buffer of another, smaller body is never written past its end.
    CDynamicVertexBuffer small;
    // Room for 2 vertices, while the body's lists name vertices up to 4.
    ASSERT_EQ(small.Create(&device, 2, 3), 1);
    body.Deform(&small, pose, attach);
    // Deform accepts a missing buffer as well as a missing attachment array, so a caller may ask
    // for just one of the two results.
    body.Deform(nullptr, pose, attach);
    body.Deform(buffer, pose, nullptr);
    buffer->Delete();
}

// A slice leaves out its zMin and includes its zMax, so a point on a shared border belongs to
// exactly one bone. Here bone 0 covers -1 < z <= 0, and z = -1 falls to bone 1.
TEST_F(FishBodyTest, SliceBoundaries) {
    FhFileDesc d = Media3dFishBody(3);
    d.attachments[0] = D3DXVECTOR3(0, 0, -1.0f);  // zMin of bone 0, zMax of bone 1
    d.attachments[1] = D3DXVECTOR3(0, 0, 0.0f);   // zMax of bone 0
    d.attachments[2] = D3DXVECTOR3(0, 0, -3.0f);  // zMin of the last bone: in no slice
    d.attachments[3] = D3DXVECTOR3(0, 0, -2.5f);
    CFishBody body;
    ASSERT_NE(LoadBody(&body, d), nullptr);
    EXPECT_EQ(body.GetPointBone(0), 1u);
    EXPECT_EQ(body.GetPointBone(1), 0u);
    EXPECT_EQ(body.GetPointBone(2), FH_NO_BONE);
    EXPECT_EQ(body.GetPointBone(3), 2u);
}

TEST_F(FishBodyTest, DrawUPDrawsTheReferencePose) {
    CFishBody body;
    ASSERT_NE(LoadBody(&body, Media3dFishBody(2)), nullptr);
    device.ClearRecords();
    body.DrawUP(&device);
    // The vertices come from memory here, without a dynamic buffer: a strip over 4 vertices, 2
    // triangles, 32 bytes a vertex.
    EXPECT_EQ(device.Count("DrawIndexedPrimitiveUP 5 0 4 2 32"), 1);
}

TEST_F(FishBodyTest, CacheBuffersAndDeviceReset) {
    Media3dWriteTemp("Fh00.fh", Bytes(Media3dFishBody(3)));
    CFishBodyCache cache;
    cache.SetFolder(Media3dTempFolder().c_str());
    CFishBody* body = cache.Load(&device, "Fh00.fh", nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(cache.Load(&device, "Fh00.fh", nullptr), body);
    // The cache compares names exactly. The other spelling still reaches the same file on disk, so
    // it becomes a second body with buffers of its own.
    EXPECT_EQ(cache.Find("fh00.fh"), nullptr);
    CFishBody* other = cache.Load(&device, "FH00.fh", nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, body);
    // Neither a missing file nor a name too long for a path adds an entry, so the count stays at
    // 2.
    EXPECT_EQ(cache.Load(&device, "missing.fh", nullptr), nullptr);
    EXPECT_EQ(cache.Load(&device, std::string(300, 'x').c_str(), nullptr), nullptr);
    EXPECT_EQ(cache.GetBodyCount(), 2u);

    CDynamicVertexBuffer* a = body->CreateDynamicBuffer();
    CDynamicVertexBuffer* b = body->CreateDynamicBuffer();
    ASSERT_TRUE(a && b);
    // Registering puts the buffer under the cache's device reset; the release and restore below
    // then cover it together with the bodies' index buffers.
    EXPECT_EQ(cache.RegisterBuffer(a), 1);
    EXPECT_EQ(cache.RegisterBuffer(b), 1);
    EXPECT_EQ(device.LiveBuffers(), 4);  // two index buffers, two vertex buffers

    cache.ReleaseDeviceObjects();
    EXPECT_EQ(device.LiveBuffers(), 0);
    // The body itself survives with its data and has lost just its device buffer. Bind and Draw
    // must tolerate that state and draw nothing.
    EXPECT_EQ(body->GetIndexBuffer(), nullptr);
    device.ClearRecords();
    body->Bind(&device);
    a->Draw(&device);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive"), 0);

    ASSERT_EQ(cache.RestoreDeviceObjects(&device, nullptr), 1);
    EXPECT_EQ(device.LiveBuffers(), 4);
    EXPECT_NE(body->GetIndexBuffer(), nullptr);
    // The restored buffer holds the last pose at once.
    EXPECT_EQ(0, std::memcmp(RecordingDevice::Bytes(a->GetBuffer()).data(), a->GetVertices(), 192));
    device.ClearRecords();
    body->Bind(&device);
    a->Draw(&device);
    EXPECT_EQ(device.Count("DrawIndexedPrimitive 5 0 6 0 4"), 1);

    cache.ReleaseDeviceObjects();
    EXPECT_EQ(cache.RestoreDeviceObjects(nullptr, nullptr), 0);
    // Lets two of the four creations succeed and fails the third, so the restore breaks off
    // halfway and has to report 0.
    device.failBufferAfter = device.buffersCreated + 2;
    EXPECT_EQ(cache.RestoreDeviceObjects(&device, nullptr), 0);
    device.failBufferAfter = -1;

    cache.UnregisterBuffer(a);
    EXPECT_EQ(cache.GetBufferCount(), 1u);
    cache.UnregisterBuffer(b);
    EXPECT_EQ(cache.GetBufferCount(), 0u);
    cache.FreeAll();
    EXPECT_EQ(cache.GetBodyCount(), 0u);
}

TEST_F(FishBodyTest, FailedCreationsLeaveNothing) {
    std::string path = Media3dWriteTemp("fail.fh", Bytes(Media3dFishBody(2)));
    {
        // A device of its own, declared before the body, so that it outlives the body and its live
        // count can be checked right after the failed load.
        RecordingDevice failing;
        failing.failBufferAfter = 0;
        CFishBody body;
        EXPECT_EQ(body.Load(&failing, path.c_str(), nullptr), 0);
        EXPECT_EQ(failing.LiveBuffers(), 0);
    }
    CFishBody body;
    ASSERT_EQ(body.Load(&device, path.c_str(), nullptr), 1);
    // Setting the limit to the number already created makes the very next creation fail.
    device.failBufferAfter = device.buffersCreated;
    EXPECT_EQ(body.CreateDynamicBuffer(), nullptr);
    CDynamicVertexBuffer unmade;
    EXPECT_EQ(unmade.Create(&device, 0, 3), 0);
    EXPECT_EQ(unmade.Create(nullptr, 4, 3), 0);
    body.Free();
    EXPECT_EQ(body.GetBoneCount(), 0u);
    EXPECT_EQ(body.CreateDynamicBuffer(), nullptr);
}

}  // namespace
