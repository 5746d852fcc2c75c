/*
 * Stands in for a Direct3D 8 device in mesh and manager tests: calls succeed without drawing, and
 * the ones of interest leave a line of text in the log. Creations return heap objects with real
 * memory, and each buffer keeps a plain pointer back to the device to adjust liveBuffers, so the
 * device must outlive its buffers. Shader handles pass through liveHandles, which lets a delete be
 * matched with its creation. The failure switches are compared with the creation counters before
 * an object is made. The helpers at the end put input files into one folder per process.
 */
#include "tests/support/media3d_fake_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// One class serves both buffer kinds: the tests only need memory, a lock and
// a reference count.
class FakeBuffer : public IDirect3DVertexBuffer8 {
public:
    // The 0xCD fill lets a test tell bytes that were never written from bytes written as zero. The
    // device pointer takes no reference.
    FakeBuffer(Media3dFakeDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : device_(device), bytes(length, 0xCD), usage_(usage), fvf_(fvf), pool_(pool) {
        ++device_->liveBuffers;
    }
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The count is copied first because refs_ is gone once the object deletes itself.
        ULONG left = --refs_;
        if (left == 0) {
            --device_->liveBuffers;
            delete this;
        }
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice8** device) override {
        *device = device_;
        // By COM convention the caller receives its own reference and must release it.
        device_->AddRef();
        return D3D_OK;
    }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD) override {
        // The offset is checked first so that the subtraction cannot wrap, as offset + size could.
        // In a 100-byte buffer, offset 40 with size 60 passes and size 61 fails. Size 0 is
        // accepted at any offset up to the end.
        if (offset > bytes.size() || (size && size > bytes.size() - offset)) return D3DERR_INVALIDCALL;
        *data = bytes.data() + offset;
        return D3D_OK;
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override {
        desc->Format = D3DFMT_UNKNOWN;
        desc->Type = D3DRTYPE_VERTEXBUFFER;
        desc->Usage = usage_;
        desc->Pool = pool_;
        desc->Size = (UINT)bytes.size();
        desc->FVF = fvf_;
        return D3D_OK;
    }

    Media3dFakeDevice* device_;
    std::vector<BYTE> bytes;
    DWORD usage_, fvf_;
    D3DPOOL pool_;
    ULONG refs_ = 1;
};

// The index buffer shares FakeBuffer's memory layout through composition.
class FakeIndexBuffer : public IDirect3DIndexBuffer8 {
public:
    // The inner buffer does the counting in liveBuffers, so an index buffer counts once. It has no
    // vertex format, hence the FVF of 0.
    FakeIndexBuffer(Media3dFakeDevice* device, UINT length, DWORD usage, D3DPOOL pool)
        : inner(new FakeBuffer(device, length, usage, 0, pool)) {}
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            // The wrapper holds the one reference made with the inner buffer; dropping it here
            // frees the memory and lowers liveBuffers.
            inner->Release();
            delete this;
        }
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return inner->GetDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        return inner->Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override {
        desc->Format = D3DFMT_INDEX16;
        desc->Type = D3DRTYPE_INDEXBUFFER;
        desc->Usage = inner->usage_;
        desc->Pool = inner->pool_;
        desc->Size = (UINT)inner->bytes.size();
        return D3D_OK;
    }
    FakeBuffer* inner;
    ULONG refs_ = 1;
};

// The attribute makes the compiler check arguments against the format. It sits on a separate
// declaration because GCC does not accept it on a definition.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
    // Longer text is cut to 255 characters plus the terminator.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

}  // namespace

// Matches the start of each line, not whole words: "DrawIndexedPrimitive" also counts the
// DrawIndexedPrimitiveUP lines unless a space follows it. An empty prefix counts the whole log.
int Media3dFakeDevice::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : log) {
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    }
    return n;
}

bool Media3dFakeDevice::NextBufferFails() {
    // Vertex and index buffers share this limit. With failBufferAfter = 2 the first two creations
    // succeed, and later ones fail while buffersCreated stays at 2. A negative value turns the
    // switch off.
    if (failBufferAfter >= 0 && buffersCreated >= failBufferAfter) return true;
    ++buffersCreated;
    return false;
}

