/*
 * Builds the mode list from a plain display report, without asking the window system itself.
 * Display modes, desktop size and fitting window sizes go into one vector; sorting makes
 * duplicates neighbours, which unique needs, and the shortened list is then written out once for
 * each format.
 */
#include "platform/d3d8/modes.h"

#include <algorithm>

namespace platform {

namespace {

// Client sizes a window may take; the display's own modes come on top.
const int kWindowSizes[][2] = {
    {640, 400},   {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},
    {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},
    {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
};

constexpr size_t kMaxSizes = 50;

bool Offered(int width, int height) { return width >= 640 && height >= 400 && width <= 8192 && height <= 8192; }

}  // namespace

std::vector<D3DDISPLAYMODE> BuildDisplayModes(const DisplayReport& display) {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& m : display.modes) {
        if (Offered(m.first, m.second)) sizes.push_back(m);
    }
    if (Offered(display.desktopWidth, display.desktopHeight))
        sizes.push_back({display.desktopWidth, display.desktopHeight});
    for (const auto& s : kWindowSizes) {
        // Table sizes are not passed through Offered because each already lies within its limits,
        // and a new entry must do so too.
        if (s[0] <= display.usableWidth && s[1] <= display.usableHeight) sizes.push_back({s[0], s[1]});
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    // The cut comes after duplicates are gone, so they take up no places. It drops the largest
    // sizes, which can include the desktop's.
    if (sizes.size() > kMaxSizes) sizes.resize(kMaxSizes);

    std::vector<D3DDISPLAYMODE> modes;
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (const auto& s : sizes) {
            D3DDISPLAYMODE mode;
            mode.Width = (UINT)s.first;
            mode.Height = (UINT)s.second;
            mode.RefreshRate = 60;
            mode.Format = format;
            modes.push_back(mode);
        }
    }
    return modes;
}

}  // namespace platform
