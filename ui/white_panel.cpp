/*
 * Show and Hide pick a direction and store the start time, Update turns elapsed time into phase
 * and writes the resulting alpha into the vertices, and Draw submits them. Build must run first to
 * give the quad its corners. All times must come from one millisecond clock.
 */
#include "ui/white_panel.h"

#include <cmath>
#include <cstring>

#include "ui/content_panel.h"

CWhitePanel::CWhitePanel() : startTime(0), state(WhitePanelIdle), phase(0.0f) {
    std::memset(vertices, 0, sizeof(vertices));
}

void CWhitePanel::Build(float screenWidth, float screenHeight) {
    BuildPanelQuad(vertices, screenWidth, screenHeight, 0.0f, 70.0f, 640.0f, 411.0f, 0.0f, 0x00ffffff);
    state = WhitePanelIdle;
    phase = 0.0f;
}

void CWhitePanel::Show(DWORD now) {
    if (state == WhitePanelShowing) return;
    state = WhitePanelShowing;
    startTime = now;
    // Mirrors the phase around 0.5, where the sine is equal: a hide caught at 0.8 resumes at 0.2
    // without a jump in alpha.
    if (phase > 0.5f) phase = 1.0f - phase;
}

void CWhitePanel::Hide(DWORD now) {
    if (state == WhitePanelHiding || phase >= 1.0f) return;
    state = WhitePanelHiding;
    startTime = now;
    if (phase < 0.5f) phase = 1.0f - phase;
}

void CWhitePanel::Update(DWORD now) {
    if (state == WhitePanelIdle) return;
    phase += (float)(now - startTime) / 1000.0f;
    startTime = now;
    if (state == WhitePanelShowing && phase >= 0.5f) {
        // Drops any overshoot, because IsShown compares with exactly 0.5.
        phase = 0.5f;
        state = WhitePanelIdle;
    } else if (state == WhitePanelHiding && phase >= 1.0f) {
        phase = 1.0f;
        state = WhitePanelIdle;
    }
    SetAlpha((DWORD)std::fabs(std::sin(phase * 3.14159265f) * 255.0f));
}

void CWhitePanel::SetAlpha(DWORD alpha) {
    for (ScreenVertex& v : vertices) v.diffuse = (alpha << 24) | 0x00ffffff;
}

void CWhitePanel::Draw(IDirect3DDevice8* device) {
    if (phase <= 0.0f) return;
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}
