/*
 * Init scales each axis on its own and stores the four edges; the other methods only read them, so
 * Init must run first.
 */
#include "media/screen_rect.h"

void CScreenRect::Init(float screenWidth, float screenHeight, const float rect[4]) {
    Init(screenWidth, screenHeight, rect[0], rect[1], rect[2], rect[3]);
}

void CScreenRect::Init(float screenWidth, float screenHeight, float x, float y, float w, float h) {
    // At a screen width of 800, x 320 and w 64 give left 400 and right 480.
    left = x * screenWidth / 640.0f;
    right = (x + w) * screenWidth / 640.0f;
    top = y * screenHeight / 480.0f;
    bottom = (y + h) * screenHeight / 480.0f;
}

int CScreenRect::Contains(float x, float y) const {
    return left <= x && x < right && top <= y && y < bottom;
}

void CScreenRect::GetOrigin(D3DXVECTOR3* out) const { *out = D3DXVECTOR3(left, top, 0.0f); }

void CScreenRect::GetSize(D3DXVECTOR2* out) const { *out = D3DXVECTOR2(right - left, bottom - top); }
