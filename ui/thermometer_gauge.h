// The water-temperature thermometer of the tank view: a vertical scale drawn
// from one sheet picture in three slices (cap, stretched tube, bulb) and a
// mercury marker whose head rises from the bulb at 15 degrees to the top of
// the tube at 35. The gauge fades in and out over 300 ms; the tank view reads
// the fade value to fade its temperature number with it.
#pragma once

#include "media/screen_vertex.h"
#include "media/transform.h"

enum GaugeFadeState {
    GaugeFadeIdle = 0,
    GaugeFadeIn = 2,
    GaugeFadeOut = 3,
};

class CThermometerGauge : public CTransform {
public:
    CThermometerGauge();

    // x, y, z in 640x480 units (the top-left corner); the temperature places
    // the marker. The vertices start opaque white with the fade value at 0.
    void Build(float screenWidth, float screenHeight, float x, float y, float z, float temperature);
    // now: the frame time in ms.
    void Update(DWORD now);
    // (t - 15) / 20 of the scale.
    void SetTemperature(float t);
    void SetFraction(float f);
    // Screen pixels.
    void MoveTo(float x, float y, float z);
    // Scale strip, then marker strip; the caller sets vertex format and sheet.
    void Draw(IDirect3DDevice8* device);
    void SetColor(DWORD color);
    void FadeIn(DWORD now);
    void FadeOut(DWORD now);
    float GetFadeValue() const { return fadeValue; }
    int IsFading() const { return fadeState != GaugeFadeIdle; }

    ScreenVertex scaleVertices[8];   // strip of 6 triangles, rows top to bottom
    ScreenVertex markerVertices[6];  // strip of 4 triangles
    float scaleOffsets[8][2];        // from the position, in pixels
    float markerOffsets[6][2];       // x offsets and row heights, in pixels
    float value;        // fraction of the scale the marker shows
    float scaleLength;  // the marker's rise for a fraction of 1
    float fadeValue;    // 0 invisible .. 1 opaque
    int fadeState;      // GaugeFadeState
    DWORD lastTime;     // frame time of the last change of the fade value

private:
    // Where the running fade started. The value is taken from these rather
    // than summed frame by frame, so that a fade ends after exactly 300 ms
    // whatever the frame rate (a float sum of steps falls short of 1).
    float fadeFrom;
    DWORD fadeStart;
};
