// The vertex declaration parser behind CreateVertexShader: registers, streams
// and offsets, and the malformed token lists it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d8.h"
#include "platform/d3d8/d3d8_internal.h"

TEST(D3d8Declaration, MorphDeclarationAndMalformedTokens) {
    // The invertebrates' declaration: two streams of 32-byte mesh vertices.
    const DWORD morph[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(2, D3DVSDT_FLOAT3),
                           D3DVSD_REG(4, D3DVSDT_FLOAT2), D3DVSD_STREAM(1), D3DVSD_REG(1, D3DVSDT_FLOAT3),
                           D3DVSD_REG(3, D3DVSDT_FLOAT3), D3DVSD_REG(5, D3DVSDT_FLOAT2), D3DVSD_END()};
    // The top three bits give the token type, 1 for a stream and 2 for a register. In a register
    // token bits 16 to 19 hold the data type and the low bits the register, so 0x40010004 is
    // FLOAT2 into register 4.
    EXPECT_EQ(morph[0], 0x20000000u);
    EXPECT_EQ(morph[1], 0x40020000u);
    EXPECT_EQ(morph[3], 0x40010004u);
    std::vector<platform::VertexElement> elements;
    ASSERT_TRUE(platform::ParseVertexDeclaration(morph, &elements));
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[2].reg, 4);
    EXPECT_EQ(elements[2].stream, 0);
    // Offsets add up within a stream: two FLOAT3 before it make 12 + 12 = 24.
    EXPECT_EQ(elements[2].offset, 24);
    EXPECT_EQ(elements[3].reg, 1);
    EXPECT_EQ(elements[3].stream, 1);
    // A new stream token starts again at offset 0.
    EXPECT_EQ(elements[3].offset, 0);

    const DWORD skip[] = {D3DVSD_STREAM(0), D3DVSD_SKIP(3), D3DVSD_REG(7, D3DVSDT_D3DCOLOR), D3DVSD_END()};
    ASSERT_TRUE(platform::ParseVertexDeclaration(skip, &elements));
    // The skip counts DWORDs, so 3 of them are 12 bytes. It adds no element, and the parse
    // replaces the six elements from before.
    EXPECT_EQ(elements[0].offset, 12);

    const DWORD twice[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                           D3DVSD_END()};
    const DWORD noStream[] = {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    // Input registers run from 0 to 15, so 16 is the first one out of range.
    const DWORD badRegister[] = {D3DVSD_STREAM(0), D3DVSD_REG(16, D3DVSDT_FLOAT3), D3DVSD_END()};
    EXPECT_FALSE(platform::ParseVertexDeclaration(twice, &elements));
    EXPECT_FALSE(platform::ParseVertexDeclaration(noStream, &elements));
    EXPECT_FALSE(platform::ParseVertexDeclaration(badRegister, &elements));
    EXPECT_FALSE(platform::ParseVertexDeclaration(nullptr, &elements));
}
