/*
 * Starts a program as a child process and watches it until it ends, prints a marker or runs out of
 * time. The public run functions all lead to Run, which collects stdout and stderr through one
 * pipe and turns the child's end into an AppProcessResult. The folder functions prepare the
 * ground: a test makes a temporary folder, stages the program in it, runs that copy and then
 * removes the folder.
 */
#include "tests/support/app_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/support/e2e_session.h"

AppProcessResult RunAppProcess(const std::string& program, const std::vector<std::string>& env, int timeoutMs) {
    return RunAppProcess(program, {}, env, timeoutMs);
}

namespace {

// An empty marker turns the marker search off. When the pipe or the fork fails, the result comes
// back with started still false.
AppProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, const std::string& marker, int timeoutMs) {
    AppProcessResult result;
    // The pointers borrow the strings of program and args, which outlive the exec. execv needs the
    // closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec drops both pipe ends in the new program, while the copies dup2 makes on 1 and
    // 2 stay open.
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        for (const std::string& e : env) {
            // Only the first equals sign splits, so A=b=c sets A to b=c.
            size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test; the caller sees started true and exit code 127.
        _exit(127);
    }
    // While the parent held this end open, read could never report the end of the output.
    close(out[1]);
    result.started = true;
    long long deadline = E2eNowMs() + timeoutMs;
    int status = 0;
    bool exited = false;
    bool closed = false;
    for (;;) {
        bool drained = true;
        if (!closed) {
            pollfd p = {out[0], POLLIN, 0};
            long long left = deadline - E2eNowMs();
            if (left < 0) left = 0;
            // Waiting at most 50 ms at a time lets the loop notice the child's end and the
            // deadline even when nothing is printed.
            if (poll(&p, 1, (int)(left < 50 ? left : 50)) > 0) {
                char buffer[4096];
                ssize_t n = read(out[0], buffer, sizeof(buffer));
                if (n > 0) {
                    result.output.append(buffer, (size_t)n);
                    drained = false;
                } else {
                    closed = true;
                }
            }
        } else {
            E2eSleepMs(10);
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
        // A grandchild may keep the pipe open after the child has ended, so a pass that read
        // nothing is enough to stop.
        if (exited && (closed || drained)) break;
        // The search covers all output so far, so a marker split between two reads is still found.
        if (!exited && !marker.empty() && result.output.find(marker) != std::string::npos) {
            result.marked = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            exited = true;
            break;
        }
        if (E2eNowMs() >= deadline && !exited) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child and fills status.
            waitpid(pid, &status, 0);
            exited = true;
            break;
        }
    }
    close(out[0]);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // A SIGKILL sent by the loop above does not count as a crash; exitCode stays -1 for any death
    // by signal.
    if (WIFSIGNALED(status) && !result.timedOut && !result.marked) result.signaled = true;
    return result;
}

}  // namespace

AppProcessResult RunAppProcess(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& env, int timeoutMs) {
    return Run(program, args, env, std::string(), timeoutMs);
}

AppProcessResult RunAppProcessUntil(const std::string& program, const std::vector<std::string>& env,
                                    const std::string& marker, int timeoutMs) {
    return Run(program, {}, env, marker, timeoutMs);
}

std::string AppMakeTempFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? made : "";
}

void AppRemoveFolder(const std::string& folder) {
    // Also stops the empty name that a failed AppMakeTempFolder returns.
    if (folder.rfind("/tmp/", 0) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool AppStageProgram(const std::string& root, const std::string& leaveOut) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(root + "/home", error);
    fs::create_directories(root + "/run", error);
    // The mode is set explicitly because create_directories leaves it to the umask.
    if (error || chmod((root + "/run").c_str(), 0700) != 0) return false;
    fs::copy_file(std::string(KAIROMI_BIN_DIR) + "/kairomi", root + "/kairomi", error);
    if (error) return false;
    const fs::path data(KAIROMI_DATA_DIR);
    fs::create_directories(root + "/data", error);
    // A folder is visited before its contents, so it exists in the copy before links go into it.
    // Folders are real and only files are links, which lets a test write the left-out file without
    // touching the generated data.
    for (auto it = fs::recursive_directory_iterator(data, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        fs::path target = fs::path(root) / "data" / fs::relative(it->path(), data);
        if (it->is_directory())
            fs::create_directories(target, error);
        else if (leaveOut.empty() || target.filename() != leaveOut)
            fs::create_symlink(it->path(), target, error);
    }
    return !error;
}
