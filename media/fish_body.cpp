/*
 * A fish body keeps one undeformed reference pose in system memory, and poses of it are computed
 * on the CPU into separate vertex buffers. Load reads the file, has ParseFhImage check every count
 * and index, and then copies the data out through the view without checking again.
 * CreateDynamicBuffer hands out a buffer that starts in the reference pose, and Deform rewrites
 * that buffer's system copy bone by bone and uploads it. To draw, Bind must come first, since it
 * sets the shared index buffer, material and texture that the buffer's own Draw relies on. Device
 * buffers can be released and restored alone because the system copies stay.
 */
#include "media/fish_body.h"

#include <cmath>
#include <cstring>
#include <new>

#include "media/load_report.h"
#include "media/msh_mesh.h"

// ---------------------------------------------------------------------------
// CDynamicVertexBuffer

CDynamicVertexBuffer::CDynamicVertexBuffer()
    : m_buffer(nullptr), m_vertexCount(0), m_indexCount(0), m_byteSize(0), m_vertices(nullptr) {}

CDynamicVertexBuffer::~CDynamicVertexBuffer() { Free(); }

int CDynamicVertexBuffer::Create(IDirect3DDevice8* device, DWORD vertexCount, DWORD indexCount) {
    Free();
    // The division keeps vertexCount * MESHVERTEX_STRIDE within a DWORD, so the byte size cannot
    // wrap to a small buffer.
    if (!device || vertexCount == 0 || vertexCount > 0xFFFFFFFFu / MESHVERTEX_STRIDE) return 0;
    MeshVertex* copy = new (std::nothrow) MeshVertex[vertexCount];
    if (!copy) return 0;
    IDirect3DVertexBuffer8* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(vertexCount * MESHVERTEX_STRIDE, D3DUSAGE_WRITEONLY, MESHVERTEX_FVF,
                                          D3DPOOL_MANAGED, &buffer)) ||
        !buffer) {
        delete[] copy;
        return 0;
    }
    // Members are set only once both allocations have succeeded, so a failed Create leaves the
    // object empty. The zeroing gives an Upload before the first fill defined contents.
    std::memset(copy, 0, sizeof(MeshVertex) * vertexCount);
    m_buffer = buffer;
    m_vertices = copy;
    m_vertexCount = vertexCount;
    m_indexCount = indexCount;
    m_byteSize = vertexCount * MESHVERTEX_STRIDE;
    return 1;
}

// Sends the whole system copy as it is, so the layout of MeshVertex must match MESHVERTEX_STRIDE
// and the vertex format. If the lock fails, the device buffer keeps its former contents and the
// copy is still intact for the next call.
void CDynamicVertexBuffer::Upload() {
    if (!m_buffer || !m_vertices) return;
    BYTE* data = nullptr;
    if (FAILED(m_buffer->Lock(0, 0, &data, 0)) || !data) return;
    std::memcpy(data, m_vertices, m_byteSize);
    m_buffer->Unlock();
}

void CDynamicVertexBuffer::Draw(IDirect3DDevice8* device) {
    if (!device || !m_buffer || m_indexCount < 3) return;
    device->SetStreamSource(0, m_buffer, MESHVERTEX_STRIDE);
    // A strip of n indices holds n - 2 triangles, so 10 indices give 8; fewer than 3 would make
    // the unsigned count wrap, hence the test above.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, m_vertexCount, 0, m_indexCount - 2);
}

// Drops only the device buffer. The system copy and the counts stay, because Restore rebuilds from
// them; Free is what gives up everything.
void CDynamicVertexBuffer::Release() {
    if (m_buffer) {
        m_buffer->Release();
        m_buffer = nullptr;
    }
}

int CDynamicVertexBuffer::Restore(IDirect3DDevice8* device) {
    Release();
    if (!device || !m_vertices || m_vertexCount == 0) return 0;
    if (FAILED(device->CreateVertexBuffer(m_byteSize, D3DUSAGE_WRITEONLY, MESHVERTEX_FVF, D3DPOOL_MANAGED,
                                          &m_buffer)) ||
        !m_buffer) {
        m_buffer = nullptr;
        return 0;
    }
    // The copy still holds the last pose, so the buffer is never drawn empty.
    Upload();
    return 1;
}

