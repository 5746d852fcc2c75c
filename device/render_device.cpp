/*
 * Finds the display adapters, devices and modes Direct3D offers, then creates or resets the device
 * and its window for the selected one. Enumeration fills the adapter tables, and the selection
 * methods move indices within them. SelectMode copies the wanted mode into m_chosenMode, which
 * CreateOrResetDevice reads for the window size, back buffer and vertex processing. A mode must
 * therefore be selected before the device is created.
 */
#include "device/render_device.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx8.h"
#include "platform/win32.h"

// Indexed by the windowed flag: 0 is the borderless full-screen style, 1 the framed window.
const DWORD g_windowStyles[2] = {
    WS_POPUP,
    WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
};

namespace {

bool Is16BitFormat(D3DFORMAT f) {
    return f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5;
}

bool Is32Or24BitFormat(D3DFORMAT f) {
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R8G8B8;
}

bool ModeLess(const DisplayModeRecord& a, const DisplayModeRecord& b) {
    return CompareDisplayModes(&a, &b) < 0;
}

}  // namespace

// Pure devices are refused outright, so a hardware candidate with that flag falls through to the
// next one tried. Hardware and mixed processing need directional lights in the caps; software
// processing passes without a test.
HRESULT AcceptBehavior(const D3DCAPS8* caps, DWORD behavior, D3DFORMAT) {
    if (behavior & D3DCREATE_PUREDEVICE) return E_FAIL;
    if (behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) {
        if (!(caps->VertexProcessingCaps & D3DVTXPCAPS_DIRECTIONALLIGHTS)) return E_FAIL;
    }
    return S_OK;
}

// Orders by format number descending, then width and height ascending. The 16-bit formats have
// higher numbers than the 24-bit and 32-bit ones and so come first, which ListModes relies on.
int CompareDisplayModes(const void* a, const void* b) {
    const DisplayModeRecord* x = (const DisplayModeRecord*)a;
    const DisplayModeRecord* y = (const DisplayModeRecord*)b;
    if (x->format > y->format) return -1;
    if (x->format < y->format) return 1;
    if (x->width < y->width) return -1;
    if (x->width > y->width) return 1;
    if (x->height < y->height) return -1;
    if (x->height > y->height) return 1;
    return 0;
}

CRenderDevice::CRenderDevice()
    : m_d3d(nullptr),
      m_device(nullptr),
      m_adapterCount(0),
      m_currentAdapter(0),
      m_useDepthBuffer(1),
      m_windowed(0),
      m_showWindow(0),
      m_backBufferWidth(0.0f),
      m_backBufferHeight(0.0f),
      m_desktopWidth(0),
      m_desktopHeight(0),
      m_window(nullptr) {
    std::memset(&m_presentParameters, 0, sizeof(m_presentParameters));
    std::memset((void*)m_adapters, 0, sizeof(m_adapters));
    std::memset(&m_chosenMode, 0, sizeof(m_chosenMode));
}

CRenderDevice::~CRenderDevice() { Release(); }

int CRenderDevice::Create() { return CreateFrom(Direct3DCreate8(D3D_SDK_VERSION)); }

// Takes over the caller's reference to d3d, which Release gives back. On failure after a non-null
// pointer the object stays held until then.
int CRenderDevice::CreateFrom(IDirect3D8* d3d) {
    m_backBufferWidth = 0.0f;
    m_backBufferHeight = 0.0f;
    m_d3d = d3d;
    if (!m_d3d) return 0;
    if (FAILED(EnumerateAdapters(m_d3d))) return 0;
    RefreshDesktopSize();
    return 1;
}

// The device goes before the object that created it. Clearing both pointers lets the destructor
// call this again after an explicit release.
void CRenderDevice::Release() {
    if (m_device) {
        m_device->Release();
        m_device = nullptr;
    }
    if (m_d3d) {
        m_d3d->Release();
        m_d3d = nullptr;
    }
}

