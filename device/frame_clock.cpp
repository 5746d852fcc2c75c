/*
 * Samples the system timer once per tick and keeps the result, so that the free functions at the
 * end can hand out one shared time through the global instance. InitFrameClock comes first, then
 * one TickFrameClock per frame.
 */
#include "device/frame_clock.h"

#include "platform/win32.h"

CFrameClock g_frameClock;

CFrameClock::CFrameClock() {}

CFrameClock::~CFrameClock() { EndTimerPeriod(); }

DWORD CFrameClock::Init() {
    // The finest timer period also makes the frame loop's Sleep precise.
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) timeBeginPeriod(caps.wPeriodMin);
    delta = 0;
    speed = 1.0f;
    return Tick();
}

void CFrameClock::EndTimerPeriod() { timeEndPeriod(1); }

DWORD CFrameClock::ReadMilliseconds() { return timeGetTime(); }

DWORD CFrameClock::Tick() {
    DWORD t = ReadMilliseconds();
    // This must precede the update of now, which still holds the previous tick. From 0xFFFFFFF0 to
    // 0x10 the difference is 32.
    delta = t - now;
    now = t;
    return now;
}

void CFrameClock::SetSpeed(float value) { speed = value; }
float CFrameClock::GetSpeed() const { return speed; }
DWORD CFrameClock::GetDelta() const { return delta; }

void InitFrameClock() { g_frameClock.Init(); }
void TickFrameClock() { g_frameClock.Tick(); }
DWORD GetFrameTime() { return g_frameClock.now; }
DWORD GetFrameDelta() { return g_frameClock.delta; }
// The factor is only stored; GetFrameDelta still returns unscaled milliseconds.
void SetTimeScale(float value) { g_frameClock.SetSpeed(value); }
float GetTimeScale() { return g_frameClock.GetSpeed(); }
