// The water-ripple grid of the title picture, on a fake device whose buffers
// hold real memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/title_harness.h"
#include "ui/water_ripple_grid.h"

namespace {

// Views the buffer's bytes as vertices without copying them, so the pointer is good only as long
// as that storage.
const ScreenVertex* BufferVertices(IDirect3DVertexBuffer8* buffer) {
    return reinterpret_cast<const ScreenVertex*>(RecordingDevice::Bytes(buffer).data());
}

// Members are destroyed in reverse order, so the grid goes before the device that made its
// buffers.
struct RippleFixture : ::testing::Test {
    RecordingDevice device;
    CWaterRippleGrid grid;
};

}  // namespace

TEST_F(RippleFixture, CreateBuildsTwoVertexCopiesAndTheCellTriangles) {
    grid.Create(&device, 640, 480);
    ASSERT_TRUE(grid.HasBuffers());
    EXPECT_EQ(device.LiveBuffers(), 3);
    // The grid has 21 x 21 = 441 vertices, each of seven 4-byte fields, 28 bytes. The indices take
    // 20 x 20 cells x 6 x 2 bytes = 4800.
    EXPECT_EQ(RecordingDevice::Bytes(grid.vertexBuffers[0]).size(), 441u * 28u);
    EXPECT_EQ(RecordingDevice::Bytes(grid.indexBuffer).size(), 4800u);
    EXPECT_EQ(grid.colour, 0xffffffffu);
    // 0x144 is D3DFVF_XYZRHW, D3DFVF_DIFFUSE and D3DFVF_TEX1 together, matching the 28-byte
    // vertex.
    EXPECT_EQ(grid.GetFvf(), 0x144u);

    for (int b = 0; b < 2; ++b) {
        const ScreenVertex* v = BufferVertices(grid.vertexBuffers[b]);
        // Vertex (i, j) has index i * 21 + j.
        const ScreenVertex& corner = v[20 * 21 + 20];
        EXPECT_FLOAT_EQ(corner.x, 640.0f);
        EXPECT_FLOAT_EQ(corner.y, 480.0f);
        // The first index is the column: i = 3 gives x = 3 * 640 / 20 = 96 and u = 3 / 20, while j
        // = 7 gives y = 7 * 480 / 20 = 168 and v = 7 / 20.
        const ScreenVertex& inner = v[3 * 21 + 7];
        EXPECT_FLOAT_EQ(inner.x, 96.0f);
        EXPECT_FLOAT_EQ(inner.y, 168.0f);
        EXPECT_FLOAT_EQ(inner.z, 0.1f);
        EXPECT_FLOAT_EQ(inner.rhw, 1.0f);
        EXPECT_FLOAT_EQ(inner.u, 0.15f);
        EXPECT_FLOAT_EQ(inner.v, 0.35f);
    }

    const WORD* index = reinterpret_cast<const WORD*>(RecordingDevice::Bytes(grid.indexBuffer).data());
    // Vertex 21 is one column to the right of 0, and vertex 1 one row down. The two triangles
    // share the diagonal from 21 to 1.
    const WORD firstCell[6] = {0, 21, 1, 21, 22, 1};
    EXPECT_EQ(std::memcmp(index, firstCell, sizeof(firstCell)), 0);
    // Cell (19, 19) is the last one.
    const WORD lastCell[6] = {19 * 21 + 19, 20 * 21 + 19, 19 * 21 + 20, 20 * 21 + 19, 20 * 21 + 20, 19 * 21 + 20};
    // Each cell takes six indices, so the last one starts at (19 * 20 + 19) * 6 = 2394.
    EXPECT_EQ(std::memcmp(index + 2394, lastCell, sizeof(lastCell)), 0);

    // A second Create replaces the buffers; Release frees them.
    grid.Create(&device, 1024, 768);
    EXPECT_EQ(device.LiveBuffers(), 3);
    grid.Release();
    EXPECT_EQ(device.LiveBuffers(), 0);
    EXPECT_EQ(grid.vertices, nullptr);
}

