/*
 * Simulates ripples on a grid and shows them by shifting the texture coordinates of a flat mesh
 * over the picture. Create makes the buffers and the mesh at rest, Poke disturbs one grid point,
 * and each Step advances the wave and uploads the result for Draw. The displacement arrays belong
 * to the object rather than to the buffers, so waves survive a Release and a new Create. Step and
 * Draw do nothing without buffers.
 */
#include "ui/water_ripple_grid.h"

#include <cstring>
#include <new>

namespace {

const float kCalmStep = 1.25e-5f;
const float kMaxDisplacement = 0.03f;
const float kEdgeLow = 0.02f;  // the low edges are pinned inside the picture, not at 0
const float kWaveSpread = 0.1f;
const float kWaveRestore = 0.4f;
const float kWaveRate = 0.1f;

// Moves a displacement towards 0 by a fixed amount and stops at 0, so that small remnants die out
// instead of swinging around it.
float Calm(float value) {
    if (value > 0.0f) return value > kCalmStep ? value - kCalmStep : 0.0f;
    if (value < 0.0f) return value < -kCalmStep ? value + kCalmStep : 0.0f;
    return value;
}

float ClampDisplacement(float value) {
    if (value > kMaxDisplacement) return kMaxDisplacement;
    if (value < -kMaxDisplacement) return -kMaxDisplacement;
    return value;
}

int ClampCell(int cell) {
    if (cell >= CWaterRippleGrid::kCells) return CWaterRippleGrid::kCells - 1;
    // Step computes no motion for index 0, so a poke there would get no restoring force; it goes
    // to the first moving point instead.
    if (cell <= 0) return 1;
    return cell;
}

}  // namespace

CWaterRippleGrid::CWaterRippleGrid()
    : indexBuffer(nullptr),
      current(0),
      vertexCount(kVertexCount),
      triangleCount(kTriangleCount),
      width(0),
      height(0),
      vertices(nullptr),
      colour(0) {
    vertexBuffers[0] = vertexBuffers[1] = nullptr;
    std::memset(U, 0, sizeof(U));
    std::memset(V, 0, sizeof(V));
    std::memset(previousU, 0, sizeof(previousU));
    std::memset(previousV, 0, sizeof(previousV));
    std::memset(velocityU, 0, sizeof(velocityU));
    std::memset(velocityV, 0, sizeof(velocityV));
}

CWaterRippleGrid::~CWaterRippleGrid() { Release(); }

void CWaterRippleGrid::ReleaseBuffers() {
    for (IDirect3DVertexBuffer8*& buffer : vertexBuffers) {
        if (buffer) buffer->Release();
        buffer = nullptr;
    }
    if (indexBuffer) indexBuffer->Release();
    indexBuffer = nullptr;
}

// Pointers are cleared as they are freed, so the destructor and failure paths can call this in any
// state.
void CWaterRippleGrid::Release() {
    delete[] vertices;
    vertices = nullptr;
    ReleaseBuffers();
}

bool CWaterRippleGrid::Upload(IDirect3DVertexBuffer8* buffer) {
    BYTE* data = nullptr;
    // Locking with size 0 maps the whole buffer.
    if (FAILED(buffer->Lock(0, 0, &data, 0)) || !data) return false;
    std::memcpy(data, vertices, sizeof(ScreenVertex) * kVertexCount);
    buffer->Unlock();
    return true;
}

void CWaterRippleGrid::Create(IDirect3DDevice8* device, int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    // Creating again first frees the old resources, so a change of size leaks nothing.
    Release();
    colour = 0xffffffff;
    if (!device) return;

    const UINT vertexBytes = sizeof(ScreenVertex) * kVertexCount;
    for (IDirect3DVertexBuffer8*& buffer : vertexBuffers) {
        if (FAILED(device->CreateVertexBuffer(vertexBytes, 0, SCREEN_VERTEX_FVF, D3DPOOL_MANAGED, &buffer)) ||
            !buffer) {
            buffer = nullptr;
            // A failure at any stage frees what was already made, so the grid ends with all its
            // resources or none.
            ReleaseBuffers();
            return;
        }
    }
    if (FAILED(device->CreateIndexBuffer(sizeof(WORD) * kIndexCount, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                         D3DPOOL_MANAGED, &indexBuffer)) ||
        !indexBuffer) {
        indexBuffer = nullptr;
        ReleaseBuffers();
        return;
    }

    vertices = new (std::nothrow) ScreenVertex[kVertexCount];
    if (!vertices) {
        ReleaseBuffers();
        return;
    }
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            ScreenVertex& v = vertices[i * kColumns + j];
            // Points are stored column by column, i across and j down. Multiplying before dividing
            // puts the last point exactly on the width, even when it is no multiple of the cell
            // count.
            v.x = (float)(i * width) / (float)kCells;
            v.y = (float)(j * height) / (float)kCells;
            v.z = 0.1f;
            v.rhw = 1.0f;
            v.diffuse = colour;
            v.u = (float)i / (float)kCells;
            v.v = (float)j / (float)kCells;
        }
    }
    // Both buffers get the same mesh because current is not reset here and Draw may pick either
    // before the first Step.
    if (!Upload(vertexBuffers[0]) || !Upload(vertexBuffers[1])) {
        Release();
        return;
    }

    BYTE* data = nullptr;
    if (FAILED(indexBuffer->Lock(0, 0, &data, 0)) || !data) {
        Release();
        return;
    }
    WORD* index = reinterpret_cast<WORD*>(data);
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            // Adding 1 goes one point down and adding kColumns one point right, so the two
            // triangles of a cell share the edge from right to here + 1.
            WORD here = (WORD)(i * kColumns + j);
            WORD right = (WORD)((i + 1) * kColumns + j);
            *index++ = here;
            *index++ = right;
            *index++ = (WORD)(here + 1);
            *index++ = right;
            *index++ = (WORD)(right + 1);
            *index++ = (WORD)(here + 1);
        }
    }
    indexBuffer->Unlock();
}

