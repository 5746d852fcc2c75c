/*
 * Builds one sprite per species up front, so a new selection only changes the index that Draw
 * uses, and stores its unscaled arguments so that Rebuild can make the same sprites for another
 * screen size.
 */
#include "ui/species_name_label.h"

#include "ui/sheet_layout.h"
#include "ui/species_picture.h"

namespace {

constexpr DWORD kNameColor = 0xffb93c3c;

}  // namespace

CSpeciesNameLabel::CSpeciesNameLabel() : position(0.0f, 0.0f, 0.0f), selected(0), unlocked(0) {}

void CSpeciesNameLabel::Build(float screenWidth, float screenHeight, float x, float y, float z, int species,
                              int isUnlocked) {
    for (int k = 0; k < kSpeciesCount; ++k) {
        // The placeholder is chosen while building, so SetSelected and Draw need no knowledge of
        // the flag.
        const sheet_layout::SheetRect r =
            (k == RainbowAngel && !isUnlocked) ? sheet_layout::kUnknownName : sheet_layout::SpeciesName(k);
        BuildSheetSprite(&sprites[k], screenWidth, screenHeight, r.x, r.y, r.w, r.h, x, y, kNameColor);
    }
    position = D3DXVECTOR3(x, y, z);
    selected = species;
    unlocked = isUnlocked;
}

void CSpeciesNameLabel::Rebuild(float screenWidth, float screenHeight) {
    Build(screenWidth, screenHeight, position.x, position.y, position.z, selected, unlocked);
}

void CSpeciesNameLabel::Draw(IDirect3DDevice8* device) {
    // Any index outside the array draws nothing.
    if (selected < 0 || selected >= kSpeciesCount) return;
    sprites[selected].Draw(device);
}
