// Internal classes of the Direct3D 8 implementation on legacy OpenGL.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3d8/fvf.h"
#include "platform/internal/ref_counted.h"

namespace platform {

class Device8;

// Shared by a device and every object it created: which GL context their GL
// names live in. Objects released after the device, the window or SDL have
// gone only free their memory.
struct GlOwner {
    HWND window = nullptr;
    void* context = nullptr;
    Device8* device = nullptr;  // null once the device is gone

    // Makes the context current. False when it no longer exists.
    bool MakeCurrent() const;
};
typedef std::shared_ptr<GlOwner> GlOwnerRef;

// The owner's device with a new reference; D3DERR_INVALIDCALL once it is gone.
HRESULT OwnerDevice(const GlOwnerRef& owner, IDirect3DDevice8** device);

// Pixel formats the device stores and uploads.
int FormatBytesPerPixel(D3DFORMAT format);  // 0 when unsupported
bool IsTextureFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// One pixel of `format` at `src` as 0xAARRGGBB.
uint32_t PixelToArgb(D3DFORMAT format, const uint8_t* src);

// A texture or stand-alone surface level kept in system memory; the GL copy
// is updated from it on unlock.
struct PixelLevel {
    UINT width = 0;
    UINT height = 0;
    UINT pitch = 0;
    std::vector<uint8_t> bits;
    bool locked = false;
};

// The process's texture memory: every texture's levels count against it, and
// a creation that would pass it fails. The default is several times what the
// generated data needs at once.
constexpr uint64_t kDefaultTextureBudget = 256ull << 20;
uint64_t TextureBytesAvailable();
uint64_t TextureBytesInUse();
void SetTextureBudget(uint64_t bytes);  // 0 restores the default

class Texture8 : public RefCounted<IDirect3DTexture8> {
public:
    static Texture8* Create(const GlOwnerRef& owner, UINT width, UINT height, UINT levels, DWORD usage,
                            D3DFORMAT format, D3DPOOL pool);
    ~Texture8() override;

    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return (DWORD)levels_.size(); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    D3DFORMAT format() const { return format_; }
    const PixelLevel* level(UINT i) const { return i < levels_.size() ? &levels_[i] : nullptr; }
    unsigned glName() const { return name_; }

    // Sampler parameters last given to the GL texture object.
    struct Sampler {
        int minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
    } applied;

private:
    Texture8(const GlOwnerRef& owner) : owner_(owner) {}
    void Upload(UINT level);

