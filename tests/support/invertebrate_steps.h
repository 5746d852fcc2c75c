// Helpers for stepping the invertebrate groups without a device: their
// creatures, vector checks, restored records and collision meshes to meet.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "aquarium/collision_mesh.h"
#include "aquarium/creatures/invertebrate_species.h"

namespace invert_test {

inline const float kDeg = 0.017453292f;

inline CInvertebrate* At(CSpecies& group, int i) { return static_cast<CInvertebrate*>(group.GetCreature(i)); }

inline float Len(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline bool Finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A restored record: state 2 with the given orientation (scaled) and position.
inline StoredFishRecord Restored(int species, const D3DXMATRIX& rotation, D3DXVECTOR3 p) {
    StoredFishRecord r;
    r.InitNew(species, 2);
    r.health = 1000;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.world[i][j] = rotation.m[i][j];
    r.world[3][0] = p.x;
    r.world[3][1] = p.y;
    r.world[3][2] = p.z;
    r.world[3][3] = 1.0f;
    return r;
}

// A closed cube centred on c with half-edge e, faces outward.
inline void BuildCube(CCollisionMesh* mesh, D3DXVECTOR3 c, float e) {
    std::vector<D3DXVECTOR3> v;
    std::vector<WORD> idx;
    for (int k = 0; k < 3; ++k) {
        for (int s = -1; s <= 1; s += 2) {
            D3DXVECTOR3 n(0, 0, 0), u(0, 0, 0), w(0, 0, 0);
            (&n.x)[k] = (float)s;
            (&u.x)[(k + 1) % 3] = e;
            (&w.x)[(k + 2) % 3] = e;
            D3DXVECTOR3 cross;
            D3DXVec3Cross(&cross, &u, &w);
            if (D3DXVec3Dot(&cross, &n) > 0) std::swap(u, w);  // u x w must point inward
            D3DXVECTOR3 f = c + n * e;
            WORD base = (WORD)v.size();
            v.push_back(f - u - w);
            v.push_back(f - u + w);
            v.push_back(f + u + w);
            v.push_back(f + u - w);
            WORD t[6] = {0, 1, 2, 0, 2, 3};
            for (WORD i : t) idx.push_back((WORD)(base + i));
        }
    }
    ASSERT_EQ(mesh->BuildFromTriangles(v.data(), (DWORD)v.size(), idx.data(), (DWORD)idx.size() / 3), 1);
}

// A flat floor at height y over x, z in -3..3, facing up.
inline void BuildFloor(CCollisionMesh* mesh, float y) {
    D3DXVECTOR3 v[4] = {{-3, y, -3}, {-3, y, 3}, {3, y, 3}, {3, y, -3}};
    WORD idx[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(mesh->BuildFromTriangles(v, 4, idx, 2), 1);
    ASSERT_GT(mesh->GetFace(0)->n.y, 0.99f);
}


}  // namespace invert_test
