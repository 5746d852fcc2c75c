/*
 * Runs the program as a child process on an X display and drives it from outside, as a user would.
 * Start forks it with a private folder for its data, and WaitForWindow then finds the window id
 * that input, geometry, screenshots and Close depend on. Input goes through xdotool, and pictures
 * come from the root window through a PPM file. The functions after the session class poll those
 * pictures to recognise screens, walk through the start menu and quit.
 */
#include "e2e_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <X11/Xlib.h>

#include "tests/support/digit_reader.h"

// The monotonic clock keeps deadlines right when the wall clock is changed during a test.
long long E2eNowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void E2eSleepMs(int ms) {
    // tv_nsec must stay below one second, so 1500 ms becomes 1 s and 500000000 ns.
    timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000};
    nanosleep(&ts, nullptr);
}

namespace {

// Fills `out` only after the header and the full pixel count have been read, so a failed read
// leaves it as it was.
bool ReadPpm(const std::string& path, E2eScreenshot* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic >> w >> h >> maxv;
    // Exactly one whitespace byte ends the header. Skipping more would eat leading pixel bytes
    // that happen to have the value of a space or newline.
    in.get();
    if (magic != "P6" || w <= 0 || h <= 0 || maxv != 255 || w > 8192 || h > 8192) return false;
    std::vector<unsigned char> bytes((size_t)w * h * 3);
    in.read((char*)bytes.data(), (std::streamsize)bytes.size());
    if ((size_t)in.gcount() != bytes.size()) return false;
    out->width = w;
    out->height = h;
    out->rgb.resize((size_t)w * h);
    for (size_t i = 0; i < out->rgb.size(); ++i)
        out->rgb[i] = (uint32_t)bytes[i * 3] << 16 | (uint32_t)bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2];
    return true;
}

}  // namespace

// Averages the square of side 2r + 1 around (x, y), counting only pixels inside the picture: at
// (0, 0) with r = 1 that is 4 of 9. A square wholly outside gives black.
void E2eScreenshot::MeanAround(int x, int y, int r, int* red, int* green, int* blue) const {
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx) {
            if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
            uint32_t c = At(xx, yy);
            sr += c >> 16 & 0xff;
            sg += c >> 8 & 0xff;
            sb += c & 0xff;
            ++n;
        }
    *red = n ? (int)(sr / n) : 0;
    *green = n ? (int)(sg / n) : 0;
    *blue = n ? (int)(sb / n) : 0;
}

// The share of pixels in [x0, x1) x [y0, y1) whose three channels each lie within `tolerance` of
// `color`. Parts outside the picture count neither as hits nor in the total, and an empty area
// gives 0.
double E2eScreenshot::ShareNear(int x0, int y0, int x1, int y1, uint32_t color, int tolerance) const {
    long hits = 0, n = 0;
    for (int y = y0; y < y1 && y < height; ++y)
        for (int x = x0; x < x1 && x < width; ++x) {
            if (x < 0 || y < 0) continue;
            uint32_t c = At(x, y);
            ++n;
            if (std::abs((int)(c >> 16 & 0xff) - (int)(color >> 16 & 0xff)) <= tolerance &&
                std::abs((int)(c >> 8 & 0xff) - (int)(color >> 8 & 0xff)) <= tolerance &&
                std::abs((int)(c & 0xff) - (int)(color & 0xff)) <= tolerance)
                ++hits;
        }
    return n ? (double)hits / n : 0.0;
}

bool E2eScreenshot::SavePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t c : rgb) {
        char px[3] = {(char)(c >> 16), (char)(c >> 8), (char)c};
        out.write(px, 3);
    }
    return (bool)out;
}

// Returns what the shell command wrote to standard output. Its exit status is dropped, so a
// command that fails silently looks the same as one with nothing to say: an empty string.
std::string E2eRun(const std::string& command) {
    std::string result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.append(buffer, n);
    pclose(pipe);
    return result;
}

E2eSession::E2eSession() : m_pid(-1), m_startTime(0), m_startMs(-1) {
    // mkdtemp writes the final name into the array, so it cannot be a string literal. If it fails,
    // `m_folder` stays empty and Start refuses to run.
    char pattern[] = "/tmp/kairomi-e2e-XXXXXX";
    if (mkdtemp(pattern)) m_folder = pattern;
}

E2eSession::~E2eSession() {
    // `m_pid` is -1 once the exit has been collected, so a process id that may have been reused is
    // not signalled. Waiting after the kill also ensures the program is gone before its folder is
    // deleted.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_folder.empty()) E2eRun("rm -rf '" + m_folder + "'");
}

