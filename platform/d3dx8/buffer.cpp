// ID3DXBuffer: a reference-counted block of bytes.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/d3dx8.h"
#include "platform/internal/ref_counted.h"

namespace {

class Buffer final : public platform::RefCounted<ID3DXBuffer> {
public:
    Buffer(void* data, DWORD size) : data_(data), size_(size) {}
    ~Buffer() override { std::free(data_); }

    LPVOID GetBufferPointer() override { return data_; }
    DWORD GetBufferSize() override { return size_; }

private:
    void* data_;
    DWORD size_;
};

}  // namespace

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // calloc(0) may return null; keep a valid pointer for empty buffers.
    void* data = std::calloc(size ? size : 1, 1);
    if (!data) return E_OUTOFMEMORY;
    Buffer* b = new (std::nothrow) Buffer(data, size);
    // The bytes have no owner until the constructor has run, so this path has to free them itself.
    if (!b) {
        std::free(data);
        return E_OUTOFMEMORY;
    }
    *buffer = b;
    return D3D_OK;
}
