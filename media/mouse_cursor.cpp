/*
 * Shows the same picture as device cursor and as a textured quad. Load fetches the texture, takes
 * its top surface for the device and sets up the constant vertex fields; Follow then moves the
 * quad and Draw submits it. The object holds a reference on the surface, not on the texture.
 */
#include "media/mouse_cursor.h"

#include <cstring>

#include "platform/win32.h"

CMouseCursor::CMouseCursor() : x(0), y(0), surface(nullptr), m_emptySlot(nullptr) {
    std::memset(cornerOffsets, 0, sizeof(cornerOffsets));
    std::memset(vertices, 0, sizeof(vertices));
    screenPoint.x = 0;
    screenPoint.y = 0;
    texture = &m_emptySlot;
}

CMouseCursor::~CMouseCursor() { ReleaseSurface(); }

int CMouseCursor::Load(IDirect3DDevice8* device, int, const char* dataFolder, CTextureManager* textures) {
    textures->SetFolder(dataFolder);
    texture = textures->GetTexture(device, "cursor.tga", 1);
    // The handle points at a slot that holds the texture, so the slot's content is tested, not the
    // handle.
    if (!*texture) return 0;
    ReleaseSurface();
    // GetSurfaceLevel adds a reference, which ReleaseSurface gives back; the earlier surface is
    // released first so that its reference is not lost.
    if (FAILED((*texture)->GetSurfaceLevel(0, &surface)) || !surface) {
        surface = nullptr;
        return 0;
    }
    device->SetCursorProperties(8, 1, surface);

    // Corners relative to the mouse, in strip order. With the mouse at (100, 50) the quad spans x
    // 92 to 124 and y 49 to 81.
    const float offsets[4][2] = {{-8.0f, -1.0f}, {24.0f, -1.0f}, {-8.0f, 31.0f}, {24.0f, 31.0f}};
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        cornerOffsets[i] = D3DXVECTOR3(offsets[i][0], offsets[i][1], 0.0f);
        vertices[i].rhw = 1.0f;
        vertices[i].diffuse = 0xFFFFFFFFu;
        vertices[i].u = uv[i][0];
        vertices[i].v = uv[i][1];
    }
    PlaceVertices(x, y);
    return 1;
}

void CMouseCursor::ReleaseSurface() {
    if (surface) {
        surface->Release();
        surface = nullptr;
    }
}

void CMouseCursor::Follow(HWND window) {
    POINT point;
    // If the position cannot be read, the last x and y are used again. screenPoint keeps the
    // screen coordinates from before the conversion.
    if (GetCursorPos(&point)) {
        screenPoint = point;
        ScreenToClient(window, &point);
        x = point.x;
        y = point.y;
    }
    PlaceVertices(x, y);
}

void CMouseCursor::PlaceVertices(int px, int py) {
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = (float)px + cornerOffsets[i].x;
        vertices[i].y = (float)py + cornerOffsets[i].y;
        vertices[i].z = cornerOffsets[i].z;
    }
}

void CMouseCursor::Draw(IDirect3DDevice8* device) {
    device->SetTexture(0, *texture);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}

int CMouseCursor::Restore(IDirect3DDevice8* device, int) {
    ReleaseSurface();
    // The slot has to hold the texture again before this call. Corners and colours survive in the
    // object and need no new setup.
    if (!*texture) return 0;
    if (FAILED((*texture)->GetSurfaceLevel(0, &surface)) || !surface) {
        surface = nullptr;
        return 0;
    }
    device->SetCursorProperties(8, 1, surface);
    return 1;
}
