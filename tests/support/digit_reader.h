// Reads numbers off a screenshot by the shapes of the generated digit fonts:
// each glyph on the screen is compared with the ten cells of its font on the
// interface sheet of the built data folder. The digits are white ink that the
// widgets tint, so colour says nothing about which digit is drawn.
#pragma once

#include <cstdint>
#include <vector>

// The fonts: 0..2 are sheet_layout::kDigitFonts on sh00; kBigDigitFont is the
// big digits of sh02.
constexpr int kBigDigitFont = 4;

// Reads the number drawn in font `font` inside the rectangle [x0, x1) x
// [y0, y1) of `rgb` (0x..RRGGBB, rows of `width` pixels, top row first).
// `scale` is the screen pixels one font texel covers (the screen width / 640
// for the interface). The ink may have any tint on a plain plate, lighter or
// darker than the plate. Returns -1 when the rectangle shows no digit, when a
// glyph there matches no digit, or when the font cannot be loaded.
long ReadDigitsByShape(const std::vector<uint32_t>& rgb, int width, int x0, int y0, int x1, int y1, int font,
                       float scale = 1.0f);
