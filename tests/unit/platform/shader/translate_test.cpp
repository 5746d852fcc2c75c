// vs.1.x assembler and the GLSL translation of its tokens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/internal/vs_translate.h"

namespace {

const char kMorphText[] =
    "vs.1.0\nmul r0, v0, c2.x\nmad r3, v1, c2.y, r0\ndp4 oPos.x, r3, c4\ndp4 oPos.y, r3, c5\n"
    "dp4 oPos.z, r3, c6\ndp4 oPos.w, r3, c7\nmov oD0, c1.x\nmov oT0.xy, v4";

// Assembles and translates; false (with the message in *error) when either fails.
bool Compile(const std::string& text, std::string* glsl, std::string* error) {
    LPD3DXBUFFER code = nullptr, errors = nullptr;
    HRESULT hr = D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), 0, nullptr, &code, &errors);
    if (FAILED(hr)) {
        EXPECT_EQ(code, nullptr);
        *error = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "(no message)";
        if (errors) errors->Release();
        return false;
    }
    EXPECT_EQ(errors, nullptr);
    const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    size_t count = code->GetBufferSize() / sizeof(DWORD);
    bool ok = platform::TranslateVertexShader(tokens, count, glsl, error);
    code->Release();
    return ok;
}

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

TEST(D3dx8Shader, MorphShaderTranslates) {
    ASSERT_EQ(std::strlen(kMorphText), 149u);
    LPD3DXBUFFER code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(kMorphText, 149, 0, nullptr, &code, nullptr), D3D_OK);
    const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    size_t count = code->GetBufferSize() / sizeof(DWORD);
    EXPECT_EQ(tokens[0], 0xFFFE0100u);
    EXPECT_EQ(tokens[count - 1], 0x0000FFFFu);
    // The end marker occurs once, so a reader may scan for it.
    for (size_t i = 0; i + 1 < count; ++i) EXPECT_NE(tokens[i], 0x0000FFFFu);

    std::string glsl, error;
    ASSERT_TRUE(platform::TranslateVertexShader(tokens, count, &glsl, &error)) << error;
    code->Release();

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

TEST(D3dx8Shader, BadTextFailsWithAMessage) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"vs.1.1\nmov r0, v0\nfrob r1, r0\n", "line 3: unknown instruction 'frob'"},
        {"mov r0, v0\n", "line 1: expected vs.1.0 or vs.1.1"},
        {"", "no vs.1.0 or vs.1.1 version"},
        {"vs.1.1\nmov r12, v0\n", "line 2: register out of range"},
        {"vs.1.1\nmov v0, r0\n", "read-only"},
        {"vs.1.1\nmov r0, oD0\n", "cannot be read"},
        {"vs.1.1\nmov r0.yx, v0\n", "bad write mask"},
        {"vs.1.1\nmov r0, v0.xq\n", "bad swizzle"},
        {"vs.1.1\nadd r0, v0\n", "add takes 3 operands"},
        {"vs.1.1\nmov r0, c[a0.y]\n", "bad constant index"},
        {"vs.1.1\nm4x4 oPos, v0, c93\n", "matrix rows run past"},
        {"vs.1.1\ndef c0, 1, 2, 3\n", "def takes"},
        {"vs.1.1\nmov r0, c96\n", "register out of range"},
        {"vs.2.0\nmov r0, v0\n", "expected vs.1.0"},
    };
    for (const Case& c : cases) {
        std::string glsl, error;
        EXPECT_FALSE(Compile(c.text, &glsl, &error)) << c.text;
        EXPECT_TRUE(Contains(error, c.message)) << c.text << " -> " << error;
    }
}

TEST(D3dx8Shader, TranslatorRejectsMalformedTokens) {
    LPD3DXBUFFER code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(kMorphText, 149, 0, nullptr, &code, nullptr), D3D_OK);
    std::vector<DWORD> tokens(static_cast<const DWORD*>(code->GetBufferPointer()),
                              static_cast<const DWORD*>(code->GetBufferPointer()) + code->GetBufferSize() / 4);
    code->Release();
    std::string glsl, error;

    // Cut before the end token, or in the middle of an instruction.
    EXPECT_FALSE(platform::TranslateVertexShader(tokens.data(), tokens.size() - 1, &glsl, &error));
    EXPECT_FALSE(platform::TranslateVertexShader(tokens.data(), 3, &glsl, &error));
    EXPECT_FALSE(platform::TranslateVertexShader(tokens.data(), 0, &glsl, &error));

    std::vector<DWORD> bad = tokens;
    bad[1] = (bad[1] & ~0xFFu) | 0x7Fu;  // unknown opcode
    EXPECT_FALSE(platform::TranslateVertexShader(bad.data(), bad.size(), &glsl, &error));
    EXPECT_FALSE(error.empty());
    bad = tokens;
    bad[0] = 0xFFFF0200u;  // not a vertex shader version
    EXPECT_FALSE(platform::TranslateVertexShader(bad.data(), bad.size(), &glsl, &error));
}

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
    EXPECT_EQ(code, nullptr);
}

}  // namespace
