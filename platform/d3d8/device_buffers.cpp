// The device's resources: textures, surfaces and buffers it creates, and the
// GL buffer objects that vertex and index buffers are drawn from.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/device.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace platform {

// ---------------------------------------------------------------------------
// Creation

HRESULT Device8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                               IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // The out pointer is already null here, so a refused format or usage leaves the caller with
    // null, not an old pointer.
    if (!IsTextureFormat(format) || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))) {
        return D3DERR_INVALIDCALL;
    }
    if (width == 0 || height == 0) return D3DERR_INVALIDCALL;
    Texture8* created = Texture8::Create(owner_, width, height, levels, usage, format, pool);
    if (!created) return D3DERR_OUTOFVIDEOMEMORY;
    // Creating a texture can disturb the GL texture bindings, so the cached stage bindings are
    // distrusted and set again at the next draw.
    gl_.stagesDirty = true;
    *texture = created;
    return D3D_OK;
}

HRESULT Device8::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer8** vertexBuffer) {
    if (!vertexBuffer) return D3DERR_INVALIDCALL;
    *vertexBuffer = nullptr;
    // The size limit is 256 << 20 = 268435456 bytes; an empty buffer is refused too.
    if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
    VertexBuffer8* buffer = nullptr;
    try {
        buffer = new VertexBuffer8(owner_, length, usage, fvf, pool);
    } catch (...) {
        // No exception may cross the COM-style interface, so a failed allocation becomes a result
        // code and the out pointer stays null.
        return E_OUTOFMEMORY;
    }
    *vertexBuffer = buffer;
    return D3D_OK;
}

HRESULT Device8::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DIndexBuffer8** indexBuffer) {
    if (!indexBuffer) return D3DERR_INVALIDCALL;
    *indexBuffer = nullptr;
    if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
    // The rest of the code tells only these two formats apart: whatever is not INDEX32 is read as
    // 16-bit, so other formats must stop here.
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    IndexBuffer8* buffer = nullptr;
    try {
        buffer = new IndexBuffer8(owner_, length, usage, format, pool);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *indexBuffer = buffer;
    return D3D_OK;
}

HRESULT Device8::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = Surface8::Standalone(owner_, width, height, format);
    return *surface ? D3D_OK : D3DERR_INVALIDCALL;
}

// ---------------------------------------------------------------------------
// Buffers. A lock hands out the memory itself, so a write-only buffer can be
// read back; the GL copy is refreshed on the next draw after a lock.

static HRESULT LockBytes(std::vector<uint8_t>* data, UINT offset, UINT size, BYTE** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Checking the offset first keeps the subtraction below from wrapping. With 100 bytes and
    // offset 60, size 40 passes and 41 fails. Size 0 skips the second check and gives the pointer
    // at the offset.
    if (offset > data->size()) return D3DERR_INVALIDCALL;
    if (size != 0 && size > data->size() - offset) return D3DERR_INVALIDCALL;
    *out = data->data() + offset;
    return D3D_OK;
}

// Deletes the GL buffer object in the context that owns its name. The name is zeroed even when
// that context cannot be made current, so the copy never refers to it again.
static void DeleteGlCopy(GlBufferCopy* copy, const GlOwnerRef& owner) {
    if (!copy->name) return;
    if (owner && owner->MakeCurrent()) {
        // GL may hand the same name out again. If the cached bindings still held it, binding the
        // new buffer could be skipped as already done, so they forget it before the delete.
        if (owner->device) owner->device->ForgetGlBuffer(copy->name);
        glDeleteBuffers(1, &copy->name);
    }
    copy->name = 0;
}

VertexBuffer8::~VertexBuffer8() { DeleteGlCopy(&gl, owner_); }

HRESULT VertexBuffer8::GetDevice(IDirect3DDevice8** device) { return OwnerDevice(owner_, device); }

HRESULT VertexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    HRESULT result = LockBytes(&data_, offset, size, data);
    // Marked at lock time because the caller writes straight into data_ afterwards. A read-only
    // lock keeps the GL copy valid and costs no upload.
    if (SUCCEEDED(result) && !(flags & D3DLOCK_READONLY)) gl.stale = true;
    return result;
}

HRESULT VertexBuffer8::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_UNKNOWN;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = (UINT)data_.size();
    desc->FVF = fvf_;
    return D3D_OK;
}

IndexBuffer8::~IndexBuffer8() { DeleteGlCopy(&gl, owner_); }

HRESULT IndexBuffer8::GetDevice(IDirect3DDevice8** device) { return OwnerDevice(owner_, device); }

