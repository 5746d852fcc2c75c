// Vertex shader text shared by the assembler's and the translator's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/d3dx8.h"
#include "platform/internal/vs_translate.h"

namespace shader_test {

// The invertebrates' morph shader, 149 characters.
inline const char kMorphText[] =
    "vs.1.0\nmul r0, v0, c2.x\nmad r3, v1, c2.y, r0\ndp4 oPos.x, r3, c4\ndp4 oPos.y, r3, c5\n"
    "dp4 oPos.z, r3, c6\ndp4 oPos.w, r3, c7\nmov oD0, c1.x\nmov oT0.xy, v4";

// Assembles and translates; false (with the message in *error) when either fails.
inline bool Compile(const std::string& text, std::string* glsl, std::string* error) {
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

inline bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace shader_test
