// Drives the real program on the private Xvfb of the end-to-end tests: starts
// it with its own save and runtime folders, finds its window, moves, clicks and
// types with xdotool, and takes screenshots of the window's client area.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The monotonic clock in milliseconds, and a pause: the tests wait for what
// the screen shows, polling with these.
long long E2eNowMs();
void E2eSleepMs(int ms);

struct E2eScreenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, top row first

    uint32_t At(int x, int y) const { return rgb[(size_t)y * width + x]; }
    // Mean colour of a square of side 2r+1 around (x, y), per channel.
    void MeanAround(int x, int y, int r, int* red, int* green, int* blue) const;
    // Share of pixels in the rectangle whose channels all lie within `tolerance` of `color`.
    double ShareNear(int x0, int y0, int x1, int y1, uint32_t color, int tolerance) const;
    bool SavePpm(const std::string& path) const;
};

class E2eSession {
public:
    E2eSession();
    ~E2eSession();  // kills a program still running and removes the folders

    // The display of the private Xvfb (from the state file ctest's fixture
    // writes), also set as DISPLAY of this process; empty when there is none.
    static std::string DisplayName();

    // Starts build/bin/kairomi. `env` entries are "NAME=value" added to the
    // program's environment. Returns false when the program cannot be run.
    bool Start(const std::vector<std::string>& env = {});
    // Arguments for the program, and another copy of it to start instead of
    // build/bin/kairomi (that one runs in the session's folder, so only its
    // own place can find its data).
    void SetArguments(const std::vector<std::string>& args) { m_args = args; }
    void SetProgram(const std::string& path) { m_program = path; }
    // Starts a second instance with the same folders; its pid is returned.
    pid_t StartAnother();

    // Waits until the program's window is mapped; false at the time limit.
    bool WaitForWindow(int timeoutMs);
    // The X id of the window WaitForWindow found, empty before.
    const std::string& WindowId() const { return m_window; }
    // The client area in root-window pixels.
    bool Geometry(int* x, int* y, int* width, int* height) const;

    bool Screenshot(E2eScreenshot* out) const;
    // Pointer and keys, in client pixels of the program's window.
    void MoveTo(int x, int y) const;
    void Click(int x, int y, int button = 1) const;
    void Key(const char* keysym) const;
    // Asks the window to close with the WM_DELETE_WINDOW message a window
    // manager's close button sends, with or without a manager running.
    void Close() const;
    // Moves the window as a user would drag it: its client area to about
    // (x, y) of the root window (a window manager keeps its frame's offset).
    void MoveWindow(int x, int y) const;
    // Waits until the client area is at (x, y) and stays there for
    // `holdMs`; false at the time limit, with the last place in `seen`.
    bool WaitForPlace(int x, int y, int holdMs, int timeoutMs, std::string* seen = nullptr) const;
    // A property of the window as xprop prints it ("NAME(TYPE) = ..."),
    // empty when the window has none.
    std::string Property(const char* name) const;

    // Waits for the program to end; false at the time limit.
    bool WaitForExit(int timeoutMs, int* exitCode);
    static bool WaitForPid(pid_t pid, int timeoutMs, int* exitCode);
    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // What the program wrote to stderr so far.
    std::string ErrorOutput() const;
    // Milliseconds from Start to the first time WaitForWindow saw the window.
    int StartMilliseconds() const { return m_startMs; }

private:
    pid_t Launch(const std::string& errorFile);

    pid_t m_pid;
    std::string m_folder;  // XDG_DATA_HOME, XDG_RUNTIME_DIR and the stderr file
    std::vector<std::string> m_env;
    std::vector<std::string> m_args;
    std::string m_program;  // empty: build/bin/kairomi
    std::string m_window;  // X window id
    long long m_startTime;
    int m_startMs;
};

// Runs a shell command with the session's display; returns its stdout.
std::string E2eRun(const std::string& command);

// Screenshots until `check` holds; false at the time limit or once the
// program has ended. The last screenshot goes to `last` when given;
// `between` runs before each further screenshot (a pointer nudge keeps the
// tank view's interface awake).
bool WaitForScreen(E2eSession& session, int timeoutMs, const std::function<bool(const E2eScreenshot&)>& check,
                   E2eScreenshot* last = nullptr, const std::function<void()>& between = nullptr);

// Screens every walk passes through, as their pixels show them (in 640x480
// layout units; the window must have that size).
bool ShowsStartMenu(const E2eScreenshot& s);
bool ShowsTankView(const E2eScreenshot& s);

// The start menu's buttons.
enum class StartMenuButton { Stay, Aquarium, Settings };  // Stay: none, the walk ends at the menu

// The walk from the title: clicks the title (which takes clicks only after it
// has played) until the start menu shows and its buttons have faded in; then,
// unless `button` is Stay, points at the button and clicks it until
// `arrived` shows, repeating as a player would when a click came before the
// screen took input. The last screenshot goes to `last` when given.
bool WalkFromTitle(E2eSession& session, StartMenuButton button = StartMenuButton::Stay,
                   const std::function<bool(const E2eScreenshot&)>& arrived = nullptr, E2eScreenshot* last = nullptr);

// Esc, until the exit overlay covers the screen, then Esc again; true when
// the program ended with status 0.
bool QuitWithEscape(E2eSession& session);
// Mean absolute channel difference of two screenshots over a rectangle.
double MeanDifference(const E2eScreenshot& a, const E2eScreenshot& b, int x0, int y0, int x1, int y1);
