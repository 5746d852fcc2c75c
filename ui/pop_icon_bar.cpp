/*
 * Pairs a pop icon with a red bar that is set up, resized and drawn only for a flagged entry. The
 * icon does all the timing, and Update copies its scale to the bar, so both widths change
 * together.
 */
#include "ui/pop_icon_bar.h"

#include "ui/sheet_layout.h"

CPopIconBar::CPopIconBar() : flagged(0) {}

int CPopIconBar::Init(float screenWidth, float screenHeight, const PopIconLayoutRecord& layout, int flag) {
    icon.Init(screenWidth, screenHeight, layout, 0xffd5d5d5, 0, 0, 511.0f, 511.0f);
    flagged = flag;
    if (flagged) {
        const sheet_layout::SheetRect r = sheet_layout::kLockedMark;
        SpriteLayoutRecord barLayout = {(float)r.x, (float)r.y, (float)r.w, (float)r.h, layout.screenX,
                                        layout.screenY, layout.z, 13.0f, 20.0f};
        bar.Init(screenWidth, screenHeight, barLayout, 0xffa60000, 511.0f, 511.0f);
        // The bar must start at zero width like the icon, since Update leaves it alone until the
        // icon animates.
        bar.ShowFraction(0.0f, 1.0f);
    }
    return 1;
}

void CPopIconBar::Update(DWORD now) {
    // Sampled before the update, so the step that ends the animation (scale
    // exactly 0 or 1) still reaches the bar.
    const int wasAnimating = icon.IsAnimating();
    icon.Update(now);
    if (wasAnimating && flagged) bar.ShowFraction(icon.GetScale(), 1.0f);
}

void CPopIconBar::DrawBar(IDirect3DDevice8* device) {
    if (flagged) bar.Draw(device);
}

void CPopIconBar::DrawIcon(IDirect3DDevice8* device) { icon.Draw(device); }
