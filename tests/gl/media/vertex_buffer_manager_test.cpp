// A managed vertex buffer drawn on a real device: its handle stays valid
// across a device reset, and the restored buffer draws once refilled.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/mesh_vertex.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3d8.h"
#include "tests/support/media3d_draw.h"
#include "tests/support/media3d_samples.h"

namespace {

TEST_F(Media3dDraw, ManagedVertexBufferHandleStaysValid) {
    IDirect3DVertexBuffer8** handle =
        buffers.Create(device, 4 * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, MESHVERTEX_FVF, D3DPOOL_MANAGED);
    ASSERT_NE(*handle, nullptr);
    D3DMATERIAL8 red = Media3dMaterial(1, 0, 0);
    auto fill = [&] {
        std::vector<MeshVertex> quad = Media3dQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
        BYTE* data = nullptr;
        ASSERT_EQ((*handle)->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, quad.data(), 4 * sizeof(MeshVertex));
        (*handle)->Unlock();
    };
    auto draw = [&] {
        Prepare();
        device->SetMaterial(&red);
        device->SetTexture(0, nullptr);
        device->SetVertexShader(MESHVERTEX_FVF);
        device->SetStreamSource(0, *handle, sizeof(MeshVertex));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    };
    fill();
    draw();
    EXPECT_EQ(Pixel(0.0f, 0.0f), kRed);
    Finish();

    IDirect3DVertexBuffer8** before = handle;
    SimulateDeviceLoss();
    EXPECT_EQ(handle, before);
    ASSERT_NE(*handle, nullptr);
    // Restored buffers are empty; the owner writes its vertices again.
    fill();
    draw();
    EXPECT_EQ(Pixel(0.0f, 0.0f), kRed);
    EXPECT_EQ(Pixel(0.8f, 0.0f), kBlack);
    Finish();
}

}  // namespace
