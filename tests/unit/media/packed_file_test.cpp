// The packed file format: exact packer output, round trips, damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "media/packed_file.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks the packer, the encoder and the decoder against each other, against fixed bytes and
// against hand-made bad streams. A file is a 4-byte little-endian size N and a bit stream filled
// from the top bit down: flag 0 and 8 bits for a literal, or flag 1, a 15-bit window index and an
// 8-bit length for a match. The window is the 32767 bytes before the current position, so encoding
// and decoding buffers carry that many zero bytes in front of the data. Pack and Unpack go through
// files; other tests call the encoder and decoder directly.
typedef std::vector<BYTE> Bytes;

class PackedFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp_.Path().empty()); }
    std::string Path(const char* name) const { return temp_.Path() + name; }
    static void Write(const std::string& path, const Bytes& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    static Bytes Read(const std::string& path) {
        Bytes bytes;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return bytes;
        // An int keeps EOF apart from the byte 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back((BYTE)c);
        std::fclose(f);
        return bytes;
    }
    // Packs through the command's code path and returns the file's bytes.
    Bytes Pack(const Bytes& input) {
        Write(Path("in.bin"), input);
        EXPECT_EQ(PackFile(Path("out.dat").c_str(), Path("in.bin").c_str()), 1);
        return Read(Path("out.dat"));
    }
    // Reads a packed file; returns false when ReadPackedFile fails.
    bool Unpack(const Bytes& file, Bytes* out) {
        Write(Path("p.dat"), file);
        // The outputs start non-null and non-zero, so the checks below show that a failed read
        // resets them.
        BYTE* allocation = reinterpret_cast<BYTE*>(1);
        BYTE* data = reinterpret_cast<BYTE*>(1);
        DWORD size = 77;
        int ok = ReadPackedFile(Path("p.dat").c_str(), &allocation, &data, &size);
        if (!ok) {
            EXPECT_EQ(allocation, nullptr);
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0u);
            return false;
        }
        // data points past the zero window into the one allocation, so the caller must delete
        // allocation and not data.
        EXPECT_EQ(data, allocation + PACKED_WINDOW);
        out->assign(data, data + size);
        delete[] allocation;
        return true;
    }
    TempFolder temp_{"media2d_pack"};
};

Bytes Repeat(const Bytes& unit, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Builds token streams by hand for the damaged-file cases.
class BitWriter {
public:
    // Writes N low byte first, whether or not the tokens added later make that many bytes.
    explicit BitWriter(DWORD n) {
        for (int i = 0; i < 4; ++i) bytes_.push_back((BYTE)(n >> (8 * i)));
    }
    // Puts the top bit of value first and opens a new byte when the last one is full.
    // Literal(0x61) is the nine bits 0 0110 0001: the first byte becomes 0x30 and the final 1
    // lands in the top bit of the next.
    void Bits(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bit_ == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= (BYTE)(0x80 >> bit_);
            bit_ = (bit_ + 1) & 7;
        }
    }
    void Literal(BYTE b) { Bits(0, 1), Bits(b, 8); }
    // 24 bits in all, so a stream of matches alone takes three bytes for each.
    void Match(unsigned w, unsigned length) { Bits(1, 1), Bits(w, 15), Bits(length, 8); }
    Bytes bytes_;

private:
    int bit_ = 0;
};

