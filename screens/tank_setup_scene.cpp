/*
 * Lets the player change the live tank record while keeping a copy of the rocks and coins to fall
 * back on. Init takes that copy, PlaceRock edits the live slots and prices them against it, and
 * leaving the screen writes it back, so a layout survives only if CommitLayout has moved the copy
 * forward first. A press goes through HandleClick, which returns a new set of flags, then
 * ApplyFlags, which turns the difference from the old flags into widget changes, and only then are
 * the flags stored. Update and Render derive the choice icons and the tray from this state in each
 * frame.
 */
#include "screens/tank_setup_scene.h"

#include <cstdio>

#include "app/records.h"
#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/sound_set.h"
#include "platform/win32.h"
#include "ui/sheet_layout.h"

// Indexed by rock kind; PlaceRock reads the cost both for pricing the layout and for enabling the
// tray pieces, and Init shows it as the price.
const RockPieceRecord g_rockPieceCosts[kRockKindCount] = {{100, 1}, {50, 3}, {40, 3}};

namespace {

constexpr DWORD kAccent = 0xffff8000;
constexpr DWORD kWhite = 0xffffffff;

struct Point {
    float x, y;
};

struct Box {
    float x, y, w, h;
};

const Box kTrayFrame = {135, 70, 420, 150};
// Each outline starts one pixel left of and above its piece in kTrayPieces (151, 102 against 152,
// 103). It is also the area OnMouseMove tests to show or hide the piece, so moving one table
// without the other separates picture and hover.
const Box kTrayOutlines[kRockKindCount] = {{151, 102, 199, 81}, {376, 102, 67, 81}, {469, 102, 67, 81}};
const Point kTrayPieces[kRockKindCount] = {{152, 103}, {377, 103}, {470, 103}};
const Point kTrayCaptions[kRockKindCount] = {{153, 85}, {373, 85}, {466, 85}};
const Point kPrices[kRockKindCount] = {{287, 187}, {400, 187}, {498, 187}};
// The slots adjoin: 245 + 66 = 311 and 311 + 66 = 377. Their corners must match kSlotPieces, since
// a drop is tested against these boxes but the piece is then drawn at those points.
const Box kSlotRects[kRockSlotCount] = {{245, 297, 66, 81}, {311, 297, 66, 81}, {377, 297, 66, 81}};
const Point kSlotPieces[kRockSlotCount] = {{245, 297}, {311, 297}, {377, 297}};

struct LabelRow {
    sheet_layout::SheetRect texels;
    Point at;
};

const LabelRow kTrayLabels[CTankSetupScene::kTrayLabelCount] = {
    {sheet_layout::kDragCaption, {363, 245}},
    {sheet_layout::kLeftCaption, {195, 331}},
    {sheet_layout::kRightCaption, {471, 331}},
    {sheet_layout::kBackCaption, {325, 240}},
};

SpriteLayoutRecord SpriteAt(const sheet_layout::SheetRect& r, Point at) {
    return SpriteLayoutRecord{(float)r.x, (float)r.y, (float)r.w, (float)r.h, at.x, at.y, 0.0f, 0.0f, 0.0f};
}

}  // namespace

// Both handles point at emptySlot, which is null, so dereferencing them before Init gives no
// texture.
CTankSetupScene::CTankSetupScene()
    : flags(0),
      emptySlot(nullptr),
      sheet00(&emptySlot),
      sheet02(&emptySlot),
      currentAeration(0),
      currentLight(0),
      currentBackground(0),
      entryCoins(0) {
    // -1 marks an empty slot because 0 is already a rock kind, the large piece.
    for (int i = 0; i < kRockSlotCount; ++i) entrySlots[i] = -1;
    for (int k = 0; k < kRockKindCount; ++k) entryKindCounts[k] = 0;
}

CTankSetupScene::~CTankSetupScene() {}

IDirect3DDevice8* CTankSetupScene::RawDevice() const { return m_device ? m_device->GetDevice() : nullptr; }

// The context member is a pointer to a pointer, read afresh at each call, so a tank scene that
// appears, changes or goes away is noticed. Callers must expect null.
CScene* CTankSetupScene::TankScene() const { return m_tankScene ? *m_tankScene : nullptr; }

int CTankSetupScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;
    char rockFolder[260];
    int n = std::snprintf(rockFolder, sizeof(rockFolder), "%s%s", context->dataFolder, "rock\\");
    // snprintf returns the length it wanted to write, so a value of 260 or more means the path was
    // cut off. Init then fails instead of loading from a shortened folder name.
    if (n < 0 || n >= (int)sizeof(rockFolder)) return 0;
    m_tankTextures->SetFolder(rockFolder);
    m_interfaceTextures->SetFolder(context->dataFolder);
    flags = 0;

    const DWORD now = GetFrameTime();
    // The copies must be taken before ResetLayout runs further down, because that call empties the
    // live slots and refills them from entrySlots.
    entryCoins = m_tank->coins;
    for (int i = 0; i < kRockSlotCount; ++i) entrySlots[i] = m_tank->rocks[i];

    IDirect3DDevice8* device = RawDevice();
    sheet00 = m_interfaceTextures->GetTexture(device, "sh00.dds", 1);
    sheet02 = m_interfaceTextures->GetTexture(device, "sh02.dds", 1);
    // Unlike the start menu, this screen refuses to open without its sheets.
    if (!*sheet00 || !*sheet02) return 0;
    if (!LoadRockIconTextures(device, context->dataFolder, m_tankTextures)) return 0;

    const float w = m_screenWidth;
    const float h = m_screenHeight;
    menuBar.Init(m_window, w, h, MenuBarTankSetup);
    menuBar.Open(now);
    titleLabel.Build(w, h, D3DXVECTOR3(-252.0f, 16.5f, 0.0f), 2);
    bands.Build(w, h, ScreenBandsWhiteFrame);
    whitePanel.Build(w, h);

    trayFrame.Build(w, h, kTrayFrame.w, kTrayFrame.h, kTrayFrame.x, kTrayFrame.y, 0.0f, kAccent);
    for (int k = 0; k < kRockKindCount; ++k) {
        const Box& b = kTrayOutlines[k];
        trayOutlines[k].Build(w, h, b.w, b.h, b.x, b.y, 0.0f, kAccent);
    }
    const PopIconLayoutRecord toggle = {(float)sheet_layout::kRockTray.x,    (float)sheet_layout::kRockTray.y,
                                        (float)sheet_layout::kRockTray.w,    (float)sheet_layout::kRockTray.h,
                                        (float)sheet_layout::kRockTrayLit.x, (float)sheet_layout::kRockTrayLit.y,
                                        (float)sheet_layout::kRockTrayLit.w, (float)sheet_layout::kRockTrayLit.h,
                                        0.0f,                                70.0f,
                                        0.0f};
    trayToggle.Init(w, h, toggle, kWhite, 0, 0, 511.0f, 511.0f);
    for (int k = 0; k < kRockKindCount; ++k)
        trayCaptions[k].Init(w, h, SpriteAt(sheet_layout::RockName(k), kTrayCaptions[k]), kAccent, 511.0f, 511.0f);
    slotPicture.Init(w, h, SpriteAt(sheet_layout::kTankFloor, {224, 268}), kWhite, 511.0f, 511.0f);
    for (int i = 0; i < kTrayLabelCount; ++i)
        trayLabels[i].Init(w, h, SpriteAt(kTrayLabels[i].texels, kTrayLabels[i].at), kAccent, 511.0f, 511.0f);
    for (int i = 0; i < kRockSlotCount; ++i) {
        const Box& b = kSlotRects[i];
        slotRects[i].Init(w, h, b.x, b.y, b.w, b.h);
    }
    for (int k = 0; k < kRockKindCount; ++k) trayPieces[k].Init(w, h, kTrayPieces[k].x, kTrayPieces[k].y, 0.0f, k);
    priceCaption.Init(w, h, SpriteAt(sheet_layout::kCoinCaption, {188, 189}), kAccent, 511.0f, 511.0f);
    for (int k = 0; k < kRockKindCount; ++k)
        prices[k].Build(w, h, 3, (DWORD)g_rockPieceCosts[k].cost, kPrices[k].x, kPrices[k].y, 0.0f, 2, kAccent, 0);

    for (int i = 0; i < kAerationChoiceCount; ++i) {
        aerationChoices[i].Init(w, h, i);
        aerationChoices[i].icon.Show(now, 0);
    }
    // Only the index is taken over here; Update sees that this icon is not yet on its second face
    // and flips it. The light and the background work the same way.
    currentAeration = m_tank->aeration;
    for (int i = 0; i < kLightChoiceCount; ++i) lightChoices[i].Init(w, h, i);
    currentLight = m_tank->light;
    for (int i = 0; i < kBackgroundChoiceCount; ++i) {
        backgroundChoices[i].Init(w, h, i);
        backgroundChoices[i].icon.Show(now, 0);
    }
    currentBackground = m_tank->background;
    trayToggle.Show(now, 0);
    lightChoices[0].icon.Show(now, 0);
    lightChoices[1].icon.Show(now, 1);

    // Announces the arrival to the tank; HandleClick sends the counterpart with 0, 1 when the
    // screen is left.
    if (CScene* tank = TankScene()) tank->OnSceneChange(SceneTankSetup, 1, 0);

    // Needs the entry copies from above and the tray pieces already set up: it counts the entry
    // pieces by kind, rebuilds the slot pieces and enables the tray pieces according to the coins.
    ResetLayout();

    float x, y;
    // Gives the widgets under a resting pointer their hover without waiting for a move. The flags
    // are still 0, so OnMouseMove skips the dialog and text buttons, which are built only after
    // this call.
    if (GetCursorClientPos(&x, &y)) OnMouseMove(x, y, 0);

    confirmCaption.Init(w, h, SpriteAt(sheet_layout::kConfirmCaption, {11, 427}), kAccent, 511.0f, 511.0f);
    yesButton.Build(w, h, 0, 3);
    noButton.Build(w, h, 1, 3);
    confirmButton.Build(w, h, 0, 1);
    resetButton.Build(w, h, 1, 1);
    return 1;
}

