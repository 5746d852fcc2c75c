/*
 * Turns a mesh file or raw triangles into a flat array of faces with precomputed planes, and
 * answers segment and sphere queries by scanning that array. Build copies positions and indices
 * out of the file's mesh and hands them to BuildFromTriangles, which makes the face records. Both
 * builders drop the old faces first, so a failed build leaves an empty mesh, on which the queries
 * report no hit. A query tests the cheap plane distance before it asks CollisionAngleSum whether
 * the point lies inside the triangle.
 */
#include "aquarium/collision_mesh.h"

#include <cmath>
#include <cstring>
#include <new>

#include "media/x_mesh.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A zero vector stays zero, so a degenerate face gets no direction.
D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
    float length = std::sqrt(Dot(v, v));
    if (!(length > 0.0f)) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return v / length;
}

// The angle between u and v; rounding can push the quotient past +-1.
float Angle(const D3DXVECTOR3& u, const D3DXVECTOR3& v, float lu, float lv) {
    // CollisionAngleSum returns before it gets here when a length is close to zero, so the divisor
    // is not zero.
    float c = Dot(u, v) / (lu * lv);
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    return std::acos(c);
}

}  // namespace

// Seen from the centre of an equilateral triangle the edges span 120 degrees each, 6.283 in all.
// On an edge, that edge spans pi and the other two add up to another pi. Outside, the largest
// angle equals the sum of the other two, so the total stays below 2 pi and shrinks with distance.
float CollisionAngleSum(const D3DXVECTOR3& q, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
    D3DXVECTOR3 va = a - q, vb = b - q, vc = c - q;
    float la = std::sqrt(Dot(va, va)), lb = std::sqrt(Dot(vb, vb)), lc = std::sqrt(Dot(vc, vc));
    // q on a corner belongs to the triangle. So does a q that rounding left
    // a hair off the corner: the angles there are only noise.
    float tiny = 1e-6f * (la + lb + lc);
    if (!(la > tiny) || !(lb > tiny) || !(lc > tiny)) return kTwoPi;
    return Angle(va, vb, la, lb) + Angle(vb, vc, lb, lc) + Angle(vc, va, lc, la);
}

CCollisionMesh::CCollisionMesh() : m_faces(nullptr), m_count(0) {}

CCollisionMesh::~CCollisionMesh() { Release(); }

void CCollisionMesh::Release() {
    delete[] m_faces;
    m_faces = nullptr;
    m_count = 0;
}

int CCollisionMesh::BuildFromTriangles(const D3DXVECTOR3* positions, DWORD vertexCount, const WORD* indices,
                                       DWORD faceCount) {
    Release();
    // No faces is valid input: null arrays are then accepted and the result is an empty mesh with
    // return value 1.
    if (faceCount > 0 && (!positions || !indices)) return 0;
    // Keeps faceCount * 3 from wrapping and lets the count fit the int member.
    if (faceCount > 0x7fffffffu / 3u) return 0;
    // Every index is checked before anything is allocated, so the fill loop below can read
    // positions without tests.
    for (DWORD i = 0; i < faceCount * 3; ++i) {
        if (indices[i] >= vertexCount) return 0;
    }
    CollisionFaceRecord* faces = nullptr;
    if (faceCount > 0) {
        faces = new (std::nothrow) CollisionFaceRecord[faceCount];
        if (!faces) return 0;
    }
    for (DWORD i = 0; i < faceCount; ++i) {
        CollisionFaceRecord& f = faces[i];
        f.a = positions[indices[3 * i]];
        f.b = positions[indices[3 * i + 1]];
        f.c = positions[indices[3 * i + 2]];
        // The winding decides the front: a (0,0,0), b (1,0,0), c (0,1,0) give edges (1,0,0) and
        // (-1,1,0) and the normal (0,0,1). A degenerate face gets a zero normal and d = 0, so
        // SegmentHit never sees it as crossed.
        f.n = Unit(Cross(f.b - f.a, f.c - f.b));
        f.d = -Dot(f.n, f.a);
    }
    m_faces = faces;
    m_count = (int)faceCount;
    return 1;
}

