// The shared steps of the end-to-end walkthrough: the real program driven as a
// player drives it, each step waiting for what the screen shows (a loaded
// machine may take a while) rather than for a fixed time.
#pragma once

#include <functional>
#include <string>

#include "tests/support/e2e_session.h"

// What a screenshot must show for a wait to end.
typedef std::function<bool(const E2eScreenshot&)> ScreenTest;

class Walkthrough {
public:
    // Starts the program and waits for its window; false when it cannot.
    bool Begin();
    // Screenshots until `shows` holds (the last one is kept in `shot`);
    // false at the time limit. `between` runs before each further screenshot
    // (a pointer nudge keeps the tank view's interface awake).
    bool WaitFor(const ScreenTest& shows, int timeoutMs, const std::function<void()>& between = nullptr);
    // WalkFromTitle through the start menu's aquarium button to the tank
    // view with its coins.
    bool ToTankView();
    // Opens the menu bar by pointing into its column, then picks entry
    // 0..4 until `arrived` shows; a pick made while the bar still pops in is
    // repeated, as a player would.
    bool PickMenuEntry(int entry, const ScreenTest& arrived);
    // The shop's and the tank setup's confirm button, then, once the
    // question shows above it, YES in the same place.
    bool ConfirmWithYes();
    // Presses at `from`, moves in a few steps to `to` and releases there.
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // Esc twice: the exit overlay, then the end; true when the program
    // ended with status 0.
    bool QuitWithEscape();
    // The coins in the top right panel, at any window size; -1 when none
    // can be read.
    long Coins(const E2eScreenshot& s) const;
    // Saves the last screenshot beside the test's output, for a failure.
    std::string Keep(const char* name) const;

    E2eSession session;
    E2eScreenshot shot;
    int width = 0;
    int height = 0;
};

// Screens as the walkthrough recognises them (the start menu and the tank
// view in e2e_session.h).
bool ShowsCareMenu(const E2eScreenshot& s);
bool ShowsShop(const E2eScreenshot& s);
bool ShowsTankSetup(const E2eScreenshot& s);
bool ShowsEncyclopedia(const E2eScreenshot& s);
bool ShowsSettings(const E2eScreenshot& s);

// Pixels of the rectangle whose blue falls short of their red or green by
// more than `margin`: in the tank's water, where water and bubbles are blue
// or white, these are the food pellets, the fish and the rocks.
int CountNotBlue(const E2eScreenshot& s, int x0, int y0, int x1, int y1, int margin);
// The mean row of those pixels; -1 when there are none.
double MeanRowNotBlue(const E2eScreenshot& s, int x0, int y0, int x1, int y1, int margin);
