// Helpers for tests of code that draws through the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d8.h"

// Reads the device's back buffer (the full-screen render target when the
// device runs full screen) as 0xAARRGGBB pixels, top row first. Call it after
// drawing and before Present. False when the device is not ours or has no
// GL context.
bool PlatformReadBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>* argb, int* width, int* height);

// Drains the GL error queue of the current context. True when no error was
// pending; otherwise false with the error codes in `message` (when given).
bool PlatformGlErrorFree(std::string* message = nullptr);

// A windowed HAL device of the given back-buffer size on a new hidden window of
// the same client size (RegisterClassA + CreateWindowExA). Null on failure.
// The caller releases the device and then calls PlatformDestroyTestWindow.
IDirect3DDevice8* PlatformCreateTestDevice(int width, int height, HWND* window);
void PlatformDestroyTestWindow(HWND window);

// One draw as the device handed it to GL, with the Direct3D state it drew
// with, so that a benchmark can send the same frame with plain GL calls.
struct PlatformDrawRecord {
    unsigned mode = 0;       // GL primitive
    unsigned first = 0;      // first vertex when not indexed
    unsigned count = 0;      // vertices or indices drawn
    bool indices32 = false;
    std::vector<uint8_t> indices;  // the `count` indices; empty when not indexed
    // Vertices 0 up to the highest one read, per stream, and their strides.
    std::vector<uint8_t> streams[16];
    unsigned stride[16] = {};
    // Fixed function: the FVF and whether the vertices are pre-transformed.
    DWORD fvf = 0;
    bool pretransformed = false;
    bool viewOnly = false;  // world transform already applied to the vertices
    // Vertex shader: its GL program and inputs.
    unsigned program = 0;
    struct Input {
        int location, size;
        unsigned type;
        bool normalized;
        int stream, offset;
    };
    std::vector<Input> inputs;
    int positionInput = -1;  // input also fed to GL's position array, or -1
    int constantsLocation = -1;
    int fixupLocation = -1;
    float constants[96 * 4] = {};
    // Direct3D state.
    DWORD renderStates[256] = {};
    DWORD stageStates[8][32] = {};
    unsigned textures[8] = {};  // GL texture names, 0 for none
    int activeStages = 0;
    D3DMATRIX world = {}, view = {}, projection = {};
    D3DVIEWPORT8 viewport = {};
    D3DMATERIAL8 material = {};
    std::vector<D3DLIGHT8> lights;  // the enabled lights, in GL's order
};

// Appends every draw the device sends to GL to `into` until called again with
// null. False when the device is not ours.
bool PlatformRecordDraws(IDirect3DDevice8* device, std::vector<PlatformDrawRecord>* into);

// Arms one simulated device loss, as PLATFORM_SIMULATE_DEVICE_LOSS=1 does at
// start: the next probe Present (empty rectangles) returns D3DERR_DEVICELOST
// and TestCooperativeLevel answers D3DERR_DEVICENOTRESET until Reset.
void PlatformArmDeviceLoss();
// The same, but the display stays held by another program until the probe
// after that (PLATFORM_SIMULATE_DEVICE_LOSS=held): meanwhile Reset and
// TestCooperativeLevel answer D3DERR_DEVICELOST, so the first reset fails.
void PlatformArmHeldDeviceLoss();

// The steps of drawing into a window of another program (a chooser's
// preview area): once it was found usable, before and after each draw, and
// inside a draw between its requests to the X server. The hook is called at
// each, so that a test can take the window away there; null removes it.
enum PlatformForeignStep {
    kPlatformForeignChecked,
    kPlatformForeignBeforeDraw,
    kPlatformForeignInsideDraw,
    kPlatformForeignAfterDraw
};
void PlatformSetForeignWindowHook(void (*hook)(PlatformForeignStep step, unsigned long window));

// The texture memory all devices of the process share (what
// GetAvailableTextureMem reports, less what live textures hold). 0 restores
// the default. Textures hold their share until their last release.
void PlatformSetTextureBudget(uint64_t bytes);
uint64_t PlatformTextureMemoryInUse();

