// Numbers drawn from the digit strips of the interface sheet: a fixed field
// of 1 to 10 digits in one of four digit fonts, built once as a triangle list
// and updated by changing only its texture coordinates. Beside it the fish
// shop's big single digit and count cells, and the settings screen's
// display-size readout with its timed fade.
#pragma once

#include "device/render_device.h"
#include "media/screen_vertex.h"
#include "media/sprite.h"
#include "media/transform.h"

constexpr int kNumberDisplayMaxDigits = 10;
constexpr int kDigitFontCount = 4;

// Glyph width and height (texels) and strip origin of each digit font: digit d
// of font f lies at (origin x + d x width, origin y).
extern const float g_digitFontSizes[kDigitFontCount][2];
extern const float g_digitFontOrigins[kDigitFontCount][2];

class CNumberDisplay : public CTransform {
public:
    CNumberDisplay();

    // Position in 640x480 units; digitCount is held to 1..10. With
    // showLeadingZeros 0 the places before the first non-zero digit stay
    // empty. Returns 1.
    int Build(float screenWidth, float screenHeight, WORD digitCount, DWORD value, float x, float y, float z,
              int font, DWORD color, int showLeadingZeros);
    // Right-aligned; a value wider than the field puts value div 10^(n-1) into
    // the first place. Touches only texture coordinates.
    void SetValue(DWORD value);
    // Screen pixels, stored directly (not through SetPosition).
    void MoveTo(float x, float y, float z);
    // The caller sets vertex format 0x144 and the sheet texture.
    void Draw(IDirect3DDevice8* device);
    void SetColor(DWORD color);
    DWORD GetValue() const { return value; }
    DWORD GetDigitCount() const { return digitCount; }

    ScreenVertex vertices[6 * kNumberDisplayMaxDigits];
    ScreenVertex templateVertices[6 * kNumberDisplayMaxDigits];  // relative to the position
    DWORD digits[kNumberDisplayMaxDigits];
    DWORD value;
    DWORD digitCount;
    int font;
    int showLeadingZeros;
};

// One large digit (the fish shop's count of the selected species): one
// sprite per digit value on sh02.
class CBigDigit : public CTransform {
public:
    CBigDigit();

    // Position in 640x480 units.
    int Build(float screenWidth, float screenHeight, int value, float x, float y, float z, DWORD color);
    // 0 ... 9.
    void SetValue(int newValue) { value = newValue; }
    int GetValue() const { return value; }
    // The caller sets vertex format and the sh02 texture.
    void Draw(IDirect3DDevice8* device);

    CSprite sprites[10];
    int value;
};

// A cell of the fish shop's grid: a background square with a signed one-digit
// count and a minus sign.
class CCountCell : public CFadeSprite {
public:
    CCountCell();

    // Cell i lies in column i div 6, row i mod 6.
    int Build(float screenWidth, float screenHeight, int index, int count);
    // The shown count must stay within -9 ... 9.
    void SetCount(int v);
    void AddCount(int d);
    int GetCount() const { return count; }
    // The square, and the minus sign for a negative count; the caller sets
    // the texture.
    void DrawBackground(IDirect3DDevice8* device);
    void DrawNumber(IDirect3DDevice8* device);

    CNumberDisplay number;
    CSprite minus;
    int count;
};

enum ReadoutState {
    ReadoutIdle = 0,
    ReadoutWaiting = 1,
    ReadoutFadingIn = 2,
    ReadoutFadingOut = 3,
};

// The settings screen's width-over-height readout, faded in over 300 ms.
class CDisplaySizeReadout {
public:
    CDisplaySizeReadout();

    // layout: the frame's rectangle and position. A windowed device limits
    // the sizes to the desktop. Starts invisible and idle. Returns 1.
    int Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& layout, DWORD width, DWORD height,
             const CRenderDevice* renderDevice);
    // The numbers keep the x that Init gave them.
    void SetSize(DWORD width, DWORD height);
    // Nothing while waiting or fading in.
    void FadeIn(DWORD now, DWORD delay);
    void Update(DWORD now);
    // Frame untextured, then the numbers with the sheet bound.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet);
    float GetAlpha() const { return alpha; }

    CSprite frame;
    CNumberDisplay widthNumber;
    CNumberDisplay heightNumber;
    DWORD startTime;
    DWORD delay;
    int state;         // ReadoutState
    int pendingState;  // entered after the wait
    float alpha;       // 0 ... 1
    float narrowX;     // layout x of numbers below 1000
    float wideX;       // layout x of numbers of 1000 and more

private:
    void ApplyAlpha();
};
