// The program's one random source: state = state * 214013 + 2531011 (mod 2^32),
// value = bits 16 to 30 of the new state, 0 to 32767. One state for all callers,
// seeded from the millisecond timer at start-up.
#pragma once

#include "platform/win32_types.h"

#define RANDOM_MAX 32767

void SeedRandom(DWORD seed);
int Random();
