// Wave files for the sound tests: RIFF images built chunk by chunk (sizes may
// lie on purpose).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

typedef std::vector<unsigned char> Bytes;

// A chunk: 4-character id, size field (the real size unless `claimed` is
// given), the bytes, and a pad byte when the real size is odd.
Bytes Chunk(const char* id, const Bytes& body, int64_t claimed = -1);
// "RIFF" <size> <form> followed by the chunks.
Bytes Riff(const char* form, const Bytes& chunks, int64_t claimed = -1);
// The 16 bytes of a PCM "fmt " record.
Bytes PcmFormat(int channels, int rate, int bits);
Bytes Concat(const std::vector<Bytes>& parts);
// Little-endian 16-bit samples.
Bytes Samples16(const std::vector<int16_t>& samples);
// Samples 1, 2, 3 ... count: a sounding buffer's output tells its position.
std::vector<int16_t> Ramp(size_t count);

}  // namespace soundtest
