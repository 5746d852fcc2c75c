// The coin digits follow the HUD panel's fade: alpha = trunc(sin(phase x
// 180 degrees) x 255) over white.
#include <gtest/gtest.h>

#include "aquarium/tank_hud.h"

namespace {

// Checks the colour computed for the coin digits at chosen fade phases and the fixed layout values
// of the panel and its caption, with no device involved.
TEST(TankHudFade, DigitAlphaFollowsThePanelSine) {
    struct Case {
        float phase;
        DWORD color;
    };
    // Phase 0.5 is the peak; 0.25 and 0.75 lie symmetrically around it and share one alpha. Only
    // the alpha byte varies.
    const Case cases[] = {
        {0.0f, 0x00ffffffu}, {0.5f, 0xffffffffu}, {1.0f, 0x00ffffffu},
        {0.25f, 0xb4ffffffu},  // 180.3 truncated
        {0.75f, 0xb4ffffffu},
    };
    for (const Case& c : cases) EXPECT_EQ(HudCoinFadeColor(c.phase), c.color) << c.phase;
}

TEST(TankHudFade, LayoutOfThePanelCaptionAndCoins) {
    EXPECT_FLOAT_EQ(g_hudPanelLayout.screenX, 520.0f);
    EXPECT_FLOAT_EQ(g_hudPanelLayout.texelWidth, 120.0f);
    EXPECT_FLOAT_EQ(g_hudPanelLayout.texelHeight, 56.0f);
    EXPECT_FLOAT_EQ(g_hudCaptionLayout.texelX, 48.0f);
    EXPECT_FLOAT_EQ(g_hudCaptionLayout.texelY, 445.0f);
    EXPECT_EQ(kHudPanelColor, 0x80191919u);
}

}  // namespace