void CWaterRippleGrid::Poke(int x, int y, float amount) {
    // A grid narrower than its cell count would divide by zero; one pixel per cell then.
    int cellWidth = width / kCells > 0 ? width / kCells : 1;
    int cellHeight = height / kCells > 0 ? height / kCells : 1;
    // Adding half a cell rounds to the nearest grid point: at width 640 a cell is 32 pixels, so x
    // = 100 gives 116 / 32 = 3, the point at pixel 96.
    int column = ClampCell((x + width / 40) / cellWidth);
    int row = ClampCell((y + height / 40) / cellHeight);
    // Subtracting lets several pokes before one Step add up; the limit is applied only in Step.
    U[column][row] -= amount;
    V[column][row] -= amount;
}

void CWaterRippleGrid::Step(IDirect3DDevice8*) {
    if (!HasBuffers() || !vertices) return;

    // The forces read this copy, so every point sees its neighbours as they were before the step,
    // whatever the loop order.
    std::memcpy(previousU, U, sizeof(U));
    std::memcpy(previousV, V, sizeof(V));

    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            U[i][j] = Calm(U[i][j]);
            V[i][j] = Calm(V[i][j]);
        }
    }

    // The far edge (20) moves too; its neighbours at 21 always read 0.
    for (int i = 1; i <= kCells; ++i) {
        for (int j = 1; j <= kCells; ++j) {
            // Four neighbours at 0.1 balance the point's own 0.4, so a flat area gets no push. A
            // lone -0.03 gains velocity 0.012 and moves back by 0.0012, while each neighbour gains
            // -0.003 and follows by -0.0003.
            velocityU[i][j] += kWaveSpread * (previousU[i + 1][j] + previousU[i][j + 1] + previousU[i][j - 1] +
                                              previousU[i - 1][j]) -
                               kWaveRestore * previousU[i][j];
            U[i][j] += kWaveRate * velocityU[i][j];
            velocityV[i][j] += kWaveSpread * (previousV[i + 1][j] + previousV[i][j + 1] + previousV[i][j - 1] +
                                              previousV[i - 1][j]) -
                               kWaveRestore * previousV[i][j];
            V[i][j] += kWaveRate * velocityV[i][j];
            // Only the displacement is limited, not the velocity, so a strong wave may rest at the
            // limit for some steps before it turns.
            U[i][j] = ClampDisplacement(U[i][j]);
            V[i][j] = ClampDisplacement(V[i][j]);
        }
    }

    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            ScreenVertex& v = vertices[i * kColumns + j];
            v.diffuse = colour;
            v.u = (float)i / (float)kCells + U[i][j];
            v.v = (float)j / (float)kCells + V[i][j];
            // Each edge fixes only the coordinate across it, so the picture can still slide along
            // the border while the mesh never samples beyond it there.
            if (i == 0) v.u = kEdgeLow;
            if (i == kCells) v.u = 1.0f;
            if (j == 0) v.v = kEdgeLow;
            if (j == kCells) v.v = 1.0f;
        }
    }

    // Write the buffer that was not drawn last, never the one in use.
    current = (current + 1) & 1;
    Upload(vertexBuffers[current]);
}

void CWaterRippleGrid::Draw(IDirect3DDevice8* device) {
    if (!HasBuffers()) return;
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    // Step leaves current at the buffer it wrote last, so this draws the newest state. No texture
    // is set here; the one bound by the caller is used.
    device->SetStreamSource(0, vertexBuffers[current], sizeof(ScreenVertex));
    device->SetIndices(indexBuffer, 0);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kVertexCount, 0, kTriangleCount);
}
