// Windows of other programs on X11: a display connection of the layer's own
// that watches them for their size, exposure and end, and draws into them.
// SDL never touches such a window: it may vanish between any two requests,
// and every X error it then causes is absorbed and taken as its end.
// Only platform sources include it; it needs no X11 header.
#pragma once

#include <cstdint>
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

enum class WatchResult { Watched, NoDisplay, NoWindow, NotDrawable };

// Starts watching a window and gives its size. NotDrawable: it exists but
// nothing can be drawn into it (an InputOnly window, depth 0, or a visual
// other than true colour).
WatchResult Watch(unsigned long id, int* width, int* height);
void Unwatch(unsigned long id);
// What happened to the watched windows since the last call, in order; a
// window whose requests failed is reported gone.
void Poll(std::vector<WatchEvent>* events);

// Copies ARGB rows to (x, y) of the window, or fills a rectangle with one RGB
// colour. False when the window has gone (then Poll reports it) or is not
// watched.
bool Draw(unsigned long id, int x, int y, int width, int height, const uint32_t* pixels, int pitchPixels);
bool Fill(unsigned long id, int x, int y, int width, int height, uint32_t rgb);

// The steps of drawing into a window of another program, where a test may
// step in (see platform/testing.h).
enum Step { kStepChecked, kStepBeforeDraw, kStepInsideDraw, kStepAfterDraw };
void AtStep(Step step, unsigned long id);

}  // namespace x11
}  // namespace platform
