// The two-way switch of the settings screen. At rest one square shows the
// label of the current value beside its page tab; when the page opens, two
// squares appear, the right one sliding out from under the left, each with the
// label of one value, the chosen one in yellow. Every part is a fade sprite,
// so each change is a cross-fade.
#pragma once

#include "media/sprite.h"

class CSoundSet;

enum SwitchSlideState {
    SwitchSlideIdle = 0,
    SwitchSlideOpening = 1,
    SwitchSlideClosing = 2,
    SwitchSlideShowingValue = 3,
};

class COnOffSwitch {
public:
    COnOffSwitch();

    // position in 640x480 units; state 1 chooses half 0. style 0..2 picks the
    // pair of label pictures. Nothing shows until Open or ShowValue.
    void Build(float screenWidth, float screenHeight, const D3DXVECTOR3& position, int state, int highlight,
               int style);
    void Update(DWORD now);
    // Squares untextured, then the labels with the sheet bound.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet);
    // Only while highlighted: a press on either square chooses its half and
    // plays Decide. Returns whether a square was hit.
    int Click(float x, float y, CSoundSet* sound);
    void SetHighlight(int flag);
    void Open(DWORD now);
    void Close(DWORD now);
    void ShowValue(DWORD now);
    // 1 when half 0 is chosen.
    int GetState() const { return selectedHalf == 0 ? 1 : 0; }

    CFadeSprite labels[2];
    CFadeSprite leftSquare;
    CFadeSprite rightSquare;
    CFadeSprite valueBack;
    CFadeSprite valueLabels[2];
    D3DXVECTOR3 position;      // layout units
    D3DXVECTOR3 savedPosition;  // the same, kept a second time
    int highlight;
    int style;
    int selectedHalf;
    int slideState;  // SwitchSlideState
    D3DXVECTOR3 slideOrigin;  // screen position of the left square
    float slideDistance;      // screen pixels of a full slide
    float slidePhase;         // 0 under the left square .. 1 beside it
    DWORD referenceTime;

private:
    void CachePosition();
    void SetSlideDistance(float screenWidth);
    static void CopyPosition(D3DXVECTOR3* destination, const D3DXVECTOR3& source);
};
