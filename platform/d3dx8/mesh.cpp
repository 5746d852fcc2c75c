// ID3DXMesh on device buffers.
#include "platform/d3dx8/mesh.h"
#include "platform/internal/ref_counted.h"

#include <cstring>
#include <map>
#include <new>
#include <tuple>

namespace platform {
namespace d3dx {
namespace {

// The system-memory bit wins when both bits are set, and with neither set the buffer goes to the
// default pool. Init calls this once with the vertex-buffer bits and once with the index-buffer
// bits, so the two buffers can live in different pools.
D3DPOOL PoolOf(DWORD options, DWORD systemBit, DWORD managedBit) {
    if (options & systemBit) return D3DPOOL_SYSTEMMEM;
    if (options & managedBit) return D3DPOOL_MANAGED;
    return D3DPOOL_DEFAULT;
}

// Owns a reference on the device and on both buffers. attributes_ is the source of truth for face
// ids, one entry per face, while table_ is a cache derived from it and the index buffer; an empty
// table_ means "rebuild before use". Init has to succeed before other methods run, because the
// lock and getter methods use vb_ and ib_ without a null check.
class Mesh final : public RefCounted<ID3DXMesh> {
public:
    Mesh(IDirect3DDevice8* device, DWORD faces, DWORD vertices, DWORD options, DWORD fvf)
        : device_(device), faces_(faces), vertices_(vertices), options_(options), fvf_(fvf) {
        device_->AddRef();
    }
    ~Mesh() override {
        // Either buffer can still be null here when Init stopped partway. The device reference
        // goes last, after the buffers that were created from it.
        if (vb_) vb_->Release();
        if (ib_) ib_->Release();
        device_->Release();
    }