void CDynamicVertexBuffer::Free() {
    Release();
    delete[] m_vertices;
    m_vertices = nullptr;
    m_vertexCount = 0;
    m_indexCount = 0;
    m_byteSize = 0;
}

// Only for objects made with new, as CreateDynamicBuffer makes them; the pointer is invalid
// afterwards.
void CDynamicVertexBuffer::Delete() {
    Free();
    delete this;
}

// ---------------------------------------------------------------------------
// .fh image

bool ParseFhImage(const BYTE* data, size_t size, FhImageView* out) {
    if (!data || !out) return false;
    size_t at = 0;
    // Since at never passes size, the subtraction cannot wrap. Callers widen their products to 64
    // bits: 0x80000001 indices of 2 bytes are 0x100000002 bytes here, but would look like 2 in 32
    // bits.
    auto need = [&](unsigned long long bytes) { return bytes <= size - at; };

    if (!need(4)) return false;
    DWORD n = ReadFileU32(data + at);
    at += 4;
    if (n == 0 || !need((unsigned long long)n * MESHVERTEX_STRIDE)) return false;
    const BYTE* vertices = data + at;
    if (!VertexGeometryFinite(vertices, n, MESHVERTEX_STRIDE, MESHVERTEX_FVF)) return false;
    at += (size_t)n * MESHVERTEX_STRIDE;

    if (!need(4)) return false;
    DWORD m = ReadFileU32(data + at);
    at += 4;
    if (m < 3 || !need((unsigned long long)m * 2)) return false;
    const BYTE* indices = data + at;
    // The indices reach the device unchecked later, so each must name an existing vertex: with n =
    // 100, 0 to 99 pass and 100 rejects the file.
    for (DWORD k = 0; k < m; ++k) {
        if (ReadFileU16(indices + 2 * k) >= n) return false;
    }
    at += (size_t)m * 2;

    if (!need(FH_MATERIAL_RECORD_SIZE)) return false;
    const BYTE* material = data + at;
    // Load copies this field whole and uses it as a C string, so a terminator must lie inside it.
    if (!std::memchr(material + MSH_MATERIAL_SIZE + 4, 0, MSH_TEXTURE_NAME_SIZE)) return false;
    at += FH_MATERIAL_RECORD_SIZE;

    if (!need(4)) return false;
    DWORD b = ReadFileU32(data + at);
    at += 4;
    // A chain needs two bones at least: the bone vectors run between neighbours.
    if (b < 2 || !need((unsigned long long)b * FH_BONE_RECORD_SIZE)) return false;
    const BYTE* bones = data + at;
    // The slice bounds and the reference matrix place the body's vertices.
    for (size_t f = 0; f < (size_t)b * FH_BONE_RECORD_SIZE / 4; ++f) {
        // Words 0 to 17 of a record are the two slice bounds and the 16 matrix elements; byte 72,
        // word 18, is where the unused words begin.
        if (f % (FH_BONE_RECORD_SIZE / 4) >= 18) continue;  // the unused words and the list count
        if (!std::isfinite(ReadFileF32(bones + 4 * f))) return false;
    }
    at += (size_t)b * FH_BONE_RECORD_SIZE;

    const BYTE* lists = data + at;
    // The lists are packed one after another without offsets, so they can only be found by adding
    // up the counts, each at byte 88 of its bone's record. A count of 0 is allowed. Deform writes
    // through these entries, which is why each is checked against n.
    for (DWORD i = 0; i < b; ++i) {
        DWORD k = ReadFileU32(bones + (size_t)i * FH_BONE_RECORD_SIZE + 88);
        if (!need((unsigned long long)k * 2)) return false;
        for (DWORD j = 0; j < k; ++j) {
            if (ReadFileU16(data + at + 2 * (size_t)j) >= n) return false;
        }
        at += (size_t)k * 2;
    }

    if (!need(FH_ATTACHMENT_COUNT * 12)) return false;
    const BYTE* attachments = data + at;
    for (DWORD f = 0; f < FH_ATTACHMENT_COUNT * 3; ++f) {
        if (!std::isfinite(ReadFileF32(attachments + 4 * f))) return false;
    }

    // The view is filled only after every check has passed, so a refused image leaves it
    // untouched. It points into data, which must outlive it. Bytes after the attachments are
    // ignored.
    out->vertexCount = n;
    out->vertices = vertices;
    out->indexCount = m;
    out->indices = indices;
    out->material = material;
    out->boneCount = b;
    out->bones = bones;
    out->boneLists = lists;
    out->attachments = attachments;
    return true;
}

