/*
 * Loads a .x mesh through D3DX, keeps one material and one texture pointer per material slot, and
 * draws the result by attribute range. Both loaders go through LoadWithOptions, which frees the
 * old contents, copies the materials, sorts the faces by attribute and reads the attribute table
 * that the drawing methods index. DrawAll and DrawSubset leave the buffers to D3DX, while
 * DrawRange needs a successful BindRange before it. Free drops the mesh data and also cleans up
 * after a load that fails halfway.
 */
#include "media/x_mesh.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "media/load_report.h"
#include "media/texture_manager.h"

CXMesh::CXMesh()
    : m_mesh(nullptr),
      m_materials(nullptr),
      m_materialCount(0),
      m_textures(nullptr),
      m_attributes(nullptr),
      m_attributeCount(0),
      m_stride(0),
      m_fvf(0),
      m_vertexBuffer(nullptr),
      m_indexBuffer(nullptr) {
    m_path[0] = 0;
    m_name[0] = 0;
}

CXMesh::~CXMesh() { Free(); }

int CXMesh::Load(IDirect3DDevice8* device, const char* path, CTextureManager* textures, UINT mipLevels) {
    return LoadWithOptions(device, path, D3DXMESH_SYSTEMMEM, textures, mipLevels);
}

int CXMesh::LoadManaged(IDirect3DDevice8* device, const char* folder, const char* fileName,
                        CTextureManager* textures, UINT mipLevels) {
    // Runs before the argument checks, so a call with null names unloads the old mesh too.
    Free();
    if (!folder || !fileName) return 0;
    char path[260];
    int length = std::snprintf(path, sizeof(path), "%s%s", folder, fileName);
    // snprintf returns the length the whole path would need, so a truncated path is caught here as
    // well. The file name must leave room for its terminator in m_name: 129 characters fit, 130 do
    // not.
    if (length < 0 || length > 255 || std::strlen(fileName) >= sizeof(m_name)) return 0;
    if (!LoadWithOptions(device, path, D3DXMESH_MANAGED, textures, mipLevels)) return 0;
    std::memcpy(m_path, path, (size_t)length + 1);
    std::snprintf(m_name, sizeof(m_name), "%s", fileName);
    return 1;
}

int CXMesh::LoadWithOptions(IDirect3DDevice8* device, const char* path, DWORD options, CTextureManager* textures,
                            UINT mipLevels) {
    Free();
    if (!path || !device) return 0;
    char copy[260];
    int length = std::snprintf(copy, sizeof(copy), "%s", path);
    if (length < 0 || length > 255) return 0;

    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    if (FAILED(D3DXLoadMeshFromX(copy, options, device, &adjacency, &materials, &materialCount, &m_mesh)) ||
        !m_mesh) {
        ReportLoadFailure(path, "missing, unreadable or damaged .x mesh");
        m_mesh = nullptr;
        if (adjacency) adjacency->Release();
        if (materials) materials->Release();
        return 0;
    }

    // The material buffer must hold as many records as the count says.
    if (materialCount > 0 &&
        (!materials || materials->GetBufferSize() / sizeof(D3DXMATERIAL) < materialCount)) {
        // The mesh still loads without its materials; its ranges are then drawn with no texture.
        materialCount = 0;
    }
    bool ok = true;
    if (materialCount > 0) {
        m_materials = new (std::nothrow) D3DMATERIAL8[materialCount];
        m_textures = new (std::nothrow) IDirect3DTexture8*[materialCount];
        ok = m_materials && m_textures;
    }
    if (ok) {
        const D3DXMATERIAL* source = materialCount ? (const D3DXMATERIAL*)materials->GetBufferPointer() : nullptr;
        for (DWORD i = 0; i < materialCount; ++i) {
            D3DMATERIAL8 m = source[i].MatD3D;
            // Ambient light tints the mesh with its diffuse colour, and the file's specular values
            // are dropped.
            m.Ambient = m.Diffuse;
            m.Specular.r = m.Specular.g = m.Specular.b = m.Specular.a = 0.0f;
            m.Power = 0.0f;
            m_materials[i] = m;
            // Free deletes the array of these pointers but releases no texture, so the textures
            // must stay alive by other means while the mesh is drawn.
            m_textures[i] = textures ? textures->GetRawTexture(device, source[i].pTextureFilename, mipLevels) : nullptr;
        }
        // Set once both arrays are filled, because the accessors check an index against this count
        // alone.
        m_materialCount = materialCount;
    }

    DWORD faces = m_mesh->GetNumFaces();
    // Adjacency takes three DWORDs per face, so 100 faces need 1200 bytes. With a shorter buffer
    // the mesh is kept in file order instead of being optimized.
    if (ok && adjacency && faces > 0 && adjacency->GetBufferSize() / (3 * sizeof(DWORD)) >= faces) {
        DWORD* scratch = new (std::nothrow) DWORD[3 * (size_t)faces];
        if (scratch) {
            m_mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_STRIPREORDER,
                                    (const DWORD*)adjacency->GetBufferPointer(), scratch, nullptr, nullptr);
            delete[] scratch;
        } else {
            ok = false;
        }
    }
    if (adjacency) adjacency->Release();
    if (materials) materials->Release();
    if (!ok) {
        ReportLoadFailure(path, "material list does not match the mesh");
        Free();
        return 0;
    }

    DWORD count = 0;
    // The first call only asks for the number of ranges, the second fills the array. A mesh
    // without a table still loads, but DrawAll then draws nothing.
    if (SUCCEEDED(m_mesh->GetAttributeTable(nullptr, &count)) && count > 0) {
        m_attributes = new (std::nothrow) D3DXATTRIBUTERANGE[count];
        if (!m_attributes) {
            Free();
            return 0;
        }
        DWORD got = count;
        if (FAILED(m_mesh->GetAttributeTable(m_attributes, &got)) || got > count) got = 0;
        m_attributeCount = got;
    }
    m_fvf = m_mesh->GetFVF();
    m_stride = D3DXGetFVFVertexSize(m_fvf);
    return 1;
}

