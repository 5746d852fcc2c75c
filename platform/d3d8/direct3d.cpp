// The Direct3D object: one adapter whose HAL device is the GL context of a
// window. The REF device does not exist here.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/d3d8/d3d8_internal.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/modes.h"

namespace platform {

static const char kAdapterDescription[] = "OpenGL Display Adapter";

// initedVideo_ records that this object itself started SDL video, so the destructor undoes only
// that start. A failed start is not an error here: DesktopSize then falls back to a fixed size.
Direct3D8::Direct3D8() {
    // The desktop size needs SDL's video subsystem; the window layer usually
    // has it running already.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) initedVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Direct3D8::~Direct3D8() {
    // SDL counts subsystem starts, so this one quit balances the one start in the constructor and
    // leaves other users of video running. The second test skips it when video has already been
    // shut down as a whole.
    if (initedVideo_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Both outputs are written on every path, so callers use them without a check. Without video, or
// with an empty report, they get 640 by 480.
void Direct3D8::DesktopSize(int* width, int* height) {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 640;
        *height = 480;
    }
}

HRESULT Direct3D8::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) {
    if (adapter != 0 || !identifier) return D3DERR_INVALIDCALL;
    // Clearing the structure first makes the fields not set below read as zero.
    std::memset(identifier, 0, sizeof(*identifier));
    std::snprintf(identifier->Driver, sizeof(identifier->Driver), "%s", "opengl");
    std::snprintf(identifier->Description, sizeof(identifier->Description), "%s", kAdapterDescription);
    identifier->VendorId = 0;
    identifier->DeviceId = 0;
    return D3D_OK;
}

// The modes of the first display as SDL reports them, with the desktop and
// the part of it a window may use.
static std::vector<D3DDISPLAYMODE> AdapterModes(int desktopWidth, int desktopHeight) {
    // The usable area starts as the whole desktop, so when the query for usable bounds fails,
    // window sizes up to the full desktop are still offered.
    DisplayReport report;
    report.desktopWidth = report.usableWidth = desktopWidth;
    report.desktopHeight = report.usableHeight = desktopHeight;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        int count = SDL_GetNumDisplayModes(0);
        // SDL returns a negative count on failure, which skips the loop, and 1000 bounds the work.
        // A mode that cannot be read is passed over without ending the list.
        for (int i = 0; i < count && i < 1000; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) == 0) report.modes.push_back({mode.w, mode.h});
        }
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The usable size never exceeds the desktop. With a 1920x1080 desktop and 1920x1040
            // usable, the window table stops short of 1920x1080, but BuildDisplayModes still adds
            // that size as the desktop's own.
            report.usableWidth = std::min(usable.w, desktopWidth);
            report.usableHeight = std::min(usable.h, desktopHeight);
        }
    }
    return BuildDisplayModes(report);
}

// The list is built afresh on each call, here and in EnumAdapterModes, so a count and a later
// enumeration agree only while SDL reports the same display. An unknown adapter has zero modes,
// since this return type cannot carry an error code.
UINT Direct3D8::GetAdapterModeCount(UINT adapter) {
    if (adapter != 0) return 0;
    int w, h;
    DesktopSize(&w, &h);
    return (UINT)AdapterModes(w, h).size();
}

HRESULT Direct3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
    if (adapter != 0 || !displayMode) return D3DERR_INVALIDCALL;
    int w, h;
    DesktopSize(&w, &h);
    std::vector<D3DDISPLAYMODE> modes = AdapterModes(w, h);
    // The index is unsigned, so this one test covers the whole range. A caller that loops until
    // the first failure ends here.
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *displayMode = modes[mode];
    return D3D_OK;
}

// Only the size comes from SDL. The format is reported as 32-bit and the rate as 60 whatever the
// desktop uses, and the rate matches the one BuildDisplayModes gives its entries.
HRESULT Direct3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
    if (adapter != 0 || !displayMode) return D3DERR_INVALIDCALL;
    int w, h;
    DesktopSize(&w, &h);
    displayMode->Width = (UINT)w;
    displayMode->Height = (UINT)h;
    displayMode->RefreshRate = 60;
    displayMode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

// These are the two formats BuildDisplayModes lists, so the checks below accept the formats that
// enumeration hands out.
static bool IsDisplayFormat(D3DFORMAT format) { return format == D3DFMT_R5G6B5 || format == D3DFMT_X8R8G8B8; }

