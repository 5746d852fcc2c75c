// The tank view's column of care icons in place of the menu bar: feed,
// change water, remove algae, heater and close (only feed and close while the
// simulation is paused). The items pop in one after another from the top and
// out from the bottom up; the item under the pointer flips to its second face.
#pragma once

#include "ui/menu_bar.h"  // MenuState
#include "ui/pop_icon.h"

// Item ids; 1 to 3 are also the tank scene's care-action numbers.
enum CareItemId {
    CareFeed = 0,
    CareChangeWater = 1,
    CareRemoveAlgae = 2,
    CareHeater = 3,
    CareClose = 4,
    CareNone = 5,  // GetSelectedId when no item is hovered
};

class CCareMenu {
public:
    CCareMenu();

    // shortMenu is the simulation-paused switch: set, the menu has feed and
    // close; clear, all five items. Starts closed.
    void Init(float screenWidth, float screenHeight, int shortMenu);
    void Open(DWORD now);
    // Nothing while closing or when no item is shown yet.
    void Close(DWORD now);
    void Update(DWORD now);
    // The caller sets vertex format and sheet texture.
    void Draw(IDirect3DDevice8* device);
    void Hover(float x, float y, DWORD now);
    // The id of the hovered shown item, else CareNone (and hovered is reset).
    int GetSelectedId();
    int IsClosed() const { return state == MenuClosed; }
    // Items drawn: the cursor, plus the one animating.
    int GetDrawnCount() const;

    CPopIcon items[5];
    WORD order[5];  // id of the item at each place
    WORD count;     // 5, or 2 for the short menu
    int state;      // MenuState
    int hovered;    // index of the hovered item; count when none
    int cursor;     // items fully shown; while animating, the index of the one moving
};