// Takes the first candidate that the adapter supports as a depth surface and that matches the
// given format as display and render target. The 16-bit depths are tried first. On failure *depth
// is left unchanged.
HRESULT CRenderDevice::ChooseDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depth) {
    static const D3DFORMAT kCandidates[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                            D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
    for (D3DFORMAT candidate : kCandidates) {
        if (SUCCEEDED(m_d3d->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                               candidate)) &&
            SUCCEEDED(m_d3d->CheckDepthStencilMatch(adapter, type, format, format, candidate))) {
            *depth = candidate;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CRenderDevice::EnumerateAdapters(IDirect3D8* d3d) {
    m_d3d = d3d;
    m_adapterCount = 0;
    UINT ordinals = d3d->GetAdapterCount();
    for (UINT i = 0; i < ordinals && m_adapterCount < kMaxAdapters; ++i) {
        AdapterRecord& adapter = m_adapters[m_adapterCount];
        // The count grows only once an adapter proves to have a usable device, so this slot may
        // still hold a rejected adapter's data.
        std::memset((void*)&adapter, 0, sizeof(adapter));
        d3d->GetAdapterIdentifier(i, D3DENUM_NO_WHQL_LEVEL, &adapter.identifier);
        d3d->GetAdapterDisplayMode(i, &adapter.desktopMode);
        adapter.deviceCount = 0;
        adapter.currentDevice = 0;

        // Gather the usable sizes once per format; refresh rates are ignored.
        D3DFORMAT formats[kMaxGatheredFormats];
        UINT formatCount = 0;
        // The desktop format always takes entry 0; the test for windowed rendering further down
        // depends on that.
        formats[formatCount++] = adapter.desktopMode.Format;
        DisplayModeRecord gathered[kMaxGatheredModes];
        UINT gatheredCount = 0;
        UINT modeTotal = d3d->GetAdapterModeCount(i);
        for (UINT m = 0; m < modeTotal; ++m) {
            D3DDISPLAYMODE mode;
            if (FAILED(d3d->EnumAdapterModes(i, m, &mode))) continue;
            if (mode.Width < 640 || mode.Height < 400) continue;
            bool seen = false;
            // The same size and format at 60 Hz and 75 Hz is one entry here.
            for (UINT g = 0; g < gatheredCount && !seen; ++g)
                seen = gathered[g].width == mode.Width && gathered[g].height == mode.Height &&
                       gathered[g].format == mode.Format;
            // Once the table is full, further modes are dropped, along with any new format they
            // would have introduced.
            if (seen || gatheredCount >= kMaxGatheredModes) continue;
            DisplayModeRecord& record = gathered[gatheredCount++];
            std::memset(&record, 0, sizeof(record));
            record.width = mode.Width;
            record.height = mode.Height;
            record.format = mode.Format;
            bool known = false;
            for (UINT f = 0; f < formatCount && !known; ++f) known = formats[f] == mode.Format;
            if (!known && formatCount < kMaxGatheredFormats) formats[formatCount++] = mode.Format;
        }
        std::stable_sort(gathered, gathered + gatheredCount, ModeLess);

        static const D3DDEVTYPE kTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
        static const char* const kTypeNames[] = {"HAL", "REF"};
        for (int t = 0; t < 2 && adapter.deviceCount < kMaxDevicesPerAdapter; ++t) {
            DeviceRecord& device = adapter.devices[adapter.deviceCount];
            std::memset((void*)&device, 0, sizeof(device));
            device.type = kTypes[t];
            device.description = kTypeNames[t];
            // Zeroed caps show no hardware transform, so such a device is tried with software
            // processing only.
            if (FAILED(d3d->GetDeviceCaps(i, device.type, &device.caps)))
                std::memset(&device.caps, 0, sizeof(device.caps));
            device.multisampleWindowed = D3DMULTISAMPLE_NONE;
            device.multisampleFullScreen = D3DMULTISAMPLE_NONE;

            bool confirmed[kMaxGatheredFormats];
            DWORD behaviors[kMaxGatheredFormats];
            D3DFORMAT depths[kMaxGatheredFormats];
            for (UINT f = 0; f < formatCount; ++f) {
                confirmed[f] = false;
                behaviors[f] = 0;
                depths[f] = D3DFMT_UNKNOWN;
                // The format is checked as both display and back buffer format, for full-screen
                // use.
                if (FAILED(d3d->CheckDeviceType(i, device.type, formats[f], formats[f], FALSE))) continue;
                // At most four candidates are added: pure hardware, hardware, mixed and software.
                // They go from most to least hardware work, and the first accepted one is kept.
                DWORD tries[4];
                int tryCount = 0;
                if (device.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
                    if (device.caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
                        tries[tryCount++] = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
                    tries[tryCount++] = D3DCREATE_HARDWARE_VERTEXPROCESSING;
                    tries[tryCount++] = D3DCREATE_MIXED_VERTEXPROCESSING;
                }
                // Added whatever the caps say, so the search ends with a candidate that
                // AcceptBehavior takes.
                tries[tryCount++] = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
                bool accepted = false;
                for (int k = 0; k < tryCount && !accepted; ++k) {
                    if (SUCCEEDED(AcceptBehavior(&device.caps, tries[k], formats[f]))) {
                        behaviors[f] = tries[k];
                        accepted = true;
                    }
                }
                if (!accepted) continue;
                // Without a depth buffer this test is skipped and the depth format stays unknown.
                if (m_useDepthBuffer && FAILED(ChooseDepthFormat(i, device.type, formats[f], &depths[f]))) continue;
                confirmed[f] = true;
            }

            // Copies the sorted modes whose format passed the checks, so the device's list keeps
            // the same order. Each mode carries the behavior and depth format found for its
            // format.
            for (UINT g = 0; g < gatheredCount && device.modeCount < kMaxDeviceModes; ++g) {
                for (UINT f = 0; f < formatCount; ++f) {
                    if (formats[f] != gathered[g].format || !confirmed[f]) continue;
                    DisplayModeRecord& mode = device.modes[device.modeCount++];
                    mode = gathered[g];
                    mode.behavior = behaviors[f];
                    mode.depthFormat = depths[f];
                    break;
                }
            }

            // Default mode: 640x480, preferring a 16-bit format.
            int first16 = -1, last640 = -1;
            // With 640x480 in a 16-bit format at index 0 and a 32-bit one at index 6, index 0
            // wins. With only the 32-bit one, last640 gives 6. With no 640x480 mode at all, the
            // default is index 0.
            for (UINT m = 0; m < device.modeCount; ++m) {
                if (device.modes[m].width != 640 || device.modes[m].height != 480) continue;
                if (first16 < 0 && Is16BitFormat(device.modes[m].format)) first16 = (int)m;
                last640 = (int)m;
            }
            device.currentMode = first16 >= 0 ? (UINT)first16 : (last640 >= 0 ? (UINT)last640 : 0);

            // Entry 0 is the desktop format, which a window has to share with the screen.
            if (confirmed[0] && (device.caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED)) {
                device.canRenderWindowed = 1;
                device.windowed = 1;
            }
            // A device without modes is not counted, and the next type reuses its slot.
            if (device.modeCount > 0) ++adapter.deviceCount;
        }
        if (adapter.deviceCount > 0) ++m_adapterCount;
    }

    if (m_adapterCount == 0) return E_FAIL;
    // The first device that can draw in a window becomes the selection, even if it is not on the
    // first adapter. If none can, the call still succeeds and the current adapter is left as it
    // was.
    for (UINT a = 0; a < m_adapterCount; ++a) {
        for (UINT d = 0; d < m_adapters[a].deviceCount; ++d) {
            if (m_adapters[a].devices[d].windowed) {
                m_currentAdapter = a;
                m_adapters[a].currentDevice = d;
                m_windowed = 1;
                return S_OK;
            }
        }
    }
    return S_OK;
}

// Callers test m_adapterCount first, because with no adapters the slot describes no device.
DeviceRecord& CRenderDevice::CurrentDeviceRecord() {
    AdapterRecord& adapter = m_adapters[m_currentAdapter];
    return adapter.devices[adapter.currentDevice];
}

const DeviceRecord& CRenderDevice::GetCurrentDeviceRecord() const {
    const AdapterRecord& adapter = m_adapters[m_currentAdapter];
    return adapter.devices[adapter.currentDevice];
}

// Selects by adapter description, device type and mode size. Only the first adapter with that
// description and its first device of that type are considered. Nothing changes unless all parts
// match. The windowed argument is only a requirement here; SetWindowed is what stores the flag.
int CRenderDevice::SelectAdapter(UINT width, UINT height, const char* description, int deviceType, int windowed) {
    if (!description) return 0;
    for (UINT a = 0; a < m_adapterCount; ++a) {
        AdapterRecord& adapter = m_adapters[a];
        if (std::strncmp(adapter.identifier.Description, description, sizeof(adapter.identifier.Description)) != 0)
            continue;
        for (UINT d = 0; d < adapter.deviceCount; ++d) {
            DeviceRecord& device = adapter.devices[d];
            if ((int)device.type != deviceType) continue;
            if (windowed && !device.canRenderWindowed) return 0;
            for (UINT m = 0; m < device.modeCount; ++m) {
                if (device.modes[m].width == width && device.modes[m].height == height) {
                    m_currentAdapter = a;
                    adapter.currentDevice = d;
                    device.currentMode = m;
                    return 1;
                }
            }
            return 0;
        }
        return 0;
    }
    return 0;
}

// Only records the wish; the window style and present parameters follow at the next
// CreateOrResetDevice.
void CRenderDevice::SetWindowed(int flag) {
    if (m_adapterCount == 0) return;
    CurrentDeviceRecord().windowed = flag;
}

// The size packs width in the high and height in the low 16 bits, so 640x480 is 0x028001E0. The
// first mode of that size wins, and with the list's order that prefers 16-bit formats. A
// full-screen request without a match returns 0 and leaves the selection alone.
int CRenderDevice::SelectMode(int windowed, DWORD size) {
    if (m_adapterCount == 0) return 0;
    UINT width = size >> 16;
    UINT height = size & 0xFFFF;
    DeviceRecord& device = CurrentDeviceRecord();
    int matched = -1;
    for (UINT m = 0; m < device.modeCount; ++m) {
        if (device.modes[m].width == width && device.modes[m].height == height) {
            matched = (int)m;
            break;
        }
    }
    if (matched >= 0) {
        device.currentMode = (UINT)matched;
        // This is a copy, so shrinking it for a window below does not alter the device's mode
        // table.
        m_chosenMode = device.modes[matched];
    }
    if (windowed) {
        // A window never grows beyond the desktop.
        if (matched >= 0) {
            // Adjusting an empty rectangle yields just the thickness of the frame. With a frame 6
            // wide and 25 high on a 1024x768 desktop, a 1024x768 mode becomes 1018x743.
            RECT frame = {0, 0, 0, 0};
            AdjustWindowRect(&frame, g_windowStyles[1], FALSE);
            int frameWidth = frame.right - frame.left;
            int frameHeight = frame.bottom - frame.top;
            if ((int)device.modes[matched].width >= m_desktopWidth) m_chosenMode.width = m_desktopWidth - frameWidth;
            if ((int)device.modes[matched].height >= m_desktopHeight)
                m_chosenMode.height = m_desktopHeight - frameHeight;
        }
        // A windowed request succeeds even when no mode matched; m_chosenMode then keeps its
        // earlier values.
        return 1;
    }
    return matched >= 0 ? 1 : 0;
}

// Fits the window to m_chosenMode, then resets the existing device or creates one. Returns 1 only
// when a device is ready with its default states set. The window is remembered even on failure, so
// RecreateDevice and ResetDevice can try again with it.
int CRenderDevice::CreateOrResetDevice(HWND window) {
    m_window = window;
    if (!m_d3d || m_adapterCount == 0) return 0;
    AdapterRecord& adapter = m_adapters[m_currentAdapter];
    DeviceRecord& device = adapter.devices[adapter.currentDevice];
    DWORD style = g_windowStyles[device.windowed != 0 ? 1 : 0];

    SetWindowLongA(window, GWL_STYLE, (LONG)style);
    SetMenu(window, nullptr);
    // The mode size is the client area, so the outer size must add the frame. The outer rectangle
    // is then centred: 646 wide on a 1024 desktop starts at x = 189.
    RECT outer = {0, 0, (LONG)m_chosenMode.width, (LONG)m_chosenMode.height};
    AdjustWindowRect(&outer, style, FALSE);
    int outerWidth = outer.right - outer.left;
    int outerHeight = outer.bottom - outer.top;
    int x = (m_desktopWidth - outerWidth) / 2;
    int y = (m_desktopHeight - outerHeight) / 2;
    UINT flags;
    if (!m_showWindow)
        flags = SWP_HIDEWINDOW;
    else if (!device.windowed)
        flags = SWP_SHOWWINDOW;
    else
        flags = SWP_SHOWWINDOW | SWP_NOMOVE;
    // For a shown framed window SWP_NOMOVE makes this call ignore x and y, and the MoveWindow
    // after it does the centring.
    SetWindowPos(window, HWND_NOTOPMOST, x, y, outerWidth, outerHeight, flags);
    MoveWindow(window, x, y, outerWidth, outerHeight, TRUE);

    std::memset(&m_presentParameters, 0, sizeof(m_presentParameters));
    m_presentParameters.hDeviceWindow = window;
    m_presentParameters.BackBufferWidth = m_chosenMode.width;
    m_presentParameters.BackBufferHeight = m_chosenMode.height;
    m_presentParameters.BackBufferCount = 1;
    m_presentParameters.EnableAutoDepthStencil = TRUE;
    m_presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
    m_presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    if (device.windowed) {
        m_presentParameters.Windowed = TRUE;
        // A windowed back buffer uses the desktop's format, whatever format the chosen mode has.
        // Only full screen switches to the mode's own format.
        m_presentParameters.BackBufferFormat = adapter.desktopMode.Format;
    } else {
        m_presentParameters.Windowed = FALSE;
        m_presentParameters.BackBufferFormat = m_chosenMode.format;
        RefreshDesktopSize();
    }

    DWORD behavior = m_chosenMode.behavior;
    // Hardware processing is exchanged for mixed, which also permits software vertex processing on
    // the same device.
    if (behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) behavior = D3DCREATE_MIXED_VERTEXPROCESSING;

    // A lost device is retried a bounded number of times, a little apart, so
    // the message loop is never held for long. An existing device is only
    // reset again once it reports that it can be reset.
    HRESULT hr;
    if (m_device)
        hr = m_device->Reset(&m_presentParameters);
    else
        hr = m_d3d->CreateDevice(m_currentAdapter, device.type, window, behavior, &m_presentParameters, &m_device);
    // The call above counts as the first try, so at most kMaxDeviceTries are made. Errors other
    // than a lost or not yet reset device end the loop at once, as waiting would not cure them.
    for (int attempt = 1; FAILED(hr) && attempt < kMaxDeviceTries; ++attempt) {
        if (hr != D3DERR_DEVICELOST && hr != D3DERR_DEVICENOTRESET) break;
        Sleep(kDeviceRetryDelayMs);
        if (m_device) {
            // While the device is still lost, the round is used up without a Reset, and hr is set
            // so that the loop goes on.
            if (m_device->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) {
                hr = D3DERR_DEVICELOST;
                continue;
            }
            hr = m_device->Reset(&m_presentParameters);
        } else {
            hr = m_d3d->CreateDevice(m_currentAdapter, device.type, window, behavior, &m_presentParameters,
                                     &m_device);
        }
    }
    if (FAILED(hr)) {
        if (!m_device) m_device = nullptr;
        return 0;
    }
    if (!m_device) return 0;

    // These members change only after success, so a failed attempt leaves the previous size and
    // mode readable.
    m_windowed = device.windowed;
    m_backBufferWidth = (float)m_chosenMode.width;
    m_backBufferHeight = (float)m_chosenMode.height;
    SetDefaultProjection((float)m_chosenMode.width, (float)m_chosenMode.height);
    // Both creation and Reset leave Direct3D's states at their defaults, so projection and render
    // states have to be set again each time.
    ApplyDefaultStates();
    return 1;
}

// Needs an existing device. Callers that change these states get them back only through another
// successful CreateOrResetDevice.
void CRenderDevice::ApplyDefaultStates() {
    IDirect3DDevice8* d = m_device;
    d->LightEnable(0, TRUE);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Pixels with alpha 0 to 6 are discarded and so write no depth either, while 7 and above are
    // drawn. This keeps nearly invisible texture edges from hiding what is drawn behind them
    // later.
    d->SetRenderState(D3DRS_ALPHAREF, 7);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Colour and alpha are both texture times diffuse, so the lit vertex colour tints the texture
    // and vertex alpha fades it.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Ordinary transparency: a source alpha of 0.25 gives a quarter of the new colour plus three
    // quarters of the old.
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Runs SelectMode again so that a window's size is fitted anew to the desktop and the windowed
// flag. The search is by size, so currentMode can move to an earlier entry of equal size but
// another format. Releasing the device first forces a fresh creation.
int CRenderDevice::RecreateDevice() {
    if (m_adapterCount == 0) return 0;
    const DeviceRecord& device = CurrentDeviceRecord();
    const DisplayModeRecord& mode = device.modes[device.currentMode];
    SelectMode(device.windowed, (mode.width << 16) | (mode.height & 0xFFFF));
    if (m_device) {
        m_device->Release();
        m_device = nullptr;
    }
    return CreateOrResetDevice(m_window);
}

// Unlike RecreateDevice this keeps m_chosenMode as it stands. Because the device is released
// first, the next call creates a new one and does not use Direct3D's Reset.
int CRenderDevice::ResetDevice() {
    if (m_device) {
        m_device->Release();
        m_device = nullptr;
    }
    return CreateOrResetDevice(m_window);
}

// Reports the selected table entry, not m_chosenMode, so a window shrunk to fit the desktop still
// shows the full mode size. The description buffer must hold as many bytes as the identifier's
// Description field, since the whole field is copied.
void CRenderDevice::GetSelection(DWORD* width, DWORD* height, char* description, int* deviceType,
                                 int* windowed) const {
    const AdapterRecord& adapter = m_adapters[m_currentAdapter];
    const DeviceRecord& device = adapter.devices[adapter.currentDevice];
    const DisplayModeRecord& mode = device.modes[device.currentMode];
    *width = mode.width;
    *height = mode.height;
    std::memcpy(description, adapter.identifier.Description, sizeof(adapter.identifier.Description));
    description[sizeof(adapter.identifier.Description) - 1] = '\0';
    *deviceType = (int)device.type;
    *windowed = device.windowed;
}

// Call it with a null list to learn the count, then with an array of at least that many entries.
// The count pointer may be null, as the number is also returned.
UINT CRenderDevice::ListModes(DisplayModeEntry* list, UINT* count) const {
    UINT n = 0;
    if (m_adapterCount > 0) {
        const DeviceRecord& device = GetCurrentDeviceRecord();
        for (UINT m = 0; m < device.modeCount; ++m) {
            // Sorting put the 16-bit formats first, so the first deeper format ends the part to be
            // listed.
            if (Is32Or24BitFormat(device.modes[m].format)) break;
            if (list) {
                list[n].width = device.modes[m].width;
                list[n].height = device.modes[m].height;
            }
            ++n;
        }
    }
    if (count) *count = n;
    return n;
}

// The vertical field of view is 45 degrees, in radians; 640x480 gives an aspect ratio of 1.333. A
// zero height is refused because it is the divisor.
void CRenderDevice::SetDefaultProjection(float width, float height) {
    if (!m_device || height == 0.0f) return;
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.785398f, width / height, 0.1f, 1000.0f);
    m_device->SetTransform(D3DTS_PROJECTION, &projection);
}

// Caches the primary screen's size, which window centring and SelectMode's limit use. It does not
// follow a later desktop change until called again.
void CRenderDevice::RefreshDesktopSize() {
    m_desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    m_desktopHeight = GetSystemMetrics(SM_CYSCREEN);
}

void CRenderDevice::GetDesktopSize(int* width, int* height) const {
    *width = m_desktopWidth;
    *height = m_desktopHeight;
}

void CRenderDevice::GetBackBufferSize(float* width, float* height) const {
    *width = m_backBufferWidth;
    *height = m_backBufferHeight;
}

// Copies the whole structure, which is all zero until CreateOrResetDevice first fills it.
void CRenderDevice::GetPresentParameters(D3DPRESENT_PARAMETERS* destination) const {
    *destination = m_presentParameters;
}
