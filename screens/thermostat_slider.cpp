/*
 * Lays out, draws and drags a horizontal slider whose state is a whole-number index. Init has to
 * come first: it scales a 640x480 layout to screen pixels and derives the knob's travel from the
 * resulting quads. ShowAt then sets the index from a temperature, Press stores where the knob was
 * grabbed, Drag turns pointer positions into an index, and TakeDragged ends the drag. The knob is
 * placed from the index through KnobX each time, so the picture and GetValue agree.
 */
#include "screens/thermostat_slider.h"

#include <cmath>
#include <cstring>

#include "platform/win32.h"
#include "ui/sheet_layout.h"

namespace {

// Pixel coordinates on the sheet are divided by this, so pixel 511 maps to texture coordinate 1.0.
constexpr float kSheet = 511.0f;
constexpr DWORD kPanelColor = 0xafffffff;
constexpr DWORD kWhite = 0xffffffff;

// Fills a strip whose vertices come in pairs: even ones at yEven, odd ones
// at yOdd, pair p at xs[p] with u us[p].
void BuildStrip(ScreenVertex* out, int pairs, const float* xs, const float* us, float yEven, float yOdd, float vEven,
                float vOdd, DWORD color, float sx, float sy) {
    // Pair p fills vertices 2p and 2p+1, the order a triangle strip needs. Press relies on it too:
    // with yEven as the lower edge, panel[0] is the bottom left corner and panel[7] the top right.
    for (int p = 0; p < pairs; ++p) {
        for (int k = 0; k < 2; ++k) {
            ScreenVertex& v = out[2 * p + k];
            v.x = xs[p] * sx;
            v.y = (k == 0 ? yEven : yOdd) * sy;
            v.z = 0.0f;
            // An rhw of 1 marks the vertex as already transformed, so x and y are taken as screen
            // pixels.
            v.rhw = 1.0f;
            v.diffuse = color;
            v.u = us[p] / kSheet;
            v.v = (k == 0 ? vEven : vOdd) / kSheet;
        }
    }
}

}  // namespace

// With visible at 0, Press, Drag and Draw return at once, so none of them touches the zeroed
// geometry before Init.
CThermostatSlider::CThermostatSlider()
    : window(nullptr), dragged(0), visible(0), index(0), leftLimit(0.0f), step(0.0f), knobY(0.0f) {
    std::memset(panel, 0, sizeof(panel));
    std::memset(caption, 0, sizeof(caption));
    std::memset(scale, 0, sizeof(scale));
    grabOffset[0] = grabOffset[1] = grabOffset[2] = 0.0f;
    screenSize[0] = screenSize[1] = 0.0f;
}

void CThermostatSlider::Init(HWND newWindow, float screenWidth, float screenHeight) {
    window = newWindow;
    screenSize[0] = screenWidth;
    screenSize[1] = screenHeight;
    const float sx = screenWidth / 640.0f;
    const float sy = screenHeight / 480.0f;

    const sheet_layout::SheetRect& p = sheet_layout::kSliderPanel;
    // The two inner pairs share one u, so the 15-unit end caps keep their shape while a single
    // column of the sheet is stretched from x 151 to 395.
    const float panelX[4] = {136.0f, 151.0f, 395.0f, 410.0f};
    const float panelU[4] = {(float)p.x, (float)p.x + 15.0f, (float)p.x + 15.0f, (float)(p.x + p.w)};
    BuildStrip(panel, 4, panelX, panelU, 92.0f, 6.0f, (float)(p.y + p.h), (float)p.y, kPanelColor, sx, sy);

    // The caption lies upside down on the sheet, so the top row of the quad
    // takes the picture's bottom edge.
    const sheet_layout::SheetRect& c = sheet_layout::kSliderCaption;
    const float captionX[2] = {158.0f, 385.0f};
    const float captionU[2] = {(float)c.x, (float)(c.x + c.w)};
    BuildStrip(caption, 2, captionX, captionU, 56.0f, 34.0f, (float)c.y, (float)(c.y + c.h), kWhite, sx, sy);

    const sheet_layout::SheetRect& g = sheet_layout::kSliderGroove;
    const float scaleX[4] = {158.0f, 174.0f, 368.0f, 384.0f};
    const float scaleU[4] = {(float)g.x, (float)g.x + 16.0f, (float)g.x + 16.0f, (float)(g.x + g.w)};
    BuildStrip(scale, 4, scaleX, scaleU, 78.0f, 72.0f, (float)(g.y + g.h), (float)g.y, kWhite, sx, sy);

    // The travel is measured from the caption's edges. At 640 pixels wide leftLimit is 158 - 9 =
    // 149 and step is (385 - 158) / 20 = 11.35, so the knob runs from x 149 at index 0 to 376 at
    // index 20.
    leftLimit = caption[0].x - 9.0f * sx;
    step = (caption[2].x - caption[0].x) / (float)kSteps;
    knobY = scale[0].y - 11.0f * sy;

    const sheet_layout::SheetRect& k = sheet_layout::kSliderKnob;
    const SpriteLayoutRecord layout = {(float)k.x, (float)k.y, (float)k.w, (float)k.h, 0.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f};
    knob.Init(screenWidth, screenHeight, layout, kWhite, kSheet, kSheet);
    index = 0;
    knob.MoveTo(KnobX(0), knobY, 0.0f);

    grabOffset[0] = grabOffset[1] = grabOffset[2] = 0.0f;
    dragged = 0;
    visible = 0;
}

