/*
 * Drives CRenderDevice through a fake Direct3D 8 object whose modes, caps, depth formats and call
 * results are scripted by the tests. CreateFrom enumerates the fake into adapter, device and mode
 * records, SelectAdapter or SelectMode picks a mode from them, and CreateOrResetDevice,
 * ResetDevice or RecreateDevice turns that choice into a device. Results are read back from the
 * records and from what the fake noted: last parameters, behaviour flags and call counts. Adapters
 * have to be filled in before CreateFrom, which reads them. Each fake is declared ahead of the
 * CRenderDevice that uses it, so it is destroyed after it.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "app/records.h"
#include "device/render_device.h"
#include "platform/win32.h"
#include "tests/support/device_fake_d3d8.h"

namespace {

// Nine modes go in and six should survive enumeration: 320x240 and 512x384 are too small, and
// 640x480 X8R8G8B8 appears at 60 and 75 Hz but counts once. They are not listed in the expected
// order, so a missing sort would show.
FakeD3DAdapter MixedAdapter() {
    FakeD3DAdapter a;
    a.modes = {
        FakeMode(320, 240, D3DFMT_X8R8G8B8),      FakeMode(512, 384, D3DFMT_R5G6B5),
        FakeMode(640, 400, D3DFMT_R5G6B5),        FakeMode(640, 480, D3DFMT_X8R8G8B8, 60),
        FakeMode(640, 480, D3DFMT_X8R8G8B8, 75),  FakeMode(640, 480, D3DFMT_R5G6B5),
        FakeMode(800, 600, D3DFMT_X8R8G8B8),      FakeMode(800, 600, D3DFMT_R5G6B5),
        FakeMode(1024, 768, D3DFMT_X8R8G8B8),
    };
    return a;
}

struct Size {
    UINT w, h;
    D3DFORMAT f;
};

}  // namespace

TEST(DeviceRenderDevice, EnumerationFiltersSortsAndPicks16BitDefault) {
    FakeDirect3D8 d3d;
    d3d.adapters = {MixedAdapter()};
    d3d.adapters[0].refAvailable = false;
    CRenderDevice rd;
    ASSERT_EQ(rd.CreateFrom(&d3d), 1);
    ASSERT_EQ(rd.GetAdapterCount(), 1u);
    const AdapterRecord& adapter = rd.GetAdapter(0);
    EXPECT_STREQ(adapter.identifier.Description, "Fake Adapter");
    ASSERT_EQ(adapter.deviceCount, 1u);  // the REF device fails its check and is dropped
    const DeviceRecord& dev = adapter.devices[0];
    EXPECT_EQ(dev.type, D3DDEVTYPE_HAL);
    EXPECT_STREQ(dev.description, "HAL");
    // 16-bit first, then by width and height; below 640x400 and refresh-rate
    // repeats left out.
    const Size want[] = {{640, 400, D3DFMT_R5G6B5},   {640, 480, D3DFMT_R5G6B5},   {800, 600, D3DFMT_R5G6B5},
                         {640, 480, D3DFMT_X8R8G8B8}, {800, 600, D3DFMT_X8R8G8B8}, {1024, 768, D3DFMT_X8R8G8B8}};
    ASSERT_EQ(dev.modeCount, 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dev.modes[i].width, want[i].w) << i;
        EXPECT_EQ(dev.modes[i].height, want[i].h) << i;
        EXPECT_EQ(dev.modes[i].format, want[i].f) << i;
        EXPECT_EQ(dev.modes[i].behavior, (DWORD)D3DCREATE_HARDWARE_VERTEXPROCESSING) << i;
        EXPECT_EQ(dev.modes[i].depthFormat, D3DFMT_D16) << i;
    }
    // The default is not simply entry 0: the sort puts 640x400 ahead of 640x480, which leaves the
    // wanted mode at index 1.
    EXPECT_EQ(dev.currentMode, 1u);  // 640x480 in 16 bits
    EXPECT_EQ(dev.canRenderWindowed, 1);
    EXPECT_EQ(rd.IsWindowed(), 1);

    // Only the 16-bit sizes are listed; a null list only counts.
    UINT count = 99;
    // The 99 must be overwritten, not added to. Three of the six modes are R5G6B5, and that count
    // is the room the array below provides.
    EXPECT_EQ(rd.ListModes(nullptr, &count), 3u);
    EXPECT_EQ(count, 3u);
    DisplayModeEntry list[3];
    rd.ListModes(list, &count);
    EXPECT_EQ(list[0].width, 640u);
    EXPECT_EQ(list[0].height, 400u);
    EXPECT_EQ(list[2].width, 800u);
    EXPECT_EQ(list[2].height, 600u);
}

// With no 16-bit mode the default falls back to 640x480 in 32 bits, although the adapter names
// 800x600 first. Creation succeeds while ListModes reports nothing, so callers must cope with an
// empty list on a working device.
TEST(DeviceRenderDevice, ThirtyTwoBitOnlyAdapter) {
    FakeDirect3D8 d3d;
    FakeD3DAdapter a;
    a.modes = {FakeMode(800, 600, D3DFMT_X8R8G8B8), FakeMode(640, 480, D3DFMT_X8R8G8B8)};
    d3d.adapters = {a};
    CRenderDevice rd;
    ASSERT_EQ(rd.CreateFrom(&d3d), 1);
    const DeviceRecord& dev = rd.GetCurrentDeviceRecord();
    EXPECT_EQ(dev.modes[dev.currentMode].width, 640u);
    EXPECT_EQ(dev.modes[dev.currentMode].format, D3DFMT_X8R8G8B8);
    UINT count = 7;
    EXPECT_EQ(rd.ListModes(nullptr, &count), 0u);  // an empty display-mode list
    EXPECT_EQ(count, 0u);
}

// CreateFrom reports 0, rather than leaving an empty record, when no mode is big enough, no depth
// format is accepted, there is no adapter, or the interface is null. Each case has its own scope
// and so starts from a fresh fake and a fresh CRenderDevice.
TEST(DeviceRenderDevice, NoUsableAdapterFailsCreate) {
    {
        FakeDirect3D8 d3d;  // no mode of 640x400 or more
        FakeD3DAdapter a;
        a.modes = {FakeMode(320, 240, D3DFMT_R5G6B5), FakeMode(512, 384, D3DFMT_R5G6B5)};
        d3d.adapters = {a};
        CRenderDevice rd;
        EXPECT_EQ(rd.CreateFrom(&d3d), 0);
    }
    {
        FakeDirect3D8 d3d;  // no depth format
        d3d.adapters = {MixedAdapter()};
        d3d.depthFormats.clear();
        CRenderDevice rd;
        EXPECT_EQ(rd.CreateFrom(&d3d), 0);
    }
    {
        FakeDirect3D8 d3d;  // no adapter at all
        CRenderDevice rd;
        EXPECT_EQ(rd.CreateFrom(&d3d), 0);
    }
    CRenderDevice rd;
    EXPECT_EQ(rd.CreateFrom(nullptr), 0);
}

TEST(DeviceRenderDevice, BehaviourAndDepthChoice) {
    // One row of caps and the flags they should lead to. Hardware processing needs both
    // transform-and-light and directional lights; either one missing gives software. A mode
    // recorded as hardware is created as mixed, while software stays software, and the pure-device
    // cap changes neither result.
    struct Case {
        DWORD devCaps;
        DWORD vpCaps;
        DWORD wantMode;
        DWORD wantCreate;
    } cases[] = {
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVTXPCAPS_DIRECTIONALLIGHTS, D3DCREATE_HARDWARE_VERTEXPROCESSING,
         D3DCREATE_MIXED_VERTEXPROCESSING},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, D3DVTXPCAPS_DIRECTIONALLIGHTS,
         D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {0, D3DVTXPCAPS_DIRECTIONALLIGHTS, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    for (const Case& c : cases) {
        FakeDirect3D8 d3d;
        d3d.adapters = {MixedAdapter()};
        d3d.adapters[0].devCaps = c.devCaps;
        d3d.adapters[0].vertexProcessingCaps = c.vpCaps;
        d3d.depthFormats = {D3DFMT_D24S8, D3DFMT_D32};  // the first accepted in the search order wins
        CRenderDevice rd;
        ASSERT_EQ(rd.CreateFrom(&d3d), 1);
        const DeviceRecord& dev = rd.GetCurrentDeviceRecord();
        EXPECT_EQ(dev.modes[0].behavior, c.wantMode) << c.devCaps << " " << c.vpCaps;
        EXPECT_EQ(dev.modes[0].depthFormat, D3DFMT_D24S8);
        rd.SelectMode(1, DEFAULT_DISPLAY_SIZE);
        ASSERT_EQ(rd.CreateOrResetDevice(nullptr), 1);
        EXPECT_EQ(d3d.lastBehavior, c.wantCreate) << c.devCaps << " " << c.vpCaps;
        // The device always asks for D16, whatever the mode found.
        EXPECT_EQ(d3d.lastParameters.AutoDepthStencilFormat, D3DFMT_D16);
    }
}

// Size, full description, device type and windowed ability must all fit. Each failing call below
// spoils one of them: \"Fake\" is a mere prefix of the description, REF is not the type asked for
// in the records, and 1280x1024 is not among the modes.
TEST(DeviceRenderDevice, SelectAdapterNeedsExactMatch) {
    FakeDirect3D8 d3d;
    d3d.adapters = {MixedAdapter()};
    CRenderDevice rd;
    ASSERT_EQ(rd.CreateFrom(&d3d), 1);
    EXPECT_EQ(rd.SelectAdapter(640, 480, "", 0x7FFFFFFF, 1), 0);  // the defaults never match
    EXPECT_EQ(rd.SelectAdapter(640, 480, nullptr, D3DDEVTYPE_HAL, 1), 0);
    EXPECT_EQ(rd.SelectAdapter(640, 480, "Fake", D3DDEVTYPE_HAL, 1), 0);
    EXPECT_EQ(rd.SelectAdapter(640, 480, "Fake Adapter", D3DDEVTYPE_REF, 1), 0);
    EXPECT_EQ(rd.SelectAdapter(1280, 1024, "Fake Adapter", D3DDEVTYPE_HAL, 1), 0);
    ASSERT_EQ(rd.SelectAdapter(800, 600, "Fake Adapter", D3DDEVTYPE_HAL, 1), 1);
    const DeviceRecord& dev = rd.GetCurrentDeviceRecord();
    EXPECT_EQ(dev.modes[dev.currentMode].format, D3DFMT_R5G6B5);  // the 16-bit one comes first
    EXPECT_EQ(dev.modes[dev.currentMode].width, 800u);

    FakeDirect3D8 noWindow;
    noWindow.adapters = {MixedAdapter()};
    // Without its caps2 bits the adapter cannot render in a window. CreateFrom then starts in full
    // screen, and the same SelectAdapter request fails or succeeds on its last argument alone.
    noWindow.adapters[0].caps2 = 0;
    CRenderDevice full;
    ASSERT_EQ(full.CreateFrom(&noWindow), 1);
    EXPECT_EQ(full.IsWindowed(), 0);
    EXPECT_EQ(full.SelectAdapter(800, 600, "Fake Adapter", D3DDEVTYPE_HAL, 1), 0);
    EXPECT_EQ(full.SelectAdapter(800, 600, "Fake Adapter", D3DDEVTYPE_HAL, 0), 1);
}

TEST(DeviceRenderDevice, SelectModeClampsAWindowToTheDesktop) {
    int dw = GetSystemMetrics(SM_CXSCREEN);
    int dh = GetSystemMetrics(SM_CYSCREEN);
    // The desktop has to be larger than 640x480, or the second mode below would not be distinct
    // from the default one.
    ASSERT_GT(dw, 640);
    ASSERT_GT(dh, 480);
    // Growing an empty client rectangle leaves just the borders and caption. Left and top go
    // negative, so the differences below give the whole frame size.
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, g_windowStyles[1], FALSE);
    int fw = frame.right - frame.left;
    int fh = frame.bottom - frame.top;

    FakeDirect3D8 d3d;
    FakeD3DAdapter a;
    a.modes = {FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode((UINT)dw, (UINT)dh, D3DFMT_R5G6B5)};
    d3d.adapters = {a};
    CRenderDevice rd;
    ASSERT_EQ(rd.CreateFrom(&d3d), 1);

    ASSERT_EQ(rd.SelectMode(1, PackDisplaySize(dw, dh)), 1);
    // The client area gives up the frame so that the whole window fits: a 1920 wide desktop with a
    // 16 wide frame would leave 1904.
    EXPECT_EQ((int)rd.GetChosenMode().width, dw - fw);
    EXPECT_EQ((int)rd.GetChosenMode().height, dh - fh);
    // The settings keep the mode's own size.
    DWORD w = 0, h = 0;
    // As long as Direct3D 8's own identifier strings, so a full description fits.
    char description[512];
    int type = 0, windowed = 0;
    rd.GetSelection(&w, &h, description, &type, &windowed);
    EXPECT_EQ((int)w, dw);
    EXPECT_EQ((int)h, dh);
    EXPECT_STREQ(description, "Fake Adapter");
    EXPECT_EQ(type, (int)D3DDEVTYPE_HAL);
    EXPECT_EQ(windowed, 1);

    ASSERT_EQ(rd.SelectMode(1, DEFAULT_DISPLAY_SIZE), 1);
    EXPECT_EQ(rd.GetChosenMode().width, 640u);
    EXPECT_EQ(rd.GetChosenMode().height, 480u);
    // An unknown size: a window keeps the chosen mode, full screen fails.
    EXPECT_EQ(rd.SelectMode(1, PackDisplaySize(1234, 567)), 1);
    EXPECT_EQ(rd.GetChosenMode().width, 640u);
    EXPECT_EQ(rd.SelectMode(0, PackDisplaySize(1234, 567)), 0);
    // Full screen is never clamped.
    ASSERT_EQ(rd.SelectMode(0, PackDisplaySize(dw, dh)), 1);
    EXPECT_EQ((int)rd.GetChosenMode().width, dw);
}

TEST(DeviceRenderDevice, CreateSetsParametersStatesAndProjection) {
    FakeDirect3D8 d3d;
    d3d.adapters = {MixedAdapter()};
    // The desktop is 32-bit while the 800x600 mode chosen below is 16-bit, so the back buffer
    // format tells which of the two it was taken from.
    d3d.adapters[0].desktop.Format = D3DFMT_X8R8G8B8;
    CRenderDevice rd;
    ASSERT_EQ(rd.CreateFrom(&d3d), 1);
    rd.SelectMode(1, PackDisplaySize(800, 600));
    ASSERT_EQ(rd.CreateOrResetDevice(nullptr), 1);
    // A reference into the fake, not a copy: after RecreateDevice further down it would show the
    // full-screen parameters, so the windowed checks come first.
    const D3DPRESENT_PARAMETERS& pp = d3d.lastParameters;
    EXPECT_EQ(pp.BackBufferWidth, 800u);
    EXPECT_EQ(pp.BackBufferHeight, 600u);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.Windowed, TRUE);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);  // the desktop's format in a window
    EXPECT_EQ(pp.EnableAutoDepthStencil, TRUE);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    float bw = 0, bh = 0;
    rd.GetBackBufferSize(&bw, &bh);
    EXPECT_FLOAT_EQ(bw, 800.0f);
    EXPECT_FLOAT_EQ(bh, 600.0f);

    RecordingDevice* dev = d3d.lastDevice;
    ASSERT_EQ(rd.GetDevice(), dev);
    EXPECT_TRUE(dev->lightEnabled[0]);
    ASSERT_FALSE(dev->Transforms(D3DTS_PROJECTION).empty());
    // fov pi/4, aspect 4:3: yscale = 1 / tan(pi/8), xscale = yscale / aspect.
    EXPECT_NEAR(dev->state.projection._22, 2.4142135f, 1e-4);
    EXPECT_NEAR(dev->state.projection._11, 2.4142135f * 0.75f, 1e-4);
    // Scans the whole log and keeps the last value, so a state set twice is judged by its final
    // setting. A state that was never set gives -1.
    auto stateOf = [&](D3DRENDERSTATETYPE s) -> long {
        long v = -1;
        for (auto& p : dev->renderStatesSet)
            if (p.first == s) v = (long)p.second;
        return v;
    };
    EXPECT_EQ(stateOf(D3DRS_LIGHTING), TRUE);
    EXPECT_EQ(stateOf(D3DRS_ZENABLE), TRUE);
    EXPECT_EQ(stateOf(D3DRS_CULLMODE), (long)D3DCULL_CCW);
    EXPECT_EQ(stateOf(D3DRS_ALPHATESTENABLE), TRUE);
    // Together with GREATEREQUAL this drops pixels with alpha 0 to 6 and keeps those from 7 up.
    EXPECT_EQ(stateOf(D3DRS_ALPHAREF), 7);
    EXPECT_EQ(stateOf(D3DRS_ALPHAFUNC), (long)D3DCMP_GREATEREQUAL);
    EXPECT_EQ(stateOf(D3DRS_SRCBLEND), (long)D3DBLEND_SRCALPHA);
    EXPECT_EQ(stateOf(D3DRS_DESTBLEND), (long)D3DBLEND_INVSRCALPHA);

    // Full screen takes the mode's own format.
    rd.SetWindowed(0);
    rd.SelectMode(0, PackDisplaySize(800, 600));
    ASSERT_EQ(rd.RecreateDevice(), 1);
    EXPECT_EQ(d3d.lastParameters.Windowed, FALSE);
    EXPECT_EQ(d3d.lastParameters.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(rd.IsWindowed(), 0);
}

// The fake hands out queued results first and then its default. Two queued losses therefore mean
// three create calls, the third succeeding. The call counters run on between steps and are zeroed
// by hand where a fresh count is wanted.
TEST(DeviceRenderDevice, LostDeviceRetriesAreBounded) {
    FakeDirect3D8 d3d;
    d3d.adapters = {MixedAdapter()};
    CRenderDevice rd;
    ASSERT_EQ(rd.CreateFrom(&d3d), 1);
    rd.SelectMode(1, DEFAULT_DISPLAY_SIZE);

    // Creation: a lost result is retried, any other failure is final.
    d3d.createResults = {D3DERR_DEVICELOST, D3DERR_DEVICELOST};
    EXPECT_EQ(rd.CreateOrResetDevice(nullptr), 1);
    EXPECT_EQ(d3d.createCalls, 3);
    rd.GetDevice();
    EXPECT_EQ(rd.ResetDevice(), 1);  // releases first, so it creates again
    EXPECT_EQ(d3d.createCalls, 4);

    d3d.createCalls = 0;
    d3d.createResults = {E_FAIL};
    EXPECT_EQ(rd.ResetDevice(), 0);
    EXPECT_EQ(d3d.createCalls, 1);
    // The old device was released before the failed attempt, so none is left to fall back on.
    EXPECT_EQ(rd.GetDevice(), nullptr);

    d3d.createCalls = 0;
    // With the default itself lost, no try can succeed, and the loop must end at kMaxDeviceTries
    // instead of spinning.
    d3d.createDefault = D3DERR_DEVICELOST;
    EXPECT_EQ(rd.CreateOrResetDevice(nullptr), 0);
    EXPECT_EQ(d3d.createCalls, kMaxDeviceTries);
    d3d.createDefault = D3D_OK;

    // An existing device is only reset, and only again once it says it can be.
    ASSERT_EQ(rd.CreateOrResetDevice(nullptr), 1);
    RecordingDevice* dev = d3d.lastDevice;
    d3d.createCalls = 0;
    // Each reset fails, but the cooperative level says another may be tried, so the limit ends the
    // loop. With D3DERR_DEVICELOST as the level, the next step stops after one reset. Neither
    // failure falls back to creating a device.
    dev->resetDefault = D3DERR_DEVICELOST;
    dev->cooperativeLevel = D3DERR_DEVICENOTRESET;
    EXPECT_EQ(rd.CreateOrResetDevice(nullptr), 0);
    EXPECT_EQ(dev->resetCalls, kMaxDeviceTries);
    EXPECT_EQ(d3d.createCalls, 0);

    dev->resetCalls = 0;
    dev->cooperativeLevel = D3DERR_DEVICELOST;  // still held by another program
    EXPECT_EQ(rd.CreateOrResetDevice(nullptr), 0);
    EXPECT_EQ(dev->resetCalls, 1);
    EXPECT_EQ(d3d.createCalls, 0);

    dev->resetCalls = 0;
    dev->resetDefault = D3D_OK;
    dev->resetResults = {D3DERR_DEVICELOST};
    dev->cooperativeLevel = D3DERR_DEVICENOTRESET;
    // One queued loss and then success makes two resets. The pointer is still the same one, so the
    // earlier failed resets did not release the device.
    EXPECT_EQ(rd.CreateOrResetDevice(nullptr), 1);
    EXPECT_EQ(dev->resetCalls, 2);
    EXPECT_EQ(rd.GetDevice(), dev);
}
