// Direct3D 8 logic that needs no GL: FVF decoding, the mode list, the
// declaration parser and the enumeration answers the device framework relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "platform/d3d8.h"
#include "platform/d3d8/d3d8_internal.h"
#include "platform/d3d8/fvf.h"
#include "platform/d3d8/modes.h"
#include "platform/internal/window_gl.h"

using platform::DecodeFvf;
using platform::FvfLayout;

TEST(D3d8Fvf, DecodesTheProgramsFormats) {
    struct Case {
        DWORD fvf;
        int stride, normal, diffuse, tex0, texSize0;
        bool rhw;
    } cases[] = {
        {0x112, 32, 12, -1, 24, 2, false},  // MeshVertex
        {0x152, 36, 12, 24, 28, 2, false},  // backdrop quad
        {0x144, 28, -1, 16, 20, 2, true},   // ScreenVertex
        {0x044, 20, -1, 16, -1, 0, true},   // light overlay
        {0x102, 20, -1, -1, 12, 2, false},  // bubbles
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24, -1, -1, 12, 3, false},
    };
    for (const Case& c : cases) {
        FvfLayout layout;
        ASSERT_TRUE(DecodeFvf(c.fvf, &layout)) << std::hex << c.fvf;
        EXPECT_EQ(layout.stride, c.stride) << std::hex << c.fvf;
        EXPECT_EQ(layout.normalOffset, c.normal) << std::hex << c.fvf;
        EXPECT_EQ(layout.diffuseOffset, c.diffuse) << std::hex << c.fvf;
        EXPECT_EQ(layout.rhw, c.rhw) << std::hex << c.fvf;
        if (c.tex0 >= 0) {
            EXPECT_EQ(layout.texOffset[0], c.tex0) << std::hex << c.fvf;
            EXPECT_EQ(layout.texSize[0], c.texSize0) << std::hex << c.fvf;
        } else {
            EXPECT_EQ(layout.texCount, 0) << std::hex << c.fvf;
        }
    }
    FvfLayout layout;
    EXPECT_FALSE(DecodeFvf(0, &layout));                          // no position
    EXPECT_FALSE(DecodeFvf(D3DFVF_XYZ | 0x900, &layout));         // nine sets
    EXPECT_FALSE(DecodeFvf(D3DFVF_XYZRHW | D3DFVF_NORMAL, &layout));
    EXPECT_FALSE(DecodeFvf(D3DFVF_XYZ | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEX1, &layout));  // size of an absent set
}

// The sizes of a list of modes in one format, in order.
std::vector<std::pair<UINT, UINT>> SizesOf(const std::vector<D3DDISPLAYMODE>& modes, D3DFORMAT format) {
    std::vector<std::pair<UINT, UINT>> sizes;
    for (const D3DDISPLAYMODE& m : modes)
        if (m.Format == format) sizes.push_back({m.Width, m.Height});
    return sizes;
}

TEST(D3d8Modes, SixteenBitFirstEachSizeOncePerFormat) {
    platform::DisplayReport display;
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
            EXPECT_FALSE(seen32) << "16-bit mode after a 32-bit one";
        } else {
            ASSERT_EQ(m.Format, D3DFMT_X8R8G8B8);
            seen32 = true;
        }
    }
    std::vector<std::pair<UINT, UINT>> sizes16 = SizesOf(modes, D3DFMT_R5G6B5);
    EXPECT_EQ(sizes16, SizesOf(modes, D3DFMT_X8R8G8B8));
    EXPECT_TRUE(std::is_sorted(sizes16.begin(), sizes16.end()));
    std::set<std::pair<UINT, UINT>> set16(sizes16.begin(), sizes16.end());
    EXPECT_EQ(set16.size(), sizes16.size()) << "each size once per format";
    EXPECT_TRUE(set16.count({640, 400}));
    EXPECT_TRUE(set16.count({640, 480}));
    EXPECT_TRUE(set16.count({1024, 768}));
    EXPECT_FALSE(set16.count({1280, 1024}));
}

TEST(D3d8Modes, TheDisplaysModesAndTheWindowSizesThatFit) {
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
        for (const auto& s : c.absent) EXPECT_FALSE(set.count(s)) << c.what << ": " << s.first << "x" << s.second;
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << c.what;
        EXPECT_EQ(SizesOf(modes, D3DFMT_X8R8G8B8), sizes) << c.what;
    }

    // A display with very many modes: the 50 smallest sizes, both formats.
    platform::DisplayReport many;
    for (int i = 0; i < 80; ++i) many.modes.push_back({700 + 10 * i, 500});
    many.desktopWidth = 1500, many.desktopHeight = 500;
    std::vector<D3DDISPLAYMODE> modes = platform::BuildDisplayModes(many);
    EXPECT_EQ(modes.size(), 100u);
    EXPECT_EQ(modes.front().Width, 700u);
    EXPECT_EQ(modes[49].Width, 1190u);
}

