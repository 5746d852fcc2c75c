/*
 * Shows, hides and flips a two-faced icon by changing how much of one picture is visible along one
 * axis. After Init, the calls Show, Hide and Flip only set the state, the pending state and the
 * start time; Update turns elapsed time into scale and enters pendingState when a stage ends.
 * pendingState serves both a delayed start and the second half of a flip. Draw uses the face and
 * scale that result, while HitTest ignores them.
 */
#include "ui/pop_icon.h"

namespace {

constexpr float kGrowMs = 125.0f;
// Half the growing time, so a whole flip takes about 62.5 + 125 = 187.5 ms.
constexpr float kShrinkMs = 62.5f;

}  // namespace

CPopIcon::CPopIcon()
    : startTime(0),
      delay(0),
      state(PopIconIdle),
      pendingState(PopIconIdle),
      shownImage(0),
      nextImage(0),
      baseImage(0),
      animatedAxis(0),
      hovered(0),
      hoverChanged(0),
      enabled(0) {
    scale[0] = 0.0f;
    scale[1] = 1.0f;
}

int CPopIcon::Init(float screenWidth, float screenHeight, const PopIconLayoutRecord& layout, DWORD color,
                   int axis, int base, float textureWidth, float textureHeight) {
    const float texels[2][4] = {
        {layout.firstTexelX, layout.firstTexelY, layout.firstTexelWidth, layout.firstTexelHeight},
        {layout.secondTexelX, layout.secondTexelY, layout.secondTexelWidth, layout.secondTexelHeight},
    };
    for (int i = 0; i < 2; ++i) {
        SpriteLayoutRecord sprite = {texels[i][0], texels[i][1], texels[i][2], texels[i][3],
                                     layout.screenX, layout.screenY, layout.z, 0.0f, 0.0f};
        images[i].Init(screenWidth, screenHeight, sprite, color, textureWidth, textureHeight);
    }
    animatedAxis = axis ? 1 : 0;
    // Only the animated axis ever leaves 1; starting it at 0 is what hides the icon.
    scale[animatedAxis] = 0.0f;
    scale[1 - animatedAxis] = 1.0f;
    state = PopIconIdle;
    pendingState = PopIconIdle;
    shownImage = 0;
    nextImage = 0;
    enabled = 1;
    hovered = 0;
    hoverChanged = 0;
    baseImage = base ? 1 : 0;
    ApplyScale();
    return 1;
}

void CPopIcon::ApplyScale() { images[shownImage].ShowFraction(scale[0], scale[1]); }

// Ignored during any wait, even one that leads to a hide. The scale is not reset, so a Show during
// a shrink at 0.4 grows on from 0.4.
void CPopIcon::Show(DWORD now, DWORD newDelay) {
    if (state == PopIconGrowing || state == PopIconWaiting) return;
    startTime = now;
    delay = newDelay;
    // A half-shrunk other face gives way to the base face at the same size.
    shownImage = baseImage;
    ApplyScale();
    if (newDelay) {
        state = PopIconWaiting;
        pendingState = PopIconGrowing;
    } else {
        state = PopIconGrowing;
        pendingState = PopIconIdle;
    }
}

// Keeps the face that is showing, so a flipped icon shrinks with its second picture. The base face
// returns with the next Show.
void CPopIcon::Hide(DWORD now, DWORD newDelay) {
    if (state == PopIconShrinking || state == PopIconWaiting) return;
    startTime = now;
    delay = newDelay;
    ApplyScale();
    if (newDelay) {
        state = PopIconWaiting;
        pendingState = PopIconShrinking;
    } else {
        state = PopIconShrinking;
        pendingState = PopIconIdle;
    }
}

void CPopIcon::Flip(DWORD now, DWORD) {
    if (state != PopIconIdle) return;
    startTime = now;
    state = PopIconShrinking;
    // The pending growth marks this shrink as half of a flip: Update then swaps to nextImage and
    // grows again.
    pendingState = PopIconGrowing;
    nextImage = 1 - shownImage;
}

void CPopIcon::Update(DWORD now) {
    float& s = scale[animatedAxis];
    const float before = s;
    switch (state) {
        case PopIconWaiting:
            // Unsigned subtraction, so the elapsed time stays right when the millisecond counter
            // wraps.
            if (now - startTime >= delay) {
                // The time by which the wait overran the delay counts as growth.
                s += (float)(now - startTime - delay) / kGrowMs;
                startTime = now;
                state = pendingState;
                pendingState = PopIconIdle;
            }
            break;
        case PopIconGrowing:
            s += (float)(now - startTime) / kGrowMs;
            if (s >= 1.0f) {
                if (pendingState != PopIconIdle) shownImage = nextImage;
                s = 1.0f;
                state = pendingState;
                pendingState = PopIconIdle;
            }
            ApplyScale();
            break;
        case PopIconShrinking:
            s -= (float)(now - startTime) / kShrinkMs;
            if (s <= 0.0f) {
                // Only a flip has something pending here. A plain hide ends with nothing pending
                // and keeps its face.
                if (pendingState != PopIconIdle) shownImage = nextImage;
                // Held to exactly 0 so the next growth starts clean: from 0.1, a 16 ms step of
                // 0.256 would otherwise leave -0.156.
                s = 0.0f;
                state = pendingState;
                pendingState = PopIconIdle;
            }
            ApplyScale();
            break;
        default:
            break;
    }
    // The time base moves only with the scale, so frames without progress
    // lose no time.
    if (s != before) startTime = now;
}

void CPopIcon::Draw(IDirect3DDevice8* device) { images[shownImage].Draw(device); }

int CPopIcon::HitTest(float x, float y) {
    if (!enabled) {
        hovered = 0;
        return 0;
    }
    // Image 0's box serves both faces, whichever is showing. corners[1].x is its width and
    // corners[2].y its height.
    const CSprite& box = images[0];
    const float left = box.position.x;
    const float top = box.position.y;
    int hit = left <= x && x <= left + box.corners[1].x && top <= y && y <= top + box.corners[2].y;
    // Must be compared before hovered is overwritten; it is 1 only for the call in which the
    // pointer crosses the edge.
    hoverChanged = hit != hovered;
    hovered = hit;
    return hit;
}

PopIconLayoutRecord SheetPopIconLayout(const sheet_layout::SheetRect& first, const sheet_layout::SheetRect& second,
                                       float x, float y) {
    return {(float)first.x,  (float)first.y,  (float)first.w,  (float)first.h,  (float)second.x, (float)second.y,
            (float)second.w, (float)second.h, x, y, 0.0f};
}
