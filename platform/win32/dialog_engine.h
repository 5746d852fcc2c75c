// What the dialog engine offers the rest of the layer's user32: the dialog
// font, and modal dialogs built from templates that are not among the
// registered resources (the message boxes).
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace platform {
namespace win32 {

// The pixel height of the dialog font for a point size (9 points when the
// size is out of range).
int DialogFontPixels(int pointSize);
// True when the dialog font can be opened at that height.
bool DialogFontAvailable(int pixels);
// The width of a line of text in the dialog font; 0 without the font.
int DialogTextWidth(const std::string& text, int pixels);

// Shows the template as a modal dialog above every other window, with the
// keyboard, and runs it until it ends: Enter presses the default button and
// Esc sends the command `escapeId`. The result, or -1 when no dialog could
// be shown or drawn.
INT_PTR RunBoxDialog(const DialogTemplate* tpl, HWND owner, DLGPROC procedure, LPARAM param, int escapeId);

}  // namespace win32
}  // namespace platform
