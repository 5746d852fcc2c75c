// Decoding speed of the texture-pack format against zlib's inflate on the
// same bytes. Prints MB/s of decoded output for each and their ratio.
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/packed_file.h"

namespace {

// The fixed seed gives the same images on each run, so results can be compared between runs.
uint32_t g_seed = 12345;
// Linear congruential generator modulo 2^32. The low eight bits are dropped because they repeat
// after short periods, and callers use the result modulo small numbers.
uint32_t NextRandom() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

// Picture-like test data: 32-bit texels with smooth gradients, flat painted
// shapes, transparent margins and a little noise, as the interface sheets and
// the tank textures hold them.
std::vector<BYTE> MakeImages(int count, int size) {
    std::vector<BYTE> data;
    for (int image = 0; image < count; ++image) {
        // The centre can lie anywhere in the image, so the disc may be cut off at an edge.
        int cx = (int)(NextRandom() % size), cy = (int)(NextRandom() % size);
        // For size 256 the radius lies between 64 and 127. A size below 4 would make the modulo
        // divide by zero.
        int radius = size / 4 + (int)(NextRandom() % (size / 4));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                BYTE b = 0, g = 0, r = 0, a = 0;
                int dx = x - cx, dy = y - cy;
                if (dx * dx + dy * dy < radius * radius) {
                    b = (BYTE)(x * 255 / size);
                    g = (BYTE)(y * 255 / size);
                    // The six images used here get red values 128 to 208. The sum would wrap to 0
                    // at image 8.
                    r = (BYTE)(128 + image * 16);
                    // About one disc texel in eight gets noise in the two lowest bits of blue,
                    // enough to break up exact repeats.
                    if ((NextRandom() & 7) == 0) b ^= (BYTE)(NextRandom() & 3);
                    a = 255;
                } else if ((x / 32 + y / 32 + image) % 3 == 0) {
                    // Outside the disc, one in three 32-texel squares is painted flat, along
                    // diagonals that shift with each image. The others stay zero, which makes the
                    // transparent areas.
                    b = 40; g = 90; r = 200; a = 255;
                }
                data.push_back(b);
                data.push_back(g);
                data.push_back(r);
                data.push_back(a);
            }
        }
    }
    return data;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main() {
    const std::vector<BYTE> input = MakeImages(6, 256);
    const DWORD n = (DWORD)input.size();

    // Packed form.
    std::vector<BYTE> prefixed(PACKED_WINDOW + input.size(), 0);
    // The input follows PACKED_WINDOW zero bytes. The encoder gets the start of that prefix, but a
    // length that counts only the input.
    std::memcpy(prefixed.data() + PACKED_WINDOW, input.data(), input.size());
    // Room for nine bits per input byte, rounded up, plus one byte. The 1572864 input bytes need
    // 1769473 here.
    std::vector<BYTE> packed(((size_t)9 * n + 7) / 8 + 1, 0);
    DWORD packedLength = 0;
    auto t0 = std::chrono::steady_clock::now();
    EncodePacked(packed.data(), &packedLength, prefixed.data(), n);
    double packSeconds = Seconds(t0);

    // Deflate form of the same bytes.
    uLongf deflatedLength = compressBound(n);
    // deflatedLength holds the capacity before compress2 and the real compressed size after it.
    // The vector keeps its full capacity, so later calls must pass the length variable.
    std::vector<Bytef> deflated(deflatedLength);
    if (compress2(deflated.data(), &deflatedLength, input.data(), n, 6) != Z_OK) {
        std::printf("deflate failed\n");
        return 1;
    }

    std::vector<BYTE> packedOut((size_t)n + PACKED_WINDOW);
    std::vector<Bytef> inflatedOut(n);
    const int rounds = 40;

    // Each packed decode gets a zeroed buffer, as ReadPackedFile gives it.
    double packedSeconds = 0;
    for (int i = 0; i < rounds; ++i) {
        // Clearing happens before the clock is read, so only the decode itself is timed.
        std::memset(packedOut.data(), 0, packedOut.size());
        auto t = std::chrono::steady_clock::now();
        int ok = DecodePacked(packedOut.data(), n, packed.data(), packedLength);
        packedSeconds += Seconds(t);
        // Decoded data starts after the window, hence the offset. The comparison also stays
        // outside the timed part.
        if (!ok || std::memcmp(packedOut.data() + PACKED_WINDOW, input.data(), n) != 0) {
            std::printf("packed decode mismatch\n");
            return 1;
        }
    }
    double inflateSeconds = 0;
    for (int i = 0; i < rounds; ++i) {
        // uncompress replaces this capacity with the decoded size, so it is set again each round.
        uLongf outLength = n;
        auto t = std::chrono::steady_clock::now();
        int rc = uncompress(inflatedOut.data(), &outLength, deflated.data(), deflatedLength);
        inflateSeconds += Seconds(t);
        if (rc != Z_OK || outLength != n || std::memcmp(inflatedOut.data(), input.data(), n) != 0) {
            std::printf("inflate mismatch\n");
            return 1;
        }
    }

    // One round decodes 1.5 MB, so 40 rounds make 60 MB.
    double mb = (double)n * rounds / (1024.0 * 1024.0);
    double packedRate = mb / packedSeconds;
    double inflateRate = mb / inflateSeconds;
    std::printf("input %u bytes: packed %u bytes (%.1f s to pack), deflated %lu bytes\n", n,
                packedLength, packSeconds, (unsigned long)deflatedLength);
    std::printf("DecodePacked: %.1f MB/s\n", packedRate);
    std::printf("inflate:      %.1f MB/s\n", inflateRate);
    std::printf("ratio DecodePacked / inflate: %.2f\n", packedRate / inflateRate);
    return 0;
}