TEST_F(PackedFileTest, PackerWritesTheExactBytes) {
    struct Case {
        const char* what;
        Bytes input;
        Bytes packed;
    } cases[] = {
        {"empty", {}, {0x00, 0x00, 0x00, 0x00}},
        {"three literals", {0x61, 0x62, 0x63}, {0x03, 0x00, 0x00, 0x00, 0x30, 0x98, 0x8C, 0x60}},
        {"zeros match the zero window",
         Bytes(10, 0),
         {0x0A, 0x00, 0x00, 0x00, 0x80, 0x00, 0x09, 0x00, 0x00}},
        {"a copy ending right before q is no candidate",
         {0x61, 0x62, 0x63, 0x64, 0x61, 0x62, 0x63, 0x64, 0x58},
         {0x09, 0x00, 0x00, 0x00, 0x30, 0x98, 0x8C, 0x66, 0x43, 0x09, 0x88, 0xC6, 0x64, 0x2C, 0x00}},
        {"first-occurrence shift",
         Repeat({0x78, 0x79, 0x7A}, 5),
         {0x0F, 0x00, 0x00, 0x00, 0x3C, 0x1E, 0x4F, 0x47, 0x83, 0xC9, 0xE8, 0xF0, 0x79, 0xFF, 0xF9,
          0x05, 0x3C, 0x9E, 0x80}},
    };
    // In the zeros case 0x80 0x00 0x09 is a match at index 0 of length 9, found in the zero window
    // before any output exists, and the tenth zero follows as a literal. In the case after it all
    // nine bytes are literals, 81 bits in 11 bytes, although the second abcd repeats the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pack(c.input), c.packed);
        Bytes back;
        ASSERT_TRUE(Unpack(c.packed, &back));
        EXPECT_EQ(back, c.input);
    }
}

TEST_F(PackedFileTest, HighByteValuesAreMatchedLikeOthers) {
    Bytes input = Repeat({0x80, 0xFF, 0x81, 0xFE, 0x90}, 20);
    Bytes packed = Pack(input);
    // All literals would take (9 x 100 + 7) / 8 = 113 bytes. Half of that, rounded down, plus the
    // size field is 60, which the file can only stay below by using matches.
    EXPECT_LT(packed.size(), 4 + (9 * input.size() + 7) / 8 / 2);
    Bytes back;
    ASSERT_TRUE(Unpack(packed, &back));
    EXPECT_EQ(back, input);
}

TEST_F(PackedFileTest, GeneratedDataRoundTrips) {
    unsigned seed = 7;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // Sizes around the window and the match bound; content from noise to runs.
    const DWORD sizes[] = {1, 4, 5, 255, 256, 257, 1000, 32766, 32767, 32768, 70000};
    int kind = 0;
    for (DWORD size : sizes) {
        Bytes input(size);
        for (DWORD i = 0; i < size; ++i) {
            // The kinds take turns over the sizes: noise, runs of 300 equal bytes, a 13-byte cycle
            // with noise in it, and zeros followed by a 3-byte cycle.
            switch (kind % 4) {
                case 0: input[i] = (BYTE)next(); break;
                case 1: input[i] = (BYTE)((i / 300) * 7); break;
                case 2: input[i] = (next() % 8 == 0) ? (BYTE)next() : (BYTE)(i % 13); break;
                default: input[i] = (BYTE)(i < size / 2 ? 0 : 0xFF - (i % 3)); break;
            }
        }
        ++kind;
        SCOPED_TRACE(size);
        Bytes prefixed(PACKED_WINDOW + size, 0);
        std::copy(input.begin(), input.end(), prefixed.begin() + PACKED_WINDOW);
        // Nine bits a byte is the cost when all tokens are literals, rounded up to whole bytes;
        // the encoder must not need more.
        Bytes stream(((size_t)9 * size + 7) / 8, 0);
        DWORD length = 0;
        EncodePacked(stream.data(), &length, prefixed.data(), size);
        ASSERT_LE(length, stream.size());
        Bytes buffer(PACKED_WINDOW + size, 0);
        ASSERT_EQ(DecodePacked(buffer.data(), size, stream.data(), length), 1);
        EXPECT_TRUE(std::equal(input.begin(), input.end(), buffer.begin() + PACKED_WINDOW));
    }
    // And once through the files.
    Bytes input(50000);
    for (DWORD i = 0; i < input.size(); ++i) input[i] = (BYTE)((next() % 4) ? i / 64 : next());
    Bytes back;
    ASSERT_TRUE(Unpack(Pack(input), &back));
    EXPECT_EQ(back, input);
}

