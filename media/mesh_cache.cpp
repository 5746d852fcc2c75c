/*
 * Keeps owned CMshMesh pointers in one array, in load order. Load asks Find first and only on a
 * miss reads the file and appends the mesh, so repeated requests share one object. The release and
 * reload calls walk the same array around a device reset.
 */
#include "media/mesh_cache.h"

#include <cstdio>
#include <cstring>
#include <new>

CMeshCache::CMeshCache() : m_meshes(nullptr), m_count(0), m_capacity(0) { m_folder[0] = 0; }

CMeshCache::~CMeshCache() {
    FreeAll();
    delete[] m_meshes;
}

void CMeshCache::SetFolder(const char* folder) {
    if (!folder) folder = "";
    std::snprintf(m_folder, sizeof(m_folder), "%s", folder);
}

CMshMesh* CMeshCache::Find(const char* name) const {
    if (!name) return nullptr;
    for (DWORD i = 0; i < m_count; ++i) {
        // The comparison minds case and the base name has no folder part, so only a bare file name
        // in the same spelling matches.
        if (std::strcmp(m_meshes[i]->GetBaseName(), name) == 0) return m_meshes[i];
    }
    return nullptr;
}

CMshMesh* CMeshCache::Load(IDirect3DDevice8* device, const char* name, CTextureManager* textures, DWORD usage) {
    if (!name) return nullptr;
    CMshMesh* found = Find(name);
    if (found) return found;

    char path[260];
    int length = std::snprintf(path, sizeof(path), "%s%s", m_folder, name);
    if (length < 0 || length > 255) return nullptr;

    // Room is made before the mesh is loaded, so the append below cannot fail. Capacity runs 16,
    // 32, 64; if the allocation fails, the old array is untouched.
    if (m_count == m_capacity) {
        DWORD capacity = m_capacity ? m_capacity * 2 : 16;
        CMshMesh** grown = new (std::nothrow) CMshMesh*[capacity];
        if (!grown) return nullptr;
        if (m_count) std::memcpy(grown, m_meshes, sizeof(CMshMesh*) * m_count);
        delete[] m_meshes;
        m_meshes = grown;
        m_capacity = capacity;
    }

    CMshMesh* mesh = new (std::nothrow) CMshMesh;
    if (!mesh) return nullptr;
    if (!mesh->Load(device, path, textures, usage)) {
        delete mesh;
        return nullptr;
    }
    m_meshes[m_count++] = mesh;
    return mesh;
}

void CMeshCache::FreeAll() {
    for (DWORD i = 0; i < m_count; ++i) {
        m_meshes[i]->Free();
        delete m_meshes[i];
    }
    m_count = 0;
}

void CMeshCache::ReleaseDeviceObjects() {
    for (DWORD i = 0; i < m_count; ++i) m_meshes[i]->ReleaseDeviceObjects();
}

int CMeshCache::ReloadAll(IDirect3DDevice8* device, CTextureManager* textures) {
    for (DWORD i = 0; i < m_count; ++i) {
        if (!m_meshes[i]->Reload(device, textures)) return 0;
    }
    return 1;
}
