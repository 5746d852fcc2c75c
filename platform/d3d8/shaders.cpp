// Programmable vertex processing: declarations, GLSL programs made by the
// shader translator, handles and constants. The fixed-function fragment
// stages still apply to what the shaders output.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/device.h"
#include "platform/internal/vs_translate.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

// Handles are odd and never reused, so they cannot be mistaken for an FVF code
// and a deleted one stays invalid.
static DWORD g_nextShaderSerial = 1;

// Maps a D3DVSDT_ type to its GL layout. The first number of a row is the byte size, which
// ParseVertexDeclaration adds to the stream offset. D3DCOLOR uses GL_BGRA as its size so that GL
// swaps red and blue while fetching. The caller's type is a 4-bit field, so values 8 to 15 do
// arrive here and give null.
const ElementFormat* VertexElementFormat(int type) {
    // Indexed by D3DVSDT_ type.
    static const ElementFormat kFormats[] = {
        {4, 1, GL_FLOAT, false, false},                 // FLOAT1
        {8, 2, GL_FLOAT, false, true},                  // FLOAT2
        {12, 3, GL_FLOAT, false, true},                 // FLOAT3
        {16, 4, GL_FLOAT, false, true},                 // FLOAT4
        {4, GL_BGRA, GL_UNSIGNED_BYTE, true, false},    // D3DCOLOR
        {4, 4, GL_UNSIGNED_BYTE, false, false},         // UBYTE4
        {4, 2, GL_SHORT, false, false},                 // SHORT2
        {8, 4, GL_SHORT, false, false},                 // SHORT4
    };
    static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == D3DVSDT_SHORT4 + 1, "one format per type");
    if (type < D3DVSDT_FLOAT1 || type > D3DVSDT_SHORT4) return nullptr;
    return &kFormats[type];
}

// Turns the token list into one element per register, keeping a running byte offset for each
// stream. For example, stream 0 with FLOAT3 in v0 and then D3DCOLOR in v5 gives offsets 0 and 12,
// and the next element would start at 16. On failure, elements may hold the part parsed so far.
bool ParseVertexDeclaration(const DWORD* tokens, std::vector<VertexElement>* elements) {
    elements->clear();
    if (!tokens) return false;
    int stream = -1;
    // Offsets are kept per stream, so selecting an earlier stream again continues where it
    // stopped.
    int offsets[16] = {};
    bool seen[16] = {};
    // The limit ends the scan of a list that has no end token, which then counts as invalid.
    for (int i = 0; i < 256; ++i) {
        DWORD token = tokens[i];
        // Must be tested before the kind: the end token has all bits set, so its top three bits
        // read 7 and would be rejected below.
        if (token == D3DVSD_END()) return true;
        DWORD kind = token >> 29;
        if (kind == 1) {  // stream selector
            // The mask keeps bit 28, so a tessellator stream token gives a huge number and fails
            // the range test.
            DWORD s = token & 0x1fffffff;
            if (s >= 16) return false;
            stream = (int)s;
        } else if (kind == 2) {  // stream data: a register or a skip
            if (stream < 0) return false;
            // Bit 28 marks a skip, counted in DWORDs: a count of 3 moves the offset by 12 bytes
            // and adds no element.
            if (token & 0x10000000) {
                offsets[stream] += 4 * (int)((token >> 16) & 0xf);
                continue;
            }
            DWORD type = (token >> 16) & 0xf;
            DWORD reg = token & 0xffff;
            const ElementFormat* format = VertexElementFormat((int)type);
            if (!format || reg >= 16 || seen[reg]) return false;
            // Bits 20 to 27 must be zero in a register token; bit 28 is already known to be clear
            // here.
            if ((token & 0x0ff00000) != 0) return false;
            seen[reg] = true;
            VertexElement e;
            e.reg = (int)reg;
            e.stream = stream;
            e.offset = offsets[stream];
            e.type = (int)type;
            offsets[stream] += format->bytes;
            elements->push_back(e);
        } else {
            return false;
        }
    }
    return false;
}

// The count includes the end token. Zero means a null pointer or no end token within 65536 DWORDs,
// and CreateVertexShader treats both as an invalid call.
size_t VertexShaderTokenCount(const DWORD* function) {
    if (!function) return 0;
    for (size_t i = 0; i < 65536; ++i) {
        if (function[i] == 0x0000FFFFu) return i + 1;
    }
    return 0;
}

// Needs a current GL context. program is written only on success; on failure log gets the GL
// message, cut to 1023 characters, and the GL objects made here are deleted.
static bool CompileProgram(const std::string& source, const std::vector<VertexElement>& elements, GLuint* program,
                           std::string* log) {
    GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        *log = buffer;
        glDeleteShader(shader);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, shader);
    for (const VertexElement& e : elements) {
        char name[8];
        std::snprintf(name, sizeof(name), "v%d", e.reg);
        // Attribute bindings take effect at link time, so they have to come before glLinkProgram.
        // Register n then sits at attribute location n.
        glBindAttribLocation(linked, (GLuint)e.reg, name);
    }
    glLinkProgram(linked);
    // The shader is still attached, so GL only marks it and frees it together with the program.
    glDeleteShader(shader);
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetProgramInfoLog(linked, sizeof(buffer) - 1, nullptr, buffer);
        *log = buffer;
        glDeleteProgram(linked);
        return false;
    }
    *program = linked;
    return true;
}

