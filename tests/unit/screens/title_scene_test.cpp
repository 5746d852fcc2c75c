// The title screen stepped frame by frame on a fake device with the generated
// interface pack: its timed states, the click, the ripples and what it draws.
#include <gtest/gtest.h>

#include "screens/title_scene.h"
#include "tests/support/title_harness.h"

namespace {

const DWORD kStart = 50000;

struct TitleFixture : ::testing::Test {
    RecordingDevice* device = new RecordingDevice;
    TitleHarness harness;
    CTitleScene* scene = new CTitleScene;

    void SetUp() override {
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        TitleSetFrameTime(kStart);
        ASSERT_EQ(scene->Init(&harness.context), 1);
    }
    void TearDown() override {
        delete scene;
        device->Release();
    }

    // One frame at kStart + t.
    void Frame(DWORD t) {
        // The time is an offset from kStart and not a step from the previous frame, so tests can
        // name moments of the sequence directly and repeat one.
        TitleSetFrameTime(kStart + t);
        scene->Update();
    }
    DWORD Overlay() const { return harness.overlay.vertices[0].diffuse; }
    DWORD Logo() const { return scene->logo.vertices[0].diffuse; }
    // Runs the sequence from the first frame (at 0) into the idle state.
    void ToIdle() {
        // A frame lands exactly on each boundary, because a state's start is the time of the frame
        // that enters it and a late frame would push back what follows. The states last 250, 1500,
        // 250, 500 and 1000 ms.
        for (DWORD t : {0u, 250u, 1750u, 2000u, 2500u, 3500u}) Frame(t);
        ASSERT_EQ(scene->state, TitleIdle);
    }
};

}  // namespace