HRESULT Direct3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat,
                                   D3DFORMAT backBufferFormat, BOOL) {
    // A wrong adapter is an invalid call, while a well-formed question about something unsupported
    // answers not available. The other checks keep the same distinction.
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (checkType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (!IsDisplayFormat(displayFormat)) return D3DERR_NOTAVAILABLE;
    // The back buffer must equal the display format, except that a 32-bit display also allows one
    // with alpha: X8R8G8B8 with A8R8G8B8 passes, R5G6B5 with A8R8G8B8 does not.
    bool backOk = backBufferFormat == displayFormat ||
                  (displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8);
    return backOk ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                                     D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL || !IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    // Depth usage is settled completely in this branch, so a request that also carries the render
    // target bit is judged as depth only. Depth formats are available as surfaces, not as
    // textures.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        return resourceType == D3DRTYPE_SURFACE && IsDepthFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    if (usage & D3DUSAGE_RENDERTARGET) return D3DERR_NOTAVAILABLE;
    if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    // A format counts as usable when FormatBytesPerPixel knows its size, which is the same test
    // Texture8::Create applies, so the answer here and the outcome of creation follow one table.
    return IsTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT, BOOL,
                                              D3DMULTISAMPLE_TYPE multiSampleType) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    return multiSampleType == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                          D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL || !IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    // The target may be either display format or the one with alpha, and it is not compared with
    // the adapter format. Depth is not tied to the target's bit count either: R5G6B5 with D24S8
    // passes.
    if (!IsDisplayFormat(renderTargetFormat) && renderTargetFormat != D3DFMT_A8R8G8B8) return D3DERR_NOTAVAILABLE;
    return IsDepthFormat(depthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

void Direct3D8::FillCaps(D3DCAPS8* caps) {
    // A capability not named below stays zero and is thereby reported as absent, so support for a
    // new feature has to be added here before callers can see it.
    std::memset(caps, 0, sizeof(*caps));
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = 0;
    caps->Caps2 = D3DCAPS2_CANRENDERWINDOWED;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps->CursorCaps = D3DCURSORCAPS_COLOR;
    caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_EXECUTESYSTEMMEMORY |
                    D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX;
    caps->PrimitiveMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    caps->RasterCaps = D3DPRASTERCAPS_ZTEST;
    // The low eight bits stand for the eight comparison functions from never to always, so all of
    // them are reported, for depth here and for alpha below.
    caps->ZCmpCaps = 0xff;
    caps->AlphaCmpCaps = 0xff;
    caps->SrcBlendCaps = D3DPBLENDCAPS_ALL;
    caps->DestBlendCaps = D3DPBLENDCAPS_ALL;
    caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                              D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps->TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP;
    // Texture8::Create refuses sides above 8192, so these two limits and the check there must
    // change together.
    caps->MaxTextureWidth = 8192;
    caps->MaxTextureHeight = 8192;
    caps->MaxTextureRepeat = 8192;
    caps->MaxTextureAspectRatio = 8192;
    caps->MaxAnisotropy = 1;
    caps->MaxVertexW = 1e10f;
    caps->GuardBandLeft = -8192.f;
    caps->GuardBandTop = -8192.f;
    caps->GuardBandRight = 8192.f;
    caps->GuardBandBottom = 8192.f;
    // DecodeFvf refuses codes with more sets than this.
    caps->FVFCaps = 8;  // texture coordinate sets
    caps->TextureOpCaps = D3DTEXOPCAPS_ALL;
    // The stage, light, stream and constant limits are taken from shared constants, so the
    // reported values move with them.
    caps->MaxTextureBlendStages = kStageCount;
    caps->MaxSimultaneousTextures = kStageCount;
    caps->VertexProcessingCaps =
        D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    caps->MaxActiveLights = kGlLightCount;
    caps->MaxPointSize = 1.f;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    caps->MaxStreams = kStreamCount;
    caps->MaxStreamStride = 256;
    // PixelShaderVersion is left at zero by the clearing above, which tells callers that there are
    // no pixel shaders.
    caps->VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps->MaxVertexShaderConst = kConstantCount;
}

HRESULT Direct3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) {
    if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) {
        // Even on failure the caller gets defined contents: all zero apart from the device type it
        // asked about.
        std::memset(caps, 0, sizeof(*caps));
        caps->DeviceType = deviceType;
        return D3DERR_NOTAVAILABLE;
    }
    FillCaps(caps);
    return D3D_OK;
}

// The handle is a constant non-null token, not one obtained from the window system. It only tells
// that adapter 0 exists.
HMONITOR Direct3D8::GetAdapterMonitor(UINT adapter) {
    return adapter == 0 ? (HMONITOR)(uintptr_t)1 : nullptr;
}

HRESULT Direct3D8::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                                D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** returnedDevice) {
    // This pointer is checked before the others so that it can be cleared at once. After that,
    // each failure leaves the caller with null rather than an old value.
    if (!returnedDevice) return D3DERR_INVALIDCALL;
    *returnedDevice = nullptr;
    if (adapter != 0 || !params) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    // The window named in the parameters wins, and the focus window serves only when none is
    // named.
    HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    // This value is what the caller sees if creation fails without storing a reason of its own.
    HRESULT result = D3DERR_INVALIDCALL;
    Device8* device = Device8::Create(this, window, behaviorFlags, params, &result);
    if (!device) return result;
    *returnedDevice = device;
    return D3D_OK;
}

}  // namespace platform

// Null means either a different SDK version or no memory. The non-throwing new turns an allocation
// failure into null, so callers have one result to test.
IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new (std::nothrow) platform::Direct3D8();
}
