// One fish group loaded from the sample bodies on a recording device, with
// fish placed by hand and stepped as the tank steps them.
#pragma once

#include <gtest/gtest.h>

#include "aquarium/creatures/fish_species.h"
#include "media/transform.h"
#include "platform/d3dx8.h"
#include "tests/support/fish_test_groups.h"
#include "tests/support/recording_device.h"

template <class T>
struct FishTestGroup {
    RecordingDevice device;
    FishTestCaches caches;
    T group;
    FishTestGroup() {
        BuildTrigTables();
        loaded = caches.Load(&group, &device);
    }
    // One fish at (x, y, z) facing along its heading (radians from +z toward +x).
    CFish* Add(float x, float y, float z, float heading = 0.0f) {
        D3DXMATRIX m;
        D3DXMatrixRotationY(&m, heading);
        m._41 = x;
        m._42 = y;
        m._43 = z;
        EXPECT_EQ(group.AddWithMatrix(m, nullptr), 1);
        return group.GetFish(group.GetCount() - 1);
    }
    void Step() {
        group.UpdateAll(0);
        group.KeepInBounds();
    }
    int loaded = 0;
};

// One degree in radians.
const float kFishTestDegree = 0.0174532924f;

inline float FishTestDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}
