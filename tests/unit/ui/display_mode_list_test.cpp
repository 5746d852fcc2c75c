// The settings screen's widgets on a recording fake device: the on/off
// switch's slide and choice, the tab's fades, the display-mode list's rows,
// bar and sounds against scripted mode lists, and the save-slot panel's fade.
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
#include "ui/on_off_switch.h"
#include "ui/save_slot_panel.h"
#include "ui/tab_button.h"

namespace {

const DWORD kT0 = 50000;

BYTE Alpha(const CSprite& s) { return (BYTE)(s.vertices[0].diffuse >> 24); }
DWORD Rgb(const CSprite& s) { return s.vertices[0].diffuse & 0x00ffffff; }

}  // namespace

// ---------------------------------------------------------------- on/off switch

TEST(SettingsSwitch, NothingShowsUntilOpenedThenTheRightHalfSlidesOutOverOneSecond) {
    COnOffSwitch sw;
    sw.Build(1024, 768, D3DXVECTOR3(57, 70, 0), 1, 0, 0);
    RecordingDevice device;
    sw.Draw(&device, nullptr);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(sw.GetState(), 1);
    EXPECT_EQ(Rgb(sw.labels[0]), 0xffdc00u);  // the chosen half in yellow
    EXPECT_EQ(Rgb(sw.labels[1]), 0xdacfdau);

    const float left = 57.0f * 1024 / 640;
    sw.Open(kT0);
    sw.SetHighlight(1);
    sw.Update(kT0 + 250);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, left + 91.2f * 0.25f, 1e-3);
    sw.Update(kT0 + 500);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, left + 45.6f, 1e-3);
    EXPECT_EQ(Alpha(sw.leftSquare), 255);  // the pair has faded in
    EXPECT_EQ(sw.slideState, SwitchSlideOpening);
    sw.Update(kT0 + 1100);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, left + 91.2f, 1e-3);
    EXPECT_NEAR(sw.labels[1].vertices[0].x - sw.labels[0].vertices[0].x, 91.2f, 1e-3);
    EXPECT_EQ(sw.slideState, SwitchSlideIdle);
    EXPECT_EQ(Rgb(sw.rightSquare), 0x50005au);
}

