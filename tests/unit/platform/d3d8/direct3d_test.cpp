// The enumeration answers the device framework relies on: one HAL adapter,
// its modes, caps and the formats it accepts.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d8.h"

TEST(D3d8Enumeration, OneHalAdapterAsTheFrameworkExpects) {
    // Creation succeeds only for the header's own D3D_SDK_VERSION; another number gives null and
    // no object to release.
    EXPECT_EQ(Direct3DCreate8(219), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);

    D3DADAPTER_IDENTIFIER8 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_GT(std::strlen(id.Description), 0u);

    D3DDISPLAYMODE desktop;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    UINT count = d3d->GetAdapterModeCount(0);
    ASSERT_GT(count, 0u);
    D3DDISPLAYMODE first;
    ASSERT_EQ(d3d->EnumAdapterModes(0, 0, &first), D3D_OK);
    // The list opens with a 16-bit mode although the desktop is 32-bit, so the first entry doesn't
    // describe the desktop.
    EXPECT_EQ(first.Format, D3DFMT_R5G6B5);
    // Valid indices run from 0 to count - 1; asking for count itself must fail, which ends an
    // enumeration loop.
    EXPECT_NE(d3d->EnumAdapterModes(0, count, &first), D3D_OK);

    D3DCAPS8 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    // Hardware transform and lighting is offered, but a pure device is not.
    EXPECT_FALSE(caps.DevCaps & D3DDEVCAPS_PUREDEVICE);
    EXPECT_TRUE(caps.VertexProcessingCaps & D3DVTXPCAPS_DIRECTIONALLIGHTS);
    EXPECT_TRUE(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
    EXPECT_GT(caps.MaxActiveLights, 0u);

    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, f, f, FALSE), D3D_OK);
        // Only the HAL type is accepted; the same formats fail for the reference device.
        EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, f, f, FALSE), D3D_OK);
        for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24S8}) {
            EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, f, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth),
                      D3D_OK);
            EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, f, f, depth), D3D_OK);
        }
    }
    // Refused both as display and as back buffer format, unlike the two formats in the loop.
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, FALSE), D3D_OK);
    // Release returns the references left, so 0 shows that the calls above kept none.
    EXPECT_EQ(d3d->Release(), 0u);
}
