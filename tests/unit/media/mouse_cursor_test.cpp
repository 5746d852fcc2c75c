// The mouse cursor: its image as the device's cursor, the quad around the
// hot spot, and the surface released and restored.
#include <gtest/gtest.h>

#include "media/mouse_cursor.h"
#include "media/texture_manager.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_folder.h"

namespace {

// Loads a 32x32 cursor image, places its quad and counts live surfaces through release, restore
// and destruction, with the folder and fake device coming from the base fixture.
class CursorFixture : public Media2dFolder {};

TEST_F(CursorFixture, CursorQuadSitsAroundTheHotSpot) {
    CTextureManager m;
    CMouseCursor missing;
    EXPECT_EQ(missing.Load(&device_, 1, data_.c_str(), &m), 0);
    EXPECT_EQ(device_.cursorSurface, nullptr);

    Media2dWriteFile(dir_ + "/cursor.tga", imagefiles::SolidTga(32, 32, 0xFFFFFFFF));
    {
        CMouseCursor cursor;
        ASSERT_EQ(cursor.Load(&device_, 1, data_.c_str(), &m), 1);
        EXPECT_EQ(device_.cursorHotX, 8u);
        EXPECT_EQ(device_.cursorHotY, 1u);
        cursor.PlaceVertices(100, 50);
        // The hot spot is (8, 1), so the quad starts at 100 - 8 = 92 and 50 - 1 = 49 and ends 32
        // further on.
        EXPECT_FLOAT_EQ(cursor.vertices[0].x, 92);
        EXPECT_FLOAT_EQ(cursor.vertices[0].y, 49);
        EXPECT_FLOAT_EQ(cursor.vertices[3].x, 124);
        EXPECT_FLOAT_EQ(cursor.vertices[3].y, 81);
        EXPECT_FLOAT_EQ(cursor.vertices[3].u, 1.0f);
        cursor.ReleaseSurface();
        EXPECT_EQ(RecordingTexture::liveSurfaces, 0);
        EXPECT_EQ(cursor.Restore(&device_, 1), 1);
        EXPECT_EQ(RecordingTexture::liveSurfaces, 1);
    }
    // The cursor has left its scope, so its destructor must have released the restored surface.
    EXPECT_EQ(RecordingTexture::liveSurfaces, 0);
}

}  // namespace
