// The dialog engine: dialogs built from the templates of resources/, each a
// top-level window whose controls are child windows of one internal class.
// Drawing goes through SDL2_ttf into a surface that is copied into the
// window with GL, as BitBlt does. Without a display to interact with, a
// dialog prints its controls to stderr and presses its default button.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/dialogs.h"
#include "platform/win32.h"
#include "platform/win32/dialog_engine.h"
#include "platform/win32/win32_internal.h"
#include "platform/x11/decorations.h"

#include <SDL_ttf.h>

// Has to come before the GL headers: glext.h declares glBindFramebuffer and glUseProgram, which
// Present calls, only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

const char kDialogClass[] = "platform_dialog";
const char kItemClass[] = "platform_dialog_item";
const char kFontPath[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
// Posted to a dialog shown without interaction: dump the controls, press OK.
const UINT kPressDefault = WM_USER + 0x7A00;

enum class Kind { Static, GroupBox, PushButton, Radio, Check, Combo, Edit, UpDown };

// One control of a dialog. Its text is not kept here but in the child window behind hwnd; the rest
// of its state (check mark, list items, selection) lives here and is reached by messages through
// ItemWindowProc.
struct Control {
    HWND hwnd = nullptr;
    int id = 0;
    Kind kind = Kind::Static;
    bool isDefault = false;
    bool tabStop = false;
    int check = BST_UNCHECKED;
    // Each entry is the text shown and the caller's item data, which stays 0 until CB_SETITEMDATA
    // sets it.
    std::vector<std::pair<std::string, LPARAM>> items;
    // Index into items, -1 when nothing is chosen.
    int selection = -1;
    RECT rect = {0, 0, 0, 0};  // client pixels of the dialog
};

// State of one open dialog. A modeless one is deleted by the WM_DESTROY case of DialogWindowProc;
// a modal one outlives its window, because RunModal still reads ended, destroyed and result, and
// deletes it afterwards. The controls vector does not grow once BuildFrom is done, so pointers and
// indices into it hold as long as the Dialog does.
struct Dialog {
    HWND hwnd = nullptr;
    const DialogTemplate* tpl = nullptr;
    DLGPROC proc = nullptr;
    bool modal = false;
    // Set by EndDialog, or by PressDefault as a last resort; it makes RunModal leave its loop
    // while the window still exists.
    bool ended = false;
    // Set when the window goes away, so that RunModal does not destroy it a second time.
    bool destroyed = false;
    INT_PTR result = 0;
    std::vector<Control> controls;
    int openCombo = -1;  // index of the drop-down list shown, -1 none
    int focus = -1;      // index of the control with the keyboard focus, -1 none
    // Font size in pixels; layout, row heights and drawing all derive from it.
    int lineHeight = 12;
    int clientWidth = 0;
    int clientHeight = 0;
    // A message box answers Enter with its default button and Esc with its
    // cancel button, as the system's boxes do.
    bool boxKeys = false;
    int escapeId = 0;
};

// Borrowed from the caller of RegisterDialogTemplates, not copied.
const DialogTemplate* g_templates = nullptr;
int g_templateCount = 0;
// Holds a dialog from the moment its controls are complete until its WM_DESTROY. A handle missing
// here means the dialog is gone, which is how code that has just sent a message finds out whether
// its Dialog pointer still counts.
std::map<HWND, Dialog*> g_dialogs;
std::map<HWND, HWND> g_itemOwner;  // control -> dialog
bool g_classesRegistered = false;
TTF_Font* g_font = nullptr;
int g_fontPixels = 0;
// One failure to start SDL2_ttf or open the font is remembered, so later calls return null at once
// and the error is printed a single time instead of at every repaint.
bool g_fontFailed = false;

using platform::win32::Interactive;

// Null for an unknown or destroyed window. Use it to look a dialog up again after anything that
// may have run the dialog procedure.
Dialog* DialogOf(HWND hwnd) {
    auto it = g_dialogs.find(hwnd);
    return it == g_dialogs.end() ? nullptr : it->second;
}

// Goes from the control's window to its dialog and then searches that dialog's controls. The
// result points into the dialog's vector, and owner is written only when a control is found.
Control* ControlOf(HWND item, Dialog** owner) {
    auto it = g_itemOwner.find(item);
    if (it == g_itemOwner.end()) return nullptr;
    Dialog* d = DialogOf(it->second);
    if (!d) return nullptr;
    for (Control& c : d->controls) {
        if (c.hwnd == item) {
            if (owner) *owner = d;
            return &c;
        }
    }
    return nullptr;
}

// A control's text is its window text, so SetWindowTextA reaches it too.
std::string TextOf(const Control& c) {
    platform::win32::Window* w = platform::win32::Lookup(c.hwnd);
    return w ? w->title : std::string();
}

// Changes the text without asking for a repaint; Click and Type call Redraw after it.
void SetText(const Control& c, const std::string& text) { SetWindowTextA(c.hwnd, text.c_str()); }

// Takes a null dialog, so the result of DialogOf can be passed straight in. With duplicate ids the
// first control in template order wins.
Control* FindControl(Dialog* d, int id) {
    if (!d) return nullptr;
    for (Control& c : d->controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Maps window class and button style to a Kind. Class names compare without regard to case, a
// button type not listed counts as a push button, and an unknown or missing class becomes static
// text.
Kind KindOf(const DialogItemTemplate& item) {
    const char* cls = item.className ? item.className : "";
    if (strcasecmp(cls, DIALOG_CLASS_BUTTON) == 0) {
        switch (item.style & BS_TYPEMASK) {
        case BS_GROUPBOX: return Kind::GroupBox;
        case BS_AUTORADIOBUTTON: return Kind::Radio;
        case BS_AUTOCHECKBOX: return Kind::Check;
        default: return Kind::PushButton;
        }
    }
    if (strcasecmp(cls, DIALOG_CLASS_COMBOBOX) == 0) return Kind::Combo;
    if (strcasecmp(cls, DIALOG_CLASS_EDIT) == 0) return Kind::Edit;
    if (strcasecmp(cls, DIALOG_CLASS_UPDOWN) == 0) return Kind::UpDown;
    return Kind::Static;
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Static: return "static";
    case Kind::GroupBox: return "groupbox";
    case Kind::PushButton: return "button";
    case Kind::Radio: return "radio";
    case Kind::Check: return "checkbox";
    case Kind::Combo: return "combobox";
    case Kind::Edit: return "edit";
    case Kind::UpDown: return "updown";
    }
    return "static";
}

// A missing template counts as 9 points, which gives 12 pixels.
int FontPixels(const DialogTemplate* tpl) { return platform::win32::DialogFontPixels(tpl ? tpl->pointSize : 9); }

// Keeps a single font open. Asking for another size closes the previous one, so a returned pointer
// must not be held across a call with different pixels. SDL2_ttf takes points at 72 dpi by
// default, where one point is one pixel, so the pixel size can be passed as it is.
TTF_Font* Font(int pixels) {
    if (g_font && g_fontPixels == pixels) return g_font;
    if (g_fontFailed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        g_fontFailed = true;
        return nullptr;
    }
    if (g_font) TTF_CloseFont(g_font);
    g_font = TTF_OpenFont(kFontPath, pixels);
    g_fontPixels = pixels;
    if (!g_font) {
        fprintf(stderr, "platform: dialog font %s: %s\n", kFontPath, TTF_GetError());
        g_fontFailed = true;
    }
    return g_font;
}

// ---- layout ----

// Dialog base units of the template's font.
int BaseX(int lineHeight) { return (lineHeight + 1) / 2; }
// For a line height of 12 the base units are 6 across and 13 down.
int BaseY(int lineHeight) { return lineHeight + 1; }

// Template sizes are dialog units: a quarter of the horizontal base unit and an eighth of the
// vertical one. With line height 12, 200 x 100 units become 200*6/4 = 300 by 100*13/8 = 162
// pixels. Neither side drops below 1.
void ClientSize(const DialogTemplate* tpl, int lineHeight, int* width, int* height) {
    *width = std::max(1, tpl->cx * BaseX(lineHeight) / 4);
    *height = std::max(1, tpl->cy * BaseY(lineHeight) / 8);
}

// A control's rectangle in client pixels; a drop-down list's is its closed box.
RECT ItemRect(const DialogItemTemplate& item, int lineHeight) {
    const int bx = BaseX(lineHeight), by = BaseY(lineHeight);
    // Right and bottom are scaled from the sum, not from the scaled size, so controls that touch
    // in the template also touch in pixels. With bx = 6, x = 5 and cx = 5 give left 7 and right
    // 15, and a neighbour at x = 10 starts at 15; scaling the width by itself would give 7 and
    // leave a gap at 14.
    RECT r = {item.x * bx / 4, item.y * by / 8, (item.x + item.cx) * bx / 4, (item.y + item.cy) * by / 8};
    // The template's height for a combo box includes its dropped list, so it is replaced by one
    // text line plus 8 pixels, 20 for a line height of 12.
    if (KindOf(item) == Kind::Combo) r.bottom = r.top + lineHeight + 8;
    return r;
}

// ---- drawing ----

void FillRect(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
    SDL_Rect r = {x, y, w, h};
    // SDL_FillRect clips to the surface, so callers may pass rectangles that reach beyond it.
    SDL_FillRect(s, &r, colour);
}

// Draws a one-pixel border that lies inside r; right and bottom are exclusive, hence the - 1.
void Frame(SDL_Surface* s, const RECT& r, Uint32 colour) {
    int w = r.right - r.left, h = r.bottom - r.top;
    FillRect(s, r.left, r.top, w, 1, colour);
    FillRect(s, r.left, r.bottom - 1, w, 1, colour);
    FillRect(s, r.left, r.top, 1, h, colour);
    FillRect(s, r.right - 1, r.top, 1, h, colour);
}

// Draws with its top left corner at x, y. Text is clipped by the surface but not by the control,
// so a long text runs on over its neighbours; CheckDialogLayout measures for that. Without a font
// nothing is drawn and the rest of the dialog still appears.
void Text(SDL_Surface* s, const std::string& text, int x, int y, bool enabled, int pixels) {
    if (text.empty()) return;
    TTF_Font* font = Font(pixels);
    if (!font) return;
    SDL_Color colour = enabled ? SDL_Color{0, 0, 0, 255} : SDL_Color{128, 128, 128, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!rendered) return;
    SDL_Rect to = {x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, s, &to);
    SDL_FreeSurface(rendered);
}

// Gives 0 for empty text, for a missing font and for a failed measurement alike, so callers can
// treat 0 as nothing to show.
int TextWidth(const std::string& text, int pixels) {
    TTF_Font* font = Font(pixels);
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Opaque ARGB values in the pixel format of the surface made by Draw, which is why they go to
// SDL_FillRect without SDL_MapRGB. A surface of another format would need them converted.
const Uint32 kFace = 0xFFF0F0F0, kShadow = 0xFFA0A0A0, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000,
             kHighlight = 0xFF3070C0;

// A filled circle inscribed in the square, `inset` pixels inside its edge.
void Disc(SDL_Surface* s, const RECT& square, int inset, Uint32 colour) {
    const int size = square.right - square.left - 2 * inset;
    if (size <= 0) return;
    // Twice the coordinates, so the centre of an even square falls on a pixel edge.
    const int radius2 = size, centre2 = size;
    // Each row of a circle is one unbroken run, so the row is scanned for its start and length and
    // filled at once. For size 4 the top row has dy = -3: x = 0 gives 9 + 9 = 18 > 16 and is
    // outside, x = 1 gives 1 + 9 = 10 and is inside, so the rows come out 2, 4, 4 and 2 pixels
    // wide.
    for (int y = 0; y < size; ++y) {
        int dy = 2 * y + 1 - centre2;
        int run = 0, from = -1;
        for (int x = 0; x <= size; ++x) {
            int dx = 2 * x + 1 - centre2;
            bool inside = x < size && dx * dx + dy * dy <= radius2 * radius2;
            if (inside && from < 0) from = x;
            if (inside) ++run;
            if (!inside && from >= 0) break;
        }
        if (run > 0) FillRect(s, square.left + inset + from, square.top + inset + y, run, 1, colour);
    }
}

// The dotted rectangle round the control that has the keyboard.
void FocusFrame(SDL_Surface* s, const RECT& r) {
    // Every second pixel is set, counted from the left and top edges.
    for (int x = r.left; x < r.right; x += 2) {
        FillRect(s, x, r.top, 1, 1, kBlack);
        FillRect(s, x, r.bottom - 1, 1, 1, kBlack);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        FillRect(s, r.left, y, 1, 1, kBlack);
        FillRect(s, r.right - 1, y, 1, 1, kBlack);
    }
}

// Paints one control into the dialog's surface from its current state. c must be the element
// inside d->controls, not a copy, because the focus test compares addresses.
void DrawControl(Dialog* d, SDL_Surface* s, const Control& c) {
    const RECT& r = c.rect;
    bool enabled = IsWindowEnabled(c.hwnd) != FALSE;
    bool focused = d->focus >= 0 && &d->controls[d->focus] == &c;
    int px = d->lineHeight;
    int w = r.right - r.left, h = r.bottom - r.top;
    // Centres one text line in the height, then lifts it by a pixel: for h = 20 and px = 12 that
    // is top + 3. A control lower than its text starts at its top edge less one.
    int textY = r.top + std::max(0, (h - px) / 2) - 1;
    const std::string text = TextOf(c);
    switch (c.kind) {
    case Kind::Static: Text(s, text, r.left, r.top, enabled, px); break;
    case Kind::GroupBox: {
        // The frame starts half a line down, so the caption sits across its top edge.
        RECT box = {r.left, r.top + px / 2, r.right, r.bottom};
        Frame(s, box, kShadow);
        int tw = TextWidth(text, px);
        // Wipes the frame behind the caption, with 2 pixels to spare on both sides: the text
        // starts at left + 8, the gap at left + 6. It must come after Frame and before Text.
        if (tw > 0) FillRect(s, r.left + 6, r.top, tw + 4, px, kFace);
        Text(s, text, r.left + 8, r.top - 1, enabled, px);
        break;
    }
    case Kind::PushButton: {
        FillRect(s, r.left, r.top, w, h, kFace);
        Frame(s, r, c.isDefault ? kBlack : kShadow);
        // The default button gets a second, inner frame to tell it from the others.
        if (c.isDefault) Frame(s, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kShadow);
        Text(s, text, r.left + (w - TextWidth(text, px)) / 2, textY, enabled, px);
        if (focused) FocusFrame(s, RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
        break;
    }
    case Kind::Radio:
    case Kind::Check: {
        // The mark is a square no higher than the control, centred in its height.
        // CheckDialogLayout repeats this width to work out the room for the text.
        int box = std::min(px, h);
        int by = r.top + (h - box) / 2;
        RECT mark = {r.left, by, r.left + box, by + box};
        if (c.kind == Kind::Radio) {
            Disc(s, mark, 0, kShadow);
            Disc(s, mark, 1, enabled ? kWhite : kFace);
            // The two discs before this leave a one-pixel ring; the dot is inset by a third of the
            // box. For box = 12 the inset is 4, so the dot is 4 pixels across.
            if (c.check == BST_CHECKED) Disc(s, mark, std::max(2, box / 3), enabled ? kBlack : kShadow);
        } else {
            FillRect(s, mark.left, mark.top, box, box, enabled ? kWhite : kFace);
            Frame(s, mark, kShadow);
            if (c.check == BST_CHECKED) {
                FillRect(s, mark.left + 3, mark.top + 3, box - 6, box - 6, enabled ? kBlack : kShadow);
            }
        }
        Text(s, text, r.left + box + 4, textY, enabled, px);
        if (focused && !text.empty()) {
            // The focus is shown round the label, not round the whole control, so one without a
            // label shows none.
            FocusFrame(s, RECT{r.left + box + 2, textY, r.left + box + 6 + TextWidth(text, px), textY + px + 2});
        }
        break;
    }
    case Kind::Combo: {
        FillRect(s, r.left, r.top, w, h, enabled ? kWhite : kFace);
        Frame(s, r, kShadow);
        // The arrow field is as wide as the box is high.
        int arrow = h;
        FillRect(s, r.right - arrow, r.top + 1, arrow - 1, h - 2, kFace);
        // Stacks rows that shrink by 2 into a triangle pointing down: for h = 20 there are 20/3 =
        // 6 rows, 12 pixels wide at the top and 2 at the bottom.
        for (int i = 0; i < arrow / 3; ++i) {
            FillRect(s, r.right - arrow / 2 - (arrow / 3 - i), r.top + h / 3 + i, 2 * (arrow / 3 - i), 1, kBlack);
        }
        // An unset selection of -1 leaves the box blank.
        if (c.selection >= 0 && c.selection < static_cast<int>(c.items.size())) {
            Text(s, c.items[c.selection].first, r.left + 3, textY, enabled, px);
        }
        break;
    }
    case Kind::Edit:
        FillRect(s, r.left, r.top, w, h, enabled ? kWhite : kFace);
        Frame(s, r, kShadow);
        Text(s, text, r.left + 3, textY, enabled, px);
        break;
    case Kind::UpDown: {
        RECT up = {r.left, r.top, r.right, r.top + h / 2};
        RECT down = {r.left, r.top + h / 2, r.right, r.bottom};
        FillRect(s, r.left, r.top, w, h, kFace);
        Frame(s, up, kShadow);
        Frame(s, down, kShadow);
        // Rows of 1, 3, 5... pixels build both arrows together: the upper grows downwards from its
        // tip, the lower is its mirror image, growing upwards from the bottom.
        for (int i = 0; i < w / 4; ++i) {
            FillRect(s, r.left + w / 2 - i, up.top + (h / 2) / 4 + i, 2 * i + 1, 1, enabled ? kBlack : kShadow);
            FillRect(s, r.left + w / 2 - i, down.bottom - (h / 2) / 4 - i - 1, 2 * i + 1, 1,
                     enabled ? kBlack : kShadow);
        }
        break;
    }
    }
}

// Copies ARGB rows into the window's client area with GL.
void Present(HWND hwnd, SDL_Surface* s) {
    platform::win32::Window* w = platform::win32::Lookup(hwnd);
    // A window without a GL context has nothing to draw with and is left as it is.
    if (!w || !w->sdl || !w->gl) return;
    // Remembered because the program may be in the middle of its own drawing with another context
    // when a dialog repaints.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    if (SDL_GL_MakeCurrent(w->sdl, static_cast<SDL_GLContext>(w->gl)) != 0) return;
    int drawWidth = 0, drawHeight = 0;
    SDL_GL_GetDrawableSize(w->sdl, &drawWidth, &drawHeight);
    // The dialog's context can be the very one that was current before, so the enables, pixel
    // zoom, viewport and clear colour changed below are put back by the matching pops.
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawWidth, drawHeight);
    glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels while SDL's pitch is in bytes, at 4 bytes a pixel.
    // Without it, padding at the end of the surface rows would skew the picture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
    // SDL stores the top row first, GL draws upwards from the bottom. Starting at the top left
    // corner with a vertical zoom of -1 puts each following row below the last. glWindowPos
    // ignores the matrices, so these need no setting up.
    glWindowPos2i(0, drawHeight);
    glPixelZoom(1.0f, -1.0f);
    // BGRA with the reversed packed type reads each pixel as one 32-bit ARGB word, which matches
    // SDL_PIXELFORMAT_ARGB8888 on either byte order.
    glDrawPixels(s->w, s->h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, s->pixels);
    glPopClientAttrib();
    glPopAttrib();
    SDL_GL_SwapWindow(w->sdl);
    if (previousContext && previousContext != w->gl) SDL_GL_MakeCurrent(previousWindow, previousContext);
}

// Paints the whole dialog into one surface in template order and hands it to Present. The control
// windows paint nothing themselves, so any change to a control needs a redraw of the dialog.
void Draw(Dialog* d) {
    if (d->clientWidth <= 0 || d->clientHeight <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d->clientWidth, d->clientHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_FillRect(s, nullptr, kFace);
    for (const Control& c : d->controls) DrawControl(d, s, c);
    // The open list is painted last, so it covers the controls below it. It lives on the dialog's
    // own surface and is cut off at the edge of the client area.
    if (d->openCombo >= 0) {
        const Control& c = d->controls[d->openCombo];
        // Click uses the same row height and the same one-pixel border to find the row hit; the
        // two must change together. With line height 12 a row is 16 pixels and three items make a
        // list 3*16 + 2 = 50 high. An empty list still shows one blank row.
        int row = d->lineHeight + 4;
        RECT list = {c.rect.left, c.rect.bottom, c.rect.right,
                     c.rect.bottom + std::max(1, static_cast<int>(c.items.size())) * row + 2};
        FillRect(s, list.left, list.top, list.right - list.left, list.bottom - list.top, kWhite);
        Frame(s, list, kBlack);
        for (size_t i = 0; i < c.items.size(); ++i) {
            int y = list.top + 1 + static_cast<int>(i) * row;
            if (static_cast<int>(i) == c.selection) FillRect(s, list.left + 1, y, list.right - list.left - 2, row, kHighlight);
            Text(s, c.items[i].first, list.left + 3, y + 1, true, d->lineHeight);
        }
    }
    Present(d->hwnd, s);
    SDL_FreeSurface(s);
}

// Only marks the window for painting; Draw runs when WM_PAINT arrives. Null is accepted so that
// callers can pass DialogOf(handle) after a notification that may have destroyed the dialog.
void Redraw(Dialog* d) {
    if (d && !d->destroyed) InvalidateRect(d->hwnd, nullptr, FALSE);
}

// ---- behaviour ----

void Notify(Dialog* d, const Control& c, int code) {
    // The id goes in the low word and the code in the high word. The message is sent, not posted:
    // the dialog procedure runs before this returns and may destroy the dialog, freeing d and c.
    // Callers therefore save the window handle first and look the dialog up again afterwards.
    SendMessageA(d->hwnd, WM_COMMAND, MAKEWPARAM(c.id, code), reinterpret_cast<LPARAM>(c.hwnd));
}

// Auto radio buttons form a group with their neighbours in template order.
void CheckInGroup(Dialog* d, int index) {
    // The group is the unbroken run of radio buttons around index; any other kind of control ends
    // it. With radio, radio, static, radio, choosing the second clears the first and leaves the
    // fourth alone.
    int first = index, last = index;
    while (first > 0 && d->controls[first - 1].kind == Kind::Radio) --first;
    while (last + 1 < static_cast<int>(d->controls.size()) && d->controls[last + 1].kind == Kind::Radio) ++last;
    for (int i = first; i <= last; ++i) d->controls[i].check = i == index ? BST_CHECKED : BST_UNCHECKED;
}

void SetNumber(const Control& c, long value) {
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "%ld", value);
    SetText(c, buffer);
}

// A click or Space on a button: a push button is pressed, a radio button
// chosen, a check box turned over. False for other controls.
bool Press(Dialog* d, int index) {
    // The new state is stored before Notify, so a handler that asks with BM_GETCHECK sees it.
    // After Notify neither d nor c may be used, as the dialog may be gone.
    Control& c = d->controls[index];
    switch (c.kind) {
    case Kind::PushButton: break;
    case Kind::Radio: CheckInGroup(d, index); break;
    case Kind::Check: c.check = c.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    default: return false;
    }
    Notify(d, c, BN_CLICKED);
    return true;
}

// Takes a click in the dialog's client coordinates, whether it landed on the dialog or on a
// control. An open list has the first claim on it; otherwise the control under the point gets it.
void Click(Dialog* d, int x, int y) {
    if (d->openCombo >= 0) {
        Control& c = d->controls[d->openCombo];
        // Closed before the handler runs, so a redraw from within it no longer shows the list.
        d->openCombo = -1;
        int row = d->lineHeight + 4;
        if (x >= c.rect.left && x < c.rect.right && y >= c.rect.bottom + 1) {
            // The + 1 and - 1 skip the list's border. With rows of 16, a click 20 pixels below the
            // box gives (20 - 1)/16 = 1, the second item.
            int i = (y - c.rect.bottom - 1) / row;
            if (i >= 0 && i < static_cast<int>(c.items.size())) {
                c.selection = i;
                HWND dialog = d->hwnd;
                // Sent also when the item clicked was already the chosen one.
                Notify(d, c, CBN_SELCHANGE);
                Redraw(DialogOf(dialog));
                return;
            }
        }
        // A click beside the items only closes the list; it is used up and does not reach the
        // control beneath.
        Redraw(d);
        return;
    }
    // Goes backwards because later controls are drawn over earlier ones, so the topmost takes the
    // click.
    for (int i = static_cast<int>(d->controls.size()) - 1; i >= 0; --i) {
        Control& c = d->controls[i];
        if (x < c.rect.left || x >= c.rect.right || y < c.rect.top || y >= c.rect.bottom) continue;
        // Static text and group boxes let clicks through; a group box would otherwise take those
        // meant for the controls it surrounds.
        if (c.kind == Kind::Static || c.kind == Kind::GroupBox) continue;
        // A disabled control uses up the click, so nothing beneath it reacts.
        if (!IsWindowEnabled(c.hwnd)) return;
        HWND dialog = d->hwnd;
        // Up-down arrows leave the keyboard where it is. Other controls get it by a click even
        // without a tab stop.
        if (c.kind != Kind::UpDown) d->focus = i;
        switch (c.kind) {
        case Kind::PushButton:
        case Kind::Radio:
        case Kind::Check: Press(d, i); break;
        case Kind::Combo: d->openCombo = i; break;
        case Kind::Edit: break;
        case Kind::UpDown:
            // The buddy is the edit field just before it.
            if (i > 0 && d->controls[i - 1].kind == Kind::Edit) {
                Control& edit = d->controls[i - 1];
                // strtol gives 0 for an empty field, so the first step up from there shows 1.
                long value = strtol(TextOf(edit).c_str(), nullptr, 10);
                // The upper half counts up, the lower half down. No limits apply here; a dialog
                // procedure that wants a range can enforce it on EN_CHANGE.
                value += y < (c.rect.top + c.rect.bottom) / 2 ? 1 : -1;
                SetNumber(edit, value);
                Notify(d, edit, EN_CHANGE);
            }
            break;
        default: break;
        }
        Redraw(DialogOf(dialog));
        return;
    }
}

// Edits the focused field at its end only: a digit is appended, up to 16 characters, and Backspace
// takes off the last one. Virtual key codes of the digit row equal the ASCII digits, so the key is
// stored as it is. EN_CHANGE is sent only when the text did change.
void Type(Dialog* d, WPARAM key) {
    if (d->focus < 0 || d->controls[d->focus].kind != Kind::Edit) return;
    Control& edit = d->controls[d->focus];
    std::string text = TextOf(edit);
    if (key >= '0' && key <= '9' && text.size() < 16) {
        text.push_back(static_cast<char>(key));
    } else if (key == VK_BACK && !text.empty()) {
        text.pop_back();
    } else {
        return;
    }
    SetText(edit, text);
    HWND dialog = d->hwnd;
    Notify(d, edit, EN_CHANGE);
    Redraw(DialogOf(dialog));
}

// Needs the tab stop style as well as a window that is enabled and visible at this moment, since a
// dialog may disable or hide controls while it runs.
bool Focusable(const Control& c) {
    const platform::win32::Window* w = platform::win32::Lookup(c.hwnd);
    return c.tabStop && w && w->enabled && w->visible;
}

// Tab and Shift+Tab: the next control that takes the keyboard, in template order.
void MoveFocus(Dialog* d, int step) {
    const int n = static_cast<int>(d->controls.size());
    // With no focus yet, the start is chosen so that the first candidate is control 0 going
    // forward and the last control going back.
    const int start = d->focus >= 0 ? d->focus : (step > 0 ? n - 1 : 0);
    for (int k = 1; k <= n; ++k) {
        // In C++ the remainder of a negative number is negative, so n is added before the second
        // one: with n = 5, start 0 and step -1, -1 becomes 4. The last try, k = n, is the start
        // itself; if nothing can take the keyboard the focus stays unchanged.
        int i = ((start + step * k) % n + n) % n;
        if (Focusable(d->controls[i])) {
            d->focus = i;
            Redraw(d);
            return;
        }
    }
}

// Space on the focused control: pressed as a click presses it.
void PressFocused(Dialog* d) {
    if (d->focus < 0) return;
    Control& c = d->controls[d->focus];
    // The control may have been disabled since it got the focus.
    if (!IsWindowEnabled(c.hwnd)) return;
    HWND dialog = d->hwnd;
    if (Press(d, d->focus)) Redraw(DialogOf(dialog));
}

Control* DefaultButton(Dialog* d);

// The keys of a dialog, as the system's dialog manager treats them: an open
// drop-down list takes Esc and Enter first; then Esc is the cancel command
// and Enter the default button.
void Key(Dialog* d, WPARAM key) {
    // Either key closes the list and keeps the selection as it was.
    if (d->openCombo >= 0 && (key == VK_ESCAPE || key == VK_RETURN)) {
        d->openCombo = -1;
        Redraw(d);
        return;
    }
    switch (key) {
    case VK_ESCAPE:
        SendMessageA(d->hwnd, WM_COMMAND, MAKEWPARAM(d->boxKeys ? d->escapeId : IDCANCEL, BN_CLICKED), 0);
        return;
    case VK_RETURN: {
        Control* button = DefaultButton(d);
        // Enter goes to the default button whichever control has the focus, and a disabled default
        // button makes it do nothing. IDOK is sent in its place when there is no such button,
        // except in a message box.
        if (button && IsWindowEnabled(button->hwnd)) Notify(d, *button, BN_CLICKED);
        else if (!button && !d->boxKeys) SendMessageA(d->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
    }
    case VK_SPACE: PressFocused(d); return;
    // The high bit of GetKeyState means that the key is down.
    case VK_TAB: MoveFocus(d, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1); return;
    default: Type(d, key); return;
    }
}

// Writes one line for the dialog and one for each control to stderr. A combo box lists its items
// with their data in place of a text.
void Dump(Dialog* d) {
    RECT window = {0, 0, 0, 0};
    GetWindowRect(d->hwnd, &window);
    fprintf(stderr, "dialog %d \"%s\" x=%ld y=%ld visible=%d\n", d->tpl->id, d->tpl->caption ? d->tpl->caption : "",
            static_cast<long>(window.left), static_cast<long>(window.top), IsWindowVisible(d->hwnd) ? 1 : 0);
    for (const Control& c : d->controls) {
        fprintf(stderr, "dialog %d control %d %s enabled=%d", d->tpl->id, c.id, KindName(c.kind),
                IsWindowEnabled(c.hwnd) ? 1 : 0);
        if (c.kind == Kind::Radio || c.kind == Kind::Check) fprintf(stderr, " checked=%d", c.check);
        if (c.kind == Kind::Combo) {
            fprintf(stderr, " selection=%d items=%d", c.selection, static_cast<int>(c.items.size()));
            for (const auto& item : c.items) fprintf(stderr, " [\"%s\" %ld]", item.first.c_str(), static_cast<long>(item.second));
        } else {
            fprintf(stderr, " text=\"%s\"", TextOf(c).c_str());
        }
        fprintf(stderr, "\n");
    }
}

// The button OK stands for: the default push button, else IDOK, else the
// first push button.
Control* DefaultButton(Dialog* d) {
    // Remembered as the fallback while the loop looks for a button marked as default. A dialog
    // with neither that nor IDOK gives null, which the callers check for.
    Control* first = nullptr;
    for (Control& c : d->controls) {
        if (c.kind != Kind::PushButton) continue;
        if (c.isDefault) return &c;
        if (!first) first = &c;
    }
    if (Control* ok = FindControl(d, IDOK)) return ok;
    return first;
}

// Plays the part of the user when nobody can interact: press the default button, then close, then
// force the end. Handle and id are copied first because each message may free d, and the dialog is
// looked up again after each step.
void PressDefault(Dialog* d) {
    Dump(d);
    HWND dialog = d->hwnd;
    int id = d->tpl->id;
    Control* ok = DefaultButton(d);
    if (ok) {
        fprintf(stderr, "dialog %d: pressing %d\n", id, ok->id);
        Notify(d, *ok, BN_CLICKED);
    } else {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    // A dialog that stays open would wait for a user who is not there: it
    // is closed as a user would close it, and failing that, taken down.
    d = DialogOf(dialog);
    if (d && !d->ended && !d->destroyed) SendMessageA(dialog, WM_CLOSE, 0, 0);
    d = DialogOf(dialog);
    if (d && !d->ended && !d->destroyed) {
        fprintf(stderr, "dialog %d: still open after OK; closing it\n", id);
        // A modal dialog is only flagged, as RunModal destroys and frees it after its loop; a
        // modeless one has no such loop and is destroyed here.
        if (d->modal) {
            d->ended = true;
            d->result = -1;
        } else {
            DestroyWindow(dialog);
        }
    }
}

// Window procedure of every dialog. The program's dialog procedure sees a message first, and a
// nonzero answer from it keeps the default handling below from running.
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = DialogOf(hwnd);
    // Messages that arrive while BuildFrom is still creating the window and its controls find no
    // entry yet and get the system's default.
    if (!d) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == kPressDefault) {
        PressDefault(d);
        return 0;
    }
    if (message != WM_CREATE && d->proc) {
        INT_PTR handled = d->proc(hwnd, message, wParam, lParam);
        // The procedure may have destroyed the dialog, so the old pointer is not used again.
        d = DialogOf(hwnd);
        if (!d) return handled;
        if (handled) return message == WM_DESTROY ? 0 : handled;
    }
    switch (message) {
    case WM_PAINT:
        Draw(d);
        ValidateRect(hwnd, nullptr);
        return 0;
    // The casts to short keep the sign, so coordinates left of or above the window stay negative.
    case WM_LBUTTONDOWN: Click(d, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case WM_KEYDOWN: Key(d, wParam); return 0;
    case WM_CLOSE: {
        // As on Windows: closing a dialog is its cancel command. A dialog
        // without a system menu has no close box; a window manager that
        // offers one anyway gets the dialog's own way out, its default
        // button, so that its close never does nothing.
        Control* way = (d->tpl && !(d->tpl->style & WS_SYSMENU)) ? DefaultButton(d) : nullptr;
        if (way) Notify(d, *way, BN_CLICKED);
        else SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    case WM_DESTROY:
        d->destroyed = true;
        for (Control& c : d->controls) g_itemOwner.erase(c.hwnd);
        // From here on DialogOf gives null for this window, which tells callers further up the
        // stack not to touch the dialog.
        g_dialogs.erase(hwnd);
        // RunModal, or RunBoxDialog when it gives up early, still holds a modal dialog and deletes
        // it.
        if (!d->modal) delete d;
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Window procedure of all controls: answers the text, button and combo box messages from the
// Control record and asks the dialog to repaint after a change. Changes made through these
// messages send no notification to the dialog procedure.
LRESULT CALLBACK ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = nullptr;
    Control* c = ControlOf(hwnd, &d);
    if (!c) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        SetWindowTextA(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "");
        Redraw(d);
        return TRUE;
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0) return 0;
        const std::string text = TextOf(*c);
        // wParam is the buffer size with the terminator: a size of 4 cuts "12345" to "123" and
        // returns 3.
        size_t n = std::min(text.size(), static_cast<size_t>(wParam - 1));
        memcpy(out, text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(TextOf(*c).size());
    case BM_GETCHECK: return c->check;
    case BM_SETCHECK:
        // Sets just this control; the other radio buttons of a group keep their marks.
        c->check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        Redraw(d);
        return 0;
    case CB_ADDSTRING: {
        if (c->kind != Kind::Combo) return CB_ERR;
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Items stay in the order they were added, and the new index is returned for use with
        // CB_SETITEMDATA.
        c->items.emplace_back(text, 0);
        Redraw(d);
        return static_cast<LRESULT>(c->items.size() - 1);
    }
    case CB_RESETCONTENT:
        c->items.clear();
        c->selection = -1;
        // An open list that has just been emptied is closed with it.
        if (d->openCombo >= 0 && &d->controls[d->openCombo] == c) d->openCombo = -1;
        Redraw(d);
        return 0;
    case CB_GETCOUNT: return static_cast<LRESULT>(c->items.size());
    case CB_SETCURSEL: {
        // An index of -1 is the usual way to clear the selection. It lands in the branch below,
        // which does so and returns CB_ERR, as for any index out of range.
        int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (index < 0 || index >= static_cast<int>(c->items.size())) {
            c->selection = -1;
            Redraw(d);
            return CB_ERR;
        }
        c->selection = index;
        Redraw(d);
        return index;
    }
    case CB_GETCURSEL: return c->selection;
    case CB_SETITEMDATA: {
        // As an unsigned value a negative index becomes huge, so one comparison catches both ends.
        size_t index = static_cast<size_t>(wParam);
        if (index >= c->items.size()) return CB_ERR;
        c->items[index].second = lParam;
        return TRUE;
    }
    case CB_GETITEMDATA: {
        size_t index = static_cast<size_t>(wParam);
        if (index >= c->items.size()) return CB_ERR;
        return c->items[index].second;
    }
    case WM_LBUTTONDOWN: {
        // Clicks are judged in dialog coordinates, so an open list can take them.
        int x = static_cast<short>(LOWORD(lParam)) + c->rect.left;
        int y = static_cast<short>(HIWORD(lParam)) + c->rect.top;
        Click(d, x, y);
        return 0;
    }
    case WM_PAINT:
        // The dialog draws its controls itself.
        ValidateRect(hwnd, nullptr);
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// A dialog's frame offers what its style has: moving, and closing only with
// a system menu; dialogs are never minimised, maximised or resized. It
// shows the program's icon.
void Decorate(HWND hwnd, DWORD style) {
    // Without an SDL window there is no frame to set up.
    platform::win32::Window* w = platform::win32::Lookup(hwnd);
    if (!w || !w->sdl) return;
    platform::x11::Decorations decorations;
    decorations.closeBox = (style & WS_SYSMENU) != 0;
    decorations.minimizeBox = decorations.maximizeBox = decorations.resizable = false;
    decorations.dialog = true;
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdl, &width, &height);
    platform::x11::SetDecorations(w->sdl, decorations, width, height);
    platform::win32::ApplyClassIcon(w->sdl, platform::win32::ProgramIcon());
}

// Registers both classes or neither: if the second fails the first is withdrawn, so a later dialog
// can try again from the start.
bool RegisterClasses() {
    if (g_classesRegistered) return true;
    WNDCLASSA dialogClass = {};
    dialogClass.lpfnWndProc = DialogWindowProc;
    dialogClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    dialogClass.lpszClassName = kDialogClass;
    WNDCLASSA itemClass = dialogClass;
    itemClass.lpfnWndProc = ItemWindowProc;
    itemClass.lpszClassName = kItemClass;
    if (!RegisterClassA(&dialogClass)) return false;
    if (!RegisterClassA(&itemClass)) {
        UnregisterClassA(kDialogClass, nullptr);
        return false;
    }
    g_classesRegistered = true;
    return true;
}

// Builds the dialog window and its controls and sends WM_INITDIALOG.
Dialog* BuildFrom(const DialogTemplate* tpl, HINSTANCE instance, HWND owner, DLGPROC procedure, LPARAM param,
                  bool modal, bool boxKeys, int escapeId);

Dialog* Build(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param, bool modal) {
    // Templates are found by number, so a name given as a string is refused. Null is tested
    // separately because it would pass as the number 0.
    if (!templateName || !IS_INTRESOURCE(templateName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An unknown number gives null, which BuildFrom turns into ERROR_INVALID_PARAMETER.
    const DialogTemplate* tpl = platform::FindDialogTemplate(static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)));
    return BuildFrom(tpl, instance, owner, procedure, param, modal, false, 0);
}

// Creates the window, then the controls, then registers both, and only then runs the dialog
// procedure with WM_INITDIALOG. The window is still hidden on return; the caller shows it. Null
// means that there is no dialog to show.
Dialog* BuildFrom(const DialogTemplate* tpl, HINSTANCE instance, HWND owner, DLGPROC procedure, LPARAM param,
                  bool modal, bool boxKeys, int escapeId) {
    if (!tpl || !RegisterClasses()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Dialog* d = new (std::nothrow) Dialog;
    if (!d) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    d->tpl = tpl;
    d->proc = procedure;
    d->modal = modal;
    d->boxKeys = boxKeys;
    d->escapeId = escapeId;
    d->lineHeight = FontPixels(tpl);
    ClientSize(tpl, d->lineHeight, &d->clientWidth, &d->clientHeight);
    // The window must not appear before its controls exist and WM_INITDIALOG has filled them, so
    // the visible style is held back; CreateDialogParamA reads it from the template later.
    DWORD style = tpl->style & ~(WS_VISIBLE | WS_CHILD);
    if (!(style & WS_POPUP)) style |= WS_POPUP;
    RECT outer = {0, 0, d->clientWidth, d->clientHeight};
    // The template gives the client area; this adds the frame and caption around it.
    AdjustWindowRect(&outer, style, FALSE);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // Centred on the screen. A dialog larger than the screen starts at 0, so its top left corner
    // stays in view.
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    HWND hwnd = CreateWindowExA(0, kDialogClass, tpl->caption ? tpl->caption : "", style, x, y, width, height, owner,
                                nullptr, instance, nullptr);
    if (!hwnd) {
        delete d;
        return nullptr;
    }
    d->hwnd = hwnd;
    Decorate(hwnd, style);
    d->controls.reserve(tpl->itemCount > 0 ? tpl->itemCount : 0);
    for (int i = 0; i < tpl->itemCount; ++i) {
        const DialogItemTemplate& item = tpl->items[i];
        Control c;
        c.id = item.id;
        c.kind = KindOf(item);
        c.isDefault = c.kind == Kind::PushButton && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        c.tabStop = (item.style & WS_TABSTOP) != 0;
        c.rect = ItemRect(item, d->lineHeight);
        c.hwnd = CreateWindowExA(0, kItemClass, item.text ? item.text : "", WS_CHILD | WS_VISIBLE, c.rect.left, c.rect.top,
                                 c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
        if (!c.hwnd) {
            // The dialog is not in g_dialogs yet, so its WM_DESTROY does not free it and it is
            // deleted here, modal or not. Destroying the parent takes the controls made so far
            // with it.
            DestroyWindow(hwnd);
            delete d;
            return nullptr;
        }
        if (item.style & WS_DISABLED) EnableWindow(c.hwnd, FALSE);
        d->controls.push_back(c);
    }
    // Done after the last control is in place: from here on messages reach the dialog procedure,
    // which may ask for any control by id.
    g_dialogs[hwnd] = d;
    for (Control& c : d->controls) g_itemOwner[c.hwnd] = hwnd;
    // The keyboard starts at the first control that takes it, as the
    // system's dialogs do when WM_INITDIALOG returns TRUE.
    for (size_t i = 0; i < d->controls.size() && d->focus < 0; ++i) {
        if (d->controls[i].tabStop && IsWindowEnabled(d->controls[i].hwnd)) d->focus = static_cast<int>(i);
    }
    // WM_INITDIALOG reports the control that will have the keyboard, or the first control if none
    // takes it, or null in a dialog without controls.
    HWND focus = d->focus >= 0 ? d->controls[d->focus].hwnd : d->controls.empty() ? nullptr : d->controls.front().hwnd;
    if (procedure) {
        procedure(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    }
    if (!(d = DialogOf(hwnd))) return nullptr;  // destroyed while initialising
    if (d->focus >= 0 && !Focusable(d->controls[d->focus])) {
        // Disabled while initialising: the next one that can have it.
        MoveFocus(d, 1);
        // MoveFocus leaves the focus where it was when it finds no other control, so it is cleared
        // here.
        if (d->focus >= 0 && !Focusable(d->controls[d->focus])) d->focus = -1;
    }
    return d;
}

}  // namespace

namespace platform {

// The table is not copied and open dialogs keep pointers into it, so it must outlive them. A
// second call replaces the first; a null table or a negative count leaves no templates.
void RegisterDialogTemplates(const DialogTemplate* templates, int count) {
    g_templates = templates;
    g_templateCount = templates ? std::max(count, 0) : 0;
}

const DialogTemplate* FindDialogTemplate(int id) {
    for (int i = 0; i < g_templateCount; ++i) {
        if (g_templates[i].id == id) return &g_templates[i];
    }
    return nullptr;
}

// Measures a template with the same layout functions that the dialogs use. False means that no
// font was there to measure with, not that faults were found; faults are added to the list, which
// may be null, and the result is then still true.
bool CheckDialogLayout(const DialogTemplate& tpl, std::vector<std::string>* faults) {
    const int px = FontPixels(&tpl);
    TTF_Font* font = Font(px);
    if (!font) return false;
    const int textHeight = TTF_FontHeight(font);
    int clientWidth = 0, clientHeight = 0;
    ClientSize(&tpl, px, &clientWidth, &clientHeight);
    auto fault = [&](const DialogItemTemplate& item, const std::string& what) {
        if (faults) faults->push_back("dialog " + std::to_string(tpl.id) + " control " + std::to_string(item.id) + " \"" +
                                      (item.text ? item.text : "") + "\": " + what);
    };
    for (int i = 0; i < tpl.itemCount; ++i) {
        const DialogItemTemplate& item = tpl.items[i];
        const Kind kind = KindOf(item);
        const RECT r = ItemRect(item, px);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int tw = TextWidth(item.text ? item.text : "", px);
        // The room the drawing code leaves the text of each kind of control.
        int room = w;
        switch (kind) {
        // The caption starts 8 pixels in, and as much is kept free on the right.
        case Kind::GroupBox: room = w - 16; break;
        case Kind::PushButton: room = w - 8; break;
        case Kind::Radio:
        // The mark, 4 pixels between it and the text, and 2 for the focus frame.
        case Kind::Check: room = w - std::min(px, h) - 6; break;
        default: break;
        }
        // Combo boxes, edit fields and up-downs are left out, as what they show is not the
        // template's text.
        if (kind != Kind::Combo && kind != Kind::Edit && kind != Kind::UpDown && tw > room)
            fault(item, "text " + std::to_string(tw) + " px wide, room for " + std::to_string(room));
        if (kind == Kind::Static && tw > 0 && textHeight > h)
            fault(item, "text " + std::to_string(textHeight) + " px high in " + std::to_string(h));
        if (r.left < 0 || r.top < 0 || r.right > clientWidth || r.bottom > clientHeight) fault(item, "outside the dialog");
        // Group boxes are meant to enclose other controls, so they take no part in the overlap
        // test.
        if (kind == Kind::GroupBox) continue;
        // Starting at i + 1 tests each pair once and reports it under the earlier control.
        for (int j = i + 1; j < tpl.itemCount; ++j) {
            const DialogItemTemplate& other = tpl.items[j];
            if (KindOf(other) == Kind::GroupBox) continue;
            const RECT o = ItemRect(other, px);
            // The strict comparisons allow shared edges: a control that ends at 15 does not
            // overlap one that starts at 15.
            if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                fault(item, "overlaps control " + std::to_string(other.id));
        }
    }
    return true;
}

}  // namespace platform

namespace {

// Shows a modal dialog and runs its messages until it ends; the result, or
// -1 when it was taken down without ending.
INT_PTR RunModal(Dialog* d, HWND owner, bool onTop) {
    HWND hwnd = d->hwnd;
    // The dialog procedure may already have called EndDialog during WM_INITDIALOG; the dialog is
    // then not shown and the loop below does not run.
    if (!d->ended) {
        ShowWindow(hwnd, SW_SHOW);
        platform::win32::Window* w = platform::win32::Lookup(hwnd);
        if (onTop && w && w->sdl) {
            // Above every other window, with the keyboard, also where no
            // window manager hands out the focus.
            SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
            SDL_RaiseWindow(w->sdl);
            SDL_SetWindowInputFocus(w->sdl);
        }
    }
    // An owner that was disabled before, by an outer dialog for instance, must stay so afterwards,
    // hence the note of its state.
    bool ownerWasEnabled = owner && IsWindow(owner) && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // Posted, so it is handled inside the loop below like a user's click.
    if (!Interactive()) PostMessageA(hwnd, kPressDefault, 0, 0);
    while (!d->ended && !d->destroyed) {
        MSG message;
        // No window filter: messages for the program's other windows are dispatched as well, so
        // these keep painting while the dialog is up.
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit message ends the dialog and is left for the caller's loop.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    INT_PTR result = d->ended ? d->result : -1;
    // Enabled before the dialog window goes, since a disabled owner could not take the activation
    // back. The handler may have destroyed the owner meanwhile, so it is checked again.
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (!d->destroyed) DestroyWindow(hwnd);
    // The last use of the dialog: its WM_DESTROY left it alive for the reads above.
    delete d;
    return result;
}

}  // namespace

namespace platform {
namespace win32 {

int DialogFontPixels(int pointSize) {
    // Sizes outside 1 to 71 points fall back to 9.
    int pt = pointSize > 0 && pointSize < 72 ? pointSize : 9;
    // Converts points to pixels at 96 dpi; the 36 is half of 72 and rounds to the nearest. 9
    // points give 900/72 = 12, and 10 give 996/72 = 13.
    return (pt * 96 + 36) / 72;
}

// Also leaves the font open at this size for the drawing that follows.
bool DialogFontAvailable(int pixels) { return Font(pixels) != nullptr; }

int DialogTextWidth(const std::string& text, int pixels) { return TextWidth(text, pixels); }

// Runs a dialog from a template the caller has built, which must stay valid until this returns. -1
// is the answer when the box could not be shown; otherwise it is the result of RunModal.
INT_PTR RunBoxDialog(const DialogTemplate* tpl, HWND owner, DLGPROC procedure, LPARAM param, int escapeId) {
    if (!EnsureVideo()) return -1;
    // An owner that is not a live window is dropped instead of failing the whole box.
    Dialog* d = BuildFrom(tpl, nullptr, Lookup(owner) ? owner : nullptr, procedure, param, true, true, escapeId);
    if (!d) return -1;
    Window* w = Lookup(d->hwnd);
    if (!w || !w->gl) {
        // A window that cannot be drawn in would be an empty box.
        DestroyWindow(d->hwnd);
        delete d;
        return -1;
    }
    return RunModal(d, owner, true);
}

}  // namespace win32
}  // namespace platform

// Returns after the dialog has ended. -1 stands for a dialog that could not be built or was taken
// down, so a procedure that passes -1 to EndDialog cannot be told from these.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    Dialog* d = Build(instance, templateName, owner, procedure, param, true);
    if (!d) return -1;
    return RunModal(d, owner, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    Dialog* d = Build(instance, templateName, owner, procedure, param, false);
    if (!d) return nullptr;
    // Copied because showing the window may run the dialog procedure, which can destroy and free
    // the dialog.
    HWND hwnd = d->hwnd;
    if (d->tpl->style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    // Handled when the caller next runs its message loop, thus after it has received the handle.
    if (!Interactive()) PostMessageA(hwnd, kPressDefault, 0, 0);
    return hwnd;
}

// Stores the result and hides the window but destroys nothing, so the dialog procedure can go on
// using its controls until it returns. RunModal then sees the flag and cleans up. A later call
// replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Dialog* d = DialogOf(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Control* c = FindControl(DialogOf(dialog), id);
    return c ? c->hwnd : nullptr;
}

// A missing control gives 0, which some messages also return as a proper answer.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

// Null text empties the control, as ItemWindowProc treats it as an empty string.
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    return SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item || !text || size <= 0) {
        // The buffer is terminated even when the control does not exist, so callers can read it
        // without checking the result.
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(SendMessageA(item, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char buffer[32];
    // The same bits print differently: 0xFFFFFFFF gives -1 when signed and 4294967295 when not.
    if (isSigned)
        snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(value));
    else
        snprintf(buffer, sizeof(buffer), "%u", value);
    return SetDlgItemTextA(dialog, id, buffer);
}

// Reads a whole number with optional spaces around it. 0 is both a value and the answer on
// failure; only translated tells them apart, so it starts as FALSE and turns TRUE after the last
// test.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char buffer[64];
    if (translated) *translated = FALSE;
    if (!GetDlgItemTextA(dialog, id, buffer, sizeof(buffer))) return 0;
    const char* p = buffer;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    // At least one digit is required, so a lone sign fails, as does a minus when reading unsigned.
    if (*p < '0' || *p > '9') return 0;
    unsigned long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<unsigned>(*p++ - '0');
        // Tested after each digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ') ++p;
    // Anything after the number makes it invalid: "12a" fails instead of giving 12.
    if (*p != '\0') return 0;
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (translated) *translated = TRUE;
    long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    // A negative result comes back as its 32-bit pattern, -5 as 4294967291; the caller casts it to
    // int.
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control reads as 0, the same as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// Works by id range, unlike CheckInGroup, which goes by neighbours in the template. A checkId
// outside the range clears them all, and no BN_CLICKED is sent.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    Dialog* d = DialogOf(dialog);
    if (!d) return FALSE;
    for (Control& c : d->controls) {
        if (c.id >= firstId && c.id <= lastId) c.check = c.id == checkId ? BST_CHECKED : BST_UNCHECKED;
    }
    Redraw(d);
    return TRUE;
}
