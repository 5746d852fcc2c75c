// The .x text builder refuses descriptions it cannot write: a partial
// triangle, an index past the vertices, and lists of different lengths.
#include <gtest/gtest.h>

#include <string>

#include "media/mesh_writer.h"
#include "tests/support/media3d_samples.h"

namespace {

TEST(XMeshText, BuilderRefusesBadInput) {
    std::string out;
    XMeshDesc d = Media3dXSquare();
    d.triangles.push_back(0);
    EXPECT_FALSE(BuildXFileText(d, &out));
    d = Media3dXSquare();
    d.triangles[1] = 4;
    EXPECT_FALSE(BuildXFileText(d, &out));
    d = Media3dXSquare();
    d.normals.pop_back();
    EXPECT_FALSE(BuildXFileText(d, &out));
}

}  // namespace
