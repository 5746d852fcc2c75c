// Windows and message translation on a real (offscreen) SDL display: SDL
// events are injected with SDL_PushEvent and must come out as the window
// messages Windows would give.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/window_gl.h"
#include "platform/win32.h"

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window procedure is a free function and cannot reach the fixture, so it records into these
// globals. SetUp resets g_seen, g_closeDestroys and g_createResult; g_createParam and
// g_hadWindowAtCreate keep the values of the latest WM_CREATE.
std::vector<Seen> g_seen;
bool g_closeDestroys = false;
// What RecordingProc answers to WM_CREATE: 0 lets creation go on, -1 makes it fail.
LRESULT g_createResult = 0;
void* g_createParam = nullptr;
bool g_hadWindowAtCreate = false;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before it is handled, so messages sent from inside DefWindowProcA, such as those of
    // a destroy during WM_CLOSE, stand after the message that caused them.
    g_seen.push_back({window, message, wParam, lParam});
    switch (message) {
    case WM_CREATE:
        g_createParam = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        // Asked while WM_CREATE is still running: a top-level window must have its SDL window by
        // then, since a program may set up drawing there.
        g_hadWindowAtCreate = platform::WindowSdl(window) != nullptr;
        return g_createResult;
    case WM_CLOSE:
        if (g_closeDestroys) return DefWindowProcA(window, message, wParam, lParam);
        return 0;  // as the program does: a close is only a request
    // Drain pumps until the queue is empty, so an unvalidated paint would keep it looping.
    case WM_PAINT: ValidateRect(window, nullptr); return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        g_closeDestroys = false;
        g_createResult = 0;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "Win32TestCls";
        ASSERT_NE(RegisterClassA(&wc), 0);
        EXPECT_EQ(RegisterClassA(&wc), 0);  // once only
    }
    void TearDown() override {
        // Some tests destroy the window themselves or fail to create it, hence both checks. The
        // window has to go first, because a class with a live window cannot be unregistered.
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        EXPECT_TRUE(UnregisterClassA("Win32TestCls", nullptr));
    }
    // Gives a client area of 320x240 for the style passed: AdjustWindowRect grows the rectangle by
    // the frame, and the grown size is what CreateWindowExA takes. The address of g_seen serves as
    // a recognisable creation parameter.
    HWND Create(DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
        RECT r = {0, 0, 320, 240};
        AdjustWindowRect(&r, style, FALSE);
        window_ = CreateWindowExA(0, "Win32TestCls", "Kairomi －Velmareth－", style, 10, 20, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, nullptr, &g_seen);
        return window_;
    }
    // Injected events must carry this id to be matched to window_, so the Push helpers need a
    // created window.
    Uint32 SdlId() const { return SDL_GetWindowID(platform::WindowSdl(window_)); }
    // Everything retrieved and dispatched since the last call.
    std::vector<Seen> Drain() {
        // Cleared first, so messages sent directly before the call, for example by ShowWindow, are
        // not in the result. A test that wants those reads g_seen itself.
        g_seen.clear();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::vector<Seen> result = g_seen;
        // Left empty, so a test can go straight on to a call that sends messages and then read
        // g_seen from index 0.
        g_seen.clear();
        return result;
    }
    static std::vector<UINT> Messages(const std::vector<Seen>& seen) {
        std::vector<UINT> m;
        for (const Seen& s : seen) m.push_back(s.message);
        return m;
    }
    // The position is in SDL window coordinates and may be negative or beyond the client area;
    // state is the SDL mask of the buttons held during the move.
    void PushMotion(int x, int y, Uint32 state = 0) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SdlId();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        SDL_PushEvent(&e);
    }
    void PushButton(bool down, Uint8 button, int x, int y) {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SdlId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // With repeat set, the event stands for a key that is still held, not for a new press.
    void PushKey(bool down, SDL_Scancode scan, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SdlId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scan;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SdlId();
        e.window.event = event;
        e.window.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    HWND window_ = nullptr;
};

TEST_F(Win32Window, CreateSendsCreateAndGivesAHiddenGlWindow) {
    ASSERT_NE(Create(), nullptr);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen[0].message, (UINT)WM_CREATE);
    EXPECT_EQ(g_seen[0].window, window_);
    EXPECT_EQ(g_createParam, &g_seen);
    EXPECT_TRUE(g_hadWindowAtCreate);
    EXPECT_FALSE(IsWindowVisible(window_));
    for (const Seen& s : g_seen) EXPECT_NE(s.message, (UINT)WM_ACTIVATEAPP);  // hidden: not activated

    RECT client;
    ASSERT_TRUE(GetClientRect(window_, &client));
    // The creation size included the frame, so exactly 320x240 here shows that the frame was taken
    // off again.
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    int w = 0, h = 0;
    ASSERT_TRUE(platform::WindowClientSize(window_, &w, &h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    ASSERT_NE(platform::WindowGlContext(window_), nullptr);
    // The attribute queries and glGetString below answer for the current context, so this has to
    // come first.
    ASSERT_TRUE(platform::WindowMakeCurrent(window_));
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    // Lower bounds, because a driver may give more bits than were asked for.
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    // A compatibility context: the fixed-function pipeline is there.
    typedef const unsigned char* (*GetStringFn)(unsigned);
    GetStringFn getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    const char* version = reinterpret_cast<const char*>(getString(0x1F02 /* GL_VERSION */));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).find("Core"), std::string::npos) << version;

    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_EQ(FindWindowA("win32testcls", nullptr), window_);  // class names ignore case
    // A title, when given, has to match as well as the class.
    EXPECT_EQ(FindWindowA("Win32TestCls", "another title"), nullptr);
}

