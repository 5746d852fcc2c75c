// The list of display sizes on the settings screen's display-size page: up to
// 13 rows of width x height from the device's display modes (in a window only
// the sizes that fit the desktop), a highlight bar that follows the pointer,
// and a click that confirms the row under it.
#pragma once

#include "device/render_device.h"
#include "media/screen_rect.h"
#include "media/sprite.h"
#include "ui/number_display.h"

class CSoundSet;

class CDisplayModeList {
public:
    enum { kMaxRows = 13 };

    CDisplayModeList();
    ~CDisplayModeList();
    CDisplayModeList(const CDisplayModeList&) = delete;
    CDisplayModeList& operator=(const CDisplayModeList&) = delete;

    // Safe to repeat: it frees what an earlier Init built. 0 when the device
    // lists no mode or an allocation fails.
    int Init(float screenWidth, float screenHeight, const CRenderDevice* renderDevice);
    void Release();
    // Held to the shown rows; with no rows the bar stays at the top.
    void Select(int row);
    // The first mode of the whole list with that size (in a window clamped to
    // the desktop first); row 0 when none has it.
    void SelectSize(DWORD width, DWORD height, const CRenderDevice* renderDevice);
    // The bar untextured, then the numbers and signs with the sheet bound.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet);
    // Moves the bar to the row under the point, Hover sound per change.
    int Hover(float x, float y, CSoundSet* sound);
    // As Hover, with Decide for every press inside.
    int Click(float x, float y, CSoundSet* sound);
    void GetPickedSize(DWORD* width, DWORD* height) const;
    int GetRowCount() const { return rows; }
    int GetSelected() const { return selected; }
    int GetModeCount() const { return modeCount; }

    CNumberDisplay* widths;
    CNumberDisplay* heights;
    CSprite* glyphs;
    CSprite bar;
    CScreenRect hitArea;
    DisplayModeEntry* modes;
    int modeCount;
    int rows;
    int selected;

private:
    int RowAt(float y) const;
};
