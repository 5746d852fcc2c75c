// The title screen on the real offscreen device with the generated sheets:
// the logo over black, the rippling picture, the darkening at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "screens/title_scene.h"
#include "tests/support/gl_fixture.h"

namespace {

const DWORD kStart = 10000;

bool IsBlack(uint32_t p) { return (p & 0x00ffffff) == 0; }
int Brightness(uint32_t p) { return (int)((p >> 16) & 0xff) + (int)((p >> 8) & 0xff) + (int)(p & 0xff); }

struct TitleScreenDraw : GlSceneDraw<CTitleScene> {

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenHarness());
        ASSERT_NO_FATAL_FAILURE(StartScene(kStart));
        ASSERT_TRUE(PlatformGlErrorFree());
    }
    void Frame(DWORD t) {
        TitleSetFrameTime(kStart + t);
        scene->Update();
    }
    // Share of non-black pixels in a rectangle.
    double Lit(int x0, int y0, int x1, int y1) const {
        int lit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) lit += IsBlack(At(x, y)) ? 0 : 1;
        return all ? (double)lit / all : 0.0;
    }
    long Sum() const {
        long sum = 0;
        for (uint32_t p : pixels) sum += Brightness(p);
        return sum;
    }
};

}  // namespace

TEST_F(TitleScreenDraw, TheLogoShowsOverBlackThenThePictureFillsTheScreen) {
    Frame(0);
    Frame(250);
    Frame(1000);
    ASSERT_EQ(scene->state, TitleLogoShown);
    Draw();
    // The logo lies within (148.5, 216.5) .. (494.5, 264.5); everything else is black.
    EXPECT_GT(Lit(149, 217, 494, 264), 0.05);
    EXPECT_EQ(Lit(0, 0, 640, 210), 0.0);
    EXPECT_EQ(Lit(0, 272, 640, 480), 0.0);
    EXPECT_EQ(Lit(0, 0, 140, 480), 0.0);

    for (DWORD t : {1750u, 2000u, 2250u}) Frame(t);
    ASSERT_EQ(scene->state, TitlePictureIn);
    Draw();
    long half = Sum();

    for (DWORD t : {2500u, 3500u, 3520u}) Frame(t);
    ASSERT_EQ(scene->state, TitleIdle);
    Draw();
    EXPECT_GT(Lit(0, 0, 640, 480), 0.95);
    long full = Sum();
    // Half-way: the picture at half alpha under a black overlay at half alpha.
    EXPECT_NEAR((double)half / full, 0.25, 0.05);

    // The end darkens the picture by an overlay of alpha 100.
    scene->OnLButtonDown(320, 240, 0);
    Frame(5520);
    ASSERT_EQ(scene->state, TitleOut);
    Frame(6020);
    ASSERT_EQ(scene->IsFinished() & 1, 1);
    Draw();
    EXPECT_NEAR((double)Sum() / full, 155.0 / 255.0, 0.05);
}