// ---------------------------------------------------------------------------
// CFishBody

CFishBody::CFishBody()
    : m_device(nullptr),
      m_baseName(m_path),
      m_indexBuffer(nullptr),
      m_referenceVertices(nullptr),
      m_vertexCount(0),
      m_indices(nullptr),
      m_indexCount(0),
      m_bones(nullptr),
      m_boneCount(0),
      m_material(),
      m_texture(nullptr),
      m_referenceMatrices(nullptr),
      m_boneVectors(nullptr),
      m_boneLengths(nullptr) {
    m_path[0] = 0;
    m_textureName[0] = 0;
    // FH_NO_BONE marks a point that no bone carries; Deform then keeps it at its reference
    // position.
    for (DWORD p = 0; p < FH_ATTACHMENT_COUNT; ++p) {
        m_attachmentPoints[p] = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        m_pointBones[p] = FH_NO_BONE;
    }
}

CFishBody::~CFishBody() { Free(); }

// Needs m_indices and m_indexCount filled, and any earlier index buffer released by the caller,
// since the pointer is overwritten. On failure m_indexBuffer is null.
int CFishBody::CreateIndexBuffer(IDirect3DDevice8* device) {
    if (FAILED(device->CreateIndexBuffer(2 * m_indexCount, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &m_indexBuffer)) ||
        !m_indexBuffer) {
        m_indexBuffer = nullptr;
        return 0;
    }
    BYTE* data = nullptr;
    if (FAILED(m_indexBuffer->Lock(0, 0, &data, 0)) || !data) {
        m_indexBuffer->Release();
        m_indexBuffer = nullptr;
        return 0;
    }
    std::memcpy(data, m_indices, 2 * (size_t)m_indexCount);
    m_indexBuffer->Unlock();
    return 1;
}

// Reads field by field at fixed offsets, so the file format does not depend on how the struct is
// laid out.
static void ReadVertex(const BYTE* p, MeshVertex* v) {
    v->x = ReadFileF32(p + 0);
    v->y = ReadFileF32(p + 4);
    v->z = ReadFileF32(p + 8);
    v->nx = ReadFileF32(p + 12);
    v->ny = ReadFileF32(p + 16);
    v->nz = ReadFileF32(p + 20);
    v->u = ReadFileF32(p + 24);
    v->v = ReadFileF32(p + 28);
}

