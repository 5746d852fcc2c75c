// The rock pieces and the background, aeration and light choices of the tank
// setup screen: layout, frame fade, enabling, inclusive hit tests, dragging,
// the sounds of hover and press, and the captions that follow the icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "media/texture_manager.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/aeration_choice.h"
#include "ui/background_choice.h"
#include "ui/light_choice.h"
#include "ui/rock_drag_icon.h"

namespace {

BYTE Alpha(DWORD c) { return (BYTE)(c >> 24); }

class SetupWidgets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sound.ok()); }
    UiSoundProbe sound;
};

}  // namespace

TEST(SetupRockIcon, LayoutSizesAndDrawOnALargerScreen) {
    CRockDragIcon piece;
    piece.Init(1024, 768, 152, 103, 0.25f, 0);
    float w, h, x, y, z;
    piece.GetSize(&w, &h);
    EXPECT_FLOAT_EQ(w, 316.8f);
    EXPECT_FLOAT_EQ(h, 128.0f);
    piece.icon.GetSize(&w, &h);
    EXPECT_FLOAT_EQ(w, 198.0f);
    EXPECT_FLOAT_EQ(h, 80.0f);
    piece.GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 152 * 1.6f);
    EXPECT_FLOAT_EQ(y, 103 * 1.6f);
    EXPECT_FLOAT_EQ(z, 0.25f);
    EXPECT_EQ(piece.GetKind(), 0);

    const ScreenVertex* v = piece.icon.vertices;
    EXPECT_FLOAT_EQ(v[3].x, 152 * 1.6f + 316.8f);
    EXPECT_FLOAT_EQ(v[3].y, 103 * 1.6f + 128.0f);
    EXPECT_FLOAT_EQ(v[0].u, 1.5f / 511);
    EXPECT_FLOAT_EQ(v[1].u, 509.5f / 511);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[2].v, 509.5f / 511);
    EXPECT_FLOAT_EQ(v[2].z, 0.25f);

    // A small piece after a rebuild of the same object.
    piece.Init(640, 480, 377, 103, 0, 2);
    piece.GetSize(&w, &h);
    EXPECT_FLOAT_EQ(w, 66.0f);
    EXPECT_EQ(piece.GetKind(), 2);

    // Frame untextured, then the picture with its own texture slot.
    IDirect3DTexture8* picture = reinterpret_cast<IDirect3DTexture8*>(0x1234);
    TextureHandle saved = g_rockIconTextures[2];
    g_rockIconTextures[2] = &picture;
    RecordingDevice device;
    device.state.textures[0] = reinterpret_cast<IDirect3DBaseTexture8*>(0x99);
    piece.Draw(&device);
    g_rockIconTextures[2] = saved;
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].textures[0], nullptr);
    EXPECT_EQ(Alpha(device.draws[0].vertices[0].diffuse), 0);  // transparent after Init
    EXPECT_EQ(device.draws[1].textures[0], reinterpret_cast<IDirect3DBaseTexture8*>(picture));
    EXPECT_EQ(device.draws[1].vertices[0].diffuse, 0xffffffffu);
}

TEST_F(SetupWidgets, FrameFadesInOnShowAndDisablingBlanksItAndRefuses) {
    CRockDragIcon piece;
    piece.Init(640, 480, 377, 103, 0, 1);
    piece.Show(1000);
    piece.Update(1250);
    EXPECT_EQ(Alpha(piece.vertices[0].diffuse), 180);  // sin 45 degrees
    piece.Show(1250);  // repeated by every pointer move: no restart
    piece.Update(1500);
    EXPECT_EQ(piece.vertices[0].diffuse, 0xfff3bb79u);

    piece.SetEnabled(0);
    EXPECT_EQ(piece.vertices[0].diffuse, 0x00808080u);
    EXPECT_EQ(piece.icon.vertices[0].diffuse, 0xff000000u);
    EXPECT_FALSE(piece.HitTest(400, 140, sound.set()));
    EXPECT_EQ(sound.Take(), "Refuse");
    EXPECT_FALSE(piece.HitTest(10, 10, sound.set()));
    EXPECT_EQ(sound.Take(), "");

    piece.SetEnabled(1);
    EXPECT_EQ(piece.vertices[0].diffuse, 0x00f3bb79u);
    EXPECT_EQ(piece.icon.vertices[0].diffuse, 0xffffffffu);
    EXPECT_TRUE(piece.HitTest(400, 140, sound.set()));
    EXPECT_EQ(sound.Take(), "");
}

