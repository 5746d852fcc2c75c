/*
 * Turns tank levels and events into board messages, then shows, fades and dismisses them. Each
 * Check method compares its input with a remembered stage, band or flag; on a change that counts,
 * the message lays out its own text for the stored back-buffer size and goes to
 * CMessageBoard::Show, which makes it current and restarts the fades. Animate, Render and OnClick
 * work on the current message alone, so a newer message replaces an older one at once, with no
 * queue. Init comes first: it sets the size, the sprites and the starting stages.
 */
#include "aquarium/message_board.h"

#include <cmath>
#include <cstdlib>

#include "aquarium/message_texts.h"
#include "device/frame_clock.h"
#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

constexpr float kLineX = 190.0f;
constexpr DWORD kTextColor = 0xffffffff;
constexpr float kTextScale = 0.9f;

// Window of 370 x 100 at (135, 190); icons at (150, 225).
constexpr float kWindowX = 135.0f, kWindowY = 190.0f, kWindowWidth = 370.0f, kWindowHeight = 100.0f;
constexpr float kIconX = 150.0f, kIconY = 225.0f, kIconSize = 30.0f;

// y of the lines by line count: one line in the middle, two or three spread.
constexpr float kOneLine[1] = {228.0f};
constexpr float kTwoLines[2] = {217.0f, 242.0f};
constexpr float kThreeLines[3] = {203.0f, 228.0f, 253.0f};

// Any count other than 1 or 2 gets the three-line table, so a count above 3 would read past its
// end.
const float* LineYs(int count) { return count == 1 ? kOneLine : (count == 2 ? kTwoLines : kThreeLines); }

// The thresholds match those in CheckLevel. A tank taken over at 0.7 starts at stage 1, so its
// first message waits until the level reaches 1.0.
int LevelStage(float level) { return level < 0.5f ? 0 : (level < 1.0f ? 1 : 2); }

}  // namespace

// ---------------------------------------------------------------- messages

CBoardMessage::CBoardMessage(int iconIndex) : icon(iconIndex), text(kBoardMessageRoom) {}

void CBoardMessage::Show(float, float, int) {}

void CBoardMessage::Draw(IDirect3DDevice8* device) { text.Draw(device); }

void CBoardMessage::Rescale(float screenWidth, float screenHeight) { text.Rescale(screenWidth, screenHeight); }

void CBoardMessage::BuildLines(float screenWidth, float screenHeight, const WCHAR* const* lines, const float* ys,
                               int count) {
    D3DXVECTOR2 positions[3];
    for (int i = 0; i < count; ++i) positions[i] = D3DXVECTOR2(kLineX, ys[i]);
    text.Build(screenWidth, screenHeight, positions, lines, count, kTextColor, kTextScale);
}

void CWaterMessage::Show(float w, float h, int argument) {
    if (argument < 0 || argument > 2) return;
    const int n = g_waterMessageLineCounts[argument];
    BuildLines(w, h, g_waterMessageLines[argument], LineYs(n), n);
}

void CAlgaeMessage::Show(float w, float h, int argument) {
    if (argument < 0 || argument > 2) return;
    const int n = g_algaeMessageLineCounts[argument];
    BuildLines(w, h, g_algaeMessageLines[argument], LineYs(n), n);
}

void CTemperatureMessage::Show(float w, float h, int argument) {
    if (argument < 0 || argument > 1) return;
    BuildLines(w, h, g_temperatureMessageLines[argument], kTwoLines, 2);
}

void CNewSpeciesMessage::Show(float w, float h, int) {
    const WCHAR* line = g_newSpeciesMessageLine;
    BuildLines(w, h, &line, kOneLine, 1);
}

void CFeedMessage::Show(float w, float h, int) {
    const WCHAR* line = g_feedMessageLine;
    BuildLines(w, h, &line, kOneLine, 1);
}

CDeathMessage::CDeathMessage() : CBoardMessage(4) {
    lines[0][0] = 0;
    lines[1][0] = 0;
}

