// A fake device for the invertebrate tests: the loader fake's buffers held in
// memory, vertex shaders that can be made (or refused), view and projection
// read back, and a log of the render states, morph weights, world
// transforms and draws in call order.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "tests/support/d3dx8_fake_device.h"

class InvertFakeDevice : public D3dx8FakeDevice {
public:
    HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                               DWORD usage) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;

    // Log lines that start with the prefix.
    int Count(const std::string& prefix) const;
    // Index of the first log line at or after `from` that starts with the
    // prefix; -1 when there is none.
    int Find(const std::string& prefix, int from = 0) const;

    bool refuseShaders = false;
    DWORD nextShader = 0x1000;  // shader handles, never an FVF code
    std::vector<float> weights;          // t of every c2 written (c2 = (1 - t, t, 0, 0))
    std::vector<D3DXMATRIX> worlds;      // every world transform set
};

// KAIROMI_DATA_DIR with a trailing slash: the program's data folder.
std::string InvertDataFolder();
// A fresh empty folder with a "fish" subfolder; the path ends with a slash.
std::string InvertEmptyDataFolder(const char* name);
