/*
 * Keeps a circular list of vertex buffer records in which the manager itself is the head, so a
 * list whose next is the manager is empty. Around a device reset, ReleaseAll empties the slots and
 * RestoreAll refills them from the stored parameters. The contents are not kept, so holders must
 * fill their buffers again.
 */
#include "media/vertex_buffer_manager.h"

#include <new>

VertexBufferRecord g_emptyVertexBuffer = {nullptr, 0, 0, 0, 0, nullptr};

CVertexBufferManager::CVertexBufferManager() {
    buffer = nullptr;
    length = 0;
    usage = 0;
    fvf = 0;
    pool = 0;
    next = this;
}

CVertexBufferManager::~CVertexBufferManager() { FreeAll(); }

IDirect3DVertexBuffer8** CVertexBufferManager::Create(IDirect3DDevice8* device, UINT bytes, DWORD usageFlags,
                                                      DWORD vertexFormat, D3DPOOL memoryPool) {
    // Failures share one empty slot and add no record, so RestoreAll does not try them again.
    if (!device) return &g_emptyVertexBuffer.buffer;
    VertexBufferRecord* record = new (std::nothrow) VertexBufferRecord;
    if (!record) return &g_emptyVertexBuffer.buffer;
    record->buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(bytes, usageFlags, vertexFormat, memoryPool, &record->buffer)) ||
        !record->buffer) {
        delete record;
        return &g_emptyVertexBuffer.buffer;
    }
    record->length = bytes;
    record->usage = usageFlags;
    record->fvf = vertexFormat;
    record->pool = (DWORD)memoryPool;
    record->next = next;
    next = record;
    return &record->buffer;
}

IDirect3DVertexBuffer8* CVertexBufferManager::CreateBuffer(IDirect3DDevice8* device, UINT bytes, DWORD usageFlags,
                                                           DWORD vertexFormat, D3DPOOL memoryPool) {
    return *Create(device, bytes, usageFlags, vertexFormat, memoryPool);
}

void CVertexBufferManager::Remove(IDirect3DVertexBuffer8* target) {
    // Slots emptied by ReleaseAll hold null, so a null target would otherwise match one of them
    // and call Release through it.
    if (!target) return;
    // Starting from the head lets the newest record be unlinked like any other.
    VertexBufferRecord* previous = this;
    for (VertexBufferRecord* r = next; r != this; previous = r, r = r->next) {
        if (r->buffer == target) {
            r->buffer->Release();
            previous->next = r->next;
            delete r;
            return;
        }
    }
}

void CVertexBufferManager::ReleaseAll() {
    for (VertexBufferRecord* r = next; r != this; r = r->next) {
        if (r->buffer) {
            r->buffer->Release();
            r->buffer = nullptr;
        }
    }
}

int CVertexBufferManager::RestoreAll(IDirect3DDevice8* device) {
    for (VertexBufferRecord* r = next; r != this; r = r->next) {
        // A restore without a release first must not leak the old buffer.
        if (r->buffer) {
            r->buffer->Release();
            r->buffer = nullptr;
        }
        // With an empty list this is not reached, and the result is 1 even for a null device.
        if (!device) return 0;
        if (FAILED(device->CreateVertexBuffer(r->length, r->usage, r->fvf, (D3DPOOL)r->pool, &r->buffer)) ||
            !r->buffer) {
            r->buffer = nullptr;
            return 0;
        }
    }
    return 1;
}

void CVertexBufferManager::FreeAll() {
    VertexBufferRecord* r = next;
    while (r != this) {
        // The link is read before the record that holds it is deleted.
        VertexBufferRecord* after = r->next;
        if (r->buffer) r->buffer->Release();
        delete r;
        r = after;
    }
    // Closing the ring again leaves a usable empty manager, so the destructor can run FreeAll a
    // second time.
    next = this;
}
