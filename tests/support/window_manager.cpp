/*
 * Runs openbox as a child process and reports it ready only once the root window names a live
 * manager. Start forks and then polls, Stop ends and reaps the child, and the destructor goes
 * through Stop. They share m_pid, which is positive in the parent only while a child is still to
 * be reaped.
 */
#include "window_manager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "e2e_session.h"

namespace {

// A manager announces itself with a window on the root's
// _NET_SUPPORTING_WM_CHECK that names itself the same way.
bool Announced() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto read = [&](Window of, Window* out) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                        &data) == Success &&
                     type == XA_WINDOW && items == 1 && data;
        if (found) *out = *reinterpret_cast<Window*>(data);
        if (data) XFree(data);
        return found;
    };
    Window child = None, self = None;
    // A manager that just died leaves an id that names no window.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    bool ok = read(DefaultRootWindow(display), &child) && child != None && read(child, &self) && self == child;
    // The round trip brings in errors still pending while they are ignored; Xlib's default handler
    // would end the test program.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return ok;
}

}  // namespace

E2eWindowManager::~E2eWindowManager() { Stop(); }

bool E2eWindowManager::Start(int timeoutMs) {
    if (m_pid > 0) return true;
    m_pid = fork();
    if (m_pid == 0) {
        execlp("openbox", "openbox", "--sm-disable", (char*)nullptr);
        // _exit keeps the forked copy from running the parent's exit handlers or flushing its
        // buffers a second time.
        _exit(127);
    }
    if (m_pid < 0) return false;
    for (long long end = E2eNowMs() + timeoutMs; E2eNowMs() < end;) {
        int status;
        // A child that ended early, as after a failed exec, ends the wait at once instead of at
        // the time limit.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        if (Announced()) return true;
        E2eSleepMs(50);
    }
    Stop();
    return false;
}

void E2eWindowManager::Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status;
    for (long long end = E2eNowMs() + 3000; E2eNowMs() < end;) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        E2eSleepMs(20);
    }
    // SIGKILL cannot be caught, so the blocking wait that follows does end.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}
