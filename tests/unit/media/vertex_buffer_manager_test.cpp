// The vertex-buffer manager: handles that survive release and restore, and
// failed creations sharing the empty handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/vertex_buffer_manager.h"
#include "tests/support/media3d_fake_device.h"

namespace {

TEST(VertexBufferManager, HandlesSurviveReleaseAndRestore) {
    RecordingDevice device;
    {
        CVertexBufferManager manager;
        IDirect3DVertexBuffer8** a = manager.Create(&device, 96, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED);
        IDirect3DVertexBuffer8** b = manager.Create(&device, 72, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_MANAGED);
        ASSERT_TRUE(*a && *b);
        EXPECT_NE(a, b);

        manager.ReleaseAll();
        EXPECT_EQ(*a, nullptr);
        EXPECT_EQ(*b, nullptr);
        EXPECT_EQ(device.LiveBuffers(), 0);

        device.ClearRecords();
        ASSERT_EQ(manager.RestoreAll(&device), 1);
        ASSERT_TRUE(*a && *b);
        // Newest first, each with its own parameters.
        std::vector<std::string> expected = {"CreateVertexBuffer 72 8 338 1", "CreateVertexBuffer 96 8 274 1"};
        EXPECT_EQ(Media3dCalls(device), expected);
        D3DVERTEXBUFFER_DESC desc;
        (*a)->GetDesc(&desc);
        EXPECT_EQ(desc.Size, 96u);
        EXPECT_EQ(desc.FVF, 0x112u);

        // A failed restore stops at the newest record; the older stays empty.
        manager.ReleaseAll();
        device.failBufferAfter = device.buffersCreated;
        EXPECT_EQ(manager.RestoreAll(&device), 0);
        EXPECT_EQ(*a, nullptr);
        EXPECT_EQ(*b, nullptr);
        EXPECT_EQ(manager.RestoreAll(nullptr), 0);
        device.failBufferAfter = -1;
        ASSERT_EQ(manager.RestoreAll(&device), 1);

        // Remove of an unknown buffer changes nothing; of a known one frees it.
        manager.Remove(nullptr);
        IDirect3DVertexBuffer8* stranger = nullptr;
        device.CreateVertexBuffer(8, 0, 0x2, D3DPOOL_MANAGED, &stranger);
        manager.Remove(stranger);
        EXPECT_EQ(device.LiveBuffers(), 3);
        stranger->Release();
        manager.Remove(*b);
        EXPECT_EQ(device.LiveBuffers(), 1);
        manager.ReleaseAll();
        ASSERT_EQ(manager.RestoreAll(&device), 1);
        EXPECT_EQ(device.LiveBuffers(), 1);
        EXPECT_NE(*a, nullptr);
    }
    EXPECT_EQ(device.LiveBuffers(), 0);
}

TEST(VertexBufferManager, FailedCreationsShareTheEmptyHandle) {
    RecordingDevice device;
    device.failBufferAfter = 0;
    CVertexBufferManager manager;
    IDirect3DVertexBuffer8** a = manager.Create(&device, 96, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED);
    IDirect3DVertexBuffer8** b = manager.Create(nullptr, 96, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED);
    EXPECT_EQ(a, &g_emptyVertexBuffer.buffer);
    EXPECT_EQ(b, a);
    EXPECT_EQ(*a, nullptr);
    EXPECT_EQ(manager.CreateBuffer(&device, 4, 0, 0x2, D3DPOOL_MANAGED), nullptr);
    // Nothing was kept: a restore creates nothing.
    device.failBufferAfter = -1;
    device.ClearRecords();
    EXPECT_EQ(manager.RestoreAll(&device), 1);
    EXPECT_TRUE(Media3dCalls(device).empty());
    manager.FreeAll();
    manager.FreeAll();
}

}  // namespace
