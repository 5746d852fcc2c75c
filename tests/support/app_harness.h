// A CApplication for tests: its scene context filled as Create fills it, but
// without a window, a device or media, so scenes and handlers can be driven
// one by one.
#pragma once

#include <memory>

#include "app/application.h"

namespace apptest {

std::unique_ptr<CApplication> MakeApp();
// Takes every message waiting for this thread; true when WM_QUIT was among them.
bool DrainQuit();

}  // namespace apptest