void CDeathMessage::Show(float w, float h, const WCHAR* first, const WCHAR* second) {
    const WCHAR* given[2] = {first, second};
    for (int j = 0; j < 2; ++j) {
        int i = 0;
        // A null pointer skips the copy, so i stays 0 and the line ends up empty. Otherwise i
        // stops at 31 at the latest, which leaves the last unit for the terminator.
        if (given[j])
            for (; i < kLineRoom - 1 && given[j][i]; ++i) lines[j][i] = given[j][i];
        lines[j][i] = 0;
    }
    const WCHAR* shown[2] = {lines[0], lines[1]};
    BuildLines(w, h, shown, kTwoLines, 2);
}

// ---------------------------------------------------------------- board

CMessageBoard::CMessageBoard()
    : current(nullptr), enabled(0), waterStage(0), algaeStage(0), temperatureBand(0), newSpeciesSeen(0) {
    size[0] = 640.0f;
    size[1] = 480.0f;
}

int CMessageBoard::Init(float w, float h, const SettingsRecord& settings, const TankRecord& tank) {
    outline.Build(w, h, kWindowWidth, kWindowHeight, kWindowX, kWindowY, 0.0f, 0xffffffff);
    const SpriteLayoutRecord fill = {0.0f, 0.0f, kWindowWidth, kWindowHeight, kWindowX, kWindowY, 0.0f, 0.0f, 0.0f};
    // Black at alpha 127: the fade's base alpha.
    window.Init(w, h, fill, 0x7f000000, 0.0f, 0);
    for (int i = 0; i < kBoardIconCount; ++i) {
        const sheet_layout::SheetRect r = sheet_layout::kMessageIcons[i];
        const SpriteLayoutRecord layout = {(float)r.x, (float)r.y, kIconSize, kIconSize, kIconX, kIconY,
                                           0.0f, 0.0f, 0.0f};
        icons[i].Init(w, h, layout, 0xffffffff, 0.0f, 0);
    }
    size[0] = w;
    size[1] = h;
    enabled = !settings.messageBoardOff && !settings.simulationPaused;
    SyncStages(tank);
    // Comes after the sprites are initialised, because Show resets their phase and starts the
    // fades anew.
    if (current) {
        current->Rescale(w, h);
        Show(current);
    }
    return 1;
}

void CMessageBoard::Reset(const SettingsRecord& settings, const TankRecord& tank) {
    enabled = !settings.messageBoardOff && !settings.simulationPaused;
    current = nullptr;
    SyncStages(tank);
}

// Gives stages 0 to 2 only, so a pending acknowledgement (stage 3) is dropped here.
void CMessageBoard::SyncStages(const TankRecord& tank) {
    algaeStage = LevelStage(tank.algae);
    waterStage = LevelStage(tank.cloudiness);
    newSpeciesSeen = tank.furtherSpecies;
}

// Null just clears the board. The text must already be laid out, as only the fades start here. A
// message becomes current even while the board is disabled.
void CMessageBoard::Show(CBoardMessage* message) {
    current = message;
    if (!message) return;
    const DWORD now = GetFrameTime();
    window.SetPhase(0.0f);
    window.FadeIn(now);
    if (message->icon >= 0 && message->icon < kBoardIconCount) {
        icons[message->icon].SetPhase(0.0f);
        icons[message->icon].FadeIn(now);
    }
}

// Window and icon get the same shifted time, so their fades stay in step. The frame's alpha
// follows the window's phase: 0.25 gives 127, 0.5 gives 255.
void CMessageBoard::Animate(DWORD now) {
    if (!current) return;
    window.Update(now + 100);
    if (current->icon >= 0 && current->icon < kBoardIconCount) icons[current->icon].Update(now + 100);
    // The frame reaches full alpha with the window at the middle of its fade.
    outline.SetAlpha((BYTE)((int)(window.GetPhase() * 255.0f * 2.0f) & 0xFF));
}

void CMessageBoard::Render(IDirect3DDevice8* device, IDirect3DTexture8* hudSheet) {
    if (!current || !enabled) return;
    device->SetTexture(0, nullptr);
    window.Draw(device);
    outline.Draw(device);
    device->SetTexture(0, hudSheet);
    if (current->icon >= 0 && current->icon < kBoardIconCount) icons[current->icon].Draw(device);
    // The text comes once the window stands.
    if (!window.IsFading()) current->Draw(device);
}

int CMessageBoard::OnClick(float x, float y, CSoundSet* sound) {
    if (!current || !enabled) return 0;
    const int hit = outline.HitTest(x, y);
    if (hit) {
        if (sound) sound->PlayEffect(SoundEffect::Window, 0);
        current = nullptr;
    }
    return hit;
}