HRESULT IndexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    HRESULT result = LockBytes(&data_, offset, size, data);
    if (SUCCEEDED(result) && !(flags & D3DLOCK_READONLY)) {
        gl.stale = true;
        // The remembered ranges were computed from the old indices; kept after a write, they would
        // let Draw check the wrong vertices.
        ranges_.clear();
    }
    return result;
}

HRESULT IndexBuffer8::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = (UINT)data_.size();
    return D3D_OK;
}

// Finds the lowest index and one past the highest among `count` indices from `first`: 5, 2, 9
// gives 2 and 10. Results are remembered per exact (first, count) pair until a writing lock. The
// span is not checked against the buffer here; DrawIndexedPrimitive does that before calling Draw.
void IndexBuffer8::Range(UINT first, UINT count, uint32_t* lowest, uint32_t* highest) {
    for (const KnownRange& r : ranges_) {
        if (r.first == first && r.count == count) {
            *lowest = r.lowest;
            *highest = r.highest;
            return;
        }
    }
    uint32_t low = UINT32_MAX, high = 0;
    if (format_ == D3DFMT_INDEX32) {
        const uint32_t* p = (const uint32_t*)data_.data() + first;
        for (UINT i = 0; i < count; ++i) {
            low = std::min(low, p[i]);
            high = std::max(high, p[i]);
        }
    } else {
        const uint16_t* p = (const uint16_t*)data_.data() + first;
        for (UINT i = 0; i < count; ++i) {
            low = std::min<uint32_t>(low, p[i]);
            high = std::max<uint32_t>(high, p[i]);
        }
    }
    // One past the highest; an index of 0xFFFFFFFF can never be in range.
    uint32_t end = high == UINT32_MAX ? UINT32_MAX : high + 1;
    *lowest = low;
    *highest = end;
    // Caps the linear search above at 64 entries. Dropping all of them only costs a new scan.
    if (ranges_.size() >= 64) ranges_.clear();
    ranges_.push_back(KnownRange{first, count, low, end});
}

// ---------------------------------------------------------------------------
// GL buffer objects of the device's buffers

unsigned Device8::VertexBufferName(VertexBuffer8* buffer) {
    // A result of 0 makes ArrayStart fall back to the buffer's own memory, so a failed upload
    // still draws.
    if (!UploadBuffer(&buffer->gl, buffer->owner(), false, buffer->data(), buffer->size())) return 0;
    return buffer->gl.name;
}

unsigned Device8::IndexBufferName(IndexBuffer8* buffer) {
    if (!UploadBuffer(&buffer->gl, buffer->owner(), true, buffer->data(), buffer->size())) return 0;
    return buffer->gl.name;
}

// A buffer rewritten more often than this within one frame is drawn from
// client memory: uploading it whole before every draw would cost more.
static const int kUploadsPerFrame = 2;

// Makes the GL copy current and returns whether the draw can use it; false means drawing from
// client memory. Only stale copies are uploaded, always whole, and `index` chooses the binding
// target.
bool Device8::UploadBuffer(GlBufferCopy* copy, const GlOwnerRef& owner, bool index, const void* data, size_t size) {
    if (copy->streaming) return false;
    // Names live in the context of the device that made the buffer.
    if (!owner || owner->context != owner_->context) return false;
    if (!copy->stale) return copy->name != 0;
    if (copy->frame == frame_) {
        // The first upload in a frame sets the count to 1 and a second raises it to 2; a third
        // stale draw exceeds the limit, frees the GL copy and marks the buffer as streaming. From
        // then on the first test of this function sends it to client memory.
        if (++copy->uploads > kUploadsPerFrame) {
            DeleteGlCopy(copy, owner);
            copy->streaming = true;
            return false;
        }
    } else {
        // frame_ advances in BeginScene, so a new scene starts a new upload allowance.
        copy->frame = frame_;
        copy->uploads = 1;
    }
    if (!copy->name) glGenBuffers(1, &copy->name);
    if (!copy->name) return false;
    if (index) {
        // Bound through gl_ and not directly, so that the cached binding matches what GL holds and
        // later binds are skipped only when that is right.
        gl_.BindElementBuffer(copy->name);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)size, data, GL_STATIC_DRAW);
    } else {
        gl_.BindArrayBuffer(copy->name);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)size, data, GL_STATIC_DRAW);
    }
    // Cleared only once the data is handed over; the early exits leave the copy stale.
    copy->stale = false;
    return true;
}

}  // namespace platform
