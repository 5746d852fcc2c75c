/*
 * Finds one named picture in a packed texture file and turns its DDS texels into 0xAARRGGBB
 * values. Sizes and offsets read from the file are checked before the bytes they point to are
 * used, and the output is filled only after the checks pass.
 */
#include "tests/support/sample_sheet.h"

#include <cstring>

#include "media/packed_file.h"

namespace {

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Pack table entries: a 128-byte name, the size and the offset after the table.
constexpr size_t kEntrySize = 136, kNameSize = 128;
// The 4-byte "DDS " mark plus the 124-byte header.
constexpr size_t kDdsHeader = 128;

}  // namespace

bool LoadSampleImage(const std::string& pack, const std::string& name, SampleImage* out) {
    std::string path = std::string(KAIROMI_DATA_DIR) + pack + "/" + pack + ".dat";
    BYTE *allocation = nullptr, *data = nullptr;
    DWORD size = 0;
    if (!ReadPackedFile(path.c_str(), &allocation, &data, &size)) return false;
    // Copied so that the allocation can be freed before the many early returns.
    std::vector<unsigned char> b(data, data + size);
    delete[] allocation;
    if (b.size() < 4) return false;
    const uint64_t count = U32(b.data());
    // Worked out in 64 bits so that a huge count cannot wrap. Three entries put the images at 4 +
    // 3 * 136 = 412.
    const uint64_t base = 4 + kEntrySize * count;
    if (base > b.size()) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* e = b.data() + 4 + kEntrySize * i;
        // A name that fills its field has no terminator, so the comparison below would read past
        // it.
        if (strnlen(reinterpret_cast<const char*>(e), kNameSize) == kNameSize) return false;
        if (name != reinterpret_cast<const char*>(e)) continue;
        const uint64_t length = U32(e + kNameSize), offset = base + U32(e + kNameSize + 4);
        if (offset + length > b.size() || length < kDdsHeader) return false;
        const unsigned char* dds = b.data() + offset;
        if (std::memcmp(dds, "DDS ", 4) != 0) return false;
        // DDS stores the height before the width.
        const uint64_t h = U32(dds + 12), w = U32(dds + 16);
        // A 64 x 64 picture needs 128 + 16384 bytes; extra bytes are allowed.
        if (w == 0 || h == 0 || kDdsHeader + w * h * 4 > length) return false;
        out->width = int(w);
        out->height = int(h);
        out->argb.resize(size_t(w * h));
        for (size_t k = 0; k < out->argb.size(); ++k) {
            const unsigned char* t = dds + kDdsHeader + 4 * k;  // B, G, R, A
            out->argb[k] = uint32_t(t[3]) << 24 | uint32_t(t[2]) << 16 | uint32_t(t[1]) << 8 | t[0];
        }
        return true;
    }
    return false;
}
