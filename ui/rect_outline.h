// A one-unit-wide rectangle frame in 640x480 units: a hover frame, a
// highlight or a hit area. Drawn untextured as four quads.
#pragma once

#include "media/screen_vertex.h"

class CSoundSet;

class CRectOutline {
public:
    CRectOutline();

    // width x height is the inside of the frame; its outer box is one unit
    // larger both ways. Clears the hover flags.
    void Build(float screenWidth, float screenHeight, float width, float height, float x, float y, float z,
               DWORD color);
    // Build again with the stored values for a new screen size.
    void Rebuild(float screenWidth, float screenHeight);
    // Alpha a over vertex 0's red, green and blue, for all 16 vertices.
    void SetAlpha(BYTE a);
    // Top, bottom, left, right; the caller binds no texture.
    void Draw(IDirect3DDevice8* device);
    // Inclusive test on the outer box.
    int HitTest(float x, float y) const;
    // Updates the hover flags; Hover sound on entering. Returns hovered.
    int Hover(float x, float y, CSoundSet* sound);
    // As Hover, but plays Decide for every point inside. Returns hovered.
    int Click(float x, float y, CSoundSet* sound);
    int IsHovered() const { return hovered; }
    int HasHoverChanged() const { return hoverChanged; }

    ScreenVertex vertices[16];  // quads: top, right, bottom, left edge (TL, TR, BL, BR)
    float size[2];              // layout units
    float position[2];          // top-left corner, layout units
    float z;
    DWORD color;
    int hovered;
    int hoverChanged;

private:
    int Track(float x, float y);
};
