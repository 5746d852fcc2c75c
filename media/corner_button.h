// The large button in a bottom corner of the settings screen, shown instead of
// the menu bar before the first game: a face that fades in and changes colour
// when hovered, and a glow that pulses while the pointer is over it.
#pragma once

#include "media/screen_rect.h"
#include "media/sprite.h"

class CSoundSet;

class CCornerButton {
public:
    CCornerButton();

    // colors[0]: face; colors[1]: hovered face and glow. The hit area is the
    // bottom-left 160 x 70 when the face's screen x is below 320, else the
    // bottom-right one.
    void Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& faceLayout,
              const SpriteLayoutRecord& glowLayout, const DWORD colors[2]);
    void Update(DWORD now);
    // The caller sets vertex format and texture.
    void Draw(IDirect3DDevice8* device);
    // Returns the new hovered flag; plays Hover on entering.
    int Hover(float x, float y, CSoundSet* sound, DWORD now);
    // Returns whether the point is inside; plays Decide for every press inside.
    int Click(float x, float y, CSoundSet* sound, DWORD now);
    void Show(DWORD now);
    int IsEnabled() const { return enabled; }
    void SetEnabled(int flag) { enabled = flag; }

    CFadeSprite face;
    CFadeSprite glow;
    CScreenRect area;
    DWORD colors[2];
    int hovered;
    int changed;
    int enabled;

private:
    void TestPoint(float x, float y, int* inside);
    void ShowHoverChange(CSoundSet* sound, DWORD now, int withSound);
};