// Replaces whatever the body held. A null argument or an overlong path returns before Free and
// keeps the old contents; any later failure leaves the body empty.
int CFishBody::Load(IDirect3DDevice8* device, const char* path, CTextureManager* textures) {
    if (!device || !path) return 0;
    size_t pathLength = std::strlen(path);
    if (pathLength > 255) {
        ReportLoadFailure(path, "path too long");
        return 0;
    }
    Free();

    BYTE* image = nullptr;
    size_t size = 0;
    if (!ReadMeshFileImage(path, &image, &size)) {
        ReportLoadFailure(path, "missing or unreadable");
        return 0;
    }
    FhImageView view;
    if (!ParseFhImage(image, size, &view)) {
        ReportLoadFailure(path, "damaged fish body (a count, size, index or value past what the file holds)");
        delete[] image;
        return 0;
    }

    const DWORD n = view.vertexCount, m = view.indexCount, b = view.boneCount;
    m_referenceVertices = new (std::nothrow) MeshVertex[n];
    m_indices = new (std::nothrow) WORD[m];
    m_bones = new (std::nothrow) FhBoneRecord[b];
    m_referenceMatrices = new (std::nothrow) D3DXMATRIX[b];
    m_boneVectors = new (std::nothrow) D3DXVECTOR3[b];
    m_boneLengths = new (std::nothrow) float[b];
    if (!m_referenceVertices || !m_indices || !m_bones || !m_referenceMatrices || !m_boneVectors || !m_boneLengths) {
        delete[] image;
        Free();
        return 0;
    }
    // Counts follow the arrays so that Free always matches what exists.
    std::memset(m_bones, 0, sizeof(FhBoneRecord) * b);
    // Free walks the records by this count and deletes each list, so the records must be zeroed
    // before it is set: lists not yet allocated are then null.
    m_boneCount = b;
    m_vertexCount = n;
    for (DWORD i = 0; i < n; ++i) ReadVertex(view.vertices + (size_t)i * MESHVERTEX_STRIDE, &m_referenceVertices[i]);
    m_indexCount = m;
    for (DWORD k = 0; k < m; ++k) m_indices[k] = ReadFileU16(view.indices + 2 * (size_t)k);

    if (!CreateIndexBuffer(device)) {
        delete[] image;
        Free();
        return 0;
    }

    ReadFileMaterial(view.material, &m_material);
    std::memcpy(m_textureName, view.material + MSH_MATERIAL_SIZE + 4, MSH_TEXTURE_NAME_SIZE);

    const BYTE* list = view.boneLists;
    for (DWORD i = 0; i < b; ++i) {
        const BYTE* r = view.bones + (size_t)i * FH_BONE_RECORD_SIZE;
        FhBoneRecord& bone = m_bones[i];
        bone.zMax = ReadFileF32(r + 0);
        bone.zMin = ReadFileF32(r + 4);
        // Elements are stored row by row: e = 12 goes to m[3][0], the x translation, from byte 56
        // of the record.
        for (int e = 0; e < 16; ++e) bone.reference.m[e / 4][e % 4] = ReadFileF32(r + 8 + 4 * e);
        for (int e = 0; e < 3; ++e) bone.unused[e] = ReadFileF32(r + 72 + 4 * e);
        DWORD k = ReadFileU32(r + 88);
        // A bone without vertices keeps a null list and a count of 0, so Deform's vertex loop
        // skips it.
        if (k > 0) {
            bone.vertices = new (std::nothrow) WORD[k];
            if (!bone.vertices) {
                delete[] image;
                Free();
                return 0;
            }
            bone.vertexCount = k;
            for (DWORD j = 0; j < k; ++j) bone.vertices[j] = ReadFileU16(list + 2 * (size_t)j);
        }
        // Advances in the same order as the parser: after lists of 3 and 5 entries, the third
        // starts 16 bytes in.
        list += 2 * (size_t)k;
    }

    for (DWORD p = 0; p < FH_ATTACHMENT_COUNT; ++p) {
        const BYTE* a = view.attachments + 12 * p;
        m_attachmentPoints[p] = D3DXVECTOR3(ReadFileF32(a), ReadFileF32(a + 4), ReadFileF32(a + 8));
    }
    // The view's pointers die with the image, so everything needed from it must be copied by now.
    delete[] image;

    for (DWORD i = 0; i < b; ++i) {
        m_referenceMatrices[i] = m_bones[i].reference;
        m_boneVectors[i] = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        m_boneLengths[i] = 0.0f;
    }
    // Each vector runs from a bone's origin to the next one's. Origins at z = 0, 2 and 5 give
    // lengths 2, 3 and 0, the last bone keeping the zero set above.
    for (DWORD i = 0; i + 1 < b; ++i) {
        const D3DXMATRIX& a = m_bones[i].reference;
        const D3DXMATRIX& c = m_bones[i + 1].reference;
        m_boneVectors[i] = D3DXVECTOR3(c._41 - a._41, c._42 - a._42, c._43 - a._43);
        m_boneLengths[i] = D3DXVec3Length(&m_boneVectors[i]);
    }

    m_device = device;

    for (DWORD p = 0; p < FH_ATTACHMENT_COUNT; ++p) {
        m_pointBones[p] = FH_NO_BONE;
        float z = m_attachmentPoints[p].z;
        for (DWORD i = 0; i < b; ++i) {
            // The lower bound is excluded, so a point on the border of two slices gets one bone:
            // with slices 2 to 4 and 0 to 2, z = 2 belongs to the second. If slices overlap, the
            // first match wins.
            if (m_bones[i].zMax >= z && z > m_bones[i].zMin) {
                m_pointBones[p] = i;
                break;
            }
        }
    }

    // A missing texture does not fail the load; Bind then sets none.
    m_texture = textures ? textures->GetTexture(device, m_textureName, 1) : nullptr;

    std::memcpy(m_path, path, pathLength + 1);
    m_baseName = MeshBaseName(m_path);
    return 1;
}

