// A scriptable IDirect3D8 (handing out recording devices) for tests of the
// device framework: adapters, modes, capabilities, format checks and the
// results of CreateDevice (and of the device's Reset and TestCooperativeLevel)
// are set by the test, and every call that matters is counted.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d8.h"
#include "platform/testing.h"
#include "tests/support/recording_device.h"

struct FakeD3DAdapter {
    std::string description = "Fake Adapter";
    D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    DWORD devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    DWORD caps2 = D3DCAPS2_CANRENDERWINDOWED;
    DWORD vertexProcessingCaps = D3DVTXPCAPS_DIRECTIONALLIGHTS;
    bool refAvailable = false;  // CheckDeviceType answers for the REF device
};

class FakeDirect3D8 : public IDirect3D8 {
public:
    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override { return ++refCount; }
    ULONG Release() override { return --refCount; }  // lives on the test's stack

    UINT GetAdapterCount() override { return (UINT)adapters.size(); }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
    UINT GetAdapterModeCount(UINT adapter) override;
    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT target,
                                   D3DFORMAT depth) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HMONITOR GetAdapterMonitor(UINT) override { return nullptr; }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behavior,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

    std::vector<FakeD3DAdapter> adapters;
    std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16};  // accepted depth formats
    // CreateDevice answers from the queue, then createDefault.
    std::deque<HRESULT> createResults;
    HRESULT createDefault = D3D_OK;
    int createCalls = 0;
    DWORD lastBehavior = 0;
    D3DPRESENT_PARAMETERS lastParameters = {};
    RecordingDevice* lastDevice = nullptr;  // owned by whoever holds the device
    ULONG refCount = 1;
};

// A mode list entry.
inline D3DDISPLAYMODE FakeMode(UINT width, UINT height, D3DFORMAT format, UINT refresh = 60) {
    D3DDISPLAYMODE mode = {width, height, refresh, format};
    return mode;
}