TEST_F(RippleFixture, DropsLandOnTheCellOfThePointClampedInsideTheEdge) {
    struct Case {
        int width, height, x, y, column, row;
    };
    // At 640 x 480 a cell is 32 x 24 pixels, so the point 100, 200 falls in column 3, row 8.
    // Points on or beyond an edge end up in 1 or 19, never in 0 or 20.
    const Case cases[] = {
        {640, 480, 0, 0, 1, 1},       {640, 480, 640, 0, 19, 1},   {640, 480, 0, 480, 1, 19},
        {640, 480, 640, 480, 19, 19}, {1024, 768, 0, 0, 1, 1},     {1024, 768, 1024, 0, 19, 1},
        {1024, 768, 0, 768, 1, 19},   {1024, 768, 1024, 768, 19, 19}, {640, 480, 100, 200, 3, 8},
        {640, 480, -50, 5000, 1, 19},
    };
    for (const Case& c : cases) {
        CWaterRippleGrid g;
        g.Create(&device, c.width, c.height);
        g.Poke(c.x, c.y, 0.1f);
        // Poke subtracts the strength from both arrays and leaves it unlimited; the limit of 0.03
        // comes with the next Step.
        EXPECT_FLOAT_EQ(g.U[c.column][c.row], -0.1f) << c.width << " " << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(g.V[c.column][c.row], -0.1f) << c.width << " " << c.x << "," << c.y;
        // With the struck cell put back to zero, the sweep below can demand zero everywhere in U
        // and so catch a drop that touched a second cell.
        g.U[c.column][c.row] = g.V[c.column][c.row] = 0.0f;
        for (int i = 0; i < 22; ++i)
            for (int j = 0; j < 22; ++j) ASSERT_EQ(g.U[i][j], 0.0f) << i << "," << j;
    }
}

TEST_F(RippleFixture, StepsStayWithinTheAmplitudeAndUploadIntoTheOtherBuffer) {
    grid.Create(&device, 640, 480);

    // Undisturbed, the picture shows as it is, with the low edges pinned at 0.02.
    grid.Step(&device);
    EXPECT_EQ(grid.current, 1);
    const ScreenVertex* v = BufferVertices(grid.vertexBuffers[1]);
    EXPECT_FLOAT_EQ(v[0].u, 0.02f);
    EXPECT_FLOAT_EQ(v[0].v, 0.02f);
    EXPECT_FLOAT_EQ(v[20 * 21 + 20].u, 1.0f);
    EXPECT_FLOAT_EQ(v[20 * 21 + 20].v, 1.0f);
    // Column 7 and row 9 give 7 / 20 and 9 / 20, the plain grid coordinates with no offset added.
    EXPECT_FLOAT_EQ(v[7 * 21 + 9].u, 0.35f);
    EXPECT_FLOAT_EQ(v[7 * 21 + 9].v, 0.45f);

    // A drop of 0.1 is held to -0.03 by the next step, and its wave reaches the neighbours.
    grid.Poke(320, 240, 0.1f);
    grid.SetVertexColor(0x80ffffff);
    grid.Step(&device);
    EXPECT_EQ(grid.current, 0);
    EXPECT_FLOAT_EQ(grid.U[10][10], -0.03f);
    EXPECT_FLOAT_EQ(grid.V[10][10], -0.03f);
    // A wave travels one cell per step: column 11 has moved, column 12 is still exactly zero. An
    // update that read neighbours already changed in the same step could carry it further.
    EXPECT_LT(grid.U[11][10], 0.0f);
    EXPECT_EQ(grid.U[12][10], 0.0f);
    v = BufferVertices(grid.vertexBuffers[0]);
    EXPECT_EQ(v[10 * 21 + 10].diffuse, 0x80ffffffu);
    // The uploaded u is the grid coordinate 10 / 20 plus the offset in U.
    EXPECT_FLOAT_EQ(v[10 * 21 + 10].u, 0.5f - 0.03f);
    // The buffer drawn in the previous frame is left alone.
    EXPECT_EQ(BufferVertices(grid.vertexBuffers[1])[10 * 21 + 10].diffuse, 0xffffffffu);

    // Many drops over many steps, the far edge included: always within +-0.03.
    for (int step = 0; step < 300; ++step) {
        // The ranges run past the 640 x 480 screen on purpose of the clamp: step 56 gives x = 672
        // and step 49 gives y = 517.
        if (step % 7 == 0) grid.Poke((step * 37) % 700, (step * 53) % 520, 0.1f);
        grid.Step(&device);
        for (int i = 0; i < 22; ++i) {
            for (int j = 0; j < 22; ++j) {
                ASSERT_LE(std::fabs(grid.U[i][j]), 0.03f) << step << " " << i << "," << j;
                ASSERT_LE(std::fabs(grid.V[i][j]), 0.03f) << step << " " << i << "," << j;
            }
        }
        // Column 21 lies past the last vertex column, 20, and must stay zero even when drops land
        // beside the far edge.
        ASSERT_EQ(grid.U[21][5], 0.0f);
    }
}

