// One of the three aeration choices of the tank setup screen (none, air
// stone, outlet): a pop icon with the same picture on both faces and a caption
// that shows only while the icon is turned to its second face.
#pragma once

#include "ui/light_choice.h"

constexpr int kAerationChoiceCount = 3;

class CAerationChoice : public CCaptionedChoice {
public:
    CAerationChoice();

    // index 0..2, the TankRecord aeration device it stands for.
    void Init(float screenWidth, float screenHeight, int index);

    int index;
};
