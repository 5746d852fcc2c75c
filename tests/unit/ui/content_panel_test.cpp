// The content panel covers the left of the middle band.
#include <gtest/gtest.h>

#include "ui/content_panel.h"

TEST(EncyPanels, ContentPanelCoversTheLeftOfTheMiddleBand) {
    CContentPanel panel;
    panel.Build(1280, 960);
    const float corners[4][2] = {{0, 140}, {852, 140}, {0, 822}, {852, 822}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(panel.vertices[i].x, corners[i][0]);
        EXPECT_FLOAT_EQ(panel.vertices[i].y, corners[i][1]);
        EXPECT_EQ(panel.vertices[i].diffuse, 0xffffffffu);
    }
}
