// A fish body drawn on a real device, bent by its bones, and drawn again
// after its cache restored it around a device reset.
#include <gtest/gtest.h>

#include <vector>

#include "media/fish_body.h"
#include "media/fish_body_cache.h"
#include "media/mesh_writer.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/media3d_draw.h"
#include "tests/support/media3d_samples.h"

namespace {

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
    ASSERT_EQ(bodies.RegisterBuffer(buffer), 1);

    // Model z (0 to -3) up the screen, x widened: x' = 2x, y' = -0.3 z - 0.45.
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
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
    for (int b = 0; b < 3; ++b) pose[b] = body->GetReferenceMatrices()[b];
    pose[2]._41 += 0.3f;  // the tail bone swings to +x
    D3DXMATRIX attach[4];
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

}  // namespace
