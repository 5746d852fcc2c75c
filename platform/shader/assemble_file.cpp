// D3DXAssembleShaderFromFileA: the file's text through the assembler.
#include <vector>

#include "platform/d3dx8.h"
#include "platform/internal/paths.h"

HRESULT D3DXAssembleShaderFromFileA(LPCSTR srcFile, DWORD flags, LPD3DXBUFFER* constants,
                                    LPD3DXBUFFER* compiledShader, LPD3DXBUFFER* compilationErrors) {
    // Cleared before any check, so on every failure the caller finds null rather than a stale
    // pointer.
    if (constants) *constants = nullptr;
    if (compiledShader) *compiledShader = nullptr;
    if (compilationErrors) *compilationErrors = nullptr;
    if (!srcFile || !compiledShader) return D3DERR_INVALIDCALL;
    std::vector<unsigned char> text;
    if (!platform::ReadWholeFile(srcFile, &text)) return D3DERR_NOTFOUND;
    // An empty vector may give a null data(), which the assembler would report as an invalid call
    // instead of invalid data.
    if (text.empty()) return D3DXERR_INVALIDDATA;
    return D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), flags, constants, compiledShader,
                              compilationErrors);
}
