// Collision meshes: faces built from .x files in file order, and the segment
// and sphere queries on a unit box, on small hand-made triangles and on the
// generated rock hulls and tank ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aquarium/collision_mesh.h"
#include "tests/support/world_fixture.h"

namespace {

const D3DXVECTOR3 kBoxCorners[8] = {
    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},
};
// Outward faces: (b - a) x (c - b) points out of the box. Top first.
const WORD kBoxFaces[36] = {3, 6, 2, 3, 7, 6, 0, 1, 5, 0, 5, 4, 0, 2, 1, 0, 3, 2,
                            4, 5, 6, 4, 6, 7, 0, 7, 3, 0, 4, 7, 1, 2, 6, 1, 6, 5};

// The unit box as a text .x file, with or without normals and texture coordinates.
std::string BoxXFile(bool withNormalsAndUvs) {
    std::string s = "xof 0303txt 0032\nMesh box {\n 8;\n";
    for (int i = 0; i < 8; ++i) {
        char line[96];
        std::snprintf(line, sizeof(line), " %.1f;%.1f;%.1f;%s\n", kBoxCorners[i].x, kBoxCorners[i].y,
                      kBoxCorners[i].z, i == 7 ? ";" : ",");
        s += line;
    }
    auto faces = [&]() {
        std::string f = " 12;\n";
        for (int i = 0; i < 12; ++i) {
            f += " 3;" + std::to_string(kBoxFaces[3 * i]) + "," + std::to_string(kBoxFaces[3 * i + 1]) + "," +
                 std::to_string(kBoxFaces[3 * i + 2]) + ";" + (i == 11 ? ";" : ",") + "\n";
        }
        return f;
    };
    s += faces();
    if (withNormalsAndUvs) {
        s += " MeshNormals {\n 8;\n";
        for (int i = 0; i < 8; ++i) {
            char line[96];
            float k = 0.57735f;
            std::snprintf(line, sizeof(line), " %.5f;%.5f;%.5f;%s\n", kBoxCorners[i].x * 2 * k,
                          kBoxCorners[i].y * 2 * k, kBoxCorners[i].z * 2 * k, i == 7 ? ";" : ",");
            s += line;
        }
        s += faces() + " }\n MeshTextureCoords {\n 8;\n";
        for (int i = 0; i < 8; ++i) s += std::string(" 0.5;0.5;") + (i == 7 ? ";" : ",") + "\n";
        s += " }\n";
    }
    s += "}\n";
    return s;
}

class WorldCollision : public ::testing::Test {
protected:
    void BuildBox(CCollisionMesh* mesh, bool full) {
        std::string path = temp.Write(full ? "box_full.x" : "box_plain.x", BoxXFile(full));
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(mesh->Build(&device, path.c_str()), 1);
    }
    RecordingDevice device;
    TempFolder temp{"collision"};
};

// One up-facing triangle in the y = 0 plane: a (0, 0, 0), b (0, 0, 1), c (1, 0, 0).
void BuildFloorTriangle(CCollisionMesh* mesh) {
    const D3DXVECTOR3 p[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const WORD i[3] = {0, 1, 2};
    ASSERT_EQ(mesh->BuildFromTriangles(p, 3, i, 1), 1);
}

bool Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float e = 1e-5f) {
    return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e;
}

