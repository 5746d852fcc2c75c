/*
 * Glides the right edge of a panel quad to a new x in 150 ms, while the left edge stays put.
 */
#include "ui/sliding_panel.h"

#include "ui/content_panel.h"

namespace {

constexpr float kGlideMs = 150.0f;

}  // namespace

void CSlidingPanel::Init(float screenWidth, float screenHeight, float x, int move, float target, DWORD now) {
    BuildPanelQuad(vertices, screenWidth, screenHeight, 0.0f, 70.0f, x, 411.0f, 0.1f, 0xffffffff);
    startTime = now;
    startX = vertices[1].x;
    distance = 0.0f;
    moving = move;
    if (move) MoveTo(target, now);
}

// Takes x in vertex coordinates, unscaled. Starting from the current edge lets a new target
// interrupt a glide without a jump.
void CSlidingPanel::MoveTo(float x, DWORD now) {
    moving = 1;
    startTime = now;
    startX = vertices[1].x;
    distance = x - startX;
}

void CSlidingPanel::Update(DWORD now) {
    if (!moving) return;
    // The unsigned difference survives a wrap of the tick count. From 100 to 300, 75 ms gives t =
    // 0.5 and an edge at 200.
    float t = (float)(now - startTime) / kGlideMs;
    if (t >= 1.0f) {
        t = 1.0f;
        moving = 0;
    }
    const float edge = startX + distance * t;
    vertices[1].x = edge;
    vertices[3].x = edge;
}

void CSlidingPanel::Draw(IDirect3DDevice8* device) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}
