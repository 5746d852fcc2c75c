// The one fake Direct3D device of the tests: it keeps the state a real device
// would, hands out textures and buffers held in memory, and records every call
// (one line each, in call order) and every draw with the state it drew with.
// Switches make creations fail; counters show what was made and what is alive.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/screen_vertex.h"
#include "platform/d3dx8.h"
#include "platform/internal/ref_counted.h"
#include "platform/testing.h"

class RecordingDevice;

// What is alive of a device's objects; shared with the objects so that they
// may outlive the device.
struct RecordingLive {
    int textures = 0;
    int buffers = 0;  // vertex and index buffers
    uint64_t textureBytes = 0;
};

// A texture with real memory for level 0. The pitch is wider than a row, as
// drivers give, so code that ignores it shows.
class RecordingTexture : public platform::RefCounted<IDirect3DTexture8> {
public:
    // A texture of no device, for tests that bind one by hand.
    RecordingTexture(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8);
    RecordingTexture(RecordingDevice* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                     D3DPOOL pool);
    ~RecordingTexture() override;

    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return levels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // The texel at (x, y) as 0xAARRGGBB (32-bit formats) or the raw 16-bit value.
    DWORD Texel(UINT x, UINT y) const;
    DWORD FirstTexel() const { return Texel(0, 0); }

    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    int pitch;
    std::vector<BYTE> bits;
    int locks = 0, unlocks = 0;

    // Textures and level surfaces of every device alive in this process.
    static int live;
    static int liveSurfaces;

private:
    friend class RecordingDevice;
    RecordingDevice* device_;
    std::shared_ptr<RecordingLive> count_;
};

// One draw with the Direct3D state it drew with. The fields follow the real
// device's draw record (PlatformDrawRecord); where that holds GL names this
// holds the Direct3D objects.
struct RecordedDraw {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool indexed = false;
    bool userPointer = false;  // the ...UP calls: vertices from the caller's memory
    UINT primitives = 0;       // as the call gave it
    unsigned first = 0;        // first vertex, or first index when indexed
    unsigned count = 0;        // vertices or indices drawn
    UINT minIndex = 0, numVertices = 0;  // indexed: the vertex range the call named
    bool indices32 = false;
    std::vector<uint8_t> indices;  // the `count` indices; empty when not indexed
    // Vertices 0 up to the highest one read, per stream, and their strides.
    std::vector<uint8_t> streams[16];
    unsigned stride[16] = {};
    IDirect3DVertexBuffer8* streamBuffers[16] = {};  // null for the ...UP calls
    IDirect3DIndexBuffer8* indexBuffer = nullptr;
    UINT baseVertex = 0;
    // The vertex shader handle as set, and the FVF when the handle is one.
    DWORD shader = 0;
    DWORD fvf = 0;
    bool pretransformed = false;
    float constants[96 * 4] = {};
    DWORD renderStates[256] = {};
    DWORD stageStates[8][32] = {};
    IDirect3DBaseTexture8* textures[8] = {};
    int activeStages = 0;
    D3DMATRIX world = {}, view = {}, projection = {};
    D3DVIEWPORT8 viewport = {};
    D3DMATERIAL8 material = {};
    std::vector<D3DLIGHT8> lights;  // the enabled lights, by index
    size_t call = 0;                // the draw's line in the device's log
    // The ...UP calls' vertices as screen vertices, when the stride is theirs.
    std::vector<ScreenVertex> vertices;

    // Stream `stream`'s vertices as V (empty when the stride is not V's size).
    template <class V>
    std::vector<V> Vertices(int stream = 0) const {
        std::vector<V> out;
        if (stride[stream] != sizeof(V)) return out;
        out.resize(streams[stream].size() / sizeof(V));
        if (!out.empty()) std::memcpy(out.data(), streams[stream].data(), out.size() * sizeof(V));
        return out;
    }
    bool textured() const { return textures[0] != nullptr; }
};

class RecordingDevice : public PlatformFakeDevice8 {
public:
    RecordingDevice();
    ~RecordingDevice() override;

