// A .x mesh loaded onto a real device and drawn.
#include <gtest/gtest.h>

#include <string>

#include "media/mesh_writer.h"
#include "media/x_mesh.h"
#include "platform/d3d8.h"
#include "tests/support/media3d_draw.h"
#include "tests/support/media3d_fake_device.h"

namespace {

// Turns the description of a square into .x text, saves it to a temporary file, loads that and
// draws it, so the writer and the loader are tested against each other. The square reaches from
// -0.5 to 0.5, hence white at the centre and black at 0.8.
TEST_F(Media3dDraw, XMeshDraws) {
    XMeshDesc d;
    d.positions = {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    d.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    // Both triangles run clockwise as the viewer sees them and share the diagonal from corner 0 to
    // corner 2.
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

}  // namespace
