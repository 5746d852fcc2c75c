// One full-screen coloured quad drawn without depth test. The application
// owns the one instance; the title screen sets its colour frame by frame.
#pragma once

#include "media/screen_vertex.h"

class CFadeOverlay {
public:
    CFadeOverlay();

    // Quad over the whole screen, then StartFade with the other arguments.
    void Init(float screenWidth, float screenHeight, DWORD color, float progress, int active,
              int startAlpha);
    // Vertex alpha = low 8 bits of trunc((target - start) x progress) + start.
    void StartFade(DWORD color, float progress, int active, int startAlpha);
    // The four vertex colours only; the stored fade stays.
    void SetColor(DWORD color);
    // The caller sets vertex format 0x144 and no texture beforehand.
    void Draw(IDirect3DDevice8* device);
    // Init again for the new size from the stored fade.
    void Resize(float screenWidth, float screenHeight);
    // progress = (now - start) / 1000 while active, stopping at 1.
    void Update(DWORD now);

    ScreenVertex vertices[4];
    DWORD color;
    DWORD startTime;
    float progress;
    int active;
    int startAlpha;
    int targetAlpha;

private:
    void ApplyFade();
};
