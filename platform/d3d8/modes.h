// The display modes the one adapter offers.
#pragma once

#include <utility>
#include <vector>

#include "platform/d3d8.h"

namespace platform {

// What the display reports: the modes it can show, the desktop's size and
// the part of the desktop a window may use (without panels and docks).
struct DisplayReport {
    std::vector<std::pair<int, int>> modes;
    int desktopWidth = 0;
    int desktopHeight = 0;
    int usableWidth = 0;
    int usableHeight = 0;
};

// The sizes the display can show (its modes and the desktop size), and for a
// window every common size from 640x400 up whose client area fits inside the
// usable desktop; each size once as D3DFMT_R5G6B5 and then once as
// D3DFMT_X8R8G8B8: all 16-bit modes first, sizes ascending by width then
// height. Sizes below 640x400 or above 8192 are left out, and at most 50
// sizes are offered (the smallest), so both formats of each fit the
// framework's 100 modes.
std::vector<D3DDISPLAYMODE> BuildDisplayModes(const DisplayReport& display);

}  // namespace platform
