/*
 * Turns sheet rectangles into sprites through one helper, which the name labels and plates also
 * use, and keeps a ready picture for each species together with the arguments that Rebuild needs.
 */
#include "ui/species_picture.h"

#include "ui/sheet_layout.h"

namespace {

constexpr DWORD kPictureColor = 0xffffffff;
constexpr DWORD kSilhouetteColor = 0xff000000;

}  // namespace

void BuildSheetSprite(CSprite* sprite, float screenWidth, float screenHeight, int texelX, int texelY,
                      int width, int height, float x, float y, DWORD color) {
    // The integer texels become floats here because the layout record holds floats; its last three
    // fields, z among them, stay 0.
    const SpriteLayoutRecord layout = {(float)texelX, (float)texelY, (float)width, (float)height, x, y,
                                       0.0f,          0.0f,          0.0f};
    sprite->Init(screenWidth, screenHeight, layout, color, 511.0f, 511.0f);
}

CSpeciesPicture::CSpeciesPicture() : position(0.0f, 0.0f, 0.0f), selected(0), unlocked(0) {}

void CSpeciesPicture::Build(float screenWidth, float screenHeight, const D3DXVECTOR3& p, int species,
                            int isUnlocked) {
    // Rebuild passes this same member as p, so p may alias position; the assignment then changes
    // nothing and p stays valid for the loop below.
    position = p;
    selected = species;
    unlocked = isUnlocked;
    for (int k = 0; k < kSpeciesCount; ++k) {
        const sheet_layout::SheetRect r = sheet_layout::SpeciesPicture(k);
        // Both cases use the same texel rectangle; only the vertex colour makes the silhouette.
        const DWORD color = (k == RainbowAngel && !unlocked) ? kSilhouetteColor : kPictureColor;
        BuildSheetSprite(&sprites[k], screenWidth, screenHeight, r.x, r.y, r.w, r.h, p.x, p.y, color);
    }
}

void CSpeciesPicture::Rebuild(float screenWidth, float screenHeight) {
    Build(screenWidth, screenHeight, position, selected, unlocked);
}

void CSpeciesPicture::Draw(IDirect3DDevice8* device) {
    if (selected < 0 || selected >= kSpeciesCount) return;
    sprites[selected].Draw(device);
}
