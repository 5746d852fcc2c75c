// Shared state of the Win32 half of the layer. Only win32/*.cpp include it.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Before SDL, whose headers also define APIENTRY.
#include "platform/win32.h"

#include <SDL.h>

namespace platform {
namespace win32 {

// ---- SDL start-up (lazy; SDL_Quit is never registered) ----
bool EnsureVideo();
bool VideoReady();
// The name of the video driver in use, or the one SDL_VIDEODRIVER asks for.
std::string VideoDriverName();
// False when no one can answer a message box or a dialog: the program runs
// under test (PLATFORM_NONINTERACTIVE=1) or on the offscreen or dummy driver.
bool Interactive();

// ---- windows ----
// Foreign: a window of another program, wrapped as a parent for children.
enum class WindowKind { TopLevel, Child, Proxy, Foreign };

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::TopLevel;
    std::string className;
    std::string title;
    WNDPROC proc = nullptr;
    HCURSOR classCursor = nullptr;
    HBRUSH classBrush = nullptr;  // what WM_ERASEBKGND's default fills the client area with
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    SDL_Window* sdl = nullptr;
    void* gl = nullptr;
    RECT childRect = {0, 0, 0, 0};  // a child's rectangle in its parent's client area
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool needsPaint = false;
    bool needsErase = false;  // shown or exposed: the background is erased before WM_PAINT
    bool destroying = false;
    bool fullscreen = false;
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    // Full screen: the size the window really has on the display (what the
    // back buffer is letterboxed into), read from the display at each frame;
    // when the layer entered full screen, and whether it had to place the
    // window over the screen itself.
    int outputWidth = 0;
    int outputHeight = 0;
    Uint32 fullscreenSince = 0;
    bool placedOverScreen = false;
    // Where the window's client area was before it lost its frame for full
    // screen, so switching back puts it there again.
    bool hasWindowedPlace = false;
    int windowedX = 0;
    int windowedY = 0;
    // When first shown and after full screen: the client rectangle the
    // window is to have, checked at each frame until the window manager has
    // framed the window (and maybe moved it) and it is there, or the user
    // has moved it.
    bool settling = false;
    Uint32 settleUntil = 0;
    SDL_Rect settleTo = {0, 0, 0, 0};
    Uint32 hiddenAt = 0;  // SDL ticks of our own last hide, 0 when none
    int proxyFd = -1;     // a proxy's connection to the other process
};

// Gives the window a new handle and enters it in the table.
Window* InsertWindow(std::unique_ptr<Window> window);
// The live window behind a handle, or null.
Window* Lookup(HWND handle);
Window* LookupSdl(Uint32 sdlWindowId);
// The first top-level window still alive (keys go there), or null.
Window* MainWindow();
std::vector<HWND> ChildrenOf(HWND parent);
// Visible windows that wait for WM_PAINT, in creation order.
std::vector<HWND> PaintCandidates();
LRESULT CallProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Captioned styles have a frame; WS_POPUP and WS_CHILD have none.
bool HasFrameStyle(DWORD style);

// Window pixels of a top-level window -> client coordinates (back-buffer
// pixels in full screen), and back.
void MapWindowToClient(const Window* window, int x, int y, int* cx, int* cy);
void MapClientToWindow(const Window* window, int x, int y, int* wx, int* wy);
// Screen coordinates are the window position plus client coordinates, so in
// full screen they are back-buffer pixels, as after a real mode switch.
POINT WindowPixelToScreen(const Window* window, int x, int y);
// The screen position of a top-level window's client area: {0, 0} in full
// screen, where the back buffer stands for the whole screen.
POINT TopLevelOrigin(const Window* window);
// The size a full-screen window really has (see outputWidth), refreshed from
// the display; places the window over the screen when no window manager
// did it in time. False when the window is not full screen.
bool RefreshOutputSize(Window* window, int* width, int* height);
// Keeps the client area of a top-level window at the rectangle for a while,
// checked at each frame, until its window manager has framed it.
void StartSettling(Window* window, int x, int y, int width, int height);
// The display moved a top-level window's client area to (x, y): a move the
// layer did not ask for is the user's, and ends the settling.
void OnDisplayMoved(Window* window, int x, int y);
// Where the client area of a top-level window really is on the screen.
bool ClientPlace(Window* window, int* x, int* y);

// Activation (sends WM_ACTIVATEAPP and WM_ACTIVATE pairs, dropping duplicates).
void Activate(HWND handle);
void Deactivate(HWND handle);
void ForgetWindow(HWND handle);  // clears activation, capture and focus
// The display's focus and minimise events for a top-level window.
void OnDisplayFocus(HWND handle, bool gained, Uint32 timestamp);
void OnDisplayMinimized(HWND handle, bool minimized);

// ---- icons ----
// Gives a top-level window its class's icon (an icon of LoadIconA).
void ApplyClassIcon(SDL_Window* window, HICON icon);
// The program's icon: its icon resource of the lowest number, as desktops
// take it; null when it has none.
HICON ProgramIcon();

// ---- windows of other programs ----
// Destroys those that went away and marks the children of exposed ones for
// painting; called with every message pump.
void ServeForeignWindows();
void ForeignClientSize(HWND handle, int* width, int* height);
// Copies ARGB rows to (x, y) of the foreign window's client area.
bool DrawToForeignWindow(Window* window, int x, int y, int width, int height, const Uint32* pixels, int pitchPixels);
// Fills a rectangle of the foreign window's client area with an RGB colour.
bool FillForeignWindow(Window* window, int x, int y, int width, int height, Uint32 rgb);
// Ends the watch; the window itself stays its program's.
void ReleaseForeignWindow(Window* window);

// ---- painting ----
// Sends WM_ERASEBKGND when the window was shown or exposed since its last
// paint, as BeginPaint does; called before WM_PAINT.
void EraseBackground(HWND handle);
// WM_ERASEBKGND's default: the client area in the class's brush. False when
// the class has none (or the null brush).
bool EraseWithClassBrush(HWND handle);

// ---- messages ----
void PostToQueue(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
void PurgeQueue(HWND handle);
void TranslateSdlEvent(const SDL_Event& event);
void NoteCursorScreen(int x, int y);
POINT LastCursorScreen();
HWND CaptureWindow();
void ClearCapture(HWND handle);

// ---- keyboard ----
// The virtual key of an SDL key, 0 when it has none.
int VirtualKeyFromSdl(const SDL_Keysym& key);
// Applies a retrieved message to the keyboard state.
void ApplyToKeyboardState(const MSG& message);

// ---- message boxes ----
struct MessageBoxButton {
    int id;
    const char* label;
    bool isDefault;  // answers Enter
};
// A message box drawn by the layer's dialog engine, for desktops where SDL
// cannot show one: caption, text (lines split at '\n'), the buttons, Enter
// for the default button and Esc for `escapeId` (0: Esc does nothing), on
// top of the other windows with the keyboard focus. The id of the button
// pressed, or -1 when no box could be shown.
int DialogMessageBox(HWND owner, const char* caption, const char* text, const MessageBoxButton* buttons, int count,
                     int escapeId);

// ---- single instance ----
void InstanceListen(HWND handle);
void InstanceStopListening(HWND handle);
// Serves the requests that wait. `watchFd` (-1 for none) is checked for
// input in the same readiness check; the result says whether it has some.
bool InstanceServe(int watchFd);
// Connects to another process's window of the class; the socket or -1.
int InstanceConnect(const char* className);
// Sends a one-byte command and returns the one-byte answer, or -1.
int InstanceCommand(int fd, char command);
// Folder for per-user lock and socket files, and the file name for `name`
// with `suffix` in it. Empty when no safe place exists or it would not fit.
std::string RuntimePath(const char* name, const char* suffix);

constexpr char kCommandIsIconic = 'I';
constexpr char kCommandRestore = 'R';
constexpr char kCommandLastPopup = 'P';
constexpr char kCommandForeground = 'F';

}  // namespace win32
}  // namespace platform
