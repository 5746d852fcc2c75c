// The X11 half of foreign windows: a display connection of the layer's own
// that watches windows of other programs for their size, exposure and end.
// Only platform sources include it; it needs no X11 header.
#pragma once

#include <vector>

namespace platform {
namespace x11 {

struct WatchEvent {
    enum Kind { Gone, Exposed, Resized };
    unsigned long id;
    Kind kind;
    int width;
    int height;
};

// Starts watching a window and gives its size; false when there is no X
// display or no such window. X errors about a watched window, also those
// raised later on SDL's connection, are noted instead of ending the process.
bool Watch(unsigned long id, int* width, int* height);
void Unwatch(unsigned long id);
// What happened to the watched windows since the last call, in order.
void Poll(std::vector<WatchEvent>* events);

}  // namespace x11
}  // namespace platform
