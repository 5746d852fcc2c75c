// 2D pictures: a textured, coloured screen quad of four pre-transformed
// vertices laid out in 640x480 units and scaled to the back buffer, and a
// variant with a timed alpha animation. The caller sets texture and vertex
// format; a sprite only issues its draw call.
#pragma once

#include "media/screen_vertex.h"
#include "media/transform.h"

// Nine floats laying out a sprite, in 640x480 layout units.
struct SpriteLayoutRecord {
    float texelX, texelY;
    float texelWidth, texelHeight;  // a negative width mirrors the picture
    float screenX, screenY;
    float z;
    float offsetX, offsetY;  // of the top-left corner from the position
};

class CSprite : public CTransform {
public:
    CSprite();

    // Interface sheets are addressed with a texture size of 511 x 511.
    int Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& layout, DWORD color,
             float textureWidth, float textureHeight);
    void MoveTo(float x, float y, float z);
    void UpdateVertices();
    void Draw(IDirect3DDevice8* device);
    void SetColor(DWORD color);
    // Alpha on top of the top-left vertex's red, green and blue.
    void SetAlpha(BYTE alpha);
    // Both edges included.
    int HitTest(float x, float y) const;
    void Stretch(float sx, float sy);
    // Shrinks or stretches the shown quad about its centre.
    void ShowFraction(float fx, float fy);
    void SetColorIf(int flag, DWORD color);

    D3DXVECTOR3 corners[4];  // offsets from the position; TL, TR, BL, BR
    ScreenVertex vertices[4];
    float size[2];    // width, height in pixels
    float offset[2];  // of the top-left corner in pixels
};

enum FadeState {
    FadeStateIdle = 0,
    FadeStatePulse = 1,
    FadeStateIn = 2,
    FadeStateOut = 3,
    FadeStateReturn = 4,  // return to full
};

// Phase 0 is transparent, 0.5 full, 1.0 transparent again; alpha =
// |base alpha x sin(phase x pi)|, the phase advancing by elapsed ms / 1000.
class CFadeSprite : public CSprite {
public:
    CFadeSprite();

    // keep: the running state, times, value and base alpha stay, and the
    // colour is taken as it is.
    int Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& layout, DWORD color,
             float phase, int keep);
    virtual void Update(DWORD now);

    void StartPulse(DWORD now);
    void FadeIn(DWORD now);
    void FadeOut(DWORD now, DWORD delay);
    void ReturnToFull();
    void SetPhase(float p);
    void SetColorKeepFade(DWORD color);
    int SetValue(int newValue);
    int IsFading() const { return state != FadeStateIdle; }
    float GetPhase() const { return phase; }

    int value;
    int changed;
    DWORD lastTime;
    DWORD delay;  // ms still to wait before the phase moves
    int state;    // FadeState
    float phase;
    BYTE baseAlpha;
};

// Texture size by which the next CFadeSprite::Init divides texel coordinates;
// 511 at start and again after every such Init.
extern float g_nextTextureWidth;
extern float g_nextTextureHeight;
void SetNextSpriteTextureSize(float width, float height);
