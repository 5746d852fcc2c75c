/*
 * Draws numbers and small count displays from quads and sprites. A number's quads are laid out
 * once at the origin and kept as a template; a new value rewrites texture coordinates, a move adds
 * an offset to the template, and a new colour rewrites the diffuse values, so each can change
 * alone after Build. The count cell and the size readout combine such numbers with sprites, and
 * the readout's Update also fades its parts together from one alpha value.
 */
#include "ui/number_display.h"

#include <cstdlib>
#include <cstring>

#include "ui/sheet_layout.h"

namespace {

constexpr float kSheetSize = 511.0f;

constexpr sheet_layout::DigitFont F(int f) { return sheet_layout::kDigitFonts[f]; }

}  // namespace

// Width and height of one digit per font. Build scales them as 640x480 layout units, and SetValue
// uses them as sheet texels.
const float g_digitFontSizes[kDigitFontCount][2] = {
    {(float)F(0).w, (float)F(0).h},
    {(float)F(1).w, (float)F(1).h},
    {(float)F(2).w, (float)F(2).h},
    {(float)F(3).w, (float)F(3).h},
};
// Top left corner of the digit 0; the other digits follow to the right, one width apart.
const float g_digitFontOrigins[kDigitFontCount][2] = {
    {(float)F(0).x0, (float)F(0).y0},
    {(float)F(1).x0, (float)F(1).y0},
    {(float)F(2).x0, (float)F(2).y0},
    {(float)F(3).x0, (float)F(3).y0},
};

// ---------------------------------------------------------------- CNumberDisplay

CNumberDisplay::CNumberDisplay() : value(0), digitCount(1), font(0), showLeadingZeros(0) {
    std::memset(vertices, 0, sizeof(vertices));
    std::memset(templateVertices, 0, sizeof(templateVertices));
    std::memset(digits, 0, sizeof(digits));
}

int CNumberDisplay::Build(float screenWidth, float screenHeight, WORD count, DWORD newValue, float x, float y,
                          float z, int newFont, DWORD color, int zeros) {
    font = newFont;
    const float cw = screenWidth * g_digitFontSizes[font][0] / 640.0f;
    const float ch = screenHeight * g_digitFontSizes[font][1] / 480.0f;
    showLeadingZeros = zeros;
    // The vertex arrays hold ten places.
    digitCount = count < 1 ? 1 : (count > kNumberDisplayMaxDigits ? kNumberDisplayMaxDigits : count);

    std::memset(vertices, 0, sizeof(vertices));
    for (DWORD k = 0; k < digitCount; ++k) {
        const float left = (float)k * cw;
        const float right = (float)(k + 1) * cw;
        // Two triangles per digit, in the same corner order as us and vs in SetValue; the orders
        // must change together.
        const float xs[6] = {left, right, right, left, right, left};
        const float ys[6] = {0.0f, 0.0f, ch, 0.0f, ch, ch};
        for (int i = 0; i < 6; ++i) {
            ScreenVertex& v = vertices[6 * k + i];
            v.x = xs[i];
            v.y = ys[i];
            v.z = 0.0f;
            v.rhw = 1.0f;
            v.diffuse = color;
        }
    }
    SetValue(newValue);
    // Must come before MoveTo, which adds its offset to these positions. Copied afterwards, the
    // first offset would be counted again in every later move.
    std::memcpy(templateVertices, vertices, sizeof(vertices));
    MoveTo(x * screenWidth / 640.0f, y * screenHeight / 480.0f, z);
    return 1;
}

// Splits the value from the highest place down. With five places and no leading zeros, 407 starts
// at p = 10000 and gives 0, 0, 4, 0, 7: the first two are blank, the zero after the 4 is drawn.
// The value must fit the places, as 12 in one place gives d = 12, a cell beyond the digit 9.
void CNumberDisplay::SetValue(DWORD v) {
    value = v;
    DWORD p = 1;
    for (DWORD k = 1; k < digitCount; ++k) p *= 10;
    int shown = showLeadingZeros;
    const float w = g_digitFontSizes[font][0];
    const float h = g_digitFontSizes[font][1];
    const float x0 = g_digitFontOrigins[font][0];
    const float y0 = g_digitFontOrigins[font][1];
    for (DWORD k = 0; k < digitCount; ++k) {
        const DWORD d = v / p;
        // The last place is shown in any case, so a value of 0 appears as a single 0.
        if (d != 0 || k == digitCount - 1) shown = 1;
        digits[k] = d;
        float uL, uR, vT, vB;
        if (shown) {
            uL = ((float)d * w + x0) / kSheetSize;
            uR = ((float)(d + 1) * w + x0 - 1.0f) / kSheetSize;
            vT = y0 / kSheetSize;
            vB = (y0 + h) / kSheetSize;
        } else {
            // A sliver at the strip origin, whose texel is transparent.
            uL = x0 / kSheetSize;
            uR = (x0 - 0.5f) / kSheetSize;
            vT = vB = y0 / kSheetSize;
        }
        const float us[6] = {uL, uR, uR, uL, uR, uL};
        const float vs[6] = {vT, vT, vB, vT, vB, vB};
        for (int i = 0; i < 6; ++i) {
            vertices[6 * k + i].u = us[i];
            vertices[6 * k + i].v = vs[i];
        }
        v %= p;
        p /= 10;
    }
}

