// The pull-down list of fish counts at the upper left of the tank view: a
// translucent tab with its caption stays at the top; a click on the tab slides
// a dark body down under it (100 ms) or back up, and only while the body is
// fully down are the eleven species pictures with their counts shown. The
// whole panel fades in and out (500 ms) with the tank view's interface; the
// fade-out first slides the body up.
#pragma once

#include "media/sprite.h"
#include "ui/number_display.h"

class CSoundSet;
struct TankRecord;

enum FishCountPanelMode {
    CountPanelIdle = 0,
    CountPanelSlidingIn = 1,   // body moving down
    CountPanelSlidingOut = 2,  // body moving up
    CountPanelFadingIn = 3,
    CountPanelFadingOut = 4,
};

enum {
    kCountPanelSpecies = 11,
    kCountPanelPlaceholderRow = 11,  // drawn for species 6 until it is unlocked
};

class CFishCountPanel {
public:
    CFishCountPanel();
    ~CFishCountPanel();

    // Position in 640x480 units. Leaves the panel idle, body up, caption and
    // tab invisible.
    void Build(float screenWidth, float screenHeight, float x, float y, float z, const TankRecord* tank);
    // Rebuilds only the counts that differ from the record.
    void RefreshCounts(const TankRecord* tank);
    void Animate(float elapsed);
    void Open(int fade, CSoundSet* sound);
    void Close(int fade, CSoundSet* sound);
    void ClickTab(float x, float y, CSoundSet* sound);
    // 0 body up (collapsed) .. 1 fully down.
    void PlaceBySlide(float progress);
    // Caption alpha = value, tab alpha = half of it.
    void SetFade(float value);
    // Tab, then body; the caller has unbound the texture.
    void DrawTab(IDirect3DDevice8* device);
    // Caption, then, with the body fully down, the pictures and counts; the
    // caller has bound the interface sheet.
    void DrawRows(IDirect3DDevice8* device);
    int IsSlidIn() const { return slideProgress != 0.0f; }
    void Unlock() { species6Unlocked = 1; }

    CFadeSprite caption;
    CFadeSprite tab;
    CFadeSprite body;
    CFadeSprite rows[12];  // species 0..10, then the placeholder
    CNumberDisplay counts[kCountPanelSpecies];
    int mode;        // FishCountPanelMode
    int queuedMode;  // taken when the running mode ends; 0 none
    float slideProgress;
    float fadeValue;
    int species6Unlocked;

private:
    void PlayWindow(CSoundSet* sound);
};