    GlOwnerRef owner_;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    DWORD usage_ = 0;
    D3DPOOL pool_ = D3DPOOL_MANAGED;
    std::vector<PixelLevel> levels_;
    unsigned name_ = 0;
    uint64_t charged_ = 0;  // texture memory taken from the budget, given back on destruction
};

// A level of a texture, or a stand-alone image surface.
class Surface8 : public RefCounted<IDirect3DSurface8> {
public:
    static Surface8* ForTexture(Texture8* texture, UINT level);
    static Surface8* Standalone(const GlOwnerRef& owner, UINT width, UINT height, D3DFORMAT format);
    ~Surface8() override;

    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    // The pixels and their format, for the device cursor.
    const PixelLevel* pixels() const;
    D3DFORMAT format() const;

private:
    Surface8() = default;
    Texture8* texture_ = nullptr;  // holds a reference
    UINT level_ = 0;
    GlOwnerRef owner_;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    PixelLevel own_;
};

// The GL buffer object mirroring a vertex or index buffer's system-memory
// copy. Filled on the first draw after a lock; a buffer that is rewritten
// several times within one frame stays in client memory instead.
struct GlBufferCopy {
    unsigned name = 0;
    bool stale = true;      // locked for writing since the last upload
    bool streaming = false; // drawn from client memory from now on
    uint64_t frame = 0;     // frame of the last upload
    int uploads = 0;        // uploads within that frame
};

class VertexBuffer8 : public RefCounted<IDirect3DVertexBuffer8> {
public:
    VertexBuffer8(const GlOwnerRef& owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : owner_(owner), usage_(usage), fvf_(fvf), pool_(pool), data_(length) {
        gl.streaming = (usage & D3DUSAGE_DYNAMIC) != 0;
    }
    ~VertexBuffer8() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    const uint8_t* data() const { return data_.data(); }
    size_t size() const { return data_.size(); }
    const GlOwnerRef& owner() const { return owner_; }

    GlBufferCopy gl;

private:
    GlOwnerRef owner_;
    DWORD usage_;
    DWORD fvf_;
    D3DPOOL pool_;
    std::vector<uint8_t> data_;
};

class IndexBuffer8 : public RefCounted<IDirect3DIndexBuffer8> {
public:
    IndexBuffer8(const GlOwnerRef& owner, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : owner_(owner), usage_(usage), format_(format), pool_(pool), data_(length) {
        gl.streaming = (usage & D3DUSAGE_DYNAMIC) != 0;
    }
    ~IndexBuffer8() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    const uint8_t* data() const { return data_.data(); }
    size_t size() const { return data_.size(); }
    D3DFORMAT format() const { return format_; }
    const GlOwnerRef& owner() const { return owner_; }

    // Lowest and one past the highest index among `count` indices from
    // `first` (which the caller has bounds-checked). Remembered until the
    // next lock, since meshes draw the same ranges every frame.
    void Range(UINT first, UINT count, uint32_t* lowest, uint32_t* highest);

    GlBufferCopy gl;

private:
    struct KnownRange {
        UINT first, count;
        uint32_t lowest, highest;
    };
    GlOwnerRef owner_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    std::vector<uint8_t> data_;
    std::vector<KnownRange> ranges_;
};

// One input register of a vertex shader declaration.
struct VertexElement {
    int reg = -1;
    int stream = 0;
    int offset = 0;
    int type = 0;  // D3DVSDT_
};

// How an input of one D3DVSDT_ type lies in a vertex and reaches GL.
struct ElementFormat {
    int bytes;        // in the vertex
    int glSize;       // as glVertexAttribPointer takes it (GL_BGRA for a D3DCOLOR)
    unsigned glType;
    bool normalized;
    bool position;    // two floats or more: may feed GL's position array
};
// Null for a type outside D3DVSDT_FLOAT1 to D3DVSDT_SHORT4.
const ElementFormat* VertexElementFormat(int type);

// Parses declaration tokens up to D3DVSD_END. False on an unknown token, a
// register outside v0..v15 or declared twice, or a missing end.
bool ParseVertexDeclaration(const DWORD* tokens, std::vector<VertexElement>* elements);

// Number of tokens of an assembled shader, the end token included; 0 when no
// end token appears within a sane length.
size_t VertexShaderTokenCount(const DWORD* function);

// The fix-up applied after Direct3D's projection: depth 0..1 becomes GL's
// -1..1 and pixel centres move from integer coordinates to GL's half pixels,
// for a viewport of the given size. Row-vector form (clip' = clip x F).
D3DMATRIX ClipFixup(float viewportWidth, float viewportHeight);

// The Direct3D object: one adapter, its display modes and the HAL device.
class Direct3D8 : public RefCounted<IDirect3D8> {
public:
    Direct3D8();
    ~Direct3D8() override;

    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
    UINT GetAdapterModeCount(UINT adapter) override;
    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSampleType) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) override;
    HMONITOR GetAdapterMonitor(UINT adapter) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** returnedDevice) override;

    static void FillCaps(D3DCAPS8* caps);

private:
    void DesktopSize(int* width, int* height);
    bool initedVideo_ = false;
};

// Arms the simulated device loss: the next probe Present (empty rectangles)
// of any device reports the loss. A held loss also fails every Reset until
// the probe after that.
void ArmDeviceLoss(bool held = false);

}  // namespace platform
