// The rock set on a recording fake device with the generated media: placement,
// what its draw issues and the load failures.
#include <gtest/gtest.h>

#include <string>

#include "aquarium/rock_set.h"
#include "tests/support/world_fixture.h"

namespace {

D3DXMATRIX ScaleThenMove(float s, float x, float y, float z) {
    D3DXMATRIX a, b, m;
    D3DXMatrixScaling(&a, s, s, s);
    D3DXMatrixTranslation(&b, x, y, z);
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

TEST_F(WorldEnvironment, RockPlacementAndDraw) {
    CRockSet rocks;
    ASSERT_EQ(rocks.Load(&device, data.c_str(), &meshes, &textures), 1);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NE(rocks.models[s], nullptr);
        EXPECT_EQ(rocks.GetKind(s), -1);
        EXPECT_EQ(rocks.GetPlaced(s), nullptr);
    }
    rocks.Place(1, 1);
    rocks.Place(2, 2);
    ASSERT_NE(rocks.GetPlaced(1), nullptr);
    EXPECT_TRUE(SameMatrix(rocks.nodes[1].world, ScaleThenMove(0.8f, 0.0f, -0.39f, 0.5f)));
    EXPECT_TRUE(SameMatrix(rocks.nodes[2].world, ScaleThenMove(0.8f, 0.6f, -0.353f, -0.03f)));
    device.ClearRecords();
    rocks.Draw(&device);
    ASSERT_EQ(device.draws.size(), 4u);  // two subsets per rock
    EXPECT_TRUE(SameMatrix(device.draws[0].world, rocks.nodes[1].world));
    EXPECT_TRUE(SameMatrix(device.draws[2].world, rocks.nodes[2].world));
    // Subset 0 opaque with alpha test NOTEQUAL 0, subset 1 blended, alpha >= 7.
    EXPECT_EQ(device.Count("SetRenderState " + std::to_string(D3DRS_ALPHAFUNC) + " " +
                           std::to_string(D3DCMP_NOTEQUAL)),
              2);
    EXPECT_EQ(device.Count("SetRenderState " + std::to_string(D3DRS_ALPHAREF) + " 7"), 2);

    // The large rock goes into node 0 whatever slot it is given and is drawn alone.
    rocks.Place(2, 0);
    EXPECT_EQ(rocks.GetKind(0), 0);
    EXPECT_EQ(rocks.GetKind(2), 2);
    EXPECT_TRUE(SameMatrix(rocks.nodes[0].world, ScaleThenMove(2.0f, 0.0f, -0.37f, 0.63f)));
    device.ClearRecords();
    rocks.Draw(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_TRUE(SameMatrix(device.draws[0].world, rocks.nodes[0].world));

    rocks.Place(1, -1);
    EXPECT_EQ(rocks.GetPlaced(1), nullptr);
    EXPECT_EQ(rocks.GetKind(1), -1);
    EXPECT_TRUE(SameMatrix(rocks.nodes[1].world, g_identity));
    // Kinds and slots outside their ranges change nothing.
    rocks.Place(2, 3);
    rocks.Place(3, 1);
    rocks.Place(-1, 1);
    EXPECT_EQ(rocks.GetKind(2), 2);
    EXPECT_EQ(rocks.GetKind(3), -1);
    EXPECT_EQ(rocks.GetPlaced(-1), nullptr);
}

TEST_F(WorldEnvironment, RockSetFailsWithoutItsModels) {
    CRockSet rocks;
    TempFolder emptyFolder("norocks");
    std::string empty = emptyFolder.Path();
    EXPECT_EQ(rocks.Load(&device, empty.c_str(), &meshes, &textures), 0);
    EXPECT_EQ(rocks.Load(&device, std::string(300, 'x').c_str(), &meshes, &textures), 0);
}

}  // namespace