// Poses are computed from the reference vertices, not from the last result, so errors do not build
// up over frames. boneMatrices must hold one matrix per bone and attachments, when given,
// FH_ATTACHMENT_COUNT.
void CFishBody::Deform(CDynamicVertexBuffer* buffer, const D3DXMATRIX* boneMatrices, D3DXMATRIX* attachments) {
    if (!buffer || !boneMatrices) return;
    MeshVertex* out = buffer->GetVertices();
    // A buffer made for another body must not be written past its end.
    if (!out || buffer->GetVertexCount() < m_vertexCount) return;

    if (attachments) {
        for (DWORD p = 0; p < FH_ATTACHMENT_COUNT; ++p) {
            if (m_pointBones[p] != FH_NO_BONE) continue;
            D3DXMatrixTranslation(&attachments[p], m_attachmentPoints[p].x, m_attachmentPoints[p].y,
                                  m_attachmentPoints[p].z);
        }
    }

    for (DWORD b = 0; b < m_boneCount; ++b) {
        const FhBoneRecord& bone = m_bones[b];
        D3DXMATRIX toOrigin, m;
        // Only the bone's reference position is undone, not its rotation. With the bone at z = 5,
        // a vertex at z = 6 becomes 1, and a bone matrix that moves by 10 along z puts it at 11.
        D3DXMatrixTranslation(&toOrigin, -bone.reference._41, -bone.reference._42, -bone.reference._43);
        D3DXMatrixMultiply(&m, &toOrigin, &boneMatrices[b]);

        // Bone matrices are rigid moves, so w stays 1: the transform is done
        // inline here, the hottest loop of a full tank. A matrix with a
        // projective part takes the general path.
        const bool affine = m._14 == 0.0f && m._24 == 0.0f && m._34 == 0.0f && m._44 == 1.0f;
        for (DWORD j = 0; j < bone.vertexCount; ++j) {
            WORD v = bone.vertices[j];
            const MeshVertex& ref = m_referenceVertices[v];
            MeshVertex& dst = out[v];
            if (affine) {
                const float x = ref.x, y = ref.y, z = ref.z, nx = ref.nx, ny = ref.ny, nz = ref.nz;
                dst.x = x * m._11 + y * m._21 + z * m._31 + m._41;
                dst.y = x * m._12 + y * m._22 + z * m._32 + m._42;
                dst.z = x * m._13 + y * m._23 + z * m._33 + m._43;
                // Normals take no translation and are not normalised again, so a scale in the bone
                // matrix would change their length.
                dst.nx = nx * m._11 + ny * m._21 + nz * m._31;
                dst.ny = nx * m._12 + ny * m._22 + nz * m._32;
                dst.nz = nx * m._13 + ny * m._23 + nz * m._33;
                dst.u = ref.u;
                dst.v = ref.v;
                continue;
            }
            // Copying the whole vertex carries u and v over; position and normal are replaced
            // below.
            dst = ref;
            D3DXVECTOR3 position(ref.x, ref.y, ref.z), normal(ref.nx, ref.ny, ref.nz), result;
            D3DXVec3TransformCoord(&result, &position, &m);
            dst.x = result.x;
            dst.y = result.y;
            dst.z = result.z;
            D3DXVec3TransformNormal(&result, &normal, &m);
            dst.nx = result.x;
            dst.ny = result.y;
            dst.nz = result.z;
        }

        if (!attachments) continue;
        for (DWORD p = 0; p < FH_ATTACHMENT_COUNT; ++p) {
            if (m_pointBones[p] != b) continue;
            D3DXVECTOR3 placed;
            D3DXVec3TransformCoord(&placed, &m_attachmentPoints[p], &m);
            D3DXMATRIX& a = attachments[p];
            // The attachment takes the bone's orientation, but m's own translation includes the
            // shift to the origin, so it is replaced by the place where the point lands.
            a = m;
            a._41 = placed.x;
            a._42 = placed.y;
            a._43 = placed.z;
            a._44 = 1.0f;
        }
    }
    // One upload after all bones, so the buffer is locked once per pose.
    buffer->Upload();
}

