// The packed file format of the texture packs: a byte-oriented LZ scheme with
// a 32767-byte window that starts out as zeros.
//
// File: u32 N (decoded size, little-endian), then a bit stream read most
// significant bit first. Each token starts with a flag bit:
//   0 + 8 bits byte            literal
//   1 + 15 bits W + 8 bits L   copy L bytes from output position P - 32767 + W
// where P is the number of bytes produced so far; positions below 0 read as
// zero. The last byte is padded with zero bits.
#pragma once

#include "platform/win32_types.h"

// Window size: a window index k names the byte PACKED_WINDOW - k positions back.
#define PACKED_WINDOW 32767

// Reads and decodes a packed file. On success *allocation receives one block
// of N + PACKED_WINDOW bytes (free it with delete[]), *data the first decoded
// byte (allocation + PACKED_WINDOW) and *size N. Returns 0 when the file cannot
// be read, is damaged or decodes to more than 64 MB, reporting why on stderr;
// the outputs are then null and 0.
int ReadPackedFile(const char* path, BYTE** allocation, BYTE** data, DWORD* size);

// Decodes `stream` into `buffer`, which holds N + PACKED_WINDOW zero bytes; the
// output starts at buffer + PACKED_WINDOW. Returns 1 when exactly N bytes were
// produced, 0 when the stream is damaged (it ends early, a match would run past
// N, reaches into the current position, or has length 0). Never reads beyond
// the stream nor writes outside the buffer.
int DecodePacked(BYTE* buffer, DWORD size, const BYTE* stream, DWORD streamLength);

// Packs the file at `source` into `destination` (created or replaced).
// Returns 1, or 0 when the source cannot be read or the destination written.
int PackFile(const char* destination, const char* source);

// Encodes `inputLength` bytes that start at input + PACKED_WINDOW (the bytes
// before them are the zero window) into the zero-filled `output`, which must
// hold (9 * inputLength + 7) / 8 bytes. *outputLength receives the number of
// bytes that hold token bits.
void EncodePacked(BYTE* output, DWORD* outputLength, const BYTE* input, DWORD inputLength);

// Longest match (4 to bound - 1 bytes) of the bytes at `current` in the window
// that starts at `window` (= current - windowLength). Returns the length and
// stores its window index, or 0 when not even 4 bytes match.
int FindMatchLength(const BYTE* window, const BYTE* current, int windowLength, int bound,
                    int* windowIndex);

// Searches the window from *windowIndex on for the n bytes at `current`.
// Returns n and moves *windowIndex to the place found, or 0 with *windowIndex 0.
int SearchWindow(const BYTE* window, const BYTE* current, int windowLength, int n,
                 int* windowIndex);
