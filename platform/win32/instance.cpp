// Single instance across processes: a top-level window of a registered class
// listens on a per-user Unix socket; another process of the same user finds
// it with FindWindowA and sends one-byte commands (is it minimised, restore
// it, its last popup, bring it to the front) that this process serves while
// it pumps messages.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal/runtime_folder.h"
#include "platform/win32.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

namespace {

struct Listener {
    HWND window;
    std::string className;
    std::string path;
    int fd;
    std::vector<int> clients;
};

std::vector<Listener> g_listeners;

constexpr size_t kMaxClients = 8;
// A first instance that does not answer within this time (busy loading, or
// inside a modal box) is left alone.
constexpr int kReplyTimeoutMs = 2000;
bool g_serving = false;

bool SafeRuntimeFolder(const char* folder) {
    struct stat st;
    if (!folder || folder[0] != '/' || lstat(folder, &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string SafeName(const char* name) {
    std::string s;
    for (const char* p = name; *p; ++p) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        s += plain ? c : '_';
    }
    if (s.empty() || s[0] == '.') s.insert(s.begin(), '_');
    return s;
}

bool PeerIsUs(int fd) {
    struct ucred cred;
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
    return cred.uid == getuid();
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address->sun_path) return false;
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A socket file left by an instance that died can be replaced; one that
// answers, or that belongs to someone else, cannot.
bool ClearStaleSocket(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return false;
    sockaddr_un address;
    if (!FillAddress(path, &address)) return false;
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    bool alive = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (alive) return false;
    return unlink(path.c_str()) == 0;
}

void Serve(Listener& listener, int client) {
    {
        char command;
        ssize_t got = recv(client, &command, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            close(client);
            for (auto it = listener.clients.begin(); it != listener.clients.end(); ++it) {
                if (*it == client) {
                    listener.clients.erase(it);
                    break;
                }
            }
            return;
        }
        if (got < 0) return;
        HWND window = listener.window;
        char reply = 0;
        switch (command) {
        case kCommandIsIconic: reply = IsIconic(window) ? 1 : 0; break;
        case kCommandRestore:
            ShowWindow(window, SW_RESTORE);
            reply = 1;
            break;
        case kCommandLastPopup: reply = Lookup(window) ? 1 : 0; break;
        case kCommandForeground: reply = SetForegroundWindow(window) ? 1 : 0; break;
        default: reply = 0; break;
        }
        // The window may be gone after serving (its procedure ran); the
        // listener list may have changed with it.
        send(client, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        return;
    }
}

}  // namespace

namespace {

// Without a usable XDG_RUNTIME_DIR: a folder of this user's own in the
// temporary folder, made owner-only. The name is predictable, so another
// local user may have made it first; that folder is then refused.
std::string TemporaryRuntimeFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string base = (tmp && tmp[0] == '/' && strlen(tmp) < 1024) ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string folder = base + "/kairomi-runtime-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    return SafeRuntimeFolder(folder.c_str()) ? folder : std::string();
}

// The user's cache folder: $XDG_CACHE_HOME when absolute, else ~/.cache.
std::string CacheBase() {
    const char* cache = getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/' && strlen(cache) < 1024) return cache;
    const char* home = getenv("HOME");
    if (home && home[0] == '/' && strlen(home) < 1024) return std::string(home) + "/.cache";
    return std::string();
}

// A folder under the user's own cache folder: nobody else can make it first.
// The cache folder itself must be this user's and writable by nobody else.
std::string CacheRuntimeFolder() {
    std::string base = CacheBase();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base.empty()) return std::string();
    if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    struct stat st;
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 022) != 0)
        return std::string();
    std::string folder = base + "/kairomi";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    return SafeRuntimeFolder(folder.c_str()) ? folder : std::string();
}

}  // namespace

}  // namespace win32

std::string ChooseRuntimeFolder(std::string* warning) {
    using namespace win32;
    if (warning) warning->clear();
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (SafeRuntimeFolder(runtime)) return runtime;
    std::string folder = CacheRuntimeFolder();
    if (folder.empty()) folder = TemporaryRuntimeFolder();
    if (warning && runtime && runtime[0]) {
        *warning = std::string("XDG_RUNTIME_DIR=") + runtime +
                   " is not a folder of this user closed to others; the single-instance lock goes to " +
                   (folder.empty() ? std::string("no safe place") : folder);
    }
    return folder;
}

