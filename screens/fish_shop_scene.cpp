/*
 * Lets the player add fish to the live tank record or take them out, measured against a baseline
 * of counts and coins that Init copies. After that a species' tank count equals its entry count
 * plus the change held in its count cell, and the methods that write one keep the others in step.
 * OnMouseMove picks the hovered entry, OnLButtonDown opens its detail view or hands an arrow click
 * to ChangeCount, and Update flips the icons to match. The scene ends through CommitPurchases or
 * CancelChanges, and the tank scene is told once the record has its final values.
 */
#include "screens/fish_shop_scene.h"

#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/screen_vertex.h"
#include "media/sound_set.h"
#include "platform/random.h"
#include "ui/sheet_layout.h"

// The order of the rows counts, since the species id is the index.
const FishPriceRecord g_fishPrices[kSpeciesCount] = {
    {300, 9},  // TigerAngel
    {240, 9},  // SmithButterfly
    {180, 9},  // BlueAngel
    {100, 9},  // EmperorAngel
    {30, 9},   // Clownfish
    {30, 9},   // GreenPuffer
    {500, 1},  // RainbowAngel
    {60, 3},   // Anemone
    {20, 9},   // MoonJelly
    {170, 3},  // SeaSlug
    {20, 9},   // TopShell
};

// The 9 is the highest limit in the table above, written by hand, so both must be raised together.
// KeepPurchases makes no record for a slot beyond the stored ones but still adds the fish to the
// count.
static_assert(kStoredFishPerSpecies >= 9, "every species' limit needs its stored slots");

namespace {

constexpr DWORD kAccent = 0xffa60000;
constexpr DWORD kWhite = 0xffffffff;
constexpr int kCoinLimit = 999;
// Init locks this entry while the tank record's furtherSpecies is 0.
constexpr int kFurtherSpeciesEntry = 6;  // RainbowAngel

// Pop-in delays, taken from a random starting place.
constexpr DWORD kPopInDelays[CFishShopScene::kEntryCount] = {200, 550, 250, 500, 350, 700,
                                                              400, 450, 150, 650, 0,   300};

// Fills two columns of six rows from the top down: entry 8 gets column 8 / 6 = 1 and row 8 % 6 =
// 2, so x = 57 and y = 70 + 114 = 184. A species takes its second image eleven tiles after its
// first; the filler has no tile of its own and uses tile 0 for both.
PopIconLayoutRecord EntryLayout(int entry) {
    const sheet_layout::SheetRect first = sheet_layout::ShopTile(entry < kSpeciesCount ? entry : 0);
    const sheet_layout::SheetRect second =
        sheet_layout::ShopTile(entry < kSpeciesCount ? kSpeciesCount + entry : 0);
    return PopIconLayoutRecord{(float)first.x,  (float)first.y,  (float)first.w,  (float)first.h,
                               (float)second.x, (float)second.y, (float)second.w, (float)second.h,
                               57.0f * (float)(entry / 6), 70.0f + 57.0f * (float)(entry % 6), 0.0f};
}

void InitSheetSprite(CSprite* sprite, float w, float h, const sheet_layout::SheetRect& r, float x, float y) {
    const SpriteLayoutRecord layout = {(float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y, 0.0f, 0.0f, 0.0f};
    sprite->Init(w, h, layout, kAccent, 511.0f, 511.0f);
}

}  // namespace

// The sheet handles start on emptySlot, so reading through one before Init gives a null texture
// instead of following a null handle.
CFishShopScene::CFishShopScene()
    : flags(0),
      hoveredEntry(kNoEntry),
      selectedSpecies(0),
      entryCoins(0),
      emptySlot(nullptr),
      sheet00(&emptySlot),
      sheet02(&emptySlot),
      sheet05(&emptySlot),
      preGame(0) {
    for (int i = 0; i < kSpeciesCount; ++i) entryCounts[i] = 0;
    for (int i = 0; i < kEntryCount; ++i) locked[i] = 0;
}

CFishShopScene::~CFishShopScene() {}

IDirect3DDevice8* CFishShopScene::RawDevice() const { return m_device ? m_device->GetDevice() : nullptr; }

// Two pointers are followed here and either may be null, so callers test the result before using
// it.
CScene* CFishShopScene::TankScene() const { return m_tankScene ? *m_tankScene : nullptr; }

// Also runs on a live screen through RestoreDevice, so the flags, the selection and the baseline
// are set again here and not just in the constructor. Returns 0 when the base Init fails or a
// sheet is missing.
int CFishShopScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;
    m_interfaceTextures->SetFolder(context->dataFolder);
    m_tankTextures->SetFolder(context->dataFolder);
    flags = 0;
    selectedSpecies = 0;