HRESULT Media3dFakeDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                              IDirect3DVertexBuffer8** buffer) {
    // Logged before the checks, so failed attempts show up in the log too.
    log.push_back(Line("CreateVertexBuffer %u %u %u %d", length, usage, fvf, (int)pool));
    *buffer = nullptr;
    // The length is tested first, so an empty request fails without using up one of the allowed
    // creations.
    if (length == 0 || NextBufferFails()) return D3DERR_INVALIDCALL;
    *buffer = new FakeBuffer(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Media3dFakeDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                             IDirect3DIndexBuffer8** buffer) {
    // The format only reaches the log; the buffer describes itself as D3DFMT_INDEX16.
    log.push_back(Line("CreateIndexBuffer %u %u %d %d", length, usage, (int)format, (int)pool));
    *buffer = nullptr;
    if (length == 0 || NextBufferFails()) return D3DERR_INVALIDCALL;
    *buffer = new FakeIndexBuffer(this, length, usage, pool);
    return D3D_OK;
}

const std::vector<BYTE>& Media3dFakeDevice::Bytes(IUnknown* buffer) {
    // An index buffer keeps its bytes one level down, in its inner buffer. The pointer must come
    // from one of the two creation methods, and the returned reference lasts only until the
    // buffer's final Release.
    if (FakeIndexBuffer* ib = dynamic_cast<FakeIndexBuffer*>(buffer)) return ib->inner->bytes;
    return dynamic_cast<FakeBuffer*>(buffer)->bytes;
}

HRESULT Media3dFakeDevice::SetVertexShader(DWORD handle) {
    log.push_back(Line("SetVertexShader %u", handle));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    log.push_back(Line("SetStreamSource %u %s %u", stream, buffer ? "buffer" : "null", stride));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) {
    log.push_back(Line("SetIndices %s %u", buffer ? "buffer" : "null", base));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    log.push_back(Line("SetTexture %u %s", stage, texture ? "texture" : "null"));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetMaterial(const D3DMATERIAL8* material) {
    // Only the red diffuse part is logged, which is enough to tell the subsets of Media3dQuadMesh
    // apart: the second one gives "SetMaterial 0.200".
    log.push_back(Line("SetMaterial %.3f", material->Diffuse.r));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                                UINT count) {
    log.push_back(Line("DrawIndexedPrimitive %d %u %u %u %u", (int)type, minIndex, vertices, start, count));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                                  const void*, D3DFORMAT, const void*, UINT stride) {
    // The last two numbers are the primitive count and the stride, whereas DrawIndexedPrimitive
    // ends with start and count.
    log.push_back(Line("DrawIndexedPrimitiveUP %d %u %u %u %u", (int)type, minIndex, vertices, count, stride));
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // Other states are accepted without a trace. This one is kept so that CreateVertexShader can
    // log the mode in force when a shader is made.
    if (state == D3DRS_SOFTWAREVERTEXPROCESSING) {
        softwareProcessing = value;
        log.push_back(Line("SoftwareProcessing %u", value));
    }
    return D3D_OK;
}

HRESULT Media3dFakeDevice::CreateVertexShader(const DWORD*, const DWORD* function, DWORD* handle, DWORD usage) {
    log.push_back(Line("CreateVertexShader %u sw=%u", usage, softwareProcessing));
    *handle = 0;
    if (!function) return D3DERR_INVALIDCALL;
    // Same rule as for buffers: 0 makes the very first creation fail, and failures leave the
    // counters alone.
    if (failShaderAfter >= 0 && shadersCreated >= failShaderAfter) return D3DERR_INVALIDCALL;
    ++shadersCreated;
    ++liveShaders;
    *handle = nextHandle_++;
    // Handles count up from 0x10000 and are not reused, so deleting an old handle twice cannot hit
    // a newer shader.
    liveHandles.push_back(*handle);
    return D3D_OK;
}

HRESULT Media3dFakeDevice::DeleteVertexShader(DWORD handle) {
    log.push_back(Line("DeleteVertexShader %u", handle));
    auto it = std::find(liveHandles.begin(), liveHandles.end(), handle);
    // Handles that were never created land here as well; liveShaders stays unchanged.
    if (it == liveHandles.end()) {
        ++doubleDeletes;
        return D3DERR_INVALIDCALL;
    }
    liveHandles.erase(it);
    --liveShaders;
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
    log.push_back(Line("SetVertexShaderConstant %u %u", reg, count));
    // A register is four floats, 16 bytes. Registers past c15 are dropped: reg 14 with count 4
    // stores c14 and c15 only.
    for (DWORD i = 0; i < count && reg + i < 16; ++i) std::memcpy(constants[reg + i], (const float*)data + 4 * i, 16);
    return D3D_OK;
}

HRESULT Media3dFakeDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    // Other transforms return D3D_OK but are not stored, and GetTransform refuses to read them
    // back.
    if (state == D3DTS_VIEW) view = *matrix;
    if (state == D3DTS_PROJECTION) projection = *matrix;
    return D3D_OK;
}

HRESULT Media3dFakeDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (state == D3DTS_VIEW) *matrix = view;
    else if (state == D3DTS_PROJECTION) *matrix = projection;
    else return D3DERR_INVALIDCALL;
    return D3D_OK;
}

std::string Media3dTempFolder() {
    // Made on the first call and kept for the whole process; the process id keeps parallel test
    // runs apart.
    static std::string folder;
    if (folder.empty()) {
        const char* base = std::getenv("TMPDIR");
        folder = std::string(base && *base ? base : "/tmp") + "/media3d_" + std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
    }
    return folder + "\\";
}

std::string Media3dWriteTemp(const std::string& name, const std::vector<BYTE>& bytes) {
    std::string folder = Media3dTempFolder();
    // The file is opened with a forward slash, while the returned path keeps the backslash:
    // "/tmp/media3d_42\a.msh" names the file written as "/tmp/media3d_42/a.msh". The path is
    // returned even when the file could not be opened.
    std::string hostPath = folder.substr(0, folder.size() - 1) + "/" + name;
    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return folder + name;
}

std::string Media3dWriteTemp(const std::string& name, const std::string& text) {
    return Media3dWriteTemp(name, std::vector<BYTE>(text.begin(), text.end()));
}
