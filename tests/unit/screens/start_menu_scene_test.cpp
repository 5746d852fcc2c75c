// The start menu stepped frame by frame on a fake device with the generated
// interface pack: the band, the buttons' fade and hover, and the choice of
// the next scene.
#include <gtest/gtest.h>

#include "screens/start_menu_scene.h"
#include "tests/support/title_harness.h"

namespace {

// Frame times are kStart plus the fixture's t, so a time checked in a test reads as milliseconds
// since Init.
const DWORD kStart = 90000;
// Button 0 has its top left corner at (244, 196) and button 1 at (274, 264). Adding half the
// 154-pixel width gives 321 and 351.
const float kButton0X = 321, kButton0Y = 205;  // centres in 640 x 480 pixels
const float kButton1X = 351, kButton1Y = 273;

struct StartMenuFixture : ::testing::Test {
    RecordingDevice* device = new RecordingDevice;
    TitleHarness harness;
    // A plain pointer, because one test deletes the scene and puts a new one in its place;
    // TearDown deletes whichever is current.
    CStartMenuScene* scene = new CStartMenuScene;
    DWORD t = 0;  // ms since Init

    void SetUp() override {
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        // The clock must stand at kStart before Init, since the timings below count from there.
        TitleSetFrameTime(kStart);
        ASSERT_EQ(scene->Init(&harness.context), 1);
    }
    void TearDown() override {
        delete scene;
        device->Release();
    }
    // Updates at t and only then advances it, so the first frame runs at the time of Init and
    // afterwards t is the time of the next frame, not the last.
    void Frame() {
        TitleSetFrameTime(kStart + t);
        scene->Update();
        t += 20;
    }
    // Frames 20 ms apart until the scene is in `state`; false after 2 s.
    bool RunTo(int state) {
        // Steps before it looks, so at least one frame passes even if the scene is already in the
        // state. Checking after each frame also catches StartMenuFadeIn, which lasts a single
        // frame.
        for (int i = 0; i < 100; ++i) {
            Frame();
            if (scene->state == state) return true;
        }
        return false;
    }
    // Drops the alpha byte, which belongs to the fade, and leaves the hover colour.
    DWORD Rgb(int button) const { return scene->buttons[button].vertices[0].diffuse & 0x00ffffff; }
};

}  // namespace

TEST_F(StartMenuFixture, TheBandOpensThenTheButtonsFadeInAndTakeInput) {
    EXPECT_EQ(scene->state, StartMenuOpening);
    EXPECT_EQ(scene->hovered, CStartMenuScene::kNoButton);
    EXPECT_EQ(scene->band.state, FlipCardOpening);
    EXPECT_NE(*scene->sheetTexture, nullptr);
    // Grey with zero alpha: the buttons exist from Init but are still invisible.
    for (const CFadeSprite& b : scene->buttons) EXPECT_EQ(b.vertices[0].diffuse, 0x00787878u);
    EXPECT_FLOAT_EQ(scene->buttons[0].vertices[0].x, 244.0f);
    EXPECT_FLOAT_EQ(scene->buttons[1].vertices[3].y, 283.0f);
    EXPECT_FLOAT_EQ(scene->buttons[1].vertices[0].v, 449.0f / 511.0f);

    // The pointer on a button during the opening hovers nothing.
    Frame();
    scene->OnMouseMove(kButton0X, kButton0Y, 0);
    EXPECT_EQ(scene->hovered, CStartMenuScene::kNoButton);

    ASSERT_TRUE(RunTo(StartMenuFadeIn));
    // The band reported finished at about 220 ms; one frame later the buttons fade.
    EXPECT_EQ(t - 20, 240u);
    EXPECT_TRUE(scene->buttons[0].IsFading());
    scene->OnMouseMove(kButton0X, kButton0Y, 0);
    EXPECT_EQ(scene->hovered, CStartMenuScene::kNoButton);
    Frame();
    EXPECT_EQ(scene->state, StartMenuInteractive);
    // The pointer has not moved since the last call, but that one came during the fade-in and was
    // ignored; only a move sent in the interactive state sets the hover.
    scene->OnMouseMove(kButton0X, kButton0Y, 0);
    EXPECT_EQ(scene->hovered, 0);
    EXPECT_FALSE(scene->IsFinished());
}

