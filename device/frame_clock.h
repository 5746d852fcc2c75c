// The millisecond clock the whole system reads once per frame, and its one
// global instance. Every reader during one frame sees the same time.
#pragma once

#include "platform/win32_types.h"

class CFrameClock {
public:
    // Sets nothing: the global starts zeroed.
    CFrameClock();
    ~CFrameClock();

    DWORD Init();
    void EndTimerPeriod();
    DWORD ReadMilliseconds();
    DWORD Tick();
    void SetSpeed(float value);
    float GetSpeed() const;
    DWORD GetDelta() const;

    DWORD now;    // time of the last tick
    DWORD delta;  // ms between the last two ticks (unsigned, so a timer wrap is harmless)
    float speed;  // factor for simulated time
};

extern CFrameClock g_frameClock;

void InitFrameClock();
void TickFrameClock();
DWORD GetFrameTime();
DWORD GetFrameDelta();
void SetTimeScale(float value);
float GetTimeScale();
