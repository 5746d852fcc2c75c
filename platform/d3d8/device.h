// The Direct3D 8 device on a window's legacy OpenGL context. Drawing goes
// into a framebuffer object of the back-buffer size; Present copies it to the
// window (scaled in full screen) and swaps.
//
// device.cpp: creation, the back buffer, defaults and Present.
// device_state.cpp: the state setters and their translation into GL state.
// device_draw.cpp: draw submission, the client-array cache, merged small draws.
// device_buffers.cpp: vertex and index buffers and their GL buffer objects.
// gl_state.cpp: what GL holds, and the guards that send only changes.
#pragma once

#include <map>
#include <vector>

#include "platform/d3d8/d3d8_internal.h"
#include "platform/d3d8/gl_state.h"

struct SDL_Cursor;
struct PlatformDrawRecord;

namespace platform {

constexpr int kRenderStateCount = D3DRS_SOFTWAREVERTEXPROCESSING + 1;
constexpr int kStageStateCount = D3DTSS_MIPFILTER + 1;
constexpr int kConstantCount = 96;
constexpr int kGlLightCount = 8;

// GLenum without the GL headers.
typedef unsigned GLenumValue;

// Direct3D puts pixel centres on integer coordinates, GL half a pixel further
// (see ClipFixup).
extern const float kCentreShift;
D3DMATRIX Identity();
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);
void ColorToFloats(D3DCOLOR c, float out[4]);

// With PLATFORM_REPORT_FIRST_FRAME=1, writes one line to stderr when the
// process's first frame reaches a window, so start-up can be timed from outside.
void ReportFramePresented();

class Device8 : public RefCounted<IDirect3DDevice8> {
public:
    // Creates the device on the window's context; null with `result` set on failure.
    static Device8* Create(Direct3D8* direct3d, HWND window, DWORD behavior, D3DPRESENT_PARAMETERS* params,
                           HRESULT* result);
    ~Device8() override;

    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override {
        uint64_t left = TextureBytesAvailable();
        return left > 0xFFFFFFFFu ? 0xFFFFFFFFu : (UINT)left;
    }
    HRESULT GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) override;
    void SetCursorPosition(int x, int y, DWORD flags) override;
    BOOL ShowCursor(BOOL show) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** vertexBuffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** indexBuffer) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex, UINT numVertices, UINT startIndex,
                                 UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexData,
                            UINT vertexStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT numVertices,
                                   UINT primitiveCount, const void* indexData, D3DFORMAT indexDataFormat,
                                   const void* vertexData, UINT vertexStride) override;
    HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT GetVertexShader(DWORD* handle) override;
    HRESULT DeleteVertexShader(DWORD handle) override;
    HRESULT SetVertexShaderConstant(DWORD reg, const void* constantData, DWORD constantCount) override;
    HRESULT GetVertexShaderConstant(DWORD reg, void* constantData, DWORD constantCount) override;
    HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) override;
    HRESULT GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) override;
    HRESULT GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) override;

    // For the test helpers: the back buffer as 0xAARRGGBB, top row first.
    bool ReadBackBuffer(std::vector<uint32_t>* argb, int* width, int* height);
    const GlOwnerRef& owner() const { return owner_; }
    // A texture upload changed the GL texture bindings.
    void TextureBindingsChanged() { gl_.stagesDirty = true; }
    // Sends the merged small draws still waiting, before anything that could
    // change what they show.
    void FlushBatch() {
        if (batch_.vertexCount) SubmitBatch();
    }
    // Draws sent to GL are appended to `into` until it is null (benchmarks).
    void RecordDraws(std::vector<PlatformDrawRecord>* into) {
        FlushBatch();
        recording_ = into;
    }
    // A GL buffer object is about to be deleted: forget every binding of it.
    void ForgetGlBuffer(unsigned name) { gl_.ForgetBuffer(name); }

