// The start menu's flip card: opening from a line, closing to one, expanding
// over the screen and parting into two bars, and its draw.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/recording_device.h"
#include "ui/flip_card.h"

namespace {

// Band height in 480-line layout units.
float BandLines(const CFlipCard& card) { return (card.band[2].y - card.band[0].y) * 480.0f / card.screenSize[1]; }

}  // namespace

TEST(TitleFlipCard, OpensAcceleratingFromALineOrClosesToOne) {
    CFlipCard card;
    card.Init(640, 480, 1000);
    EXPECT_EQ(card.state, FlipCardNone);
    EXPECT_EQ(card.band[1].x, 640.0f);
    EXPECT_EQ(card.band[3].diffuse, 0xffffffffu);

    card.Start(1000, FlipCardOpening, 0);
    card.Update(1110);  // t = 0.367 + 0.067
    EXPECT_NEAR(card.progress, 0.434f, 0.001f);
    EXPECT_NEAR(BandLines(card), 214.0f, 0.5f);
    EXPECT_NEAR(card.band[0].y + card.band[2].y, 480.0f, 1e-3f);  // centred
    card.Update(1200);
    EXPECT_FALSE(card.IsFinished());
    card.Update(1221);
    EXPECT_TRUE(card.IsFinished());
    EXPECT_NEAR(BandLines(card), 340.0f, 1e-3f);
    EXPECT_NEAR(card.band[0].y, 70.0f, 1e-3f);
    EXPECT_EQ(card.state, FlipCardOpening);

    // Direction 1 starts at the full height and closes to a line.
    card.Start(2000, FlipCardOpening, 1);
    card.Update(2000);
    EXPECT_NEAR(BandLines(card), 340.0f, 1e-3f);
    card.Update(2400);
    EXPECT_NEAR(BandLines(card), 0.0f, 1e-3f);

    // A Start while an animation runs begins again from t = 0.
    card.Start(3000, FlipCardOpening, 0);
    card.Update(3110);
    card.Start(3110, FlipCardOpening, 0);
    EXPECT_EQ(card.progress, 0.0f);
    EXPECT_FALSE(card.IsFinished());
    card.Update(3220);
    EXPECT_NEAR(BandLines(card), 214.0f, 0.5f);

    card.ClearState();
    EXPECT_EQ(card.state, FlipCardNone);
}

TEST(TitleFlipCard, ExpandsOverTheScreenThenPartsIntoTwoBars) {
    RecordingDevice device;
    CFlipCard card;
    card.Init(1024, 768, 0);
    card.Start(0, FlipCardExpanding, 0);
    card.Update(110);
    EXPECT_NEAR(card.band[0].y, 768.0f / 480.0f * (70.0f - 70.0f * std::sin(39.05f * 0.0174533f)), 0.5f);
    card.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].primitives, 2u);

    // The expansion ends: full screen at once, and the final strip begins.
    card.Update(300);
    EXPECT_TRUE(card.IsFinished());
    EXPECT_EQ(card.state, FlipCardFinal);
    EXPECT_EQ(card.startTime, 300u);
    EXPECT_NEAR(card.band[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(card.band[2].y, 768.0f, 1e-3f);
    const float xs[10] = {0, 1024, 0, 1024, 1024, 0, 0, 1024, 0, 1024};
    const float ys[10] = {0, 0, 384, 384, 384, 384, 384, 384, 768, 768};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(card.finalStrip[i].x, xs[i]) << i;
        EXPECT_EQ(card.finalStrip[i].y, ys[i]) << i;
        EXPECT_EQ(card.finalStrip[i].diffuse, 0xffffffffu);
        EXPECT_EQ(card.finalStrip[i].rhw, 1.0f);
    }

    // The bars shrink towards 70 layout lines each.
    card.Update(410);
    EXPECT_FALSE(card.IsFinished());
    float inner = 384.0f - 170.0f / 480.0f * 768.0f * std::sin(39.05f * 0.0174533f);
    EXPECT_NEAR(card.finalStrip[2].y, inner, 0.5f);
    EXPECT_NEAR(card.finalStrip[4].y, inner, 0.5f);
    EXPECT_NEAR(card.finalStrip[6].y, 768.0f - inner, 0.5f);
    card.Update(800);
    EXPECT_NEAR(card.finalStrip[3].y, 70.0f / 480.0f * 768.0f, 1e-2f);
    EXPECT_NEAR(card.finalStrip[7].y, 410.0f / 480.0f * 768.0f, 1e-2f);
    card.Draw(&device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[1].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(device.draws[1].primitives, 8u);
    EXPECT_EQ(device.draws[1].textures[0], nullptr);
}
