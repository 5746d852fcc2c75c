/*
 * Builds wave file images in memory as plain byte vectors. Format records and samples become chunk
 * bodies, chunks are joined end to end, and the result is wrapped in a RIFF header; sizes are
 * written little-endian.
 */
#include "tests/support/sound_test_files.h"

namespace soundtest {

namespace {

void Put32(Bytes* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

Bytes Chunk(const char* id, const Bytes& body, int64_t claimed) {
    Bytes out(id, id + 4);
    // A negative claim means the real size, so a claim of 0 is written as 0. The pad byte is never
    // counted: a 3-byte body writes size 3 and takes 12 bytes in all.
    Put32(&out, static_cast<uint32_t>(claimed >= 0 ? claimed : static_cast<int64_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
    return out;
}

Bytes Riff(const char* form, const Bytes& chunks, int64_t claimed) {
    Bytes out = {'R', 'I', 'F', 'F'};
    // The 4 extra bytes are the form id, which RIFF counts in its size.
    Put32(&out, static_cast<uint32_t>(claimed >= 0 ? claimed : static_cast<int64_t>(chunks.size() + 4)));
    out.insert(out.end(), form, form + 4);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

Bytes PcmFormat(int channels, int rate, int bits) {
    // Bytes per sample frame: 2 channels of 16 bits give 4, so 22050 Hz gives 88200 bytes per
    // second.
    const int align = channels * bits / 8;
    Bytes out = {1, 0, static_cast<unsigned char>(channels), 0};
    Put32(&out, static_cast<uint32_t>(rate));
    Put32(&out, static_cast<uint32_t>(rate * align));
    out.push_back(static_cast<unsigned char>(align));
    out.push_back(0);
    out.push_back(static_cast<unsigned char>(bits));
    out.push_back(0);
    return out;
}

Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Samples16(const std::vector<int16_t>& samples) {
    Bytes out;
    for (int16_t s : samples) {
        out.push_back(static_cast<unsigned char>(static_cast<uint16_t>(s) & 0xff));
        out.push_back(static_cast<unsigned char>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}

std::vector<int16_t> Ramp(size_t count) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(i + 1);
    return out;
}

}  // namespace soundtest
