// Texture packs: the table and the images, packed in the PackedFile format
// with a hash-chain encoder (the format's reference packer is far too slow for
// megabytes), and decoded back through the program's own decoder to compare.
#include "tools/make_sample_data/gen.h"

#include "media/packed_file.h"

namespace gen {

namespace {

// Collects bits, highest first, into whole bytes. Fewer than eight bits wait in acc between calls,
// so Flush must follow the last Put or the tail is lost.
struct BitWriter {
    Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    void Put(uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            acc = (acc << 1) | ((v >> i) & 1);
            if (++bits == 8) {
                out.push_back(uint8_t(acc));
                acc = 0;
                bits = 0;
            }
        }
    }
    // Pads a partial byte with zero bits on the right: pending 101 becomes 10100000. Adds nothing
    // when the stream already ends on a byte.
    void Flush() {
        if (bits) out.push_back(uint8_t(acc << (8 - bits)));
        acc = 0;
        bits = 0;
    }
};

// Also the largest value 15 bits can hold, so an offset inside the window fits its field.
const int kWindow = 32767;
const int kHashBits = 16;
const int kChainDepth = 40;

// Reads four bytes, so the caller checks that they exist. Different bytes can share a hash, which
// is why the encoder still compares them.
uint32_t Hash4(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return (v * 2654435761u) >> (32 - kHashBits);
}

} // namespace

// Greedy encoder: a 32-bit unpacked size, then items of either a 1 bit, 15-bit offset and 8-bit
// length, or a 0 bit and a literal byte.
Bytes PackEncode(const Bytes& input) {
    const size_t n = input.size();
    std::vector<uint8_t> buf(kWindow + n, 0);
    std::copy(input.begin(), input.end(), buf.begin() + kWindow);
    // head holds the newest position for each hash and prev links it to the next older one; -1
    // ends a chain.
    std::vector<int32_t> head(size_t(1) << kHashBits, -1), prev(buf.size(), -1);
    auto insert = [&](size_t p) {
        if (p + 4 > buf.size()) return;
        uint32_t h = Hash4(&buf[p]);
        prev[p] = head[h];
        head[h] = int32_t(p);
    };
    // The zero window: only its last part can ever be a source.
    for (size_t p = kWindow - 600; p < kWindow; ++p) insert(p);
    BitWriter w;
    size_t i = 0;
    size_t inserted = kWindow; // next buffer position to insert
    while (i < n) {
        size_t p = kWindow + i;
        while (inserted + 1 < p) insert(inserted++); // sources end at least one byte before p
        size_t remaining = n - i;
        int bestLen = 0;
        size_t bestPos = 0;
        if (remaining >= 5 && p + 4 <= buf.size()) {
            int depth = 0;
            // Leaves at least one byte after a match, so the last item is a literal.
            size_t maxLen = std::min<size_t>(255, remaining - 1);
            for (int32_t j = head[Hash4(&buf[p])]; j >= 0 && depth < kChainDepth; j = prev[j], ++depth) {
                size_t jj = size_t(j);
                if (jj + kWindow < p) break; // W would be negative: older entries are older still
                if (jj + 4 > p - 1) continue;
                // The source must stop before p - 1 and so never overlaps the bytes being written:
                // with p 10 past jj, at most 9 bytes match.
                size_t lim = std::min(maxLen, p - 1 - jj);
                size_t l = 0;
                while (l < lim && buf[jj + l] == buf[p + l]) ++l;
                // Chains run from newest to oldest, so among equal lengths the nearest source is
                // kept.
                if (int(l) > bestLen) {
                    bestLen = int(l);
                    bestPos = jj;
                    if (l == maxLen) break;
                }
            }
        }
        if (bestLen >= 4) {
            // The offset counts from the start of the sliding window, not back from p: at i = 100,
            // a source at 32800 gives 32800 - 100 = 32700.
            uint32_t W = uint32_t(bestPos - (p - kWindow));
            w.Put(1, 1);
            w.Put(W, 15);
            w.Put(uint32_t(bestLen), 8);
            i += size_t(bestLen);
        } else {
            w.Put(0, 1);
            w.Put(buf[p], 8);
            i += 1;
        }
    }
    while (inserted < kWindow + n) insert(inserted++);
    w.Flush();
    Bytes out;
    PutU32(out, uint32_t(n));
    out.insert(out.end(), w.out.begin(), w.out.end());
    return out;
}

bool PackDecode(const Bytes& packed, Bytes& out) {
    if (packed.size() < 4) return false;
    DWORD n = GetU32(packed, 0);
    // The decoder's output follows a zeroed window, which is cut off again below; n counts only
    // the unpacked bytes.
    std::vector<BYTE> buf(size_t(n) + PACKED_WINDOW, 0);
    if (!DecodePacked(buf.data(), n, packed.data() + 4, DWORD(packed.size() - 4))) return false;
    out.assign(buf.begin() + PACKED_WINDOW, buf.end());
    return true;
}

void MakePacks(Output& out) {
    for (const auto& [path, images] : out.packs) {
        Bytes table, data;
        PutU32(table, uint32_t(images.size()));
        for (const auto& [name, bytes] : images) { // std::map: sorted by name
            GEN_CHECK(name.size() < 32, "texture name too long: " + name);
            int w = 0, h = 0;
            GEN_CHECK(DecodeDdsForCheck(bytes, w, h), "a pack image does not decode: " + name);
            PutChars(table, name, 128);
            PutU32(table, uint32_t(bytes.size()));
            // Offsets count from the start of the image data, not of the pack: after a first image
            // of 1000 bytes, the second gets 1000. Must be taken before the bytes are appended.
            PutU32(table, uint32_t(data.size()));
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        Bytes contents = table;
        contents.insert(contents.end(), data.begin(), data.end());
        Bytes packed = PackEncode(contents);
        Bytes back;
        GEN_CHECK(PackDecode(packed, back) && back == contents, path + ": the pack does not decode to its contents");
        out.Add(path, packed);
    }
}

} // namespace gen
