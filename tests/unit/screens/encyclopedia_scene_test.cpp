// The encyclopedia on a fake device with the generated interface pack: its
// pages turned by the arrows and wrapping round, the arrows' colours and
// sounds, the description text, the scene the menu bar leads to, the draw
// order and the tank scene's part in it.
#include <gtest/gtest.h>

#include "device/frame_clock.h"
#include "media/glyph_text.h"
#include "platform/win32.h"
#include "screens/encyclopedia_scene.h"
#include "screens/encyclopedia_texts.h"
#include "tests/support/title_harness.h"
#include "tests/support/ui_fakes.h"

namespace {

const DWORD kStart = 50000;
const float kPrevX = 39, kPrevY = 435;  // centres of the arrow buttons
const float kNextX = 85, kNextY = 435;
const float kMenuX = 612;  // centre of the menu column
float MenuY(int entry) { return entry == 6 ? 425.0f : 98.0f + 57.0f * (float)entry; }
const float kExitY = 471;

// Stands in for the tank scene: records what the encyclopedia asks of it.
class EncyTankProbe : public CScene {
public:
    void OnSceneChange(int id, int entering, int changed) override {
        ++sceneChanges;
        lastId = id;
        lastEntering = entering;
        lastChanged = changed;
    }
    void RenderHud(IDirect3DDevice8*) override { ++hudDraws; }
    int sceneChanges = 0, lastId = -1, lastEntering = -1, lastChanged = -1, hudDraws = 0;
};

int PageGlyphs(int page) {
    int n = 0;
    for (int i = 0; i < 10; ++i) n += CGlyphText::StringLength(g_speciesDescriptionLines[page * 10 + i]);
    return n;
}

struct EncyScene : ::testing::Test {
    RecordingDevice* device = new RecordingDevice;
    TitleHarness harness;
    UiSoundProbe sound;
    CGlyphText text;
    EncyTankProbe tank;
    CEncyclopediaScene* scene = new CEncyclopediaScene;
    DWORD t = 0;

    void SetUp() override {
        SetCursorPos(-100, -100);  // off every button
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480)) << harness.error;
        ASSERT_TRUE(sound.ok());
        harness.context.sound = sound.set();
        harness.context.glyphText = &text;
        harness.tankScene = &tank;
        TitleSetFrameTime(kStart);
    }
    void TearDown() override {
        delete scene;
        device->Release();
    }
    void Init() {
        ASSERT_EQ(scene->Init(&harness.context), 1);
        sound.Take();
    }
    // Frames 20 ms apart until the menu bar is open.
    void OpenMenu() {
        for (int i = 0; i < 200 && scene->menuBar.state != MenuOpen; ++i) {
            t += 20;
            TitleSetFrameTime(kStart + t);
            scene->Update();
        }
        ASSERT_EQ(scene->menuBar.state, MenuOpen);
    }
    DWORD ArrowColor(int i) const { return scene->arrows[i].arrow.vertices[0].diffuse; }
    DWORD CaptionColor(int i) const { return scene->arrows[i].caption.vertices[3].diffuse; }
};

}  // namespace

TEST_F(EncyScene, InitShowsPageZeroAndTellsTheTankItEntered) {
    Init();
    EXPECT_EQ(scene->page, 0);
    for (const TextureHandle& sheet : scene->sheets) EXPECT_NE(*sheet, nullptr);
    EXPECT_EQ(text.GetGlyphCount(), PageGlyphs(0));
    // The first line starts at (240, 93), glyphs at 0.7 of a cell.
    EXPECT_FLOAT_EQ(text.GetVertices()[0].x, 240.5f);
    EXPECT_FLOAT_EQ(text.GetVertices()[0].y, 93.5f);
    EXPECT_NEAR(text.GetVertices()[1].x - text.GetVertices()[0].x, 24.0f * 0.7f, 1e-3);
    EXPECT_EQ(text.GetVertices()[0].diffuse, 0xff000000u);
    // The second line is 26 units lower.
    const int first = CGlyphText::StringLength(g_speciesDescriptionLines[0]);
    EXPECT_FLOAT_EQ(text.GetVertices()[6 * first].y, 119.5f);

    // Init hovered with the cursor position: neither arrow is under it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ArrowColor(i), g_pageArrowColors[0]);
        EXPECT_EQ(CaptionColor(i), g_pageArrowColors[0]);
    }
    EXPECT_EQ(scene->picture.selected, 0);
    EXPECT_EQ(scene->picture.unlocked, 0);
    EXPECT_EQ(scene->menuBar.state, MenuOpening);
    EXPECT_EQ(tank.sceneChanges, 1);
    EXPECT_EQ(tank.lastId, SceneEncyclopedia);
    EXPECT_EQ(tank.lastEntering, 1);
    EXPECT_EQ(tank.lastChanged, 0);
    EXPECT_FALSE(scene->IsFinished());
}