int CCollisionMesh::Build(IDirect3DDevice8* device, const char* path) {
    Release();
    // The mesh is used through this local object, so whatever is kept must be copied out before
    // the function returns.
    CXMesh x;
    if (!x.Load(device, path, nullptr, 1)) return 0;
    ID3DXMesh* mesh = x.GetMesh();
    if (!mesh) return 0;

    DWORD fvf = mesh->GetFVF();
    if ((fvf & D3DFVF_POSITION_MASK) == 0) return 0;
    // The file decides the layout: read with the mesh's own stride.
    UINT stride = D3DXGetFVFVertexSize(fvf);
    if (stride < 3 * sizeof(float)) return 0;
    DWORD faceCount = mesh->GetNumFaces();
    DWORD vertexCount = mesh->GetNumVertices();
    if (faceCount > 0x7fffffffu / 3u) return 0;
    bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    DWORD indexSize = wide ? 4 : 2;

    // Both buffers must hold what the counts promise.
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    bool sized = false;
    // Each successful Get call adds a reference, which is why both buffers are released below even
    // when only the first was obtained.
    if (SUCCEEDED(mesh->GetVertexBuffer(&vb)) && vb && SUCCEEDED(mesh->GetIndexBuffer(&ib)) && ib) {
        D3DVERTEXBUFFER_DESC vd;
        D3DINDEXBUFFER_DESC id;
        std::memset(&vd, 0, sizeof(vd));
        std::memset(&id, 0, sizeof(id));
        // The products are formed in 64 bits, so huge counts cannot wrap around and pass the size
        // test.
        sized = SUCCEEDED(vb->GetDesc(&vd)) && SUCCEEDED(ib->GetDesc(&id)) &&
                (unsigned long long)vd.Size >= (unsigned long long)vertexCount * stride &&
                (unsigned long long)id.Size >= (unsigned long long)faceCount * 3 * indexSize;
    }
    if (vb) vb->Release();
    if (ib) ib->Release();
    if (!sized) return 0;

    D3DXVECTOR3* positions = vertexCount ? new (std::nothrow) D3DXVECTOR3[vertexCount] : nullptr;
    WORD* indices = faceCount ? new (std::nothrow) WORD[faceCount * 3] : nullptr;
    // A null pointer means failure only where its count is nonzero; an empty mesh allocates
    // nothing.
    if ((vertexCount && !positions) || (faceCount && !indices)) {
        delete[] positions;
        delete[] indices;
        return 0;
    }

    int ok = 1;
    BYTE* vertexData = nullptr;
    BYTE* indexData = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertexData)) || !vertexData) {
        ok = 0;
    } else {
        for (DWORD i = 0; i < vertexCount; ++i) {
            float p[3];
            std::memcpy(p, vertexData + (size_t)i * stride, sizeof(p));
            positions[i] = D3DXVECTOR3(p[0], p[1], p[2]);
        }
        mesh->UnlockVertexBuffer();
    }
    if (ok) {
        if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indexData)) || !indexData) {
            ok = 0;
        } else {
            // A bad index ends the loop through ok instead of a return, so the buffer is still
            // unlocked and the arrays are still freed.
            for (DWORD i = 0; i < faceCount * 3 && ok; ++i) {
                DWORD index;
                if (wide) {
                    std::memcpy(&index, indexData + (size_t)i * 4, 4);
                } else {
                    WORD w;
                    std::memcpy(&w, indexData + (size_t)i * 2, 2);
                    index = w;
                }
                if (index >= vertexCount) ok = 0;
                else indices[i] = (WORD)index;
            }
            mesh->UnlockIndexBuffer();
        }
    }
    if (ok) ok = BuildFromTriangles(positions, vertexCount, indices, faceCount);
    delete[] positions;
    delete[] indices;
    return ok;
}