void CTankSetupScene::Release() {}

void CTankSetupScene::Update() {
    const DWORD now = GetFrameTime();
    // The current entry of each set turns to its second face, every other one
    // back; a flip asked of an animating icon is ignored and asked again.
    for (int i = 0; i < kBackgroundChoiceCount; ++i) {
        CPopIcon& icon = backgroundChoices[i].icon;
        // The comparison is true exactly when the face is wrong. With 1 as the current entry, icon
        // 1 unflipped gives false == false and flips, icon 0 unflipped gives true == false and
        // stays, and icon 0 flipped gives true == true and turns back.
        if ((i != currentBackground) == (icon.IsFlipped() != 0)) icon.Flip(now, 0);
        icon.Update(now);
    }
    for (int i = 0; i < kAerationChoiceCount; ++i) {
        CAerationChoice& choice = aerationChoices[i];
        if ((i != currentAeration) == (choice.icon.IsFlipped() != 0)) choice.icon.Flip(now, 0);
        choice.Update(now);
    }
    for (int i = 0; i < kLightChoiceCount; ++i) {
        CLightChoice& choice = lightChoices[i];
        if ((i != currentLight) == (choice.icon.IsFlipped() != 0)) choice.icon.Flip(now, 0);
        choice.Update(now);
    }
    trayToggle.Update(now);
    whitePanel.Update(now);
    menuBar.Update(now);
    for (CRockDragIcon& piece : trayPieces) piece.Update(now);
}

