// Hands out .msh meshes by file name from one folder and drives their release
// and reload around a device reset.
#pragma once

#include "media/msh_mesh.h"

class CMeshCache {
public:
    CMeshCache();
    ~CMeshCache();

    // The prefix put before every name, such as the data folder + "aqua\".
    void SetFolder(const char* folder);
    const char* GetFolder() const { return m_folder; }

    // The mesh already loaded under that name, or a new one loaded from
    // folder + name (at most 255 characters); null when it cannot be loaded.
    CMshMesh* Load(IDirect3DDevice8* device, const char* name, CTextureManager* textures, DWORD usage);
    // First mesh in load order whose base name equals the name exactly.
    CMshMesh* Find(const char* name) const;
    DWORD GetCount() const { return m_count; }

    // Frees and deletes every mesh; pointers handed out dangle afterwards.
    void FreeAll();
    void ReleaseDeviceObjects();
    // 1, or 0 at the first mesh that fails to reload.
    int ReloadAll(IDirect3DDevice8* device, CTextureManager* textures);

private:
    CMeshCache(const CMeshCache&) = delete;
    CMeshCache& operator=(const CMeshCache&) = delete;

    CMshMesh** m_meshes;
    DWORD m_count;
    DWORD m_capacity;
    char m_folder[260];
};
