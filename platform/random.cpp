/*
 * Steps one shared 32-bit state per draw; from state 1, Random returns 41.
 */
#include "platform/random.h"

static DWORD g_randomState = 1;

void SeedRandom(DWORD seed) { g_randomState = seed; }

int Random() {
    g_randomState = g_randomState * 214013u + 2531011u;
    return (int)((g_randomState >> 16) & 0x7fff);
}
