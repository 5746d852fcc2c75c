// The program's own mouse pointer from "cursor.tga": installed as the device
// cursor (shown in a window) and drawn as a 32 x 32 screen quad that follows
// the mouse (the only pointer on the full screen). The picture's pixel (8, 1)
// lies under the mouse, which is also the device cursor's hot spot.
#pragma once

#include "media/screen_vertex.h"
#include "media/texture_manager.h"
#include "platform/d3dx8.h"

class CMouseCursor {
public:
    CMouseCursor();
    ~CMouseCursor();
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    // Sets the manager's folder to the data folder and loads "cursor.tga";
    // 0 when the picture or its surface cannot be had.
    int Load(IDirect3DDevice8* device, int windowed, const char* dataFolder, CTextureManager* textures);
    void ReleaseSurface();
    // Mouse position in the window's client area, then PlaceVertices.
    void Follow(HWND window);
    void PlaceVertices(int x, int y);
    // The vertex format must already be 0x144.
    void Draw(IDirect3DDevice8* device);
    // After a device reset: the surface and the device cursor again.
    int Restore(IDirect3DDevice8* device, int windowed);

    D3DXVECTOR3 cornerOffsets[4];
    ScreenVertex vertices[4];
    POINT screenPoint;
    int x;
    int y;
    TextureHandle texture;
    IDirect3DSurface8* surface;

private:
    IDirect3DTexture8* m_emptySlot;  // what the handle points at until Load
};