void CXMesh::Free() {
    // Each pointer is nulled after its release, so Free can run repeatedly and on a partly filled
    // object.
    ReleaseBuffers();
    delete[] m_attributes;
    m_attributes = nullptr;
    m_attributeCount = 0;
    delete[] m_materials;
    m_materials = nullptr;
    delete[] m_textures;
    m_textures = nullptr;
    m_materialCount = 0;
    if (m_mesh) {
        m_mesh->Release();
        m_mesh = nullptr;
    }
    m_stride = 0;
    m_fvf = 0;
}

void CXMesh::SetRangeState(IDirect3DDevice8* device, DWORD attribId) {
    // The attribute id doubles as the material index. With 3 materials, id 3 clears texture stage
    // 0 and leaves the device's current material in place.
    if (attribId < m_materialCount) {
        device->SetMaterial(&m_materials[attribId]);
        device->SetTexture(0, m_textures[attribId]);
    } else {
        device->SetTexture(0, nullptr);
    }
}

void CXMesh::DrawAll(IDirect3DDevice8* device) {
    for (DWORD i = 0; i < m_attributeCount; ++i) DrawSubset(device, i);
}

void CXMesh::DrawSubset(IDirect3DDevice8* device, DWORD i) {
    if (!device || !m_mesh || i >= m_attributeCount) return;
    // i is a position in the table, not an id: if the table holds ids 0 and 2, i = 1 draws id 2.
    DWORD id = m_attributes[i].AttribId;
    SetRangeState(device, id);
    m_mesh->DrawSubset(id);
}

int CXMesh::BindRange(IDirect3DDevice8* device) {
    if (!device || !m_mesh) return 0;
    // The mesh hands out a new reference for each buffer, so the ones from an earlier BindRange
    // are given back first.
    ReleaseBuffers();
    if (FAILED(m_mesh->GetVertexBuffer(&m_vertexBuffer)) || FAILED(m_mesh->GetIndexBuffer(&m_indexBuffer)) ||
        !m_vertexBuffer || !m_indexBuffer) {
        ReleaseBuffers();
        return 0;
    }
    device->SetVertexShader(m_fvf);
    device->SetStreamSource(0, m_vertexBuffer, m_stride);
    device->SetIndices(m_indexBuffer, 0);
    return 1;
}

void CXMesh::DrawRange(IDirect3DDevice8* device, DWORD i) {
    if (!device || !m_vertexBuffer || !m_indexBuffer || i >= m_attributeCount) return;
    const D3DXATTRIBUTERANGE& r = m_attributes[i];
    if (r.FaceCount == 0) return;
    SetRangeState(device, r.AttribId);
    // FaceStart counts triangles while the call wants an index position: face 10 starts at index
    // 30. The buffers are not bound again here, so another stream or index source set since
    // BindRange would be used instead.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, r.VertexStart, r.VertexCount, r.FaceStart * 3, r.FaceCount);
}

void CXMesh::ReleaseBuffers() {
    if (m_vertexBuffer) {
        m_vertexBuffer->Release();
        m_vertexBuffer = nullptr;
    }
    if (m_indexBuffer) {
        m_indexBuffer->Release();
        m_indexBuffer = nullptr;
    }
}

void CXMesh::ScaleVertices(float factor) {
    // An FVF vertex begins with its position, three floats in 12 bytes, so the loop can step by
    // the stride and touch only those. Calls accumulate: 2 followed by 0.5 restores the size.
    if (!m_mesh || (m_fvf & D3DFVF_POSITION_MASK) == 0 || m_stride < 12) return;
    BYTE* data = nullptr;
    if (FAILED(m_mesh->LockVertexBuffer(0, &data)) || !data) return;
    DWORD count = m_mesh->GetNumVertices();
    for (DWORD v = 0; v < count; ++v) {
        float* p = (float*)(data + (size_t)v * m_stride);
        p[0] *= factor;
        p[1] *= factor;
        p[2] *= factor;
    }
    m_mesh->UnlockVertexBuffer();
}

void CXMesh::SetMaterial(DWORD i, const D3DMATERIAL8* material) {
    if (i < m_materialCount && material) m_materials[i] = *material;
}
