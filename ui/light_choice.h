// One of the two light choices of the tank setup screen (off, on): a pop icon
// with the same picture on both faces and a caption that shows only while the
// icon is turned to its second face.
//
// CCaptionedChoice is that icon and caption, shared with the aeration
// choices.
#pragma once

#include "media/sprite.h"
#include "ui/background_choice.h"

constexpr int kLightChoiceCount = 2;

class CCaptionedChoice : public CPopChoice {
public:
    // The icon, then the caption; the caller binds the sheet.
    void Draw(IDirect3DDevice8* device);
    // The icon's animation; the caption follows it while the second face shows.
    void Update(DWORD now);

    CSprite caption;

protected:
    // The icon (picture on both faces) at (x, y) and the caption at
    // (captionX, captionY), as clear as the icon's scale.
    void InitCaptioned(float screenWidth, float screenHeight, const sheet_layout::SheetRect& picture, float x,
                       float y, const sheet_layout::SheetRect& text, float captionX, float captionY);
};

class CLightChoice : public CCaptionedChoice {
public:
    // index 0 (off) or 1 (on), the TankRecord light value it stands for.
    void Init(float screenWidth, float screenHeight, int index);
};
