// Helpers of the benchmarks that run the real program: clocks, shell
// commands, the program's folder, /proc readings, a private Xvfb and the
// program's environment.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

inline void SleepMs(int ms) {
    timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000};
    nanosleep(&ts, nullptr);
}

inline std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline std::string ProgramFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

inline long StatusField(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (in >> word) {
        if (word == key) {
            long v = -1;
            in >> v;
            return v;
        }
    }
    return -1;
}

// User + system CPU time of a process in clock ticks.
inline long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    size_t i = close + 2;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        fields.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    if (fields.size() < 13) return -1;
    return std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());  // utime, stime
}

inline pid_t StartXvfb(std::string* display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        int null = open("/dev/null", 0);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {0};
    ssize_t n = read(fds[0], buffer, sizeof(buffer) - 1);
    close(fds[0]);
    if (n <= 0) return -1;
    *display = ":" + std::string(buffer, strcspn(buffer, "\n"));
    return pid;
}

// Uses the display in DISPLAY, or starts a private Xvfb and points DISPLAY
// at it (its pid in *xvfb, -1 when none was started). 0 when there is no
// display to run on.
inline int UseDisplay(pid_t* xvfb) {
    *xvfb = -1;
    if (getenv("DISPLAY")) return 1;
    std::string display;
    *xvfb = StartXvfb(&display);
    if (*xvfb <= 0) return 0;
    setenv("DISPLAY", display.c_str(), 1);
    return 1;
}

// Sends `sig` to a started process and reaps it.
inline void Stop(pid_t pid, int sig) {
    if (pid <= 0) return;
    kill(pid, sig);
    waitpid(pid, nullptr, 0);
}

// The environment of a program started by a benchmark, set in the child
// before exec: its own files under `home`, no sound device, X11, and no
// dialog waiting for a user.
inline void SetProgramEnvironment(const std::string& home) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("PLATFORM_NONINTERACTIVE", "1", 1);
}

}  // namespace bench
