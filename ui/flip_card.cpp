/*
 * Animates a white rectangle about the screen's middle line: Update rewrites vertex heights and
 * Draw hands them to Direct3D. Init must come first, since later heights are computed from the
 * screen size it stores; Start then picks the state and direction. Four band vertices serve every
 * state but the final one, which draws a ten-vertex strip holding two bars.
 */
#include "ui/flip_card.h"

#include <cmath>
#include <cstring>

namespace {

const float kDurationMs = 300.0f;
const float kDegree = 0.0174532924f;
// The opened band covers 340 of the 480 layout lines (70..410).
const float kHalfBand = 170.0f / 480.0f;
// 170 + 70 = 240, half of the 480 layout lines, so a band widened by both outer bars reaches the
// screen edges.
const float kOuterBar = 70.0f / 480.0f;
const DWORD kWhite = 0xffffffff;

void SetVertex(ScreenVertex* v, float x, float y) {
    v->x = x;
    v->y = y;
    v->z = 0.0f;
    v->rhw = 1.0f;
    v->diffuse = kWhite;
    v->u = 0.0f;
    v->v = 0.0f;
}

}  // namespace

CFlipCard::CFlipCard() : startTime(0), progress(0.0f), direction(0), state(FlipCardNone) {
    std::memset(band, 0, sizeof(band));
    std::memset(finalStrip, 0, sizeof(finalStrip));
    screenSize[0] = screenSize[1] = 0.0f;
}

void CFlipCard::Init(float screenWidth, float screenHeight, DWORD now) {
    screenSize[0] = screenWidth;
    screenSize[1] = screenHeight;
    // A line through the middle until an animation shapes it.
    float middle = screenHeight / 2.0f;
    SetVertex(&band[0], 0.0f, middle);
    SetVertex(&band[1], screenWidth, middle);
    SetVertex(&band[2], 0.0f, middle);
    SetVertex(&band[3], screenWidth, middle);
    startTime = now;
    progress = 0.0f;
    direction = 0;
    state = FlipCardNone;
}

void CFlipCard::Start(DWORD now, int newState, int newDirection) {
    startTime = now;
    progress = 0.0f;
    state = newState;
    direction = newDirection;
}

void CFlipCard::SetBand(float top, float bottom) {
    band[0].y = band[1].y = top;
    band[2].y = band[3].y = bottom;
}

// Start does not call this; when it begins the final state, this must follow, as it returns at
// once in any other state. The bars first meet in the middle, covering the screen until Update
// parts them.
void CFlipCard::BuildFinal() {
    if (state != FlipCardFinal) return;
    const float w = screenSize[0];
    const float h = screenSize[1];
    const float middle = h / 2.0f;
    // x alternates 0 and w, but 4 and 5 swap so the link between the bars is degenerate.
    const float xs[10] = {0.0f, w, 0.0f, w, w, 0.0f, 0.0f, w, 0.0f, w};
    const float ys[10] = {0.0f, 0.0f, middle, middle, middle, middle, middle, middle, h, h};
    for (int i = 0; i < 10; ++i) SetVertex(&finalStrip[i], xs[i], ys[i]);
}

void CFlipCard::Update(DWORD now) {
    // progress is capped at 1 below, so a finished run still passes this test. The final state
    // entered from expanding needs that to start moving.
    if (progress > 1.0f) return;
    float t = (float)(now - startTime) / kDurationMs;
    // Reaches 1 before the full duration: 150 ms gives 0.5 + 0.125 = 0.625, and the run ends near
    // 220 ms.
    t = t + t * t / 2.0f;  // accelerating
    bool ended = t > 1.0f;
    if (t > 1.0f) t = 1.0f;
    progress = t;

    const float h = screenSize[1];
    const float middle = h / 2.0f;
    float s = std::sin(90.0f * kDegree * (direction == 1 ? 1.0f - t : t));

    switch (state) {
        case FlipCardOpening:
            SetBand(middle - kHalfBand * h * s, middle + kHalfBand * h * s);
            break;
        case FlipCardExpanding:
            if (ended) {
                state = FlipCardFinal;
                startTime = now;
                BuildFinal();
            }
            SetBand(middle - kHalfBand * h - kOuterBar * h * s, middle + kHalfBand * h + kOuterBar * h * s);
            break;
        case FlipCardFinal: {
            float upper = middle - kHalfBand * h * s;
            float lower = middle + kHalfBand * h * s;
            // Each group of three moves together, so 3 and 4 stay on one point, as do 5 and 6, and
            // the linking triangles keep zero area.
            finalStrip[2].y = finalStrip[3].y = finalStrip[4].y = upper;
            finalStrip[5].y = finalStrip[6].y = finalStrip[7].y = lower;
            break;
        }
        default:
            break;
    }
}

void CFlipCard::Draw(IDirect3DDevice8* device) {
    if (state == FlipCardFinal)
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 8, finalStrip, sizeof(ScreenVertex));
    else
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, band, sizeof(ScreenVertex));
}
