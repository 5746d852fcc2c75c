// A .msh mesh drawn on a real device, subset by subset with its textures and
// materials, read back, and drawn again after the mesh cache reloaded it
// around a device reset.
#include <gtest/gtest.h>

#include <vector>

#include "media/mesh_cache.h"
#include "media/msh_mesh.h"
#include "platform/d3d8.h"
#include "tests/support/media3d_draw.h"
#include "tests/support/media3d_samples.h"

namespace {

// Two quads of one mesh: subset 0 on the left half (white material, green
// texture), subset 1 on the right half (red material, no texture).
MshFileDesc TwoHalves() {
    MshFileDesc d;
    std::vector<MeshVertex> v = Media3dQuad(-1, -1, 0, 1, 0.5f);
    std::vector<MeshVertex> right = Media3dQuad(0, -1, 1, 1, 0.5f);
    v.insert(v.end(), right.begin(), right.end());
    SetMshVertices(&d, v);
    d.subsets.push_back({Media3dMaterial(1, 1, 1), "green.tga", {0, 1, 2, 3}});
    d.subsets.push_back({Media3dMaterial(1, 0, 0), "", {4, 5, 6, 7}});
    return d;
}

TEST_F(Media3dDraw, MeshSubsetsWithTexturesAndMaterials) {
    Media3dWriteTemp("halves.msh", MustBuild(TwoHalves()));
    CMshMesh* mesh = meshes.Load(device, "halves.msh", &textures, D3DUSAGE_WRITEONLY);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->GetSubset(0)->texture, nullptr);
    EXPECT_EQ(mesh->GetSubset(1)->texture, nullptr);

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
        mesh->DrawSubset(device, 7);
        EXPECT_EQ(Pixel(-0.5f, 0.0f), kBlack) << round;
        EXPECT_EQ(Pixel(0.5f, 0.0f), kRed) << round;
        Finish();

        if (round == 0) {
            mesh->GetSubset(1)->material.Ambient.g = 1.0f;  // gone after the reset
            SimulateDeviceLoss();
            EXPECT_EQ(meshes.Find("halves.msh"), mesh);
            EXPECT_NE(mesh->GetSubset(0)->texture, nullptr);
        }
    }
}

}  // namespace