namespace win32 {

std::string RuntimePath(const char* name, const char* suffix) {
    if (!name || !name[0]) return std::string();
    std::string base = SafeName(name);
    if (base.size() > 100) return std::string();
    std::string warning;
    std::string folder = ChooseRuntimeFolder(&warning);
    // Said once: the lock, the listener and every FindWindowA ask again.
    static bool warned = false;
    if (!warning.empty() && !warned) {
        fprintf(stderr, "platform: %s\n", warning.c_str());
        warned = true;
    }
    if (folder.empty()) return std::string();
    std::string path = folder + "/" + base + suffix;
    if (path.size() >= 4096) return std::string();
    return path;
}

void InstanceListen(HWND handle) {
    Window* w = Lookup(handle);
    if (!w || w->kind != WindowKind::TopLevel) return;
    for (const Listener& l : g_listeners) {
        if (strcasecmp(l.className.c_str(), w->className.c_str()) == 0) return;
    }
    std::string path = RuntimePath(w->className.c_str(), ".sock");
    sockaddr_un address;
    if (!FillAddress(path, &address) || !ClearStaleSocket(path)) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // Owner-only from the moment the file appears.
    mode_t old = umask(0177);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    umask(old);
    if (bound != 0 || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    g_listeners.push_back(Listener{handle, w->className, path, fd, {}});
}

void InstanceStopListening(HWND handle) {
    for (auto it = g_listeners.begin(); it != g_listeners.end(); ++it) {
        if (it->window != handle) continue;
        for (int client : it->clients) close(client);
        close(it->fd);
        unlink(it->path.c_str());
        g_listeners.erase(it);
        return;
    }
}

bool InstanceServe(int watchFd) {
    // Serving runs window procedures, which may pump messages themselves;
    // the caller then pumps as if its descriptor had something.
    if (g_serving) return true;
    // One readiness check for every socket and the caller's descriptor: an
    // idle program calls this about a thousand times a second, nearly
    // always with nothing waiting.
    static std::vector<pollfd> ready;
    ready.clear();
    for (const Listener& l : g_listeners) {
        ready.push_back(pollfd{l.fd, POLLIN, 0});
        for (int client : l.clients) ready.push_back(pollfd{client, POLLIN, 0});
    }
    if (watchFd >= 0) ready.push_back(pollfd{watchFd, POLLIN, 0});
    if (ready.empty()) return false;
    int count;
    do {
        count = poll(ready.data(), ready.size(), 0);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) return false;
    bool watched = watchFd >= 0 && ready.back().revents != 0;
    if (watched && count == 1) return true;
    auto isReady = [](int fd) {
        for (const pollfd& p : ready) {
            if (p.fd == fd) return p.revents != 0;
        }
        return false;
    };
    g_serving = true;
    for (size_t i = 0; i < g_listeners.size(); ++i) {
        if (isReady(g_listeners[i].fd)) {
            for (;;) {
                int client = accept4(g_listeners[i].fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client < 0) break;
                if (!PeerIsUs(client) || g_listeners[i].clients.size() >= kMaxClients) {
                    close(client);
                    continue;
                }
                g_listeners[i].clients.push_back(client);
                // A command may already wait on the new connection.
                ready.push_back(pollfd{client, POLLIN, POLLIN});
            }
        }
        std::vector<int> clients = g_listeners[i].clients;
        HWND window = g_listeners[i].window;
        for (int client : clients) {
            if (i >= g_listeners.size() || g_listeners[i].window != window) break;
            if (isReady(client)) Serve(g_listeners[i], client);
        }
    }
    g_serving = false;
    return watched;
}

int InstanceConnect(const char* className) {
    std::string path = RuntimePath(className, ".sock");
    sockaddr_un address;
    if (!FillAddress(path, &address)) return -1;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerIsUs(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

int InstanceCommand(int fd, char command) {
    if (fd < 0) return -1;
    if (send(fd, &command, 1, MSG_NOSIGNAL) != 1) return -1;
    struct pollfd p;
    p.fd = fd;
    p.events = POLLIN;
    p.revents = 0;
    int ready;
    do {
        ready = poll(&p, 1, kReplyTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return -1;
    char reply;
    if (recv(fd, &reply, 1, 0) != 1) return -1;
    return static_cast<unsigned char>(reply);
}

}  // namespace win32
}  // namespace platform