    HRESULT Init() {
        UINT stride = D3DXGetFVFVertexSize(fvf_);
        // Sizes are computed in 64 bits so that large counts cannot wrap before the range check.
        // For example, 1000 faces need 6000 index bytes with 16-bit indices and 12000 with 32-bit
        // ones.
        uint64_t vbytes = static_cast<uint64_t>(stride) * vertices_;
        uint64_t ibytes = static_cast<uint64_t>(faces_) * 3 * (Is32() ? 4 : 2);
        // A zero vertex size also ends up here, when the FVF names no component that
        // D3DXGetFVFVertexSize counts. The upper bound keeps the casts to UINT below lossless.
        if (vbytes == 0 || ibytes == 0 || vbytes > 0x7FFFFFFF || ibytes > 0x7FFFFFFF) return D3DERR_INVALIDCALL;
        DWORD vusage = (options_ & D3DXMESH_VB_WRITEONLY) ? D3DUSAGE_WRITEONLY : 0;
        DWORD iusage = (options_ & D3DXMESH_IB_WRITEONLY) ? D3DUSAGE_WRITEONLY : 0;
        HRESULT hr = device_->CreateVertexBuffer(static_cast<UINT>(vbytes), vusage, fvf_,
                                                 PoolOf(options_, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED), &vb_);
        // A success code with a null buffer counts as a failure too, since later calls dereference
        // the pointer.
        if (FAILED(hr) || !vb_) return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
        hr = device_->CreateIndexBuffer(static_cast<UINT>(ibytes), iusage, Is32() ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                        PoolOf(options_, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED), &ib_);
        if (FAILED(hr) || !ib_) return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
        try {
            // Every face starts with id 0, so a mesh whose attributes are not written draws
            // completely as subset 0.
            attributes_.assign(faces_, 0);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return D3D_OK;
    }


    // Faces are not sorted by id, so one id can own several ranges, and each takes its own draw
    // call. An id without faces draws nothing, leaves the device state alone and still returns
    // D3D_OK.
    HRESULT DrawSubset(DWORD attribId) override {
        if (table_.empty()) BuildTable();
        bool bound = false;
        for (const D3DXATTRIBUTERANGE& r : table_) {
            if (r.AttribId != attribId || r.FaceCount == 0) continue;
            if (!bound) {
                // Direct3D 8 takes an FVF code in place of a shader handle, which selects
                // fixed-function vertex processing. The state is set at the first matching range
                // and reused for the rest.
                device_->SetVertexShader(fvf_);
                device_->SetStreamSource(0, vb_, D3DXGetFVFVertexSize(fvf_));
                device_->SetIndices(ib_, 0);
                bound = true;
            }
            // Ranges count faces while the device wants a start index: a range starting at face 4
            // with 2 faces begins at index 12 and reads 6 indices.
            HRESULT hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, r.VertexStart, r.VertexCount,
                                                       r.FaceStart * 3, r.FaceCount);
            if (FAILED(hr)) return hr;
        }
        return D3D_OK;
    }
    DWORD GetNumFaces() override { return faces_; }
    DWORD GetNumVertices() override { return vertices_; }
    DWORD GetFVF() override { return fvf_; }
    DWORD GetOptions() override { return options_; }
    HRESULT GetDevice(LPDIRECT3DDEVICE8* device) override {
        if (!device) return D3DERR_INVALIDCALL;
        // The caller receives its own reference and must release it; the buffer getters below
        // follow the same rule.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }
    HRESULT GetVertexBuffer(LPDIRECT3DVERTEXBUFFER8* vb) override {
        if (!vb) return D3DERR_INVALIDCALL;
        vb_->AddRef();
        *vb = vb_;
        return D3D_OK;
    }
    HRESULT GetIndexBuffer(LPDIRECT3DINDEXBUFFER8* ib) override {
        if (!ib) return D3DERR_INVALIDCALL;
        ib_->AddRef();
        *ib = ib_;
        return D3D_OK;
    }
    HRESULT LockVertexBuffer(DWORD flags, BYTE** data) override {
        if (!data) return D3DERR_INVALIDCALL;
        return vb_->Lock(0, 0, data, flags);
    }
    HRESULT UnlockVertexBuffer() override { return vb_->Unlock(); }
    HRESULT LockIndexBuffer(DWORD flags, BYTE** data) override {
        if (!data) return D3DERR_INVALIDCALL;
        return ib_->Lock(0, 0, data, flags);
    }
    HRESULT UnlockIndexBuffer() override { return ib_->Unlock(); }
    // Hands out the vector's own storage, faces_ entries long. Finish writing ids before the next
    // DrawSubset or GetAttributeTable: the table built there is kept until another lock or
    // OptimizeInplace.
    HRESULT LockAttributeBuffer(DWORD, DWORD** data) override {
        if (!data) return D3DERR_INVALIDCALL;
        *data = attributes_.data();
        table_.clear();  // the ids may change; rebuilt on the next use
        return D3D_OK;
    }
    HRESULT UnlockAttributeBuffer() override { return D3D_OK; }

    // On entry *size is the capacity of `table` in entries, not bytes; on return it is the full
    // number of ranges, even if fewer were copied. With 3 ranges and *size 2, two are copied and
    // *size becomes 3. A null `table` just asks for the count.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override {
        if (!size) return D3DERR_INVALIDCALL;
        if (table_.empty()) BuildTable();
        if (table) {
            DWORD n = *size < table_.size() ? *size : static_cast<DWORD>(table_.size());
            if (n) std::memcpy(table, table_.data(), n * sizeof(D3DXATTRIBUTERANGE));
        }
        *size = static_cast<DWORD>(table_.size());
        return D3D_OK;
    }

    HRESULT GenerateAdjacency(FLOAT, DWORD* adjacency) override;

    HRESULT OptimizeInplace(DWORD, const DWORD*, DWORD* adjacencyOut, DWORD* faceRemap,
                            LPD3DXBUFFER* vertexRemap) override {
        // Faces and vertices keep their order: callers read the faces back in
        // file order and rely on it.
        if (vertexRemap) {
            *vertexRemap = nullptr;
            if (FAILED(D3DXCreateBuffer(vertices_ * sizeof(DWORD), vertexRemap))) return E_OUTOFMEMORY;
            DWORD* remap = static_cast<DWORD*>((*vertexRemap)->GetBufferPointer());
            // Since no vertex moves, the remap is the identity. The buffer belongs to the caller.
            for (DWORD i = 0; i < vertices_; ++i) remap[i] = i;
        }
        if (faceRemap)
            for (DWORD i = 0; i < faces_; ++i) faceRemap[i] = i;
        // Rebuilt unconditionally, so ids written through an earlier attribute lock are picked up
        // even if a table already exists.
        BuildTable();
        if (adjacencyOut) return GenerateAdjacency(0.0f, adjacencyOut);
        return D3D_OK;
    }

private:
    bool Is32() const { return (options_ & D3DXMESH_32BIT) != 0; }
    bool ReadIndices(std::vector<DWORD>* out);
    void BuildTable();

