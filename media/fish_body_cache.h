// Loads fish bodies by file name and keeps the list of every fish's dynamic
// buffer, so that all of them can be released and re-created around a
// device reset.
#pragma once

#include "media/fish_body.h"

class CFishBodyCache {
public:
    CFishBodyCache();
    ~CFishBodyCache();

    // The prefix put before every name (the data folder + "fish\").
    void SetFolder(const char* folder);
    const char* GetFolder() const { return m_folder; }

    // The body already loaded under that name, or a new one loaded from
    // folder + name (at most 255 characters); null when it cannot be loaded.
    CFishBody* Load(IDirect3DDevice8* device, const char* name, CTextureManager* textures);
    // First body in load order whose base name equals the name exactly.
    CFishBody* Find(const char* name) const;
    DWORD GetBodyCount() const { return m_bodyCount; }
    DWORD GetBufferCount() const { return m_bufferCount; }

    // Frees and deletes every body. Registered buffers belong to their fish
    // and go through UnregisterBuffer.
    void FreeAll();
    // 1, or 0 when the list cannot grow (the buffer is then not registered).
    int RegisterBuffer(CDynamicVertexBuffer* buffer);
    // Takes the buffer off the list (when it is there) and deletes it.
    void UnregisterBuffer(CDynamicVertexBuffer* buffer);

    // Every body's index buffer, then every registered buffer, released.
    void ReleaseDeviceObjects();
    // The same re-created; 1, or 0 at the first failure. The texture manager
    // is not needed: bodies hold handles, which survive the reset.
    int RestoreDeviceObjects(IDirect3DDevice8* device, CTextureManager* textures);

private:
    CFishBodyCache(const CFishBodyCache&) = delete;
    CFishBodyCache& operator=(const CFishBodyCache&) = delete;

    char m_folder[260];
    CFishBody** m_bodies;
    DWORD m_bodyCount;
    DWORD m_bodyCapacity;
    CDynamicVertexBuffer** m_buffers;
    DWORD m_bufferCount;
    DWORD m_bufferCapacity;
};