TEST_F(WorldCollision, BoxFacesKeepFileOrderWithUnitOutwardNormals) {
    CCollisionMesh plain, full;
    BuildBox(&plain, false);
    BuildBox(&full, true);
    ASSERT_EQ(plain.GetFaceCount(), 12);
    ASSERT_EQ(full.GetFaceCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const CollisionFaceRecord* f = plain.GetFace(i);
        EXPECT_TRUE(Near(f->a, kBoxCorners[kBoxFaces[3 * i]])) << i;
        EXPECT_TRUE(Near(f->b, kBoxCorners[kBoxFaces[3 * i + 1]])) << i;
        EXPECT_TRUE(Near(f->c, kBoxCorners[kBoxFaces[3 * i + 2]])) << i;
        EXPECT_NEAR(D3DXVec3Length(&f->n), 1.0f, 1e-6f);
        D3DXVECTOR3 centre = (f->a + f->b + f->c) / 3.0f;
        EXPECT_GT(D3DXVec3Dot(&f->n, &centre), 0.0f) << "face " << i << " faces inward";
        // Every face of a unit box is 0.5 from the centre.
        EXPECT_NEAR(f->d, -0.5f, 1e-6f);
        // The mesh's own stride decides where the positions are.
        const CollisionFaceRecord* g = full.GetFace(i);
        EXPECT_TRUE(Near(f->a, g->a) && Near(f->b, g->b) && Near(f->c, g->c) && Near(f->n, g->n)) << i;
    }
    EXPECT_TRUE(Near(plain.GetFace(0)->n, D3DXVECTOR3(0, 1, 0)));
    plain.Release();
    EXPECT_EQ(plain.GetFaceCount(), 0);
    EXPECT_EQ(plain.GetFace(0), nullptr);
}

TEST_F(WorldCollision, BoxSegmentQueries) {
    CCollisionMesh box;
    BuildBox(&box, true);
    struct Case {
        D3DXVECTOR3 p0, p1;
        int hit;
        D3DXVECTOR3 point, normal;
        float distance;
    } cases[] = {
        // Down onto the top.
        {{0.1f, 2, 0.2f}, {0.1f, 0, 0.2f}, 1, {0.1f, 0.5f, 0.2f}, {0, 1, 0}, 1.5f},
        // Right through the box: only the entry face counts.
        {{2, 0.1f, 0.2f}, {-2, 0.1f, 0.2f}, 1, {0.5f, 0.1f, 0.2f}, {1, 0, 0}, 1.5f},
        // Ending exactly on the surface counts as reaching it.
        {{0.1f, 2, 0.2f}, {0.1f, 0.5f, 0.2f}, 1, {0.1f, 0.5f, 0.2f}, {0, 1, 0}, 1.5f},
        // From inside out: starts behind every face.
        {{0, 0, 0}, {0, 2, 0}, 0, {}, {}, 9999.0f},
        // Wholly in front of the top.
        {{0, 2, 0}, {0, 1, 0}, 0, {}, {}, 9999.0f},
        // Beside the box, crossing the plane of the top outside its triangles.
        {{1.5f, 2, 0}, {1.5f, 0, 0}, 0, {}, {}, 9999.0f},
        // Level, just above the top: crosses side planes only outside their faces.
        {{-2, 0.6f, 0}, {2, 0.6f, 0}, 0, {}, {}, 9999.0f},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 point(7, 7, 7), normal(7, 7, 7);
        float distance = -1;
        EXPECT_EQ(box.SegmentHit(c.p0, c.p1, &point, &normal, &distance), c.hit)
            << c.p0.x << "," << c.p0.y << "," << c.p0.z;
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        if (c.hit) {
            EXPECT_TRUE(Near(point, c.point)) << point.x << "," << point.y << "," << point.z;
            EXPECT_TRUE(Near(normal, c.normal));
        } else {
            EXPECT_TRUE(Near(point, D3DXVECTOR3(7, 7, 7)));  // untouched
        }
    }
    // Outputs are optional.
    EXPECT_EQ(box.SegmentHit(D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 0, 0), nullptr, nullptr, nullptr), 1);
}

TEST_F(WorldCollision, NearestCrossingWinsAndTiesGoToTheLaterFace) {
    // Two up-facing floors at y 1 and y 0, in both orders.
    const D3DXVECTOR3 p[6] = {{-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}};
    const WORD upperFirst[6] = {0, 1, 2, 3, 4, 5}, lowerFirst[6] = {3, 4, 5, 0, 1, 2};
    for (const WORD* order : {upperFirst, lowerFirst}) {
        CCollisionMesh floors;
        ASSERT_EQ(floors.BuildFromTriangles(p, 6, order, 2), 1);
        D3DXVECTOR3 point;
        float distance;
        ASSERT_EQ(floors.SegmentHit(D3DXVECTOR3(-0.5f, 3, -0.5f), D3DXVECTOR3(-0.5f, -1, -0.5f), &point, nullptr,
                                    &distance),
                  1);
        EXPECT_NEAR(point.y, 1.0f, 1e-6f);
        EXPECT_NEAR(distance, 2.0f, 1e-6f);
    }
    // A roof ridge along z at (0, 1): a segment straight down meets both
    // slopes at the same distance; the later face gives the normal.
    const D3DXVECTOR3 r[6] = {{-1, 0, -1}, {0, 1, 1}, {0, 1, -1}, {0, 1, -1}, {0, 1, 1}, {1, 0, -1}};
    const WORD leftFirst[6] = {0, 1, 2, 3, 4, 5}, rightFirst[6] = {3, 4, 5, 0, 1, 2};
    CCollisionMesh roof;
    ASSERT_EQ(roof.BuildFromTriangles(r, 6, leftFirst, 2), 1);
    ASSERT_LT(roof.GetFace(0)->n.x, 0.0f);
    ASSERT_GT(roof.GetFace(1)->n.x, 0.0f);
    D3DXVECTOR3 normal;
    ASSERT_EQ(roof.SegmentHit(D3DXVECTOR3(0, 3, 0), D3DXVECTOR3(0, -1, 0), nullptr, &normal, nullptr), 1);
    EXPECT_GT(normal.x, 0.0f);
    ASSERT_EQ(roof.BuildFromTriangles(r, 6, rightFirst, 2), 1);
    ASSERT_EQ(roof.SegmentHit(D3DXVECTOR3(0, 3, 0), D3DXVECTOR3(0, -1, 0), nullptr, &normal, nullptr), 1);
    EXPECT_LT(normal.x, 0.0f);
}

TEST(WorldCollisionAngles, EdgesAndCornersCountAsInsideWithoutNaN) {
    const D3DXVECTOR3 a(0.1f, 0.3f, -0.7f), b(0.37f, 0.31f, 0.9f), c(-0.83f, 0.29f, 0.13f);
    for (int i = 0; i <= 200; ++i) {
        float s = i / 200.0f;
        for (const D3DXVECTOR3& q : {a + (b - a) * s, b + (c - b) * s, c + (a - c) * s}) {
            float sum = CollisionAngleSum(q, a, b, c);
            ASSERT_TRUE(std::isfinite(sum)) << s;
            EXPECT_GE(sum, kCollisionInsideAngle) << s;
        }
    }
    EXPECT_GE(CollisionAngleSum(a, a, b, c), kCollisionInsideAngle);
    EXPECT_LT(CollisionAngleSum(D3DXVECTOR3(3, 0.3f, 3), a, b, c), 2.0f);

    // A segment straight down onto a corner hits.
    CCollisionMesh tri;
    BuildFloorTriangle(&tri);
    D3DXVECTOR3 point;
    EXPECT_EQ(tri.SegmentHit(D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, -1, 0), &point, nullptr, nullptr), 1);
    EXPECT_TRUE(Near(point, D3DXVECTOR3(0, 0, 0)));
    EXPECT_EQ(tri.SegmentHit(D3DXVECTOR3(1, 2, 0), D3DXVECTOR3(1, -1, 0), nullptr, nullptr, nullptr), 1);
}