TEST_F(Win32Window, CreateFailures) {
    // An unknown class fails before any procedure is called; the count of two messages below would
    // show it if something had been sent.
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A -1 from WM_CREATE must undo the creation: the procedure still gets WM_DESTROY, and the
    // caller gets null. window_ is then null too, so TearDown has nothing to destroy.
    g_createResult = -1;
    EXPECT_EQ(Create(), nullptr);
    std::vector<UINT> m = Messages(g_seen);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], (UINT)WM_CREATE);
    EXPECT_EQ(m[1], (UINT)WM_DESTROY);
}

TEST_F(Win32Window, ShowingActivatesOnceAndHidingDeactivates) {
    ASSERT_NE(Create(), nullptr);
    g_seen.clear();
    // The result is the earlier visibility: FALSE for the first show, TRUE for the later calls on
    // a shown window.
    EXPECT_FALSE(ShowWindow(window_, SW_SHOWDEFAULT));
    // Sent before ShowWindow returns, in Windows' order.
    std::vector<UINT> m = Messages(g_seen);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], (UINT)WM_ACTIVATEAPP);
    EXPECT_EQ(g_seen[0].wParam, 1u);
    EXPECT_EQ(m[1], (UINT)WM_ACTIVATE);
    EXPECT_EQ(LOWORD(g_seen[1].wParam), WA_ACTIVE);
    EXPECT_TRUE(IsWindowVisible(window_));

    g_seen.clear();
    EXPECT_TRUE(ShowWindow(window_, SW_SHOW));
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // ShowWindow has already made the window active, so the focus report that follows must change
    // nothing.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // the display agrees later
    std::vector<Seen> later = Drain();
    for (const Seen& s : later) {
        EXPECT_NE(s.message, (UINT)WM_ACTIVATE);
        EXPECT_NE(s.message, (UINT)WM_ACTIVATEAPP);
    }
    // A repaint erases the background first, as BeginPaint does.
    EXPECT_TRUE(Messages(later) == (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}) || later.empty());

    g_seen.clear();
    EXPECT_TRUE(ShowWindow(window_, SW_HIDE));
    m = Messages(g_seen);
    ASSERT_EQ(m.size(), 2u);
    // Losing activation runs in the reverse order of gaining it: the window first, then the
    // application.
    EXPECT_EQ(m[0], (UINT)WM_ACTIVATE);
    EXPECT_EQ(LOWORD(g_seen[0].wParam), WA_INACTIVE);
    EXPECT_EQ(m[1], (UINT)WM_ACTIVATEAPP);
    EXPECT_EQ(g_seen[1].wParam, 0u);
    // The display's late report of the focus our hide took is not a second loss.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(Win32Window, FocusAndMinimiseSendActivationPairs) {
    ASSERT_NE(Create(), nullptr);
    ShowWindow(window_, SW_SHOW);
    Drain();
    g_seen.clear();
    // Both reports are queued before the pump runs. The first changes the state and sends the
    // pair; the second finds the window already inactive.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // a duplicate is dropped
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(LOWORD(seen[0].wParam), WA_INACTIVE);
    EXPECT_EQ(seen[1].wParam, 0u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    seen = Drain();
    ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_EQ(LOWORD(seen[1].wParam), WA_ACTIVE);

    // No focus event is pushed here: minimising must deactivate the window by itself.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    seen = Drain();
    ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_TRUE(IsIconic(window_));
    ShowWindow(window_, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window_));
    // Read from g_seen, not through Drain: ShowWindow sends the pair before it returns, and Drain
    // would clear it.
    ASSERT_EQ(Messages(g_seen), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
}

