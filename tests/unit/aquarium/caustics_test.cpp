// The caustic ground on a recording fake device with the generated media:
// the picture cycle, the sliding ground and the layout check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "aquarium/caustics.h"
#include "media/mesh_writer.h"
#include "media/msh_mesh.h"
#include "tests/support/world_fixture.h"

namespace {

TEST_F(WorldEnvironment, HandlesRestOnTheEmptyCellUntilLoad) {
    CCausticGround caustics;
    // Index 29 is the last picture, so the check covers the far end of the array.
    EXPECT_EQ(caustics.pictures[29], &caustics.empty.texture);
    // Nothing to draw, nothing to refill, nothing breaks.
    caustics.Update();
    caustics.DrawGround(&device);
    caustics.DrawScreenQuad(&device);
    caustics.RestoreDevice(&device, 640, 480);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(WorldEnvironment, LoadFailsWithoutBuffers) {
    device.failVertexBuffers = true;
    CCausticGround caustics;
    EXPECT_EQ(caustics.Load(&device, data.c_str(), &meshes, &textures, &buffers, 640, 480), 0);
    // The handle can still be followed after a failed load; only the buffer behind it is null.
    EXPECT_EQ(*caustics.quad, nullptr);
    device.failVertexBuffers = false;
}

TEST_F(WorldEnvironment, CausticPicturesCycleAndTheGroundSlides) {
    CCausticGround caustics;
    ASSERT_EQ(caustics.Load(&device, data.c_str(), &meshes, &textures, &buffers, 640, 480), 1);
    CMshMesh* ground = caustics.GetGroundMesh();
    ASSERT_NE(ground, nullptr);
    ASSERT_GT(caustics.GetVertexCount(), 0);
    for (int i = 0; i < kCausticPictureCount; ++i) EXPECT_NE(*caustics.pictures[i], nullptr) << i;
    // Grey 95 with 30 % of the file's alpha (0xff), in the mesh and in the copy.
    std::vector<BYTE>& meshBytes = RecordingDevice::Bytes(ground->GetVertexBuffer());
    std::vector<float> fileUv;
    for (int i = 0; i < caustics.GetVertexCount(); ++i) {
        DWORD c;
        std::memcpy(&c, caustics.GetVertexCopy() + i * 36 + 24, 4);
        // 0xff * 0.3 is 76.5, cut to 76 or 0x4c, and grey 95 is 0x5f. The colour sits at byte 24,
        // after position and normal, and the texture coordinates follow at 28.
        ASSERT_EQ(c, 0x4c5f5f5fu) << i;
        float uv[2];
        std::memcpy(uv, caustics.GetVertexCopy() + i * 36 + 28, 8);
        fileUv.push_back(uv[0]);
        fileUv.push_back(uv[1]);
    }
    EXPECT_EQ(std::memcmp(meshBytes.data(), caustics.GetVertexCopy(), meshBytes.size()), 0);

    // The screen quad: stretched to the back buffer, depth 0.96.
    ScreenVertex q0 = VertexAt<ScreenVertex>(caustics.quad, 0), q3 = VertexAt<ScreenVertex>(caustics.quad, 3);
    EXPECT_EQ(q0.x, 0.5f);
    EXPECT_EQ(q0.diffuse, 0x70404040u);
    EXPECT_EQ(q3.x, 640.0f);
    EXPECT_EQ(q3.y, 480.0f);
    EXPECT_EQ(q3.z, 0.96f);
    EXPECT_EQ(q3.diffuse, 0x70000000u);
    EXPECT_EQ(q3.u, 3.0f);
    EXPECT_EQ(VertexAt<ScreenVertex>(caustics.quad, 1).y, 0.0f);

    // After n updates the picture is (n - 1) mod 30 and the slide n - 1 steps.
    for (int n = 1; n <= 65; ++n) {
        caustics.Update();
        ASSERT_EQ(caustics.GetPicture(), (n - 1) % 30) << n;
    }
    float uv[2];
    std::memcpy(uv, meshBytes.data() + 28, 8);
    // 64 steps of 1/120 move the coordinates by about 0.533 from those saved before the first
    // update. The tolerance takes up the rounding of repeated additions.
    EXPECT_NEAR(uv[0], fileUv[0] + 64 * 0.008333334f, 1e-4f);
    EXPECT_NEAR(uv[1], fileUv[1] + 64 * 0.008333334f, 1e-4f);

    device.ClearRecords();
    caustics.DrawGround(&device);
    caustics.DrawScreenQuad(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    D3DXMATRIX mirror;
    // The ground is drawn at double size in x and z, with z mirrored.
    D3DXMatrixScaling(&mirror, 2, 1, -2);
    EXPECT_TRUE(SameMatrix(device.draws[0].world, mirror));
    EXPECT_TRUE(device.draws[0].textured());
    // 0x144 is a pre-transformed position with colour and texture coordinates. No matrix scales
    // such vertices, so the quad must be rewritten whenever the back buffer changes size.
    EXPECT_EQ(device.draws[1].shader, 0x144u);
    EXPECT_EQ(device.draws[1].primitives, 2u);

    // A reset reloads the mesh: recoloured once, the slide back at the file's
    // coordinates, the quad at the new size; the picture runs on.
    LoseAndRestoreDevice();
    caustics.RestoreDevice(&device, 800, 600);
    std::vector<BYTE>& reloaded = RecordingDevice::Bytes(ground->GetVertexBuffer());
    DWORD c;
    std::memcpy(&c, reloaded.data() + 24, 4);
    // Recolouring an already recoloured mesh would cut the alpha again, from 76 to 22, so this
    // value shows that it happened once.
    EXPECT_EQ(c, 0x4c5f5f5fu);
    std::memcpy(uv, caustics.GetVertexCopy() + 28, 8);
    // The vertex copy must be taken again too, or the next update would carry on from the old
    // slide.
    EXPECT_EQ(uv[0], fileUv[0]);
    EXPECT_EQ(VertexAt<ScreenVertex>(caustics.quad, 3).x, 800.0f);
    EXPECT_EQ(VertexAt<ScreenVertex>(caustics.quad, 2).y, 600.0f);
    EXPECT_EQ(caustics.GetPicture(), 64 % 30);
}

// ground.msh must be position, normal, colour, uv with a 36-byte stride;
// missing caustic pictures are tolerated.
TEST_F(WorldEnvironment, CausticGroundLayoutIsChecked) {
    TempFolder temp("caustics");
    std::string folder = temp.Path();
    std::string aqua = folder + "aqua/";
    mkdir(aqua.c_str(), 0700);

    // Each call overwrites the same ground.msh. An ASSERT in here leaves only the lambda, not the
    // test.
    auto write = [&](DWORD fvf, DWORD stride) {
        MshFileDesc d;
        d.fvf = fvf;
        d.stride = stride;
        d.vertexCount = 4;
        d.vertexData.assign(4 * stride, 0);
        for (int i = 0; i < 4; ++i) {
            float p[3] = {(float)(i & 1), -0.34f, (float)(i >> 1)};
            std::memcpy(d.vertexData.data() + i * stride, p, sizeof(p));
            // Only formats with a colour get one; without it, byte 24 already belongs to the
            // texture coordinates.
            if (fvf & D3DFVF_DIFFUSE) {
                DWORD white = 0xffffffff;
                std::memcpy(d.vertexData.data() + i * stride + 24, &white, 4);
            }
        }
        D3DMATERIAL8 m = {};
        d.subsets.push_back({m, "", {0, 1, 2, 3}});
        std::vector<BYTE> bytes;
        ASSERT_TRUE(BuildMshFile(d, &bytes));
        ASSERT_TRUE(WriteMeshBytes((aqua + "ground.msh").c_str(), bytes));
    };
    CTextureManager bare;
    {
        // 0x112 has no colour: 12 + 12 + 8 = 32 bytes. Each case uses its own mesh cache, so the
        // new file is read and not an earlier mesh.
        write(0x112, 32);
        CMeshCache cache;
        CCausticGround caustics;
        EXPECT_EQ(caustics.Load(&device, folder.c_str(), &cache, &bare, &buffers, 640, 480), 0);
        EXPECT_EQ(caustics.GetGroundMesh(), nullptr);
    }
    {
        // The format is right here but the stride is not: 12 + 12 + 4 + 8 makes 36, not 40.
        write(0x152, 40);
        CMeshCache cache;
        CCausticGround caustics;
        EXPECT_EQ(caustics.Load(&device, folder.c_str(), &cache, &bare, &buffers, 640, 480), 0);
    }
    {
        write(0x152, 36);
        CMeshCache cache;
        CCausticGround caustics;
        ASSERT_EQ(caustics.Load(&device, folder.c_str(), &cache, &bare, &buffers, 640, 480), 1);
        // Load succeeds although the picture is null, and the ground is then drawn untextured.
        EXPECT_EQ(*caustics.pictures[0], nullptr);
        device.ClearRecords();
        caustics.DrawGround(&device);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_FALSE(device.draws[0].textured());
        cache.FreeAll();
    }
    bare.FreeAll();
}

}  // namespace
