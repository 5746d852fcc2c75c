// The tank view's heater control: a translucent panel at the top of the
// screen with a caption, a scale and a knob that snaps to 21 positions, 15 to
// 35 degrees. It is dragged with the left button; on the release the tank view
// writes its value into the tank's heater target.
#pragma once

#include "media/screen_vertex.h"
#include "media/sprite.h"

class CThermostatSlider {
public:
    enum { kSteps = 20, kLowestDegrees = 15 };

    CThermostatSlider();

    // Hidden and not dragged afterwards.
    void Init(HWND window, float screenWidth, float screenHeight);
    // Knob at trunc(degrees) - 15 (held to the scale), slider shown.
    void ShowAt(float degrees);
    void Hide() { visible = 0; }
    int IsVisible() const { return visible; }
    int IsDragged() const { return dragged; }
    // A press on the knob starts a drag; a press outside the panel hides it.
    void Press(float x, float y);
    // Moves the knob while dragged; past either end of the scale the cursor
    // is put back on the knob.
    void Drag(IDirect3DDevice8* device, float x, float y, DWORD keys);
    // The dragged flag, then cleared with the grab offset.
    int TakeDragged();
    float GetValue() const { return (float)(index + kLowestDegrees); }
    // Binds the sheet; the caller sets vertex format and blending.
    void Draw(IDirect3DDevice8* device, IDirect3DBaseTexture8* sheet);

    // Knob x (screen pixels) of a scale index.
    float KnobX(int i) const { return leftLimit + (float)i * step; }

    ScreenVertex panel[8];
    ScreenVertex caption[4];
    ScreenVertex scale[8];
    CSprite knob;
    float grabOffset[3];
    HWND window;
    float screenSize[2];
    int dragged;
    int visible;
    int index;
    float leftLimit;  // screen pixels
    float step;
    float knobY;
};