TEST_F(Win32Window, MouseMessagesCarryClientPixelsAndButtons) {
    ASSERT_NE(Create(), nullptr);
    ShowWindow(window_, SW_SHOW);
    Drain();
    PushMotion(100, 50);
    PushButton(true, SDL_BUTTON_LEFT, 101, 52);
    PushMotion(110, 60, SDL_BUTTON_LMASK);
    PushButton(false, SDL_BUTTON_LEFT, 110, 60);
    PushButton(true, SDL_BUTTON_RIGHT, 5, 6);
    PushButton(false, SDL_BUTTON_RIGHT, 5, 6);
    std::vector<Seen> seen = Drain();
    // Six events give eight messages: each of the two moves is preceded by WM_SETCURSOR, while the
    // four button events give one message each.
    ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_SETCURSOR,
                                                  WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    // WM_SETCURSOR carries the window in wParam, the hit code in the low word of lParam and the
    // message that caused it in the high word.
    EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(window_));
    EXPECT_EQ(LOWORD(seen[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(seen[0].lParam), WM_MOUSEMOVE);
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(100, 50));
    EXPECT_EQ(seen[1].wParam, 0u);
    EXPECT_EQ(seen[2].lParam, MAKELPARAM(101, 52));
    // The button mask describes the state after the event, so a press already includes its own
    // button.
    EXPECT_EQ(seen[2].wParam, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(seen[4].wParam, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(seen[5].wParam, 0u);  // released: no longer down
    EXPECT_EQ(seen[6].wParam, (WPARAM)MK_RBUTTON);
    EXPECT_EQ(seen[6].lParam, MAKELPARAM(5, 6));

    // The cursor position follows the events; ScreenToClient brings it back.
    POINT p;
    // The last event was the right button at (5, 6), so that is the cursor position, given here in
    // screen coordinates.
    ASSERT_TRUE(GetCursorPos(&p));
    ASSERT_TRUE(ScreenToClient(window_, &p));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    // The same check the other way round: the client point mapped to the screen must meet the
    // cursor.
    POINT q = {5, 6};
    ClientToScreen(window_, &q);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
}

TEST_F(Win32Window, LeavingCaptureAndFullScreenMapping) {
    ASSERT_NE(Create(), nullptr);
    ShowWindow(window_, SW_SHOW);
    Drain();
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    // Neither the leave nor the move outside the client area may give WM_MOUSEMOVE or
    // WM_SETCURSOR.
    PushMotion(400, 10);  // outside the 320-pixel client area
    EXPECT_EQ(Messages(Drain()), (std::vector<UINT>{WM_NCMOUSEMOVE, WM_NCMOUSEMOVE}));

    // Captured, positions left of or above the window arrive as large words.
    EXPECT_EQ(SetCapture(window_), nullptr);
    EXPECT_EQ(GetCapture(), window_);
    // Both coordinates lie outside the 320x240 client area, yet capture turns the event into a
    // client move, without WM_SETCURSOR. The x of -5 is stored in 16 bits as 65536 - 5 = 65531; a
    // reader must cast the word to a signed short to get -5 back.
    PushMotion(-5, 400, SDL_BUTTON_LMASK);
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_MOUSEMOVE}));
    EXPECT_EQ(LOWORD(seen[0].lParam), 65531);
    EXPECT_EQ(HIWORD(seen[0].lParam), 400);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);

    // Full screen: the back buffer is stretched over the window, positions
    // come back in back-buffer pixels.
    platform::WindowSetBackBuffer(window_, 640, 480, true);
    // The window is still 320x240 and the back buffer 640x480, a factor of 2 each way, so (160,
    // 120) becomes (320, 240).
    PushMotion(160, 120);
    seen = Drain();
    ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(320, 240));
    RECT client;
    // The client size is now the back buffer's, so a program that lays itself out by it agrees
    // with the mouse positions.
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window_, &p);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 240);
    // Screen coordinates are back-buffer pixels too, as after a mode switch.
    POINT origin = {0, 0};
    ClientToScreen(window_, &origin);
    POINT knob = {320, 240};
    ClientToScreen(window_, &knob);
    // The difference is compared because the place of the window on the screen does not matter
    // here. Had ClientToScreen scaled down to window pixels, the distance would be 160 by 120.
    EXPECT_EQ(knob.x - origin.x, 320);
    EXPECT_EQ(knob.y - origin.y, 240);
    platform::WindowSetBackBuffer(window_, 320, 240, false);
}

