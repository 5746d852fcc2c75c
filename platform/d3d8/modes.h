// The display modes the one adapter offers.
#pragma once

#include <vector>

#include "platform/d3d8.h"

namespace platform {

// The standard sizes from 640x400 up that fit a desktop of the given size, plus
// the desktop size itself, each once as D3DFMT_R5G6B5 and then once as
// D3DFMT_X8R8G8B8: all 16-bit modes first, sizes ascending by width then height.
std::vector<D3DDISPLAYMODE> BuildDisplayModes(int desktopWidth, int desktopHeight);

}  // namespace platform
