/*
 * Turns a .msh file into managed Direct3D buffers and draws it subset by subset. Load reads the
 * whole file into a temporary image, has ParseMshImage check it once, then copies vertices, strips
 * and texture names out without checking them again, so a bound relaxed in the parser leaves Load
 * reading past the image. The stored path and usage outlive ReleaseDeviceObjects, which is what
 * lets Reload build the mesh again. For drawing, Bind comes first, then PrepareSubset and
 * DrawSubset with the same index.
 */
#include "media/msh_mesh.h"

#include <cmath>
#include <cstring>
#include <new>

#include "media/load_report.h"
#include "media/texture_manager.h"
#include "platform/d3dx8.h"
#include "platform/win32.h"

DWORD ReadFileU32(const BYTE* p) {
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 as a signed
    // int would run into the sign bit. Bytes 10 27 00 00 (hex) give 0x2710 = 10000.
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

WORD ReadFileU16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

float ReadFileF32(const BYTE* p) {
    DWORD bits = ReadFileU32(p);
    float f;
    // Copying the bits avoids reading a DWORD through a float pointer, and p needs no alignment.
    std::memcpy(&f, &bits, 4);
    return f;
}

void ReadFileMaterial(const BYTE* p, D3DMATERIAL8* out) {
    // The file order is diffuse, ambient, specular, emissive at 16 bytes each, so the power
    // follows at 4 * 16 = 64.
    D3DCOLORVALUE* colours[4] = {&out->Diffuse, &out->Ambient, &out->Specular, &out->Emissive};
    for (int c = 0; c < 4; ++c) {
        colours[c]->r = ReadFileF32(p + c * 16 + 0);
        colours[c]->g = ReadFileF32(p + c * 16 + 4);
        colours[c]->b = ReadFileF32(p + c * 16 + 8);
        colours[c]->a = ReadFileF32(p + c * 16 + 12);
    }
    out->Power = ReadFileF32(p + 64);
}

// The result points into the argument and lives only as long as it does. A path without a
// separator comes back whole, and one that ends in a separator gives an empty string.
const char* MeshBaseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') base = p + 1;
    }
    return base;
}

bool ReadMeshFileImage(const char* path, BYTE** data, size_t* size) {
    *data = nullptr;
    *size = 0;
    if (!path) return false;
    // Share mode 0 makes the open fail while another handle to the file is in use.
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    DWORD length = GetFileSize(file, &high);
    if (length == INVALID_FILE_SIZE || high != 0) {
        CloseHandle(file);
        return false;
    }
    // One extra byte so an empty file still gets a buffer.
    BYTE* buffer = new (std::nothrow) BYTE[(size_t)length + 1];
    if (!buffer) {
        CloseHandle(file);
        return false;
    }
    DWORD got = 0;
    BOOL ok = ReadFile(file, buffer, length, &got, nullptr);
    CloseHandle(file);
    if (!ok || got != length) {
        delete[] buffer;
        return false;
    }
    *data = buffer;
    *size = length;
    return true;
}

