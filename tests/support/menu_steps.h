// Steps the pop-icon menus (the menu bar, the care menu) through the frame
// clock in 1 ms updates.
#pragma once

#include <vector>

#include "device/frame_clock.h"
#include "platform/win32.h"

// Steps the frame clock and the menu in 1 ms updates up to `until`.
template <class Menu>
void RunTo(Menu& menu, DWORD& now, DWORD until) {
    while (now < until) {
        ++now;
        g_frameClock.now = now;
        menu.Update(now);
    }
}

// Frame time (ms after the start) at which each of the first n entries was
// first counted as fully shown.
template <class Menu>
std::vector<DWORD> OpeningSteps(Menu& menu, DWORD& now, int n) {
    std::vector<DWORD> at;
    const DWORD start = now;
    int seen = menu.cursor;
    while ((int)at.size() < n && now - start < 5000) {
        RunTo(menu, now, now + 1);
        while (menu.cursor > seen) {
            ++seen;
            at.push_back(now - start);
        }
    }
    return at;
}
