// A fake device for the D3DX loader tests: textures and buffers held in
// memory, so decoding and mesh building can be checked without GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing.h"

class D3dx8FakeTexture : public IDirect3DTexture8 {
public:
    D3dx8FakeTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                     D3DPOOL pool, int* live, uint64_t* liveBytes = nullptr);
    ~D3dx8FakeTexture() override;

    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return levels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // The texel at (x, y) as 0xAARRGGBB (32-bit formats) or the raw 16-bit value.
    DWORD Texel(UINT x, UINT y) const;

    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    int pitch;
    std::vector<BYTE> bits;
    int locks = 0, unlocks = 0;

private:
    IDirect3DDevice8* device_;
    int* live_;
    uint64_t* liveBytes_;
    ULONG refs_ = 1;
};

class D3dx8FakeDevice : public PlatformFakeDevice8 {
public:
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override;
    // Texture memory as a real device has it: the textures' bytes count
    // against `textureBudget`, and a creation past it fails.
    UINT GetAvailableTextureMem() override {
        return liveTextureBytes < textureBudget ? static_cast<UINT>(textureBudget - liveTextureBytes) : 0;
    }
    uint64_t textureBudget = 256ull << 20;
    uint64_t liveTextureBytes = 0;

    // Formats CreateTexture refuses.
    std::vector<D3DFORMAT> refusedFormats;
    int liveTextures = 0;
    int liveBuffers = 0;
    // The last texture made (not referenced by the device).
    D3dx8FakeTexture* lastTexture = nullptr;
    D3DPOOL lastBufferPool = D3DPOOL_DEFAULT;
    // "SetVertexShader 274", "DrawIndexedPrimitive 4 0 8 0 12", ...
    std::vector<std::string> log;

    // The bytes of a buffer this device made.
    static std::vector<BYTE>& Bytes(IUnknown* buffer);
};
