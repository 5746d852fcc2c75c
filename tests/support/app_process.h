// Runs a program as a child process for the start-up tests: with extra or
// removed environment variables, a time limit, and its stderr captured.
#pragma once

#include <string>
#include <vector>

struct AppProcessResult {
    bool started = false;
    bool timedOut = false;  // killed at the time limit
    bool signaled = false;  // ended by a signal (a crash)
    bool marked = false;    // the marker line showed; the program was then ended
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// `env` entries are "NAME=value" to set or "NAME" to remove.
AppProcessResult RunAppProcess(const std::string& program, const std::vector<std::string>& env, int timeoutMs);
// The same with arguments after the program's name.
AppProcessResult RunAppProcess(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& env, int timeoutMs);

// Runs the program until its output holds `marker` (then ends it, with
// `marked` set), until it ends, or until the time limit.
AppProcessResult RunAppProcessUntil(const std::string& program, const std::vector<std::string>& env,
                                    const std::string& marker, int timeoutMs);

// A fresh folder under /tmp; empty on failure.
std::string AppMakeTempFolder(const char* prefix);
void AppRemoveFolder(const std::string& folder);

// Stages the program in `root` as an installed copy: root/kairomi, a private
// home (root/home) and runtime folder (root/run), and root/data linking every
// file of the generated data folder but those named `leaveOut`, which the
// test writes itself. False when a step fails.
bool AppStageProgram(const std::string& root, const std::string& leaveOut = "");