TEST(WorldCollisionSphere, FaceEdgeAndCornerCases) {
    CCollisionMesh tri;
    BuildFloorTriangle(&tri);
    struct Case {
        D3DXVECTOR3 centre;
        float radius;
        int hit;
        D3DXVECTOR3 point, direction;
        float distance;
    } cases[] = {
        {{0.2f, 0.3f, 0.2f}, 0.5f, 1, {0.2f, 0, 0.2f}, {0, 1, 0}, 0.3f},      // over the face
        {{0.2f, 0.5f, 0.2f}, 0.5f, 1, {0.2f, 0, 0.2f}, {0, 1, 0}, 0.5f},      // exactly at the radius
        {{0.2f, 0.0f, 0.2f}, 0.5f, 1, {0.2f, 0, 0.2f}, {0, 1, 0}, 0.0f},      // centre on the face
        {{0.2f, -0.1f, 0.2f}, 0.5f, 0, {}, {}, 0},                           // behind the face
        {{0.2f, 0.6f, 0.2f}, 0.5f, 0, {}, {}, 0},                            // too far in front
        {{-0.2f, 0.1f, 0.5f}, 0.3f, 1, {0, 0, 0.5f}, {-0.894427f, 0.447214f, 0}, 0.223607f},  // edge a-b
        {{-0.2f, 0.1f, 0.5f}, 0.2f, 0, {}, {}, 0},                           // edge out of reach
        {{-0.2f, 0.1f, -0.2f}, 0.35f, 0, {}, {}, 0},                         // only the corner in reach
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 point(7, 7, 7), direction(7, 7, 7);
        float distance = 7;
        EXPECT_EQ(tri.SphereHit(c.centre, c.radius, &point, &direction, &distance), c.hit)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
        if (!c.hit) continue;
        EXPECT_TRUE(Near(point, c.point)) << point.x << "," << point.y << "," << point.z;
        EXPECT_TRUE(Near(direction, c.direction)) << direction.x << "," << direction.y << "," << direction.z;
        EXPECT_NEAR(distance, c.distance, 1e-5f);
    }
}

