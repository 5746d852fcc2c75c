// The GLSL translation of assembled vs.1.x tokens, and the token streams it
// refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/internal/vs_translate.h"
#include "tests/support/shader_text.h"

namespace {

using shader_test::Compile;
using shader_test::Contains;
using shader_test::kMorphText;

TEST(D3dx8Shader, MorphShaderTranslates) {
    // The calls below pass 149 as the text length, so a change to the text must fail here first.
    ASSERT_EQ(std::strlen(kMorphText), 149u);
    LPD3DXBUFFER code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(kMorphText, 149, 0, nullptr, &code, nullptr), D3D_OK);
    const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    // The buffer size is in bytes, while the translator counts tokens.
    size_t count = code->GetBufferSize() / sizeof(DWORD);
    EXPECT_EQ(tokens[0], 0xFFFE0100u);
    EXPECT_EQ(tokens[count - 1], 0x0000FFFFu);
    // The end marker occurs once, so a reader may scan for it.
    for (size_t i = 0; i + 1 < count; ++i) EXPECT_NE(tokens[i], 0x0000FFFFu);

    std::string glsl, error;
    ASSERT_TRUE(platform::TranslateVertexShader(tokens, count, &glsl, &error)) << error;
    // tokens points into this buffer, so it can be released only after the translation.
    code->Release();

    // Each fragment is searched for separately, so their order in the output isn't checked.
    for (const char* expected : {
             "#version 120\n", "attribute vec4 v0;", "attribute vec4 v1;", "attribute vec4 v4;",
             "uniform vec4 c[96];", "uniform mat4 kairomi_fixup;", "r0 = v0 * c[2].xxxx;",
             "r3 = v1 * c[2].yyyy + r0;", "oPos.x = (vec4(dot(r3, c[4]))).x;", "oPos.w = (vec4(dot(r3, c[7]))).w;",
             "oD0 = c[1].xxxx;", "oT0.xy = (v4).xy;", "gl_Position = kairomi_fixup * oPos;",
             "gl_FrontColor = oD0;", "gl_TexCoord[0] = oT0;"})
        EXPECT_TRUE(Contains(glsl, expected)) << expected << "\n" << glsl;
    // Inputs the program does not read are not declared.
    EXPECT_FALSE(Contains(glsl, "attribute vec4 v2;"));
    EXPECT_FALSE(Contains(glsl, "attribute vec4 v5;"));
}

// Covers the parts the morph shader leaves out: comments in three styles, def constants, relative
// addressing and the remaining instructions. A matrix instruction becomes one dot product per row,
// so m4x4 from c0 uses c[0] to c[3]. Here m3x3 from c8 uses c[8] to c[10] and writes only xyz.
TEST(D3dx8Shader, FullInstructionSetTranslates) {
    const std::string text =
        "vs.1.1 ; full set\n"
        "// transform\n"
        "def c90, 1.0, -2.5, 0.25f, 4\n"
        "m4x4 oPos, v0, c0\n"
        "m3x3 r1, v3, c8  /* normal */\n"
        "dp3 r2.w, r1, r1\n"
        "rsq r2.w, r2.w\n"
        "mul r1, r1, r2.w\n"
        "mov a0.x, v7.x\n"
        "mov r4, c[a0.x + 12]\n"
        "mov r5, -c[20 + a0.x].wzyx\n"
        "add r6, r4, -r5\n"
        "sub r6.xz, r6, c90\n"
        "min r7, r6, c90.y\n"
        "max r7, r7, r1\n"
        "slt r8, r7, c90\n"
        "sge r9, r7, c90\n"
        "rcp r10.x, r9.y\n"
        "expp r10.y, r9.z\n"
        "logp r10.z, r9.z\n"
        "lit r11, r10\n"
        "dst r11, r11, r10\n"
        "frc r11, r11\n"
        "m4x3 r3, v1, c40\n"
        "m3x4 r3, v1, c44\n"
        "m3x2 r3, v1, c48\n"
        "nop\n"
        "mov oD0, r11\n"
        "mov oD1, r1\n"
        "mov oT3, v2\n"
        "mov oFog.x, r2.w\n";
    std::string glsl, error;
    ASSERT_TRUE(Compile(text, &glsl, &error)) << error;
    // A def constant appears as d90 when named directly, but is also copied into k[90], because an
    // index computed from a0 could reach it. Such indexes are clamped to 0 through 95. Both c[a0.x
    // + 12] and c[20 + a0.x] are accepted and come out with a0 first.
    for (const char* expected : {
             "vec4 d90 = vec4(1.0, -2.5, 0.25, 4.0);", "oPos = vec4(dot(v0, c[0]), dot(v0, c[1]), dot(v0, c[2]), dot(v0, c[3]));",
             "r1.xyz = (vec4(dot(v3.xyz, c[8].xyz), dot(v3.xyz, c[9].xyz), dot(v3.xyz, c[10].xyz), 0.0)).xyz;",
             "r2.w = (vec4(inversesqrt(abs(r2.wwww.w)))).w;", "a0 = int(floor((v7.xxxx).x));",
             "k[int(clamp(float(a0 + 12), 0.0, 95.0))]", "(-k[int(clamp(float(a0 + 20), 0.0, 95.0))].wzyx)",
             "r6.xz = (r6 - d90).xz;", "vec4(lessThan(r7, d90))", "vec4(greaterThanEqual(r7, d90))",
             "r10.x = (vec4(1.0 / r9.yyyy.w)).x;", "kairomi_lit(r10)", "gl_FrontSecondaryColor = oD1;",
             "gl_TexCoord[3] = oT3;", "gl_FogFragCoord = oFog.x;", "k[90] = d90;"})
        EXPECT_TRUE(Contains(glsl, expected)) << expected << "\n" << glsl;
}

TEST(D3dx8Shader, TranslatorRejectsMalformedTokens) {
    LPD3DXBUFFER code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(kMorphText, 149, 0, nullptr, &code, nullptr), D3D_OK);
    // Copied out so that the code buffer can be released and each case can damage its own copy.
    std::vector<DWORD> tokens(static_cast<const DWORD*>(code->GetBufferPointer()),
                              static_cast<const DWORD*>(code->GetBufferPointer()) + code->GetBufferSize() / 4);
    code->Release();
    std::string glsl, error;

    // Cut before the end token, or in the middle of an instruction.
    EXPECT_FALSE(platform::TranslateVertexShader(tokens.data(), tokens.size() - 1, &glsl, &error));
    EXPECT_FALSE(platform::TranslateVertexShader(tokens.data(), 3, &glsl, &error));
    // With no tokens there is not even a version to read.
    EXPECT_FALSE(platform::TranslateVertexShader(tokens.data(), 0, &glsl, &error));

    std::vector<DWORD> bad = tokens;
    // Token 1 follows the version, so it is the first instruction. Only its low byte changes, and
    // the bits above it stay as assembled.
    bad[1] = (bad[1] & ~0xFFu) | 0x7Fu;  // unknown opcode
    EXPECT_FALSE(platform::TranslateVertexShader(bad.data(), bad.size(), &glsl, &error));
    EXPECT_FALSE(error.empty());
    // Starts again from the good tokens, so the version is the one thing wrong in this case.
    bad = tokens;
    bad[0] = 0xFFFF0200u;  // not a vertex shader version
    EXPECT_FALSE(platform::TranslateVertexShader(bad.data(), bad.size(), &glsl, &error));
}

}  // namespace