void CTankSetupScene::Render(IDirect3DDevice8* device) {
    device->SetVertexShader(SCREEN_VERTEX_FVF);

    device->SetTexture(0, nullptr);
    bands.Draw(device);
    whitePanel.Draw(device);
    device->SetTexture(0, *sheet00);
    titleLabel.Draw(device);
    menuBar.Draw(device, *sheet00);

    // Read once so that the tray further down and the slot pieces after the dragged one agree
    // within a frame. It follows the panel and not TankSetupTrayOpen.
    const int trayShown = whitePanel.IsShown();
    if (trayShown) {
        device->SetTexture(0, nullptr);
        trayFrame.Draw(device);
        for (int k = 0; k < kRockKindCount; ++k) {
            trayPieces[k].Draw(device);
            // The outline is drawn untextured, and the piece before it may have bound a picture of
            // its own, so the texture is cleared in each pass.
            device->SetTexture(0, nullptr);
            trayOutlines[k].Draw(device);
        }
        device->SetTexture(0, *sheet02);
        slotPicture.Draw(device);
        for (CSprite& label : trayLabels) label.Draw(device);
        for (CSprite& caption : trayCaptions) caption.Draw(device);
        device->SetTexture(0, *sheet00);
        priceCaption.Draw(device);
        for (CNumberDisplay& price : prices) price.Draw(device);
    }

    // Comes after the tray contents and before the pieces standing in the slots, and depends on
    // the drag flag alone, not on the panel.
    if (flags & TankSetupDragging) draggedPiece.Draw(device);

    if (trayShown) {
        // A large piece is recorded in slot 0 only, with -1 in the other two, so it is drawn once
        // although it covers all three.
        for (int i = 0; i < kRockSlotCount; ++i)
            if (m_tank->rocks[i] != -1) slotPieces[i].Draw(device);
        confirmButton.Draw(device, *sheet02);
        resetButton.Draw(device, *sheet02);
    }

    device->SetTexture(0, *sheet02);
    trayToggle.Draw(device);
    for (CAerationChoice& choice : aerationChoices) choice.Draw(device);
    for (CLightChoice& choice : lightChoices) choice.Draw(device);
    for (CBackgroundChoice& choice : backgroundChoices) choice.Draw(device);

    device->SetTexture(0, *sheet00);
    if (CScene* tank = TankScene()) tank->RenderHud(device);

    if (flags & TankSetupConfirming) {
        yesButton.Draw(device, *sheet00);
        noButton.Draw(device, *sheet00);
        device->SetTexture(0, *sheet02);
        confirmCaption.Draw(device);
    }
}

void CTankSetupScene::OnMouseMove(float x, float y, DWORD) {
    const DWORD now = GetFrameTime();
    // The order of the tests matters: HasHoverChanged is asked only on a hit, which limits the
    // sound to entering the toggle instead of repeating it with each move.
    if (trayToggle.HitTest(x, y) && trayToggle.HasHoverChanged() && m_sound)
        m_sound->PlayEffect(SoundEffect::Window, 0);

    // While a piece is held, no other widget reacts to the pointer.
    if (flags & TankSetupDragging) {
        draggedPiece.DragTo(x, y);
        return;
    }

    // The confirmation is asked for with the tray open, so both flags are set then (0x21). Testing
    // it first keeps the confirm and reset buttons out of the hover during the question.
    if (flags & TankSetupConfirming) {
        yesButton.Hover(x, y, m_sound);
        noButton.Hover(x, y, m_sound);
    } else if (flags & TankSetupTrayOpen) {
        confirmButton.Hover(x, y, m_sound);
        resetButton.Hover(x, y, m_sound);
        yesButton.Hover(x, y, m_sound);
        noButton.Hover(x, y, m_sound);
    }

    if (whitePanel.IsShown()) {
        for (int k = 0; k < kRockKindCount; ++k) {
            if (trayOutlines[k].HitTest(x, y))
                trayPieces[k].Show(now);
            else
                trayPieces[k].Hide(now);
        }
    }

    for (CAerationChoice& choice : aerationChoices) choice.Hover(x, y, m_sound);
    for (CLightChoice& choice : lightChoices) choice.Hover(x, y, m_sound);
    for (CBackgroundChoice& choice : backgroundChoices) choice.Hover(x, y, m_sound);
    menuBar.Hover(x, y, now);
}

// The flags must be stored last, since ApplyFlags finds the changes by comparing the member with
// newFlags. Storing them earlier would leave the widgets unchanged.
void CTankSetupScene::OnLButtonDown(float x, float y, DWORD keys) {
    const int newFlags = HandleClick(x, y);
    int changed = 0;
    ApplyFlags(newFlags, x, y, &changed);
    if (changed) OnMouseMove(x, y, keys);
    flags = newFlags;
}