TEST_F(SetupWidgets, HitTestIncludesBothEdges) {
    CRockDragIcon piece;
    piece.Init(640, 480, 377, 103, 0, 1);  // 377..443 x 103..183
    const struct {
        float x, y;
        bool hit;
    } cases[] = {{377, 103, true},   {443, 183, true},  {443, 103, true}, {377, 183, true},
                 {443.01f, 150, false}, {400, 183.01f, false}, {376.99f, 150, false}, {400, 102.99f, false}};
    for (const auto& c : cases) EXPECT_EQ(piece.HitTest(c.x, c.y, sound.set()), c.hit) << c.x << "," << c.y;
}

TEST(SetupRockIcon, DragKeepsTheGrabOffset) {
    CRockDragIcon piece;
    piece.Init(640, 480, 0, 0, 0, 1);
    piece.DragTo(377, 103);
    piece.BeginDrag(390, 120);
    piece.DragTo(300, 300);
    float x, y, z;
    piece.GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 287);
    EXPECT_FLOAT_EQ(y, 283);
    EXPECT_FLOAT_EQ(piece.vertices[0].x, 287);
    EXPECT_FLOAT_EQ(piece.icon.vertices[3].y, 363);
    piece.EndDrag();
    piece.DragTo(10, 20);  // without a grab the corner follows the pointer
    piece.GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
}

TEST(SetupRockIcon, TexturesComeFromTheRockFolderAndATooLongFolderFails) {
    CTextureManager manager;
    RecordingDevice device;
    ASSERT_EQ(LoadRockIconTextures(&device, "data\\", &manager), 1);
    EXPECT_STREQ(manager.GetFolder(), "data\\rock\\");
    // No such files: the slots stay empty and the pieces draw in their colour.
    for (TextureHandle handle : g_rockIconTextures) {
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(*handle, nullptr);
    }
    std::string deep(255, 'd');
    EXPECT_EQ(LoadRockIconTextures(&device, deep.c_str(), &manager), 0);
    manager.FreeAll();
    for (TextureHandle& handle : g_rockIconTextures) handle = &g_emptyTexture;
}

TEST_F(SetupWidgets, ChoiceLayoutFollowsTheTables) {
    CBackgroundChoice bg;
    bg.Init(640, 480, 4);
    EXPECT_FLOAT_EQ(bg.icon.images[0].position.x, 57);
    EXPECT_FLOAT_EQ(bg.icon.images[0].position.y, 298);
    EXPECT_FLOAT_EQ(bg.icon.images[1].vertices[0].u, 222.0f / 511);
    EXPECT_FLOAT_EQ(bg.icon.images[1].vertices[0].v, 252.0f / 511);
    EXPECT_FLOAT_EQ(bg.icon.GetScale(), 0.0f);  // hidden until shown

    CAerationChoice air;
    air.Init(640, 480, 1);
    EXPECT_EQ(air.index, 1);
    EXPECT_FLOAT_EQ(air.icon.images[1].vertices[0].u, 210.0f / 511);
    EXPECT_FLOAT_EQ(air.caption.vertices[0].x, 8);
    EXPECT_FLOAT_EQ(air.caption.vertices[0].y, 140);  // 119 + offset 21
    EXPECT_FLOAT_EQ(air.caption.vertices[3].y, 172);
    EXPECT_EQ(Alpha(air.caption.vertices[0].diffuse), 0);

    CLightChoice light;
    light.Init(640, 480, 1);
    EXPECT_FLOAT_EQ(light.icon.images[0].position.x, 57);
    EXPECT_FLOAT_EQ(light.caption.vertices[0].y, 205);
    EXPECT_FLOAT_EQ(light.caption.vertices[0].u, 234.0f / 511);
    EXPECT_FLOAT_EQ(light.caption.vertices[3].x, 113);
}

