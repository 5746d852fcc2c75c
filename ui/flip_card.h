// The white band of the start menu: a full-width rectangle about the screen's
// horizontal centre line that opens out of a line as if a card turned towards
// the viewer, later grows over the whole screen, and finally parts in the
// middle into a top and a bottom bar. Untextured opaque white; the caller sets
// the vertex format, the blending and no texture.
#pragma once

#include "media/screen_vertex.h"

enum FlipCardState {
    FlipCardNone = 0,
    FlipCardOpening = 1,
    FlipCardExpanding = 2,
    FlipCardFinal = 3,
};

class CFlipCard {
public:
    CFlipCard();

    void Init(float screenWidth, float screenHeight, DWORD now);
    // Restarts from t = 0. direction 0: the angle runs 0 -> 90 degrees; 1: 90 -> 0.
    void Start(DWORD now, int newState, int newDirection);
    void Update(DWORD now);
    void Draw(IDirect3DDevice8* device);
    int IsFinished() const { return progress >= 1.0f; }
    void ClearState() { state = FlipCardNone; }
    void BuildFinal();

    DWORD startTime;
    float progress;  // t, 0..1
    ScreenVertex band[4];          // strip TL, TR, BL, BR
    ScreenVertex finalStrip[10];   // top bar, degenerate link, bottom bar
    float screenSize[2];
    int direction;
    int state;  // FlipCardState

private:
    void SetBand(float top, float bottom);
};