bool VertexGeometryFinite(const BYTE* vertices, DWORD count, DWORD stride, DWORD fvf) {
    // x, y, z (and rhw) at the start of a vertex; the normal after the
    // blend weights, which are not checked (the last may hold bone indices).
    DWORD position = 0, weights = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case 0: break;
        case D3DFVF_XYZ: position = 3; break;
        case D3DFVF_XYZRHW: position = 4; break;
        default:
            position = 3;
            // Each blend format is 2 above the one before, starting just after XYZRHW (4).
            // D3DFVF_XYZB1 is 6, so (6 - 4) / 2 = 1 weight, and the normal then starts at byte 4 *
            // (3 + 1) = 16.
            weights = ((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2;
            break;
    }
    DWORD normal = (fvf & D3DFVF_NORMAL) ? 4 * (position == 4 ? 4 : 3 + weights) : 0;
    DWORD end = (fvf & D3DFVF_NORMAL) ? normal + 12 : 4 * position;
    if (end > stride) return false;
    for (DWORD v = 0; v < count; ++v) {
        const BYTE* p = vertices + (size_t)v * stride;
        for (DWORD k = 0; k < position; ++k)
            if (!std::isfinite(ReadFileF32(p + 4 * k))) return false;
        if (fvf & D3DFVF_NORMAL)
            for (DWORD k = 0; k < 3; ++k)
                if (!std::isfinite(ReadFileF32(p + normal + 4 * k))) return false;
    }
    return true;
}

MshSubsetView MshSubsetAt(const BYTE* at) {
    MshSubsetView view;
    view.record = at;
    view.indexCount = ReadFileU32(at + MSH_SUBSET_RECORD_SIZE);
    view.indices = at + MSH_SUBSET_RECORD_SIZE + 4;
    return view;
}

bool ParseMshImage(const BYTE* data, size_t size, MshImageView* out) {
    // *out is written only at the very end, so a caller sees no half-filled view after a false.
    if (!data || !out || size < MSH_HEADER_SIZE) return false;
    MshHeaderRecord h;
    h.vertexCount = ReadFileU32(data + 0);
    h.dataSize = ReadFileU32(data + 4);
    h.fvf = ReadFileU32(data + 8);
    h.stride = ReadFileU32(data + 12);

    size_t rest = size - MSH_HEADER_SIZE;
    // Comparing before subtracting keeps the unsigned rest from wrapping; the same order is kept
    // for every later step.
    if (h.dataSize > rest) return false;
    // The vertices the strips index must lie inside the data, in records of at
    // least the size the FVF declares.
    UINT fvfSize = D3DXGetFVFVertexSize(h.fvf);
    if (fvfSize == 0 || h.stride < fvfSize) return false;
    // The product is taken in 64 bits: 65536 vertices of stride 65536 would wrap to 0 in 32 bits
    // and pass.
    if ((unsigned long long)h.vertexCount * h.stride > h.dataSize) return false;
    // A NaN or infinite corner smears its triangles across the screen.
    if (!VertexGeometryFinite(data + MSH_HEADER_SIZE, h.vertexCount, h.stride, h.fvf)) return false;
    rest -= h.dataSize;

    if (rest < 4) return false;
    const BYTE* p = data + MSH_HEADER_SIZE + h.dataSize;
    DWORD subsetCount = ReadFileU32(p);
    p += 4;
    rest -= 4;
    const BYTE* first = p;
    // Each subset takes at least its record and its count word.
    if (subsetCount > rest / (MSH_SUBSET_RECORD_SIZE + 4)) return false;
    for (DWORD s = 0; s < subsetCount; ++s) {
        // Needed again per subset, since the strips before it have used up bytes that the division
        // above still counted.
        if (rest < MSH_SUBSET_RECORD_SIZE + 4) return false;
        const BYTE* name = p + MSH_MATERIAL_SIZE + 4;
        if (!std::memchr(name, 0, MSH_TEXTURE_NAME_SIZE)) return false;
        DWORD n = ReadFileU32(p + MSH_SUBSET_RECORD_SIZE);
        rest -= MSH_SUBSET_RECORD_SIZE + 4;
        p += MSH_SUBSET_RECORD_SIZE + 4;
        // DrawSubset computes the triangle count as n - 2, which must not wrap.
        if (n < 3) return false;
        if ((unsigned long long)n * 2 > rest) return false;
        for (DWORD k = 0; k < n; ++k) {
            // A vertex count of 0 fails here for any subset, as no index is below it.
            if (ReadFileU16(p + 2 * k) >= h.vertexCount) return false;
        }
        p += 2 * (size_t)n;
        rest -= 2 * (size_t)n;
    }

    out->header = h;
    out->vertexData = data + MSH_HEADER_SIZE;
    out->subsetCount = subsetCount;
    out->firstSubset = first;
    return true;
}

CMshMesh::CMshMesh()
    : m_baseName(m_path), m_vertexBuffer(nullptr), m_header(), m_subsets(nullptr), m_subsetCount(0), m_usage(0) {
    m_path[0] = 0;
}

CMshMesh::~CMshMesh() { Free(); }

// Returns 1 on success and 0 on failure. The old buffers go before the new file is read, so a
// failed load does not bring them back. Path and usage change only at the end, so Reload after a
// failure still refers to the last mesh that loaded. Buffers made before a failure stay in the
// members until the next Load, ReleaseDeviceObjects or Free.
int CMshMesh::Load(IDirect3DDevice8* device, const char* path, CTextureManager* textures, DWORD usage) {
    if (!device || !path) return 0;
    // Reload passes m_path itself, and copying it onto itself with memcpy would be undefined.
    bool ownPath = (path == m_path);
    size_t pathLength = std::strlen(path);
    if (pathLength > 255) {
        ReportLoadFailure(path, "path too long");
        return 0;
    }

    // A second load replaces whatever the mesh held.
    ReleaseDeviceObjects();

    BYTE* image = nullptr;
    size_t size = 0;
    if (!ReadMeshFileImage(path, &image, &size)) {
        ReportLoadFailure(path, "missing or unreadable");
        return 0;
    }

    MshImageView view;
    if (!ParseMshImage(image, size, &view)) {
        ReportLoadFailure(path, "damaged mesh (a count, size, index or value past what the file holds)");
        delete[] image;
        return 0;
    }

    m_header = view.header;
    if (FAILED(device->CreateVertexBuffer(m_header.dataSize, usage, m_header.fvf, D3DPOOL_MANAGED,
                                          &m_vertexBuffer)) ||
        !m_vertexBuffer) {
        m_vertexBuffer = nullptr;
        delete[] image;
        return 0;
    }
    BYTE* locked = nullptr;
    if (FAILED(m_vertexBuffer->Lock(0, 0, &locked, 0)) || !locked) {
        delete[] image;
        return 0;
    }
    std::memcpy(locked, view.vertexData, m_header.dataSize);
    m_vertexBuffer->Unlock();

    if (view.subsetCount > 0) {
        m_subsets = new (std::nothrow) MshSubsetRecord[view.subsetCount];
        if (!m_subsets) {
            delete[] image;
            return 0;
        }
        // Zeroed before m_subsetCount is set: if a later subset fails, ReleaseDeviceObjects walks
        // all the records and must find null in those not reached.
        std::memset(m_subsets, 0, sizeof(MshSubsetRecord) * view.subsetCount);
    }
    m_subsetCount = view.subsetCount;

    const BYTE* at = view.firstSubset;
    for (DWORD s = 0; s < view.subsetCount; ++s) {
        MshSubsetView sv = MshSubsetAt(at);
        MshSubsetRecord& rec = m_subsets[s];
        ReadFileMaterial(sv.record, &rec.material);
        std::memcpy(rec.textureName, sv.record + MSH_MATERIAL_SIZE + 4, MSH_TEXTURE_NAME_SIZE);
        rec.texture = nullptr;
        rec.indexCount = sv.indexCount;
        // Cannot overflow, because the parser has checked that these bytes lie inside the image.
        UINT bytes = 2 * sv.indexCount;
        if (FAILED(device->CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, D3DPOOL_MANAGED, &rec.indexBuffer)) ||
            !rec.indexBuffer) {
            rec.indexBuffer = nullptr;
            delete[] image;
            return 0;
        }
        BYTE* ip = nullptr;
        if (FAILED(rec.indexBuffer->Lock(0, 0, &ip, 0)) || !ip) {
            delete[] image;
            return 0;
        }
        for (DWORD k = 0; k < sv.indexCount; ++k) {
            WORD index = ReadFileU16(sv.indices + 2 * k);
            std::memcpy(ip + 2 * k, &index, 2);
        }
        rec.indexBuffer->Unlock();
        at = sv.indices + bytes;
    }
    delete[] image;

    for (DWORD s = 0; s < m_subsetCount; ++s) {
        MshSubsetRecord& rec = m_subsets[s];
        // Without a name or a manager the texture stays null, and PrepareSubset then clears stage
        // 0.
        if (rec.textureName[0] && textures) rec.texture = textures->GetRawTexture(device, rec.textureName, 1);
    }

    if (!ownPath) {
        std::memcpy(m_path, path, pathLength + 1);
        m_baseName = MeshBaseName(m_path);
    }
    m_usage = usage;
    return 1;
}

