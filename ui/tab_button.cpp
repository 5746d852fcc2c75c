/*
 * Runs a small state machine over two sprites that share one place, of which only the shown one is
 * drawn. FadeIn and Toggle merely record a start time, a state and its successor; Update does the
 * fading and must be called each frame. The successor also decides whether the picture switches
 * when a fade ends.
 */
#include "ui/tab_button.h"

namespace {

const float kFadeMs = 300.0f;
const float kSheetSize = 511.0f;

// Truncates, so a fade of 0.5 gives 127; the fade must lie within 0 to 1 to fit the byte.
BYTE AlphaOf(float fade) { return (BYTE)(int)(255.0f * fade); }

}  // namespace

CTabButton::CTabButton()
    : referenceTime(0), delay(0), state(TabIdle), pendingState(TabIdle), shownImage(0), fadeValue(0.0f) {}

void CTabButton::Init(float screenWidth, float screenHeight, const PopIconLayoutRecord& layout, int shown) {
    const SpriteLayoutRecord first = {layout.firstTexelX, layout.firstTexelY, layout.firstTexelWidth,
                                      layout.firstTexelHeight, layout.screenX, layout.screenY, layout.z,
                                      0.0f, 0.0f};
    const SpriteLayoutRecord second = {layout.secondTexelX, layout.secondTexelY, layout.secondTexelWidth,
                                       layout.secondTexelHeight, layout.screenX, layout.screenY, layout.z,
                                       0.0f, 0.0f};
    images[0].Init(screenWidth, screenHeight, first, 0xffffffff, kSheetSize, kSheetSize);
    images[1].Init(screenWidth, screenHeight, second, 0xffffffff, kSheetSize, kSheetSize);
    shownImage = shown ? 1 : 0;
    fadeValue = 0.0f;
    state = TabIdle;
    pendingState = TabIdle;
    referenceTime = 0;
    delay = 0;
    images[0].SetAlpha(0);
    images[1].SetAlpha(0);
}

void CTabButton::FadeIn(DWORD now, DWORD newDelay) {
    // A repeated call must not restart the clock, or a fade requested each frame would not finish.
    if (state == TabFadingIn || state == TabWaiting) return;
    referenceTime = now;
    delay = newDelay;
    if (newDelay) {
        state = TabWaiting;
        pendingState = TabFadingIn;
    } else {
        state = TabFadingIn;
        pendingState = TabIdle;
    }
}

void CTabButton::Toggle(DWORD now) {
    if (state != TabIdle) return;
    referenceTime = now;
    state = TabFadingOut;
    // A pending state other than idle is what makes Update switch the picture at the end of the
    // fade-out.
    pendingState = TabFadingIn;
}

void CTabButton::Update(DWORD now) {
    const float before = fadeValue;
    // The steps run in turn, so a wait that ends goes on into its fade-in.
    if (state == TabWaiting && now - referenceTime >= delay) {
        // Time past the delay counts towards the fade: with a start at 1000, a delay of 200 and an
        // update at 1230, 30 / 300 = 0.1 is added. Resetting the reference keeps the next step
        // from adding it again.
        fadeValue += (float)(now - referenceTime - delay) / kFadeMs;
        referenceTime = now;
        state = pendingState;
        pendingState = TabIdle;
    }
    if (state == TabFadingIn) {
        fadeValue += (float)(now - referenceTime) / kFadeMs;
        if (fadeValue >= 1.0f) {
            if (pendingState != TabIdle) shownImage ^= 1;
            fadeValue = 1.0f;
            state = pendingState;
            pendingState = TabIdle;
        }
        images[shownImage].SetAlpha(AlphaOf(fadeValue));
    } else if (state == TabFadingOut) {
        fadeValue -= (float)(now - referenceTime) / kFadeMs;
        if (fadeValue <= 0.0f) {
            // The switch comes before SetAlpha, so the new picture receives alpha 0 and starts its
            // fade-in unseen.
            if (pendingState != TabIdle) shownImage ^= 1;
            fadeValue = 0.0f;
            state = pendingState;
            pendingState = TabIdle;
        }
        images[shownImage].SetAlpha(AlphaOf(fadeValue));
    }
    // A waiting button has an unchanged fade, so its reference stays at the start of the wait and
    // the delay is measured from there.
    if (fadeValue != before) referenceTime = now;
}

void CTabButton::Draw(IDirect3DDevice8* device) { images[shownImage].Draw(device); }

int CTabButton::HitTest(float x, float y) const { return images[0].HitTest(x, y); }
