// The exit overlay drawn on a real device: its panel and its text.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "media/exit_overlay.h"
#include "media/texture_manager.h"
#include "platform/d3d8.h"
#include "tests/support/image_files.h"
#include "tests/support/media2d_draw.h"
#include "tests/support/media2d_fakes.h"

namespace {

TEST(Media2dDraw, ExitOverlayDrawsPanelAndText) {
    TempFolder temp("media2d");
    std::string dir = temp.Path().substr(0, temp.Path().size() - 1);
    ASSERT_FALSE(dir.empty());
    mkdir((dir + "/periphery").c_str(), 0755);
    // "pr.dds": the four text rows white, the rest transparent.
    std::vector<BYTE> pr = imagefiles::SolidTga(512, 128, 0);
    for (int y = 25; y < 125; ++y)
        for (int x = 0; x < 358; ++x)
            for (int c = 0; c < 4; ++c) pr[18 + ((size_t)y * 512 + x) * 4 + c] = 0xFF;
    Media2dWriteFile(dir + "/periphery/pr.dds", pr);

    Draw2d d(1024, 768);
    ASSERT_NE(d.device(), nullptr);
    {
        CTextureManager textures;
        CExitOverlay overlay;
        ASSERT_EQ(overlay.Load(d.device(), 1024, 768, (dir + "\\").c_str(), nullptr, &textures), 1);
        ASSERT_NE(*overlay.texture, nullptr);
        overlay.Build(d.device(), 1024, 768);
        const DWORD grey = 0xFF808080u;
        d.Begin(grey);
        overlay.Draw(d.device());
        std::vector<uint32_t> p = d.End();
        EXPECT_EQ(d.At(p, 100, 100), grey);                    // outside the panel
        uint32_t panel = d.At(p, 200, 260);                    // panel, above the text
        EXPECT_NEAR((int)((panel >> 8) & 0xFF), 64, 2);        // grey x (1 - 0.5)
        EXPECT_EQ(d.At(p, 400, 320), 0xFFFFFFFFu);             // first text row
        EXPECT_EQ(d.At(p, 400, 460), 0xFFFFFFFFu);             // last text row
        EXPECT_EQ(d.At(p, 810, 320), panel);                   // right of the text: panel only
    }
}

}  // namespace
