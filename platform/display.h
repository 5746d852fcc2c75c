// Whether there is a display to show windows on.
#pragma once

#include <string>

namespace platform {

// Starts the video subsystem and checks that it reached a real display.
// False, with what is missing in `problem` ("no X display (DISPLAY is not
// set)"), when video cannot start or SDL fell back to a driver that shows
// nothing (offscreen, dummy) that SDL_VIDEODRIVER did not ask for: such a
// program would run unseen.
bool DisplayAvailable(std::string* problem);

}  // namespace platform
