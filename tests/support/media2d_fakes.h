// Test helpers for the 2D media tests: a fake device whose textures hold real
// texels, small image and pack builders, and a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "platform/testing.h"

// A texture with real A8R8G8B8 memory; counts how many are alive.
class Media2dFakeTexture : public IDirect3DTexture8 {
public:
    Media2dFakeTexture(UINT width, UINT height);
    ~Media2dFakeTexture() override;
    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT) override { return D3D_OK; }

    // The first texel as 0xAARRGGBB.
    DWORD FirstTexel() const;

    static int live;
    static int liveSurfaces;

private:
    ULONG refs_ = 1;
    UINT width_, height_;
    std::vector<BYTE> texels_;
};

class Media2dFakeDevice : public PlatformFakeDevice8 {
public:
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT SetCursorProperties(UINT x, UINT y, IDirect3DSurface8* surface) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override;

    int texturesCreated = 0;
    UINT cursorHotX = 0, cursorHotY = 0;
    IDirect3DSurface8* cursorSurface = nullptr;
    // One line per call: "SetTexture 0 <null|tex>", "DrawPrimitiveUP 5 2 28", ...
    std::vector<std::string> log;
};

struct Media2dPackEntry {
    std::string name;  // at most 128 bytes; exactly 128 leaves no terminator
    std::vector<BYTE> image;
};
// The decoded contents of a texture pack: count, table, images.
std::vector<BYTE> Media2dPackContents(const std::vector<Media2dPackEntry>& entries);
// Packs bytes into the packed file format and writes them to `path`.
void Media2dWritePacked(const std::string& path, const std::vector<BYTE>& contents);
void Media2dWriteFile(const std::string& path, const std::vector<BYTE>& bytes);

// A fresh folder under /tmp ("/tmp/media2d_XXXXXX"), without a trailing slash.
std::string Media2dMakeTempFolder();
void Media2dRemoveFolder(const std::string& folder);
