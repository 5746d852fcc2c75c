// user32 message boxes: always on stderr; on screen only when someone can
// answer them.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

bool Interactive() {
    const char* flag = getenv("PLATFORM_NONINTERACTIVE");
    if (flag && strcmp(flag, "1") == 0) return false;
    std::string driver = VideoDriverName();
    // SDL_VIDEODRIVER may list several drivers; the first is the one asked for.
    driver = driver.substr(0, driver.find(','));
    return strcasecmp(driver.c_str(), "offscreen") != 0 && strcasecmp(driver.c_str(), "dummy") != 0;
}

}  // namespace win32
}  // namespace platform

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const char* body = text ? text : "";
    const char* title = caption ? caption : "";
    fprintf(stderr, "%s: %s\n", title, body);
    fflush(stderr);

    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    auto add = [&](int id, const char* label, Uint32 flags) {
        buttons[count].flags = flags;
        buttons[count].buttonid = id;
        buttons[count].text = label;
        ++count;
    };
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    case MB_YESNOCANCEL:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", 0);
        add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    case MB_YESNO:
        add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(IDNO, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    default:
        add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    // Without anyone to answer, the box is answered by its first button.
    if (!platform::win32::Interactive()) return buttons[0].buttonid;

    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    UINT icon = type & 0xF0;
    if (icon == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
    // SDL lists buttons right to left on some systems; keep Windows' order.
    SDL_MessageBoxData data;
    data.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    platform::win32::Window* w = platform::win32::Lookup(owner);
    data.window = (w && w->kind == platform::win32::WindowKind::TopLevel && w->visible) ? w->sdl : nullptr;
    data.title = title;
    data.message = body;
    data.numbuttons = count;
    data.buttons = buttons;
    data.colorScheme = nullptr;
    int escapeId = 0;
    for (int i = 0; i < count; ++i) {
        if (buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) escapeId = buttons[i].buttonid;
    }
    platform::win32::MessageBoxButton own[3];
    for (int i = 0; i < count; ++i) {
        own[i].id = buttons[i].buttonid;
        own[i].label = buttons[i].text;
        own[i].isDefault = (buttons[i].flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) != 0;
    }
    // SDL's box needs what many desktops lack: on X it draws with the
    // server's core fonts, which rarely hold the Japanese texts, and takes
    // no keyboard focus without a window manager; elsewhere it needs a
    // helper program. On X our own dialog engine draws the box first, with
    // the program's font; SDL's box is the fallback there and the first
    // choice elsewhere, so the user always sees one.
    std::string driver = platform::win32::VideoDriverName();
    bool x11 = strcasecmp(driver.substr(0, driver.find(',')).c_str(), "x11") == 0;
    int pressed = -1;
    if (x11) {
        pressed = platform::win32::DialogMessageBox(owner, title, body, own, count, escapeId);
        if (pressed >= 0) return pressed;
    }
    if (SDL_ShowMessageBox(&data, &pressed) == 0) {
        // Closed without a button: as with Escape.
        return pressed >= 0 ? pressed : (escapeId ? escapeId : buttons[0].buttonid);
    }
    if (!x11) {
        fprintf(stderr, "platform: message box through the dialog engine (%s)\n", SDL_GetError());
        pressed = platform::win32::DialogMessageBox(owner, title, body, own, count, escapeId);
        if (pressed >= 0) return pressed;
    }
    // No box at all: the safe default, as with Escape.
    return escapeId ? escapeId : buttons[0].buttonid;
}
