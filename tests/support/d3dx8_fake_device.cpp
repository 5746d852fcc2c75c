/*
 * Implements Direct3D textures, buffers and a device in plain memory, so D3DX code can run without
 * a graphics driver and be checked afterwards. The device's create calls hand out objects backed
 * by byte vectors, and these count themselves in and out through pointers to the device's own
 * counters. The device must therefore outlive them. Stream, index, shader and draw calls change no
 * state and only add a line of text to the log, whose order a test can compare.
 */
#include "tests/support/d3dx8_fake_device.h"

#include <algorithm>
#include <new>

namespace {

// Holds the storage for vertex and index buffers alike; the index flag only decides which type is
// reported. It starts with the creator's single reference and deletes itself when the last one is
// released.
class FakeBuffer : public IDirect3DVertexBuffer8 {
public:
    FakeBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DFORMAT format, D3DPOOL pool,
               bool index, int* live)
        : bytes(length), usage_(usage), fvf_(fvf), format_(format), pool_(pool), index_(index), device_(device),
          live_(live) {
        ++*live_;
    }
    // Balances the constructor's increment, so a count above zero after a test's releases reveals
    // a leaked buffer.
    ~FakeBuffer() override { --*live_; }
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The count is copied first because refs_ is gone after delete this.
        ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice8** device) override {
        // By COM rules the caller receives a reference of its own and must release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }
    D3DRESOURCETYPE GetType() override { return index_ ? D3DRTYPE_INDEXBUFFER : D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD) override {
        // Subtracting instead of adding offset and size avoids unsigned wrap-around. In a 100-byte
        // buffer, offset 60 with size 40 passes and size 41 fails; size 0 passes up to offset 100.
        if (offset > bytes.size() || (size && size > bytes.size() - offset)) return D3DERR_INVALIDCALL;
        *data = bytes.data() + offset;
        return D3D_OK;
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override {
        desc->Format = format_;
        desc->Type = GetType();
        desc->Usage = usage_;
        desc->Pool = pool_;
        desc->Size = static_cast<UINT>(bytes.size());
        desc->FVF = fvf_;
        return D3D_OK;
    }
    // Starts zeroed and keeps its length, so pointers from Lock stay valid until the buffer is
    // deleted.
    std::vector<BYTE> bytes;

private:
    DWORD usage_, fvf_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    bool index_;
    // Borrowed without AddRef, so a buffer does not keep its device alive.
    IDirect3DDevice8* device_;
    int* live_;
    ULONG refs_ = 1;
};

// The index buffer interface has the same layout of calls; one class serves
// both through this thin adapter.
class FakeIndexBuffer : public IDirect3DIndexBuffer8 {
public:
    // Takes over the inner buffer's first reference without adding one; the destructor gives it
    // back, which deletes the inner buffer and lowers the live count.
    explicit FakeIndexBuffer(FakeBuffer* inner) : inner(inner) {}
    ~FakeIndexBuffer() override { inner->Release(); }
    HRESULT QueryInterface(REFIID iid, void** object) override { return inner->QueryInterface(iid, object); }
    // References are counted on the adapter alone, so the inner buffer stays at one for the
    // adapter's whole life.
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return inner->GetDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        return inner->Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override {
        // The inner buffer only fills a vertex description, so the fields both kinds share are
        // copied across. An index description has no FVF.
        D3DVERTEXBUFFER_DESC d;
        inner->GetDesc(&d);
        desc->Format = d.Format;
        desc->Type = D3DRTYPE_INDEXBUFFER;
        desc->Usage = d.Usage;
        desc->Pool = d.Pool;
        desc->Size = d.Size;
        return D3D_OK;
    }
    FakeBuffer* inner;

private:
    ULONG refs_ = 1;
};

// Every format not named here counts as two bytes, which sets the pitch, the budget and the texel
// reads alike.
UINT BytesPerTexel(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: return 4;
        case D3DFMT_R8G8B8: return 3;
        default: return 2;
    }
}

}  // namespace

D3dx8FakeTexture::D3dx8FakeTexture(IDirect3DDevice8* device, UINT w, UINT h, UINT lv, DWORD u, D3DFORMAT f,
                                   D3DPOOL p, int* live, uint64_t* liveBytes)
    : width(w), height(h), levels(lv), usage(u), format(f), pool(p), device_(device), live_(live),
      liveBytes_(liveBytes) {
    // A pitch wider than the row, as drivers give, so a loader that ignores it shows.
    pitch = static_cast<int>(w * BytesPerTexel(f) + 12);
    // The filler makes texels that a loader never wrote, and padding it overwrote, stand out.
    bits.assign(static_cast<size_t>(pitch) * h, 0xCD);
    ++*live_;
    // The byte counter is optional and includes the padding. The destructor subtracts the same
    // size, so bits must not be resized in between.
    if (liveBytes_) *liveBytes_ += bits.size();
}

D3dx8FakeTexture::~D3dx8FakeTexture() {
    --*live_;
    if (liveBytes_) *liveBytes_ -= bits.size();
}