// The texture is read through its handle on each call, so the pointer is not cached here.
void CFishBody::Bind(IDirect3DDevice8* device) {
    if (!device) return;
    device->SetMaterial(&m_material);
    device->SetTexture(0, m_texture ? *m_texture : nullptr);
    device->SetVertexShader(MESHVERTEX_FVF);
    device->SetIndices(m_indexBuffer, 0);
}

CDynamicVertexBuffer* CFishBody::CreateDynamicBuffer() {
    // Free leaves m_device set, so the reference vertices are what tells a loaded body from an
    // emptied one. The caller owns the returned buffer.
    if (!m_device || !m_referenceVertices) return nullptr;
    CDynamicVertexBuffer* buffer = new (std::nothrow) CDynamicVertexBuffer;
    if (!buffer) return nullptr;
    if (!buffer->Create(m_device, m_vertexCount, m_indexCount)) {
        delete buffer;
        return nullptr;
    }
    // Vertices in no bone's list keep the reference pose.
    std::memcpy(buffer->GetVertices(), m_referenceVertices, sizeof(MeshVertex) * m_vertexCount);
    buffer->Upload();
    return buffer;
}

void CFishBody::ReleaseIndexBuffer() {
    if (m_indexBuffer) {
        m_indexBuffer->Release();
        m_indexBuffer = nullptr;
    }
}

// Rebuilds from the m_indices copy. Buffers handed out by CreateDynamicBuffer are not tracked here
// and need their own Restore.
int CFishBody::RestoreIndexBuffer(IDirect3DDevice8* device) {
    ReleaseIndexBuffer();
    if (!device || !m_indices || m_indexCount == 0) return 0;
    if (!CreateIndexBuffer(device)) return 0;
    m_device = device;
    return 1;
}

// Can be called repeatedly and on a half-loaded body, as Load does when an allocation fails.
void CFishBody::Free() {
    ReleaseIndexBuffer();
    if (m_bones) {
        // The lists go before the array that holds their pointers.
        for (DWORD i = 0; i < m_boneCount; ++i) delete[] m_bones[i].vertices;
    }
    delete[] m_bones;
    m_bones = nullptr;
    m_boneCount = 0;
    delete[] m_referenceVertices;
    m_referenceVertices = nullptr;
    m_vertexCount = 0;
    delete[] m_indices;
    m_indices = nullptr;
    m_indexCount = 0;
    delete[] m_referenceMatrices;
    m_referenceMatrices = nullptr;
    delete[] m_boneVectors;
    m_boneVectors = nullptr;
    delete[] m_boneLengths;
    m_boneLengths = nullptr;
    // The handle is only dropped, not released, as it came from the texture manager.
    m_texture = nullptr;
    m_textureName[0] = 0;
    for (DWORD p = 0; p < FH_ATTACHMENT_COUNT; ++p) m_pointBones[p] = FH_NO_BONE;
    m_path[0] = 0;
    m_baseName = m_path;
}

// Draws the undeformed reference pose straight from system memory, without a dynamic buffer.
// Direct3D 8 clears stream 0 and the index buffer setting after this call, so Bind is needed again
// before a buffer's Draw.
void CFishBody::DrawUP(IDirect3DDevice8* device) {
    if (!device || !m_referenceVertices || m_indexCount < 3) return;
    Bind(device);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, m_vertexCount, m_indexCount - 2, m_indices,
                                   D3DFMT_INDEX16, m_referenceVertices, MESHVERTEX_STRIDE);
}