// Tests the widgets in a fixed order, and the choices, the toggle, a picked-up piece and the
// confirm and reset buttons each end the click at once. Flags are changed in the copy f only, but
// the tank record, the mouse capture and the dragged piece are changed directly.
int CTankSetupScene::HandleClick(float x, float y) {
    const DWORD now = GetFrameTime();
    int f = flags;
    CScene* tank = TankScene();

    for (int i = 0; i < kBackgroundChoiceCount; ++i) {
        if (backgroundChoices[i].Click(x, y, m_sound, now)) {
            currentBackground = i;
            m_tank->background = i;
            // Closes the tray without touching the rocks: pieces already placed stay in the live
            // record and are settled when the screen is left.
            f &= ~(TankSetupTrayOpen | TankSetupConfirming);
            if (tank) tank->ApplySetup(1);
            return f;
        }
    }
    for (int i = 0; i < kAerationChoiceCount; ++i) {
        if (aerationChoices[i].Click(x, y, m_sound, now)) {
            currentAeration = i;
            m_tank->aeration = i;
            f &= ~(TankSetupTrayOpen | TankSetupConfirming);
            if (tank) tank->ApplySetup(1);
            return f;
        }
    }
    for (int i = 0; i < kLightChoiceCount; ++i) {
        if (lightChoices[i].Click(x, y, m_sound, now)) {
            currentLight = i;
            m_tank->light = i;
            f &= ~(TankSetupTrayOpen | TankSetupConfirming);
            if (tank) tank->ApplySetup(1);
            return f;
        }
    }

    if (trayToggle.HitTest(x, y)) {
        // Closing the tray has to drop the confirmation too, because its yes and no buttons are
        // only asked while the tray is open.
        if (f & TankSetupTrayOpen)
            f &= ~(TankSetupTrayOpen | TankSetupConfirming);
        else
            f |= TankSetupTrayOpen;
        return f;
    }

    const int trayOpen = f & TankSetupTrayOpen;
    if (trayOpen && !(f & TankSetupDragging)) {
        for (int k = 0; k < kRockKindCount; ++k) {
            if (trayPieces[k].HitTest(x, y, m_sound)) {
                f |= TankSetupDragging;
                // Capture keeps mouse messages coming when the pointer leaves the window, so the
                // release that ends the drag still arrives. OnLButtonUp gives it back.
                SetCapture(m_window);
                float px, py, pz;
                trayPieces[k].GetPosition(&px, &py, &pz);
                // The dragged piece is an icon of its own, so the tray keeps its piece and can
                // supply another. It is first moved onto the piece that was pressed, and then the
                // drag begins with the press point.
                draggedPiece.Init(m_screenWidth, m_screenHeight, 0.0f, 0.0f, 0.0f, k);
                draggedPiece.DragTo(px, py);
                draggedPiece.BeginDrag(x, y);
                return f;
            }
        }
        for (int i = 0; i < kRockSlotCount; ++i) {
            // Remembered before PlaceRock empties the slot below, because the dragged piece needs
            // the kind.
            const int kind = m_tank->rocks[i];
            if (kind != -1 && slotPieces[i].HitTest(x, y, m_sound)) {
                f |= TankSetupDragging;
                SetCapture(m_window);
                float px, py, pz;
                slotPieces[i].GetPosition(&px, &py, &pz);
                draggedPiece.Init(m_screenWidth, m_screenHeight, 0.0f, 0.0f, 0.0f, kind);
                draggedPiece.DragTo(px, py);
                draggedPiece.BeginDrag(x, y);
                // The slot is emptied and the layout priced as soon as the piece is lifted. A drop
                // outside the slots therefore needs no further work to count as a removal.
                PlaceRock(-1, i);
                return f;
            }
        }
    }

    if (trayOpen && confirmButton.Click(x, y, m_sound)) return f | TankSetupConfirming;
    if (trayOpen && resetButton.Click(x, y, m_sound)) {
        ResetLayout();
        return f & ~(TankSetupTrayOpen | TankSetupConfirming);
    }

    int finished = 0;
    if (trayOpen) {
        if (yesButton.Click(x, y, m_sound)) {
            // Must come before the write-back at the end of this method, which copies the entry
            // values into the record. After the commit those values are the new layout, so it is
            // kept.
            CommitLayout();
            m_nextId = SceneTankView;
            finished = 1;
        } else if (noButton.Click(x, y, m_sound)) {
            f &= ~TankSetupConfirming;
        }
    }

    int next = 0;
    // Checked after the yes button, so a choice from the bar would replace the next scene set
    // there. Leaving this way without a commit brings back the entry layout.
    if (TakeMenuBarChoice(menuBar.GetSelected(), m_playState, &next)) {
        m_nextId = next;
        finished = 1;
    }

    if (finished) {
        m_finished = 1;
        // Only the confirmation moves the entry copies on; every other exit
        // leaves the rocks and coins as they were at entry.
        m_tank->coins = entryCoins;
        for (int i = 0; i < kRockSlotCount; ++i) m_tank->rocks[i] = entrySlots[i];
        // Sent after the rocks and coins have been written back, so the tank is told of the
        // departure with the final values in the record.
        if (tank) tank->OnSceneChange(SceneTankSetup, 0, 1);
    }
    return f;
}

