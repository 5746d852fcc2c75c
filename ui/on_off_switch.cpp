/*
 * Runs a two-way choice from two sets of fade sprites: a pair of squares with both labels, and one
 * square with the label of the chosen value. Build comes first; Open, Close and ShowValue then
 * only start fades and set slideState, and Update advances the slide and the fades from the same
 * clock. Draw picks the sets from their fade phases, not from slideState, so both are drawn during
 * a cross-fade. selectedHalf links the parts: Click changes it, and it decides which resting label
 * fades and what GetState returns.
 */
#include "ui/on_off_switch.h"

#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

const DWORD kChosenLabel = 0xffffdc00;
const DWORD kOtherLabel = 0xffdacfda;
const DWORD kSquareColors[2] = {0xffdacfda, 0xff50005a};  // by highlight
const DWORD kValueBack = 0xffdacfda;
const DWORD kValueLabel = 0xff2a0045;
const float kSquareSize = 56.0f;
// One unit more than the square's side, so at full slide the left square ends at x + 56 and the
// right one starts at x + 57.
const float kSlideUnits = 57.0f;
const float kSlideMs = 1000.0f;

struct SwitchStyle {
    sheet_layout::SheetRect label0;
    sheet_layout::SheetRect label1;
    float offsetX, offsetY;
};

const SwitchStyle kStyles[3] = {
    {sheet_layout::kSwitchOn, sheet_layout::kSwitchOff, 14.0f, 22.0f},
    {sheet_layout::kSwitchFullScreen, sheet_layout::kSwitchWindow, 4.0f, 14.0f},
    {sheet_layout::kSwitchRun, sheet_layout::kSwitchStop, 14.0f, 22.0f},
};

SpriteLayoutRecord LabelLayout(const sheet_layout::SheetRect& r, const SwitchStyle& s, const D3DXVECTOR3& p) {
    return {(float)r.x, (float)r.y, (float)r.w, (float)r.h, p.x, p.y, p.z, s.offsetX, s.offsetY};
}

// The texel origin can stay 0, 0 because Draw unbinds the texture before it draws the squares.
SpriteLayoutRecord SquareLayout(float x, float y, float z) {
    return {0.0f, 0.0f, kSquareSize, kSquareSize, x, y, z, 0.0f, 0.0f};
}

}  // namespace

COnOffSwitch::COnOffSwitch()
    : position(0.0f, 0.0f, 0.0f),
      savedPosition(0.0f, 0.0f, 0.0f),
      highlight(0),
      style(0),
      selectedHalf(0),
      slideState(SwitchSlideIdle),
      slideOrigin(0.0f, 0.0f, 0.0f),
      slideDistance(0.0f),
      slidePhase(0.0f),
      referenceTime(0) {}

void COnOffSwitch::CopyPosition(D3DXVECTOR3* destination, const D3DXVECTOR3& source) { *destination = source; }

// Reads the left square's position back after scaling, so it must run after leftSquare.Init.
void COnOffSwitch::CachePosition() { slideOrigin = leftSquare.position; }

// Scaled by the width alone because the slide is horizontal: on a 1280 pixel wide screen it is 57
// x 1280 / 640 = 114 pixels.
void COnOffSwitch::SetSlideDistance(float screenWidth) { slideDistance = kSlideUnits * screenWidth / 640.0f; }

void COnOffSwitch::Build(float screenWidth, float screenHeight, const D3DXVECTOR3& p, int state, int newHighlight,
                         int newStyle) {
    // An unknown style falls back to 0, which keeps the index inside kStyles.
    if (newStyle < 0 || newStyle > 2) newStyle = 0;
    CopyPosition(&position, p);
    CopyPosition(&savedPosition, p);
    style = newStyle;
    const SwitchStyle& s = kStyles[style];

    const SpriteLayoutRecord label0 = LabelLayout(s.label0, s, p);
    const SpriteLayoutRecord label1 = LabelLayout(s.label1, s, p);
    labels[0].Init(screenWidth, screenHeight, label0, state == 1 ? kChosenLabel : kOtherLabel, 0.0f, 0);
    labels[1].Init(screenWidth, screenHeight, label1, state == 1 ? kOtherLabel : kChosenLabel, 0.0f, 0);
    // Both resting labels stand at label 0's place.
    valueLabels[0].Init(screenWidth, screenHeight, label0, kValueLabel, 0.0f, 0);
    valueLabels[1].Init(screenWidth, screenHeight, label1, kValueLabel, 0.0f, 0);

    const DWORD squareColor = kSquareColors[newHighlight ? 1 : 0];
    leftSquare.Init(screenWidth, screenHeight, SquareLayout(p.x, p.y, p.z), squareColor, 0.0f, 0);
    valueBack.Init(screenWidth, screenHeight, SquareLayout(p.x, p.y, p.z), kValueBack, 0.0f, 0);
    rightSquare.Init(screenWidth, screenHeight, SquareLayout(p.x + kSlideUnits, p.y, p.z), squareColor, 0.0f, 0);

    CachePosition();
    SetSlideDistance(screenWidth);
    highlight = newHighlight ? 1 : 0;
    // State 1 becomes half 0 and state 0 becomes half 1; GetState turns this back.
    selectedHalf = 1 - (state ? 1 : 0);
    slidePhase = 0.0f;
    slideState = SwitchSlideIdle;
}