    IDirect3DDevice8* device = RawDevice();
    sheet00 = m_interfaceTextures->GetTexture(device, "sh00.dds", 1);
    sheet02 = m_interfaceTextures->GetTexture(device, "sh02.dds", 1);
    sheet05 = m_interfaceTextures->GetTexture(device, "sh05.dds", 1);
    // A null handle is swapped for the empty slot, so the test below can read through all three
    // and fails in the same way for a null handle and a null texture.
    if (!sheet00) sheet00 = &emptySlot;
    if (!sheet02) sheet02 = &emptySlot;
    if (!sheet05) sheet05 = &emptySlot;
    if (!*sheet00 || !*sheet02 || !*sheet05) return 0;

    const DWORD now = GetFrameTime();
    // The baseline has to be taken before the first ChangeCount, which writes straight into the
    // tank record and would otherwise leave nothing to go back to.
    for (int i = 0; i < kSpeciesCount; ++i) entryCounts[i] = m_tank->count[i];
    entryCoins = m_tank->coins;
    preGame = context->preGame;

    const float w = m_screenWidth;
    const float h = m_screenHeight;
    InitSheetSprite(&maxCaption, w, h, sheet_layout::kMaxCaption, 245.0f, 359.0f);

    for (int i = 0; i < kEntryCount; ++i) locked[i] = 0;
    if (!m_tank->furtherSpecies) locked[kFurtherSpeciesEntry] = 1;
    // The filler counts as locked. This keeps the loops over all twelve entries away from
    // icons[11], as icons has eleven elements and lockedIcons twelve.
    locked[kNoEntry] = 1;

    for (int i = 0; i < kSpeciesCount; ++i) {
        // One of the two icon kinds is initialised per species, so later code must look at locked
        // before it touches either.
        if (locked[i])
            lockedIcons[i].Init(w, h, EntryLayout(i), 1);
        else
            icons[i].Init(w, h, EntryLayout(i), kWhite, 0, 0, 511.0f, 511.0f);
    }
    lockedIcons[kNoEntry].Init(w, h, EntryLayout(kNoEntry), 0);
    hoveredEntry = kNoEntry;

    contentPanel.Build(w, h);
    countDigit.Build(w, h, 0, 248.0f, 298.0f, 0.0f, kAccent);
    priceDisplay.Build(w, h, 3, 0, 316.0f, 262.0f, 0.0f, 2, kAccent, 0);
    maxDisplay.Build(w, h, 1, (DWORD)g_fishPrices[selectedSpecies].maxCount, 288.0f, 358.0f, 0.0f, 2, kAccent, 0);

    InitSheetSprite(&priceCaption, w, h, sheet_layout::kPriceCaption, 196.0f, 262.0f);
    for (int i = 0; i < kSpeciesCount; ++i)
        InitSheetSprite(&speciesNames[i], w, h, sheet_layout::SpeciesName(i), 196.0f, 236.0f);

    for (int i = 0; i < kSpeciesCount; ++i) cells[i].Build(w, h, i, 0);
    confirmButton.Build(w, h, 0, 0);
    cancelButton.Build(w, h, 1, 0);
    InitSheetSprite(&confirmCaption, w, h, sheet_layout::kConfirmCaption, 11.0f, 427.0f);
    yesButton.Build(w, h, 0, 2);
    noButton.Build(w, h, 1, 2);
    minusArrow.Init(w, h, 0);
    plusArrow.Init(w, h, 1);

    menuBar.Init(m_window, w, h, MenuBarFishShop);
    menuBar.Open(now);