void CTankSetupScene::ApplyFlags(int newFlags, float x, float y, int* changed) {
    const DWORD now = GetFrameTime();
    const int old = flags;
    // The masks hold the bits that went off and the bits that came on. From 0x01 to 0x21 opened is
    // 0x20 and closed is 0; from 0x21 to 0 closed is 0x21, so both closing blocks run.
    const int closed = old & ~newFlags;
    const int opened = newFlags & ~old;
    if (closed & TankSetupTrayOpen) {
        trayToggle.Flip(now, 0);
        whitePanel.Hide(now);
        yesButton.SetEnabled(0);
        noButton.SetEnabled(0);
    }
    if (closed & TankSetupConfirming) {
        confirmButton.SetEnabled(1);
        resetButton.SetEnabled(1);
        // The pointer has not moved since the click, so the buttons that were just enabled are
        // given its position here.
        confirmButton.Hover(x, y, m_sound);
        resetButton.Hover(x, y, m_sound);
        yesButton.SetEnabled(0);
        noButton.SetEnabled(0);
    }
    if (opened & TankSetupTrayOpen) {
        trayToggle.Flip(now, 0);
        whitePanel.Show(now);
        confirmButton.SetEnabled(1);
        resetButton.SetEnabled(1);
    }
    // The two pairs of buttons take turns: while the question is open only yes and no are enabled,
    // and closing it reverses that.
    if (opened & TankSetupConfirming) {
        confirmButton.SetEnabled(0);
        resetButton.SetEnabled(0);
        yesButton.SetEnabled(1);
        noButton.SetEnabled(1);
    }
    *changed = old != newFlags;
}

// Ends a drag and ignores any other release. The drag flag is cleared directly, without
// ApplyFlags, because no widget there depends on it.
void CTankSetupScene::OnLButtonUp(float, float, DWORD) {
    if (!(flags & TankSetupDragging)) return;
    ReleaseCapture();
    draggedPiece.EndDrag();
    flags &= ~TankSetupDragging;
    float px, py, pz, w, h;
    draggedPiece.GetPosition(&px, &py, &pz);
    draggedPiece.GetSize(&w, &h);
    // The centre of the piece picks the slot, not the pointer. A piece of 66 by 81 dropped at 300,
    // 290 has its centre at 333, 330.5 and lands in slot 1, which spans 311 to 377 and 297 to 378.
    const float cx = px + w / 2.0f;
    const float cy = py + h / 2.0f;
    for (int i = 0; i < kRockSlotCount; ++i) {
        if (slotRects[i].Contains(cx, cy)) {
            // PlaceRock may refuse an occupied slot. A piece lifted from another slot has already
            // left it, so it is then simply out of the layout.
            PlaceRock(draggedPiece.GetKind(), i);
            break;
        }
    }
}

