// An ID3DXMesh read from a DirectX .x file with its materials and textures.
// The collision meshes read their triangles out of it and free it again.
#pragma once

#include "platform/d3dx8.h"

class CTextureManager;

class CXMesh {
public:
    CXMesh();
    ~CXMesh();

    // A system-memory mesh from the file; textures from the manager (null
    // without one). Frees what was loaded before. 1 / 0.
    int Load(IDirect3DDevice8* device, const char* path, CTextureManager* textures, UINT mipLevels);
    // The same with a managed mesh from folder + file name, keeping the path
    // and the file name.
    int LoadManaged(IDirect3DDevice8* device, const char* folder, const char* fileName, CTextureManager* textures,
                    UINT mipLevels);
    void Free();

    ID3DXMesh* GetMesh() const { return m_mesh; }
    DWORD GetMaterialCount() const { return m_materialCount; }
    const D3DMATERIAL8* GetMaterial(DWORD i) const { return i < m_materialCount ? &m_materials[i] : nullptr; }
    IDirect3DTexture8* GetTexture(DWORD i) const { return i < m_materialCount ? m_textures[i] : nullptr; }
    DWORD GetAttributeCount() const { return m_attributeCount; }
    const D3DXATTRIBUTERANGE* GetAttributeTable() const { return m_attributes; }
    DWORD GetStride() const { return m_stride; }
    DWORD GetFVF() const { return m_fvf; }
    const char* GetPath() const { return m_path; }
    const char* GetName() const { return m_name; }

    // Material, texture and ID3DXMesh::DrawSubset of every attribute range.
    void DrawAll(IDirect3DDevice8* device);
    // The same for attribute range i.
    void DrawSubset(IDirect3DDevice8* device, DWORD i);
    // Keeps and binds the mesh's vertex and index buffers and its FVF.
    int BindRange(IDirect3DDevice8* device);
    // Attribute range i as an indexed triangle list from the bound buffers.
    void DrawRange(IDirect3DDevice8* device, DWORD i);
    void ReleaseBuffers();
    // Every vertex position times the factor.
    void ScaleVertices(float factor);
    // Replaces material i.
    void SetMaterial(DWORD i, const D3DMATERIAL8* material);

private:
    CXMesh(const CXMesh&) = delete;
    CXMesh& operator=(const CXMesh&) = delete;

    int LoadWithOptions(IDirect3DDevice8* device, const char* path, DWORD options, CTextureManager* textures,
                        UINT mipLevels);
    void SetRangeState(IDirect3DDevice8* device, DWORD attribId);

    char m_path[260];
    char m_name[130];
    ID3DXMesh* m_mesh;
    D3DMATERIAL8* m_materials;
    DWORD m_materialCount;
    IDirect3DTexture8** m_textures;
    D3DXATTRIBUTERANGE* m_attributes;
    DWORD m_attributeCount;
    DWORD m_stride;
    DWORD m_fvf;
    IDirect3DVertexBuffer8* m_vertexBuffer;
    IDirect3DIndexBuffer8* m_indexBuffer;
};
