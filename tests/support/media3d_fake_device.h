// A fake device for the mesh and manager tests: vertex and index buffers with
// real memory, a call log, counts of live objects, and switches that make
// creations fail.
#pragma once

#include <string>
#include <vector>

#include "platform/testing.h"


class Media3dFakeDevice : public PlatformFakeDevice8 {
public:
    Media3dFakeDevice() = default;

    // Every call the tests look at, one line each ("SetVertexShader 274",
    // "DrawIndexedPrimitive 5 0 4 0 2", ...).
    std::vector<std::string> log;
    int liveBuffers = 0;         // vertex and index buffers not yet released
    int buffersCreated = 0;
    int failBufferAfter = -1;    // >= 0: creations after this many fail
    int liveShaders = 0;
    int shadersCreated = 0;
    int failShaderAfter = -1;    // >= 0: shader creations after this many fail
    int doubleDeletes = 0;       // deletes of a handle that is not live
    DWORD softwareProcessing = 0;
    D3DMATRIX view{}, projection{};
    std::vector<DWORD> liveHandles;
    // c0..c15 as last set.
    float constants[16][4] = {};

    // Empties the log (named so as not to hide IDirect3DDevice8::Clear).
    void ClearRecords() { log.clear(); }
    int Count(const std::string& prefix) const;

    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                   const void* indices, D3DFORMAT format, const void* data, UINT stride) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                               DWORD usage) override;
    HRESULT DeleteVertexShader(DWORD handle) override;
    HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;

    // The bytes of a buffer this device made.
    static const std::vector<BYTE>& Bytes(IUnknown* buffer);

private:
    bool NextBufferFails();
    DWORD nextHandle_ = 0x10000;
};

// Writes bytes into a fresh file under the test's temporary folder and
// returns its path ("<tmp>/media3d_<pid>/<name>").
std::string Media3dWriteTemp(const std::string& name, const std::vector<BYTE>& bytes);
std::string Media3dWriteTemp(const std::string& name, const std::string& text);
// The temporary folder with a trailing backslash, as the caches take folders.
std::string Media3dTempFolder();
