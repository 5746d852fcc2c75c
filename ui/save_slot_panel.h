// One save slot on the settings screen's save-data page: a light panel with a
// thin frame and, for a slot that holds a tank, its slot number, day, coins
// and clock; an empty slot shows "NO DATA" instead. The panel fades as a
// whole: the face carries the fade and passes its alpha on to the rest.
#pragma once

#include "media/sprite.h"
#include "ui/number_display.h"
#include "ui/rect_outline.h"

struct TankRecord;

class CSaveSlotPanel : public CFadeSprite {
public:
    enum { kCaptionCount = 6, kNumberCount = 5 };

    CSaveSlotPanel();
    ~CSaveSlotPanel();

    // position in 640x480 units; record may be null (all values 0). The panel
    // starts invisible.
    void Init(float screenWidth, float screenHeight, const D3DXVECTOR3& position, int slotNumber,
              const TankRecord* record, int valid);
    // The children follow the face only while it fades.
    void Update(DWORD now) override;
    void SetChildAlpha(float a);
    // The face untextured; while it shows, the frame, then with the sheet bound
    // the captions and numbers of a valid slot or the empty slot's caption.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet);
    void SetValues(const TankRecord* record, int valid);
    int IsValid() const { return valid; }
    float GetChildAlpha() const { return childAlpha; }

    CRectOutline frame;
    CFadeSprite captions[kCaptionCount];
    CNumberDisplay numbers[kNumberCount];  // slot, day, coins, hours, minutes
    int valid;
    float childAlpha;
};
