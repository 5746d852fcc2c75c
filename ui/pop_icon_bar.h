// A pop icon with an optional red bar laid over it whose width follows the
// icon's pop animation (the fish shop's entry of a species not yet available).
#pragma once

#include "ui/pop_icon.h"

class CPopIconBar {
public:
    CPopIconBar();

    // Icon in colour 0xffd5d5d5, popping horizontally, base image 0; a
    // flagged entry gets the bar, which starts with no width. Returns 1.
    int Init(float screenWidth, float screenHeight, const PopIconLayoutRecord& layout, int flagged);
    // The icon's animation, and the bar's width with it.
    void Update(DWORD now);
    // Only for a flagged entry.
    void DrawBar(IDirect3DDevice8* device);
    void DrawIcon(IDirect3DDevice8* device);

    // The rest is the icon's.
    void Show(DWORD now, DWORD delay) { icon.Show(now, delay); }
    void Hide(DWORD now, DWORD delay) { icon.Hide(now, delay); }
    int HitTest(float x, float y) { return icon.HitTest(x, y); }
    int HasHoverChanged() const { return icon.HasHoverChanged(); }
    int IsAnimating() const { return icon.IsAnimating(); }
    int IsEnabled() const { return icon.IsEnabled(); }
    void SetEnabled(int flag) { icon.SetEnabled(flag); }
    int IsFlagged() const { return flagged; }

    CPopIcon icon;
    CSprite bar;
    int flagged;
};