// Base for fake devices in tests: every call succeeds and does nothing,
// creations and queries fail with D3DERR_INVALIDCALL and give null. A test
// derives from it and overrides what it wants to record. The reference count
// is real; the object deletes itself at zero (or lives on the stack when the
// test never drops its last reference).
class PlatformFakeDevice8 : public IDirect3DDevice8 {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refCount_; }
    ULONG Release() override {
        ULONG left = --refCount_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    UINT GetAvailableTextureMem() override { return 64u << 20; }
    HRESULT GetDirect3D(IDirect3D8** direct3d) override { return Null(direct3d); }
    HRESULT GetDeviceCaps(D3DCAPS8*) override { return D3DERR_INVALIDCALL; }
    HRESULT GetDisplayMode(D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetCursorProperties(UINT, UINT, IDirect3DSurface8*) override { return D3D_OK; }
    void SetCursorPosition(int, int, DWORD) override {}
    BOOL ShowCursor(BOOL) override { return FALSE; }
    HRESULT Reset(D3DPRESENT_PARAMETERS*) override { return D3D_OK; }
    HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return D3D_OK; }
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture8** texture) override {
        return Null(texture);
    }
    HRESULT CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer8** buffer) override {
        return Null(buffer);
    }
    HRESULT CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8** buffer) override {
        return Null(buffer);
    }
    HRESULT CreateImageSurface(UINT, UINT, D3DFORMAT, IDirect3DSurface8** surface) override { return Null(surface); }
    HRESULT BeginScene() override { return D3D_OK; }
    HRESULT EndScene() override { return D3D_OK; }
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { return D3D_OK; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return D3D_OK; }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetViewport(const D3DVIEWPORT8*) override { return D3D_OK; }
    HRESULT GetViewport(D3DVIEWPORT8*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetMaterial(const D3DMATERIAL8*) override { return D3D_OK; }
    HRESULT GetMaterial(D3DMATERIAL8*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetLight(DWORD, const D3DLIGHT8*) override { return D3D_OK; }
    HRESULT GetLight(DWORD, D3DLIGHT8*) override { return D3DERR_INVALIDCALL; }
    HRESULT LightEnable(DWORD, BOOL) override { return D3D_OK; }
    HRESULT GetLightEnable(DWORD, BOOL*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return D3D_OK; }
    HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT GetTexture(DWORD, IDirect3DBaseTexture8** texture) override { return Null(texture); }
    HRESULT SetTexture(DWORD, IDirect3DBaseTexture8*) override { return D3D_OK; }
    HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return D3D_OK; }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override { return D3D_OK; }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, UINT, UINT, UINT, UINT) override { return D3D_OK; }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) override { return D3D_OK; }
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT, const void*,
                                   UINT) override {
        return D3D_OK;
    }
    HRESULT CreateVertexShader(const DWORD*, const DWORD*, DWORD* handle, DWORD) override {
        if (handle) *handle = 0;
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetVertexShader(DWORD) override { return D3D_OK; }
    HRESULT GetVertexShader(DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT DeleteVertexShader(DWORD) override { return D3D_OK; }
    HRESULT SetVertexShaderConstant(DWORD, const void*, DWORD) override { return D3D_OK; }
    HRESULT GetVertexShaderConstant(DWORD, void*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer8*, UINT) override { return D3D_OK; }
    HRESULT GetStreamSource(UINT, IDirect3DVertexBuffer8** buffer, UINT*) override { return Null(buffer); }
    HRESULT SetIndices(IDirect3DIndexBuffer8*, UINT) override { return D3D_OK; }
    HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT*) override { return Null(buffer); }

protected:
    template <typename T>
    static HRESULT Null(T** out) {
        if (out) *out = nullptr;
        return D3DERR_INVALIDCALL;
    }
    ULONG refCount_ = 1;
};
