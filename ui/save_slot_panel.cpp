/*
 * Builds, fades and draws one save slot from a face sprite, an outline, captions cut from a sheet
 * and number displays. Two tables place the captions and numbers relative to the panel's corner,
 * and the drawing and value code relies on their order. Init has to run first. After that Update
 * turns the face's phase into one sine value for the children, while SetValues changes the
 * contents without touching the fade.
 */
#include "ui/save_slot_panel.h"

#include <cmath>

#include "app/records.h"
#include "ui/sheet_layout.h"

namespace {

const DWORD kFaceColor = 0xffd2d296;
const DWORD kFrameColor = 0xff646400;
const DWORD kInk = 0xffffffff;
const float kPi = 3.14159265f;

struct CaptionPlace {
    sheet_layout::SheetRect texels;
    float dx, dy;
};

// Entries 0 to 4 belong to a filled slot and entry 5 to an empty one; Draw picks them by these
// indices.
const CaptionPlace kCaptions[CSaveSlotPanel::kCaptionCount] = {
    {sheet_layout::kSlotData, 30.0f, 30.0f},   {sheet_layout::kSlotDay, 64.0f, 50.0f},
    {sheet_layout::kSlotCoins, 32.0f, 69.0f},  {sheet_layout::kSlotTime, 28.0f, 85.0f},
    {sheet_layout::kSlotColon, 183.0f, 85.0f}, {sheet_layout::kSlotNoData, 72.0f, 49.0f},
};

struct NumberPlace {
    WORD digits;
    int font;
    int leadingZeros;
    float dx, dy;
};

// The clock fits around the colon caption: two font 2 digits, 9 texels each, run from 163 to 181
// at one unit per texel, the colon starts at 183 and the minutes at 195.
const NumberPlace kNumbers[CSaveSlotPanel::kNumberCount] = {
    {1, 1, 0, 76.0f, 29.0f},   // slot number
    {3, 2, 0, 30.0f, 50.0f},   // day
    {3, 2, 0, 154.0f, 69.0f},  // coins
    {2, 2, 1, 163.0f, 85.0f},  // clock hours
    {2, 2, 1, 195.0f, 85.0f},  // clock minutes
};

// Unlike the other readers this ignores the valid flag; Draw leaves the numbers out for an invalid
// slot anyway.
DWORD DayOf(const TankRecord* r) { return r ? (DWORD)r->day : 0; }
DWORD CoinsOf(const TankRecord* r, int valid) { return r && valid ? (DWORD)r->coins : 0; }
DWORD HoursOf(const TankRecord* r, int valid) { return r && valid ? (DWORD)(WORD)r->clockHours : 0; }
DWORD MinutesOf(const TankRecord* r, int valid) { return r && valid ? (DWORD)(WORD)r->clockMinutes : 0; }

}  // namespace

CSaveSlotPanel::CSaveSlotPanel() : valid(0), childAlpha(0.0f) {}

CSaveSlotPanel::~CSaveSlotPanel() {}

void CSaveSlotPanel::Init(float w, float h, const D3DXVECTOR3& p, int slotNumber, const TankRecord* record,
                          int newValid) {
    frame.Build(w, h, 306.0f, 112.0f, p.x + 0.5f, p.y + 0.5f, p.z, kFrameColor);
    for (int i = 0; i < kCaptionCount; ++i) {
        const CaptionPlace& c = kCaptions[i];
        const SpriteLayoutRecord layout = {(float)c.texels.x, (float)c.texels.y, (float)c.texels.w,
                                           (float)c.texels.h, p.x + c.dx, p.y + c.dy, 0.0f, 0.0f, 0.0f};
        captions[i].Init(w, h, layout, kInk, 0.0f, 0);
    }
    const DWORD values[kNumberCount] = {(DWORD)slotNumber, DayOf(record), CoinsOf(record, newValid),
                                        HoursOf(record, newValid), MinutesOf(record, newValid)};
    for (int i = 0; i < kNumberCount; ++i) {
        const NumberPlace& n = kNumbers[i];
        numbers[i].Build(w, h, n.digits, values[i], p.x + n.dx, p.y + n.dy, p.z, n.font, kInk, n.leadingZeros);
    }
    // The face last, at phase 0, so the panel starts invisible.
    const SpriteLayoutRecord face = {0.0f, 0.0f, 307.0f, 113.0f, p.x + 0.5f, p.y + 0.5f, 0.0f, 0.0f, 0.0f};
    CFadeSprite::Init(w, h, face, kFaceColor, 0.0f, 0);
    valid = newValid;
    childAlpha = std::sin(GetPhase() * kPi);
    // The frame and numbers were built with opaque colours, so they must take the alpha of phase 0
    // before the first draw.
    SetChildAlpha(childAlpha);
}

void CSaveSlotPanel::Update(DWORD now) {
    // Sampled before the base update, so the step that ends a fade still reaches the children.
    const int wasFading = IsFading();
    CFadeSprite::Update(now);
    // Half a sine wave: phase 0 gives 0, 0.5 gives 1, and phase 1 falls back to about 0.
    childAlpha = std::sin(GetPhase() * kPi);
    if (wasFading) SetChildAlpha(childAlpha);
}

void CSaveSlotPanel::SetChildAlpha(float a) {
    // An input of 0.5 gives 127, so the numbers become 0x7fffffff. A tiny negative sine near phase
    // 1 truncates to 0.
    const DWORD alpha = (DWORD)(int)(a * 255.0f) & 0xFFu;
    for (CFadeSprite& caption : captions) caption.SetPhase(a);
    for (CNumberDisplay& number : numbers) number.SetColor((alpha << 24) | 0x00ffffffu);
    frame.SetAlpha((BYTE)alpha);
}

void CSaveSlotPanel::Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet) {
    device->SetTexture(0, nullptr);
    CSprite::Draw(device);
    if (GetPhase() <= 0.0f) return;
    frame.Draw(device);
    device->SetTexture(0, sheet);
    if (valid) {
        for (int i = 0; i < 5; ++i) captions[i].Draw(device);
        for (CNumberDisplay& number : numbers) number.Draw(device);
    } else {
        captions[5].Draw(device);
    }
}

void CSaveSlotPanel::SetValues(const TankRecord* record, int newValid) {
    valid = newValid;
    // Index 0, the slot number, stays as Init built it.
    numbers[1].SetValue(DayOf(record));
    numbers[2].SetValue(CoinsOf(record, newValid));
    numbers[3].SetValue(HoursOf(record, newValid));
    numbers[4].SetValue(MinutesOf(record, newValid));
}
