/*
 * Shows fish counts per species on a body that slides down from a tab, while tab and caption fade
 * in and out. Open, Close and ClickTab only set the running mode and at most one queued mode;
 * Animate moves slideProgress or fadeValue and switches to the queued mode at the end. Build must
 * come first and leaves the panel slid up and faded out. Drawing is split in two because tab and
 * body are untextured while the rest uses the sheet.
 */
#include "ui/fish_count_panel.h"

#include "app/records.h"
#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

constexpr float kSlideMs = 100.0f;
constexpr float kFadeMs = 500.0f;
constexpr DWORD kCaptionColor = 0xff690030;
constexpr DWORD kTabColor = 0x7fffffff;
constexpr DWORD kBodyColor = 0x80191919;
constexpr DWORD kWhite = 0xffffffff;

// Moves *value by step up to 1 (rising) or down to 0; true once it is there.
bool StepToEnd(float* value, float step, bool rising) {
    if (rising) {
        *value += step;
        if (*value >= 1.0f) {
            *value = 1.0f;
            return true;
        }
    } else {
        *value -= step;
        // Overshoot is cut to exactly 0 or 1, which Close, ClickTab and DrawRows rely on when they
        // compare slideProgress with those ends.
        if (*value <= 0.0f) {
            *value = 0.0f;
            return true;
        }
    }
    return false;
}

// Offset of species row k from the panel position, in layout units.
void RowOffset(int k, float* x, float* y) {
    // Rows 0 to 5 fill the left column from y 42 to 252, and row 6 starts the right column at the
    // top again. Row 7 is at (69, 84).
    if (k < 5) {
        *x = 8.0f;
        *y = 42.0f + 42.0f * (float)k;
    } else if (k == 5) {
        *x = 8.0f;
        *y = 252.0f;
    } else {
        *x = 69.0f;
        *y = 42.0f + 42.0f * (float)(k - 6);
    }
}

// Sprites of the panel share the position x, y, z and differ in their offset, so each keeps its
// place relative to the panel.
SpriteLayoutRecord Layout(const sheet_layout::SheetRect& r, float x, float y, float z, float ox, float oy) {
    SpriteLayoutRecord l;
    l.texelX = (float)r.x;
    l.texelY = (float)r.y;
    l.texelWidth = (float)r.w;
    l.texelHeight = (float)r.h;
    l.screenX = x;
    l.screenY = y;
    l.z = z;
    l.offsetX = ox;
    l.offsetY = oy;
    return l;
}

}  // namespace

CFishCountPanel::CFishCountPanel()
    : mode(CountPanelIdle), queuedMode(0), slideProgress(0.0f), fadeValue(0.0f), species6Unlocked(0) {}

CFishCountPanel::~CFishCountPanel() {}

void CFishCountPanel::Build(float screenWidth, float screenHeight, float x, float y, float z,
                            const TankRecord* tank) {
    caption.Init(screenWidth, screenHeight, Layout(sheet_layout::kCountCaption, x, y, z, 23.0f, 3.0f),
                 kCaptionColor, 1.0f, 0);
    // Tab and body are drawn untextured; their texel rectangle is unused.
    tab.Init(screenWidth, screenHeight, Layout({0, 0, 130, 20}, x, y, z, 0.0f, 0.0f), kTabColor, 1.0f, 0);
    // The offset of 20 puts the body directly under the tab, which is 20 high.
    body.Init(screenWidth, screenHeight, Layout({0, 0, 130, 280}, x, y, z, 0.0f, 20.0f), kBodyColor, 1.0f, 0);
    for (int k = 0; k < kCountPanelSpecies; ++k) {
        float ox, oy;
        RowOffset(k, &ox, &oy);
        rows[k].Init(screenWidth, screenHeight, Layout(sheet_layout::SpeciesMini(k), x, y, z, ox, oy), kWhite,
                     1.0f, 0);
        const DWORD count = tank ? (DWORD)tank->count[k] : 0;
        // A number display is given no separate offset, so the row offset is added to its
        // position, 42 units right of the species picture. Without a tank the counts start at 0.
        counts[k].Build(screenWidth, screenHeight, 1, count, x + ox + 42.0f, y + oy, z, 1, kWhite, 0);
    }
    // The mark sits 5 right of and 3 below the offset of row 6.
    rows[kCountPanelPlaceholderRow].Init(screenWidth, screenHeight,
                                         Layout(sheet_layout::kLockedMark, x, y, z, 74.0f, 45.0f), kWhite, 1.0f, 0);

    slideProgress = 0.0f;
    PlaceBySlide(0.0f);
    fadeValue = 0.0f;
    SetFade(0.0f);
    mode = CountPanelIdle;
    queuedMode = 0;
    // RefreshCounts does not touch this flag; without a tank the species counts as locked.
    species6Unlocked = tank ? (tank->furtherSpecies != 0) : 0;
}

