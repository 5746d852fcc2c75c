// The keeper's message board of the tank view: one message at a time in a
// translucent window in the middle of the screen, with an icon and one to
// three lines of text. The simulation step feeds it the tank's levels every
// frame; the rules that turn levels into messages live here.
#pragma once

#include "app/records.h"
#include "media/glyph_text.h"
#include "media/sprite.h"
#include "ui/rect_outline.h"

class CSoundSet;

constexpr int kBoardMessageRoom = 300;
constexpr int kBoardIconCount = 5;

// One kind of message: an icon and the text it lays out for an argument.
class CBoardMessage {
public:
    explicit CBoardMessage(int iconIndex);
    virtual ~CBoardMessage() = default;
    CBoardMessage(const CBoardMessage&) = delete;
    CBoardMessage& operator=(const CBoardMessage&) = delete;

    // Lays out the lines for the back-buffer size; the base lays out nothing.
    virtual void Show(float screenWidth, float screenHeight, int argument);
    void Draw(IDirect3DDevice8* device);
    void Rescale(float screenWidth, float screenHeight);

    int icon;
    CGlyphText text;

protected:
    // Lines at x 190 and the given y (640x480 units), white, scale 0.9.
    void BuildLines(float screenWidth, float screenHeight, const WCHAR* const* lines, const float* ys, int count);
};

// 0 water changed, 1 getting cloudy, 2 change the water.
class CWaterMessage : public CBoardMessage {
public:
    CWaterMessage() : CBoardMessage(1) {}
    void Show(float screenWidth, float screenHeight, int argument) override;
};

// 0 algae removed, 1 algae growing, 2 remove the algae.
class CAlgaeMessage : public CBoardMessage {
public:
    CAlgaeMessage() : CBoardMessage(2) {}
    void Show(float screenWidth, float screenHeight, int argument) override;
};

// 0 rising, 1 falling.
class CTemperatureMessage : public CBoardMessage {
public:
    CTemperatureMessage() : CBoardMessage(3) {}
    void Show(float screenWidth, float screenHeight, int argument) override;
};

// A further species has become available; the argument is ignored.
class CNewSpeciesMessage : public CBoardMessage {
public:
    CNewSpeciesMessage() : CBoardMessage(4) {}
    void Show(float screenWidth, float screenHeight, int argument) override;
};

// Feed the fish; no rule raises it.
class CFeedMessage : public CBoardMessage {
public:
    CFeedMessage() : CBoardMessage(0) {}
    void Show(float screenWidth, float screenHeight, int argument) override;
};

// Who died and why: two given lines.
class CDeathMessage : public CBoardMessage {
public:
    static constexpr int kLineRoom = 32;  // UTF-16 units, terminator included

    CDeathMessage();
    using CBoardMessage::Show;
    // Copies the lines (cut to 31 units) and lays them out.
    void Show(float screenWidth, float screenHeight, const WCHAR* first, const WCHAR* second);

    WCHAR lines[2][kLineRoom];
};

class CMessageBoard {
public:
    CMessageBoard();

    // Lays out the window for the back-buffer size, takes the enabled flag
    // from the settings and the stages from the tank. A message still current
    // (a second Init after a device reset) is rescaled and shown again.
    int Init(float screenWidth, float screenHeight, const SettingsRecord& settings, const TankRecord& tank);
    // Enabled from the settings, no current message, stages from the tank.
    void Reset(const SettingsRecord& settings, const TankRecord& tank);
    // Water and algae stages from the levels, the new-species flag as seen;
    // the temperature band stays.
    void SyncStages(const TankRecord& tank);
    // Makes the message current and restarts the window's and icon's fade.
    void Show(CBoardMessage* message);
    void Animate(DWORD now);
    // Nothing without a current message or while disabled.
    void Render(IDirect3DDevice8* device, IDirect3DTexture8* hudSheet);
    // A click inside the window (frame included) dismisses the message with
    // the Window sound. Returns the hit.
    int OnClick(float x, float y, CSoundSet* sound);

    void CheckWater(float cloudiness);
    void CheckAlgae(float algae);
    void CheckTemperature(float temperature);
    void CheckNewSpecies(int flag);
    // species 0 ... 9; the cause is read from the tank's levels.
    void ShowDeath(int species, const TankRecord& tank);
    // 1 water changed, 2 algae removed.
    void Acknowledge(int what);

    CBoardMessage* GetCurrent() const { return current; }
    int IsEnabled() const { return enabled; }

    CRectOutline outline;
    CFadeSprite window;
    CFadeSprite icons[kBoardIconCount];
    CBoardMessage* current;
    CAlgaeMessage algaeMessage;
    CWaterMessage waterMessage;
    CFeedMessage feedMessage;
    CTemperatureMessage temperatureMessage;
    CDeathMessage deathMessage;
    CNewSpeciesMessage newSpeciesMessage;
    int enabled;
    float size[2];  // back-buffer size
    int waterStage;  // 0, 1, 2, or 3 while a water change has not yet cleared the water
    int algaeStage;
    int temperatureBand;
    int newSpeciesSeen;

private:
    // The shared rule of water and algae.
    void CheckLevel(float level, int* stage, CBoardMessage* message);
    void AcknowledgeLevel(int* stage, CBoardMessage* message);
};

// Cause of a death from the tank's levels: 0 cloudy water, 1 algae, 2 too
// hot, 3 too cold, 4 lack of food.
int DeathCause(float cloudiness, float algae, float temperature);