TEST_F(TitleFixture, InitStartsOverBlackWithAnInvisibleLogo) {
    EXPECT_EQ(scene->state, TitleStart);
    EXPECT_EQ(Overlay(), 0xff000000u);
    // Only the top byte, the alpha, decides whether the logo shows. It is 0, so the 1 in the blue
    // channel has no visible effect.
    EXPECT_EQ(Logo(), 0x00000001u);
    EXPECT_TRUE(scene->ripple.HasBuffers());
    EXPECT_EQ(scene->ripple.width, 640);
    // Init stamps this time, so the periodic corner drops count from Init and not from the first
    // frame.
    EXPECT_EQ(scene->lastDrop, kStart);
    EXPECT_NE(*scene->sheetTexture, nullptr);
    EXPECT_NE(*scene->pictureTexture, nullptr);
    EXPECT_FALSE(scene->IsFinished());

    // The logo: sh01 addressed 511 x 128, at (148.5, 216.5), 346 x 48.
    const ScreenVertex* v = scene->logo.vertices;
    EXPECT_FLOAT_EQ(v[0].x, 148.5f);
    EXPECT_FLOAT_EQ(v[0].y, 216.5f);
    EXPECT_FLOAT_EQ(v[3].x, 494.5f);
    EXPECT_FLOAT_EQ(v[3].y, 264.5f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    // The logo's rows start at 64 of 128, which gives 0.5, and end 48 rows later at 112.
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(v[3].u, 346.0f / 511.0f);
    EXPECT_FLOAT_EQ(v[3].v, 112.0f / 128.0f);

    // Init again (as after a device reset): the same buffers count, the sequence restarts.
    Frame(100);
    ASSERT_EQ(scene->Init(&harness.context), 1);
    EXPECT_EQ(scene->state, TitleStart);
    EXPECT_EQ(device->LiveBuffers(), 3);
}

TEST_F(TitleFixture, StatesAdvanceOnTheirDurations) {
    // The colours come from elapsed time cut to whole numbers: 125 of 250 ms is 127.5, so 0x7f,
    // and 249 ms is 253.98, so 0xfd. Fading in changes the logo's alpha only, while fading out
    // darkens all four channels.
    struct Step {
        DWORD t;
        int state;
        DWORD logo;
        DWORD overlay;
        DWORD picture;
    };
    // Times from the first frame; colours as the frame leaves them.
    const Step steps[] = {
        {0, TitleLogoIn, 0x00ffffff, 0xff000000, 0xffffffff},
        {125, TitleLogoIn, 0x7fffffff, 0xff000000, 0xffffffff},
        {249, TitleLogoIn, 0xfdffffff, 0xff000000, 0xffffffff},
        {250, TitleLogoShown, 0xffffffff, 0xff000000, 0xffffffff},
        {1749, TitleLogoShown, 0xffffffff, 0xff000000, 0xffffffff},
        {1750, TitleLogoOut, 0xffffffff, 0xff000000, 0xffffffff},
        {1875, TitleLogoOut, 0x7f7f7f7f, 0xff000000, 0xffffffff},
        {2000, TitlePictureIn, 0x00000000, 0xff000000, 0xffffffff},
        {2000, TitlePictureIn, 0x00000000, 0xff000000, 0x00ffffff},
        {2250, TitlePictureIn, 0x00000000, 0x7f000000, 0x7fffffff},
        {2500, TitlePause, 0x00000000, 0x00000000, 0xffffffff},
        {3499, TitlePause, 0x00000000, 0x00000000, 0xffffffff},
        {3500, TitleIdle, 0x00000000, 0x00000000, 0xffffffff},
        {5499, TitleIdle, 0x00000000, 0x00000000, 0xffffffff},
    };
    // The steps run in order on one scene, and 2000 appears twice. The first frame there only
    // enters the new state and leaves the picture opaque; the second one starts the fade with
    // alpha 0.
    for (const Step& s : steps) {
        Frame(s.t);
        EXPECT_EQ(scene->state, s.state) << s.t;
        EXPECT_EQ(Logo(), s.logo) << s.t;
        EXPECT_EQ(Overlay(), s.overlay) << s.t;
        EXPECT_EQ(scene->ripple.colour, s.picture) << s.t;
        // The colour must also reach the mesh, so one vertex is checked next to the ripple's own
        // field.
        EXPECT_EQ(scene->ripple.vertices[100].diffuse, s.picture) << s.t;
    }
    EXPECT_EQ(scene->stateStart, kStart + 3500);
    Frame(5500);  // a new idle cycle
    EXPECT_EQ(scene->state, TitleIdle);
    EXPECT_EQ(scene->stateStart, kStart + 5500);
    EXPECT_FALSE(scene->IsFinished());
}

TEST_F(TitleFixture, TheLogoEndsWithDropsAtTheFourCorners) {
    Frame(0);
    Frame(249);
    // One millisecond before the fade-in ends the surface is still flat, so the depth found at 250
    // comes from the change of state.
    EXPECT_EQ(scene->ripple.U[1][1], 0.0f);
    Frame(250);
    for (int c : {1, 19})
        for (int r : {1, 19}) EXPECT_FLOAT_EQ(scene->ripple.U[c][r], -0.03f) << c << "," << r;
}

TEST_F(TitleFixture, PeriodicCornerDropsFollowInitEvery3501Ms) {
    Frame(0);
    Frame(3500);
    EXPECT_EQ(scene->lastDrop, kStart);
    Frame(3501);
    EXPECT_EQ(scene->lastDrop, kStart + 3501);
    Frame(7001);
    // 7001 is exactly 3500 ms after the last drop, and a drop needs more than that. The stamp is
    // the time of the frame that drops, so the one at 7010 stores 7010 and not the 7002 at which
    // it fell due.
    EXPECT_EQ(scene->lastDrop, kStart + 3501);
    Frame(7010);
    EXPECT_EQ(scene->lastDrop, kStart + 7010);
}

TEST_F(TitleFixture, LeftClicksCountOnlyWhenIdleRightClicksAlways) {
    Frame(0);
    for (DWORD t : {0u, 250u, 1750u, 2000u, 2500u}) {
        Frame(t);
        int before = scene->state;
        scene->OnLButtonDown(320, 240, 0);
        EXPECT_EQ(scene->state, before) << t;
        // The surface already moves from earlier drops, so the cell is read just before the click
        // and only the difference of 0.1 is checked.
        float u = scene->ripple.U[5][8];
        scene->OnRButtonDown(150.7f, 200.9f, 0);  // cell (5, 8)
        EXPECT_FLOAT_EQ(scene->ripple.U[5][8], u - 0.1f) << t;
    }
    Frame(3500);
    ASSERT_EQ(scene->state, TitleIdle);
    // Read before the click for the same reason. A left click in the idle state lowers the corner
    // by 0.1, more than the 0.03 at the end of the logo.
    float corner = scene->ripple.U[19][19];
    scene->OnLButtonDown(320, 240, 0);
    EXPECT_EQ(scene->state, TitleClicked);
    EXPECT_FLOAT_EQ(scene->ripple.U[19][19], corner - 0.1f);
    scene->OnRButtonDown(150, 200, 0);
    scene->OnLButtonUp(320, 240, 0);
    scene->OnMouseMove(10, 10, 0);
    EXPECT_EQ(scene->state, TitleClicked);
}

TEST_F(TitleFixture, TheClickWaitsOutSixHundredMsOfTheIdleCycle) {
    struct Case {
        DWORD clickInto;  // ms into the idle cycle
        DWORD stillWaiting;  // a frame time (ms into the cycle) that stays in state 7, 0 for none
        DWORD out;           // the first frame time that reaches state 8
    };
    // The 600 ms count from the start of the idle cycle, not from the click. A click at 1500 is
    // already past them, so the next frame at 1520 moves on; a click at 100 waits through 599 and
    // moves on at 600.
    const Case cases[] = {{1500, 0, 1520}, {100, 599, 600}};
    for (const Case& c : cases) {
        delete scene;
        scene = new CTitleScene;
        // The previous case left the clock ahead, so it goes back to kStart before Init takes its
        // start times from it.
        TitleSetFrameTime(kStart);
        ASSERT_EQ(scene->Init(&harness.context), 1);
        ToIdle();
        DWORD cycle = 3500;
        Frame(cycle + c.clickInto);
        scene->OnLButtonDown(1, 1, 0);
        if (c.stillWaiting) {
            Frame(cycle + c.stillWaiting);
            EXPECT_EQ(scene->state, TitleClicked) << c.clickInto;
        }
        Frame(cycle + c.out);
        EXPECT_EQ(scene->state, TitleOut) << c.clickInto;
        EXPECT_EQ(scene->stateStart, kStart + cycle + c.out);
    }
}

TEST_F(TitleFixture, TheEndDarkensToAlphaHundredAndAsksForTheStartMenu) {
    ToIdle();
    scene->OnLButtonDown(1, 1, 0);
    // The idle cycle began at 3500, so 4100 is the first moment at which the click can take
    // effect.
    Frame(4100);
    ASSERT_EQ(scene->state, TitleOut);
    Frame(4350);
    // The alpha rises to 100 over 500 ms: after 250 ms it is 50, or 0x32, and after 499 ms it is
    // 99.8, cut to 99, or 0x63.
    EXPECT_EQ(Overlay(), 0x32000000u);
    EXPECT_FALSE(scene->IsFinished());
    Frame(4599);
    EXPECT_EQ(Overlay(), 0x63000000u);
    EXPECT_FALSE(scene->IsFinished());
    Frame(4600);
    // Only the lowest bit of the result is checked.
    EXPECT_EQ(scene->IsFinished() & 1, 1);
    EXPECT_EQ(scene->GetNextScene(), SceneStartMenu);
    EXPECT_EQ(Overlay(), 0x64000000u);
    // A frame late the alpha goes on a little past 100.
    Frame(4620);
    // 520 of 500 ms gives 104, or 0x68, as the alpha is not held at 100.
    EXPECT_EQ(Overlay(), 0x68000000u);
}

TEST_F(TitleFixture, RendersPictureThenOverlayThenLogo) {
    ToIdle();
    device->ClearRecords();
    scene->Render(device);
    // The logo is still drawn in the idle state, although its alpha is 0 by then, so three draws
    // are expected and not two.
    ASSERT_EQ(device->draws.size(), 3u);
    EXPECT_TRUE(device->draws[0].indexed);
    EXPECT_EQ(device->draws[0].textures[0], *scene->pictureTexture);
    EXPECT_EQ(device->draws[0].streamBuffers[0], scene->ripple.vertexBuffers[scene->ripple.current]);
    EXPECT_FALSE(device->draws[1].indexed);
    EXPECT_EQ(device->draws[1].textures[0], nullptr);
    ASSERT_EQ(device->draws[1].vertices.size(), 4u);
    EXPECT_EQ(device->draws[1].vertices[3].x, 640.0f);
    EXPECT_EQ(device->draws[2].textures[0], *scene->logoTexture);
    EXPECT_EQ(device->draws[2].vertices[0].x, 148.5f);
}

TEST(TitleScene, InitFailsWithoutTheSheetsAndReleaseStopsTheMusic) {
    RecordingDevice* device = new RecordingDevice;
    {
        // The inner blocks destroy the harness and the scene before the device is released at the
        // end.
        TitleHarness harness;
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        // Without the interface pack no sheet has a picture.
        harness.interfaceTextures.FreeAll();
        CTitleScene scene;
        EXPECT_EQ(scene.Init(&harness.context), 0);
    }
    {
        TitleHarness harness;
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        if (!harness.sound.Init(nullptr, harness.context.dataFolder, 1)) GTEST_SKIP() << "no sound device";
        harness.sound.PlayBgm(0, 1);
        ASSERT_EQ(harness.sound.IsClipPlaying(0), 1);
        CTitleScene* scene = new CTitleScene;
        ASSERT_EQ(scene->Init(&harness.context), 1);
        // The scene is deleted while the harness still lives, so the sound can be asked afterwards
        // whether the clip has stopped.
        delete scene;
        EXPECT_EQ(harness.sound.IsClipPlaying(0), 0);
    }
    device->Release();
}

TEST(TitleScene, ADestroyedSceneThatNeverRanInitTouchesNothing) {
    CTitleScene* scene = new CTitleScene;
    // The destructor runs here without any of the state that Init sets up, so it must not rely on
    // it. The test passes if nothing crashes.
    delete scene;
}
