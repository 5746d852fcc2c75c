// The display modes the one adapter offers: each size once per format, the
// 16-bit ones first, and the window sizes that fit the usable desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3d8/modes.h"

// The sizes of a list of modes in one format, in order.
std::vector<std::pair<UINT, UINT>> SizesOf(const std::vector<D3DDISPLAYMODE>& modes, D3DFORMAT format) {
    std::vector<std::pair<UINT, UINT>> sizes;
    // Keeps the order of the list, so the sorting checks below test the builder's own order.
    for (const D3DDISPLAYMODE& m : modes)
        if (m.Format == format) sizes.push_back({m.Width, m.Height});
    return sizes;
}

TEST(D3d8Modes, SixteenBitFirstEachSizeOncePerFormat) {
    platform::DisplayReport display;
    // 1024x768 is reported twice and the sizes come unsorted; the builder has to merge and sort
    // them.
    display.modes = {{1024, 768}, {800, 600}, {1024, 768}, {640, 480}};
    display.desktopWidth = display.usableWidth = 1024;
    display.desktopHeight = display.usableHeight = 768;
    std::vector<D3DDISPLAYMODE> modes = platform::BuildDisplayModes(display);
    ASSERT_FALSE(modes.empty());
    bool seen32 = false;
    for (const D3DDISPLAYMODE& m : modes) {
        EXPECT_GE(m.Width, 640u);
        EXPECT_GE(m.Height, 400u);
        EXPECT_LE(m.Width, 1024u);
        EXPECT_LE(m.Height, 768u);
        if (m.Format == D3DFMT_R5G6B5) {
            // Once a 32-bit mode has been seen, no 16-bit one may follow.
            EXPECT_FALSE(seen32) << "16-bit mode after a 32-bit one";
        } else {
            ASSERT_EQ(m.Format, D3DFMT_X8R8G8B8);
            seen32 = true;
        }
    }
    std::vector<std::pair<UINT, UINT>> sizes16 = SizesOf(modes, D3DFMT_R5G6B5);
    EXPECT_EQ(sizes16, SizesOf(modes, D3DFMT_X8R8G8B8));
    // Pairs compare by width first, then by height, so 640x400 comes before 640x480.
    EXPECT_TRUE(std::is_sorted(sizes16.begin(), sizes16.end()));
    std::set<std::pair<UINT, UINT>> set16(sizes16.begin(), sizes16.end());
    // A set drops duplicates, so equal sizes mean the list had none.
    EXPECT_EQ(set16.size(), sizes16.size()) << "each size once per format";
    // The display didn't report 640x400. It is there as a window size that fits the desktop.
    EXPECT_TRUE(set16.count({640, 400}));
    EXPECT_TRUE(set16.count({640, 480}));
    EXPECT_TRUE(set16.count({1024, 768}));
    EXPECT_FALSE(set16.count({1280, 1024}));
}

TEST(D3d8Modes, TheDisplaysModesAndTheWindowSizesThatFit) {
    // The four numbers after the modes are the desktop's width and height, then the usable width
    // and height. In the panel case the usable height is 1040: 1680x1050 is refused as a window,
    // while 1920x1080 stays because the display reports it. In the first case 1700x1000 is in no
    // mode list and comes from the desktop itself.
    struct Case {
        const char* what;
        platform::DisplayReport display;
        std::vector<std::pair<UINT, UINT>> present, absent;
    } cases[] = {
        {"odd modes of the display are offered, tiny ones are not",
         {{{1500, 1000}, {1700, 950}, {320, 240}, {640, 350}}, 1700, 1000, 1700, 1000},
         {{1500, 1000}, {1700, 950}, {1700, 1000}, {1280, 960}},
         {{320, 240}, {640, 350}, {1920, 1080}}},
        {"a panel takes room from windows, not from the display's modes",
         {{{1920, 1080}, {1280, 1024}}, 1920, 1080, 1920, 1040},
         {{1920, 1080}, {1280, 1024}, {1600, 900}, {1440, 900}},
         {{1680, 1050}, {1920, 1200}}},
        {"a window may be exactly as wide as the usable desktop",
         {{}, 1280, 1024, 1280, 1024},
         {{1280, 720}, {1280, 800}, {1280, 960}, {1280, 1024}, {1152, 864}},
         {{1360, 768}, {1400, 1050}}},
        {"a window may be exactly as tall as the usable desktop",
         {{}, 1680, 1050, 1680, 1050},
         {{1400, 1050}, {1600, 900}, {1680, 1050}},
         {{1600, 1200}, {1920, 1080}}},
        {"nothing reported: the desktop and what fits it",
         {{}, 800, 600, 800, 600},
         {{640, 480}, {800, 600}},
         {{1024, 768}}},
    };
    for (const Case& c : cases) {
        std::vector<D3DDISPLAYMODE> modes = platform::BuildDisplayModes(c.display);
        std::vector<std::pair<UINT, UINT>> sizes = SizesOf(modes, D3DFMT_R5G6B5);
        std::set<std::pair<UINT, UINT>> set(sizes.begin(), sizes.end());
        for (const auto& s : c.present) EXPECT_TRUE(set.count(s)) << c.what << ": " << s.first << "x" << s.second;
        // Sizes are left out for being too small, like 640x350 with its height under 400, or for
        // not fitting, like 1360x768 on a desktop 1280 wide.
        for (const auto& s : c.absent) EXPECT_FALSE(set.count(s)) << c.what << ": " << s.first << "x" << s.second;
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << c.what;
        // Checking one format is enough above, because both must hold the same sizes in the same
        // order.
        EXPECT_EQ(SizesOf(modes, D3DFMT_X8R8G8B8), sizes) << c.what;
    }

    // A display with very many modes: the 50 smallest sizes, both formats.
    platform::DisplayReport many;
    // Widths run from 700 to 1490 in steps of 10, which is 80 different sizes and more than the
    // list takes.
    for (int i = 0; i < 80; ++i) many.modes.push_back({700 + 10 * i, 500});
    // The usable size is not set here, and the first mode below is 700 wide, so no 640-wide window
    // size gets in.
    many.desktopWidth = 1500, many.desktopHeight = 500;
    std::vector<D3DDISPLAYMODE> modes = platform::BuildDisplayModes(many);
    // The limit counts sizes, not entries: 50 sizes in two formats make 100 modes.
    EXPECT_EQ(modes.size(), 100u);
    EXPECT_EQ(modes.front().Width, 700u);
    // Index 49 is the last 16-bit entry, 700 + 10 * 49 = 1190. The 32-bit ones start at 50.
    EXPECT_EQ(modes[49].Width, 1190u);
}