// Takes pixels, not layout units, and replaces the earlier position. Colour and texture
// coordinates stay as they are.
void CNumberDisplay::MoveTo(float x, float y, float z) {
    position = D3DXVECTOR3(x, y, z);
    for (DWORD i = 0; i < 6 * digitCount; ++i) {
        vertices[i].x = templateVertices[i].x + x;
        vertices[i].y = templateVertices[i].y + y;
        vertices[i].z = templateVertices[i].z + z;
    }
}

void CNumberDisplay::Draw(IDirect3DDevice8* device) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2 * digitCount, vertices, sizeof(ScreenVertex));
}

void CNumberDisplay::SetColor(DWORD color) {
    for (ScreenVertex& v : vertices) v.diffuse = color;
}

// ---------------------------------------------------------------- CBigDigit

CBigDigit::CBigDigit() : value(0) {}

// Prepares all ten pictures at one position, so value alone decides which digit is drawn.
int CBigDigit::Build(float screenWidth, float screenHeight, int newValue, float x, float y, float z,
                     DWORD color) {
    for (int i = 0; i < 10; ++i) {
        const sheet_layout::SheetRect r = sheet_layout::BigDigit(i);
        SpriteLayoutRecord layout = {(float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y, z, 0.0f, 0.0f};
        sprites[i].Init(screenWidth, screenHeight, layout, color, kSheetSize, kSheetSize);
    }
    SetPosition(x * screenWidth / 640.0f, y * screenHeight / 480.0f, z);
    value = newValue;
    return 1;
}

void CBigDigit::Draw(IDirect3DDevice8* device) {
    if (value < 0 || value > 9) return;  // no picture for it
    sprites[value].Draw(device);
}

// ---------------------------------------------------------------- CCountCell

namespace {

constexpr DWORD kCellInk = 0xffa60000;

}  // namespace

CCountCell::CCountCell() : count(0) {}

int CCountCell::Build(float screenWidth, float screenHeight, int index, int newCount) {
    // Cells fill columns of six: index 8 gives column 1, row 2, so ox = 93 and oy = 184.
    const float ox = 36.0f + 57.0f * (float)(index / 6);
    const float oy = 70.0f + 57.0f * (float)(index % 6);
    SpriteLayoutRecord square = {0.0f, 0.0f, 20.0f, 20.0f, ox, oy, 0.0f, 0.0f, 0.0f};
    CFadeSprite::Init(screenWidth, screenHeight, square, 0xccffffff, 1.0f, 0);
    count = newCount;
    const float nx = ox + 9.0f;
    const float ny = oy + 3.5f;
    number.Build(screenWidth, screenHeight, 1, (DWORD)std::abs(newCount), nx, ny, 0.0f, 2, kCellInk, 0);
    SpriteLayoutRecord sign = {0.0f, 0.0f, 4.0f, 2.0f, nx - 5.0f, ny + 5.0f, 0.0f, 0.0f, 0.0f};
    minus.Init(screenWidth, screenHeight, sign, kCellInk, kSheetSize, kSheetSize);
    return 1;
}

// The sign stays in count and the number gets only the magnitude: -3 shows as 3, with the bar that
// DrawBackground adds.
void CCountCell::SetCount(int v) {
    count = v;
    number.SetValue((DWORD)std::abs(v));
}

void CCountCell::AddCount(int d) { SetCount(count + d); }

// Separate from DrawNumber, so the caller can change the texture between the two.
void CCountCell::DrawBackground(IDirect3DDevice8* device) {
    Draw(device);
    if (count < 0) minus.Draw(device);
}

void CCountCell::DrawNumber(IDirect3DDevice8* device) { number.Draw(device); }

// ---------------------------------------------------------------- CDisplaySizeReadout

namespace {

constexpr DWORD kReadoutFrame = 0xffdacfda;
// The alpha byte is zero, so ApplyAlpha can add the current alpha into it without a carry.
constexpr DWORD kReadoutInk = 0x002a0045;
constexpr float kReadoutFadeMs = 300.0f;

}  // namespace

CDisplaySizeReadout::CDisplaySizeReadout()
    : startTime(0), delay(0), state(ReadoutIdle), pendingState(ReadoutIdle), alpha(0.0f), narrowX(0.0f),
      wideX(0.0f) {}

int CDisplaySizeReadout::Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& layout,
                              DWORD width, DWORD height, const CRenderDevice* renderDevice) {
    frame.Init(screenWidth, screenHeight, layout, kReadoutFrame, kSheetSize, kSheetSize);
    const float x = layout.screenX;
    const float y = layout.screenY;
    const float z = layout.z;
    // In a window the shown size is capped at the desktop's; a negative desktop measure sets no
    // cap.
    if (renderDevice && renderDevice->IsWindowed()) {
        int desktopWidth = 0, desktopHeight = 0;
        renderDevice->GetDesktopSize(&desktopWidth, &desktopHeight);
        if (desktopWidth >= 0 && width > (DWORD)desktopWidth) width = (DWORD)desktopWidth;
        if (desktopHeight >= 0 && height > (DWORD)desktopHeight) height = (DWORD)desktopHeight;
    }
    narrowX = x + 6.0f;
    wideX = narrowX + 4.0f;
    // Below 1000 the first of the four places is blank, so the number starts 4 units further left:
    // 800 at x + 6, 1024 at x + 10.
    widthNumber.Build(screenWidth, screenHeight, 4, width, width < 1000 ? narrowX : wideX, y + 9.0f, z, 2,
                      0xffffffff, 0);
    heightNumber.Build(screenWidth, screenHeight, 4, height, height < 1000 ? narrowX : wideX, y + 35.0f, z, 2,
                       0xffffffff, 0);
    alpha = 0.0f;
    state = ReadoutIdle;
    pendingState = ReadoutIdle;
    frame.SetAlpha(0);
    widthNumber.SetColor(kReadoutInk);
    heightNumber.SetColor(kReadoutInk);
    return 1;
}