TEST(SettingsSwitch, ClicksChooseAHalfOnlyWhileHighlighted) {
    UiSoundProbe sound;
    ASSERT_TRUE(sound.ok());
    COnOffSwitch sw;
    sw.Build(640, 480, D3DXVECTOR3(57, 70, 0), 1, 0, 0);
    sw.Open(kT0);
    sw.Update(kT0 + 500);  // right square half way: x 85.5 .. 141.5
    const float rightX = 57 + 28.5f + 40, y = 100;

    EXPECT_EQ(sw.Click(rightX, y, sound.set()), 0);  // highlight 0
    EXPECT_EQ(sound.Take(), "");

    sw.SetHighlight(1);
    EXPECT_EQ(sw.Click(57 + 57 + 40 + 20, y, sound.set()), 0);  // beyond where it is drawn now
    EXPECT_EQ(sw.Click(rightX, y, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(sw.GetState(), 0);
    EXPECT_EQ(Rgb(sw.labels[1]), 0xffdc00u);
    EXPECT_EQ(Rgb(sw.labels[0]), 0xdacfdau);

    // The chosen half again: a hit with the sound, and no colour changes.
    EXPECT_EQ(sw.Click(rightX, y, sound.set()), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(sw.GetState(), 0);
    EXPECT_EQ(Rgb(sw.labels[1]), 0xffdc00u);

    // Closing shows the chosen value at rest: its label in the dark ink on the pale square.
    sw.Update(kT0 + 1000);
    sw.Close(kT0 + 1000);
    sw.Update(kT0 + 2000);
    EXPECT_EQ(sw.slideState, SwitchSlideIdle);
    EXPECT_NEAR(sw.rightSquare.vertices[0].x, 57.0f, 1e-3);
    EXPECT_EQ(sw.valueLabels[1].vertices[0].diffuse, 0xff2a0045u);
    EXPECT_EQ(sw.valueBack.vertices[0].diffuse, 0xffdacfdau);
    EXPECT_EQ(Alpha(sw.leftSquare), 0);
    RecordingDevice device;
    sw.Draw(&device, nullptr);
    // Both squares (faded out, phase 1), the value back, both labels, the value label.
    ASSERT_EQ(device.draws.size(), 6u);
    EXPECT_EQ(device.draws[2].vertices[0].diffuse, 0xffdacfdau);
    EXPECT_EQ(device.draws[5].vertices[0].diffuse, 0xff2a0045u);
    EXPECT_FLOAT_EQ(device.draws[5].vertices[0].u, 148.0f / 511.0f);  // the "OFF" picture at label 0's place
    EXPECT_FLOAT_EQ(device.draws[5].vertices[0].x, 57.0f + 14.0f);
}

TEST(SettingsSwitch, ShowValueFadesInTheRestingDisplayWithoutASlide) {
    COnOffSwitch sw;
    sw.Build(640, 480, D3DXVECTOR3(57, 298, 0), 0, 0, 1);  // window mode, windowed
    EXPECT_EQ(sw.GetState(), 0);
    sw.ShowValue(kT0);
    sw.Update(kT0 + 500);
    EXPECT_EQ(sw.slideState, SwitchSlideShowingValue);
    EXPECT_EQ(Alpha(sw.valueBack), 255);
    EXPECT_EQ(Alpha(sw.valueLabels[1]), 255);
    EXPECT_EQ(Alpha(sw.leftSquare), 0);
    EXPECT_FLOAT_EQ(sw.valueLabels[1].vertices[0].y, 298.0f + 14.0f);
    EXPECT_FLOAT_EQ(sw.valueLabels[1].vertices[0].v, 272.0f / 511.0f);
}

// ---------------------------------------------------------------- tab button

TEST(SettingsTab, FadesInOverAThirdOfASecondAndTogglesThroughTransparent) {
    CTabButton tab;
    PopIconLayoutRecord layout = {2, 2, 56, 56, 60, 2, 56, 56, 0, 70, 0};
    tab.Init(640, 480, layout, 0);
    EXPECT_EQ(Alpha(tab.images[0]), 0);
    tab.Update(kT0);
    EXPECT_EQ(Alpha(tab.images[0]), 0);
    // Hit tests use image 0's quad, also while transparent; edges included.
    EXPECT_TRUE(tab.HitTest(0, 70));
    EXPECT_TRUE(tab.HitTest(56, 126));
    EXPECT_FALSE(tab.HitTest(56.5f, 100));

    tab.FadeIn(kT0, 0);
    tab.Update(kT0 + 150);
    EXPECT_EQ(Alpha(tab.images[0]), 127);
    tab.FadeIn(kT0 + 150, 0);  // ignored while fading in
    tab.Toggle(kT0 + 150);     // ignored while fading
    tab.Update(kT0 + 300);
    EXPECT_EQ(tab.GetState(), TabIdle);
    EXPECT_EQ(Alpha(tab.images[0]), 255);

    tab.Toggle(kT0 + 1000);
    tab.Update(kT0 + 1150);
    EXPECT_EQ(tab.GetShownImage(), 0);
    EXPECT_EQ(Alpha(tab.images[0]), 127);
    tab.Update(kT0 + 1300);
    EXPECT_EQ(tab.GetShownImage(), 1);
    EXPECT_EQ(Alpha(tab.images[1]), 0);
    tab.Update(kT0 + 1450);
    EXPECT_EQ(Alpha(tab.images[1]), 127);
    tab.Update(kT0 + 1600);
    EXPECT_EQ(tab.GetState(), TabIdle);
    EXPECT_EQ(Alpha(tab.images[1]), 255);

    RecordingDevice device;
    tab.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].u, 60.0f / 511.0f);
}

TEST(SettingsTab, ADelayedFadeInWaitsFirst) {
    CTabButton tab;
    PopIconLayoutRecord layout = {2, 60, 56, 56, 60, 60, 56, 56, 0, 127, 0};
    tab.Init(640, 480, layout, 0);
    tab.FadeIn(kT0, 200);
    tab.Update(kT0 + 100);
    EXPECT_EQ(tab.GetState(), TabWaiting);
    EXPECT_EQ(tab.GetFadeValue(), 0.0f);
    tab.Update(kT0 + 350);  // 150 ms past the wait
    EXPECT_EQ(tab.GetState(), TabFadingIn);
    EXPECT_EQ(Alpha(tab.images[0]), 127);
}

// ---------------------------------------------------------------- display-mode list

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

// ---------------------------------------------------------------- save-slot panel

namespace {

struct PanelDraws {
    RecordingDevice device;
    explicit PanelDraws(CSaveSlotPanel& panel) { panel.Draw(&device, nullptr); }
    size_t size() const { return device.draws.size(); }
};

}  // namespace

TEST(SettingsSavePanel, AnEmptySlotShowsOnlyFaceFrameAndNoDataAfterItsFade) {
    CSaveSlotPanel panel;
    TankRecord record;
    panel.Init(640, 480, D3DXVECTOR3(117, 70, 0), 1, &record, 0);
    {
        PanelDraws d(panel);  // never faded in: the face at alpha 0 and nothing else
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d.device.draws[0].vertices[0].diffuse, 0x00d2d296u);
        EXPECT_FLOAT_EQ(d.device.draws[0].vertices[0].x, 117.5f);
    }
    panel.FadeIn(kT0);
    panel.Update(kT0 + 250);  // phase 0.25
    EXPECT_EQ(Alpha(panel.captions[5]), 180);
    EXPECT_EQ(panel.numbers[0].vertices[0].diffuse >> 24, 180u);
    EXPECT_EQ(panel.frame.vertices[0].diffuse >> 24, 180u);
    EXPECT_EQ(Alpha(panel), (BYTE)(int)std::fabs(255.0f * std::sin(0.25f * 3.1415927f)));
    panel.Update(kT0 + 600);
    EXPECT_EQ(Alpha(panel), 255);
    {
        PanelDraws d(panel);  // face, the frame's four edges, "NO DATA"
        ASSERT_EQ(d.size(), 6u);
        EXPECT_FLOAT_EQ(d.device.draws[5].vertices[0].u, 352.0f / 511.0f);
        EXPECT_FLOAT_EQ(d.device.draws[5].vertices[0].x, 117.0f + 72.0f);
        EXPECT_EQ(d.device.draws[5].vertices[0].diffuse, 0xffffffffu);
    }
    // Fading out takes the children along; at rest they keep the end of the fade.
    panel.FadeOut(kT0 + 1000, 0);
    panel.Update(kT0 + 1600);
    EXPECT_EQ(Alpha(panel), 0);
    EXPECT_EQ(Alpha(panel.captions[5]), 0);
}