// Works after ReleaseDeviceObjects, but returns 0 after Free, which clears the path.
int CMshMesh::Reload(IDirect3DDevice8* device, CTextureManager* textures) {
    if (!m_path[0]) return 0;
    return Load(device, m_path, textures, m_usage);
}

void CMshMesh::Bind(IDirect3DDevice8* device) {
    if (!device) return;
    // In Direct3D 8 an FVF code passed here selects fixed-function vertex processing, replacing a
    // vertex shader set earlier.
    device->SetVertexShader(m_header.fvf);
    device->SetStreamSource(0, m_vertexBuffer, m_header.stride);
}

void CMshMesh::Draw(IDirect3DDevice8* device) {
    if (!device || !m_vertexBuffer) return;
    Bind(device);
    for (DWORD s = 0; s < m_subsetCount; ++s) {
        PrepareSubset(device, s);
        DrawSubset(device, s);
    }
}

void CMshMesh::PrepareSubset(IDirect3DDevice8* device, DWORD i) {
    if (!device || i >= m_subsetCount) return;
    MshSubsetRecord& rec = m_subsets[i];
    device->SetTexture(0, rec.texture);
    // Meshes with vertex colours keep whatever material is set.
    if (!(m_header.fvf & D3DFVF_DIFFUSE)) device->SetMaterial(&rec.material);
    device->SetIndices(rec.indexBuffer, 0);
}

// Sets no state of its own, so CMorphMesh can issue the same strip under its own shader and
// streams.
void CMshMesh::DrawSubset(IDirect3DDevice8* device, DWORD i) {
    if (!device || i >= m_subsetCount) return;
    MshSubsetRecord& rec = m_subsets[i];
    if (!rec.indexBuffer || !m_vertexBuffer || rec.indexCount < 3) return;
    // Each index after the first two adds a triangle: 5 indices make 3.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, m_header.vertexCount, 0, rec.indexCount - 2);
}

MshSubsetRecord* CMshMesh::GetSubset(DWORD i) {
    if (i >= m_subsetCount) return nullptr;
    return &m_subsets[i];
}

// Textures are not released here, as the records hold only bare pointers to them. The count is
// reset last because the loop needs it, and a second call finds nothing left to release.
void CMshMesh::ReleaseDeviceObjects() {
    if (m_vertexBuffer) {
        m_vertexBuffer->Release();
        m_vertexBuffer = nullptr;
    }
    std::memset(&m_header, 0, sizeof(m_header));
    if (m_subsets) {
        for (DWORD s = 0; s < m_subsetCount; ++s) {
            if (m_subsets[s].indexBuffer) m_subsets[s].indexBuffer->Release();
        }
        delete[] m_subsets;
        m_subsets = nullptr;
    }
    m_subsetCount = 0;
}

void CMshMesh::Free() {
    ReleaseDeviceObjects();
    m_path[0] = 0;
    m_baseName = m_path;
}
