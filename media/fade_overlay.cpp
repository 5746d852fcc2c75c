/*
 * Fades a screen-sized quad between two alphas by rewriting its vertex colours. StartFade stores
 * the fade and stamps it with the frame clock, Update derives progress from that stamp, and
 * ApplyFade turns progress into the alpha that Draw submits. The times given to Update must come
 * from the same clock as GetFrameTime.
 */
#include "media/fade_overlay.h"

#include <cstring>

#include "device/frame_clock.h"

CFadeOverlay::CFadeOverlay()
    : color(0), startTime(0), progress(0.0f), active(0), startAlpha(0), targetAlpha(0) {
    std::memset(vertices, 0, sizeof(vertices));
}

void CFadeOverlay::Init(float screenWidth, float screenHeight, DWORD newColor, float newProgress,
                        int newActive, int newStartAlpha) {
    const float xs[4] = {0.0f, screenWidth, 0.0f, screenWidth};
    const float ys[4] = {0.0f, 0.0f, screenHeight, screenHeight};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = xs[i];
        vertices[i].y = ys[i];
        vertices[i].z = 0.0f;
        vertices[i].rhw = 1.0f;
        vertices[i].u = 0.0f;
        vertices[i].v = 0.0f;
    }
    StartFade(newColor, newProgress, newActive, newStartAlpha);
}

void CFadeOverlay::StartFade(DWORD newColor, float newProgress, int newActive, int newStartAlpha) {
    color = newColor;
    startAlpha = newStartAlpha;
    targetAlpha = (int)(newColor >> 24);
    progress = newProgress;
    active = newActive;
    ApplyFade();
    startTime = GetFrameTime();
}

void CFadeOverlay::ApplyFade() {
    // The signed difference lets the alpha fall as well as rise: start 255, target 0 and progress
    // 0.5 give -127 + 255 = 128.
    DWORD alpha = (DWORD)((int)((float)(targetAlpha - startAlpha) * progress) + startAlpha) & 0xFFu;
    SetColor((color & 0x00FFFFFFu) | (alpha << 24));
}

void CFadeOverlay::SetColor(DWORD newColor) {
    for (ScreenVertex& v : vertices) v.diffuse = newColor;
}

void CFadeOverlay::Draw(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}

void CFadeOverlay::Resize(float screenWidth, float screenHeight) {
    // The stored colour already carries the target alpha in its top byte.
    Init(screenWidth, screenHeight, color, progress, active, startAlpha);
}

void CFadeOverlay::Update(DWORD now) {
    if (!active) return;
    // Unsigned subtraction stays correct when the counter wraps, but a now earlier than startTime
    // gives a huge value and ends the fade at once.
    progress = (float)(now - startTime) / 1000.0f;
    // Clamping before ApplyFade makes the last step land exactly on targetAlpha.
    if (progress >= 1.0f) {
        progress = 1.0f;
        active = 0;
    }
    ApplyFade();
}
