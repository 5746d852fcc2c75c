/*
 * Turns interleaved 16-bit samples into a complete wave image, a 44-byte header followed by the
 * sample data, and can store it on disk. WriteWaveFile gets the finished bytes from BuildWaveBytes
 * before it opens the path, so rejected arguments leave an existing file untouched. The Put
 * helpers append low bytes first, whatever the host's byte order.
 */
#include "media/wave_writer.h"

#include <cstdio>

namespace {

void PutLE16(std::vector<unsigned char>* out, unsigned v) {
    out->push_back(static_cast<unsigned char>(v & 0xff));
    out->push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void PutLE32(std::vector<unsigned char>* out, uint32_t v) {
    PutLE16(out, v & 0xffff);
    PutLE16(out, v >> 16);
}

void PutTag(std::vector<unsigned char>* out, const char* tag) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

bool BuildWaveBytes(const int16_t* samples, size_t frames, int channels, int rate,
                    std::vector<unsigned char>* out) {
    if (!out || (!samples && frames > 0) || (channels != 1 && channels != 2) || rate <= 0) return false;
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    // The RIFF size field must hold the whole file less 8 bytes.
    if (frames > (0xFFFFFFFFu - 44) / blockAlign) return false;
    // Cannot wrap after the check above: stereo allows 1073741812 frames, which gives 4294967248
    // bytes, and adding 36 still fits in 32 bits.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * blockAlign;

    out->clear();
    out->reserve(44 + static_cast<size_t>(dataBytes));
    PutTag(out, "RIFF");
    // 44 header bytes less the 8 of the tag and this field, so one stereo frame writes 40.
    PutLE32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE32(out, 16);
    PutLE16(out, 1);  // PCM
    PutLE16(out, static_cast<unsigned>(channels));
    PutLE32(out, static_cast<uint32_t>(rate));
    PutLE32(out, static_cast<uint32_t>(rate) * blockAlign);
    PutLE16(out, blockAlign);
    PutLE16(out, 16);
    PutTag(out, "data");
    PutLE32(out, dataBytes);
    const size_t count = frames * static_cast<size_t>(channels);
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
    for (size_t i = 0; i < count; ++i) PutLE16(out, static_cast<uint16_t>(samples[i]));
    return true;
}

bool WriteWaveFile(const char* path, const int16_t* samples, size_t frames, int channels, int rate) {
    if (!path) return false;
    std::vector<unsigned char> bytes;
    if (!BuildWaveBytes(samples, frames, channels, rate, &bytes)) return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes buffered data, so a full disk may show up only here; it runs even after a
    // short write.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
