/*
 * Runs a column of icons that appear and disappear one at a time, and turns a chosen entry into a
 * scene change or quit request. Open and Close set the direction, and Update moves cursor along as
 * each icon's animation ends. Column entries below cursor are the ones Hover can pick; it records
 * the hovered entry, and Update flips the others back. Init must run first, with a screen value
 * from 0 to 5, because that value indexes the colour and face tables.
 */
#include "ui/menu_bar.h"

#include "app/records.h"
#include "app/scene.h"
#include "device/frame_clock.h"
#include "platform/win32.h"
#include "ui/pop_icon.h"
#include "ui/sheet_layout.h"

const int g_menuBarScenes[7] = {SceneTankView, SceneFishShop, SceneTankSetup, SceneEncyclopedia,
                                SceneSettings, SceneTitle, SceneTankView};

int TakeMenuBarChoice(int entry, PlayStateRecord* playState, int* nextScene) {
    // Tested before the range check, which would reject -1. The answer is still 0, so the caller
    // learns of the exit only from quitRequest.
    if (entry == kMenuBarExitItem) {
        playState->quitRequest = 1;
        return 0;
    }
    if (entry < 0 || entry > 6 || entry == 5) return 0;
    // Entries 0 and 6 lead to the same scene; this flag is what tells them apart.
    if (entry == 0) playState->goToToolbar = 1;
    *nextScene = g_menuBarScenes[entry];
    return 1;
}

namespace {

constexpr float kColumnX = 584.0f;
constexpr float kColumnTop = 70.0f;
constexpr float kIconStep = 57.0f;
constexpr float kToggleY = 412.0f;
constexpr float kExitY = 462.0f;
constexpr DWORD kWhite = 0xffffffff;
constexpr DWORD kDimmedIcon = 0x2fffffff;  // entry 5 leads nowhere
constexpr DWORD kDimmedPlateAlpha = 0x2f000000;

// Plate tint per current screen; the sixth row belongs to a screen value no
// screen passes.
constexpr DWORD kPlateColors[6] = {0xcd800040, 0xcdc80000, 0xe5ff8500, 0xe5ff807f, 0xcd50005a, 0xe5a0c800};

// Toggle faces per current screen. The tank view's toggle is built but lies
// outside its count, so it is never seen.
struct ToggleFaces {
    sheet_layout::SheetRect first, second;
};
constexpr ToggleFaces kToggleFaces[6] = {
    {sheet_layout::kCareCloseLit, sheet_layout::kCareClose},
    {sheet_layout::kTankToggle[0], sheet_layout::kTankToggleLit[0]},
    {sheet_layout::kTankToggle[1], sheet_layout::kTankToggleLit[1]},
    {sheet_layout::kTankToggle[2], sheet_layout::kTankToggleLit[2]},
    {sheet_layout::kTankToggle[3], sheet_layout::kTankToggleLit[3]},
    {sheet_layout::kTankToggle[4], sheet_layout::kTankToggleLit[4]},
};

}  // namespace

CMenuBar::CMenuBar()
    : window(nullptr), currentScreen(0), state(MenuClosed), hovered(kMenuBarNone), cursor(0), count(6) {
    panel.left = panel.right = panel.top = panel.bottom = 0.0f;
}

void CMenuBar::Init(HWND win, float screenWidth, float screenHeight, int s) {
    for (int k = 0; k < 6; ++k) {
        const float y = kColumnTop + kIconStep * (float)k;
        icons[k].Init(screenWidth, screenHeight,
                      SheetPopIconLayout(sheet_layout::MenuIcon(k), sheet_layout::MenuIconLit(k), kColumnX, y),
                      k == 5 ? kDimmedIcon : kWhite, 1, (s != 0 && k == s) ? 1 : 0, 511.0f, 511.0f);
        // Entry 5 keeps the colour but takes a lower alpha: on screen 1, 0xcdc80000 becomes
        // 0x2fc80000.
        const DWORD tint = k == 5 ? (kPlateColors[s] & 0x00ffffff) | kDimmedPlateAlpha : kPlateColors[s];
        const SpriteLayoutRecord plate = {0.0f, 0.0f, 56.0f, 56.0f, kColumnX, y, 0.0f, 0.0f, 0.0f};
        plates[k].Init(screenWidth, screenHeight, plate, tint, 511.0f, 511.0f);
        plates[k].ShowFraction(1.0f, icons[k].GetScale());
    }
    icons[6].Init(screenWidth, screenHeight,
                  SheetPopIconLayout(kToggleFaces[s].first, kToggleFaces[s].second, kColumnX, kToggleY), kWhite, 1, 0,
                  511.0f, 511.0f);
    // The current screen's own icon keeps its second face and never reacts.
    if (s != 0) icons[s].SetEnabled(0);
    // The panel spans 70 to 438, so it takes in the toggle's top at 412 but not the exit item at
    // 462, which Hover tests only outside the panel.
    panel.Init(screenWidth, screenHeight, kColumnX, kColumnTop, 56.0f, 368.0f);
    exitItem.Init(screenWidth, screenHeight,
                  SheetPopIconLayout(sheet_layout::ExitButton(s), sheet_layout::ExitButtonLit(s), kColumnX, kExitY), kWhite, 1,
                  0, 511.0f, 511.0f);
    currentScreen = s;
    hovered = kMenuBarNone;
    state = MenuClosed;
    cursor = 0;
    count = s != 0 ? 7 : 6;
    window = win;
}

