// The settings screen's save-slot panel on a recording fake device: an empty
// slot's fade, and a valid slot's values with leading zeros on the clock.
#include <gtest/gtest.h>

#include <cmath>

#include "app/records.h"
#include "platform/win32.h"
#include "tests/support/recording_device.h"
#include "tests/support/sprite_checks.h"
#include "tests/support/ui_fakes.h"
#include "ui/save_slot_panel.h"

namespace {

const DWORD kT0 = 50000;

}  // namespace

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
    EXPECT_EQ(SpriteAlpha(panel.captions[5]), 180);
    EXPECT_EQ(panel.numbers[0].vertices[0].diffuse >> 24, 180u);
    EXPECT_EQ(panel.frame.vertices[0].diffuse >> 24, 180u);
    EXPECT_EQ(SpriteAlpha(panel), (BYTE)(int)std::fabs(255.0f * std::sin(0.25f * 3.1415927f)));
    panel.Update(kT0 + 600);
    EXPECT_EQ(SpriteAlpha(panel), 255);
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
    EXPECT_EQ(SpriteAlpha(panel), 0);
    EXPECT_EQ(SpriteAlpha(panel.captions[5]), 0);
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