    // The record. Every call that creates, sets or draws adds one line:
    // "CreateVertexBuffer 96 8 274 1", "SetStreamSource 0 buffer 32",
    // "SetTexture 0 texture", "SetRenderState 27 1", "SetTransform 256",
    // "DrawIndexedPrimitive 4 0 8 0 12", "Clear <flags> <colour> <z>", ...
    // A creation refused adds " failed".
    std::vector<std::string> log;
    std::vector<RecordedDraw> draws;
    // Every render state and transform set and every constant written, in order.
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> renderStatesSet;
    std::vector<std::pair<D3DTRANSFORMSTATETYPE, D3DMATRIX>> transformsSet;
    struct ConstantWrite {
        DWORD reg;
        std::vector<float> values;  // 4 per register
    };
    std::vector<ConstantWrite> constantsSet;

    // Empties the record (named so as not to hide IDirect3DDevice8::Clear).
    void ClearRecords();
    // The log lines whose call (first word) is one of `calls`.
    std::vector<std::string> Log(std::initializer_list<const char*> calls) const;
    // Log lines that start with the prefix.
    int Count(const std::string& prefix) const;
    // Index of the first log line at or after `from` that starts with the
    // prefix; -1 when there is none.
    int Find(const std::string& prefix, int from = 0) const;
    // The values set of one render state, and the matrices set of one transform.
    std::vector<DWORD> RenderStateValues(D3DRENDERSTATETYPE state) const;
    std::vector<D3DXMATRIX> Transforms(D3DTRANSFORMSTATETYPE state) const;

    // The state now, as the next draw would record it.
    RecordedDraw state;
    bool lightEnabled[8] = {};
    std::vector<D3DLIGHT8> lightSlots;

    // Failure injection.
    bool failVertexBuffers = false;
    bool failIndexBuffers = false;
    int failBufferAfter = -1;  // >= 0: buffer creations after this many fail
    int failShaderAfter = -1;  // >= 0: shader creations after this many fail
    std::vector<D3DFORMAT> refusedFormats;  // CreateTexture refuses these
    std::vector<D3DFORMAT> textureFormats;  // when not empty, the only ones it accepts
    // Texture memory as a real device has it: the textures' bytes count
    // against the budget, and a creation past it fails.
    uint64_t textureBudget = 256ull << 20;
    std::deque<HRESULT> resetResults;       // Reset answers from the queue, then resetDefault
    HRESULT resetDefault = D3D_OK;
    HRESULT cooperativeLevel = D3D_OK;

    // Counters.
    int texturesCreated = 0;
    int buffersCreated = 0;
    int shadersCreated = 0;
    int liveShaders = 0;
    int doubleDeletes = 0;  // deletes of a shader handle that is not live
    int resetCalls = 0;
    int cursorMoves = 0;
    int cursorX = 0, cursorY = 0;
    UINT cursorHotX = 0, cursorHotY = 0;
    IDirect3DSurface8* cursorSurface = nullptr;
    RecordingTexture* lastTexture = nullptr;  // the last texture made (not referenced by the device)
    D3DPOOL lastBufferPool = D3DPOOL_DEFAULT;
    std::vector<DWORD> liveHandles;  // vertex shaders not yet deleted
    int LiveTextures() const { return live_->textures; }
    int LiveBuffers() const { return live_->buffers; }
    uint64_t LiveTextureBytes() const { return live_->textureBytes; }

    // The bytes of a buffer a recording device made.
    static std::vector<BYTE>& Bytes(IUnknown* buffer);

    HRESULT TestCooperativeLevel() override { return cooperativeLevel; }
    UINT GetAvailableTextureMem() override {
        return LiveTextureBytes() < textureBudget ? static_cast<UINT>(textureBudget - LiveTextureBytes()) : 0;
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirty) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetCursorProperties(UINT x, UINT y, IDirect3DSurface8* surface) override;
    void SetCursorPosition(int x, int y, DWORD flags) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE type, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                   const void* indices, D3DFORMAT format, const void* data, UINT stride) override;
    HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                               DWORD usage) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT DeleteVertexShader(DWORD handle) override;
    HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) override;

private:
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool NextBufferFails();
    RecordedDraw& Record(D3DPRIMITIVETYPE type, UINT primitives);
    std::shared_ptr<RecordingLive> live_;
    DWORD nextShader_ = 0x10000;  // above every FVF code
};
