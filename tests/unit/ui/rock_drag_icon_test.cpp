// The rock pieces of the tank setup screen: layout, frame fade, enabling,
// inclusive hit tests, dragging and their textures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "media/texture_manager.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/rock_drag_icon.h"

namespace {

BYTE Alpha(DWORD c) { return (BYTE)(c >> 24); }

class SetupWidgets : public UiSoundTest {};

}  // namespace

TEST(SetupRockIcon, LayoutSizesAndDrawOnALargerScreen) {
    CRockDragIcon piece;
    // 152 and 103 are 640x480 units, scaled here by 1024 / 640 = 1.6. The last argument is the
    // kind, which sets the width: 198 units for kind 0, 66 for kind 2.
    piece.Init(1024, 768, 152, 103, 0.25f, 0);
    float w, h, x, y, z;
    piece.GetSize(&w, &h);
    EXPECT_FLOAT_EQ(w, 316.8f);
    EXPECT_FLOAT_EQ(h, 128.0f);
    // The icon reports its size in layout units, 198 by 80, while the piece reports pixels: 198 *
    // 1.6 = 316.8.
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
    // The slots are global and hold the address of a texture pointer, here that of a local. The
    // old handle goes back before the first ASSERT, which could leave the test early with the slot
    // pointing at a dead variable.
    TextureHandle saved = g_rockIconTextures[2];
    g_rockIconTextures[2] = &picture;
    RecordingDevice device;
    // A leftover texture in stage 0: the null seen in the first draw then shows that Draw clears
    // the stage itself.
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
    // The frame's alpha follows a quarter sine over 500 ms: 250 ms in, 255 * sin 45 = 180.3 is cut
    // to 180.
    piece.Update(1250);
    EXPECT_EQ(Alpha(piece.vertices[0].diffuse), 180);  // sin 45 degrees
    piece.Show(1250);  // repeated by every pointer move: no restart
    // Had the second Show restarted the fade, alpha would be 180 again here, not 255.
    piece.Update(1500);
    EXPECT_EQ(piece.vertices[0].diffuse, 0xfff3bb79u);

    // Disabling resets the frame's alpha to 0 and blackens the picture. A hit on the disabled
    // piece returns false with the refusal sound; a miss is silent.
    piece.SetEnabled(0);
    EXPECT_EQ(piece.vertices[0].diffuse, 0x00808080u);
    EXPECT_EQ(piece.icon.vertices[0].diffuse, 0xff000000u);
    EXPECT_FALSE(piece.HitTest(400, 140, sound.set()));
    EXPECT_EQ(sound.Take(), "Refuse");
    EXPECT_FALSE(piece.HitTest(10, 10, sound.set()));
    EXPECT_EQ(sound.Take(), "");

    // Enabling brings both colours back but leaves the frame at alpha 0, as after Init, even
    // though it was fully shown before.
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
    // Not grabbed yet, so the corner goes straight to (377, 103). The grab at (390, 120) then
    // fixes the offset (13, 17), and the pointer at (300, 300) puts the corner at (287, 283).
    piece.DragTo(377, 103);
    piece.BeginDrag(390, 120);
    piece.DragTo(300, 300);
    float x, y, z;
    piece.GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 287);
    EXPECT_FLOAT_EQ(y, 283);
    EXPECT_FLOAT_EQ(piece.vertices[0].x, 287);
    // The icon has to move with the frame: its lower edge is 283 + 80 = 363.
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
        // A handle is the address of a texture pointer: the address must be there even when the
        // pointer is null.
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(*handle, nullptr);
    }
    // 255 characters plus the five of the rock folder make 260, which the loader refuses by
    // returning 0.
    std::string deep(255, 'd');
    EXPECT_EQ(LoadRockIconTextures(&device, deep.c_str(), &manager), 0);
    manager.FreeAll();
    // The slots outlive this test's local manager, so they are pointed back at the shared empty
    // texture.
    for (TextureHandle& handle : g_rockIconTextures) handle = &g_emptyTexture;
}
