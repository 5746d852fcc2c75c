// The pop-icon bar: it follows its icon's pop, and only a flagged entry draws
// it.
#include <gtest/gtest.h>

#include "tests/support/recording_device.h"
#include "ui/pop_icon_bar.h"

namespace {

// Two 56 x 56 pictures at (2, 2) and (60, 2) on the sheet, shown at (100, 50).
const PopIconLayoutRecord kLayout = {2, 2, 56, 56, 60, 2, 56, 56, 100, 50, 0};

}  // namespace

TEST(UiPopIconBar, BarFollowsThePopAndOnlyAFlaggedEntryDrawsIt) {
    CPopIconBar flagged;
    flagged.Init(640, 480, kLayout, 1);
    auto barWidth = [&] { return flagged.bar.vertices[1].x - flagged.bar.vertices[0].x; };
    EXPECT_FLOAT_EQ(barWidth(), 0.0f);
    // Half the bar's 30 units is 15, so its centre line at 128 is also the icon's.
    EXPECT_FLOAT_EQ(flagged.bar.vertices[0].x, 100.0f + 13.0f + 15.0f);  // offset (13, 20), centre line
    EXPECT_FLOAT_EQ(flagged.bar.vertices[0].y, 70.0f);
    EXPECT_EQ(flagged.icon.images[0].vertices[0].diffuse, 0xffd5d5d5u);

    flagged.Show(0, 0);
    flagged.Update(50);
    EXPECT_NEAR(barWidth(), 30.0f * 0.4f, 1e-3);
    flagged.Update(125);  // the last step reaches the bar
    EXPECT_FLOAT_EQ(barWidth(), 30.0f);
    flagged.Hide(200, 0);
    // A hide takes 62.5 ms, so 263 is the first whole millisecond past its end.
    flagged.Update(263);
    EXPECT_FLOAT_EQ(barWidth(), 0.0f);

    RecordingDevice device;
    flagged.DrawIcon(&device);
    // The bar has shrunk to nothing by now but is still submitted: the flag decides whether it is
    // drawn, not its size.
    flagged.DrawBar(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[1].vertices[0].diffuse, 0xffa60000u);
    EXPECT_NEAR(device.draws[1].vertices[0].u, 480.0f / 511.0f, 1e-6);

    CPopIconBar plain;
    plain.Init(640, 480, kLayout, 0);
    plain.Show(0, 0);
    plain.Update(125);
    device.draws.clear();
    plain.DrawBar(&device);
    EXPECT_TRUE(device.draws.empty());
    // Without the flag the entry still answers the pointer, here on its corner.
    EXPECT_EQ(plain.HitTest(100, 50), 1);
}
