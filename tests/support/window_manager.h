// A small window manager (openbox) on the private X server, for the
// end-to-end tests that must hold with and without one.
#pragma once

#include <sys/types.h>

class E2eWindowManager {
public:
    E2eWindowManager() = default;
    ~E2eWindowManager();  // stops a manager still running
    E2eWindowManager(const E2eWindowManager&) = delete;
    E2eWindowManager& operator=(const E2eWindowManager&) = delete;

    // Starts it on the display in DISPLAY and waits until it manages the
    // screen. False when it is not installed or does not come up in time.
    bool Start(int timeoutMs = 10000);
    void Stop();

private:
    pid_t m_pid = -1;
};
