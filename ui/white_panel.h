// A white rectangle over the whole middle band that fades in and out along a
// sine: phase 0 hidden, 0.5 fully shown, 1 hidden again. A fade reversed
// midway continues from the alpha it has reached.
#pragma once

#include "media/screen_vertex.h"
#include "media/transform.h"

enum WhitePanelState {
    WhitePanelIdle = 0,
    WhitePanelShowing = 1,
    WhitePanelHiding = 2,
};

class CWhitePanel : public CTransform {
public:
    CWhitePanel();

    // Transparent, idle, phase 0.
    void Build(float screenWidth, float screenHeight);
    void Show(DWORD now);
    void Hide(DWORD now);
    // Each step is measured from the previous update, so a fade takes 500 ms
    // of frame time at any frame rate.
    void Update(DWORD now);
    void SetAlpha(DWORD alpha);
    // Nothing while the phase is 0.
    void Draw(IDirect3DDevice8* device);
    // Fully shown and settled.
    int IsShown() const { return phase == 0.5f; }

    ScreenVertex vertices[4];  // TL, TR, BL, BR
    DWORD startTime;
    int state;  // WhitePanelState
    float phase;
};
