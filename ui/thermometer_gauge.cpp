/*
 * Keeps two triangle strips in screen pixels, one for the scale and one for the marker. Build
 * computes offsets for the screen size once; SetFraction turns them into marker coordinates
 * relative to the scale, and MoveTo then places both strips. Fades run separately: FadeIn and
 * FadeOut record a start, and Update derives the value from the time and writes it into the vertex
 * colours. Draw submits the strips as they stand.
 */
#include "ui/thermometer_gauge.h"

#include <cstring>

#include "device/frame_clock.h"

namespace {

constexpr float kTexture = 511.0f;
constexpr float kFadeMs = 300.0f;

// Scale rows in 640x480 units and their texel rows: cap 2-20, tube 20-28
// stretched over the middle, bulb 28-56.
constexpr float kScaleRowY[4] = {0.0f, 16.0f, 158.0f, 186.0f};
// The tube's 8 texel rows cover 142 units (16 to 158), while the bulb keeps its 28 rows at 28
// units.
constexpr float kScaleRowV[4] = {2.0f, 20.0f, 28.0f, 56.0f};
constexpr float kScaleWidth = 24.0f;
constexpr float kScaleU[2] = {426.0f, 450.0f};

// Marker rows hang from the scale's vertex 4: the head's top, the head's
// lower edge (both raised with the value) and the column's foot.
constexpr float kMarkerRowH[3] = {-8.0f, 1.0f, 1.0f};
// The column's two rows share texel row 11, so the mercury can stretch to any height without
// distorting the head.
constexpr float kMarkerRowV[3] = {2.0f, 11.0f, 11.0f};
constexpr float kMarkerX[2] = {9.0f, 16.0f};
constexpr float kMarkerU[2] = {477.5f, 485.5f};

// At 15 degrees the head's top is at 158 - 8 = 150 units; raised by 134 it reaches 16, the upper
// end of the tube.
constexpr float kRise = 134.0f;  // from 15 to 35 degrees

// White with the fade as alpha: 0.5 gives 127.5, cut to 127, hence 0x7fffffff. A fade outside 0 to
// 1 would not fit the top byte.
DWORD FadeColor(float fade) { return ((DWORD)(int)(fade * 255.0f) << 24) | 0x00ffffffu; }

}  // namespace

CThermometerGauge::CThermometerGauge()
    : value(0.0f),
      scaleLength(0.0f),
      fadeValue(0.0f),
      fadeState(GaugeFadeIdle),
      lastTime(0),
      fadeFrom(0.0f),
      fadeStart(0) {
    std::memset(scaleVertices, 0, sizeof(scaleVertices));
    std::memset(markerVertices, 0, sizeof(markerVertices));
    std::memset(scaleOffsets, 0, sizeof(scaleOffsets));
    std::memset(markerOffsets, 0, sizeof(markerOffsets));
}

void CThermometerGauge::Build(float screenWidth, float screenHeight, float x, float y, float z, float temperature) {
    const float r = screenWidth / 640.0f;
    const float s = screenHeight / 480.0f;
    for (int i = 0; i < 8; ++i) {
        const int odd = i & 1;
        // Vertices come in left and right pairs, as the strip needs: vertex 5 is the right end of
        // row 2.
        const int row = i / 2;
        scaleOffsets[i][0] = odd ? kScaleWidth * r : 0.0f;
        scaleOffsets[i][1] = kScaleRowY[row] * s;
        ScreenVertex& v = scaleVertices[i];
        v.rhw = 1.0f;
        v.diffuse = 0xffffffff;
        v.u = kScaleU[odd] / kTexture;
        v.v = kScaleRowV[row] / kTexture;
    }
    for (int i = 0; i < 6; ++i) {
        const int odd = i & 1;
        const int row = i / 2;
        markerOffsets[i][0] = kMarkerX[odd] * r;
        markerOffsets[i][1] = kMarkerRowH[row] * s;
        ScreenVertex& v = markerVertices[i];
        v.x = 0.0f;
        v.y = 0.0f;
        v.rhw = 1.0f;
        v.diffuse = 0xffffffff;
        v.u = kMarkerU[odd] / kTexture;
        v.v = kMarkerRowV[row] / kTexture;
    }
    fadeValue = 0.0f;
    fadeState = GaugeFadeIdle;
    value = temperature;
    scaleLength = kRise * s;
    // This move has to come first because it stores the position that SetTemperature reads back to
    // place the marker; the marker coordinates it produces are overwritten there.
    MoveTo(x * r, y * s, z);
    SetTemperature(temperature);
    lastTime = GetFrameTime();
}

