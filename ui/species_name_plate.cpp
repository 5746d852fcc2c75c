/*
 * Lays out two fixed captions and, for each species, two lines of text beside them. All positions
 * derive from one corner in 640x480 units, which Build keeps with the selection and the flag.
 * Rebuild feeds these stored values back through Build, while SetSelected only picks another pair
 * of ready sprites.
 */
#include "ui/species_name_plate.h"

#include "ui/sheet_layout.h"
#include "ui/species_picture.h"

namespace {

constexpr DWORD kPlateColor = 0xffffffff;

}  // namespace

CSpeciesNamePlate::CSpeciesNamePlate() : position(0.0f, 0.0f, 0.0f), selected(0), unlocked(0) {}

void CSpeciesNamePlate::Build(float screenWidth, float screenHeight, float x, float y, float z, int species,
                              int isUnlocked) {
    using sheet_layout::SheetRect;
    const SheetRect c1 = sheet_layout::kPlateEnglishCaption;
    const SheetRect c2 = sheet_layout::kPlateScientificCaption;
    BuildSheetSprite(&captions[0], screenWidth, screenHeight, c1.x, c1.y, c1.w, c1.h, x, y, kPlateColor);
    BuildSheetSprite(&captions[1], screenWidth, screenHeight, c2.x, c2.y, c2.w, c2.h, x, y + 21.0f, kPlateColor);
    for (int k = 0; k < kSpeciesCount; ++k) {
        const bool hidden = k == RainbowAngel && !isUnlocked;
        // One flag decides both lines, so a hidden species never shows one real name beside a
        // placeholder.
        const SheetRect a = hidden ? sheet_layout::kPlateUnknown : sheet_layout::PlateEnglish(k);
        const SheetRect b = hidden ? sheet_layout::kPlateUnknown : sheet_layout::PlateScientific(k);
        BuildSheetSprite(&firstLines[k], screenWidth, screenHeight, a.x, a.y, a.w, a.h, x + 37.0f, y + 1.0f,
                         kPlateColor);
        // With y = 100 the second line lies at 122, one unit below its caption at 121, just as the
        // first lies at 101.
        BuildSheetSprite(&secondLines[k], screenWidth, screenHeight, b.x, b.y, b.w, b.h, x + 37.0f, y + 22.0f,
                         kPlateColor);
    }
    position = D3DXVECTOR3(x, y, z);
    selected = species;
    unlocked = isUnlocked;
}

void CSpeciesNamePlate::Rebuild(float screenWidth, float screenHeight) {
    Build(screenWidth, screenHeight, position.x, position.y, position.z, selected, unlocked);
}

void CSpeciesNamePlate::Draw(IDirect3DDevice8* device) {
    captions[0].Draw(device);
    captions[1].Draw(device);
    // The captions are already drawn here, so an index out of range leaves them without names.
    if (selected < 0 || selected >= kSpeciesCount) return;
    firstLines[selected].Draw(device);
    secondLines[selected].Draw(device);
}
