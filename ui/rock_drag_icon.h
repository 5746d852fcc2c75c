// The rock pieces of the tank setup screen: in the tray, following the
// pointer while dragged, and standing in the rock slots. Each is a frame panel
// that fades in behind the piece while the pointer is over it, with the
// picture of the rock on top. Kind 0 is the large piece (198 x 80 units, as
// wide as the three slots together), kinds 1 and 2 the small ones (66 x 80).
// A disabled piece shows a grey frame and a black silhouette and refuses.
#pragma once

#include "media/screen_vertex.h"
#include "media/sprite.h"
#include "media/texture_manager.h"

class CSoundSet;

constexpr int kRockKindCount = 3;

// Picture of each rock kind ("lb_1.dds" .. "lb_3.dds" from the tank's texture
// manager); they point at the empty slot until LoadRockIconTextures.
extern TextureHandle g_rockIconTextures[kRockKindCount];
// Piece size per kind in 640x480 units.
extern const float g_rockIconSizes[kRockKindCount][2];

// Points the manager at dataFolder + "rock\" and takes the three pictures.
// 0 when a handle is null or the folder does not fit. A picture that cannot
// be loaded leaves an empty slot: the piece is then drawn in its colour.
int LoadRockIconTextures(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* manager);

// The picture of one piece: a textured strip of four vertices.
class CRockIconQuad {
public:
    CRockIconQuad();

    // Lays the picture out at (x, y) in 640x480 units.
    void Build(float screenWidth, float screenHeight, float x, float y, float z, int kind);
    // Binds the kind's picture; the caller sets the vertex format.
    void Draw(IDirect3DDevice8* device);
    // Top-left corner in screen pixels.
    void MoveTo(float x, float y);
    void SetColor(DWORD color);
    // In 640x480 units, whatever the screen size.
    void GetSize(float* w, float* h) const;
    int GetKind() const { return kind; }

    int kind;
    float corners[4][2];  // offsets from the position: TL, TR, BL, BR
    ScreenVertex vertices[4];
    float size[2];
    float position[2];  // screen pixels
    float depth;
};

class CRockDragIcon : public CFadeSprite {
public:
    CRockDragIcon();

    // Position in 640x480 units. The frame starts transparent; the piece
    // starts enabled. May be called again with another place or kind.
    void Init(float screenWidth, float screenHeight, float x, float y, float z, int kind);
    // The frame's fade.
    void Update(DWORD now) override;
    // Frame untextured, then the picture with its own texture.
    void Draw(IDirect3DDevice8* device);
    // Pointer positions in client pixels.
    void BeginDrag(float x, float y);
    void EndDrag();
    void DragTo(float x, float y);
    // Both edges included. A disabled piece plays Refuse and reports no hit.
    bool HitTest(float x, float y, CSoundSet* sound);
    void SetEnabled(int flag);
    // Frame fade in (full after 500 ms) and out.
    void Show(DWORD now);
    void Hide(DWORD now);
    void GetPosition(float* x, float* y, float* z) const;
    // Screen pixels.
    void GetSize(float* w, float* h) const;
    int GetKind() const { return icon.GetKind(); }
    int IsEnabled() const { return enabled; }

    CRockIconQuad icon;
    float pieceSize[2];   // screen pixels
    float grabOffset[2];  // pointer minus piece position while dragged
    float piecePosition[3];
    int enabled;
};
