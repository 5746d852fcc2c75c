/*
 * Turns layout records into screen quads and animates their alpha. Corners hold offsets from the
 * position, and each move adds the position to them to rebuild the vertices, which drawing and hit
 * testing read. A change made to the vertices alone, as in ShowFraction, therefore lasts until the
 * next UpdateVertices. A fade, once started, needs repeated Update calls on the same millisecond
 * clock; they advance the phase and write the alpha.
 */
#include "media/sprite.h"

#include <cmath>
#include <cstring>

float g_nextTextureWidth = 511.0f;
float g_nextTextureHeight = 511.0f;

void SetNextSpriteTextureSize(float width, float height) {
    g_nextTextureWidth = width;
    g_nextTextureHeight = height;
}

CSprite::CSprite() {
    std::memset(corners, 0, sizeof(corners));
    std::memset(vertices, 0, sizeof(vertices));
    size[0] = size[1] = 0.0f;
    offset[0] = offset[1] = 0.0f;
}

int CSprite::Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& layout, DWORD color,
                  float textureWidth, float textureHeight) {
    // The width loses its sign here but keeps it in uR, which does the mirroring: texelX 100 and
    // texelWidth -40 on a 640-wide screen give a quad 40 pixels wide whose picture runs from texel
    // 100 back to 60.
    size[0] = std::fabs(layout.texelWidth) * screenWidth / 640.0f;
    size[1] = layout.texelHeight * screenHeight / 480.0f;

    float uL = layout.texelX / textureWidth;
    float vT = layout.texelY / textureHeight;
    float uR = (layout.texelX + layout.texelWidth) / textureWidth;
    float vB = (layout.texelY + layout.texelHeight) / textureHeight;

    offset[0] = layout.offsetX * screenWidth / 640.0f;
    offset[1] = layout.offsetY * screenHeight / 480.0f;

    const float xs[4] = {offset[0], offset[0] + size[0], offset[0], offset[0] + size[0]};
    const float ys[4] = {offset[1], offset[1], offset[1] + size[1], offset[1] + size[1]};
    const float us[4] = {uL, uR, uL, uR};
    const float vs[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& v = vertices[i];
        v.x = xs[i];
        v.y = ys[i];
        v.z = layout.z;
        v.rhw = 1.0f;
        v.diffuse = color;
        v.u = us[i];
        v.v = vs[i];
        corners[i] = D3DXVECTOR3(xs[i], ys[i], 0.0f);
    }
    // Needs the corners filled first, as it replaces the x and y set in the loop with corner plus
    // position.
    MoveTo(layout.screenX * screenWidth / 640.0f, layout.screenY * screenHeight / 480.0f, layout.z);
    return 1;
}

void CSprite::MoveTo(float x, float y, float z) {
    SetPosition(x, y, z);
    UpdateVertices();
}

void CSprite::UpdateVertices() {
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i].x + position.x;
        vertices[i].y = corners[i].y + position.y;
        vertices[i].z = position.z;
    }
}

void CSprite::Draw(IDirect3DDevice8* device) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}

void CSprite::SetColor(DWORD color) {
    for (ScreenVertex& v : vertices) v.diffuse = color;
}

void CSprite::SetAlpha(BYTE alpha) {
    DWORD color = ((DWORD)alpha << 24) | (vertices[0].diffuse & 0x00FFFFFFu);
    SetColor(color);
}

int CSprite::HitTest(float x, float y) const {
    return vertices[0].x <= x && x <= vertices[1].x && vertices[0].y <= y && y <= vertices[2].y;
}

void CSprite::Stretch(float sx, float sy) {
    position.x *= sx;
    position.y *= sy;
    // Worked out from the unstretched size and offset, so a second call replaces the earlier
    // corner stretch, whereas position is multiplied again.
    corners[1].x = corners[3].x = sx * (size[0] + offset[0]);
    corners[2].y = corners[3].y = sy * (size[1] + offset[1]);
    UpdateVertices();
}

void CSprite::ShowFraction(float fx, float fy) {
    // A quad 40 wide at x 100 with fx 0.5 has hw 20 and its centre at 120, so it is shown from 110
    // to 130. Texture coordinates stay, so the picture shrinks rather than being cropped.
    float hw = (corners[1].x - corners[0].x) / 2.0f;
    float cx = corners[0].x + hw;
    float hh = (corners[2].y - corners[0].y) / 2.0f;
    float cy = corners[0].y + hh;
    float left = position.x + cx - hw * fx;
    float right = position.x + cx + hw * fx;
    float top = position.y + cy - hh * fy;
    float bottom = position.y + cy + hh * fy;
    vertices[0].x = left;
    vertices[0].y = top;
    vertices[1].x = right;
    vertices[1].y = top;
    vertices[2].x = left;
    vertices[2].y = bottom;
    vertices[3].x = right;
    vertices[3].y = bottom;
}

