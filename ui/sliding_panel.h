// A white strip from the left screen edge over the middle band whose right
// edge glides linearly to a new x in 150 ms.
#pragma once

#include "media/screen_vertex.h"

class CSlidingPanel {
public:
    // Right edge at x (640x480 units); with move set, a glide to target
    // (screen pixels) starts at once.
    void Init(float screenWidth, float screenHeight, float x, int move, float target, DWORD now);
    // From the current right edge to x (screen pixels).
    void MoveTo(float x, DWORD now);
    void Update(DWORD now);
    void Draw(IDirect3DDevice8* device);

    ScreenVertex vertices[4];  // TL, TR, BL, BR
    DWORD startTime;
    float startX;  // screen pixels
    float distance;
    int moving;
};
