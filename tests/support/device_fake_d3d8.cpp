/*
 * Answers the adapter queries and device creation of Direct3D 8 from tables a test fills in, so
 * code that picks a device can run without a graphics driver. The per-adapter queries index
 * `adapters` and give D3DERR_INVALIDCALL for an index past its end. CreateDevice takes its result
 * from a queue, then from a default, and on success hands out a RecordingDevice.
 */
#include "tests/support/device_fake_d3d8.h"

#include <algorithm>
#include <cstring>

HRESULT FakeDirect3D8::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT FakeDirect3D8::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) {
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    std::memset(identifier, 0, sizeof(*identifier));
    // The structure is zeroed and the copy stops one byte short of the array, so a description
    // that is too long is cut but still ends in a null.
    std::strncpy(identifier->Description, adapters[adapter].description.c_str(),
                 sizeof(identifier->Description) - 1);
    return D3D_OK;
}

UINT FakeDirect3D8::GetAdapterModeCount(UINT adapter) {
    return adapter < adapters.size() ? (UINT)adapters[adapter].modes.size() : 0;
}

HRESULT FakeDirect3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
    if (adapter >= adapters.size() || mode >= adapters[adapter].modes.size()) return D3DERR_INVALIDCALL;
    *displayMode = adapters[adapter].modes[mode];
    return D3D_OK;
}

HRESULT FakeDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    *displayMode = adapters[adapter].desktop;
    return D3D_OK;
}

HRESULT FakeDirect3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT, BOOL) {
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    // REF is the one device type that can be refused; the formats and the windowed flag play no
    // part.
    if (type == D3DDEVTYPE_REF && !adapters[adapter].refAvailable) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT FakeDirect3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                                         D3DFORMAT checkFormat) {
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    // Without the depth-stencil usage any format passes; `depthFormats` limits depth queries
    // alone.
    if (!(usage & D3DUSAGE_DEPTHSTENCIL)) return D3D_OK;
    bool known = std::find(depthFormats.begin(), depthFormats.end(), checkFormat) != depthFormats.end();
    return known ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D8::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT depth) {
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    bool known = std::find(depthFormats.begin(), depthFormats.end(), depth) != depthFormats.end();
    return known ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    std::memset(caps, 0, sizeof(*caps));
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    caps->DevCaps = adapters[adapter].devCaps;
    caps->Caps2 = adapters[adapter].caps2;
    caps->VertexProcessingCaps = adapters[adapter].vertexProcessingCaps;
    return D3D_OK;
}

HRESULT FakeDirect3D8::CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD behavior, D3DPRESENT_PARAMETERS* parameters,
                                    IDirect3DDevice8** device) {
    // Counted and recorded before the result is chosen, so failed attempts show up too.
    ++createCalls;
    lastBehavior = behavior;
    if (parameters) lastParameters = *parameters;
    HRESULT hr = createDefault;
    // Each call uses up one queued result: with one failure queued and a default of D3D_OK, the
    // first call fails and the second succeeds.
    if (!createResults.empty()) {
        hr = createResults.front();
        createResults.pop_front();
    }
    if (FAILED(hr)) {
        *device = nullptr;
        return hr;
    }
    lastDevice = new RecordingDevice;
    *device = lastDevice;
    return D3D_OK;
}
