// Test helpers of platform/testing.h.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/testing.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "platform/d3d8/device.h"
#include "platform/win32.h"

// Gives tests access to device internals, GL errors and a ready windowed device. The device
// helpers cast the public interface to platform::Device8 and report false for null or another
// implementation. A test normally starts with PlatformCreateTestDevice, and ends by releasing the
// device and passing the window to PlatformDestroyTestWindow. The remaining functions forward to
// platform-wide switches and counters that take no device.
bool PlatformReadBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>* argb, int* width, int* height) {
    platform::Device8* ours = dynamic_cast<platform::Device8*>(device);
    return ours && ours->ReadBackBuffer(argb, width, height);
}

bool PlatformRecordDraws(IDirect3DDevice8* device, std::vector<PlatformDrawRecord>* into) {
    platform::Device8* ours = dynamic_cast<platform::Device8*>(device);
    if (!ours) return false;
    ours->RecordDraws(into);
    return true;
}

// Empties GL's error queue, so a second call reports only newer errors. Two pending errors might
// give the message "0x0500 0x0502"; message may be null.
bool PlatformGlErrorFree(std::string* message) {
    bool clean = true;
    if (message) message->clear();
    // Bounded because glGetError may keep returning an error, for instance without a current
    // context.
    for (int i = 0; i < 32; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        clean = false;
        if (message) {
            char text[32];
            std::snprintf(text, sizeof(text), "%s0x%04x", message->empty() ? "" : " ", (unsigned)error);
            *message += text;
        }
    }
    return clean;
}

static LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns null on any failure, with *window null and a window created on the way destroyed. On
// success the caller owns both the device and the window.
IDirect3DDevice8* PlatformCreateTestDevice(int width, int height, HWND* window) {
    static bool registered = false;
    if (window) *window = nullptr;
    // A class name can be registered only once per process. The flag is set after success, so a
    // failed attempt is tried again on the next call.
    if (!registered) {
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = "PlatformTestWindow";
        if (!RegisterClassA(&wc)) return nullptr;
        registered = true;
    }
    RECT frame = {0, 0, width, height};
    // Grows the rectangle by whatever frame the style needs, so the client area matches the back
    // buffer. Left and top may turn negative, hence the differences below.
    AdjustWindowRect(&frame, WS_POPUP, FALSE);
    HWND created = CreateWindowExA(0, "PlatformTestWindow", "test", WS_POPUP, 0, 0, frame.right - frame.left,
                                   frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
    if (!created) return nullptr;
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d) {
        DestroyWindow(created);
        return nullptr;
    }
    D3DPRESENT_PARAMETERS pp;
    std::memset(&pp, 0, sizeof(pp));
    pp.BackBufferWidth = (UINT)width;
    pp.BackBufferHeight = (UINT)height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = created;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    IDirect3DDevice8* device = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, created, D3DCREATE_MIXED_VERTEXPROCESSING,
                                   &pp, &device);
    d3d->Release();  // the device keeps its own reference
    if (FAILED(hr)) {
        DestroyWindow(created);
        return nullptr;
    }
    if (window) *window = created;
    return device;
}

void PlatformDestroyTestWindow(HWND window) {
    if (window) DestroyWindow(window);
}

void PlatformArmDeviceLoss() { platform::ArmDeviceLoss(); }

void PlatformSetTextureBudget(uint64_t bytes) { platform::SetTextureBudget(bytes); }
uint64_t PlatformTextureMemoryInUse() { return platform::TextureBytesInUse(); }

// Passes true where PlatformArmDeviceLoss leaves the argument at its default.
void PlatformArmHeldDeviceLoss() { platform::ArmDeviceLoss(true); }
