// The animated item of the menus and choice rows: an icon with two pictures
// that pops in by growing along one axis from its centre line (125 ms), pops
// out by shrinking (62.5 ms), and flips between its pictures by shrinking,
// swapping and growing again. Its owner drives it with Update(now).
#pragma once

#include "media/sprite.h"
#include "ui/sheet_layout.h"

// Eleven floats laying out a pop icon, in 640x480 layout units.
struct PopIconLayoutRecord {
    float firstTexelX, firstTexelY, firstTexelWidth, firstTexelHeight;      // image 0
    float secondTexelX, secondTexelY, secondTexelWidth, secondTexelHeight;  // image 1
    float screenX, screenY;  // top-left corner of both pictures
    float z;
};

enum PopIconState {
    PopIconIdle = 0,
    PopIconWaiting = 1,
    PopIconGrowing = 2,
    PopIconShrinking = 3,
};

class CPopIcon {
public:
    CPopIcon();

    // axis 0 pops horizontally, 1 vertically; base is the image Show brings
    // up. Interface sheets take a texture size of 511 x 511. The icon starts
    // hidden, idle and enabled. Returns 1.
    int Init(float screenWidth, float screenHeight, const PopIconLayoutRecord& layout, DWORD color, int axis,
             int base, float textureWidth, float textureHeight);
    void Update(DWORD now);
    void Show(DWORD now, DWORD delay);
    void Hide(DWORD now, DWORD delay);
    // Only when idle; starts at once whatever the delay.
    void Flip(DWORD now, DWORD delay);
    // The caller sets vertex format and sheet texture.
    void Draw(IDirect3DDevice8* device);
    // Both edges included, against the full-size box whatever the animation.
    int HitTest(float x, float y);

    int HasHoverChanged() const { return hoverChanged; }
    int IsAnimating() const { return state != PopIconIdle; }
    int IsFlipped() const { return shownImage != baseImage; }
    // Fraction shown along the animated axis: 0 hidden ... 1 shown.
    float GetScale() const { return scale[animatedAxis]; }
    int IsEnabled() const { return enabled; }
    void SetEnabled(int flag) { enabled = flag; }

    CSprite images[2];
    DWORD startTime;  // start of the state or of the last scale change
    DWORD delay;      // wait before a delayed show or hide
    int state;        // PopIconState
    int pendingState; // entered when the current state ends (0 none)
    int shownImage;
    int nextImage;    // shown once a flip's shrink ends
    int baseImage;
    float scale[2];   // fraction shown along x and along y
    int animatedAxis;
    int hovered;
    int hoverChanged;
    int enabled;

private:
    void ApplyScale();
};

// The pop icon layout with faces `first` and `second` of the sheet, top-left
// corner at (x, y), z 0.
PopIconLayoutRecord SheetPopIconLayout(const sheet_layout::SheetRect& first, const sheet_layout::SheetRect& second,
                                       float x, float y);
