// The settings screen's display-mode list on a recording fake device: its
// rows, bar and sounds against scripted mode lists, in full screen and in a
// window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/records.h"
#include "device/render_device.h"
#include "platform/win32.h"
#include "tests/support/device_fake_d3d8.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/display_mode_list.h"

namespace {

struct ModeListRig {
    FakeDirect3D8 d3d;
    CRenderDevice device;
    bool Make(const std::vector<D3DDISPLAYMODE>& modes, bool windowed) {
        FakeD3DAdapter adapter;
        adapter.modes = modes;
        if (!windowed) adapter.caps2 = 0;  // cannot render in a window: full screen
        d3d.adapters = {adapter};
        return device.CreateFrom(&d3d) == 1 && device.IsWindowed() == (windowed ? 1 : 0);
    }
};

std::vector<D3DDISPLAYMODE> Widths(int count, UINT first, UINT step, UINT height) {
    std::vector<D3DDISPLAYMODE> modes;
    for (int i = 0; i < count; ++i) modes.push_back(FakeMode(first + step * (UINT)i, height, D3DFMT_R5G6B5));
    return modes;
}

float BarTop(const CDisplayModeList& list) { return list.bar.vertices[0].y; }

}  // namespace

TEST(SettingsModeList, FullScreenListsTheFirstThirteenAndSelectSizeReachesBeyond) {
    ModeListRig rig;
    ASSERT_TRUE(rig.Make(Widths(20, 640, 32, 480), false));
    CDisplayModeList list;
    // The back buffer has the 15th mode's size: not among the rows.
    ASSERT_EQ(list.Init(640 + 32 * 14, 480, &rig.device), 1);
    EXPECT_EQ(list.GetModeCount(), 20);
    EXPECT_EQ(list.GetRowCount(), 13);
    EXPECT_EQ(list.GetSelected(), 0);
    list.SelectSize(640 + 32 * 14, 480, &rig.device);
    EXPECT_EQ(list.GetSelected(), 12);
    list.SelectSize(641, 480, &rig.device);  // no mode has it
    EXPECT_EQ(list.GetSelected(), 0);

    RecordingDevice device;
    list.Draw(&device, nullptr);
    EXPECT_EQ(device.draws.size(), 1u + 3u * 13u);
    EXPECT_EQ(device.draws[0].textures[0], nullptr);  // the bar, untextured
}

