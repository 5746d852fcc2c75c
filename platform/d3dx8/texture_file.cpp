// Textures from image files on disk, through the layer's path handling.
#include <vector>

#include "platform/d3dx8.h"
#include "platform/d3dx8/image_decode.h"
#include "platform/internal/paths.h"

// Loads a texture by reading the whole image file into memory and handing the bytes to the
// in-memory loader, which does the rest and whose result is returned unchanged. Only failures
// found before that call set a load error text here.
HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 device, LPCSTR srcFile, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                     tagPALETTEENTRY* palette, LPDIRECT3DTEXTURE8* texture) {
    // Cleared ahead of the argument check, so each early return leaves the caller with null.
    if (texture) *texture = nullptr;
    platform::d3dx::ClearLoadError();
    if (!device || !srcFile || !texture) return D3DERR_INVALIDCALL;
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(srcFile, &bytes)) {
        platform::d3dx::SetLoadError("missing or unreadable");
        return D3DERR_NOTFOUND;
    }
    // The size is narrowed to UINT below, so a larger file would wrap: 0x100000001 bytes would be
    // passed on as 1.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) {
        platform::d3dx::SetLoadError(bytes.empty() ? "empty file" : "file too large");
        return D3DXERR_INVALIDDATA;
    }
    // The bytes belong to this function and are freed on return.
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), width, height,
                                               mipLevels, usage, format, pool, filter, mipFilter, colorKey, srcInfo,
                                               palette, texture);
}

HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE8 device, LPCSTR srcFile, LPDIRECT3DTEXTURE8* texture) {
    return D3DXCreateTextureFromFileExA(device, srcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}