TEST_F(SetupWidgets, HoverPlaysWindowOnEnteringOnlyAndHiddenIconsAnswer) {
    CBackgroundChoice bg;
    CAerationChoice air;
    CLightChoice light;
    bg.Init(640, 480, 0);     // (0, 241) 56 x 56
    air.Init(640, 480, 0);    // (57, 70) 57 x 57
    light.Init(640, 480, 0);  // (0, 184) 56 x 56
    struct Probe {
        const char* name;
        std::function<int(float, float)> hover;
        float inX, inY;
    } probes[] = {
        {"background", [&](float x, float y) { return bg.Hover(x, y, sound.set()); }, 20, 260},
        {"aeration", [&](float x, float y) { return air.Hover(x, y, sound.set()); }, 80, 90},
        {"light", [&](float x, float y) { return light.Hover(x, y, sound.set()); }, 20, 200},
    };
    for (Probe& p : probes) {
        EXPECT_EQ(p.hover(p.inX, p.inY), 1) << p.name;
        EXPECT_EQ(sound.Take(), "Window") << p.name;
        EXPECT_EQ(p.hover(p.inX + 1, p.inY + 1), 1) << p.name;
        EXPECT_EQ(sound.Take(), "") << p.name;
        EXPECT_EQ(p.hover(600, 10), 0) << p.name;
        EXPECT_EQ(sound.Take(), "") << p.name;
        EXPECT_EQ(p.hover(p.inX, p.inY), 1) << p.name;
        EXPECT_EQ(sound.Take(), "Window") << p.name;
    }
}

TEST_F(SetupWidgets, ClickOnABusyIconPlaysDecideButDoesNotFlip) {
    CBackgroundChoice bg;
    bg.Init(640, 480, 0);
    bg.icon.Show(1000, 0);
    bg.icon.Update(1060);  // still popping in
    EXPECT_EQ(bg.Click(20, 260, sound.set(), 1060), 1);
    EXPECT_EQ(sound.Take(), "Decide");
    EXPECT_EQ(bg.icon.state, PopIconGrowing);
    bg.icon.Update(1200);
    EXPECT_FALSE(bg.icon.IsFlipped());

    // Idle: the click flips it.
    EXPECT_EQ(bg.Click(20, 260, sound.set(), 1200), 1);
    EXPECT_EQ(bg.icon.state, PopIconShrinking);
    EXPECT_EQ(bg.Click(300, 300, sound.set(), 1200), 0);
    EXPECT_EQ(sound.Take(), "Decide");
}

TEST_F(SetupWidgets, CaptionShowsOnlyWhileTheSecondFaceShows) {
    CAerationChoice air;
    CLightChoice light;
    air.Init(640, 480, 2);
    light.Init(640, 480, 0);
    struct Target {
        CPopIcon* icon;
        CSprite* caption;
        std::function<void(DWORD)> update;
    } targets[] = {{&air.icon, &air.caption, [&](DWORD t) { air.Update(t); }},
                   {&light.icon, &light.caption, [&](DWORD t) { light.Update(t); }}};
    for (Target& t : targets) {
        auto alpha = [&] { return Alpha(t.caption->vertices[0].diffuse); };
        t.icon->Show(0, 0);
        t.update(200);
        EXPECT_EQ(alpha(), 0);  // full on the first face: still clear
        t.icon->Flip(200, 0);
        t.update(300);  // shrunk, swapped, growing on the second face
        t.update(500);
        EXPECT_TRUE(t.icon->IsFlipped());
        EXPECT_EQ(alpha(), 255);
        t.icon->Flip(500, 0);
        t.update(531);  // half shrunk: the caption sinks with it
        EXPECT_GT(alpha(), 100);
        EXPECT_LT(alpha(), 160);
        t.update(600);
        t.update(800);
        EXPECT_FALSE(t.icon->IsFlipped());
        EXPECT_EQ(alpha(), 0);
    }
}