    IDirect3DDevice8* device_;
    IDirect3DVertexBuffer8* vb_ = nullptr;
    IDirect3DIndexBuffer8* ib_ = nullptr;
    DWORD faces_, vertices_, options_, fvf_;
    std::vector<DWORD> attributes_;
    std::vector<D3DXATTRIBUTERANGE> table_;
};

// Copies the index buffer out, widening 16-bit indices so callers handle one type. When the lock
// fails it returns false and leaves `out` unchanged.
bool Mesh::ReadIndices(std::vector<DWORD>* out) {
    BYTE* data = nullptr;
    if (FAILED(ib_->Lock(0, 0, &data, D3DLOCK_READONLY)) || !data) return false;
    size_t n = static_cast<size_t>(faces_) * 3;
    out->resize(n);
    for (size_t i = 0; i < n; ++i) {
        DWORD v;
        if (Is32()) {
            std::memcpy(&v, data + 4 * i, 4);
        } else {
            uint16_t s;
            std::memcpy(&s, data + 2 * i, 2);
            v = s;
        }
        (*out)[i] = v;
    }
    ib_->Unlock();
    return true;
}

// One range per run of consecutive faces with the same attribute id.
void Mesh::BuildTable() {
    table_.clear();
    std::vector<DWORD> indices;
    // A failed read does not stop the build: the face runs need just attributes_, and the vertex
    // range falls back to the whole buffer below.
    bool haveIndices = ReadIndices(&indices);
    DWORD f = 0;
    while (f < faces_) {
        D3DXATTRIBUTERANGE r{};
        r.AttribId = attributes_[f];
        r.FaceStart = f;
        // Starts inverted, so lo > hi still holds if no index was read.
        DWORD lo = 0xFFFFFFFFu, hi = 0;
        // Ids 0, 0, 1, 0 give three ranges: id 0 for faces 0-1, id 1 for face 2 and id 0 again for
        // face 3. The first test matches the face the id came from, so f advances on each outer
        // pass.
        while (f < faces_ && attributes_[f] == r.AttribId) {
            for (int k = 0; k < 3 && haveIndices; ++k) {
                DWORD v = indices[static_cast<size_t>(f) * 3 + k];
                if (v < lo) lo = v;
                if (v > hi) hi = v;
            }
            ++f;
        }
        r.FaceCount = f - r.FaceStart;
        if (!haveIndices || lo > hi) {
            lo = 0;
            hi = vertices_ ? vertices_ - 1 : 0;
        }
        r.VertexStart = lo;
        // Both ends are inclusive: lo 4 and hi 7 make 4 vertices.
        r.VertexCount = hi - lo + 1;
        table_.push_back(r);
    }
}

// Writes three entries per face, so `adjacency` must hold faces_ * 3 values. The tolerance
// argument is ignored: positions match only when their 12 bytes are identical.
HRESULT Mesh::GenerateAdjacency(FLOAT, DWORD* adjacency) {
    if (!adjacency) return D3DERR_INVALIDCALL;
    std::vector<DWORD> indices;
    if (!ReadIndices(&indices)) return D3DERR_INVALIDCALL;

    // Vertices at the same position count as one point.
    std::vector<DWORD> rep(vertices_);
    BYTE* vdata = nullptr;
    if (FAILED(vb_->Lock(0, 0, &vdata, D3DLOCK_READONLY)) || !vdata) return D3DERR_INVALIDCALL;
    UINT stride = D3DXGetFVFVertexSize(fvf_);
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, DWORD> seen;
    for (DWORD v = 0; v < vertices_; ++v) {
        uint32_t p[3];
        std::memcpy(p, vdata + static_cast<size_t>(v) * stride, sizeof p);
        auto key = std::make_tuple(p[0], p[1], p[2]);
        auto it = seen.find(key);
        // Maps a vertex to the first one seen at its position. If vertices 0 and 5 coincide,
        // rep[5] is 0, which joins faces that were split there for differing normals or texture
        // coordinates.
        rep[v] = it == seen.end() ? (seen[key] = v) : it->second;
    }
    vb_->Unlock();

    std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> edges;
    // Neighbouring faces usually walk a shared edge in opposite directions, so the smaller point
    // goes first: 3 to 7 and 7 to 3 both give (3, 7). Corner 2 wraps round to corner 0.
    auto edgeKey = [&](DWORD f, int k) {
        DWORD a = indices[f * 3 + k], b = indices[f * 3 + (k + 1) % 3];
        // An index beyond the vertex count stands for itself, which avoids reading past the end of
        // rep.
        a = a < vertices_ ? rep[a] : a;
        b = b < vertices_ ? rep[b] : b;
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    };
    for (DWORD f = 0; f < faces_; ++f)
        for (int k = 0; k < 3; ++k) edges[edgeKey(f, k)].push_back(f);
    for (DWORD f = 0; f < faces_; ++f) {
        for (int k = 0; k < 3; ++k) {
            // This value marks an edge without a neighbour. Otherwise the lowest-numbered other
            // face wins: on an edge shared by faces 2, 5 and 9, face 2 gets 5 while 5 and 9 get 2.
            DWORD n = 0xFFFFFFFFu;
            for (DWORD other : edges[edgeKey(f, k)]) {
                if (other != f) {
                    n = other;
                    break;
                }
            }
            adjacency[f * 3 + k] = n;
        }
    }
    return D3D_OK;
}

}  // namespace

HRESULT CreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice8* device,
                      ID3DXMesh** mesh) {
    if (!mesh) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    if (!device || faces == 0 || vertices == 0) return D3DERR_INVALIDCALL;
    // Without the 32-bit option indices are 16 bits wide, so 65535 vertices are accepted and 65536
    // are refused.
    if (!(options & D3DXMESH_32BIT) && vertices > 0xFFFF) return D3DXERR_INVALIDMESH;
    Mesh* m = new (std::nothrow) Mesh(device, faces, vertices, options, fvf);
    if (!m) return E_OUTOFMEMORY;
    HRESULT hr = m->Init();
    if (FAILED(hr)) {
        // Init may have created one buffer, both or none; the destructor copes with each case.
        m->Release();
        return hr;
    }
    *mesh = m;
    return D3D_OK;
}

}  // namespace d3dx
}  // namespace platform

