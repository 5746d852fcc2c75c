/*
 * Builds a white rectangle from layout units and draws it as a two-triangle strip. Draw sets no
 * texture or vertex format, so the caller has to do that first.
 */
#include "ui/content_panel.h"

#include <cstring>

void BuildPanelQuad(ScreenVertex* quad, float screenWidth, float screenHeight, float left, float top,
                    float right, float bottom, float z, DWORD color) {
    // Each axis has its own scale: at 1280x960 both are 2, and the panel covers 0..852 by
    // 140..822.
    const float r = screenWidth / 640.0f;
    const float s = screenHeight / 480.0f;
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) quad[i] = ScreenVertex{xs[i] * r, ys[i] * s, z, 1.0f, color, 0.0f, 0.0f};
}

CContentPanel::CContentPanel() { std::memset(vertices, 0, sizeof(vertices)); }

void CContentPanel::Build(float screenWidth, float screenHeight) {
    BuildPanelQuad(vertices, screenWidth, screenHeight, 0.0f, 70.0f, 426.0f, 411.0f, 0.0f, 0xffffffff);
}

void CContentPanel::Draw(IDirect3DDevice8* device) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}