int CCollisionMesh::SegmentHit(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, D3DXVECTOR3* outPoint,
                               D3DXVECTOR3* outNormal, float* outDistance) const {
    D3DXVECTOR3 dir = Unit(p1 - p0);
    float best = 9999.0f;
    int result = 0;
    for (int i = 0; i < m_count; ++i) {
        const CollisionFaceRecord& f = m_faces[i];
        float s0 = Dot(f.n, p0) + f.d;
        float s1 = Dot(f.n, p1) + f.d;
        // Starting on the plane does not count but ending on it does, so a path cut into steps
        // that meet on the plane is hit once. When p0 equals p1 both distances are equal and the
        // face is skipped.
        if (!(s0 > 0.0f && s1 <= 0.0f)) continue;
        float den = Dot(f.n, dir);
        if (den == 0.0f) continue;
        // Solves n.(p0 + dir * t) + d = 0. With the plane z = 0 facing +z, p0 (0,0,2) and p1
        // (0,0,-1), s0 is 2, den is -1 and t is 2.
        float t = -s0 / den;
        if (!(t <= best)) continue;
        D3DXVECTOR3 q = p0 + dir * t;
        if (CollisionAngleSum(q, f.a, f.b, f.c) >= kCollisionInsideAngle) {
            if (outPoint) *outPoint = q;
            if (outNormal) *outNormal = f.n;
            best = t;
            result = 1;
        }
    }
    // The distance is written on a miss too, while the point and the normal are then left as they
    // were.
    if (outDistance) *outDistance = best;
    return result;
}

int CCollisionMesh::SphereHit(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* outPoint,
                              D3DXVECTOR3* outDirection, float* outDistance) const {
    int result = 0;
    float r2 = radius * radius;
    for (int i = 0; i < m_count; ++i) {
        const CollisionFaceRecord& f = m_faces[i];
        float t = Dot(f.n, centre - f.a);
        // Faces seen from behind have a negative t and are skipped. A centre 0.3 in front with
        // radius 0.5 passes, and q is the foot of the perpendicular on the plane.
        if (!(t >= 0.0f && t <= radius)) continue;
        D3DXVECTOR3 q = centre - f.n * t;
        if (CollisionAngleSum(q, f.a, f.b, f.c) >= kCollisionInsideAngle) {
            if (outDistance) *outDistance = t;
            if (outDirection) *outDirection = f.n;
            if (outPoint) *outPoint = q;
            result = 1;
            continue;
        }
        const D3DXVECTOR3* corners[3] = {&f.a, &f.b, &f.c};
        for (int k = 0; k < 3; ++k) {
            const D3DXVECTOR3& u = *corners[k];
            const D3DXVECTOR3& v = *corners[(k + 1) % 3];
            D3DXVECTOR3 e = v - u;
            float e2 = Dot(e, e);
            if (!(e2 > 0.0f)) continue;  // a collapsed edge has no points between its ends
            // Projects the centre on the edge's line: u (0,0,0), v (2,0,0) and centre (1,0.5,0)
            // give s = 2 / 4 = 0.5. s is not limited to 0..1; the box test below rejects points
            // past the ends.
            float s = Dot(centre - u, e) / e2;
            D3DXVECTOR3 p = u + e * s;
            bool within = p.x >= std::fmin(u.x, v.x) && p.x <= std::fmax(u.x, v.x) && p.y >= std::fmin(u.y, v.y) &&
                          p.y <= std::fmax(u.y, v.y) && p.z >= std::fmin(u.z, v.z) && p.z <= std::fmax(u.z, v.z);
            if (!within) continue;
            D3DXVECTOR3 off = centre - p;
            float d2 = Dot(off, off);
            if (d2 > r2) continue;
            if (outDistance) *outDistance = std::sqrt(d2);
            // A centre exactly on the edge has no direction and yields a zero vector.
            if (outDirection) *outDirection = Unit(off);
            if (outPoint) *outPoint = p;
            result = 1;
            // Edges are tried in the order ab, bc, ca, and the first one that touches ends the
            // search for this face.
            break;
        }
    }
    return result;
}