// Adds up the components the FVF names. Position, normal and one two-float texture set give 12 +
// 12 + 8 = 32 bytes. Init sizes the vertex buffer with this and DrawSubset passes it as the
// stride, so both must agree.
UINT D3DXGetFVFVertexSize(DWORD fvf) {
    UINT size = 0;
    // The position type is a value inside a masked field, not a set of independent flags, so it is
    // compared as a whole. Each step from XYZB1 to XYZB5 adds 4 bytes.
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: size += 12; break;
        case D3DFVF_XYZRHW: size += 16; break;
        case D3DFVF_XYZB1: size += 16; break;
        case D3DFVF_XYZB2: size += 20; break;
        case D3DFVF_XYZB3: size += 24; break;
        case D3DFVF_XYZB4: size += 28; break;
        case D3DFVF_XYZB5: size += 32; break;
        default: break;
    }
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_PSIZE) size += 4;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can hold more than 8, and stopping at 8 keeps the shift below at 30 or less,
    // within the 32-bit value.
    for (UINT i = 0; i < sets && i < 8; ++i) {
        // Two bits per set above bit 16: 0 two floats, 1 three, 2 four, 3 one.
        switch ((fvf >> (16 + 2 * i)) & 3) {
            case 0: size += 8; break;
            case 1: size += 12; break;
            case 2: size += 16; break;
            default: size += 4; break;
        }
    }
    return size;
}