void CSprite::SetColorIf(int flag, DWORD color) {
    if (flag) SetColor(color);
}

CFadeSprite::CFadeSprite()
    : value(0), changed(0), lastTime(0), delay(0), state(FadeStateIdle), phase(0.0f), baseAlpha(0) {}

int CFadeSprite::Init(float screenWidth, float screenHeight, const SpriteLayoutRecord& layout, DWORD color,
                      float newPhase, int keep) {
    phase = newPhase;
    if (!keep) {
        state = FadeStateIdle;
        lastTime = 0;
        value = 0;
        changed = 0;
        // Stored before the phase is applied, because Update multiplies by it afresh at each step.
        baseAlpha = (BYTE)(color >> 24);
        DWORD alpha = (DWORD)(int)((float)baseAlpha * newPhase) & 0xFFu;
        color = (color & 0x00FFFFFFu) | (alpha << 24);
    }
    int result = CSprite::Init(screenWidth, screenHeight, layout, color, g_nextTextureWidth,
                               g_nextTextureHeight);
    g_nextTextureWidth = 511.0f;
    g_nextTextureHeight = 511.0f;
    // Cleared even when keep is set, so a kept fade that was still waiting moves at the next
    // Update.
    delay = 0;
    return result;
}

void CFadeSprite::Update(DWORD now) {
    if (state == FadeStateIdle) return;
    // Unsigned subtraction gives the right interval even when the clock wraps past zero.
    DWORD elapsed = now - lastTime;
    lastTime = now;
    if (delay != 0) {
        // Time beyond the delay is dropped: with 30 ms left and 50 elapsed, delay becomes 0 and
        // the phase first moves on the following call.
        if (delay < elapsed)
            delay = 0;
        else
            delay -= elapsed;
    } else {
        phase += (float)elapsed / 1000.0f;
        switch (state) {
            case FadeStatePulse:
                if (phase > 1.0f) {
                    // Takes off whole turns, so a late call that reaches 2.3 goes on at 0.3, where
                    // the alpha is the same.
                    do phase -= 1.0f;
                    while (phase >= 1.0f);
                }
                break;
            case FadeStateIn:
                if (phase > 0.5f) {
                    phase = 0.5f;
                    state = FadeStateIdle;
                }
                break;
            case FadeStateOut:
                if (phase >= 1.0f) {
                    phase = 1.0f;
                    state = FadeStateIdle;
                }
                break;
            case FadeStateReturn:
                if (phase >= 0.5f) {
                    phase = 0.5f;
                    state = FadeStateIdle;
                }
                break;
            default:
                break;
        }
    }
    // Also runs when a case above has just gone idle, so the end phase reaches the vertices before
    // later calls return early.
    float angle = phase * 180.0f * 0.017453292f;
    float alpha = std::fabs((float)baseAlpha * std::sin(angle));
    SetAlpha((BYTE)(int)alpha);
}

void CFadeSprite::StartPulse(DWORD now) {
    if (state == FadeStatePulse) return;
    state = FadeStatePulse;
    lastTime = now;
}

void CFadeSprite::FadeIn(DWORD now) {
    if (state == FadeStateIn) return;
    state = FadeStateIn;
    lastTime = now;
    delay = 0;
    // Mirrors the phase about 0.5, where the sine has equal height: 0.8 becomes 0.2, so a fade-out
    // turns round without a jump in alpha.
    if (phase > 0.5f) phase = 1.0f - phase;
}

void CFadeSprite::FadeOut(DWORD now, DWORD newDelay) {
    // A repeated call returns here and so cannot restart the delay.
    if (state == FadeStateOut || phase >= 1.0f) return;
    state = FadeStateOut;
    lastTime = now;
    if (phase < 0.5f) phase = 1.0f - phase;
    delay = newDelay;
}

// Unlike FadeIn, this leaves lastTime and delay alone, so a pending delay still runs out first.
void CFadeSprite::ReturnToFull() {
    if (state == FadeStateReturn) return;
    state = FadeStateReturn;
    if (phase > 0.5f) phase = 1.0f - phase;
}

void CFadeSprite::SetPhase(float p) {
    phase = p;
    SetAlpha((BYTE)(int)(255.0f * p));
}

void CFadeSprite::SetColorKeepFade(DWORD color) {
    DWORD alpha = (DWORD)(int)(phase * 2.0f * 255.0f) & 0xFFu;
    SetColor((color & 0x00FFFFFFu) | (alpha << 24));
}

int CFadeSprite::SetValue(int newValue) {
    changed = newValue != value;
    value = newValue;
    return changed;
}
