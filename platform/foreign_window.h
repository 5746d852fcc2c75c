// Windows of other programs as parents of the program's child windows: a
// screensaver chooser hands over its preview area by its native window id.
#pragma once

#include "platform/win32_types.h"

namespace platform {

// A handle for the X11 window `nativeId` of another program, or null (with a
// line on stderr) when the display is not X11 or there is no such window.
// Child windows created in it draw inside it. When it goes away, its handle
// is destroyed as any window is: the children hear WM_DESTROY.
HWND WrapForeignWindow(unsigned long nativeId);

}  // namespace platform