void CFishCountPanel::RefreshCounts(const TankRecord* tank) {
    if (!tank) return;
    for (int k = 0; k < kCountPanelSpecies; ++k) {
        const DWORD count = (DWORD)tank->count[k];
        if (counts[k].GetValue() != count) counts[k].SetValue(count);
    }
}

void CFishCountPanel::Animate(float elapsed) {
    switch (mode) {
        case CountPanelSlidingIn:
        case CountPanelSlidingOut:
            if (StepToEnd(&slideProgress, elapsed / kSlideMs, mode == CountPanelSlidingIn)) {
                // The queued mode is 0 when nothing waits. After Close with fade, the end of the
                // slide starts the fade-out here, so the two run one after the other.
                mode = queuedMode;
                queuedMode = 0;
            }
            PlaceBySlide(slideProgress);
            break;
        case CountPanelFadingIn:
        case CountPanelFadingOut:
            if (StepToEnd(&fadeValue, elapsed / kFadeMs, mode == CountPanelFadingIn)) {
                mode = queuedMode;
                queuedMode = 0;
            }
            SetFade(fadeValue);
            break;
        default:
            break;
    }
}

void CFishCountPanel::PlayWindow(CSoundSet* sound) {
    if (sound) sound->PlayEffect(SoundEffect::Window, 0);
}

void CFishCountPanel::Open(int fade, CSoundSet* sound) {
    if (fade) {
        // A fade-in that arrives while the body slides up waits for the
        // slide to end, so the body never stops half-way.
        if (mode == CountPanelSlidingOut) {
            queuedMode = CountPanelFadingIn;
            return;
        }
        // The fade goes on from the current fadeValue, so turning a fade-out round half-way causes
        // no jump.
        mode = CountPanelFadingIn;
        queuedMode = 0;
        return;
    }
    PlayWindow(sound);
    mode = CountPanelSlidingIn;
    queuedMode = 0;
}

void CFishCountPanel::Close(int fade, CSoundSet* sound) {
    if (fade) {
        // This also works when the body is already up: the first step finds slideProgress at 0,
        // ends the slide at once and starts the fade.
        mode = CountPanelSlidingOut;
        queuedMode = CountPanelFadingOut;
        return;
    }
    // A body that is fully up has nothing to close, so neither the sound nor the mode is touched.
    if (slideProgress == 0.0f) return;
    PlayWindow(sound);
    mode = CountPanelSlidingOut;
    queuedMode = 0;
}

void CFishCountPanel::ClickTab(float x, float y, CSoundSet* sound) {
    if (!tab.HitTest(x, y)) return;
    // A click during a slide turns it round, and one during a fade-out brings the panel back.
    // Reopening during a slide up also drops a queued fade-out, so the panel stays visible. Clicks
    // during a fade-in do nothing.
    switch (mode) {
        case CountPanelIdle:
            if (slideProgress == 0.0f)
                Open(0, sound);
            else if (slideProgress >= 1.0f)
                Close(0, sound);
            break;
        case CountPanelSlidingIn:
            Close(0, sound);
            break;
        case CountPanelSlidingOut:
            Open(0, sound);
            break;
        case CountPanelFadingOut:
            Open(1, sound);
            break;
        default:
            break;
    }
}

void CFishCountPanel::PlaceBySlide(float progress) {
    // Stretch scales the position too; the body keeps its place and only its
    // bottom edge moves.
    const float x = body.position.x;
    const float y = body.position.y;
    const float z = body.position.z;
    // At progress 0.5 the 280-unit body is 140 high; at 0 it has no height.
    body.Stretch(1.0f, progress);
    body.MoveTo(x, y, z);
}

void CFishCountPanel::SetFade(float value) {
    caption.SetPhase(value);
    // The tab gets half the caption's phase, so it ends at 0.5 when the caption reaches 1. The
    // body is left out because Close slides it up before the fade.
    tab.SetPhase(value * 0.5f);
}

void CFishCountPanel::DrawTab(IDirect3DDevice8* device) {
    tab.Draw(device);
    body.Draw(device);
}

void CFishCountPanel::DrawRows(IDirect3DDevice8* device) {
    caption.Draw(device);
    // Pictures and numbers wait until the body is fully down, so none hang below a half-open body.
    if (slideProgress < 1.0f) return;
    for (int k = 0; k < kCountPanelSpecies; ++k) {
        // Only the picture is replaced for the locked species; its count is still drawn.
        if (k == RainbowAngel && !species6Unlocked)
            rows[kCountPanelPlaceholderRow].Draw(device);
        else
            rows[k].Draw(device);
        counts[k].Draw(device);
    }
}
