// The sliding panel's glide: 150 ms to its target, restarting from the
// current edge.
#include <gtest/gtest.h>

#include "ui/sliding_panel.h"

TEST(EncyPanels, SlidingPanelGlidesIn150MsAndRestartsFromTheCurrentEdge) {
    CSlidingPanel panel;
    // The edge starts at 0 and moves at once towards 228, from time 1000. It is given in pixels
    // and not scaled, unlike the height: 70 * 2 = 140 and 411 * 2 = 822.
    panel.Init(1280, 960, 0, 1, 228, 1000);
    EXPECT_FLOAT_EQ(panel.vertices[0].y, 140.0f);
    EXPECT_FLOAT_EQ(panel.vertices[3].y, 822.0f);
    EXPECT_FLOAT_EQ(panel.vertices[0].z, 0.1f);
    EXPECT_EQ(panel.vertices[0].diffuse, 0xffffffffu);
    // Half of the 150 ms gives half of the way; the left side stays at 0.
    panel.Update(1075);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 114.0f);
    EXPECT_FLOAT_EQ(panel.vertices[3].x, 114.0f);
    EXPECT_FLOAT_EQ(panel.vertices[0].x, 0.0f);
    EXPECT_EQ(panel.moving, 1);
    panel.Update(1150);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 228.0f);
    EXPECT_EQ(panel.moving, 0);

    // A new target mid-glide starts from where the edge is.
    panel.MoveTo(28, 2000);
    panel.Update(2075);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 128.0f);
    panel.MoveTo(228, 2075);
    // 75 ms on the way from 128 to 228: 128 + 100 / 2 = 178.
    panel.Update(2150);
    EXPECT_FLOAT_EQ(panel.vertices[1].x, 178.0f);

    CSlidingPanel still;
    still.Init(640, 480, 114, 0, 0, 0);
    EXPECT_EQ(still.moving, 0);
    // A move to the place the edge already holds still runs its 150 ms, so moving stays 1 until
    // 250.
    still.MoveTo(114, 100);
    still.Update(200);
    EXPECT_EQ(still.moving, 1);
    still.Update(250);
    EXPECT_EQ(still.moving, 0);
    EXPECT_FLOAT_EQ(still.vertices[1].x, 114.0f);
}
