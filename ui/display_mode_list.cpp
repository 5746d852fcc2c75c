/*
 * Lists display sizes as rows of numbers with a bar on the selected row. Init reads the modes,
 * builds the number and sign sprites, limits the rows and then sizes the hit area, from which
 * Select and RowAt derive the row height. Hover and Click turn a point into a row and move the bar
 * through Select. A row number is also an index into modes, which is how GetPickedSize finds the
 * size.
 */
#include "ui/display_mode_list.h"

#include <new>

#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

const DWORD kInk = 0xff2a0045;
const DWORD kBarColor = 0xffdacfda;
const float kSheetSize = 511.0f;
const float kLeft = 175.0f;
const float kTop = 60.0f;
const float kWidth = 200.0f;
const float kRowHeight = 30.0f;
// The numbers sit 10 units below the top of their row: row 2 covers 120..150 and its digits start
// at 130.
const float kFirstRowY = 70.0f;
const float kWidthX = 200.0f;
const float kHeightX = 300.0f;
const float kGlyphX = 272.0f;

void CopyIntPair(DWORD* a, DWORD* b, DWORD x, DWORD y) {
    *a = x;
    *b = y;
}

}  // namespace

CDisplayModeList::CDisplayModeList()
    : widths(nullptr), heights(nullptr), glyphs(nullptr), modes(nullptr), modeCount(0), rows(0), selected(0) {
    hitArea.Init(640.0f, 480.0f, kLeft, kTop, kWidth, 0.0f);
}

CDisplayModeList::~CDisplayModeList() { Release(); }

void CDisplayModeList::Release() {
    // Deleting null is harmless, so this may run on an empty list or twice in a row. The pointers
    // and counts are reset together so that the other methods see an empty list.
    delete[] widths;
    delete[] heights;
    delete[] glyphs;
    delete[] modes;
    widths = nullptr;
    heights = nullptr;
    glyphs = nullptr;
    modes = nullptr;
    modeCount = 0;
    rows = 0;
    selected = 0;
}

int CDisplayModeList::Init(float w, float h, const CRenderDevice* renderDevice) {
    // The settings screen runs this again after every device reset.
    Release();
    if (!renderDevice) return 0;
    UINT n = 0;
    // The first call only asks for the number of modes; the second fills the array and reports its
    // own count, and the smaller of the two is kept.
    renderDevice->ListModes(nullptr, &n);
    if (n == 0) return 0;
    modes = new (std::nothrow) DisplayModeEntry[n];
    if (!modes) return 0;
    for (UINT i = 0; i < n; ++i) modes[i] = DisplayModeEntry{0, 0, 0};
    UINT listed = 0;
    renderDevice->ListModes(modes, &listed);
    if (listed < n) n = listed;
    modeCount = (int)n;
    widths = new (std::nothrow) CNumberDisplay[n];
    heights = new (std::nothrow) CNumberDisplay[n];
    // The second listing can bring n down to 0, and a zero-length new[] still returns a non-null
    // pointer, so n needs its own test.
    if (!widths || !heights || n == 0) {
        Release();
        return 0;
    }

    rows = modeCount < kMaxRows ? modeCount : (int)kMaxRows;
    selected = 0;
    glyphs = new (std::nothrow) CSprite[rows];
    if (!glyphs) {
        Release();
        return 0;
    }

    const sheet_layout::SheetRect& times = sheet_layout::kTimesMark;
    for (int i = 0; i < rows; ++i) {
        const float y = kFirstRowY + kRowHeight * (float)i;
        widths[i].Build(w, h, 4, modes[i].width, 0.0f, 0.0f, 0.0f, 1, kInk, 0);
        // MoveTo works in screen pixels, so the layout position is scaled here: at a width of 1280
        // the x of 200 becomes 400. The sign below passes layout units, which its Init scales.
        widths[i].MoveTo(kWidthX * w / 640.0f, y * h / 480.0f, 0.0f);
        heights[i].Build(w, h, 4, modes[i].height, 0.0f, 0.0f, 0.0f, 1, kInk, 0);
        heights[i].MoveTo(kHeightX * w / 640.0f, y * h / 480.0f, 0.0f);
        const SpriteLayoutRecord glyph = {(float)times.x, (float)times.y, (float)times.w, (float)times.h,
                                          kGlyphX, y, 0.0f, 0.0f, 0.0f};
        glyphs[i].Init(w, h, glyph, kInk, kSheetSize, kSheetSize);
        // If several rows have the current size, the last one stays selected; if none has, row 0
        // does.
        if ((float)modes[i].width == w && (float)modes[i].height == h) selected = i;
    }

    if (renderDevice->IsWindowed()) {
        int desktopWidth = 0, desktopHeight = 0;
        renderDevice->GetDesktopSize(&desktopWidth, &desktopHeight);
        // Counting stops at the first size that does not fit, and never runs
        // past the rows that have a glyph.
        int fitting = 0;
        // The 64-bit compare keeps a negative desktop size from turning into a huge unsigned one.
        // With modes 640x480, 800x600, 1600x1200 and 1024x768 on a 1280x1024 desktop the count
        // stops at 2, although the fourth would fit.
        while (fitting < modeCount && (long long)modes[fitting].width <= (long long)desktopWidth &&
               (long long)modes[fitting].height <= (long long)desktopHeight)
            ++fitting;
        // This can only lower rows, which keeps it within the glyph array allocated above. It may
        // reach 0, and Init still succeeds.
        rows = fitting < kMaxRows ? fitting : (int)kMaxRows;
        if (selected >= rows) selected = rows > 0 ? rows - 1 : 0;
    }

    // The hit area and the bar must be set up before Select, which reads the one and moves the
    // other.
    hitArea.Init(w, h, kLeft, kTop, kWidth, kRowHeight * (float)rows);
    const SpriteLayoutRecord barLayout = {0.0f, 0.0f, kWidth, kRowHeight, kLeft, kTop + kRowHeight, 0.0f,
                                          0.0f, 0.0f};
    bar.Init(w, h, barLayout, kBarColor, kSheetSize, kSheetSize);
    Select(selected);
    return 1;
}