    titleLabel.Build(w, h, D3DXVECTOR3(-252.0f, 16.5f, 0.0f), 1);
    bands.Build(w, h, ScreenBandsWhiteFrame);
    picture.Build(w, h, D3DXVECTOR3(190.0f, 114.0f, 0.0f), selectedSpecies, m_tank->furtherSpecies);
    slidingPanel.Init(w, h, 0.0f, 0, 0.0f, now);

    // The random start rotates the delay table, so no two entries share a delay. With r = 4, entry
    // 0 waits 350 and entry 8 wraps round to index 0 and waits 200.
    const int r = Random() % kSpeciesCount;
    for (int i = 0; i < kEntryCount; ++i) {
        const DWORD delay = kPopInDelays[(r + i) % kEntryCount];
        if (locked[i])
            lockedIcons[i].Show(now, delay);
        else
            icons[i].Show(now, delay);
    }
    hoveredEntry = kNoEntry;

    // Panel positions are given for a screen 640 wide and scaled: a width of 1280 gives 228.
    slidingPanel.MoveTo(114.0f * w / 640.0f, now);

    if (CScene* tank = TankScene()) tank->OnSceneChange(SceneFishShop, 1, preGame);

    // Takes the hover from where the cursor already is, without waiting for a movement. The icons
    // must be initialised by now because OnMouseMove hit-tests them.
    float x, y;
    if (GetCursorClientPos(&x, &y)) OnMouseMove(x, y, 0);
    return 1;
}

void CFishShopScene::Release() {}

void CFishShopScene::RestoreDevice(IDirect3DDevice8*, SceneContext* context) {
    // Building the screen again takes new entry copies; without this the fish
    // bought so far would never get their records.
    if (m_tank) KeepPurchases();
    // Init reads the baseline from the tank again, with the kept fish counted and their coins
    // already spent, so a later cancel does not undo them. The detail view and the confirmation
    // are closed by the reset of flags.
    Init(context);
}

void CFishShopScene::Update() {
    const DWORD now = GetFrameTime();
    for (int i = 0; i < kEntryCount; ++i) {
        if (locked[i]) {
            lockedIcons[i].Update(now);
            continue;
        }
        // A flip asked of an animating icon is ignored and asked again next frame.
        CPopIcon& icon = icons[i];
        if ((i == hoveredEntry) != (icon.IsFlipped() != 0)) icon.Flip(now, 0);
        icon.Update(now);
    }
    menuBar.Update(now);
    slidingPanel.Update(now);
}

// Later parts cover earlier ones, so the order matters as well as the texture set before each
// group. The parts of the detail view are skipped while it is closed.
void CFishShopScene::Render(IDirect3DDevice8* device) {
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    const int detail = flags & FishShopDetailOpen;

    device->SetTexture(0, nullptr);
    bands.Draw(device);
    slidingPanel.Draw(device);
    if (detail) contentPanel.Draw(device);
    for (int i = 0; i < kEntryCount; ++i)
        if (locked[i]) lockedIcons[i].DrawIcon(device);

    if (detail) {
        yesButton.Draw(device, *sheet00);
        noButton.Draw(device, *sheet00);
    }

    // With the detail view closed no texture is set at this point, so the sheet is set here
    // whether or not the yes and no buttons were drawn.
    device->SetTexture(0, *sheet00);
    for (int i = 0; i < kEntryCount; ++i)
        if (locked[i] && lockedIcons[i].IsFlagged()) lockedIcons[i].DrawBar(device);
    titleLabel.Draw(device);
    menuBar.Draw(device, *sheet00);

    if (detail) {
        device->SetTexture(0, *sheet05);
        picture.Draw(device);
    }

    device->SetTexture(0, *sheet02);
    for (int i = 0; i < kSpeciesCount; ++i)
        if (!locked[i]) icons[i].Draw(device);
    if (flags & FishShopConfirming) confirmCaption.Draw(device);
    if (detail) {
        countDigit.Draw(device);
        speciesNames[selectedSpecies].Draw(device);
        priceCaption.Draw(device);
        maxCaption.Draw(device);
        confirmButton.Draw(device, *sheet02);
        cancelButton.Draw(device, *sheet02);

        device->SetTexture(0, *sheet00);
        priceDisplay.Draw(device);
        maxDisplay.Draw(device);
        minusArrow.Draw(device);
        plusArrow.Draw(device);
    }

    device->SetTexture(0, nullptr);
    // Two passes over the cells, so the texture changes once and not for each cell.
    for (CCountCell& cell : cells) cell.DrawBackground(device);
    device->SetTexture(0, *sheet00);
    for (CCountCell& cell : cells) cell.DrawNumber(device);

    if (CScene* tank = TankScene()) tank->RenderHud(device);
}