// Reads the display name, such as ":99", from the file that KAIROMI_XVFB_STATE names. It also sets
// DISPLAY in this process, which the launched program, the xdotool commands and
// XOpenDisplay(nullptr) all rely on.
std::string E2eSession::DisplayName() {
    const char* state = getenv("KAIROMI_XVFB_STATE");
    if (!state) return "";
    std::ifstream in(state);
    std::string display;
    if (!(in >> display) || display.empty() || display[0] != ':') return "";
    setenv("DISPLAY", display.c_str(), 1);
    return display;
}

pid_t E2eSession::Launch(const std::string& errorFile) {
    std::string program = m_program.empty() ? std::string(KAIROMI_BIN_DIR) + "/kairomi" : m_program;
    std::vector<char*> argv;
    // The pointers refer to strings owned by `program` and `m_args`, which must stay unchanged
    // until execv; the list has to end in a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : m_args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The test's own entries come last so that they override the settings above. putenv keeps
        // the pointer instead of copying, which is fine here because `m_env` lives until execv
        // replaces the process.
        for (const std::string& e : m_env) putenv(const_cast<char*>(e.c_str()));
        // Opened for appending, so a second launch in the same session keeps the first one's
        // messages.
        FILE* err = fopen(errorFile.c_str(), "a");
        if (err) dup2(fileno(err), 2);
        // The child must leave by _exit: a normal exit would run the test process's exit handlers
        // and flush its copied output buffers a second time. WaitForPid reports 126 for a failed
        // chdir and 127 for a failed execv.
        if (chdir(m_program.empty() ? KAIROMI_BIN_DIR : m_folder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

bool E2eSession::Start(const std::vector<std::string>& env) {
    // DisplayName must run before the fork, since the child inherits the DISPLAY it sets.
    if (m_folder.empty() || DisplayName().empty()) return false;
    m_env = env;
    m_startTime = E2eNowMs();
    m_pid = Launch(m_folder + "/stderr.txt");
    return m_pid > 0;
}

// Launches a second instance with the same folder, arguments and environment. `m_pid` still names
// the first, so the caller has to wait for the returned pid with WaitForPid.
pid_t E2eSession::StartAnother() { return Launch(m_folder + "/stderr2.txt"); }

bool E2eSession::WaitForWindow(int timeoutMs) {
    long long end = E2eNowMs() + timeoutMs;
    while (E2eNowMs() < end) {
        std::string out = E2eRun("xdotool search --onlyvisible --pid " + std::to_string(m_pid) + " 2>/dev/null");
        std::istringstream lines(out);
        std::string id;
        if (lines >> id) {
            m_window = id;
            // Only the first window found sets the start-up time; later calls may look for a
            // window again without changing it.
            if (m_startMs < 0) m_startMs = (int)(E2eNowMs() - m_startTime);
            return true;
        }
        int status;
        // Notices a program that ended before showing a window, instead of waiting out the
        // timeout. This collects its exit status, so `m_pid` is cleared and a later WaitForExit
        // returns false at once.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        E2eSleepMs(50);
    }
    return false;
}

bool E2eSession::Geometry(int* x, int* y, int* width, int* height) const {
    if (m_window.empty()) return false;
    // The client area's place on the root window, asked of the server: under
    // a window manager the window sits inside the manager's frame, whose
    // offset a position relative to the parent would leave out.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window window = (Window)std::strtoul(m_window.c_str(), nullptr, 10);
    XWindowAttributes attributes;
    Window child;
    int rootX = 0, rootY = 0;
    // A program that just ended leaves an id that names no window: a false
    // answer, not Xlib's default handler ending the test.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    bool ok = XGetWindowAttributes(display, window, &attributes) &&
              XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child);
    // Makes the server deliver any outstanding error while the temporary handler is still
    // installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!ok) return false;
    *x = rootX;
    *y = rootY;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

// Crops the root window to the client area, so pixel (0, 0) is the client area's corner, and
// anything lying over the window is in the picture too. A 640x480 client area at (100, 50) gives
// "-crop 640x480+100+50".
bool E2eSession::Screenshot(E2eScreenshot* out) const {
    int x, y, w, h;
    if (!Geometry(&x, &y, &w, &h)) return false;
    std::string file = m_folder + "/shot.ppm";
    std::ostringstream cmd;
    cmd << "import -window root -depth 8 -crop " << w << "x" << h << "+" << x << "+" << y << " +repage ppm:'" << file
        << "' 2>/dev/null";
    E2eRun(cmd.str());
    return ReadPpm(file, out);
}

void E2eSession::MoveTo(int x, int y) const {
    E2eRun("xdotool mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y));
}

void E2eSession::Click(int x, int y, int button) const {
    MoveTo(x, y);
    // xdotool clicks wherever the pointer is, so the program gets a moment to handle the motion
    // first.
    E2eSleepMs(60);
    E2eRun("xdotool click " + std::to_string(button));
}

void E2eSession::Key(const char* keysym) const {
    // Keys go through XTEST to the focused window, as typed keys do.
    E2eRun("xdotool windowfocus --sync " + m_window + " 2>/dev/null; xdotool key " + keysym);
}

void E2eSession::MoveWindow(int x, int y) const {
    if (m_window.empty()) return;
    E2eRun("xdotool windowmove " + m_window + " " + std::to_string(x) + " " + std::to_string(y) + " 2>/dev/null");
}

// Succeeds once the window has been seen at (x, y) for `holdMs` without being seen elsewhere in
// between, so a window that only passes through does not count. The deadline is tested after the
// look, so even a timeout of 0 looks once.
bool E2eSession::WaitForPlace(int x, int y, int holdMs, int timeoutMs, std::string* seen) const {
    long long end = E2eNowMs() + timeoutMs, since = -1;
    for (;;) {
        int px = 0, py = 0, w = 0, h = 0;
        long long now = E2eNowMs();
        if (Geometry(&px, &py, &w, &h)) {
            if (seen) *seen = std::to_string(px) + "," + std::to_string(py);
            if (px == x && py == y) {
                if (since < 0) since = now;
                if (now - since >= holdMs) return true;
            } else {
                since = -1;
            }
        }
        if (now >= end) return false;
        E2eSleepMs(50);
    }
}

std::string E2eSession::Property(const char* name) const {
    if (m_window.empty()) return "";
    std::string out = E2eRun("xprop -id " + m_window + " " + name + " 2>/dev/null");
    // xprop says "not found." or "no such atom" for a missing property.
    if (out.find("not found") != std::string::npos || out.find("no such atom") != std::string::npos) return "";
    return out;
}

void E2eSession::Close() const {
    // Sent by this process, so the request is the same whether a manager
    // frames the window (tests/support/window_manager.h) or none runs.
    if (m_window.empty()) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    Window window = (Window)std::strtoul(m_window.c_str(), nullptr, 10);
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    // The standard request a window manager sends when the user closes a window. The program
    // decides how to respond, so its end has to be awaited separately.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

bool E2eSession::WaitForPid(pid_t pid, int timeoutMs, int* exitCode) {
    long long end = E2eNowMs() + timeoutMs;
    while (E2eNowMs() < end) {
        int status;
        // A program ended by a signal reports 128 plus the signal number, as shells do: SIGKILL,
        // 9, gives 137. On a timeout `exitCode` is left alone.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        E2eSleepMs(20);
    }
    return false;
}

bool E2eSession::WaitForExit(int timeoutMs, int* exitCode) {
    if (m_pid <= 0) return false;
    if (!WaitForPid(m_pid, timeoutMs, exitCode)) return false;
    // The exit status has been collected, so the pid no longer belongs to this session and the
    // destructor must not signal it.
    m_pid = -1;
    return true;
}

std::string E2eSession::ErrorOutput() const {
    std::ifstream in(m_folder + "/stderr.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks at least once, then again about every 100 ms, calling `between` before each look except
// the first. `last` receives the latest picture on failure as well, so a test can save what was on
// the screen.
bool WaitForScreen(E2eSession& session, int timeoutMs, const std::function<bool(const E2eScreenshot&)>& check,
                   E2eScreenshot* last, const std::function<void()>& between) {
    long long end = E2eNowMs() + timeoutMs;
    E2eScreenshot shot;
    for (bool first = true;; first = false) {
        if (!first) {
            if (between) between();
            E2eSleepMs(100);
        }
        bool ok = session.Screenshot(&shot) && check(shot);
        if (last) *last = shot;
        if (ok) return true;
        if (E2eNowMs() > end || !session.Running()) return false;
    }
}

namespace {

// The channels come back as signed ints so that differences between them can go negative before
// abs; unsigned ones would wrap.
int R(uint32_t c) { return (int)(c >> 16 & 0xff); }
int G(uint32_t c) { return (int)(c >> 8 & 0xff); }
int B(uint32_t c) { return (int)(c & 0xff); }

// On a picture at least 500 pixels wide this covers 6000 pixels, more than 5700 of which must be
// nearly white.
bool WhiteTopBand(const E2eScreenshot& s) { return s.ShareNear(0, 0, 500, 12, 0xffffff, 8) > 0.95; }

}  // namespace

bool ShowsStartMenu(const E2eScreenshot& s) { return s.ShareNear(0, 100, 640, 110, 0xffffff, 24) > 0.9; }

// The digit reader gives -1 when it finds no number, so a count of 0 still passes. It comes last
// because it costs the most, and the two colour tests can rule a screen out before it.
bool ShowsTankView(const E2eScreenshot& s) {
    // Water behind, no white band, and the coin panel's number.
    return s.ShareNear(0, 100, 640, 110, 0xffffff, 24) < 0.5 && !WhiteTopBand(s) &&
           ReadDigitsByShape(s.rgb, s.width, 560, 20, 630, 55, 0, s.width / 640.0f) >= 0;
}

// The mean over the rectangle of the three channels' average difference: a pixel that differs by
// 30 in red alone adds 10. Pictures of different sizes give 255, the largest possible value, so
// they never pass as unchanged.
double MeanDifference(const E2eScreenshot& a, const E2eScreenshot& b, int x0, int y0, int x1, int y1) {
    if (a.width != b.width || a.height != b.height) return 255.0;
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1 && y < a.height; ++y)
        for (int x = x0; x < x1 && x < a.width; ++x) {
            uint32_t p = a.At(x, y), q = b.At(x, y);
            sum += (std::abs(R(p) - R(q)) + std::abs(G(p) - G(q)) + std::abs(B(p) - B(q))) / 3.0;
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Clicks the title away, waits for the start menu to settle, then presses `button` until `arrived`
// accepts a picture. With Stay it ends at the settled menu and does not call `arrived`.
bool WalkFromTitle(E2eSession& session, StartMenuButton button,
                   const std::function<bool(const E2eScreenshot&)>& arrived, E2eScreenshot* last) {
    int x, y, width, height;
    if (!session.Geometry(&x, &y, &width, &height)) return false;
    E2eScreenshot shot;
    bool menu = false;
    // One click may come too early to be taken, so each of up to 12 clicks gets 2.5 seconds to
    // bring up the menu.
    for (int attempt = 0; attempt < 12 && !menu; ++attempt) {
        session.Click(width / 2, height / 2);
        menu = WaitForScreen(session, 2500, ShowsStartMenu, &shot);
    }
    // The buttons fade in after the band; wait until they stop changing.
    E2eScreenshot previous = shot;
    if (!menu || !WaitForScreen(
                     session, 5000,
                     [&previous](const E2eScreenshot& s) {
                         // `previous` is captured by reference and replaced at each look, so every
                         // picture is compared with the one just before it, not with the first.
                         bool still = MeanDifference(previous, s, 200, 180, 440, 300) < 0.5;
                         previous = s;
                         return still;
                     },
                     &shot)) {
        if (last) *last = shot;
        return false;
    }
    if (button == StartMenuButton::Stay) {
        if (last) *last = shot;
        return true;
    }
    // The start menu acts on the button the pointer last hovered: the
    // pointer comes from above-left onto the button, then clicks.
    struct Path {
        int fromX, fromY, overX, overY, clickX, clickY;
    };
    const Path path = button == StartMenuButton::Aquarium ? Path{250, 190, 300, 204, 302, 205}
                                                          : Path{300, 250, 330, 272, 332, 273};
    // Each try repeats the whole approach, because clicking again without moving would not produce
    // a fresh hover.
    for (int attempt = 0; attempt < 4; ++attempt) {
        session.MoveTo(path.fromX, path.fromY);
        E2eSleepMs(150);
        session.MoveTo(path.overX, path.overY);
        E2eSleepMs(200);
        session.Click(path.clickX, path.clickY);
        if (WaitForScreen(session, 8000, arrived, last)) return true;
    }
    return false;
}

// Succeeds only if the first Escape visibly brings up the overlay and the second ends the program
// with exit code 0 within 10 seconds.
bool QuitWithEscape(E2eSession& session) {
    E2eScreenshot before;
    if (!session.Screenshot(&before)) return false;
    session.Key("Escape");
    // The exit overlay puts its panel and text over the tank (x 120 to 520,
    // y 150 to 330 of the layout); then the second Esc ends.
    const float sx = before.width / 640.0f, sy = before.height / 480.0f;
    // The layout rectangle is scaled to the picture: at 1280x960 it becomes x 240 to 1040, y 300
    // to 660. The threshold of 8 has to stay above what the moving tank changes by itself, or the
    // second key would be sent before the overlay is there.
    if (!WaitForScreen(session, 5000, [&](const E2eScreenshot& s) {
            return MeanDifference(before, s, (int)(120 * sx), (int)(150 * sy), (int)(520 * sx), (int)(330 * sy)) > 8;
        }))
        return false;
    session.Key("Escape");
    int code = -1;
    return session.WaitForExit(10000, &code) && code == 0;
}
