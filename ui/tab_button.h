// A page tab of the settings screen: a square with a normal picture and the
// picture of an open page. It fades in when the screen opens and changes its
// picture by fading out, switching and fading in again, 300 ms each way.
#pragma once

#include "media/sprite.h"
#include "ui/pop_icon.h"

enum TabButtonState {
    TabIdle = 0,
    TabWaiting = 1,
    TabFadingIn = 2,
    TabFadingOut = 3,
};

class CTabButton {
public:
    CTabButton();

    // Image 0 from the record's first texel rectangle, image 1 from its
    // second, both at the record's position; transparent and idle.
    void Init(float screenWidth, float screenHeight, const PopIconLayoutRecord& layout, int shownImage);
    void Update(DWORD now);
    // The shown image only; the caller sets the vertex format and the sheet.
    void Draw(IDirect3DDevice8* device);
    // Ignored while waiting or fading in.
    void FadeIn(DWORD now, DWORD delay);
    // Only when idle: fade out, switch the picture, fade in.
    void Toggle(DWORD now);
    // Image 0's quad, both edges included, whatever the fade.
    int HitTest(float x, float y) const;
    int GetShownImage() const { return shownImage; }
    int GetState() const { return state; }
    float GetFadeValue() const { return fadeValue; }

    CSprite images[2];
    DWORD referenceTime;
    DWORD delay;
    int state;         // TabButtonState
    int pendingState;  // taken when the current state ends (0 none)
    int shownImage;
    float fadeValue;   // 0 transparent .. 1 opaque
};