private:
    Device8() = default;
    bool ApplyPresentParameters(D3DPRESENT_PARAMETERS* params);
    bool MakeFramebuffer();
    void FreeFramebuffer();
    void SetDefaults();
    void ReleaseBindings();
    bool CurrentOrFail();

    struct Light {
        D3DLIGHT8 light;
        bool enabled = false;
    };
    struct Shader {
        std::vector<VertexElement> elements;
        unsigned program = 0;
        uint64_t constantsSent = 0;  // constantsVersion_ last sent to the program
        float fixupSent[2] = {-1.f, -1.f};
        int constantsLocation = -1;
        int fixupLocation = -1;
        bool usesV0 = false;
    };
    struct Stream {
        VertexBuffer8* buffer = nullptr;
        UINT stride = 0;
    };
    // One draw: where the vertices come from and which of them are used.
    struct DrawSource {
        const uint8_t* vertices[kStreamCount] = {};  // vertex 0 of each stream
        VertexBuffer8* buffer[kStreamCount] = {};    // the buffer holding the stream, if any
        size_t offset[kStreamCount] = {};            // byte offset of vertex 0 in it
        size_t vertexCount[kStreamCount] = {};       // vertices available per stream
        UINT stride[kStreamCount] = {};
        const void* indices = nullptr;               // null: not indexed
        IndexBuffer8* indexBuffer = nullptr;         // where `indices` lie, if in a buffer
        bool indices32 = false;
        UINT first = 0;  // first vertex (not indexed) or first index
        UINT count = 0;  // vertices or indices drawn
    };
    typedef GlTransform Transform;
    // Small non-indexed draws merged into one triangle list, their vertices
    // moved into world space on the CPU.
    struct Batch {
        std::vector<uint8_t> vertices;
        UINT vertexCount = 0;
        FvfLayout layout;
    };

    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, DrawSource* source);
    HRESULT Submit(GLenumValue mode, const DrawSource& source, uint64_t lowest, uint64_t highest,
                   const FvfLayout& layout, Shader* shader, Transform transform);
    bool Batchable(D3DPRIMITIVETYPE type, UINT count, const DrawSource& source, const FvfLayout& layout) const;
    HRESULT AddToBatch(D3DPRIMITIVETYPE type, UINT count, const DrawSource& source, const FvfLayout& layout);
    void SubmitBatch();
    // The steps of Submit.
    void UploadStreams(const DrawSource& source, unsigned names[kStreamCount]);
    const void* BindStream(const DrawSource& source, const unsigned names[kStreamCount], int stream, int offset);
    void SetShaderInputs(const DrawSource& source, const unsigned names[kStreamCount], Shader* shader);
    void SendShaderConstants(Shader* shader);
    HRESULT SetFixedFunctionInputs(const DrawSource& source, const unsigned names[kStreamCount], uint64_t lowest,
                                   uint64_t highest, const FvfLayout& layout, Transform transform);
    bool ScreenToClipPositions(const DrawSource& source, uint64_t lowest, uint64_t highest);
    void SetTexCoordArrays(const DrawSource& source, const unsigned names[kStreamCount], const FvfLayout& layout);
    void SendDraw(GLenumValue mode, const DrawSource& source, uint64_t lowest, uint64_t highest);
    void ApplyRenderStates();
    void ApplyStages();
    void ApplyTransforms(Transform transform);
    void ApplyLighting(const FvfLayout& layout);
    void ApplyMaterial(bool colorMaterial);
    void ApplyViewport();
    void SetGlDefaults();
    // The GL buffer object to draw `buffer` from, uploaded if stale; 0 to
    // draw it from client memory.
    unsigned VertexBufferName(VertexBuffer8* buffer);
    unsigned IndexBufferName(IndexBuffer8* buffer);
    void Record(GLenumValue mode, const DrawSource& source, uint64_t highest, const FvfLayout& layout,
                const Shader* shader, Transform transform);
    bool UploadBuffer(GlBufferCopy* copy, const GlOwnerRef& owner, bool index, const void* data, size_t size);

    Direct3D8* direct3d_ = nullptr;  // holds a reference
    GlOwnerRef owner_;
    D3DPRESENT_PARAMETERS params_ = {};
    DWORD behavior_ = 0;
    int backWidth_ = 0;
    int backHeight_ = 0;
    bool fullscreen_ = false;
    unsigned fbo_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    bool lost_ = false;
    bool held_ = false;  // lost, and Reset cannot succeed yet
    bool inScene_ = false;

    DWORD renderStates_[kRenderStateCount] = {};
    DWORD stageStates_[kStageCount][kStageStateCount] = {};
    IDirect3DBaseTexture8* textures_[kStageCount] = {};
    D3DMATRIX world_ = {}, view_ = {}, projection_ = {};
    D3DMATRIX textureTransforms_[4] = {};
    D3DVIEWPORT8 viewport_ = {};
    D3DMATERIAL8 material_ = {};
    std::map<DWORD, Light> lights_;
    Stream streams_[kStreamCount];
    IndexBuffer8* indices_ = nullptr;
    UINT baseVertex_ = 0;
    DWORD shader_ = 0;  // FVF code or shader handle
    float constants_[kConstantCount * 4] = {};
    std::map<DWORD, Shader> shaders_;

    // What GL holds.
    GlState gl_;
    // Scratch space for pre-transformed positions.
    std::vector<float> clipPositions_;
    uint64_t constantsVersion_ = 1;
    uint64_t frame_ = 0;        // counts scenes, for the buffers' upload rule
    Batch batch_;
    std::vector<PlatformDrawRecord>* recording_ = nullptr;

    SDL_Cursor* cursor_ = nullptr;
    bool cursorShown_ = false;
};

}  // namespace platform
