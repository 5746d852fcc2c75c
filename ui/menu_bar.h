// The column of screen-switch icons at the right edge of the tank view, the
// fish shop, the tank setup, the encyclopedia and the settings screen: six
// screen icons, a toggle item back to the tank and an exit item, all pop
// icons. The icons pop in one after another from the top; the one under the
// pointer flips to its second face; tinted untextured plates in the current
// screen's colour cover the icons that are neither hovered nor current.
#pragma once

#include "media/screen_rect.h"
#include "media/sprite.h"
#include "ui/pop_icon.h"

struct PlayStateRecord;

enum MenuState {
    MenuClosed = 0,
    MenuOpen = 1,
    MenuOpening = 2,
    MenuClosing = 3,
};

// Values of GetSelected besides the entries 0 to 6.
enum {
    kMenuBarExitItem = -1,
    kMenuBarNone = 7,
};

// Current-screen values given to Init.
enum MenuBarScreen {
    MenuBarTankView = 0,
    MenuBarFishShop = 1,
    MenuBarTankSetup = 2,
    MenuBarEncyclopedia = 3,
    MenuBarSettings = 4,
};

// SceneId each entry 0..6 leads to: tank view, fish shop, tank setup,
// encyclopedia, settings, none (entry 5 is a dimmed blank), tank view.
extern const int g_menuBarScenes[7];

// The left-click handling every screen but the tank view shares (the tank
// view swaps to its care menu on entry 0 instead): the exit item sets the
// quit request; entry 0 sets the go-to-toolbar flag so the tank view opens
// with its care menu; entries 0 to 4 and 6 answer 1 with *nextScene set to
// their scene. Everything else (5, none) answers 0 and changes nothing.
int TakeMenuBarChoice(int entry, PlayStateRecord* playState, int* nextScene);

class CMenuBar {
public:
    CMenuBar();

    // currentScreen is a MenuBarScreen (the layout tables also hold a sixth
    // row, 5, that no screen uses). The bar starts closed.
    void Init(HWND window, float screenWidth, float screenHeight, int currentScreen);
    void Update(DWORD now);
    void Open(DWORD now);
    // Does nothing until at least two entries are counted.
    void Close(DWORD now);
    // Binds the sheet, draws the exit item and the shown entries, then
    // unbinds the texture and draws the plates; nothing while closed. The
    // caller sets the vertex format.
    void Draw(IDirect3DDevice8* device, IDirect3DBaseTexture8* sheet);
    void Hover(float x, float y, DWORD now);
    // Hover at the pointer's client position and the frame time; answers the
    // GetCursorPos result.
    BOOL HoverAtCursor();
    // Half-open test of the column's area.
    int IsInPanel(float x, float y) const { return panel.Contains(x, y); }
    // The hovered entry: 0..6, kMenuBarNone or kMenuBarExitItem.
    int GetSelected() const { return hovered; }
    int IsClosed() const { return state == MenuClosed; }
    // Entries drawn: the cursor, plus the one animating.
    int GetDrawnCount() const;

    HWND window;
    CPopIcon icons[7];  // 0..5 screen icons, 6 toggle item
    CSprite plates[6];  // over icons 0..5
    CScreenRect panel;
    CPopIcon exitItem;
    int currentScreen;
    int state;    // MenuState
    int hovered;  // 0..6, 7 none, -1 exit item
    int cursor;   // entries fully shown; while animating, the index of the one moving
    int count;    // 7, or 6 on the tank view (no toggle item)
};