TEST(D3d8FullScreen, LetterboxKeepsTheBackBuffersAspect) {
    struct Case {
        int backWidth, backHeight, outWidth, outHeight;
        int x, y, width, height;
    } cases[] = {
        {640, 480, 1280, 1024, 0, 32, 1280, 960},   // bars above and below
        {800, 600, 1280, 1024, 0, 32, 1280, 960},
        {640, 480, 1920, 1080, 240, 0, 1440, 1080},  // bars left and right
        {640, 480, 640, 480, 0, 0, 640, 480},        // same size
        {640, 480, 1600, 1200, 0, 0, 1600, 1200},    // same aspect
        {640, 400, 1280, 1024, 0, 112, 1280, 800},
        {640, 480, 641, 481, 0, 0, 641, 480},        // odd pixels round down
        {0, 480, 1280, 1024, 0, 0, 1280, 1024},      // nothing to keep: all of it
        {640, 480, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1, w = -1, h = -1;
        platform::LetterboxRect(c.backWidth, c.backHeight, c.outWidth, c.outHeight, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
        EXPECT_EQ(y, c.y) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
        EXPECT_EQ(w, c.width) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
        EXPECT_EQ(h, c.height) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
    }
}

TEST(D3d8Declaration, MorphDeclarationAndMalformedTokens) {
    // The invertebrates' declaration: two streams of 32-byte mesh vertices.
    const DWORD morph[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(2, D3DVSDT_FLOAT3),
                           D3DVSD_REG(4, D3DVSDT_FLOAT2), D3DVSD_STREAM(1), D3DVSD_REG(1, D3DVSDT_FLOAT3),
                           D3DVSD_REG(3, D3DVSDT_FLOAT3), D3DVSD_REG(5, D3DVSDT_FLOAT2), D3DVSD_END()};
    EXPECT_EQ(morph[0], 0x20000000u);
    EXPECT_EQ(morph[1], 0x40020000u);
    EXPECT_EQ(morph[3], 0x40010004u);
    std::vector<platform::VertexElement> elements;
    ASSERT_TRUE(platform::ParseVertexDeclaration(morph, &elements));
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[2].reg, 4);
    EXPECT_EQ(elements[2].stream, 0);
    EXPECT_EQ(elements[2].offset, 24);
    EXPECT_EQ(elements[3].reg, 1);
    EXPECT_EQ(elements[3].stream, 1);
    EXPECT_EQ(elements[3].offset, 0);

    const DWORD skip[] = {D3DVSD_STREAM(0), D3DVSD_SKIP(3), D3DVSD_REG(7, D3DVSDT_D3DCOLOR), D3DVSD_END()};
    ASSERT_TRUE(platform::ParseVertexDeclaration(skip, &elements));
    EXPECT_EQ(elements[0].offset, 12);

    const DWORD twice[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                           D3DVSD_END()};
    const DWORD noStream[] = {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    const DWORD badRegister[] = {D3DVSD_STREAM(0), D3DVSD_REG(16, D3DVSDT_FLOAT3), D3DVSD_END()};
    EXPECT_FALSE(platform::ParseVertexDeclaration(twice, &elements));
    EXPECT_FALSE(platform::ParseVertexDeclaration(noStream, &elements));
    EXPECT_FALSE(platform::ParseVertexDeclaration(badRegister, &elements));
    EXPECT_FALSE(platform::ParseVertexDeclaration(nullptr, &elements));
}

TEST(D3d8Enumeration, OneHalAdapterAsTheFrameworkExpects) {
    EXPECT_EQ(Direct3DCreate8(219), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);

    D3DADAPTER_IDENTIFIER8 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_GT(std::strlen(id.Description), 0u);

    D3DDISPLAYMODE desktop;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    UINT count = d3d->GetAdapterModeCount(0);
    ASSERT_GT(count, 0u);
    D3DDISPLAYMODE first;
    ASSERT_EQ(d3d->EnumAdapterModes(0, 0, &first), D3D_OK);
    EXPECT_EQ(first.Format, D3DFMT_R5G6B5);
    EXPECT_NE(d3d->EnumAdapterModes(0, count, &first), D3D_OK);

    D3DCAPS8 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_FALSE(caps.DevCaps & D3DDEVCAPS_PUREDEVICE);
    EXPECT_TRUE(caps.VertexProcessingCaps & D3DVTXPCAPS_DIRECTIONALLIGHTS);
    EXPECT_TRUE(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
    EXPECT_GT(caps.MaxActiveLights, 0u);

    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, f, f, FALSE), D3D_OK);
        EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, f, f, FALSE), D3D_OK);
        for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24S8}) {
            EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, f, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth),
                      D3D_OK);
            EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, f, f, depth), D3D_OK);
        }
    }
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, FALSE), D3D_OK);
    EXPECT_EQ(d3d->Release(), 0u);
}
