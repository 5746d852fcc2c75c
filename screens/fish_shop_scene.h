// The fish shop over the tank: a grid of the eleven species on the left, a
// detail view of the chosen one with its picture, price, limit and count, and
// arrows that take a fish out of the tank or put one in. Every change is
// written into the live TankRecord at once, so the tank's coin display
// follows it; only the confirmation keeps the changes (and creates the
// records of the fish bought), every other way out restores the counts and
// coins of entry.
#pragma once

#include "app/records.h"
#include "app/scene.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "ui/arrow_button.h"
#include "ui/content_panel.h"
#include "ui/dialog_button.h"
#include "ui/menu_bar.h"
#include "ui/number_display.h"
#include "ui/pop_icon.h"
#include "ui/pop_icon_bar.h"
#include "ui/screen_bands.h"
#include "ui/sliding_panel.h"
#include "ui/species_picture.h"
#include "ui/text_button.h"
#include "ui/title_label.h"

struct FishPriceRecord {
    int price;     // coins
    int maxCount;  // in the tank; never above the stored slots per species
};

// By species id.
extern const FishPriceRecord g_fishPrices[kSpeciesCount];

enum FishShopFlags {
    FishShopDetailOpen = 0x01,
    FishShopConfirming = 0x02,
};

class CFishShopScene : public CScene {
public:
    enum {
        kEntryCount = 12,  // eleven species and a filler
        kNoEntry = 11,
    };

    CFishShopScene();
    ~CFishShopScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnMouseMove(float x, float y, DWORD keys) override;
    // Keeps the fish bought so far before the screen is built again, so they
    // get their records and the rebuilt screen starts from them.
    void RestoreDevice(IDirect3DDevice8* device, SceneContext* context) override;

    // One fish of the selected species out (-1) or in (+1); false, changing
    // nothing, when the coins or the limits do not allow it.
    bool ChangeCount(int delta);
    void RefreshCountButtons();
    void OpenConfirm();
    void CloseConfirm();
    // Counts and coins back to those of entry; the detail closes.
    void CancelChanges();
    // Records for the fish bought, then on to the tank view.
    void CommitPurchases();

    int flags;            // FishShopFlags
    int hoveredEntry;     // 0..10, kNoEntry none
    int selectedSpecies;  // shown in the detail view
    int entryCounts[kSpeciesCount];
    int entryCoins;
    IDirect3DTexture8* emptySlot;
    TextureHandle sheet00;
    TextureHandle sheet02;
    TextureHandle sheet05;
    int locked[kEntryCount];  // 1: the entry is a CPopIconBar cell
    int preGame;

    CTitleLabel titleLabel;
    CScreenBands bands;
    CContentPanel contentPanel;
    CSlidingPanel slidingPanel;
    CSpeciesPicture picture;
    CBigDigit countDigit;
    CNumberDisplay priceDisplay;
    CNumberDisplay maxDisplay;
    CTextButton confirmButton;
    CTextButton cancelButton;
    CDialogButton yesButton;
    CDialogButton noButton;
    CCountCell cells[kSpeciesCount];
    CPopIcon icons[kSpeciesCount];       // open entries
    CPopIconBar lockedIcons[kEntryCount];  // locked entries and the filler
    CArrowButton minusArrow;
    CArrowButton plusArrow;
    CMenuBar menuBar;
    CSprite maxCaption;
    CSprite priceCaption;
    CSprite confirmCaption;
    CSprite speciesNames[kSpeciesCount];

private:
    // Records for every positive change, the entry counts moved on.
    void KeepPurchases();
    IDirect3DDevice8* RawDevice() const;
    CScene* TankScene() const;
};
