// The coin medal: one spin of six 60 ms frames per change of the coins, its
// layout and its frame pictures from the interface pack.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "media/texture_manager.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"
#include "ui/medal_icon.h"

// A fresh medal starts from a count of 0, so passing 0 is no change. The loop runs to 980 ms,
// longer than the 360 ms of a spin, so one started by mistake would show.
TEST(UiMedalIcon, UnchangedCoinsKeepFrameZero) {
    CMedalIcon medal;
    for (DWORD t = 0; t < 1000; t += 20) {
        medal.Update(t, 0);
        EXPECT_EQ(medal.GetFrame(), 0);
        EXPECT_FALSE(medal.IsSpinning());
    }
}

TEST(UiMedalIcon, OneChangeSpinsOnceThroughSixFrames) {
    CMedalIcon medal;
    // The first Update already sees a change, 5 against the starting 0, so the spin is timed from
    // 1000.
    medal.Update(1000, 5);
    EXPECT_TRUE(medal.IsSpinning());
    // The frame is the elapsed time over 60, rounded down: 1040 gives 0, 1060 gives 1, 1340 gives
    // 5. At 1360 all six frames are over and frame 0 is back.
    int expected[19] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 0, 0};  // t = 1020 ... 1380
    for (int i = 0; i < 19; ++i) {
        const DWORD t = 1020 + 20 * (DWORD)i;
        medal.Update(t, 5);
        EXPECT_EQ(medal.GetFrame(), expected[i]) << t;
    }
    EXPECT_FALSE(medal.IsSpinning());
}

TEST(UiMedalIcon, ALongFrameSkipsPicturesAndAChangeRestartsTheTiming) {
    CMedalIcon skip;
    skip.Update(0, 1);
    skip.Update(130, 1);  // two frames in one step
    EXPECT_EQ(skip.GetFrame(), 2);
    skip.Update(1000000, 1);  // far past the end
    EXPECT_EQ(skip.GetFrame(), 0);
    EXPECT_FALSE(skip.IsSpinning());

    CMedalIcon medal;
    medal.Update(0, 1);
    medal.Update(130, 1);
    EXPECT_EQ(medal.GetFrame(), 2);
    // Had the old timing gone on, frame 3 would come at 180. Timed from 150 it comes at 210, so
    // 209 must still show frame 2.
    medal.Update(150, 2);  // keeps frame 2, timing from 150
    EXPECT_EQ(medal.GetFrame(), 2);
    medal.Update(209, 2);
    EXPECT_EQ(medal.GetFrame(), 2);
    medal.Update(210, 2);
    EXPECT_EQ(medal.GetFrame(), 3);
}

TEST(UiMedalIcon, LoadsItsFramesAndLaysOutAScaledQuad) {
    const std::string data = KAIROMI_DATA_DIR;
    struct stat st;
    if (stat((data + "periphery/periphery.dat").c_str(), &st) != 0) GTEST_SKIP() << "no generated data";
    RecordingDevice device;
    CTextureManager textures;
    textures.SetFolder((data + "periphery\\").c_str());
    ASSERT_EQ(textures.AddPack(&device, "periphery.dat", 1), 1);

    CMedalIcon medal;
    ASSERT_EQ(medal.Load(&device, 1280, 960, data.c_str(), &textures, 0), 1);
    // The manager is shared with other loaders, so its folder must read the same after Load as
    // before.
    EXPECT_EQ(std::string(textures.GetFolder()), data + "periphery\\");
    for (int i = 0; i < CMedalIcon::kFrameCount; ++i) EXPECT_NE(*medal.frameTextures[i], nullptr) << i;
    // 25.6 units square at (536, 30), invisible at first, covering each picture whole.
    EXPECT_FLOAT_EQ(medal.vertices[0].x, 1072.0f);
    // This screen is twice 640 x 480, so layout units double: 30 becomes 60 and 25.6 becomes 51.2.
    EXPECT_FLOAT_EQ(medal.vertices[0].y, 60.0f);
    EXPECT_NEAR(medal.vertices[3].x - medal.vertices[0].x, 51.2f, 1e-3);
    EXPECT_NEAR(medal.vertices[3].y - medal.vertices[0].y, 51.2f, 1e-3);
    EXPECT_FLOAT_EQ(medal.vertices[3].u, 1.0f);
    EXPECT_FLOAT_EQ(medal.vertices[3].v, 1.0f);
    EXPECT_EQ(medal.vertices[0].diffuse >> 24, 0u);
    EXPECT_EQ(g_nextTextureWidth, 511.0f);

    medal.Update(0, 3);
    // 60 ms is one whole frame, so the draw must bind picture 1.
    medal.Update(60, 3);
    medal.Draw(&device);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].textures[0], static_cast<IDirect3DBaseTexture8*>(*medal.frameTextures[1]));

    // The texture slots are emptied, but the medal's pointers to them stay valid to follow.
    medal.ResetTextures();
    for (int i = 0; i < CMedalIcon::kFrameCount; ++i) EXPECT_EQ(*medal.frameTextures[i], nullptr);
}

TEST(UiMedalIcon, LoadFailsWhenAFramePictureIsMissingOrTheFolderTooLong) {
    RecordingDevice device;
    CTextureManager textures;
    CMedalIcon medal;
    EXPECT_EQ(medal.Load(&device, 640, 480, "/nonexistent/", &textures, 0), 0);
    const std::string deep(300, 'a');
    EXPECT_EQ(medal.Load(&device, 640, 480, deep.c_str(), &textures, 0), 0);
}