TEST_F(StartMenuFixture, HoverMovesFromButtonToButtonAndStaysOffThem) {
    ASSERT_TRUE(RunTo(StartMenuInteractive));
    for (int i = 0; i < 30; ++i) Frame();  // faded in fully
    EXPECT_EQ(scene->buttons[0].vertices[0].diffuse, 0xff787878u);

    scene->OnMouseMove(kButton0X, kButton0Y, 0);
    EXPECT_EQ(scene->hovered, 0);
    EXPECT_EQ(scene->buttons[0].state, FadeStatePulse);
    // The colour changes inside OnMouseMove, with no frame in between.
    EXPECT_EQ(Rgb(0), 0x82003cu);

    // Straight from button 0 onto button 1.
    scene->OnMouseMove(kButton1X, kButton1Y, 0);
    EXPECT_EQ(scene->hovered, 1);
    EXPECT_EQ(scene->buttons[1].state, FadeStatePulse);
    EXPECT_EQ(Rgb(1), 0x50005au);
    // The button left behind gets its grey back at once, while its state stays at FadeStateReturn
    // until later frames bring it to idle.
    EXPECT_EQ(Rgb(0), 0x787878u);
    EXPECT_EQ(scene->buttons[0].state, FadeStateReturn);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(scene->buttons[0].state, FadeStateIdle);
    EXPECT_EQ(scene->buttons[0].vertices[0].diffuse, 0xff787878u);
    EXPECT_EQ(scene->buttons[1].state, FadeStatePulse);

    // Off both buttons the hover stays; the edges of a button count.
    scene->OnMouseMove(10, 10, 0);
    EXPECT_EQ(scene->hovered, 1);
    // Exactly the top left corner of button 0, then the bottom right corner of button 1 at (428,
    // 283): both borders are inclusive.
    scene->OnMouseMove(244, 196, 0);
    EXPECT_EQ(scene->hovered, 0);
    scene->OnMouseMove(274 + 154, 264 + 19, 0);
    EXPECT_EQ(scene->hovered, 1);
}

