// Checks of a sprite: its texture rectangle, its alpha and its colour.
#pragma once

#include <gtest/gtest.h>

#include "media/sprite.h"

// The texture rectangle in texels of a 512-texel sheet.
inline void ExpectTexel(const CSprite& s, float x, float y, float w, float h, const char* what) {
    EXPECT_FLOAT_EQ(s.vertices[0].u, x / 511.0f) << what;
    EXPECT_FLOAT_EQ(s.vertices[0].v, y / 511.0f) << what;
    EXPECT_FLOAT_EQ(s.vertices[3].u, (x + w) / 511.0f) << what;
    EXPECT_FLOAT_EQ(s.vertices[3].v, (y + h) / 511.0f) << what;
}

// The alpha and the colour of the first vertex.
inline BYTE SpriteAlpha(const CSprite& s) { return (BYTE)(s.vertices[0].diffuse >> 24); }
inline DWORD SpriteRgb(const CSprite& s) { return s.vertices[0].diffuse & 0x00ffffff; }