// Parsing, translation and the input check need no GL, so bad input is refused before the context
// is touched. The handle is published last, once the map holds the shader.
HRESULT Device8::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = 0;
    if (!declaration || !function) return D3DERR_INVALIDCALL;
    Shader shader;
    if (!ParseVertexDeclaration(declaration, &shader.elements)) return D3DERR_INVALIDCALL;
    size_t tokenCount = VertexShaderTokenCount(function);
    if (tokenCount == 0) return D3DERR_INVALIDCALL;
    std::string glsl, error;
    if (!TranslateVertexShader(function, tokenCount, &glsl, &error)) {
        std::fprintf(stderr, "CreateVertexShader: %s\n", error.c_str());
        return D3DERR_INVALIDCALL;
    }
    // Every input the shader reads must come from the declaration.
    for (int reg = 0; reg < 16; ++reg) {
        char attribute[32];
        // Relies on the translator writing its declarations in exactly this form. The semicolon
        // keeps v1 from matching v10.
        std::snprintf(attribute, sizeof(attribute), "attribute vec4 v%d;", reg);
        if (glsl.find(attribute) == std::string::npos) continue;
        bool declared = false;
        for (const VertexElement& e : shader.elements) declared = declared || e.reg == reg;
        if (!declared) return D3DERR_INVALIDCALL;
    }
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    std::string log;
    if (!CompileProgram(glsl, shader.elements, &shader.program, &log)) {
        std::fprintf(stderr, "CreateVertexShader: GLSL failed: %s\n", log.c_str());
        return D3DERR_INVALIDCALL;
    }
    shader.constantsLocation = glGetUniformLocation(shader.program, "c");
    shader.fixupLocation = glGetUniformLocation(shader.program, "kairomi_fixup");
    // v0 was bound to location 0, and GL reports -1 for an attribute the linked program does not
    // use.
    shader.usesV0 = glGetAttribLocation(shader.program, "v0") == 0;
    // Serial 1 gives handle 3, serial 2 gives 5.
    DWORD value = (g_nextShaderSerial++ << 1) | 1u;
    // The map insertion can throw when memory runs out; the program has no other owner yet and
    // must be deleted here.
    try {
        shaders_[value] = shader;
    } catch (...) {
        glDeleteProgram(shader.program);
        return E_OUTOFMEMORY;
    }
    *handle = value;
    return D3D_OK;
}

HRESULT Device8::SetVertexShader(DWORD handle) {
    // Only odd handles are looked up; even values are taken as FVF codes without a check.
    if ((handle & 1) && shaders_.find(handle) == shaders_.end()) return D3DERR_INVALIDCALL;
    // Flushes while shader_ still holds the previous handle.
    if (shader_ != handle) FlushBatch();
    shader_ = handle;
    return D3D_OK;
}

HRESULT Device8::GetVertexShader(DWORD* handle) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = shader_;
    return D3D_OK;
}

HRESULT Device8::DeleteVertexShader(DWORD handle) {
    auto it = (handle & 1) ? shaders_.find(handle) : shaders_.end();
    if (it == shaders_.end()) return D3DERR_INVALIDCALL;
    if (it->second.program && owner_->MakeCurrent()) {
        // Unbinds through gl_ so that its record of the current program does not keep a deleted
        // name. GL would also put off deleting a program in use.
        if (gl_.program() == it->second.program) gl_.UseProgram(0);
        glDeleteProgram(it->second.program);
    }
    shaders_.erase(it);
    if (shader_ == handle) shader_ = 0;
    return D3D_OK;
}

HRESULT Device8::SetVertexShaderConstant(DWORD reg, const void* constantData, DWORD constantCount) {
    // reg is tested first, so the unsigned subtraction cannot wrap, as reg + constantCount could.
    if (!constantData || reg >= kConstantCount || constantCount > kConstantCount - reg) return D3DERR_INVALIDCALL;
    // Compares bits, not float values, 16 bytes per register. Unchanged data, or a count of zero,
    // leaves constantsVersion_ alone.
    if (std::memcmp(constants_ + reg * 4, constantData, (size_t)constantCount * 16) == 0) return D3D_OK;
    std::memcpy(constants_ + reg * 4, constantData, (size_t)constantCount * 16);
    ++constantsVersion_;
    return D3D_OK;
}

HRESULT Device8::GetVertexShaderConstant(DWORD reg, void* constantData, DWORD constantCount) {
    if (!constantData || reg >= kConstantCount || constantCount > kConstantCount - reg) return D3DERR_INVALIDCALL;
    std::memcpy(constantData, constants_ + reg * 4, (size_t)constantCount * 16);
    return D3D_OK;
}

}  // namespace platform