TEST_F(StartMenuFixture, AClickBeforeAnyHoverDoesNothing) {
    ASSERT_TRUE(RunTo(StartMenuInteractive));
    // The click lies on button 0 but no move came first. The choice comes from the stored hover,
    // not from the click's own coordinates.
    scene->OnLButtonDown(kButton0X, kButton0Y, 0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(scene->state, StartMenuInteractive);
    EXPECT_EQ(scene->band.state, FlipCardOpening);
    EXPECT_FALSE(scene->IsFinished());
}

TEST_F(StartMenuFixture, TheHoveredButtonChoosesTheNextScene) {
    struct Case {
        float x, y;
        int next;
    };
    const Case cases[] = {{kButton0X, kButton0Y, SceneTankView}, {kButton1X, kButton1Y, SceneSettings}};
    for (const Case& c : cases) {
        delete scene;
        scene = new CStartMenuScene;
        t = 0;
        // The clock goes back together with t, so each case starts its scene at kStart again.
        TitleSetFrameTime(kStart);
        ASSERT_EQ(scene->Init(&harness.context), 1);
        ASSERT_TRUE(RunTo(StartMenuInteractive));
        scene->OnMouseMove(c.x, c.y, 0);
        scene->OnMouseMove(600, 20, 0);
        // A click anywhere takes the last hovered button.
        scene->OnLButtonDown(600, 20, 0);
        // The click fixes the next scene and starts the band at once, but only requests the new
        // state; the next Update makes it current.
        EXPECT_EQ(scene->GetNextScene(), c.next);
        EXPECT_EQ(scene->requestedState, StartMenuExpanding);
        EXPECT_EQ(scene->band.state, FlipCardExpanding);
        Frame();
        EXPECT_EQ(scene->state, StartMenuExpanding);
        EXPECT_FALSE(scene->IsFinished());
        ASSERT_TRUE(RunTo(StartMenuDone));
        EXPECT_EQ(scene->IsFinished() & 1, 1);
        EXPECT_EQ(scene->GetNextScene(), c.next);
        // The band was left at full screen.
        EXPECT_NEAR(scene->band.band[0].y, 0.0f, 1e-3f);
        EXPECT_NEAR(scene->band.band[3].y, 480.0f, 1e-3f);
    }
}

TEST_F(StartMenuFixture, ASecondClickRestartsTheExpansion) {
    ASSERT_TRUE(RunTo(StartMenuInteractive));
    scene->OnMouseMove(kButton1X, kButton1Y, 0);
    scene->OnLButtonDown(kButton1X, kButton1Y, 0);
    Frame();
    Frame();
    Frame();
    EXPECT_GT(scene->band.progress, 0.0f);
    // Moves the clock without an update, so the second click gets a start time later than the last
    // frame and the restart shows in startTime.
    TitleSetFrameTime(kStart + t);
    scene->OnLButtonDown(kButton1X, kButton1Y, 0);
    EXPECT_EQ(scene->band.startTime, kStart + t);
    EXPECT_EQ(scene->band.progress, 0.0f);
    EXPECT_EQ(scene->GetNextScene(), SceneSettings);
}

TEST_F(StartMenuFixture, DrawsTheBandUntexturedAndTheButtonsOnlyWhileShown) {
    Frame();
    device->ClearRecords();
    scene->Render(device);
    // While the band opens the buttons are not drawn at all, rather than drawn with zero alpha.
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].textures[0], nullptr);
    EXPECT_EQ(device->draws[0].primitives, 2u);
    EXPECT_EQ(device->draws[0].vertices[0].diffuse, 0xffffffffu);

    ASSERT_TRUE(RunTo(StartMenuInteractive));
    device->ClearRecords();
    scene->Render(device);
    // The band comes first and the buttons go over it in order, so the last draw starts at button
    // 1's left edge, 274.
    ASSERT_EQ(device->draws.size(), 3u);
    EXPECT_EQ(device->draws[0].textures[0], nullptr);
    EXPECT_EQ(device->draws[1].textures[0], *scene->sheetTexture);
    EXPECT_EQ(device->draws[2].vertices[0].x, 274.0f);

    scene->OnMouseMove(kButton0X, kButton0Y, 0);
    scene->OnLButtonDown(kButton0X, kButton0Y, 0);
    Frame();
    device->ClearRecords();
    scene->Render(device);
    EXPECT_EQ(device->draws.size(), 1u);
}

TEST(StartMenuScene, TheClickPlaysDecide) {
    RecordingDevice* device = new RecordingDevice;
    {
        TitleHarness harness;
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        if (!harness.sound.Init(nullptr, harness.context.dataFolder, 1)) GTEST_SKIP() << "no sound device";
        TitleSetFrameTime(1000);
        CStartMenuScene scene;
        ASSERT_EQ(scene.Init(&harness.context), 1);
        // Gives up after 100 updates, 2 s of frame time, in case the scene never becomes
        // interactive.
        for (DWORD t = 1000; scene.state != StartMenuInteractive && t < 3000; t += 20) {
            TitleSetFrameTime(t);
            scene.Update();
        }
        // Without a hover the click must stay silent, which ties the sound checked below to the
        // second click.
        scene.OnLButtonDown(kButton0X, kButton0Y, 0);
        EXPECT_EQ(harness.sound.IsEffectPlaying(SoundEffect::Decide), 0);
        scene.OnMouseMove(kButton0X, kButton0Y, 0);
        scene.OnLButtonDown(kButton0X, kButton0Y, 0);
        EXPECT_EQ(harness.sound.IsEffectPlaying(SoundEffect::Decide), 1);
    }
    device->Release();
}
