/*
 * Keeps two growing pointer lists: bodies, which it owns and shares by base name, and the dynamic
 * buffers of the fish, which it only tracks. Load returns a listed body or reads a new one and
 * appends it. Around a device reset, ReleaseDeviceObjects must run first and RestoreDeviceObjects
 * after it; both walk the two lists, so a buffer that was not registered is missed.
 */
#include "media/fish_body_cache.h"

#include <cstdio>
#include <cstring>
#include <new>

// Makes room for one more entry, with capacities running 0, 16, 32, 64. If the allocation fails,
// the old array and its capacity stay valid.
template <typename T>
static bool GrowArray(T*** items, DWORD count, DWORD* capacity) {
    if (count < *capacity) return true;
    DWORD grown = *capacity ? *capacity * 2 : 16;
    T** bigger = new (std::nothrow) T*[grown];
    if (!bigger) return false;
    if (count) std::memcpy(bigger, *items, sizeof(T*) * count);
    delete[] *items;
    *items = bigger;
    *capacity = grown;
    return true;
}

CFishBodyCache::CFishBodyCache()
    : m_bodies(nullptr), m_bodyCount(0), m_bodyCapacity(0), m_buffers(nullptr), m_bufferCount(0),
      m_bufferCapacity(0) {
    m_folder[0] = 0;
}

CFishBodyCache::~CFishBodyCache() {
    FreeAll();
    delete[] m_bodies;
    // The buffers belong to their fish; only the list goes.
    delete[] m_buffers;
}

void CFishBodyCache::SetFolder(const char* folder) {
    std::snprintf(m_folder, sizeof(m_folder), "%s", folder ? folder : "");
}

CFishBody* CFishBodyCache::Find(const char* name) const {
    if (!name) return nullptr;
    for (DWORD i = 0; i < m_bodyCount; ++i) {
        if (std::strcmp(m_bodies[i]->GetBaseName(), name) == 0) return m_bodies[i];
    }
    return nullptr;
}

CFishBody* CFishBodyCache::Load(IDirect3DDevice8* device, const char* name, CTextureManager* textures) {
    if (!name) return nullptr;
    // On a hit, device and textures are not used.
    CFishBody* found = Find(name);
    if (found) return found;
    char path[260];
    int length = std::snprintf(path, sizeof(path), "%s%s", m_folder, name);
    // snprintf returns the length it needed, so this catches a cut-off path as well as one beyond
    // the limit in CFishBody::Load.
    if (length < 0 || length > 255) return nullptr;
    // Room is made before the file is read, so a loaded body can always be appended.
    if (!GrowArray(&m_bodies, m_bodyCount, &m_bodyCapacity)) return nullptr;
    CFishBody* body = new (std::nothrow) CFishBody;
    if (!body) return nullptr;
    if (!body->Load(device, path, textures)) {
        delete body;
        return nullptr;
    }
    m_bodies[m_bodyCount++] = body;
    return body;
}

// Pointers handed out by Load and Find are dead after this. The array and its capacity are kept
// for reuse.
void CFishBodyCache::FreeAll() {
    for (DWORD i = 0; i < m_bodyCount; ++i) {
        m_bodies[i]->Free();
        delete m_bodies[i];
    }
    m_bodyCount = 0;
}

// A buffer may be registered only once: UnregisterBuffer drops one entry and then deletes the
// object, so a second entry would dangle.
int CFishBodyCache::RegisterBuffer(CDynamicVertexBuffer* buffer) {
    if (!buffer) return 0;
    if (!GrowArray(&m_buffers, m_bufferCount, &m_bufferCapacity)) return 0;
    m_buffers[m_bufferCount++] = buffer;
    return 1;
}

void CFishBodyCache::UnregisterBuffer(CDynamicVertexBuffer* buffer) {
    if (!buffer) return;
    for (DWORD i = 0; i < m_bufferCount; ++i) {
        if (m_buffers[i] == buffer) {
            // Closes the gap and keeps the order: removing entry 2 of 5 moves two pointers down.
            std::memmove(&m_buffers[i], &m_buffers[i + 1], sizeof(CDynamicVertexBuffer*) * (m_bufferCount - i - 1));
            --m_bufferCount;
            break;
        }
    }
    buffer->Delete();
}

void CFishBodyCache::ReleaseDeviceObjects() {
    for (DWORD i = 0; i < m_bodyCount; ++i) m_bodies[i]->ReleaseIndexBuffer();
    for (DWORD i = 0; i < m_bufferCount; ++i) m_buffers[i]->Release();
}

// After a failure the objects already restored stay so. The whole call can be repeated, because
// each object releases its old buffer before making a new one.
int CFishBodyCache::RestoreDeviceObjects(IDirect3DDevice8* device, CTextureManager*) {
    for (DWORD i = 0; i < m_bodyCount; ++i) {
        if (!m_bodies[i]->RestoreIndexBuffer(device)) return 0;
    }
    for (DWORD i = 0; i < m_bufferCount; ++i) {
        if (!m_buffers[i]->Restore(device)) return 0;
    }
    return 1;
}