void CFishShopScene::OnLButtonUp(float, float, DWORD) {}

void CFishShopScene::OnMouseMove(float x, float y, DWORD) {
    const DWORD now = GetFrameTime();
    const int confirming = flags & FishShopConfirming;
    // During the confirmation the hovered entry stays as it was.
    if (!confirming) {
        const int before = hoveredEntry;
        hoveredEntry = kNoEntry;
        for (int i = 0; i < kSpeciesCount; ++i) {
            if (!locked[i] && icons[i].HitTest(x, y)) {
                hoveredEntry = i;
                break;
            }
        }
        // Sounds on entering an entry, not on each movement inside it or on leaving it.
        if (hoveredEntry != before && hoveredEntry != kNoEntry && m_sound)
            m_sound->PlayEffect(SoundEffect::Window, 0);
    }
    if ((flags & FishShopDetailOpen) && !confirming) {
        minusArrow.Hover(x, y, m_sound);
        plusArrow.Hover(x, y, m_sound);
        confirmButton.Hover(x, y, m_sound);
        cancelButton.Hover(x, y, m_sound);
    }
    if (confirming) {
        yesButton.Hover(x, y, m_sound);
        noButton.Hover(x, y, m_sound);
    }
    menuBar.Hover(x, y, now);
}

// The tests run in a fixed order: detail controls, entry choice, menu bar, yes and no. A click
// that opens the confirmation or cancels returns early, so it cannot reach the later tests.
void CFishShopScene::OnLButtonDown(float x, float y, DWORD) {
    const DWORD now = GetFrameTime();
    CScene* tank = TankScene();

    if ((flags & FishShopDetailOpen) && !(flags & FishShopConfirming)) {
        int delta = 0;
        if (minusArrow.HitTest(x, y))
            delta = -1;
        else if (plusArrow.HitTest(x, y))
            delta = 1;
        if (delta != 0) {
            if (ChangeCount(delta)) {
                if (m_sound) m_sound->PlayEffect(SoundEffect::Coin, 0);
                if (tank) tank->OnPurchase(now);
                RefreshCountButtons();
            } else if (m_sound) {
                m_sound->PlayEffect(SoundEffect::Refuse, 0);
            }
        }
        if (confirmButton.Click(x, y, m_sound)) {
            OpenConfirm();
            // The yes and no buttons have just been enabled, and going on would test this same
            // click against them.
            return;
        }
        if (cancelButton.Click(x, y, m_sound)) {
            CancelChanges();
            return;
        }
    }

    // The entry hovered by the last mouse movement is the one that counts.
    if (!(flags & FishShopConfirming) && hoveredEntry < kNoEntry) {
        flags |= FishShopDetailOpen;
        selectedSpecies = hoveredEntry;
        countDigit.SetValue(m_tank->count[selectedSpecies]);
        priceDisplay.SetValue((DWORD)g_fishPrices[selectedSpecies].price);
        maxDisplay.SetValue((DWORD)g_fishPrices[selectedSpecies].maxCount);
        picture.SetSelected(selectedSpecies);
        RefreshCountButtons();
    }

    int next = 0;
    if (TakeMenuBarChoice(menuBar.GetSelected(), m_playState, &next)) {
        // Leaving by the menu bar is not a purchase, even from an open confirmation, so the record
        // is restored first.
        CancelChanges();
        m_finished = 1;
        m_nextId = next;
    }

    if (!(m_finished & 1)) {
        if (yesButton.IsEnabled() && yesButton.Click(x, y, m_sound))
            CommitPurchases();
        else if (noButton.IsEnabled() && noButton.Click(x, y, m_sound))
            CloseConfirm();
    }

    // Both ways out meet here, after the counts and coins have been restored or kept.
    if ((m_finished & 1) && tank) tank->OnSceneChange(SceneFishShop, 0, 1 - preGame);
}

