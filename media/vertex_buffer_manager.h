// Creates the vertex buffers of the tank's environment objects and keeps their
// parameters, so that every buffer can be released when the device is lost and
// created again afterwards. A buffer handle points to the record's buffer slot,
// whose address stays fixed for the life of the manager: holders read the
// buffer through it each time they fill or draw.
#pragma once

#include "platform/d3d8.h"

struct VertexBufferRecord {
    IDirect3DVertexBuffer8* buffer;  // null while the device is lost or after a failed re-creation
    DWORD length;
    DWORD usage;
    DWORD fvf;
    DWORD pool;
    VertexBufferRecord* next;
};

// The handle of every creation that failed; its buffer is always null.
extern VertexBufferRecord g_emptyVertexBuffer;

// The manager is the head of a circular list of its records, newest first.
class CVertexBufferManager : private VertexBufferRecord {
public:
    CVertexBufferManager();
    ~CVertexBufferManager();

    // A handle (never null): &record->buffer, or &g_emptyVertexBuffer.buffer
    // when the buffer could not be made.
    IDirect3DVertexBuffer8** Create(IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    // Create, then the buffer the slot holds (null on failure).
    IDirect3DVertexBuffer8* CreateBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    // Releases that buffer and forgets its record; an unknown buffer changes nothing.
    void Remove(IDirect3DVertexBuffer8* buffer);
    // Device lost: every buffer released, slots cleared, records kept.
    void ReleaseAll();
    // Every record's buffer made again (empty) into its slot; 1, or 0 at the
    // first failure (that slot and the older ones stay null).
    int RestoreAll(IDirect3DDevice8* device);
    // Releases every buffer and frees every record; handles dangle afterwards.
    void FreeAll();

private:
    CVertexBufferManager(const CVertexBufferManager&) = delete;
    CVertexBufferManager& operator=(const CVertexBufferManager&) = delete;
};
