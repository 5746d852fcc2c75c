// The tank setup screen's aeration choice: its icon and caption layout.
#include <gtest/gtest.h>

#include "tests/support/ui_fakes.h"
#include "ui/aeration_choice.h"

namespace {

BYTE Alpha(DWORD c) { return (BYTE)(c >> 24); }

class SetupWidgets : public UiSoundTest {};

}  // namespace

TEST_F(SetupWidgets, AerationLayoutFollowsItsTable) {
    CAerationChoice air;
    air.Init(640, 480, 1);
    EXPECT_EQ(air.index, 1);
    EXPECT_FLOAT_EQ(air.icon.images[1].vertices[0].u, 210.0f / 511);
    EXPECT_FLOAT_EQ(air.caption.vertices[0].x, 8);
    EXPECT_FLOAT_EQ(air.caption.vertices[0].y, 140);  // 119 + offset 21
    EXPECT_FLOAT_EQ(air.caption.vertices[3].y, 172);
    EXPECT_EQ(Alpha(air.caption.vertices[0].diffuse), 0);
}
