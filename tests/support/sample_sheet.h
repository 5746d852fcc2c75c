// The pictures of the generated data folder as plain texels, for tests that
// look at what the sample media paint (digit shapes, caption contrast).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SampleImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first

    uint32_t At(int x, int y) const { return argb[(size_t)y * width + x]; }
    int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
};

// Reads image `name` (an uncompressed 32-bit DDS) out of the texture pack
// `pack` of the built data folder ("periphery", "aqua", ...). Returns false
// when the pack or the image is missing or damaged.
bool LoadSampleImage(const std::string& pack, const std::string& name, SampleImage* out);