TEST_F(WorldCollision, BoxSphereQueriesReportTheLastTouchingFace) {
    CCollisionMesh box;
    BuildBox(&box, false);
    // Over the top, away from its diagonal and the rim: the top's two
    // triangles both touch (one by its face, one by the diagonal edge); the
    // later one (face 1, the diagonal) is reported.
    D3DXVECTOR3 point, direction;
    float distance;
    ASSERT_EQ(box.SphereHit(D3DXVECTOR3(0.3f, 0.8f, -0.1f), 0.35f, &point, &direction, &distance), 1);
    EXPECT_TRUE(Near(point, D3DXVECTOR3(0.3f, 0.5f, -0.1f)));
    EXPECT_NEAR(distance, 0.3f, 1e-5f);
    ASSERT_EQ(box.SphereHit(D3DXVECTOR3(0.3f, 0.8f, -0.1f), 0.5f, &point, &direction, &distance), 1);
    EXPECT_TRUE(Near(point, D3DXVECTOR3(0.1f, 0.5f, 0.1f))) << point.x << "," << point.y << "," << point.z;
    // Well clear of the box, and inside it (behind every face within reach).
    EXPECT_EQ(box.SphereHit(D3DXVECTOR3(0, 2, 0), 0.5f, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(box.SphereHit(D3DXVECTOR3(0, 0, 0), 0.1f, nullptr, nullptr, nullptr), 0);
    // Beyond a vertical edge, only that edge in reach.
    ASSERT_EQ(box.SphereHit(D3DXVECTOR3(0.7f, 0.1f, 0.7f), 0.3f, &point, &direction, &distance), 1);
    EXPECT_TRUE(Near(point, D3DXVECTOR3(0.5f, 0.1f, 0.5f)));
    EXPECT_NEAR(distance, std::sqrt(0.08f), 1e-5f);
}

TEST_F(WorldCollision, BadInputFailsCleanly) {
    CCollisionMesh mesh;
    std::string folder = temp.Path();
    EXPECT_EQ(mesh.Build(&device, (folder + "missing.x").c_str()), 0);
    EXPECT_EQ(mesh.Build(&device, nullptr), 0);
    ASSERT_FALSE(temp.Write("cut.x", BoxXFile(false).substr(0, 120)).empty());
    EXPECT_EQ(mesh.Build(&device, (folder + "cut.x").c_str()), 0);
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    // An index past the vertex count keeps nothing, from a file or not.
    std::string forged = BoxXFile(false);
    forged.replace(forged.find(" 3;3,6,2;"), 9, " 3;3,6,8;");
    ASSERT_FALSE(temp.Write("forged.x", forged).empty());
    EXPECT_EQ(mesh.Build(&device, (folder + "forged.x").c_str()), 0);
    const D3DXVECTOR3 p[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const WORD bad[3] = {0, 1, 3};
    EXPECT_EQ(mesh.BuildFromTriangles(p, 3, bad, 1), 0);
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    // An empty hull answers every query with 0.
    EXPECT_EQ(mesh.SegmentHit(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, -1, 0), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(mesh.SphereHit(D3DXVECTOR3(0, 0, 0), 1.0f, nullptr, nullptr, nullptr), 0);
}

// The generated hulls: closed and outward (a segment from far above and from
// far beside enters through a front face), small enough for per-frame use.
TEST_F(WorldCollision, GeneratedRockHullsAndGround) {
    const std::string data = WorldDataFolder();
    for (int n = 1; n <= 3; ++n) {
        for (const char* prefix : {"hli", "ali"}) {
            char name[32];
            std::snprintf(name, sizeof(name), "rock\\%s0%d.x", prefix, n);
            CCollisionMesh hull;
            ASSERT_EQ(hull.Build(&device, (data + name).c_str()), 1) << name;
            ASSERT_GT(hull.GetFaceCount(), 0) << name;
            D3DXVECTOR3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
            for (int i = 0; i < hull.GetFaceCount(); ++i) {
                const CollisionFaceRecord* f = hull.GetFace(i);
                for (const D3DXVECTOR3* v : {&f->a, &f->b, &f->c}) {
                    D3DXVec3Minimize(&lo, &lo, v);
                    D3DXVec3Maximize(&hi, &hi, v);
                }
            }
            D3DXVECTOR3 mid = (lo + hi) * 0.5f;
            // Straight down through the most upward face, and (for the
            // closed hulls) sideways through the face most toward +x.
            int up = 0, side = 0;
            for (int i = 1; i < hull.GetFaceCount(); ++i) {
                if (hull.GetFace(i)->n.y > hull.GetFace(up)->n.y) up = i;
                if (hull.GetFace(i)->n.x > hull.GetFace(side)->n.x) side = i;
            }
            const CollisionFaceRecord* f = hull.GetFace(up);
            D3DXVECTOR3 c = (f->a + f->b + f->c) / 3.0f;
            D3DXVECTOR3 point, normal;
            float distance;
            ASSERT_EQ(hull.SegmentHit(D3DXVECTOR3(c.x, hi.y + 1, c.z), D3DXVECTOR3(c.x, lo.y - 1, c.z), &point, &normal,
                                      &distance),
                      1)
                << name;
            EXPECT_GT(normal.y, 0.0f) << name;
            EXPECT_NEAR(distance, hi.y + 1 - point.y, 1e-4f);
            // A small sphere resting on that point touches the hull.
            EXPECT_EQ(hull.SphereHit(point + normal * 0.01f, 0.02f, nullptr, nullptr, nullptr), 1) << name;
            EXPECT_EQ(hull.SphereHit(D3DXVECTOR3(mid.x, hi.y + 1, mid.z), 0.5f, nullptr, nullptr, nullptr), 0);
            if (prefix[0] == 'h') {
                EXPECT_LE(hull.GetFaceCount(), 200) << name;
                const CollisionFaceRecord* g = hull.GetFace(side);
                D3DXVECTOR3 e = (g->a + g->b + g->c) / 3.0f;
                EXPECT_EQ(hull.SegmentHit(D3DXVECTOR3(hi.x + 1, e.y, e.z), D3DXVECTOR3(lo.x - 1, e.y, e.z), nullptr,
                                          &normal, nullptr),
                          1)
                    << name;
                EXPECT_GT(normal.x, 0.0f) << name;
            }
        }
    }
    // The ground: wherever a sea slug can be (model x +-0.3, z 0 .. 0.29),
    // straight down meets the floor between y -0.375 and -0.30.
    CCollisionMesh ground;
    ASSERT_EQ(ground.Build(&device, (data + "aqua\\ground.x").c_str()), 1);
    for (float x : {-0.29f, -0.1f, 0.0f, 0.17f, 0.29f}) {
        for (float z : {0.0f, 0.1f, 0.28f}) {
            D3DXVECTOR3 point;
            ASSERT_EQ(ground.SegmentHit(D3DXVECTOR3(x, 5, z), D3DXVECTOR3(x, -5, z), &point, nullptr, nullptr), 1)
                << x << "," << z;
            EXPECT_GE(point.y, -0.375f);
            EXPECT_LE(point.y, -0.30f);
        }
    }
}

}  // namespace
