// A triangle soup with face normals read from a DirectX .x file: the rock
// hulls that keep creatures out of the rocks, the placement tops of the rocks
// and the tank ground. Answers segment and sphere queries in the mesh's own
// model space; callers take their points into that space first.
#pragma once

#include "platform/d3dx8.h"

// One face (13 floats): the corners in file order, the unit normal
// n = normalise((b - a) x (c - b)) and the offset d = -n.a, so n.p + d is the
// signed distance of p from the face's plane (positive in front).
struct CollisionFaceRecord {
    D3DXVECTOR3 a, b, c;
    D3DXVECTOR3 n;
    float d;
};

static_assert(sizeof(CollisionFaceRecord) == 13 * sizeof(float), "a face is 13 floats");

// Inside test of the queries: the angles a point q sees the three edges under
// sum to 2 pi when q lies in the triangle (6.22 rad or more counts). A corner
// at q itself (a zero-length direction, or one a millionth of the
// distances to the corners) counts as inside.
float CollisionAngleSum(const D3DXVECTOR3& q, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);
constexpr float kCollisionInsideAngle = 6.22f;

class CCollisionMesh {
public:
    CCollisionMesh();
    ~CCollisionMesh();

    // Loads the .x file (CXMesh, no textures, 1 mip level) and keeps its
    // triangles, faces in file order. Frees what was built before. 0 when the
    // file cannot be read as a mesh, its vertices carry no position, an index
    // reaches past the vertex count, or memory runs out (nothing is kept).
    int Build(IDirect3DDevice8* device, const char* path);
    // Builds from positions and 3 indices per face, as Build does after
    // reading the file. 0 on an index past the vertex count.
    int BuildFromTriangles(const D3DXVECTOR3* positions, DWORD vertexCount, const WORD* indices, DWORD faceCount);
    void Release();

    // 1 when the segment p0 -> p1 enters some face from its front (starts in
    // front of the face's plane, ends on or behind it) inside the triangle;
    // the nearest crossing wins (a later face at an equal distance replaces an
    // earlier one). Outputs: crossing point, face normal, distance from p0
    // along the segment (9999 when nothing was hit). Null outputs are skipped.
    int SegmentHit(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, D3DXVECTOR3* outPoint, D3DXVECTOR3* outNormal,
                   float* outDistance) const;
    // 1 when the sphere, centred in front of a face within the radius,
    // touches the face or one of its edges. Every touching face overwrites
    // the outputs (so they describe the last one): the touch point, the
    // direction from it to the centre (the face normal for a face touch) and
    // the distance from the centre. Null outputs are skipped.
    int SphereHit(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* outPoint, D3DXVECTOR3* outDirection,
                  float* outDistance) const;

    int GetFaceCount() const { return m_count; }
    const CollisionFaceRecord* GetFace(int i) const { return (i >= 0 && i < m_count) ? &m_faces[i] : nullptr; }

private:
    CCollisionMesh(const CCollisionMesh&) = delete;
    CCollisionMesh& operator=(const CCollisionMesh&) = delete;

    CollisionFaceRecord* m_faces;
    int m_count;
};