// Changes the live slots if the rules allow it and prices the whole layout afterwards in either
// case. Refused placements leave the slots as they were, and the price comes out the same.
void CTankSetupScene::PlaceRock(int kind, int slot) {
    int* rocks = m_tank->rocks;
    if (kind == -1) {
        // Kind 0 in this slot means the large piece, which owns all three slots, so they are
        // cleared together.
        if (rocks[slot] == 0) {
            for (int i = 0; i < kRockSlotCount; ++i) rocks[i] = -1;
        } else {
            rocks[slot] = -1;
        }
    } else if (kind == 0) {
        // The large piece fills all three slots and always stands in slot 0.
        if (rocks[0] == -1 && rocks[1] == -1 && rocks[2] == -1) {
            // The slot argument is ignored for the large piece: dropped on slot 2 it still stands
            // in slot 0, provided all three were empty.
            slotPieces[0].Init(m_screenWidth, m_screenHeight, kSlotPieces[0].x, kSlotPieces[0].y, 0.0f, 0);
            rocks[0] = 0;
            rocks[1] = -1;
            rocks[2] = -1;
        }
    } else if (kind == 1 || kind == 2) {
        // Under a large piece slots 1 and 2 read -1 and look empty, so slot 0 has to be checked as
        // well.
        if (rocks[slot] == -1 && rocks[0] != 0) {
            slotPieces[slot].Init(m_screenWidth, m_screenHeight, kSlotPieces[slot].x, kSlotPieces[slot].y, 0.0f,
                                  kind);
            rocks[slot] = kind;
        }
    }

    // Pieces that stood in the tank at entry are free to put back.
    int cost = 0;
    for (int k = 0; k < kRockKindCount; ++k) {
        int count = 0;
        for (int i = 0; i < kRockSlotCount; ++i)
            if (rocks[i] == k) ++count;
        // Only the surplus over the entry count is charged. With one piece of kind 1 at entry and
        // three now, the cost is (3 - 1) * 50 = 100. Fewer pieces than at entry add nothing, so
        // removing an old one pays no coins back.
        if (count > entryKindCounts[k]) cost += (count - entryKindCounts[k]) * g_rockPieceCosts[k].cost;
    }
    // Computed from the entry coins each time instead of adjusting the current amount, so repeated
    // placing and removing cannot accumulate errors.
    m_tank->coins = entryCoins - cost;
    // A tray piece can be picked up only while the remaining coins cover its full cost.
    for (int k = 0; k < kRockKindCount; ++k) trayPieces[k].SetEnabled(m_tank->coins >= g_rockPieceCosts[k].cost);
}

void CTankSetupScene::ResetLayout() {
    int* rocks = m_tank->rocks;
    // The live slots are emptied first, since PlaceRock refuses to put a piece into an occupied
    // slot.
    for (int i = 0; i < kRockSlotCount; ++i) rocks[i] = -1;
    for (int k = 0; k < kRockKindCount; ++k) {
        // The counts must be ready before PlaceRock is called below, because it prices against
        // them; the restored pieces then cost nothing.
        entryKindCounts[k] = 0;
        for (int i = 0; i < kRockSlotCount; ++i)
            if (entrySlots[i] == k) ++entryKindCounts[k];
    }
    // Empty entries go through the removal branch, which is harmless in this order. For entry
    // slots 0, -1, -1 the large piece is placed first, and the calls for slots 1 and 2 only write
    // -1 where -1 already stands.
    for (int i = 0; i < kRockSlotCount; ++i) PlaceRock(entrySlots[i], i);
    m_tank->coins = entryCoins;
}

// Copies before resetting, because ResetLayout empties the live slots and rebuilds them from the
// copies. It also recounts the kinds, so pieces just paid for are no longer charged: with 300
// coins and a new large piece, the amount stays at 200.
void CTankSetupScene::CommitLayout() {
    for (int i = 0; i < kRockSlotCount; ++i) entrySlots[i] = m_tank->rocks[i];
    entryCoins = m_tank->coins;
    ResetLayout();
}