void CMenuBar::Update(DWORD now) {
    for (int k = 0; k < count; ++k) {
        CPopIcon& icon = icons[k];
        // Disabled icons are left out, which is how the current screen's icon keeps its second
        // face.
        if (icon.IsEnabled() && k != hovered && icon.IsFlipped()) icon.Flip(now, 0);
    }
    for (int k = 0; k < count; ++k) {
        CPopIcon& icon = icons[k];
        // Read before the update, so the plate also receives the scale from the animation's last
        // step.
        const int wasAnimating = icon.IsAnimating();
        icon.Update(now);
        // The plate grows and shrinks with its icon.
        if (wasAnimating && k < 6) plates[k].ShowFraction(1.0f, icon.GetScale());
    }
    if (hovered != kMenuBarExitItem && exitItem.IsFlipped()) exitItem.Flip(now, 0);
    exitItem.Update(now);

    if (state == MenuOpening) {
        if (!icons[cursor].IsAnimating()) {
            // Raised before HoverAtCursor runs below, because Hover looks only at entries under
            // cursor. With a count of 7, cursor stands at 7 once the bar is open.
            ++cursor;
            if (cursor < count)
                icons[cursor].Show(now, 0);
            else
                state = MenuOpen;
            // An entry that pops in under a resting pointer is hovered at once.
            HoverAtCursor();
        }
    } else if (state == MenuClosing) {
        // Here cursor is the index of the icon being hidden, so the bar counts as closed only when
        // icon 0 has finished.
        if (!icons[cursor].IsAnimating()) {
            if (cursor > 0) {
                --cursor;
                icons[cursor].Hide(now, 0);
            } else {
                state = MenuClosed;
            }
        }
    }
}

void CMenuBar::Open(DWORD now) {
    // A cursor at count means that all entries are already shown. While closing, cursor is the
    // icon being hidden, so opening brings that same icon back first.
    if (state == MenuOpening || cursor >= count) return;
    state = MenuOpening;
    icons[cursor].Show(now, 0);
    exitItem.Show(now, 0);
}

void CMenuBar::Close(DWORD now) {
    if (state == MenuClosing || cursor <= 1) return;
    // None rather than the count: on the tank view the count is the toggle
    // entry, which would otherwise answer a click before the next hover.
    hovered = kMenuBarNone;
    // From fully open with 7 entries this gives 6: the toggle goes first and the rest follow from
    // the bottom up.
    --cursor;
    state = MenuClosing;
    icons[cursor].Hide(now, 0);
}

int CMenuBar::GetDrawnCount() const {
    return cursor + ((state == MenuOpening || state == MenuClosing) ? 1 : 0);
}

void CMenuBar::Draw(IDirect3DDevice8* device, IDirect3DBaseTexture8* sheet) {
    if (state == MenuClosed) return;
    device->SetTexture(0, sheet);
    exitItem.Draw(device);
    int n = GetDrawnCount();
    if (n > count) n = count;
    for (int k = 0; k < n; ++k) icons[k].Draw(device);
    // The plates are plain colour, so they are drawn in a second pass after all the icons, with no
    // texture bound.
    device->SetTexture(0, nullptr);
    for (int k = 0; k < n && k < 6; ++k) {
        if (icons[k].IsFlipped()) continue;
        // On screen 0 no icon is marked as current, so entry 0 keeps its plate there.
        if (currentScreen != 0 && k == currentScreen) continue;
        plates[k].Draw(device);
    }
}

void CMenuBar::Hover(float x, float y, DWORD now) {
    hovered = kMenuBarNone;
    if (panel.Contains(x, y)) {
        for (int k = 0; k < cursor && k < count; ++k) {
            if (icons[k].HitTest(x, y)) {
                if (!icons[k].IsFlipped()) icons[k].Flip(now, 0);
                hovered = k;
                break;
            }
        }
    } else if (exitItem.HitTest(x, y)) {
        // The exit item answers with its full-size box, also while closed.
        if (!exitItem.IsFlipped()) exitItem.Flip(now, 0);
        hovered = kMenuBarExitItem;
    }
}

BOOL CMenuBar::HoverAtCursor() {
    POINT p = {0, 0};
    // The result is only handed back; the hover test runs even when the call fails.
    const BOOL result = GetCursorPos(&p);
    ScreenToClient(window, &p);
    Hover((float)p.x, (float)p.y, GetFrameTime());
    return result;
}