TEST(SettingsSavePanel, AValidSlotShowsItsValuesWithLeadingZerosOnTheClock) {
    CSaveSlotPanel panel;
    TankRecord record;
    record.day = 12;
    record.coins = 45;
    record.clockHours = 7;
    record.clockMinutes = 5;
    panel.Init(640, 480, D3DXVECTOR3(117, 184, 0), 2, &record, 1);
    EXPECT_EQ(panel.numbers[0].GetValue(), 2u);
    EXPECT_EQ(panel.numbers[1].GetValue(), 12u);
    EXPECT_EQ(panel.numbers[2].GetValue(), 45u);
    // 07 and 05: both places drawn; 45 right-aligned with an empty first place.
    const DWORD hours[2] = {panel.numbers[3].digits[0], panel.numbers[3].digits[1]};
    EXPECT_EQ(hours[0], 0u);
    EXPECT_EQ(hours[1], 7u);
    EXPECT_NE(panel.numbers[3].vertices[0].u, panel.numbers[3].vertices[1].u);  // the leading 0 shows
    EXPECT_EQ(panel.numbers[4].digits[1], 5u);
    EXPECT_GT(panel.numbers[2].vertices[0].u, panel.numbers[2].vertices[1].u);  // an empty place
    panel.FadeIn(kT0);
    panel.Update(kT0 + 600);
    PanelDraws d(panel);  // face, 4 edges, captions 0..4, five numbers
    ASSERT_EQ(d.size(), 15u);
    for (size_t i = 5; i < 10; ++i) EXPECT_NE(d.device.draws[i].vertices[0].u, 352.0f / 511.0f);
    EXPECT_EQ(d.device.draws[10].type, D3DPT_TRIANGLELIST);

    // The same panel emptied: the values fall back to 0, the day stays the record's.
    panel.SetValues(&record, 0);
    EXPECT_EQ(panel.numbers[2].GetValue(), 0u);
    EXPECT_EQ(panel.numbers[1].GetValue(), 12u);
}