// The new coins and count are worked out in locals and tested before anything is written, so a
// refusal leaves the record and the displays alone.
bool CFishShopScene::ChangeCount(int delta) {
    const int s = selectedSpecies;
    const int price = g_fishPrices[s].price;
    const int count = m_tank->count[s];
    const int entry = entryCounts[s];
    const int n = count + delta;
    // Only fish beyond those in the tank at entry are paid for, and only
    // they are refunded when taken out again.
    int coins = m_tank->coins;
    // With 3 fish at entry, a price of 30 and 100 coins, going to 4 leaves 70 coins and going back
    // to 3 returns to 100. Going on to 2 refunds nothing, and putting that fish back to reach 3 is
    // free.
    if (n > entry || (delta < 0 && n >= entry)) coins -= delta * price;
    if (coins < 0 || n < 0 || n > g_fishPrices[s].maxCount) return false;
    if (coins > kCoinLimit) coins = kCoinLimit;
    m_tank->coins = coins;
    m_tank->count[s] = n;
    countDigit.SetValue(n);
    // The cell holds the change since entry, from which KeepPurchases later works out the new
    // records.
    cells[s].AddCount(delta);
    return true;
}

// Must follow each change of count, coins or selection. Coins equal to the price are enough: a
// clownfish at 30 can be added with 30 coins but not with 29.
void CFishShopScene::RefreshCountButtons() {
    const int s = selectedSpecies;
    const int count = m_tank->count[s];
    minusArrow.SetEnabled(count != 0);
    plusArrow.SetEnabled(count != g_fishPrices[s].maxCount && m_tank->coins >= g_fishPrices[s].price);
}

// The click code tests the enabled state of yes and no, while hovering and drawing test the flag,
// so both are changed together here and in CloseConfirm.
void CFishShopScene::OpenConfirm() {
    confirmButton.SetEnabled(0);
    cancelButton.SetEnabled(0);
    yesButton.SetEnabled(1);
    noButton.SetEnabled(1);
    flags |= FishShopConfirming;
}

// The changes made so far stay pending, and the detail view is still open to alter or cancel them.
void CFishShopScene::CloseConfirm() {
    confirmButton.SetEnabled(1);
    cancelButton.SetEnabled(1);
    yesButton.SetEnabled(0);
    noButton.SetEnabled(0);
    flags &= ~FishShopConfirming;
}

// Cells, counts and coins go back together; a cell left with its old change would make
// KeepPurchases count that change again.
void CFishShopScene::CancelChanges() {
    for (CCountCell& cell : cells) cell.SetCount(0);
    for (int i = 0; i < kSpeciesCount; ++i) m_tank->count[i] = entryCounts[i];
    m_tank->coins = entryCoins;
    flags &= ~FishShopDetailOpen;
    slidingPanel.MoveTo(114.0f * m_screenWidth / 640.0f, GetFrameTime());
}

void CFishShopScene::KeepPurchases() {
    for (int i = 0; i < kSpeciesCount; ++i) {
        const int d = cells[i].GetCount();
        const int e = entryCounts[i];
        // A negative change skips the loop and just lowers the count. With 3 fish at entry and a
        // change of 2, slots 3 and 4 are filled and the count becomes 5.
        for (int j = 0; j < d; ++j) {
            const int slot = e + j;
            if (slot >= 0 && slot < kStoredFishPerSpecies) m_tank->fish[i][slot].InitNew(i, 1);
        }
        m_tank->count[i] = d + e;
        // Clearing the cell and moving the entry count on makes a second call harmless: it finds
        // no change and creates no records.
        cells[i].SetCount(0);
        entryCounts[i] = m_tank->count[i];
    }
}

// The coins were already taken by ChangeCount, so what remains is to create the records and leave.
// OnLButtonDown sees m_finished and tells the tank scene.
void CFishShopScene::CommitPurchases() {
    KeepPurchases();
    m_nextId = SceneTankView;
    m_finished = 1;
}
