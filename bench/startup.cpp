// Start-up cost of the real program with the generated data: time from launch
// to its first frame presented (the layer reports the first swap to a window
// on stderr when PLATFORM_REPORT_FIRST_FRAME=1), its peak memory, and the CPU
// it uses per second once running. Runs on the display in DISPLAY, or on a
// private Xvfb it starts itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_process.h"

using namespace bench;

namespace {

// Reads what arrives on `fd` for up to `ms` milliseconds, appending it to
// `text` (when given); returns early once `text` holds `wanted`.
void Drain(int fd, int ms, std::string* text, const char* wanted) {
    long long end = NowMs() + ms;
    for (;;) {
        long long left = end - NowMs();
        if (left <= 0) return;
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, (int)left) <= 0) return;
        char buffer[512];
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0) return;  // the program closed its end
        if (text) {
            text->append(buffer, (size_t)n);
            if (wanted && text->find(wanted) != std::string::npos) return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    pid_t xvfb;
    if (!UseDisplay(&xvfb)) {
        std::printf("startup: no display and Xvfb could not be started\n");
        return 0;
    }
    const std::string folder = ProgramFolder();
    const std::string program = folder + "/kairomi";
    char pattern[] = "/tmp/kairomi-bench-XXXXXX";
    const std::string home = mkdtemp(pattern) ? pattern : "/tmp";

    std::vector<long long> presented;
    long peakKb = 0;
    double cpuShare = 0;
    for (int r = 0; r < runs; ++r) {
        int err[2];
        if (pipe(err) != 0) break;
        long long start = NowMs();
        pid_t pid = fork();
        if (pid == 0) {
            close(err[0]);
            SetProgramEnvironment(home);
            setenv("PLATFORM_REPORT_FIRST_FRAME", "1", 1);
            dup2(err[1], 2);
            close(err[1]);
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(err[1]);
        const char* kMarker = "platform: first frame presented";
        std::string stderrText;
        Drain(err[0], 10000, &stderrText, kMarker);
        long long at = stderrText.find(kMarker) != std::string::npos ? NowMs() - start : -1;
        if (at >= 0) {
            presented.push_back(at);
            if (r == 0) {
                // The title runs its sequence: the CPU the paced loop takes per second.
                Drain(err[0], 1000, nullptr, nullptr);
                long long t0 = CpuTicks(pid), w0 = NowMs();
                Drain(err[0], 3000, nullptr, nullptr);
                long long t1 = CpuTicks(pid), w1 = NowMs();
                cpuShare = (double)(t1 - t0) / sysconf(_SC_CLK_TCK) / ((w1 - w0) / 1000.0);
            }
            peakKb = std::max(peakKb, StatusField(pid, "VmHWM:"));
        }
        Stop(pid, SIGKILL);
        close(err[0]);
    }
    Run("rm -rf '" + home + "'");
    Stop(xvfb, SIGTERM);

    if (presented.empty()) {
        std::printf("startup: the program presented no frame\n");
        return 0;
    }
    std::sort(presented.begin(), presented.end());
    std::printf("startup: %zu runs, launch to first frame presented: median %lld ms, best %lld ms, worst %lld ms "
                "(goal under 1000 ms)\n",
                presented.size(), presented[presented.size() / 2], presented.front(), presented.back());
    std::printf("startup: peak memory %.1f MB (goal under 300 MB)\n", peakKb / 1024.0);
    std::printf("startup: CPU while the title runs: %.1f %% of one core\n", cpuShare * 100.0);
    return 0;
}
