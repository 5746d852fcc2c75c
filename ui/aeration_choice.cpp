/*
 * Sets up one captioned aeration choice from a fixed table: Init picks the row, passes its
 * rectangles and positions to InitCaptioned, then stores the number.
 */
#include "ui/aeration_choice.h"

namespace {

struct AerationRow {
    sheet_layout::SheetRect icon;
    float x, y;
    sheet_layout::SheetRect caption;
    float captionX, captionY;
};

const AerationRow kRows[kAerationChoiceCount] = {
    {sheet_layout::kAeration[0], 57, 70, sheet_layout::kAerationNone, 65, 70},
    {sheet_layout::kAeration[1], 0, 127, sheet_layout::kAerationStone, 8, 119},
    {sheet_layout::kAeration[2], 57, 127, sheet_layout::kAerationFilter, 65, 119},
};

}  // namespace

CAerationChoice::CAerationChoice() : index(0) {}

void CAerationChoice::Init(float screenWidth, float screenHeight, int newIndex) {
    // newIndex selects the row directly, so it must be from 0 to kAerationChoiceCount - 1.
    const AerationRow& row = kRows[newIndex];
    InitCaptioned(screenWidth, screenHeight, row.icon, row.x, row.y, row.caption, row.captionX, row.captionY);
    index = newIndex;
}
