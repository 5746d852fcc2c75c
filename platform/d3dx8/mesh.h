// The ID3DXMesh of the layer: device vertex and index buffers plus an
// attribute id per face.
#pragma once

#include <vector>

#include "platform/d3dx8.h"

namespace platform {
namespace d3dx {

// Creates a mesh of `faces` triangles and `vertices` vertices of the given
// FVF, with buffers from the device in the pool the options select. The
// contents are filled by the caller through the lock calls.
HRESULT CreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice8* device,
                      ID3DXMesh** mesh);

// D3DXLoadMeshFromX on .x text already in memory.
HRESULT LoadMeshFromXMemory(const void* data, size_t size, DWORD options, IDirect3DDevice8* device,
                            LPD3DXBUFFER* adjacency, LPD3DXBUFFER* materials, DWORD* materialCount,
                            LPD3DXMESH* mesh);

}  // namespace d3dx
}  // namespace platform
