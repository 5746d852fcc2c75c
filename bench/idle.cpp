// What an instance costs while another application is active: the program
// is started on the generated data, then another window takes the focus, as
// when the user works elsewhere, and the CPU time the program uses over the
// next 5 seconds is read from /proc. Runs on the display in DISPLAY, or on a
// private Xvfb it starts itself.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_process.h"

using namespace bench;

namespace {

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Time all threads of a process have run, in nanoseconds, from the
// scheduler's own count (clock ticks are too coarse for a fraction of a
// percent over 5 seconds); -1 when the system does not keep it.
long long CpuNanoseconds(pid_t pid) {
    std::string listing = Run("ls /proc/" + std::to_string(pid) + "/task 2>/dev/null");
    long long total = 0;
    bool any = false;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string task = listing.substr(start, end - start);
        start = end + 1;
        if (task.empty()) continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + task + "/schedstat");
        long long ns = -1;
        if (in >> ns && ns >= 0) {
            total += ns;
            any = true;
        }
    }
    return any ? total : -1;
}

// The first visible window an xdotool search finds, waited for up to the
// limit while the process runs.
std::string WaitForWindow(pid_t pid, const std::string& search, int timeoutMs) {
    long long start = NowMs();
    while (NowMs() - start < timeoutMs) {
        std::string id = FirstLine(Run("xdotool search --onlyvisible " + search + " 2>/dev/null"));
        if (!id.empty()) return id;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) return std::string();
        SleepMs(20);
    }
    return std::string();
}

pid_t Spawn(const std::string& program, const std::string& home, const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        SetProgramEnvironment(home);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        execlp(program.c_str(), program.c_str(), (char*)nullptr);
        _exit(127);
    }
    return pid;
}

}  // namespace

int main() {
    pid_t xvfb;
    if (!UseDisplay(&xvfb)) {
        std::printf("idle: no display and Xvfb could not be started\n");
        return 0;
    }
    const std::string folder = ProgramFolder();
    char pattern[] = "/tmp/kairomi-idle-XXXXXX";
    const std::string home = mkdtemp(pattern) ? pattern : "/tmp";

    pid_t program = Spawn(folder + "/kairomi", home, folder);
    pid_t other = -1;
    double share = -1;
    std::string window = WaitForWindow(program, "--pid " + std::to_string(program), 15000);
    if (!window.empty()) {
        // The program runs its title for a moment, as a user would see it.
        Run("xdotool windowfocus --sync " + window + " 2>/dev/null");
        SleepMs(1500);
        // Another application's window takes the focus.
        other = Spawn("xlogo", home, std::string());
        // xlogo does not name its process on its window; its class does.
        std::string otherWindow = WaitForWindow(other, "--class xlogo", 10000);
        if (!otherWindow.empty()) {
            Run("xdotool windowfocus --sync " + otherWindow + " 2>/dev/null");
            SleepMs(1000);
            long long n0 = CpuNanoseconds(program), t0 = CpuTicks(program), w0 = NowMs();
            SleepMs(5000);
            long long n1 = CpuNanoseconds(program), t1 = CpuTicks(program), w1 = NowMs();
            double seconds = (w1 - w0) / 1000.0;
            if (n0 >= 0 && n1 >= n0) share = (double)(n1 - n0) / 1e9 / seconds;
            else if (t0 >= 0 && t1 >= t0) share = (double)(t1 - t0) / sysconf(_SC_CLK_TCK) / seconds;
        }
    }
    Stop(other, SIGKILL);
    Stop(program, SIGKILL);
    Run("rm -rf '" + home + "'");
    Stop(xvfb, SIGTERM);
    if (share < 0) {
        std::printf("idle: the program or the other window did not show\n");
        return 0;
    }
    std::printf("idle: %.2f %% of one core while inactive (goal under 1 %%)\n", share * 100.0);
    return 0;
}
