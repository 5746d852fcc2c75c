// Sprites and fade sprites: layout, hit tests, show fraction and stretch, and
// the fade timing.
#include <gtest/gtest.h>

#include <cmath>

#include "media/sprite.h"
#include "tests/support/media2d_fakes.h"

namespace {

// Checks the four screen vertices that CSprite works out from a layout record, and the alpha that
// CFadeSprite puts into them as time passes. Vertices 0 and 1 are the top corners, left then
// right, and 2 and 3 the bottom ones. On the fade curve phase 0.5 is the full base alpha and both
// 0 and 1 are invisible; FadeIn climbs to 0.5 and FadeOut goes on to 1. Times are passed in as
// milliseconds, so no test waits on a clock.
BYTE Alpha(const CSprite& s) { return (BYTE)(s.vertices[0].diffuse >> 24); }

TEST(Media2dSprite, LayoutScalesAndMirrors) {
    CSprite s;
    SpriteLayoutRecord l = Media2dLayout(100, 50, -56, 20, 320, 240);
    // The offset is added before scaling: (320 + 10) * 1024 / 640 = 528.
    l.offsetX = 10;
    ASSERT_EQ(s.Init(1024, 768, l, 0xFF123456, 511, 511), 1);
    EXPECT_FLOAT_EQ(s.vertices[0].x, (320 + 10) * 1.6f);
    EXPECT_FLOAT_EQ(s.vertices[1].x - s.vertices[0].x, 56 * 1.6f);
    EXPECT_FLOAT_EQ(s.vertices[2].y - s.vertices[0].y, 20 * 1.6f);
    EXPECT_FLOAT_EQ(s.vertices[0].u, 100 / 511.0f);
    EXPECT_FLOAT_EQ(s.vertices[1].u, 44 / 511.0f);  // u runs right to left
    EXPECT_FLOAT_EQ(s.vertices[3].v, 70 / 511.0f);
    EXPECT_FLOAT_EQ(s.vertices[3].z, 0.25f);
    EXPECT_EQ(s.vertices[3].diffuse, 0xFF123456u);
    EXPECT_FLOAT_EQ(s.vertices[0].rhw, 1.0f);

    s.SetAlpha(0x40);
    EXPECT_EQ(s.vertices[2].diffuse, 0x40123456u);
}

TEST(Media2dSprite, HitTestIncludesEdges) {
    CSprite s;
    s.Init(640, 480, Media2dLayout(0, 0, 20, 10, 100, 100), 0xFFFFFFFF, 511, 511);
    EXPECT_TRUE(s.HitTest(100, 100));
    EXPECT_TRUE(s.HitTest(120, 110));
    EXPECT_FALSE(s.HitTest(120.01f, 110));
}

TEST(Media2dSprite, ShowFractionAndStretch) {
    CSprite s;
    s.Init(640, 480, Media2dLayout(0, 0, 40, 20, 100, 200), 0xFFFFFFFF, 511, 511);
    // A width share of 0 collapses the sprite onto its middle, 100 + 40 / 2 = 120, while the
    // height stays whole.
    s.ShowFraction(0, 1);
    EXPECT_FLOAT_EQ(s.vertices[0].x, 120);
    EXPECT_FLOAT_EQ(s.vertices[1].x, 120);
    EXPECT_FLOAT_EQ(s.vertices[2].y, 220);
    // Has to work from the layout, not from the current corners, whose width of 0 would stay 0.
    s.ShowFraction(1, 1);
    EXPECT_FLOAT_EQ(s.vertices[1].x, 140);
    // Scales the position along with the size: 100 * 2 = 200, 140 * 2 = 280 and 220 * 0.5 = 110.
    s.Stretch(2, 0.5f);
    EXPECT_FLOAT_EQ(s.vertices[0].x, 200);
    EXPECT_FLOAT_EQ(s.vertices[1].x, 280);
    EXPECT_FLOAT_EQ(s.vertices[2].y, 110);
}

TEST(Media2dFadeSprite, FadeCurveAndStateChanges) {
    CFadeSprite f;
    f.Init(640, 480, Media2dLayout(0, 0, 8, 8, 0, 0), 0xC0FFFFFF, 1.0f, 0);
    EXPECT_EQ(Alpha(f), 0xC0);  // Init is linear: phase 1 shows the base alpha
    f.FadeOut(0, 300);          // already at 1.0: nothing
    EXPECT_FALSE(f.IsFading());

    f.FadeIn(1000);  // phase 1.0 folds to 0
    EXPECT_FLOAT_EQ(f.GetPhase(), 0.0f);
    f.Update(1250);
    EXPECT_NEAR(f.GetPhase(), 0.25f, 1e-6f);
    EXPECT_EQ(Alpha(f), (BYTE)(int)std::fabs(192.0f * std::sin(0.25f * 180.0f * 0.017453292f)));
    // 600 ms would give 0.6; the phase is held at 0.5 and the fade ends there.
    f.Update(1600);
    EXPECT_FLOAT_EQ(f.GetPhase(), 0.5f);
    EXPECT_FALSE(f.IsFading());
    EXPECT_EQ(Alpha(f), 0xC0);

    // A fade out 60 % done mirrors into a fade in that starts from the same alpha.
    f.FadeOut(2000, 0);
    f.Update(2300);
    EXPECT_NEAR(f.GetPhase(), 0.8f, 1e-5f);
    BYTE before = Alpha(f);
    // 1 - 0.8 = 0.2, and the sine is equal at both. The update at the same time adds nothing to
    // the phase and only works out the alpha.
    f.FadeIn(2300);
    EXPECT_NEAR(f.GetPhase(), 0.2f, 1e-5f);
    f.Update(2300);
    EXPECT_EQ(Alpha(f), before);

    // Delay: the updates that use it up do not move the phase.
    f.SetPhase(0.5f);
    f.state = FadeStateIdle;
    f.FadeOut(3000, 300);
    f.Update(3200);
    f.Update(3300);
    EXPECT_FLOAT_EQ(f.GetPhase(), 0.5f);
    f.Update(3400);
    EXPECT_NEAR(f.GetPhase(), 0.6f, 1e-5f);

    // Pulse: 1.3 s from 0.2 lands on 0.5.
    f.SetPhase(0.2f);
    f.StartPulse(4000);
    // 0.2 + 1.3 = 1.5 comes back into range as 0.5. A fade in would end there, but a pulse keeps
    // its state.
    f.Update(5300);
    EXPECT_NEAR(f.GetPhase(), 0.5f, 1e-5f);
    EXPECT_EQ(f.state, FadeStatePulse);

    f.SetPhase(1.0f);
    f.ReturnToFull();
    EXPECT_FLOAT_EQ(f.GetPhase(), 0.0f);
}

TEST(Media2dFadeSprite, ColorKeepFadeAndTextureSize) {
    CFadeSprite f;
    f.Init(640, 480, Media2dLayout(0, 0, 8, 8, 0, 0), 0xFFFFFFFF, 0.5f, 0);
    f.SetColorKeepFade(0x00ABCDEF);
    EXPECT_EQ(f.vertices[0].diffuse, 0xFFABCDEFu);
    f.SetPhase(1.0f);
    f.SetColorKeepFade(0x00ABCDEF);
    EXPECT_EQ(f.vertices[0].diffuse, 0xFEABCDEFu);

    // Holds for one Init only: medal ends at (32 + 32) / 64 = 1, while next is measured against
    // the usual 511.
    SetNextSpriteTextureSize(64, 64);
    CFadeSprite medal, next;
    medal.Init(640, 480, Media2dLayout(32, 32, 32, 32, 0, 0), 0xFFFFFFFF, 1, 0);
    next.Init(640, 480, Media2dLayout(32, 32, 32, 32, 0, 0), 0xFFFFFFFF, 1, 0);
    EXPECT_FLOAT_EQ(medal.vertices[3].u, 1.0f);
    EXPECT_FLOAT_EQ(next.vertices[3].u, 64 / 511.0f);
}

}  // namespace
