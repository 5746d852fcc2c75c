#include "platform/d3d8/modes.h"

#include <algorithm>

namespace platform {

std::vector<D3DDISPLAYMODE> BuildDisplayModes(int desktopWidth, int desktopHeight) {
    static const int kSizes[][2] = {
        {640, 400},   {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},
        {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},
        {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
        {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
    };
    std::vector<std::pair<int, int>> sizes;
    for (const auto& s : kSizes) {
        if (s[0] <= desktopWidth && s[1] <= desktopHeight) sizes.push_back({s[0], s[1]});
    }
    if (desktopWidth > 0 && desktopHeight > 0) sizes.push_back({desktopWidth, desktopHeight});
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());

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
