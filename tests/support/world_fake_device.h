// A fake device for the aquarium world tests: the loader fake's buffers and
// textures with real memory, plus a record of draws, transforms, states and
// materials, and a switch that makes vertex-buffer creation fail.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "tests/support/d3dx8_fake_device.h"

struct WorldDrawRecord {
    D3DPRIMITIVETYPE type;
    UINT start;
    UINT count;
    D3DXMATRIX world;        // world transform at the draw
    D3DMATERIAL8 material;   // material at the draw
    bool textured;           // stage 0 held a texture
    DWORD shader;            // vertex shader (FVF) at the draw
};

class WorldFakeDevice : public D3dx8FakeDevice {
public:
    WorldFakeDevice();

    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetVertexShader(DWORD handle) override;

    // Number of log lines that start with the prefix.
    int Count(const std::string& prefix) const;
    void ClearRecords();

    bool failVertexBuffers = false;
    std::vector<WorldDrawRecord> draws;  // DrawPrimitive and DrawIndexedPrimitive
    D3DXMATRIX world;
    D3DMATERIAL8 material;
    bool textured = false;
    DWORD shader = 0;
};

// KAIROMI_DATA_DIR with a trailing slash, as the program's data folder.
std::string WorldDataFolder();
// A fresh folder under the test temp area with a trailing slash.
std::string WorldTempFolder(const char* name);
bool WorldWriteFile(const std::string& path, const std::string& bytes);
