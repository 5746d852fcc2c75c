// Internal seam between the vertex-shader assembler (D3DXAssembleShader) and
// the device's CreateVertexShader. The token stream is our own encoding,
// written by the assembler and read only by the translator; see shader/.
#pragma once

#include <string>

#include "platform/win32_types.h"

namespace platform {

// Translates an assembled vs.1.x token stream into a GLSL 1.20 vertex shader.
// Inputs v0..v15 become `attribute vec4 v0` ... (only those the program reads),
// constants become `uniform vec4 c[96]`, oPos is written as
// `gl_Position = kairomi_fixup * oPos` (uniform mat4 kairomi_fixup: the depth
// and pixel-centre fix-up the device also applies to fixed-function
// projection), oD0 -> gl_FrontColor, oT0..oT3 -> gl_TexCoord[n].
// Returns false with a message in `error` for an unknown or malformed token.
bool TranslateVertexShader(const DWORD* tokens, size_t tokenCount, std::string* glsl, std::string* error);

}  // namespace platform
