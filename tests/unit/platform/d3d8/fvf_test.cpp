// FVF decoding: strides and offsets of the program's vertex formats, and the
// codes it refuses.
#include <gtest/gtest.h>

#include "platform/d3d8.h"
#include "platform/d3d8/fvf.h"

using platform::DecodeFvf;
using platform::FvfLayout;

TEST(D3d8Fvf, DecodesTheProgramsFormats) {
    // An offset of -1 means the part is absent. Parts follow each other in FVF order: 0x152 has
    // its position at 0, normal at 12, diffuse at 24 and texture coordinates at 28, and ends at
    // 36.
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
        // Without a texture set only the count is checked, as there is no offset to compare.
        if (c.tex0 >= 0) {
            EXPECT_EQ(layout.texOffset[0], c.tex0) << std::hex << c.fvf;
            EXPECT_EQ(layout.texSize[0], c.texSize0) << std::hex << c.fvf;
        } else {
            EXPECT_EQ(layout.texCount, 0) << std::hex << c.fvf;
        }
    }
    FvfLayout layout;
    EXPECT_FALSE(DecodeFvf(0, &layout));                          // no position
    // The texture count sits in bits 8 to 11, so 0x900 asks for nine sets where eight are allowed.
    EXPECT_FALSE(DecodeFvf(D3DFVF_XYZ | 0x900, &layout));         // nine sets
    // An RHW position is already transformed, so a normal for lighting can't go with it.
    EXPECT_FALSE(DecodeFvf(D3DFVF_XYZRHW | D3DFVF_NORMAL, &layout));
    EXPECT_FALSE(DecodeFvf(D3DFVF_XYZ | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEX1, &layout));  // size of an absent set
}
