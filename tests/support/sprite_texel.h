// Checks a sprite's texture rectangle in texels of a 512-texel sheet.
#pragma once

#include <gtest/gtest.h>

#include "media/sprite.h"

inline void ExpectTexel(const CSprite& s, float x, float y, float w, float h, const char* what) {
    EXPECT_FLOAT_EQ(s.vertices[0].u, x / 511.0f) << what;
    EXPECT_FLOAT_EQ(s.vertices[0].v, y / 511.0f) << what;
    EXPECT_FLOAT_EQ(s.vertices[3].u, (x + w) / 511.0f) << what;
    EXPECT_FLOAT_EQ(s.vertices[3].v, (y + h) / 511.0f) << what;
}