void CDisplayModeList::Select(int r) {
    // With 5 rows, Select(9) gives row 4, and at 640x480 the bar goes to 60 + 4 * 150 / 5 = 180.
    if (r >= rows) r = rows > 0 ? rows - 1 : 0;
    if (r < 0) r = 0;
    D3DXVECTOR3 origin;
    hitArea.GetOrigin(&origin);
    D3DXVECTOR2 size;
    hitArea.GetSize(&size);
    // With no rows there is no row height to step by: the bar stays at the top.
    const float y = rows > 0 ? origin.y + (float)r * size.y / (float)rows : origin.y;
    bar.MoveTo(origin.x, y, 0.0f);
    selected = r;
}

void CDisplayModeList::SelectSize(DWORD width, DWORD height, const CRenderDevice* renderDevice) {
    if (renderDevice && renderDevice->IsWindowed()) {
        int desktopWidth = 0, desktopHeight = 0;
        renderDevice->GetDesktopSize(&desktopWidth, &desktopHeight);
        // Each side is clamped by itself: 1600x1200 on a 1280x1024 desktop is searched for as
        // 1280x1024.
        if (desktopWidth >= 0 && width > (DWORD)desktopWidth) width = (DWORD)desktopWidth;
        if (desktopHeight >= 0 && height > (DWORD)desktopHeight) height = (DWORD)desktopHeight;
    }
    int index = 0;
    for (int i = 0; i < modeCount; ++i) {
        if (modes[i].width == width && modes[i].height == height) {
            index = i;
            break;
        }
    }
    // The index comes from the whole list, so Select may pull it back: a match at 20 with 13 rows
    // shown selects row 12.
    Select(index);
}

int CDisplayModeList::RowAt(float y) const {
    D3DXVECTOR3 origin;
    hitArea.GetOrigin(&origin);
    D3DXVECTOR2 size;
    hitArea.GetSize(&size);
    // Needs at least one row and a y inside the hit area, which both callers check first. With 5
    // rows at 640x480, y 135 gives 75 / 30 = 2.5, so row 2; y 210 gives 5 and is held to 4.
    const int r = (int)((y - origin.y) / (size.y / (float)rows));
    return r < rows ? r : rows - 1;  // rounding at the bottom edge
}

int CDisplayModeList::Hover(float x, float y, CSoundSet* sound) {
    // An empty list has an empty hit area, so no row height is divided by 0.
    if (rows <= 0 || !hitArea.Contains(x, y)) return 0;
    const int r = RowAt(y);
    // The hovered row is the selection itself, so it stays selected after the pointer leaves the
    // list.
    if (r != selected) {
        Select(r);
        if (sound) sound->PlayEffect(SoundEffect::Hover, 0);
    }
    return 1;
}

int CDisplayModeList::Click(float x, float y, CSoundSet* sound) {
    if (rows <= 0 || !hitArea.Contains(x, y)) return 0;
    const int r = RowAt(y);
    if (r != selected) Select(r);
    if (sound) sound->PlayEffect(SoundEffect::Decide, 0);
    return 1;
}

void CDisplayModeList::Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet) {
    device->SetTexture(0, nullptr);
    // The bar goes first so that the numbers are drawn over it.
    bar.Draw(device);
    device->SetTexture(0, sheet);
    for (int i = 0; i < rows; ++i) {
        widths[i].Draw(device);
        heights[i].Draw(device);
        glyphs[i].Draw(device);
    }
}

void CDisplayModeList::GetPickedSize(DWORD* width, DWORD* height) const {
    if (!modes || selected < 0 || selected >= modeCount) {
        CopyIntPair(width, height, 0, 0);
        return;
    }
    CopyIntPair(width, height, modes[selected].width, modes[selected].height);
}