TEST_F(RippleFixture, CalmingMovesTowardZeroWithoutCrossingIt) {
    grid.Create(&device, 640, 480);
    // Column 0 takes no waves, so only the calming acts on it.
    grid.U[0][5] = 2.0e-5f;
    grid.V[0][5] = -2.0e-5f;
    grid.Step(&device);
    // One step takes 1.25e-5 off the magnitude, so 2.0e-5 becomes 0.75e-5. A second full step
    // would overshoot to -0.5e-5, which is why exact zero is expected after it.
    EXPECT_NEAR(grid.U[0][5], 0.75e-5f, 1e-9f);
    EXPECT_NEAR(grid.V[0][5], -0.75e-5f, 1e-9f);
    grid.Step(&device);
    EXPECT_EQ(grid.U[0][5], 0.0f);
    EXPECT_EQ(grid.V[0][5], 0.0f);
}

TEST_F(RippleFixture, DrawsTheCurrentBufferAndNothingWithoutBuffers) {
    grid.Create(&device, 640, 480);
    // One step makes buffer 1 current, so a Draw that always used buffer 0 would be noticed.
    grid.Step(&device);
    device.log.clear();
    grid.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_TRUE(device.draws[0].indexed);
    EXPECT_EQ(device.draws[0].streamBuffers[0], grid.vertexBuffers[1]);
    // 324 is 0x144 in decimal and 28 the vertex stride. The draw is a triangle list (4) over 441
    // vertices with 20 * 20 * 2 = 800 triangles.
    const std::vector<std::string> expected = {"SetVertexShader 324", "SetStreamSource 0 buffer 28",
                                               "SetIndices buffer 0", "DrawIndexedPrimitive 4 0 441 0 800"};
    EXPECT_EQ(device.Log({"CreateVertexBuffer", "CreateIndexBuffer", "SetStreamSource", "SetIndices", "SetVertexShader",
                          "DrawIndexedPrimitive"}),
              expected);

    // Buffers that cannot be made: no steps, no draw call.
    RecordingDevice failing;
    failing.failVertexBuffers = true;
    CWaterRippleGrid empty;
    empty.Create(&failing, 640, 480);
    EXPECT_FALSE(empty.HasBuffers());
    EXPECT_EQ(failing.LiveBuffers(), 0);
    empty.Poke(0, 0, 0.1f);
    empty.Step(&failing);
    // Without buffers Step leaves the current index alone instead of switching it.
    EXPECT_EQ(empty.current, 0);
    empty.Draw(&failing);
    EXPECT_TRUE(failing.draws.empty());
}