// slidePhase is left as it is, so opening in the middle of a close slides on from the place
// reached.
void COnOffSwitch::Open(DWORD now) {
    referenceTime = now;
    slideState = SwitchSlideOpening;
    leftSquare.FadeIn(now);
    rightSquare.FadeIn(now);
    labels[0].FadeIn(now);
    labels[1].FadeIn(now);
    valueLabels[selectedHalf].FadeOut(now, 0);
    valueBack.FadeOut(now, 0);
}

void COnOffSwitch::Close(DWORD now) {
    referenceTime = now;
    slideState = SwitchSlideClosing;
    leftSquare.FadeOut(now, 0);
    rightSquare.FadeOut(now, 0);
    labels[0].FadeOut(now, 0);
    labels[1].FadeOut(now, 0);
    // Uses the current selectedHalf, so a choice clicked while the switch was open is the one that
    // comes to rest.
    valueLabels[selectedHalf].FadeIn(now);
    valueBack.FadeIn(now);
}

// Starts no slide. Update has no branch for this state, so it lasts until Open or Close replaces
// it.
void COnOffSwitch::ShowValue(DWORD now) {
    referenceTime = now;
    slideState = SwitchSlideShowingValue;
    valueLabels[selectedHalf].FadeIn(now);
    valueBack.FadeIn(now);
}

void COnOffSwitch::Update(DWORD now) {
    // Sampled before the state can turn idle, so the last step, with the phase held to exactly 0
    // or 1, still moves the right half.
    const int sliding = slideState == SwitchSlideOpening || slideState == SwitchSlideClosing;
    // Time since the previous Update, as referenceTime moves on with each call. A 16 ms frame adds
    // 0.016, and 0.99 + 0.016 is cut to 1.
    const float step = (float)(now - referenceTime) / kSlideMs;
    if (slideState == SwitchSlideOpening) {
        slidePhase += step;
        if (slidePhase >= 1.0f) {
            slidePhase = 1.0f;
            slideState = SwitchSlideIdle;
        }
    } else if (slideState == SwitchSlideClosing) {
        slidePhase -= step;
        if (slidePhase <= 0.0f) {
            slidePhase = 0.0f;
            slideState = SwitchSlideIdle;
        }
    }
    referenceTime = now;

    if (sliding) {
        // Worked out from the fixed origin instead of added up, so rounding errors do not gather:
        // with 114 pixels and phase 0.5 the right half stands 57 pixels from the left one.
        const float x = slideOrigin.x + slideDistance * slidePhase;
        rightSquare.MoveTo(x, slideOrigin.y, slideOrigin.z);
        labels[1].MoveTo(x, slideOrigin.y, slideOrigin.z);
    }

    leftSquare.Update(now);
    rightSquare.Update(now);
    labels[0].Update(now);
    labels[1].Update(now);
    valueLabels[0].Update(now);
    valueLabels[1].Update(now);
    valueBack.Update(now);
}

void COnOffSwitch::Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet) {
    // The left square stands for the whole pair, because Open and Close fade its four sprites
    // together.
    const int pairShown = leftSquare.GetPhase() > 0.0f;
    const int valueShown = valueLabels[selectedHalf].GetPhase() > 0.0f;
    // Squares of both sets go before any label, so during a cross-fade no square covers a label.
    device->SetTexture(0, nullptr);
    if (pairShown) {
        leftSquare.Draw(device);
        rightSquare.Draw(device);
    }
    if (valueShown) valueBack.Draw(device);
    device->SetTexture(0, sheet);
    if (pairShown) {
        labels[0].Draw(device);
        labels[1].Draw(device);
    }
    if (valueShown) valueLabels[selectedHalf].Draw(device);
}

int COnOffSwitch::Click(float x, float y, CSoundSet* sound) {
    if (highlight != 1) return 0;
    CFadeSprite* squares[2] = {&leftSquare, &rightSquare};
    // The left square is tested first and wins where the two overlap in mid-slide. A press on the
    // half already chosen still sounds and returns 1, but changes no colour.
    for (int i = 0; i < 2; ++i) {
        if (!squares[i]->HitTest(x, y)) continue;
        if (sound) sound->PlayEffect(SoundEffect::Decide, 0);
        if (i != selectedHalf) {
            selectedHalf = i;
            labels[i].SetColorKeepFade(kChosenLabel);
            labels[1 - i].SetColorKeepFade(kOtherLabel);
            squares[i]->SetColorKeepFade(kSquareColors[1]);
        }
        return 1;
    }
    return 0;
}

void COnOffSwitch::SetHighlight(int flag) {
    // Reduced to 0 or 1 because it indexes kSquareColors and Click compares highlight with 1.
    flag = flag ? 1 : 0;
    if (flag == highlight) return;
    leftSquare.SetColorKeepFade(kSquareColors[flag]);
    rightSquare.SetColorKeepFade(kSquareColors[flag]);
    highlight = flag;
}