void CThermostatSlider::ShowAt(float degrees) {
    // Heater targets and water temperatures stay within the scale; anything
    // else is held to its ends rather than converted out of range.
    float d = degrees - (float)kLowestDegrees;
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the conversion to int.
    if (!(d >= 0.0f)) d = 0.0f;
    if (d > (float)kSteps) d = (float)kSteps;
    // The fraction is dropped: 25.7 degrees gives d = 10.7 and index 10, after which GetValue
    // reports 25.
    index = (int)d;
    knob.MoveTo(KnobX(index), knobY, 0.0f);
    visible = 1;
}

// A press on the panel beside the knob does nothing but keeps the slider open. The right and
// bottom edges count as outside.
void CThermostatSlider::Press(float x, float y) {
    if (!visible) return;
    const float left = panel[0].x, right = panel[7].x;
    const float top = panel[7].y, bottom = panel[0].y;
    if (left <= x && x < right && top <= y && y < bottom) {
        if (!dragged && knob.HitTest(x, y)) {
            // Keeping the distance from the knob's position to the pointer lets Drag subtract it,
            // so the knob doesn't jump to the pointer when the drag begins.
            grabOffset[0] = x - knob.position.x;
            grabOffset[1] = y - knob.position.y;
            grabOffset[2] = 0.0f;
            dragged = 1;
        }
        return;
    }
    Hide();
}

void CThermostatSlider::Drag(IDirect3DDevice8* device, float x, float y, DWORD) {
    // Both flags are needed, because Hide clears visible but leaves dragged set until TakeDragged.
    if (!visible || !dragged) return;
    // A thousandth of a step keeps a knob that sits exactly on a position
    // from rounding down to the one before it.
    const float raw = std::trunc(((x - grabOffset[0]) - leftLimit) / step + 1e-3f);
    // Truncation goes towards zero, so up to almost one step beyond either end still counts as
    // index 0 or 20, and the cursor is moved only from a full step onwards. The negated form sends
    // NaN to index 0.
    const bool outside = !(raw >= 0.0f && raw <= (float)kSteps);
    // For example, at 640 pixels wide a wanted knob x of 200 gives (200 - 149) / 11.35 = 4.49, so
    // index 4, or 19 degrees, and the knob snaps to 194.4.
    index = outside ? (raw > (float)kSteps ? kSteps : 0) : (int)raw;
    knob.MoveTo(KnobX(index), knobY, 0.0f);
    if (outside) {
        POINT point;
        // Adding the grab offset puts the cursor back on the spot where the knob was grabbed. Only
        // x is corrected; y stays where the user has it.
        point.x = (LONG)std::trunc(knob.position.x + grabOffset[0]);
        point.y = (LONG)std::trunc(y);
        ClientToScreen(window, &point);
        if (device) device->SetCursorPosition(point.x, point.y, 0);
    }
}

// Reading and clearing in one call means a drag is reported to only one caller; a second call
// returns 0 until the knob is grabbed again.
int CThermostatSlider::TakeDragged() {
    const int was = dragged;
    dragged = 0;
    grabOffset[0] = grabOffset[1] = grabOffset[2] = 0.0f;
    return was;
}

void CThermostatSlider::Draw(IDirect3DDevice8* device, IDirect3DBaseTexture8* sheet) {
    if (!visible) return;
    device->SetTexture(0, sheet);
    // A strip of n vertices makes n - 2 triangles, hence 6 for the 8-vertex strips and 2 for the
    // caption. The knob is drawn last so that it lies over the scale.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 6, panel, sizeof(ScreenVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, caption, sizeof(ScreenVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 6, scale, sizeof(ScreenVertex));
    knob.Draw(device);
}
