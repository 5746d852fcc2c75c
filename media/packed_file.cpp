#include "media/packed_file.h"

#include <cstring>
#include <new>

#include "media/load_report.h"
#include "platform/win32.h"

namespace {

// Largest decoded size accepted: several times the largest pack the program
// ships (about 7 MB), so a small file cannot demand a huge allocation.
constexpr DWORD kMaxPackedSize = 64u << 20;

inline uint64_t LoadBigEndian64(const BYTE* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// Copies a match as one block move. The source ends at or before the
// destination, so loading 16 bytes before storing them never reads what this
// copy writes; the tail beyond `length` is overwritten by later tokens.
inline void CopyMatch(BYTE* dst, const BYTE* src, unsigned length, bool roomForOvershoot) {
    if (roomForOvershoot) {
        unsigned done = 0;
        do {
            BYTE chunk[16];
            std::memcpy(chunk, src + done, 16);
            std::memcpy(dst + done, chunk, 16);
            done += 16;
        } while (done < length);
    } else {
        std::memmove(dst, src, length);
    }
}

// Reads the whole file at `path`. Returns 0 when it cannot be opened or read.
int ReadWholeFileA(const char* path, BYTE** bytes, DWORD* length, DWORD extra) {
    *bytes = nullptr;
    *length = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD size = GetFileSize(file, nullptr);
    if (size == 0xFFFFFFFFu || (uint64_t)size + extra > 0xFFFFFFFFu) {
        CloseHandle(file);
        return 0;
    }
    BYTE* buffer = new (std::nothrow) BYTE[(size_t)size + extra + 1];
    if (!buffer) {
        CloseHandle(file);
        return 0;
    }
    DWORD got = 0;
    BOOL ok = size == 0 || ReadFile(file, buffer + extra, size, &got, nullptr);
    CloseHandle(file);
    if (!ok || got != size) {
        delete[] buffer;
        return 0;
    }
    *bytes = buffer;
    *length = size;
    return 1;
}

// Searches like SearchWindow with a ready table of the first position of each
// byte value in the pattern (-1 when absent, which gives the shift n + 1).
inline int SearchWithTable(const BYTE* window, const BYTE* pattern, int windowLength, int n,
                           int k, const int* first) {
    const BYTE head = pattern[0];
    while (k + n < windowLength) {
        if (window[k] == head && std::memcmp(window + k, pattern, (size_t)n) == 0) return k;
        k += n - first[window[k + n]];
    }
    return -1;
}

// Appends `count` bits of `value`, most significant first, to a zeroed buffer.
inline void PutBits(BYTE* out, uint64_t* bitPos, unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if ((value >> i) & 1u) out[*bitPos >> 3] |= (BYTE)(0x80u >> (*bitPos & 7));
        ++*bitPos;
    }
}

}  // namespace

int DecodePacked(BYTE* buffer, DWORD size, const BYTE* stream, DWORD streamLength) {
    BYTE* const out = buffer + PACKED_WINDOW;
    const BYTE* in = stream;
    const BYTE* const end = stream + streamLength;
    uint64_t bits = 0;   // unread stream bits, left-aligned
    unsigned count = 0;  // how many of them are valid
    DWORD p = 0;
    while (p < size) {
        if (count < 24) {
            if (end - in >= 8) {
                bits |= LoadBigEndian64(in) >> count;
                in += (63 - count) >> 3;
                count |= 56;
            } else {
                while (count <= 56 && in < end) {
                    bits |= (uint64_t)*in++ << (56 - count);
                    count += 8;
                }
            }
        }
        // A full refill leaves at least 56 bits: decode two tokens from them.
        for (int t = 0; t < 2 && p < size; ++t) {
            if (count == 0) return 0;
            if (!(bits >> 63)) {
                if (count < 9) return 0;
                out[p++] = (BYTE)(bits >> 55);
                bits <<= 9;
                count -= 9;
            } else {
                if (count < 24) return 0;
                unsigned w = (unsigned)(bits >> 48) & 0x7FFFu;
                unsigned length = (unsigned)(bits >> 40) & 0xFFu;
                bits <<= 24;
                count -= 24;
                if (length == 0 || w + length > PACKED_WINDOW || length > size - p) return 0;
                BYTE* dst = out + p;
                // The overshoot of the chunked copy must stay inside the output.
                CopyMatch(dst, dst - PACKED_WINDOW + w, length, size - p >= length + 16);
                p += length;
            }
            if (count < 24) break;
        }
    }
    return 1;
}

int ReadPackedFile(const char* path, BYTE** allocation, BYTE** data, DWORD* size) {
    *allocation = nullptr;
    *data = nullptr;
    *size = 0;
    BYTE* file = nullptr;
    DWORD fileLength = 0;
    if (!ReadWholeFileA(path, &file, &fileLength, 0)) {
        ReportLoadFailure(path, "missing or unreadable");
        return 0;
    }
    if (fileLength < 4) {
        ReportLoadFailure(path, "truncated packed file (%u bytes)", fileLength);
        delete[] file;
        return 0;
    }
    DWORD n = (DWORD)file[0] | ((DWORD)file[1] << 8) | ((DWORD)file[2] << 16) |
              ((DWORD)file[3] << 24);
    DWORD streamLength = fileLength - 4;
    // A 24-bit token yields at most 255 bytes: 85 bytes per stream byte.
    if ((uint64_t)n > 85ull * streamLength || n > kMaxPackedSize) {
        ReportLoadFailure(path, "packed file claims %u bytes, more than its %u bytes can hold", n, fileLength);
        delete[] file;
        return 0;
    }
    BYTE* buffer = new (std::nothrow) BYTE[(size_t)n + PACKED_WINDOW]();
    if (!buffer) {
        ReportLoadFailure(path, "out of memory for %u bytes", n);
        delete[] file;
        return 0;
    }
    int ok = DecodePacked(buffer, n, file + 4, streamLength);
    delete[] file;
    if (!ok) {
        ReportLoadFailure(path, "damaged packed data");
        delete[] buffer;
        return 0;
    }
    *allocation = buffer;
    *data = buffer + PACKED_WINDOW;
    *size = n;
    return 1;
}

int SearchWindow(const BYTE* window, const BYTE* current, int windowLength, int n,
                 int* windowIndex) {
    int first[256];
    for (int c = 0; c < 256; ++c) first[c] = -1;
    for (int i = n - 1; i >= 0; --i) first[current[i]] = i;
    int k = SearchWithTable(window, current, windowLength, n, *windowIndex, first);
    if (k < 0) {
        *windowIndex = 0;
        return 0;
    }
    *windowIndex = k;
    return n;
}

namespace {

// Finds out cheaply whether a window search can succeed at all: a hash chain
// over the 4-byte groups of the prefixed input lists earlier places with the
// same start. When no place in the search range holds the pattern, the search
// fails whatever its shifts do, so it is skipped; the result stays exactly
// that of SearchWindow.
class MatchFilter {
public:
    MatchFilter(const BYTE* buffer, size_t total) : buffer_(buffer), total_(total) {
        head_ = new (std::nothrow) int32_t[kHashSize];
        prev_ = total >= 4 ? new (std::nothrow) int32_t[total] : nullptr;
        if (!head_ || !prev_) {
            delete[] head_;
            delete[] prev_;
            head_ = prev_ = nullptr;
            return;
        }
        for (size_t i = 0; i < kHashSize; ++i) head_[i] = -1;
    }
    ~MatchFilter() {
        delete[] head_;
        delete[] prev_;
    }
    bool Usable() const { return head_ != nullptr; }

    // Enters every place before `q` (absolute position in the buffer).
    void InsertUpTo(size_t q) {
        while (inserted_ < q && inserted_ + 4 <= total_) {
            uint32_t h = Hash(buffer_ + inserted_);
            prev_[inserted_] = head_[h];
            head_[h] = (int32_t)inserted_;
            ++inserted_;
        }
    }

    // false only when no window index j >= k with j + n < PACKED_WINDOW
    // holds the n bytes at q.
    bool MayMatch(size_t q, int n, int k) const {
        const int64_t lowest = (int64_t)q - PACKED_WINDOW + k;
        const int64_t highest = (int64_t)q - n - 1;
        if (highest < lowest) return false;
        int steps = 0;
        for (int64_t p = head_[Hash(buffer_ + q)]; p >= lowest; p = prev_[p]) {
            if (p <= highest && std::memcmp(buffer_ + p, buffer_ + q, (size_t)n) == 0) return true;
            if (++steps > kMaxSteps) return true;  // not worth knowing: search
        }
        return false;
    }

private:
    static constexpr size_t kHashSize = 1u << 16;
    static constexpr int kMaxSteps = 48;
    static uint32_t Hash(const BYTE* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return (v * 2654435761u) >> 16;
    }
    const BYTE* buffer_;
    size_t total_;
    size_t inserted_ = 0;
    int32_t* head_ = nullptr;
    int32_t* prev_ = nullptr;
};

// FindMatchLength; with a filter (q the absolute place of `current` in the
// filter's buffer), each window search is skipped once the filter rules it out.
int GrowMatch(const BYTE* window, const BYTE* current, int windowLength, int bound, const MatchFilter* filter,
              size_t q, int* windowIndex) {
    // The first-occurrence table grows with the pattern: a byte added at the
    // end only counts when it did not occur earlier.
    *windowIndex = 0;
    if (bound <= 4) return 0;
    int first[256];
    for (int c = 0; c < 256; ++c) first[c] = -1;
    for (int i = 3; i >= 0; --i) first[current[i]] = i;
    int n = 4;
    int start = 0;
    int found = 0;
    int foundIndex = 0;
    while (n < bound) {
        if (filter && !filter->MayMatch(q, n, start)) break;
        int k = SearchWithTable(window, current, windowLength, n, start, first);
        if (k < 0) break;
        found = n;
        foundIndex = k;
        start = k;
        if (first[current[n]] < 0) first[current[n]] = n;
        ++n;
    }
    *windowIndex = foundIndex;
    return found;
}

}  // namespace

int FindMatchLength(const BYTE* window, const BYTE* current, int windowLength, int bound,
                    int* windowIndex) {
    return GrowMatch(window, current, windowLength, bound, nullptr, 0, windowIndex);
}

void EncodePacked(BYTE* output, DWORD* outputLength, const BYTE* input, DWORD inputLength) {
    const BYTE* data = input + PACKED_WINDOW;
    const size_t total = (size_t)PACKED_WINDOW + inputLength;
    MatchFilter filter(input, total);
    const MatchFilter* usable = filter.Usable() ? &filter : nullptr;
    uint64_t bitPos = 0;
    DWORD q = 0;
    while (q < inputLength) {
        DWORD remaining = inputLength - q;
        int bound = remaining < 256 ? (int)remaining : 256;
        int index = 0;
        if (usable) filter.InsertUpTo(PACKED_WINDOW + (size_t)q);
        const int length = GrowMatch(data + q - PACKED_WINDOW, data + q, PACKED_WINDOW, bound, usable,
                                     PACKED_WINDOW + (size_t)q, &index);
        if (length == 0) {
            PutBits(output, &bitPos, data[q], 9);
            q += 1;
        } else {
            PutBits(output, &bitPos, 1u, 1);
            PutBits(output, &bitPos, (unsigned)index, 15);
            PutBits(output, &bitPos, (unsigned)length, 8);
            q += (DWORD)length;
        }
    }
    *outputLength = (DWORD)((bitPos + 7) >> 3);
}

int PackFile(const char* destination, const char* source) {
    BYTE* input = nullptr;
    DWORD length = 0;
    if (!ReadWholeFileA(source, &input, &length, PACKED_WINDOW)) return 0;
    std::memset(input, 0, PACKED_WINDOW);
    size_t worst = ((size_t)9 * length + 7) / 8;
    BYTE* output = new (std::nothrow) BYTE[worst + 1]();
    if (!output) {
        delete[] input;
        return 0;
    }
    DWORD outputLength = 0;
    EncodePacked(output, &outputLength, input, length);
    delete[] input;

    int ok = 0;
    HANDLE file = CreateFileA(destination, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BYTE header[4] = {(BYTE)length, (BYTE)(length >> 8), (BYTE)(length >> 16),
                          (BYTE)(length >> 24)};
        DWORD written = 0;
        ok = WriteFile(file, header, 4, &written, nullptr) && written == 4;
        if (ok && outputLength > 0) {
            written = 0;
            ok = WriteFile(file, output, outputLength, &written, nullptr) && written == outputLength;
        }
        if (!CloseHandle(file)) ok = 0;
    }
    delete[] output;
    return ok ? 1 : 0;
}