TEST_F(EncyScene, ArrowsTurnThePagesAndWrapRound) {
    Init();
    const struct {
        float x, y;
        int page;
    } clicks[] = {{kPrevX, kPrevY, 10}, {kPrevX, kPrevY, 9}, {kNextX, kNextY, 10}, {kNextX, kNextY, 0},
                  {kNextX, kNextY, 1},  {kPrevX, 420, 0}};
    for (const auto& c : clicks) {
        scene->OnLButtonDown(c.x, c.y, 0);
        EXPECT_EQ(scene->page, c.page);
        EXPECT_EQ(scene->picture.selected, c.page);
        EXPECT_EQ(scene->namePlate.selected, c.page);
        EXPECT_EQ(scene->nameLabel.selected, c.page);
        EXPECT_EQ(text.GetGlyphCount(), PageGlyphs(c.page)) << c.page;
        EXPECT_EQ(sound.Take(), "Decide");
        const int arrow = c.x == kPrevX ? 0 : 1;
        EXPECT_EQ(ArrowColor(arrow), 0xffb93c3cu);
        EXPECT_EQ(CaptionColor(arrow), 0xffb93c3cu);
    }
    // A click beside the buttons turns nothing.
    scene->OnLButtonDown(200, 435, 0);
    EXPECT_EQ(scene->page, 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_FALSE(scene->IsFinished());
}

TEST_F(EncyScene, HoveredArrowsChangeColourAndPlayTheHoverSoundOnEntering) {
    Init();
    scene->OnMouseMove(kNextX, kNextY, 0);
    EXPECT_EQ(ArrowColor(1), g_pageArrowColors[1]);
    EXPECT_EQ(CaptionColor(1), g_pageArrowColors[1]);
    EXPECT_EQ(ArrowColor(0), g_pageArrowColors[0]);
    EXPECT_EQ(sound.Take(), "Hover");
    scene->OnMouseMove(kNextX + 2, kNextY, 0);
    EXPECT_EQ(sound.Take(), "");
    scene->OnMouseMove(kPrevX, kPrevY, 0);
    EXPECT_EQ(ArrowColor(1), g_pageArrowColors[0]);
    EXPECT_EQ(ArrowColor(0), g_pageArrowColors[1]);
    EXPECT_EQ(sound.Take(), "Hover");
}

TEST_F(EncyScene, MenuEntriesLeadToTheirScenes) {
    const struct {
        int entry;
        int next;
        int toolbar;
    } cases[] = {{0, SceneTankView, 1}, {1, SceneFishShop, 0}, {2, SceneTankSetup, 0},
                 {4, SceneSettings, 0}, {6, SceneTankView, 0}};
    for (const auto& c : cases) {
        delete scene;
        scene = new CEncyclopediaScene;
        harness.playState.goToToolbar = 0;
        Init();
        OpenMenu();
        scene->OnMouseMove(kMenuX, MenuY(c.entry), 0);
        ASSERT_EQ(scene->menuBar.GetSelected(), c.entry);
        scene->OnLButtonDown(kMenuX, MenuY(c.entry), 0);
        EXPECT_EQ(scene->IsFinished(), 1) << c.entry;
        EXPECT_EQ(scene->GetNextScene(), c.next) << c.entry;
        EXPECT_EQ(harness.playState.goToToolbar, c.toolbar) << c.entry;
        EXPECT_EQ(harness.playState.quitRequest, 0);
        EXPECT_EQ(scene->page, 0);
    }
}

TEST_F(EncyScene, OwnEntryAndExitItemChangeNoScene) {
    Init();
    OpenMenu();
    // The screen's own entry is disabled and hovers nothing.
    scene->OnMouseMove(kMenuX, MenuY(3), 0);
    scene->OnLButtonDown(kMenuX, MenuY(3), 0);
    EXPECT_FALSE(scene->IsFinished());
    scene->OnMouseMove(kMenuX, kExitY, 0);
    scene->OnLButtonDown(kMenuX, kExitY, 0);
    EXPECT_FALSE(scene->IsFinished());
    EXPECT_EQ(harness.playState.quitRequest, 1);
}

TEST_F(EncyScene, AClickActsOnTheEntryHoveredAtTheLastMove) {
    Init();
    OpenMenu();
    scene->OnMouseMove(kMenuX, MenuY(2), 0);
    // The press lands on the next-page arrow without a move in between.
    scene->OnLButtonDown(kNextX, kNextY, 0);
    EXPECT_EQ(scene->page, 1);
    EXPECT_EQ(scene->IsFinished(), 1);
    EXPECT_EQ(scene->GetNextScene(), SceneTankSetup);
}

TEST_F(EncyScene, RenderBindsEachSheetForItsPiecesThenDrawsTextAndHud) {
    Init();
    OpenMenu();
    device->ClearRecords();
    scene->Render(device);
    IDirect3DBaseTexture8* sh00 = *scene->sheets[0];
    IDirect3DBaseTexture8* sh02 = *scene->sheets[1];
    IDirect3DBaseTexture8* sh05 = *scene->sheets[2];
    const std::vector<RecordedDraw>& d = device->draws;
    ASSERT_GT(d.size(), 34u);
    // Bands, then five frames of four edges, untextured.
    EXPECT_EQ(d[0].primitives, 14u);
    EXPECT_EQ(d[0].vertices[0].diffuse, 0xffffffffu);
    EXPECT_EQ(d[0].vertices[7].diffuse, 0xffffffffu);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(d[i].textures[0], nullptr) << i;
    EXPECT_EQ(d[1].vertices[0].diffuse, 0xffde686eu);
    EXPECT_FLOAT_EQ(d[1].vertices[0].x, 211.0f);
    // Name label on sh02.
    EXPECT_EQ(d[21].textures[0], sh02);
    EXPECT_FLOAT_EQ(d[21].vertices[0].x, 40.0f);
    // Captions, picture, two captions and two lines of the plate on sh05.
    for (int i = 22; i < 29; ++i) EXPECT_EQ(d[i].textures[0], sh05) << i;
    EXPECT_FLOAT_EQ(d[22].vertices[0].x, 25.0f);
    EXPECT_FLOAT_EQ(d[24].vertices[0].x, 36.0f);
    // Arrows and title on sh00; the left arrow is mirrored.
    for (int i = 29; i < 32; ++i) EXPECT_EQ(d[i].textures[0], sh00) << i;
    EXPECT_FLOAT_EQ(d[29].vertices[0].u, 403.0f / 511.0f);
    EXPECT_FLOAT_EQ(d[29].vertices[1].u, 384.0f / 511.0f);
    EXPECT_FLOAT_EQ(d[29].vertices[3].y - d[29].vertices[0].y, 24.0f);
    EXPECT_FLOAT_EQ(d[30].vertices[3].y - d[30].vertices[0].y, 23.0f);
    EXPECT_FLOAT_EQ(d[31].vertices[0].x, 144.0f);
    // The description last, as one triangle list on the atlas.
    const RecordedDraw& glyphs = d.back();
    EXPECT_EQ(glyphs.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(glyphs.primitives, (UINT)(2 * PageGlyphs(0)));
    EXPECT_EQ(tank.hudDraws, 1);

    // Without a tank scene there is no HUD to draw.
    harness.tankScene = nullptr;
    scene->Render(device);
    EXPECT_EQ(tank.hudDraws, 1);
}

TEST_F(EncyScene, UnlockedFurtherSpeciesAndADeviceResetBackToPageZero) {
    harness.tank.furtherSpecies = 1;
    Init();
    scene->OnLButtonDown(kPrevX, kPrevY, 0);
    scene->OnLButtonDown(kPrevX, kPrevY, 0);
    scene->OnLButtonDown(kPrevX, kPrevY, 0);
    scene->OnLButtonDown(kPrevX, kPrevY, 0);
    scene->OnLButtonDown(kPrevX, kPrevY, 0);
    ASSERT_EQ(scene->page, RainbowAngel);
    EXPECT_EQ(scene->picture.sprites[RainbowAngel].vertices[0].diffuse, 0xffffffffu);
    EXPECT_EQ(text.GetGlyphCount(), PageGlyphs(RainbowAngel));

    scene->RestoreDevice(device, &harness.context);
    EXPECT_EQ(scene->page, 0);
    EXPECT_EQ(scene->picture.selected, 0);
    EXPECT_EQ(text.GetGlyphCount(), PageGlyphs(0));
    EXPECT_EQ(tank.sceneChanges, 2);
}

TEST_F(EncyScene, InitFailsWithoutTheSheets) {
    CTextureManager empty;
    harness.context.interfaceTextures = &empty;
    EXPECT_EQ(scene->Init(&harness.context), 0);
    EXPECT_EQ(tank.sceneChanges, 0);
}
