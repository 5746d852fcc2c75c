// The encyclopedia: one illustrated page per species (picture, name in three
// lines, up to ten lines of description in the glyph font), turned with two
// arrow buttons at the bottom left and wrapping round; white bands frame it
// and the menu bar at the right edge leads to the other screens. The tank is
// not drawn behind it, its HUD is.
#pragma once

#include "app/scene.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "ui/menu_bar.h"
#include "ui/rect_outline.h"
#include "ui/screen_bands.h"
#include "ui/species_name_label.h"
#include "ui/species_name_plate.h"
#include "ui/species_picture.h"
#include "ui/title_label.h"

// Colours of a page arrow and its caption: normal, hovered.
extern const DWORD g_pageArrowColors[2];

// One arrow button: the arrow picture (sh00) and its caption (sh05).
struct PageArrowSprites {
    CSprite arrow;
    CSprite caption;
};

class CEncyclopediaScene : public CScene {
public:
    enum {
        kPageCount = 11,
        kLinesPerPage = 10,
        kFrameCount = 5,
        kFirstArrowFrame = 3,  // frames 3 and 4 are the arrows' hit areas
        kSheetCount = 3,
    };

    CEncyclopediaScene();
    ~CEncyclopediaScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnMouseMove(float x, float y, DWORD keys) override;

    // Rebuilds the shared glyph text with the page's description.
    void ShowPage(int page);

    IDirect3DTexture8* emptyHolder;        // the slot the handles point to until Init
    TextureHandle sheets[kSheetCount];     // sh00, sh02, sh05
    CTitleLabel title;
    CMenuBar menuBar;
    CScreenBands bands;
    CSpeciesPicture picture;
    CSpeciesNamePlate namePlate;
    CSpeciesNameLabel nameLabel;
    PageArrowSprites arrows[2];  // 0 previous page, 1 next page
    CRectOutline frames[kFrameCount];
    int page;  // SpeciesId shown

private:
    void SetArrowColor(int arrow, DWORD color);
};
