// Icon resources: pictures kept as data (resources/), found by LoadIconA by
// resource id once they are registered.
#pragma once

#include <cstdint>

// One picture of an icon: size x size pixels, ARGB with straight alpha,
// rows top first.
struct IconImageTemplate {
    int size;
    const uint32_t* argb;
};

struct IconTemplate {
    int id;
    const IconImageTemplate* images;
    int imageCount;
};

namespace platform {
// Makes the icons known to LoadIconA. The arrays must outlive every window;
// registering again replaces the list.
void RegisterIconTemplates(const IconTemplate* templates, int count);
}  // namespace platform
