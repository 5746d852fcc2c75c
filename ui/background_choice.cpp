/*
 * Gives setup-screen choices their hover and press handling on top of a pop icon, and places the
 * background choices. InitIcon loads the two faces and clears the hover; Hover and Click then
 * compare a fresh hit test with the stored one.
 */
#include "ui/background_choice.h"

#include "media/sound_set.h"

namespace {

// Indexes run down a column first, in steps of 57: index 4 is the middle of the second column, at
// (57, 298).
const float kPositions[kBackgroundChoiceCount][2] = {{0, 241}, {0, 298}, {0, 355}, {57, 241}, {57, 298}, {57, 355}};

}  // namespace

CPopChoice::CPopChoice() : hovered(0), hoverChanged(0) {}

void CPopChoice::InitIcon(float screenWidth, float screenHeight, const sheet_layout::SheetRect& a,
                          const sheet_layout::SheetRect& b, float x, float y) {
    icon.Init(screenWidth, screenHeight, SheetPopIconLayout(a, b, x, y), 0xffffffff, 0, 0, 511.0f, 511.0f);
    hovered = 0;
    hoverChanged = 0;
}

int CPopChoice::Hover(float x, float y, CSoundSet* sound) {
    const int hit = icon.HitTest(x, y);
    hoverChanged = hit != hovered;
    if (hoverChanged && hit && sound) sound->PlayEffect(SoundEffect::Window, 0);
    hovered = hit;
    return hit;
}

int CPopChoice::Click(float x, float y, CSoundSet* sound, DWORD now) {
    const int hit = icon.HitTest(x, y);
    // A press updates the hover without the Window sound, so the next Hover inside sees no change
    // and stays silent.
    hoverChanged = hit != hovered;
    if (hit) {
        icon.Flip(now, 0);
        if (sound) sound->PlayEffect(SoundEffect::Decide, 0);
    }
    hovered = hit;
    return hit;
}

void CBackgroundChoice::Init(float screenWidth, float screenHeight, int index) {
    InitIcon(screenWidth, screenHeight, sheet_layout::kBackgroundChoice[index],
             sheet_layout::kBackgroundChoiceLit[index], kPositions[index][0], kPositions[index][1]);
}

void CBackgroundChoice::Draw(IDirect3DDevice8* device) { icon.Draw(device); }
