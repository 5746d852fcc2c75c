// The program's icon, resource 169: a clownfish over blue water and sand,
// drawn from code at each size, so the window and the installed desktop icons
// show one picture.
#pragma once

#include <cstdint>

enum { kIconMain = 169 };

// The sizes the resource holds; the window is given the largest.
constexpr int kAppIconSizes[] = {32, 48, 64, 128};
constexpr int kAppIconSizeCount = static_cast<int>(sizeof(kAppIconSizes) / sizeof(kAppIconSizes[0]));

// Draws the icon at size x size pixels: ARGB with straight alpha, rows top
// first, transparent outside its rounded tile.
void DrawAppIcon(int size, uint32_t* argb);

// Makes the icon known to LoadIconA; harmless to repeat.
void RegisterIconResources();