HRESULT D3dx8FakeTexture::QueryInterface(REFIID, void** object) {
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG D3dx8FakeTexture::Release() {
    ULONG left = --refs_;
    if (!left) delete this;
    return left;
}

HRESULT D3dx8FakeTexture::GetDevice(IDirect3DDevice8** device) {
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT D3dx8FakeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    // Only level 0 has storage, whatever number of levels was asked for; the requested number is
    // merely kept.
    if (level != 0) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Width = width;
    desc->Height = height;
    return D3D_OK;
}

HRESULT D3dx8FakeTexture::GetSurfaceLevel(UINT, IDirect3DSurface8** surface) {
    *surface = nullptr;
    // Surfaces are not offered, so pixels can be reached only through LockRect.
    return D3DERR_INVALIDCALL;
}

// The rectangle and flags are ignored: the pointer is to the first texel of the whole texture.
// Only successful calls are counted, so locks and unlocks can be compared.
HRESULT D3dx8FakeTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT*, DWORD) {
    if (level != 0) return D3DERR_INVALIDCALL;
    ++locks;
    locked->Pitch = pitch;
    locked->pBits = bits.data();
    return D3D_OK;
}

HRESULT D3dx8FakeTexture::UnlockRect(UINT level) {
    if (level != 0) return D3DERR_INVALIDCALL;
    ++unlocks;
    return D3D_OK;
}

// The caller must keep x and y inside the texture, as nothing is checked here.
DWORD D3dx8FakeTexture::Texel(UINT x, UINT y) const {
    const BYTE* p = bits.data() + static_cast<size_t>(pitch) * y + x * BytesPerTexel(format);
    // Bytes are joined lowest first, so 10 20 30 FF in memory reads as 0xFF302010. The cast on the
    // last byte keeps its shift out of the sign bit.
    if (BytesPerTexel(format) == 4)
        return static_cast<DWORD>(p[0]) | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
    return static_cast<DWORD>(p[0]) | (p[1] << 8);
}

HRESULT D3dx8FakeDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture8** texture) {
    *texture = nullptr;
    // Listing a format here lets a test drive the caller into its fallback.
    if (std::find(refusedFormats.begin(), refusedFormats.end(), format) != refusedFormats.end())
        return D3DERR_INVALIDCALL;
    // Must match the size the texture's constructor allocates: 64 x 64 in A8R8G8B8 is (256 + 12) *
    // 64 = 17152 bytes. Filling the budget exactly is still accepted.
    uint64_t bytes = static_cast<uint64_t>(width * BytesPerTexel(format) + 12) * height;
    if (liveTextureBytes + bytes > textureBudget) return D3DERR_OUTOFVIDEOMEMORY;
    // lastTexture holds no reference, so it is valid only until the caller releases the texture.
    lastTexture = new D3dx8FakeTexture(this, width, height, levels, usage, format, pool, &liveTextures,
                                       &liveTextureBytes);
    *texture = lastTexture;
    return D3D_OK;
}

HRESULT D3dx8FakeDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer8** buffer) {
    lastBufferPool = pool;
    *buffer = new FakeBuffer(this, length, usage, fvf, D3DFMT_UNKNOWN, pool, false, &liveBuffers);
    // Numbers are logged in decimal: 96 bytes with FVF 0x112 gives "CreateVertexBuffer 96 274".
    log.push_back("CreateVertexBuffer " + std::to_string(length) + " " + std::to_string(fvf));
    return D3D_OK;
}

HRESULT D3dx8FakeDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DIndexBuffer8** buffer) {
    lastBufferPool = pool;
    *buffer = new FakeIndexBuffer(new FakeBuffer(this, length, usage, 0, format, pool, true, &liveBuffers));
    log.push_back("CreateIndexBuffer " + std::to_string(length) + " " + std::to_string(format));
    return D3D_OK;
}

HRESULT D3dx8FakeDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    // The buffer is logged as present or null, not by address, so the text is the same on every
    // run. No reference is taken, so binding a buffer does not prolong its life.
    log.push_back("SetStreamSource " + std::to_string(stream) + (buffer ? " vb " : " null ") + std::to_string(stride));
    return D3D_OK;
}

HRESULT D3dx8FakeDevice::SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) {
    log.push_back(std::string("SetIndices ") + (buffer ? "ib " : "null ") + std::to_string(base));
    return D3D_OK;
}

HRESULT D3dx8FakeDevice::SetVertexShader(DWORD handle) {
    log.push_back("SetVertexShader " + std::to_string(handle));
    return D3D_OK;
}

HRESULT D3dx8FakeDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                              UINT count) {
    // The values follow the parameter order, with the primitive type as its number; a triangle
    // list shows as 4.
    log.push_back("DrawIndexedPrimitive " + std::to_string(type) + " " + std::to_string(minIndex) + " " +
                  std::to_string(vertices) + " " + std::to_string(start) + " " + std::to_string(count));
    return D3D_OK;
}

std::vector<BYTE>& D3dx8FakeDevice::Bytes(IUnknown* buffer) {
    // The adapter is tried first because its bytes live in the inner buffer. The argument must
    // come from this device's create calls, and the returned reference ends with the buffer.
    if (auto* ib = dynamic_cast<FakeIndexBuffer*>(buffer)) return ib->inner->bytes;
    return dynamic_cast<FakeBuffer*>(buffer)->bytes;
}
