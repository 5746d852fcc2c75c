// A full-screen picture seen through a rippling water surface: a 21 x 21
// screen-space grid whose texture coordinates are displaced by two small wave
// fields, one for u and one for v. Drops poke the fields; the waves spread,
// calm down and stay within a small amplitude.
#pragma once

#include "media/screen_vertex.h"

class CWaterRippleGrid {
public:
    enum {
        kColumns = 21,  // vertices per row and per column
        kCells = 20,
        kFieldSize = 22,  // one spare row and column that stay 0
        kVertexCount = kColumns * kColumns,
        kTriangleCount = kCells * kCells * 2,
        kIndexCount = kTriangleCount * 3,
    };

    CWaterRippleGrid();
    ~CWaterRippleGrid();
    CWaterRippleGrid(const CWaterRippleGrid&) = delete;
    CWaterRippleGrid& operator=(const CWaterRippleGrid&) = delete;

    // Builds the buffers for a grid of width x height pixels; replaces what an
    // earlier Create made. A buffer that cannot be made leaves the grid
    // without buffers (it then neither steps nor draws).
    void Create(IDirect3DDevice8* device, int width, int height);
    // A drop at pixel (x, y), lowering both fields at its cell.
    void Poke(int x, int y, float amount);
    // One wave step and the upload into the buffer not drawn last.
    void Step(IDirect3DDevice8* device);
    // Draws the current buffer with whatever texture the caller has set.
    void Draw(IDirect3DDevice8* device);
    // The diffuse colour written by the next Step.
    void SetVertexColor(DWORD color) { colour = color; }
    void Release();
    DWORD GetFvf() const { return SCREEN_VERTEX_FVF; }

    bool HasBuffers() const { return vertexBuffers[0] && vertexBuffers[1] && indexBuffer; }

    IDirect3DVertexBuffer8* vertexBuffers[2];
    IDirect3DIndexBuffer8* indexBuffer;
    int current;
    int vertexCount;
    int triangleCount;
    int width, height;
    ScreenVertex* vertices;  // CPU copy, kVertexCount entries; index i * 21 + j
    float U[kFieldSize][kFieldSize];  // [column][row]
    float V[kFieldSize][kFieldSize];
    float previousU[kFieldSize][kFieldSize];
    float previousV[kFieldSize][kFieldSize];
    float velocityU[kFieldSize][kFieldSize];
    float velocityV[kFieldSize][kFieldSize];
    DWORD colour;

private:
    void ReleaseBuffers();
    bool Upload(IDirect3DVertexBuffer8* buffer);
};