void CDisplaySizeReadout::SetSize(DWORD width, DWORD height) {
    widthNumber.SetValue(width);
    heightNumber.SetValue(height);
}

void CDisplaySizeReadout::FadeIn(DWORD now, DWORD newDelay) {
    // A wait or fade-in under way is not restarted. In other states alpha is not reset, so the
    // fade-in picks up from its present value.
    if (state == ReadoutWaiting || state == ReadoutFadingIn) return;
    startTime = now;
    delay = newDelay;
    if (newDelay) {
        state = ReadoutWaiting;
        pendingState = ReadoutFadingIn;
    } else {
        state = ReadoutFadingIn;
        pendingState = ReadoutIdle;
    }
}

void CDisplaySizeReadout::ApplyAlpha() {
    // An alpha of 0.5 gives 127, so the digits get 0x7f2a0045.
    const DWORD a = (DWORD)(int)(alpha * 255.0f) & 0xFFu;
    frame.SetAlpha((BYTE)a);
    widthNumber.SetColor((a << 24) + kReadoutInk);
    heightNumber.SetColor((a << 24) + kReadoutInk);
}

void CDisplaySizeReadout::Update(DWORD now) {
    const float before = alpha;
    switch (state) {
        case ReadoutWaiting:
            if (now - startTime >= delay) {
                // Time past the delay counts towards the fade: with a delay of 500, an update at
                // 530 adds 30 / 300 = 0.1.
                alpha += (float)(now - startTime - delay) / kReadoutFadeMs;
                startTime = now;
                state = pendingState;
                pendingState = ReadoutIdle;
            }
            break;
        case ReadoutFadingIn:
            alpha += (float)(now - startTime) / kReadoutFadeMs;
            if (alpha >= 1.0f) {
                alpha = 1.0f;
                state = pendingState;
                pendingState = ReadoutIdle;
            }
            ApplyAlpha();
            break;
        case ReadoutFadingOut:
            alpha -= (float)(now - startTime) / kReadoutFadeMs;
            if (alpha <= 0.0f) {
                alpha = 0.0f;
                state = pendingState;
                pendingState = ReadoutIdle;
            }
            ApplyAlpha();
            break;
        default:
            break;
    }
    // During the wait alpha does not change, so startTime keeps marking the start of the delay.
    // Resetting it on every update would stop the wait from ending when updates come closer
    // together than the delay.
    if (alpha != before) startTime = now;
}

void CDisplaySizeReadout::Draw(IDirect3DDevice8* device, IDirect3DTexture8* sheet) {
    device->SetTexture(0, nullptr);
    frame.Draw(device);
    device->SetTexture(0, sheet);
    widthNumber.Draw(device);
    heightNumber.Draw(device);
}