// The encoder skips window searches that cannot succeed; its output must be
// that of the plain search loop, token for token.
Bytes ReferenceEncode(const Bytes& input) {
    Bytes prefixed(PACKED_WINDOW + input.size(), 0);
    std::copy(input.begin(), input.end(), prefixed.begin() + PACKED_WINDOW);
    const BYTE* data = prefixed.data() + PACKED_WINDOW;
    Bytes out(((size_t)9 * input.size() + 7) / 8, 0);
    size_t bit = 0;
    auto put = [&](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i, ++bit)
            if ((value >> i) & 1) out[bit >> 3] |= (BYTE)(0x80 >> (bit & 7));
    };
    // Each turn writes one token and moves q by one for a literal or by the match length.
    for (size_t q = 0; q < input.size();) {
        size_t remaining = input.size() - q;
        // A length of 256 would lose its top bit in the 8-bit field and read as 0, so a match has
        // to stay below this bound. With 10 zeros left the bound is 10 and the match is 9.
        int bound = remaining < 256 ? (int)remaining : 256;
        int index = 0;
        // The window slides along with q; at q = 0 it is the zero prefix alone.
        int length = FindMatchLength(data + q - PACKED_WINDOW, data + q, PACKED_WINDOW, bound, &index);
        if (length == 0) {
            // A byte value written in 9 bits has a zero on top, which is the literal's flag.
            put(data[q], 9);
            q += 1;
        } else {
            put(1, 1), put((unsigned)index, 15), put((unsigned)length, 8);
            q += (size_t)length;
        }
    }
    // Cuts the worst-case buffer to the bytes used, counting a partly filled last byte as whole.
    out.resize((bit + 7) / 8);
    return out;
}

TEST_F(PackedFileTest, EncoderMatchesThePlainSearch) {
    unsigned seed = 99;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int kind = 0; kind < 4; ++kind) {
        // These inputs are shorter than the 32767-byte window, so part of the zero prefix stays in
        // reach up to the last token.
        Bytes input(20000 + 1000 * kind);
        for (size_t i = 0; i < input.size(); ++i) {
            switch (kind) {
                case 0: input[i] = (BYTE)next(); break;
                case 1: input[i] = (next() % 16) ? (BYTE)((i * 4) % 251) : (BYTE)next(); break;
                case 2: input[i] = (BYTE)((i / 4) % 3 == 0 ? 0 : (next() & 0x3)); break;
                default: input[i] = (BYTE)(((i % 1024) < 512) ? 0 : (i % 5) * 40); break;
            }
        }
        SCOPED_TRACE(kind);
        Bytes prefixed(PACKED_WINDOW + input.size(), 0);
        std::copy(input.begin(), input.end(), prefixed.begin() + PACKED_WINDOW);
        Bytes stream(((size_t)9 * input.size() + 7) / 8, 0);
        DWORD length = 0;
        EncodePacked(stream.data(), &length, prefixed.data(), (DWORD)input.size());
        stream.resize(length);
        EXPECT_EQ(stream, ReferenceEncode(input));
    }
}

TEST_F(PackedFileTest, SearchWindowReportsPlaceOrZero) {
    // The fill value does not occur in the pattern, so the copy placed at 100 is the only match.
    Bytes window(PACKED_WINDOW + 8, 0x11);
    BYTE* q = window.data() + PACKED_WINDOW;
    const BYTE pattern[] = {1, 2, 3, 4};
    std::copy(pattern, pattern + 4, q);
    std::copy(pattern, pattern + 4, window.begin() + 100);
    int index = 0;
    EXPECT_EQ(SearchWindow(window.data(), q, PACKED_WINDOW, 4, &index), 4);
    EXPECT_EQ(index, 100);
    // index is input as well as output: the search starts there. From 101 the copy at 100 is
    // already behind, and a miss sets index to 0.
    index = 101;
    EXPECT_EQ(SearchWindow(window.data(), q, PACKED_WINDOW, 4, &index), 0);
    EXPECT_EQ(index, 0);
    index = 5;
    // With a bound of 4, even the four equal bytes at 100 give no match.
    EXPECT_EQ(FindMatchLength(window.data(), q, PACKED_WINDOW, 4, &index), 0);
}

TEST_F(PackedFileTest, DamagedFilesFailCleanly) {
    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"no bytes", {}});
    cases.push_back({"three bytes", {0x01, 0x00, 0x00}});
    {
        BitWriter w(3);  // two literals for three bytes
        w.Literal(1), w.Literal(2);
        cases.push_back({"stream ends before N", w.bytes_});
    }
    {
        BitWriter w(4);
        w.Literal(1), w.Match(32767 - 1, 5);  // 1 + 5 > 4
        cases.push_back({"match past N", w.bytes_});
    }
    {
        BitWriter w(8);
        w.Literal(1), w.Match(32767, 2);  // source reaches the current position
        cases.push_back({"W + L over 32767", w.bytes_});
    }
    {
        BitWriter w(8);
        w.Match(0, 0);
        w.Match(0, 0);
        cases.push_back({"L = 0", w.bytes_});
    }
    {
        // A 3-byte match makes at most 255 bytes, or 85 for each stream byte; 85 x 3 + 1 = 256 is
        // one too many.
        BitWriter w(85 * 3 + 1);  // one 24-bit token cannot make 256 bytes
        w.Match(0, 255);
        cases.push_back({"N beyond what the stream can make", w.bytes_});
    }
    cases.push_back({"huge N, empty stream", {0xFF, 0xFF, 0xFF, 0xFF}});
    {
        // A well-formed stream of 790 KB that makes 64 MB of zeros and more:
        // past what any pack may decode to.
        const DWORD tokens = 263200;
        // 263200 x 255 = 67116000 bytes, just above 64 MB (67108864). N agrees with the tokens, so
        // the refusal has to come from a size limit.
        BitWriter w(255 * tokens);
        for (DWORD i = 0; i < tokens; ++i) w.Match(0, 255);
        cases.push_back({"N past the largest pack", w.bytes_});
    }
    {
        BitWriter w(2);
        w.Literal(1);
        w.Bits(0, 1);  // the second literal has only its flag and 7 bits
        Bytes b = w.bytes_;
        cases.push_back({"token cut at the end", b});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_FALSE(Unpack(c.file, &out));
    }

    // A well-formed match into the zero window with W + L = 32767 reads back.
    BitWriter w(6);
    // After the literal the position is 1, and index 32762 is five bytes back, at -4. The copy
    // takes four zeros from the window and then the 9 just written.
    w.Literal(9), w.Match(32767 - 5, 5);
    Bytes out;
    ASSERT_TRUE(Unpack(w.bytes_, &out));
    EXPECT_EQ(out, (Bytes{9, 0, 0, 0, 0, 9}));
}

TEST_F(PackedFileTest, RandomStreamsStayInsideTheBuffer) {
    // Garbage streams either decode to exactly N bytes or fail; under the
    // sanitizers any read or write outside the buffers would stop the test.
    unsigned seed = 2024;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    int decoded = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes stream(1 + next() % 64);
        for (BYTE& b : stream) b = (BYTE)next();
        // N stays within 85 bytes per stream byte, the most that matches can make, so a check of N
        // against the stream size does not refuse these streams.
        DWORD n = next() % (85 * (DWORD)stream.size() + 1);
        Bytes buffer(PACKED_WINDOW + n, 0);
        decoded += DecodePacked(buffer.data(), n, stream.data(), (DWORD)stream.size());
    }
    // At least one garbage stream has to be refused.
    EXPECT_LT(decoded, 300);
}

TEST_F(PackedFileTest, MissingOrUnwritableFilesFail) {
    BYTE* allocation = nullptr;
    BYTE* data = nullptr;
    DWORD size = 0;
    EXPECT_EQ(ReadPackedFile(Path("missing.dat").c_str(), &allocation, &data, &size), 0);
    EXPECT_EQ(PackFile(Path("out.dat").c_str(), Path("missing.bin").c_str()), 0);
    Write(Path("in.bin"), {1, 2, 3});
    EXPECT_EQ(PackFile(Path("no_such_folder/out.dat").c_str(), Path("in.bin").c_str()), 0);
    if (geteuid() != 0) {  // root writes read-only files anyway
        Write(Path("ro.dat"), {0});
        chmod(Path("ro.dat").c_str(), 0444);
        EXPECT_EQ(PackFile(Path("ro.dat").c_str(), Path("in.bin").c_str()), 0);
    }
}

}  // namespace