TEST_F(Win32Window, KeysAutoRepeatAndKeyboardStateFollowsRetrieval) {
    ASSERT_NE(Create(), nullptr);
    ShowWindow(window_, SW_SHOW);
    Drain();
    struct {
        SDL_Scancode scan;
        SDL_Keycode sym;
        int vk;
    } keys[] = {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE}, {SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
                {SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},       {SDL_SCANCODE_UP, SDLK_UP, VK_UP},
                {SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK_RIGHT},    {SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
                {SDL_SCANCODE_A, SDLK_a, 'A'},                 {SDL_SCANCODE_7, SDLK_7, '7'}};
    // Each key is drained on its own, so a wrong mapping is reported with its virtual key code.
    // For letters that code is the upper-case character: SDLK_a arrives as 'A'.
    for (const auto& k : keys) {
        PushKey(true, k.scan, k.sym);
        PushKey(false, k.scan, k.sym);
        std::vector<Seen> seen = Drain();
        // The exact match also means that TranslateMessage, which Drain calls, adds no WM_CHAR,
        // not even for the letter and the digit.
        ASSERT_EQ(Messages(seen), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP})) << k.vk;
        EXPECT_EQ(seen[0].wParam, (WPARAM)k.vk);
        EXPECT_EQ(seen[1].wParam, (WPARAM)k.vk);
        EXPECT_EQ(seen[0].window, window_);
    }

    BYTE state[256];
    // Each tap above shows as down in the next snapshot, once.
    ASSERT_TRUE(GetKeyboardState(state));
    // Space has been released by now. A tap that began and ended between two snapshots is still
    // reported as down once, so a program that polls once per frame does not miss it. The high
    // bit, 0x80, is the down flag.
    EXPECT_EQ(state[VK_SPACE] & 0x80, 0x80);
    PushKey(true, SDL_SCANCODE_SPACE, SDLK_SPACE);
    PushKey(true, SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    // The snapshot before has used up the tap, and the new presses are still in the queue, so
    // Space must read as up.
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_EQ(state[VK_SPACE] & 0x80, 0);  // not yet retrieved
    MSG msg;
    // Looking without removing does not count as retrieval: the key state changes when the message
    // is taken out.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    GetKeyboardState(state);
    EXPECT_EQ(state[VK_SPACE] & 0x80, 0);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);
    // Bit 30 of lParam is the previous key state: clear on the first press, set on the repeat
    // below. The low word counts merged repeats and is 1 here.
    EXPECT_EQ((DWORD)msg.lParam & (1u << 30), 0u);  // first press
    EXPECT_EQ((DWORD)msg.lParam & 0xFFFFu, 1u);     // repeat count
    GetKeyboardState(state);
    EXPECT_EQ(state[VK_SPACE] & 0x80, 0x80);
    // GetMessageA waits when nothing is queued, so the repeat had to be pushed beforehand.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);  // held: another WM_KEYDOWN
    EXPECT_NE((DWORD)msg.lParam & (1u << 30), 0u);
    PushKey(false, SDL_SCANCODE_SPACE, SDLK_SPACE);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, (UINT)WM_KEYUP);
    // Bit 31 marks a release.
    EXPECT_NE((DWORD)msg.lParam & (1u << 31), 0u);
    GetKeyboardState(state);
    EXPECT_EQ(state[VK_SPACE] & 0x80, 0);

    // Shift keys set the generic and the side entry.
    PushKey(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
    Drain();
    GetKeyboardState(state);
    // A program may ask for either code, so the right Shift key sets VK_SHIFT and VK_RSHIFT but
    // leaves VK_LSHIFT alone.
    EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);
    EXPECT_EQ(state[VK_RSHIFT] & 0x80, 0x80);
    EXPECT_EQ(state[VK_LSHIFT] & 0x80, 0);
    PushKey(false, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
    Drain();
    GetKeyboardState(state);
    // The press was already shown by the snapshot above, so unlike the taps it is not reported
    // again after the release.
    EXPECT_EQ(state[VK_SHIFT] & 0x80, 0);
}

