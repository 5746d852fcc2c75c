/*
 * Runs a column of icons that pop in and out one at a time, with cursor as the border between
 * shown and hidden items. Open and Close start the move of a single item; Update starts the next
 * one when that item stops animating, so it has to be called regularly. Hover records the item
 * under the pointer, and GetSelectedId turns that place into an id through order.
 */
#include "ui/care_menu.h"

#include "ui/sheet_layout.h"

namespace {

constexpr float kColumnX = 584.0f;
constexpr float kColumnTop = 70.0f;
constexpr float kItemStep = 57.0f;

PopIconLayoutRecord Layout(const sheet_layout::SheetRect& first, const sheet_layout::SheetRect& second, float y) {
    return SheetPopIconLayout(first, second, kColumnX, y);
}

}  // namespace

CCareMenu::CCareMenu() : count(0), state(MenuClosed), hovered(0), cursor(0) {
    for (WORD& id : order) id = 0;
}

void CCareMenu::Init(float screenWidth, float screenHeight, int shortMenu) {
    count = shortMenu ? 2 : 5;
    for (int place = 0; place < count; ++place) {
        // The short menu puts close directly below feed.
        const int id = (shortMenu && place == 1) ? CareClose : place;
        // Place and id differ only in the short menu: place 1 holds id 4 and is drawn at y = 70 +
        // 57 = 127.
        order[place] = (WORD)id;
        const float y = kColumnTop + kItemStep * (float)place;
        const PopIconLayoutRecord layout =
            id == CareClose ? Layout(sheet_layout::kCareClose, sheet_layout::kCareCloseLit, y)
                            : Layout(sheet_layout::CareIcon(id), sheet_layout::CareIconLit(id), y);
        items[place].Init(screenWidth, screenHeight, layout, 0xffffffff, 1, 0, 511.0f, 511.0f);
    }
    state = MenuClosed;
    hovered = count;
    cursor = 0;
}

void CCareMenu::Open(DWORD now) {
    if (state == MenuOpening || cursor >= count) return;
    state = MenuOpening;
    items[cursor].Show(now, 0);
}

void CCareMenu::Close(DWORD now) {
    if (state == MenuClosing || cursor == 0) return;
    // With no item hovered, Update flips a lit item back to its first face.
    hovered = count;
    --cursor;
    state = MenuClosing;
    items[cursor].Hide(now, 0);
}

void CCareMenu::Update(DWORD now) {
    // A flip back is ignored while the item still animates and is tried
    // again on the next update.
    for (int i = 0; i < count; ++i)
        if (i != hovered && items[i].IsFlipped()) items[i].Flip(now, 0);
    // The items advance before the state is checked, so IsAnimating below answers for this
    // update's time.
    for (int i = 0; i < count; ++i) items[i].Update(now);

    if (state == MenuOpening) {
        if (items[cursor].IsAnimating()) return;
        ++cursor;
        if (cursor < count)
            items[cursor].Show(now, 0);
        else
            state = MenuOpen;
    } else if (state == MenuClosing) {
        // Closing five items, Close hides item 4 and each finished item hands over to the one
        // above it. The menu counts as closed only after item 0 has gone.
        if (items[cursor].IsAnimating()) return;
        if (cursor > 0) {
            --cursor;
            items[cursor].Hide(now, 0);
        } else {
            state = MenuClosed;
        }
    }
}

int CCareMenu::GetDrawnCount() const {
    // While the menu moves, cursor is the index of the moving item: at cursor 2, items 0 and 1 are
    // shown and item 2 is moving, so 3 are drawn.
    return cursor + ((state == MenuOpening || state == MenuClosing) ? 1 : 0);
}

void CCareMenu::Draw(IDirect3DDevice8* device) {
    if (state == MenuClosed) return;
    int n = GetDrawnCount();
    if (n > count) n = count;
    for (int i = 0; i < n; ++i) items[i].Draw(device);
}

void CCareMenu::Hover(float x, float y, DWORD now) {
    hovered = count;
    // Only places below cursor are tested, so an item still popping in or out cannot be hovered.
    for (int i = 0; i < cursor && i < count; ++i) {
        if (items[i].HitTest(x, y)) {
            if (!items[i].IsFlipped()) items[i].Flip(now, 0);
            hovered = i;
            return;
        }
    }
    hovered = cursor;
}

int CCareMenu::GetSelectedId() {
    if (hovered >= 0 && hovered < cursor && hovered < count) return order[hovered];
    hovered = count;
    return CareNone;
}
