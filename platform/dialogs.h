// Dialog templates and the control messages beyond those of win32.h.
// Templates are plain data (resources/); the layer's dialog engine finds them
// by resource id once they are registered.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// Notifications in the high word of WM_COMMAND's wParam.
#define CBN_SELCHANGE 1
#define EN_CHANGE 0x0300

// Control styles.
#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_AUTOCHECKBOX 0x0003L
#define BS_GROUPBOX 0x0007L
#define BS_AUTORADIOBUTTON 0x0009L
#define BS_TYPEMASK 0x000FL
#define CBS_DROPDOWNLIST 0x0003L
#define ES_NUMBER 0x2000L
#define DS_MODALFRAME 0x0080L
#define DS_SETFONT 0x0040L

// Control classes of the templates.
#define DIALOG_CLASS_STATIC "Static"
#define DIALOG_CLASS_BUTTON "Button"
#define DIALOG_CLASS_COMBOBOX "ComboBox"
#define DIALOG_CLASS_EDIT "Edit"
#define DIALOG_CLASS_UPDOWN "msctls_updown32"

// One control: rectangle in dialog units (a quarter of the font's average
// character width horizontally, an eighth of its height vertically).
struct DialogItemTemplate {
    int id;
    const char* className;
    const char* text;
    DWORD style;
    short x, y, cx, cy;
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontName;
    int pointSize;
    DWORD style;
    short cx, cy;
    const DialogItemTemplate* items;
    int itemCount;
};

namespace platform {
// Makes the templates known to DialogBoxParamA and CreateDialogParamA. The
// array must outlive every dialog; registering again replaces the list.
void RegisterDialogTemplates(const DialogTemplate* templates, int count);
const DialogTemplate* FindDialogTemplate(int id);
// Checks that a template's texts can be read: each control's text, in the
// dialog font, fits the room its rectangle leaves it (beside a radio
// button's mark, inside a button's frame, after a group box's corner), every
// control lies inside the dialog and no two overlap (group boxes aside).
// Appends a line per fault; false when the dialog font is missing.
bool CheckDialogLayout(const DialogTemplate& tpl, std::vector<std::string>* faults);
}  // namespace platform