// Below stage 3 the stage only climbs: a jump from 0.2 to 1.2 goes straight to 2, and a falling
// level leaves it alone. Stage 3 holds back every warning until the level is exactly 0.
void CMessageBoard::CheckLevel(float level, int* stage, CBoardMessage* message) {
    const int s = *stage;
    if (s < 3) {
        int n = 0;
        if (level >= 1.0f && s < 2)
            n = 2;
        else if (level >= 0.5f && s < 1)
            n = 1;
        if (n) {
            message->Show(size[0], size[1], n);
            *stage = n;
            Show(message);
        }
    } else if (level == 0.0f) {
        // A cleaning has cleared it completely: the messages may come again.
        *stage = 0;
    }
}

void CMessageBoard::CheckWater(float cloudiness) { CheckLevel(cloudiness, &waterStage, &waterMessage); }

void CMessageBoard::CheckAlgae(float algae) { CheckLevel(algae, &algaeStage, &algaeMessage); }

// Bands are two degrees wide and those under 3 are ignored: 31 gives d = 6, b = 3 and a rising
// message, 32 stays silent in band 3, 33 gives b = 4 and a new message. The band is kept when the
// temperature returns to normal, so a second rise to the same band stays silent until a fall has
// been reported.
void CMessageBoard::CheckTemperature(float temperature) {
    const float d = temperature - 25.0f;
    const int b = (int)std::trunc(d) / 2;
    if (std::abs(b) < 3) return;
    if (d > 0.0f && temperatureBand < b) {
        temperatureMessage.Show(size[0], size[1], 0);
        Show(&temperatureMessage);
        temperatureBand = b;
    }
    if (d < 0.0f && b < temperatureBand) {
        temperatureMessage.Show(size[0], size[1], 1);
        Show(&temperatureMessage);
        temperatureBand = b;
    }
}

void CMessageBoard::CheckNewSpecies(int flag) {
    // Fires once; newSpeciesSeen goes back to 0 only through SyncStages.
    if (flag && !newSpeciesSeen) {
        newSpeciesMessage.Show(size[0], size[1], 0);
        Show(&newSpeciesMessage);
        newSpeciesSeen = flag;
    }
}

// Algae wins a tie. Temperature takes over when its whole degrees away from 25, divided by 10,
// exceed the worse level. With c 0.2, a 0.1 and 28.5 degrees, 0.3 beats 0.2 and the cause is 2; at
// 26 degrees 0.1 does not, and as 0.2 is below 0.4 the cause becomes 4.
int DeathCause(float c, float a, float temperature) {
    int cause = a >= c ? 1 : 0;
    const float worst = a > c ? a : c;
    const int t = (int)std::trunc(temperature - 25.0f);
    const int k = std::abs(t);
    if ((float)k / 10.0f > worst) cause = t < 0 ? 3 : 2;
    if ((cause == 0 && c < 0.4f) || (cause == 1 && a < 0.4f)) cause = 4;
    return cause;
}

void CMessageBoard::ShowDeath(int species, const TankRecord& tank) {
    // The text tables are indexed unchecked below: ten species lines, and five cause lines for the
    // 0 to 4 that DeathCause returns.
    if (species < 0 || species > 9) return;  // the top shell never dies
    const int cause = DeathCause(tank.cloudiness, tank.algae, tank.waterTemperature);
    deathMessage.Show(size[0], size[1], g_deathSpeciesLines[species], g_deathCauseLines[cause]);
    Show(&deathMessage);
}

void CMessageBoard::AcknowledgeLevel(int* stage, CBoardMessage* message) {
    // A repeated acknowledgement is ignored until CheckLevel sees the level at 0 or SyncStages
    // recomputes the stage. If the stage went to 0 instead of 3, a level that is still high would
    // raise its warning again at the next check.
    if (*stage == 3) return;
    message->Show(size[0], size[1], 0);
    Show(message);
    *stage = 3;
}

void CMessageBoard::Acknowledge(int what) {
    if (what == 1)
        AcknowledgeLevel(&waterStage, &waterMessage);
    else if (what == 2)
        AcknowledgeLevel(&algaeStage, &algaeMessage);
}
