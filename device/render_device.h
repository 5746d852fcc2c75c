// The application's Direct3D 8 framework: enumerates adapters, devices and
// display modes once, selects one, styles and places the main window, creates
// or resets the device and answers the settings screen's questions.
#pragma once

#include "platform/d3d8.h"

// Window styles by windowed flag: 0 full screen, 1 a captioned window with the
// system menu and a minimise box (no maximise box, no sizing border).
extern const DWORD g_windowStyles[2];

enum {
    kMaxAdapters = 10,
    kMaxDevicesPerAdapter = 5,
    kMaxDeviceModes = 150,
    kMaxGatheredModes = 100,
    kMaxGatheredFormats = 20,
    kMaxDeviceTries = 10,     // create or reset attempts on a lost device
    kDeviceRetryDelayMs = 50,
};

struct DisplayModeRecord {
    UINT width;
    UINT height;
    D3DFORMAT format;
    DWORD behavior;  // D3DCREATE_ vertex-processing flags for this mode
    D3DFORMAT depthFormat;
};

struct DeviceRecord {
    D3DDEVTYPE type;
    D3DCAPS8 caps;
    const char* description;  // "HAL" or "REF"
    int canRenderWindowed;
    UINT modeCount;
    DisplayModeRecord modes[kMaxDeviceModes];
    UINT currentMode;
    int windowed;
    D3DMULTISAMPLE_TYPE multisampleWindowed;
    D3DMULTISAMPLE_TYPE multisampleFullScreen;
};

struct AdapterRecord {
    D3DADAPTER_IDENTIFIER8 identifier;
    D3DDISPLAYMODE desktopMode;
    UINT deviceCount;
    DeviceRecord devices[kMaxDevicesPerAdapter];
    UINT currentDevice;
};

// One entry of ListModes: a width, a height and a word nothing sets or reads.
struct DisplayModeEntry {
    DWORD width;
    DWORD height;
    DWORD reserved;
};

class CRenderDevice {
public:
    CRenderDevice();
    ~CRenderDevice();

    int Create();
    void Release();
    HRESULT EnumerateAdapters(IDirect3D8* d3d);
    int SelectAdapter(UINT width, UINT height, const char* description, int deviceType, int windowed);
    void SetWindowed(int flag);
    int SelectMode(int windowed, DWORD size);
    int CreateOrResetDevice(HWND window);
    int RecreateDevice();
    int ResetDevice();
    void GetSelection(DWORD* width, DWORD* height, char* description, int* deviceType, int* windowed) const;
    UINT ListModes(DisplayModeEntry* list, UINT* count) const;
    void SetDefaultProjection(float width, float height);
    void RefreshDesktopSize();
    IDirect3DDevice8* GetDevice() const { return m_device; }
    int IsWindowed() const { return m_windowed; }
    void GetDesktopSize(int* width, int* height) const;
    void GetBackBufferSize(float* width, float* height) const;
    void GetPresentParameters(D3DPRESENT_PARAMETERS* destination) const;
    void SetShowWindow(int flag) { m_showWindow = flag; }

    // Read access for the settings screen and tests.
    UINT GetAdapterCount() const { return m_adapterCount; }
    const AdapterRecord& GetAdapter(UINT i) const { return m_adapters[i]; }
    UINT GetCurrentAdapter() const { return m_currentAdapter; }
    const DeviceRecord& GetCurrentDeviceRecord() const;
    const DisplayModeRecord& GetChosenMode() const { return m_chosenMode; }

    // Lets a test hand in its own Direct3D object instead of Create's.
    int CreateFrom(IDirect3D8* d3d);

private:
    DeviceRecord& CurrentDeviceRecord();
    HRESULT ChooseDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depth);
    void ApplyDefaultStates();

    IDirect3D8* m_d3d;
    IDirect3DDevice8* m_device;
    D3DPRESENT_PARAMETERS m_presentParameters;
    AdapterRecord m_adapters[kMaxAdapters];
    UINT m_adapterCount;
    UINT m_currentAdapter;
    int m_useDepthBuffer;
    int m_windowed;
    int m_showWindow;
    DisplayModeRecord m_chosenMode;
    float m_backBufferWidth;
    float m_backBufferHeight;
    int m_desktopWidth;
    int m_desktopHeight;
    HWND m_window;
};

// Refuses a pure device, and hardware or mixed vertex processing without
// directional lights; software vertex processing is always accepted.
HRESULT AcceptBehavior(const D3DCAPS8* caps, DWORD behavior, D3DFORMAT format);
// Sort order of the gathered modes: format descending (16-bit first), then
// width, then height ascending.
int CompareDisplayModes(const void* a, const void* b);
