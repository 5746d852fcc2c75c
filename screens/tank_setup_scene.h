// The tank setup screen over the tank: the left column chooses the tank's
// background, aeration device and light (written to the live TankRecord and
// applied by the tank at once, never undone); a toggle opens a tray over the
// middle where rock pieces are bought by dragging them into three slots,
// moved from slot to slot and removed by dragging them out. Coins are charged
// at once for every piece beyond those that stood in the tank at entry; only
// the confirmation keeps the layout, any other way out restores the rock
// slots and coins of entry.
#pragma once

#include "app/records.h"
#include "app/scene.h"
#include "media/screen_rect.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "ui/aeration_choice.h"
#include "ui/background_choice.h"
#include "ui/dialog_button.h"
#include "ui/light_choice.h"
#include "ui/menu_bar.h"
#include "ui/number_display.h"
#include "ui/pop_icon.h"
#include "ui/rect_outline.h"
#include "ui/rock_drag_icon.h"
#include "ui/screen_bands.h"
#include "ui/text_button.h"
#include "ui/title_label.h"
#include "ui/white_panel.h"

struct RockPieceRecord {
    int cost;      // coins
    int maxCount;  // not consulted: the three slots are the limit
};

// By rock kind: 0 the large piece, 1 and 2 the small ones.
extern const RockPieceRecord g_rockPieceCosts[kRockKindCount];

enum TankSetupFlags {
    TankSetupTrayOpen = 0x01,
    TankSetupDragging = 0x08,
    TankSetupConfirming = 0x20,
};

class CTankSetupScene : public CScene {
public:
    enum { kTrayLabelCount = 4 };

    CTankSetupScene();
    ~CTankSetupScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnMouseMove(float x, float y, DWORD keys) override;

    // The click logic; returns the new flags.
    int HandleClick(float x, float y);
    // The widget changes that follow a change from the current flags to
    // newFlags; *changed tells whether they differ.
    void ApplyFlags(int newFlags, float x, float y, int* changed);
    // kind -1 takes the piece out of the slot; then the layout is priced.
    void PlaceRock(int kind, int slot);
    // Back to the entry layout and coins.
    void ResetLayout();
    // The current layout and coins become the entry ones.
    void CommitLayout();

    int flags;  // TankSetupFlags
    IDirect3DTexture8* emptySlot;
    TextureHandle sheet00;
    TextureHandle sheet02;
    int currentAeration;
    int currentLight;
    int currentBackground;
    int entrySlots[kRockSlotCount];
    int entryKindCounts[kRockKindCount];
    int entryCoins;

    CTitleLabel titleLabel;
    CScreenBands bands;
    CWhitePanel whitePanel;
    CPopIcon trayToggle;
    CLightChoice lightChoices[kLightChoiceCount];
    CAerationChoice aerationChoices[kAerationChoiceCount];
    CBackgroundChoice backgroundChoices[kBackgroundChoiceCount];
    CSprite trayCaptions[kRockKindCount];
    CSprite slotPicture;
    CSprite trayLabels[kTrayLabelCount];
    CSprite priceCaption;
    CSprite confirmCaption;
    CRockDragIcon trayPieces[kRockKindCount];
    CRockDragIcon draggedPiece;
    CRockDragIcon slotPieces[kRockSlotCount];
    CRectOutline trayFrame;
    CRectOutline trayOutlines[kRockKindCount];
    CScreenRect slotRects[kRockSlotCount];
    CNumberDisplay prices[kRockKindCount];
    CMenuBar menuBar;
    CTextButton confirmButton;
    CTextButton resetButton;
    CDialogButton yesButton;
    CDialogButton noButton;

private:
    IDirect3DDevice8* RawDevice() const;
    CScene* TankScene() const;
};