TEST(SettingsModeList, RowsFollowTheBackBufferAndThePointer) {
    ModeListRig rig;
    ASSERT_TRUE(rig.Make({FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode(800, 600, D3DFMT_R5G6B5),
                          FakeMode(1024, 768, D3DFMT_R5G6B5), FakeMode(1280, 1024, D3DFMT_R5G6B5)},
                         false));
    UiSoundProbe sound;
    ASSERT_TRUE(sound.ok());
    CDisplayModeList list;
    ASSERT_EQ(list.Init(640, 480, &rig.device), 1);
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_FLOAT_EQ(BarTop(list), 60.0f);
    EXPECT_EQ(list.widths[1].GetValue(), 800u);
    EXPECT_EQ(list.heights[3].GetValue(), 1024u);
    EXPECT_FLOAT_EQ(list.glyphs[2].vertices[0].y, 130.0f);
    EXPECT_FLOAT_EQ(list.glyphs[2].vertices[0].x, 272.0f);

    // Row by row, one Hover per change.
    const float x = 250;
    EXPECT_EQ(list.Hover(x, 75, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(list.Hover(x, 95, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Hover");
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_FLOAT_EQ(BarTop(list), 90.0f);
    EXPECT_EQ(list.Hover(x, 119, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "");
    // The bottom edge (60 + 30 x 4) and the right edge are outside.
    EXPECT_EQ(list.Hover(x, 180, sound.set()), 0);
    EXPECT_EQ(list.Hover(375, 100, sound.set()), 0);
    EXPECT_EQ(list.Click(x, 180, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");

    // A click on the highlighted row: Decide, the bar stays.
    EXPECT_EQ(list.Click(x, 100, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_EQ(list.Click(x, 179.5f, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    DWORD w = 0, h = 0;
    list.GetPickedSize(&w, &h);
    EXPECT_EQ(w, 1280u);
    EXPECT_EQ(h, 1024u);

    // Built on the 1024 x 768 back buffer, the third row is selected.
    ASSERT_EQ(list.Init(1024, 768, &rig.device), 1);
    EXPECT_EQ(list.GetSelected(), 2);
    EXPECT_FLOAT_EQ(BarTop(list), (60.0f + 60.0f) * 768 / 480);
}

TEST(SettingsModeList, AWindowOffersOnlyTheLeadingSizesThatFitTheDesktop) {
    const int dw = GetSystemMetrics(SM_CXSCREEN), dh = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GE(dw, 640 + 16 * 19);
    ASSERT_GE(dh, 480);
    {
        // 20 sizes that all fit: 13 rows, the glyphs and numbers of 13 rows only.
        ModeListRig rig;
        ASSERT_TRUE(rig.Make(Widths(20, 640, 16, 480), true));
        CDisplayModeList list;
        ASSERT_EQ(list.Init(640 + 16 * 17, 480, &rig.device), 1);
        EXPECT_EQ(list.GetRowCount(), 13);
        EXPECT_EQ(list.GetSelected(), 0);
        EXPECT_FLOAT_EQ(list.hitArea.bottom, 60.0f + 13 * 30.0f);
        RecordingDevice device;
        list.Draw(&device, nullptr);
        EXPECT_EQ(device.draws.size(), 1u + 3u * 13u);
        // The list is rebuilt in place on a device reset.
        ASSERT_EQ(list.Init(640, 480, &rig.device), 1);
        EXPECT_EQ(list.GetRowCount(), 13);
    }
    {
        // A size exactly as wide or as tall as the desktop fits.
        ModeListRig rig;
        ASSERT_TRUE(rig.Make({FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode((UINT)dw, 480, D3DFMT_R5G6B5),
                              FakeMode((UINT)dw, (UINT)dh, D3DFMT_R5G6B5),
                              FakeMode((UINT)dw + 1, (UINT)dh, D3DFMT_R5G6B5)},
                             true));
        CDisplayModeList list;
        ASSERT_EQ(list.Init(640, 480, &rig.device), 1);
        EXPECT_EQ(list.GetRowCount(), 3);
    }
    {
        // A size taller than the desktop ends the list, though a later one fits.
        ModeListRig rig;
        ASSERT_TRUE(rig.Make({FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode(700, (UINT)dh + 1, D3DFMT_R5G6B5),
                              FakeMode(720, 480, D3DFMT_R5G6B5)},
                             true));
        CDisplayModeList list;
        ASSERT_EQ(list.Init(720, 480, &rig.device), 1);
        EXPECT_EQ(list.GetRowCount(), 1);
        EXPECT_EQ(list.GetSelected(), 0);  // the last shown row
        list.SelectSize(720, 480, &rig.device);
        EXPECT_EQ(list.GetSelected(), 0);
        // In a window a size is first held to the desktop.
        list.SelectSize((DWORD)dw + 500, 480, &rig.device);
        EXPECT_EQ(list.GetSelected(), 0);
    }
}

TEST(SettingsModeList, ADesktopNarrowerThanEveryModeLeavesNoRowAndNoNaN) {
    const int dw = GetSystemMetrics(SM_CXSCREEN);
    ModeListRig rig;
    ASSERT_TRUE(rig.Make(Widths(3, (UINT)dw + 16, 16, 480), true));
    UiSoundProbe sound;
    CDisplayModeList list;
    ASSERT_EQ(list.Init(640, 480, &rig.device), 1);
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.GetSelected(), 0);
    for (const ScreenVertex& v : list.bar.vertices) {
        EXPECT_TRUE(std::isfinite(v.x));
        EXPECT_TRUE(std::isfinite(v.y));
    }
    EXPECT_FLOAT_EQ(BarTop(list), 60.0f);
    list.Select(5);
    EXPECT_FLOAT_EQ(BarTop(list), 60.0f);
    EXPECT_EQ(list.Hover(250, 60, sound.set()), 0);
    EXPECT_EQ(list.Click(250, 60, sound.set()), 0);
    RecordingDevice device;
    list.Draw(&device, nullptr);
    EXPECT_EQ(device.draws.size(), 1u);
}

TEST(SettingsModeList, NoModeFailsInit) {
    ModeListRig rig;
    // Only 32-bit modes: the device lists none.
    ASSERT_TRUE(rig.Make({FakeMode(640, 480, D3DFMT_X8R8G8B8)}, false));
    CDisplayModeList list;
    EXPECT_EQ(list.Init(640, 480, &rig.device), 0);
    EXPECT_EQ(list.GetRowCount(), 0);
    DWORD w = 1, h = 1;
    list.GetPickedSize(&w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}