TEST_F(Win32Window, CloseIsARequestAndPaintWaitsForValidation) {
    ASSERT_NE(Create(), nullptr);
    ShowWindow(window_, SW_SHOW);
    Drain();
    // Closing the last window makes SDL report both a window close and SDL_QUIT. Both are pushed
    // here, and together they may give just one WM_CLOSE.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Messages(Drain()), (std::vector<UINT>{WM_CLOSE}));
    // RecordingProc returned 0 without calling DefWindowProcA, so the window stays.
    EXPECT_TRUE(IsWindow(window_));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // no WM_QUIT, no exit

    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // stays until validated
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    // Taking WM_PAINT from the queue does not end it, even with PM_REMOVE. The dispatch does,
    // because it reaches ValidateRect in RecordingProc.
    DispatchMessageA(&msg);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    g_closeDestroys = true;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // DefWindowProcA now destroys the window from within WM_CLOSE. The window was active, so it is
    // deactivated before WM_DESTROY arrives.
    EXPECT_EQ(Messages(Drain()), (std::vector<UINT>{WM_CLOSE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window_));
    // The handle is stale by now, and the lookup must answer null for it.
    EXPECT_EQ(platform::WindowSdl(window_), nullptr);
}

TEST_F(Win32Window, ChildWindowIsARectangleWithItsOwnProcedure) {
    ASSERT_NE(Create(), nullptr);
    ShowWindow(window_, SW_SHOW);
    Drain();
    RECT r;
    GetClientRect(window_, &r);
    AdjustWindowRect(&r, WS_CHILD | WS_VISIBLE, FALSE);
    HWND child = CreateWindowExA(0, "Win32TestCls", "", WS_CHILD | WS_VISIBLE, 20, 30, 152, 112, window_, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(g_seen.back().message, (UINT)WM_CREATE);
    EXPECT_EQ(g_seen.back().window, child);
    EXPECT_EQ(GetParent(child), window_);
    // A child has no SDL window of its own, so its mouse input must be worked out from events that
    // name the parent's window.
    EXPECT_EQ(platform::WindowSdl(child), nullptr);
    RECT cr;
    GetClientRect(child, &cr);
    EXPECT_EQ(cr.right, 152);
    EXPECT_EQ(cr.bottom, 112);

    // The child starts at (20, 30) in the parent, so (25, 35) falls inside it and arrives as (5,
    // 5).
    PushMotion(25, 35);
    std::vector<Seen> seen = Drain();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, (UINT)WM_MOUSEMOVE);
    EXPECT_EQ(seen[1].window, child);
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(5, 5));
    // Two windows of the class are alive. The refused call must leave the class registered, as
    // TearDown unregisters it.
    EXPECT_FALSE(UnregisterClassA("Win32TestCls", nullptr));  // still in use

    g_seen.clear();
    // Destroying the parent must take the child with it; the loop below notes the parent as 1 and
    // the child as 2 to check the order.
    DestroyWindow(window_);
    std::vector<UINT> destroyed;
    for (const Seen& s : g_seen) {
        if (s.message == WM_DESTROY) destroyed.push_back(s.window == child ? 2 : 1);
    }
    EXPECT_EQ(destroyed, (std::vector<UINT>{1, 2}));  // parent first, as on Windows
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Win32Window, RestylingAndPlacingKeepsTheClientSize) {
    ASSERT_NE(Create(WS_POPUP), nullptr);
    DWORD windowed = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // SetWindowLongA returns the previous style. WS_POPUP is the top bit and so negative as a
    // LONG, hence the casts to DWORD.
    EXPECT_EQ((DWORD)SetWindowLongA(window_, GWL_STYLE, (LONG)windowed), (DWORD)WS_POPUP);
    EXPECT_EQ((DWORD)GetWindowLongA(window_, GWL_STYLE), windowed);
    RECT r = {0, 0, 400, 300};
    // The outer size is worked out for the new style. If the window still used the frameless popup
    // style, the client area below would come out larger than 400x300.
    AdjustWindowRect(&r, windowed, FALSE);
    ASSERT_TRUE(SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, r.right - r.left, r.bottom - r.top, SWP_HIDEWINDOW));
    ASSERT_TRUE(MoveWindow(window_, 30, 40, r.right - r.left, r.bottom - r.top, TRUE));
    RECT client, outer;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    GetWindowRect(window_, &outer);
    EXPECT_EQ(outer.right - outer.left, r.right - r.left);
    EXPECT_EQ(outer.bottom - outer.top, r.bottom - r.top);
    // Neither restyling, placing nor moving may show a window that was created hidden.
    EXPECT_FALSE(IsWindowVisible(window_));
}

TEST(Win32WindowNoClass, MessageBoxOnOffscreenAnswersAtOnce) {
    // Removed so that the offscreen display alone has to make the box answer without waiting; it
    // is set to 1 again at the end for the tests that follow.
    unsetenv("PLATFORM_NONINTERACTIVE");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Direct3Dデバイス作成に失敗しました", "エラー", MB_OK), IDOK);
    // The text goes to stderr as caption, colon, message and line end, with the Japanese
    // characters unchanged.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "エラー: Direct3Dデバイス作成に失敗しました\n");
    setenv("PLATFORM_NONINTERACTIVE", "1", 1);
}

}  // namespace