// 25 degrees gives 0.5, a rise of 67 pixels on a screen 480 high. The fraction is not limited, so
// 40 degrees gives 1.25.
void CThermometerGauge::SetTemperature(float t) { SetFraction((t - 15.0f) / 20.0f); }

void CThermometerGauge::SetFraction(float f) {
    value = f;
    const float rise = f * scaleLength;
    for (int i = 0; i < 6; ++i) {
        markerVertices[i].x = markerOffsets[i][0];
        // Only the head's two rows rise; vertices 4 and 5 stay at the foot, and so the column
        // grows with the value.
        markerVertices[i].y = i < 4 ? markerOffsets[i][1] - rise : markerOffsets[i][1];
    }
    MoveTo(position.x, position.y, position.z);
}

void CThermometerGauge::MoveTo(float x, float y, float z) {
    SetPosition(x, y, z);
    for (int i = 0; i < 8; ++i) {
        scaleVertices[i].x = x + scaleOffsets[i][0];
        scaleVertices[i].y = y + scaleOffsets[i][1];
        scaleVertices[i].z = z;
    }
    // The marker's coordinates are relative until here (SetFraction resets
    // them before every move).
    const ScreenVertex& anchor = scaleVertices[4];
    for (ScreenVertex& v : markerVertices) {
        v.x += anchor.x;
        v.y += anchor.y;
        v.z = z;
    }
}

void CThermometerGauge::Update(DWORD now) {
    const float before = fadeValue;
    if (fadeState == GaugeFadeIn || fadeState == GaugeFadeOut) {
        const float run = (float)(now - fadeStart) / kFadeMs;
        if (fadeState == GaugeFadeIn) {
            // A fade-in begun at 1000 from 0.4 reads 0.7 at 1090 and reaches 1 after 180 ms, since
            // only the remaining part has to run.
            fadeValue = fadeFrom + run;
            if (fadeValue >= 1.0f) {
                fadeValue = 1.0f;
                fadeState = GaugeFadeIdle;
            }
        } else {
            fadeValue = fadeFrom - run;
            if (fadeValue <= 0.0f) {
                fadeValue = 0.0f;
                fadeState = GaugeFadeIdle;
            }
        }
        // The colour is also written on the update that ends the fade, so the vertices receive the
        // exact final alpha.
        SetColor(FadeColor(fadeValue));
    }
    if (fadeValue != before) lastTime = now;
}

void CThermometerGauge::Draw(IDirect3DDevice8* device) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 6, scaleVertices, sizeof(ScreenVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 4, markerVertices, sizeof(ScreenVertex));
}

void CThermometerGauge::SetColor(DWORD color) {
    for (ScreenVertex& v : scaleVertices) v.diffuse = color;
    for (ScreenVertex& v : markerVertices) v.diffuse = color;
}

void CThermometerGauge::FadeIn(DWORD now) {
    if (fadeState == GaugeFadeIn || fadeValue >= 1.0f) return;
    lastTime = now;
    // Starting from the current value lets a fade reverse halfway without a jump in brightness.
    fadeFrom = fadeValue;
    fadeStart = now;
    fadeState = GaugeFadeIn;
}

void CThermometerGauge::FadeOut(DWORD now) {
    // An invisible gauge or a running fade-out is left alone, which keeps the recorded start from
    // moving.
    if (fadeState == GaugeFadeOut || fadeValue <= 0.0f) return;
    lastTime = now;
    fadeFrom = fadeValue;
    fadeStart = now;
    fadeState = GaugeFadeOut;
}
