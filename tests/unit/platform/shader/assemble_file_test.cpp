// D3DXAssembleShaderFromFileA: a file's text through the assembler, and a
// missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/d3dx8.h"
#include "tests/support/shader_text.h"

namespace {

using shader_test::kMorphText;

// Assembles the same path twice, first with the file present and then after removing it.
TEST(D3dx8Shader, AssemblesFromAFile) {
    std::string path = testing::TempDir() + "d3dx8_morph.vsh";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(kMorphText, f);
    std::fclose(f);
    LPD3DXBUFFER code = nullptr;
    ASSERT_EQ(D3DXAssembleShaderFromFileA(path.c_str(), 0, nullptr, &code, nullptr), D3D_OK);
    EXPECT_EQ(static_cast<const DWORD*>(code->GetBufferPointer())[0], 0xFFFE0100u);
    code->Release();
    std::remove(path.c_str());
    EXPECT_TRUE(FAILED(D3DXAssembleShaderFromFileA(path.c_str(), 0, nullptr, &code, nullptr)));
    // code still held the released buffer's address, so null here proves that the failing call
    // cleared the output pointer.
    EXPECT_EQ(code, nullptr);
}

}  // namespace
