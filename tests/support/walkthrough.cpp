#include "tests/support/walkthrough.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/digit_reader.h"

namespace {

// Pointer moves are paced a little, as a hand moves; screens are waited for.
void Pause(int ms) { E2eSleepMs(ms); }

int R(uint32_t c) { return (int)(c >> 16 & 0xff); }
int G(uint32_t c) { return (int)(c >> 8 & 0xff); }
int B(uint32_t c) { return (int)(c & 0xff); }

bool WhiteTopBand(const E2eScreenshot& s) { return s.ShareNear(0, 0, 500, 12, 0xffffff, 8) > 0.95; }

// The menu-bar column x (its icons are 56 wide from x 584) and the centre
// of entry i (57 apart from y 70).
const int kMenuX = 612;
int MenuEntryY(int entry) { return 98 + 57 * entry; }

}  // namespace

bool ShowsCareMenu(const E2eScreenshot& s) {
    // The care column is shorter than the bar: water shows below its close
    // button where the bar's settings icon sits; the feed icon is light, and
    // the close button, which pops in last, is there.
    uint32_t below = s.At(612, 340), feed = s.At(590, 100);
    int water = 0;
    for (int y = 302; y < 322; ++y)
        for (int x = 590; x < 634; ++x) water += B(s.At(x, y)) > R(s.At(x, y)) + 40 ? 1 : 0;
    return B(below) > R(below) + 40 && G(feed) > 150 && water < 20 * 44 / 4;
}

bool ShowsShop(const E2eScreenshot& s) {
    // The grid's locked cell is plain grey.
    uint32_t locked = s.At(85, 90);
    return WhiteTopBand(s) && std::abs(R(locked) - 213) < 12 && std::abs(G(locked) - 213) < 12 &&
           std::abs(B(locked) - 213) < 12;
}

bool ShowsTankSetup(const E2eScreenshot& s) {
    // The setup screen's menu bar is orange.
    uint32_t plate = s.At(600, 269);
    return WhiteTopBand(s) && R(plate) > 200 && G(plate) > 80 && G(plate) < 180 && B(plate) < 80;
}

bool ShowsEncyclopedia(const E2eScreenshot& s) {
    // The description page is white where the other screens show the tank.
    return WhiteTopBand(s) && s.ShareNear(215, 250, 575, 400, 0xffffff, 8) > 0.95;
}

bool ShowsSettings(const E2eScreenshot& s) {
    // The settings' icons stand on purple plates.
    uint32_t plate = s.At(8, 100);
    return WhiteTopBand(s) && B(plate) > G(plate) + 40 && R(plate) > G(plate) + 25;
}

namespace {

bool NotBlue(uint32_t c, int margin) { return B(c) + margin < std::max(R(c), G(c)); }

}  // namespace

int CountNotBlue(const E2eScreenshot& s, int x0, int y0, int x1, int y1, int margin) {
    int n = 0;
    for (int y = y0; y < y1 && y < s.height; ++y)
        for (int x = x0; x < x1 && x < s.width; ++x) n += NotBlue(s.At(x, y), margin) ? 1 : 0;
    return n;
}

double MeanRowNotBlue(const E2eScreenshot& s, int x0, int y0, int x1, int y1, int margin) {
    long sum = 0, n = 0;
    for (int y = y0; y < y1 && y < s.height; ++y)
        for (int x = x0; x < x1 && x < s.width; ++x)
            if (NotBlue(s.At(x, y), margin)) sum += y, ++n;
    return n ? (double)sum / n : -1.0;
}

bool Walkthrough::Begin() {
    if (!session.Start()) return false;
    if (!session.WaitForWindow(15000)) return false;
    int x, y;
    return session.Geometry(&x, &y, &width, &height);
}

bool Walkthrough::WaitFor(const ScreenTest& shows, int timeoutMs, const std::function<void()>& between) {
    return WaitForScreen(session, timeoutMs, shows, &shot, between);
}

bool Walkthrough::ToTankView() { return WalkFromTitle(session, StartMenuButton::Aquarium, ShowsTankView, &shot); }

bool Walkthrough::PickMenuEntry(int entry, const ScreenTest& arrived) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Into the column below the entries, which opens the bar, then up.
        session.MoveTo(kMenuX, 420);
        Pause(600);
        session.MoveTo(kMenuX, MenuEntryY(entry) + 3);
        Pause(300);
        session.Click(kMenuX, MenuEntryY(entry));
        if (WaitFor(arrived, 8000)) return true;
    }
    return false;
}

bool Walkthrough::ConfirmWithYes() {
    session.Click(40, 458);
    // The question is written on the white band above the buttons.
    if (!WaitFor([](const E2eScreenshot& s) { return s.ShareNear(8, 422, 95, 442, 0xffffff, 30) < 0.9; }, 8000))
        return false;
    session.Click(40, 458);
    return true;
}

void Walkthrough::Drag(int fromX, int fromY, int toX, int toY) const {
    session.MoveTo(fromX, fromY);
    Pause(150);
    E2eRun("xdotool mousedown 1");
    Pause(150);
    for (int step = 1; step <= 4; ++step) {
        session.MoveTo(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
        Pause(80);
    }
    Pause(150);
    E2eRun("xdotool mouseup 1");
}

bool Walkthrough::QuitWithEscape() { return ::QuitWithEscape(session); }

long Walkthrough::Coins(const E2eScreenshot& s) const {
    // The interface is laid out for 640 x 480 and scaled to the window.
    const float sx = s.width / 640.0f, sy = s.height / 480.0f;
    return ReadDigitsByShape(s.rgb, s.width, (int)(560 * sx), (int)(20 * sy), (int)(630 * sx), (int)(55 * sy), 0, sx);
}

std::string Walkthrough::Keep(const char* name) const {
    std::string path = std::string("walkthrough_") + name + ".ppm";
    shot.SavePpm(path);
    return path;
}
