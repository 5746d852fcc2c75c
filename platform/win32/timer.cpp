// winmm timer: a monotonic millisecond clock that wraps at 2^32.
#include <time.h>

#include "platform/win32.h"

// Cuts monotonic time to 32-bit milliseconds: 2 s and 345678901 ns give 2345. Setting the wall
// clock does not disturb it, and unsigned subtraction keeps intervals right across one wrap. The
// period calls only reject zero and change no resolution.
DWORD timeGetTime(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                            static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    return static_cast<DWORD>(ms);
}

DWORD GetTickCount(void) { return timeGetTime(); }

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

MMRESULT timeEndPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }
