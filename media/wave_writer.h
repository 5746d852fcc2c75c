// Writes 16-bit PCM wave files in the RIFF layout the sound set reads:
// "RIFF" "WAVE", a 16-byte "fmt " chunk, then the "data" chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// samples: frames × channels interleaved values. channels 1 or 2.
// False when the arguments are invalid or the file cannot be written.
bool WriteWaveFile(const char* path, const int16_t* samples, size_t frames, int channels, int rate);

// The same file as bytes in memory (out is replaced). False on invalid arguments.
bool BuildWaveBytes(const int16_t* samples, size_t frames, int channels, int rate,
                    std::vector<unsigned char>* out);
