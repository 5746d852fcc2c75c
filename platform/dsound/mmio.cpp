// Multimedia file I/O for reading RIFF files. The file is read whole through
// the path shim; an optional I/O buffer is refilled from that copy the way
// mmioAdvance describes, so readers that walk pchNext/pchEndRead work. Every
// offset is checked against the bytes held.
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/internal/paths.h"
#include "platform/mmsystem.h"

namespace {

// Serves a RIFF file from memory: mmioOpenA loads all of it, and the other calls move a position
// through that copy. Without an I/O buffer the position is lDiskOffset; with one it is lBufOffset
// plus the distance of pchNext from pchBuffer, and Fill copies the next window in. Tell and MoveTo
// hide that difference from seeking and from the chunk walk in mmioDescend and mmioAscend. Callers
// may walk the buffer through a copy of the MMIOINFO, which mmioSetInfo or mmioAdvance must hand
// back before other calls see the new position.
struct MmioFile {
    std::vector<unsigned char> data;
    MMIOINFO info;
    bool buffered = false;
};

// The largest offset a LONG holds (LONG is 32 bits; C's long may be wider,
// so LONG_MAX is no bound here).
constexpr long long kMaxOffset = INT32_MAX;

// The handle is the object's own address, so null stays null, which the entry points test for. It
// is valid until mmioClose.
MmioFile* FromHandle(HMMIO handle) { return reinterpret_cast<MmioFile*>(handle); }

// The cast loses nothing because mmioOpenA refuses files larger than kMaxOffset.
LONG FileSize(const MmioFile* f) { return static_cast<LONG>(f->data.size()); }

// Logical position: where the next read starts.
LONG Tell(const MmioFile* f) {
    if (!f->buffered) return f->info.lDiskOffset;
    // With a window that starts at 8192 and pchNext 100 bytes into it, the position is 8292,
    // whatever lDiskOffset says.
    return f->info.lBufOffset + static_cast<LONG>(f->info.pchNext - f->info.pchBuffer);
}

// Loads the I/O buffer with the bytes from `at` on.
void Fill(MmioFile* f, LONG at) {
    MMIOINFO& i = f->info;
    // Less than a full buffer is loaded near the end, and nothing past it. For a file of 10000
    // bytes and a buffer of 8192, filling at 8192 gives 1808 bytes and leaves lDiskOffset at
    // 10000.
    LONG n = FileSize(f) - at;
    if (n < 0) n = 0;
    if (n > i.cchBuffer) n = i.cchBuffer;
    if (n > 0) std::memcpy(i.pchBuffer, f->data.data() + at, static_cast<size_t>(n));
    i.lBufOffset = at;
    i.pchNext = i.pchBuffer;
    i.pchEndRead = i.pchBuffer + n;
    i.pchEndWrite = i.pchBuffer + i.cchBuffer;
    i.lDiskOffset = at + n;
}

// Moves the logical position; keeps the buffer when the target lies in it.
void MoveTo(MmioFile* f, LONG at) {
    MMIOINFO& i = f->info;
    if (!f->buffered) {
        i.lDiskOffset = at;
        return;
    }
    const LONG valid = static_cast<LONG>(i.pchEndRead - i.pchBuffer);
    // The spot just behind the last valid byte counts as inside: pchNext then equals pchEndRead,
    // and the next read refills from there.
    if (at >= i.lBufOffset && at - i.lBufOffset <= valid) {
        i.pchNext = i.pchBuffer + (at - i.lBufOffset);
        return;
    }
    // An empty buffer placed at the target; the next read fills it.
    i.lBufOffset = at;
    i.pchNext = i.pchBuffer;
    i.pchEndRead = i.pchBuffer;
    i.lDiskOffset = at;
}

// Goes through mmioRead so that buffered and unbuffered files behave alike. A short read returns
// false but has still moved the position.
bool ReadExact(MmioFile* f, void* out, LONG n) {
    return mmioRead(reinterpret_cast<HMMIO>(f), static_cast<HPSTR>(out), n) == n;
}

// Builds the value byte by byte, as RIFF stores numbers low byte first: 2C 01 00 00 gives 300 on
// any host.
DWORD ReadLE32(const unsigned char* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

// Returns null on failure and puts the reason into info->wErrorRet when info is given. On success
// the caller owns the handle and must pass it to mmioClose.
HMMIO mmioOpenA(LPCSTR path, LPMMIOINFO info, DWORD flags) {
    if (info) info->wErrorRet = MMSYSERR_NOERROR;
    auto fail = [info](UINT code) -> HMMIO {
        if (info) info->wErrorRet = code;
        return nullptr;
    };
    if (!path) return fail(MMSYSERR_INVALPARAM);
    // Reading only; memory files and custom I/O procedures are not served.
    if (flags & (MMIO_WRITE | MMIO_READWRITE)) return fail(MMIOERR_CANNOTWRITE);
    if (info && info->fccIOProc != 0 && info->fccIOProc != FOURCC_DOS) return fail(MMSYSERR_INVALPARAM);

    LONG bufferSize = 0;
    if (flags & MMIO_ALLOCBUF) {
        // The caller's cchBuffer sets the size only together with MMIO_ALLOCBUF; without that flag
        // the file stays unbuffered.
        bufferSize = info && info->cchBuffer > 0 ? info->cchBuffer : MMIO_DEFAULTBUFFER;
    }

    MmioFile* f = new (std::nothrow) MmioFile;
    if (!f) return fail(MMIOERR_OUTOFMEMORY);
    if (!platform::ReadWholeFile(path, &f->data)) {
        delete f;
        return fail(MMIOERR_CANNOTOPEN);
    }
    if (f->data.size() > static_cast<size_t>(kMaxOffset)) {
        delete f;
        return fail(MMIOERR_CANNOTOPEN);
    }

    // The zeroed record puts the position at 0 and leaves pchBuffer null, which mmioClose relies
    // on for unbuffered files.
    std::memset(&f->info, 0, sizeof(f->info));
    f->info.dwFlags = flags;
    f->info.fccIOProc = FOURCC_DOS;
    f->info.hmmio = reinterpret_cast<HMMIO>(f);
    if (bufferSize > 0) {
        f->info.pchBuffer = new (std::nothrow) char[static_cast<size_t>(bufferSize)];
        if (!f->info.pchBuffer) {
            delete f;
            return fail(MMIOERR_OUTOFMEMORY);
        }
        f->buffered = true;
        f->info.cchBuffer = bufferSize;
        // The buffer starts empty, with pchNext equal to pchEndRead, so the first read or
        // mmioAdvance fills it from offset 0.
        f->info.pchNext = f->info.pchEndRead = f->info.pchBuffer;
        f->info.pchEndWrite = f->info.pchBuffer + bufferSize;
    }
    return reinterpret_cast<HMMIO>(f);
}

MMRESULT mmioClose(HMMIO handle, UINT) {
    MmioFile* f = FromHandle(handle);
    if (!f) return MMSYSERR_INVALHANDLE;
    // Null for an unbuffered file, where delete[] does nothing. MMIOINFO copies held by the caller
    // point into this memory and must not be used afterwards.
    delete[] f->info.pchBuffer;
    delete f;
    return MMSYSERR_NOERROR;
}

// Returns the number of bytes copied, which is less than count at the end of the file and 0 beyond
// it; -1 means bad arguments.
LONG mmioRead(HMMIO handle, HPSTR out, LONG count) {
    MmioFile* f = FromHandle(handle);
    if (!f || count < 0 || (!out && count > 0)) return -1;
    LONG done = 0;
    if (!f->buffered) {
        const LONG at = f->info.lDiskOffset;
        LONG n = FileSize(f) - at;
        // A seek may have put the position past the end; that reads as no data.
        if (n < 0) n = 0;
        if (n > count) n = count;
        if (n > 0) std::memcpy(out, f->data.data() + at, static_cast<size_t>(n));
        f->info.lDiskOffset = at + n;
        return n;
    }
    MMIOINFO& i = f->info;
    // Alternates between emptying the buffer and refilling it. With a buffer of 100 bytes,
    // initially empty, a read of 250 takes 100, 100 and 50, and leaves 50 bytes for the next call
    // if the file has them.
    while (done < count) {
        const LONG avail = static_cast<LONG>(i.pchEndRead - i.pchNext);
        if (avail == 0) {
            const LONG at = Tell(f);
            // Stopping here is what ends the loop: at the end of the file Fill would load nothing
            // and avail would stay 0.
            if (at >= FileSize(f)) break;
            Fill(f, at);
            continue;
        }
        const LONG n = avail < count - done ? avail : count - done;
        std::memcpy(out + done, i.pchNext, static_cast<size_t>(n));
        i.pchNext += n;
        done += n;
    }
    return done;
}

LONG mmioSeek(HMMIO handle, LONG offset, int origin) {
    MmioFile* f = FromHandle(handle);
    if (!f) return -1;
    long long base;
    switch (origin) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = Tell(f); break;
        case SEEK_END: base = FileSize(f); break;
        default: return -1;
    }
    // The sum is made in 64 bits so that a large offset cannot wrap before the range check.
    // Targets past the end of the file are allowed, and reads there return 0 bytes.
    const long long target = base + offset;
    if (target < 0 || target > kMaxOffset) return -1;
    MoveTo(f, static_cast<LONG>(target));
    return static_cast<LONG>(target);
}

// The copy carries pointers into the live buffer, which lets the caller read straight from pchNext
// up to pchEndRead.
MMRESULT mmioGetInfo(HMMIO handle, LPMMIOINFO info, UINT) {
    MmioFile* f = FromHandle(handle);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!info) return MMSYSERR_INVALPARAM;
    *info = f->info;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO handle, LPCMMIOINFO info, UINT) {
    MmioFile* f = FromHandle(handle);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!info) return MMSYSERR_INVALPARAM;
    // Only the read position may change; it must stay inside the valid bytes.
    if (f->buffered) {
        // The buffer itself cannot be exchanged. pchNext may equal pchEndRead, which means that
        // everything loaded has been consumed.
        if (info->pchBuffer != f->info.pchBuffer || info->pchNext < f->info.pchBuffer ||
            info->pchNext > f->info.pchEndRead) {
            return MMSYSERR_INVALPARAM;
        }
        f->info.pchNext = info->pchNext;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO handle, LPMMIOINFO info, UINT flags) {
    MmioFile* f = FromHandle(handle);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!f->buffered) return MMIOERR_UNBUFFERED;
    if (flags & MMIO_WRITE) return MMIOERR_CANNOTWRITE;
    if (info) {
        // The caller has moved pchNext in its own copy, so that position is taken over first;
        // otherwise the refill would start at the old place.
        MMRESULT r = mmioSetInfo(handle, info, 0);
        if (r != MMSYSERR_NOERROR) return r;
    }
    // At the end of the file the buffer stays empty (pchNext == pchEndRead).
    Fill(f, Tell(f));
    // Hands back the fresh pointers, since the caller's pchNext and pchEndRead describe the
    // previous window.
    if (info) *info = f->info;
    return MMSYSERR_NOERROR;
}

// Walks sibling chunks from the current position to the first match. Afterwards the position is at
// the chunk's data, or behind the 4-byte type for RIFF and LIST. The chunk record is written only
// on a match, but a failed search still moves the position.
MMRESULT mmioDescend(HMMIO handle, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
    MmioFile* f = FromHandle(handle);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    const FOURCC wantId = chunk->ckid;
    const FOURCC wantType = chunk->fccType;
    long long limit = FileSize(f);
    if (parent) {
        // Computed in 64 bits because a damaged size field can be as large as 4294967295. The
        // search ends at the parent's end or the file's, whichever comes first.
        const long long parentEnd = static_cast<long long>(parent->dwDataOffset) + parent->cksize;
        if (parentEnd < limit) limit = parentEnd;
    }
    for (;;) {
        const long long at = Tell(f);
        // A header takes 8 bytes, an id and a size; with fewer left there is no further chunk.
        if (at + 8 > limit) return MMIOERR_CHUNKNOTFOUND;
        unsigned char header[8];
        if (!ReadExact(f, header, 8)) return MMIOERR_CHUNKNOTFOUND;
        const FOURCC id = ReadLE32(header);
        const DWORD size = ReadLE32(header + 4);
        const long long dataOffset = at + 8;
        FOURCC type = 0;
        const bool container = id == FOURCC_RIFF || id == FOURCC_LIST;
        if (container) {
            unsigned char t[4];
            // The type belongs to the container's data and is counted in its size, so dataOffset
            // still points at it.
            if (!ReadExact(f, t, 4)) return MMIOERR_CHUNKNOTFOUND;
            type = ReadLE32(t);
        }
        bool match;
        // The flags are tried in this order and the first one set decides. MMIO_FINDCHUNK compares
        // the id alone; with no flag, whatever chunk comes next is taken.
        if (flags & MMIO_FINDCHUNK) {
            match = id == wantId;
        } else if (flags & MMIO_FINDRIFF) {
            match = id == FOURCC_RIFF && type == wantType;
        } else if (flags & MMIO_FINDLIST) {
            match = id == FOURCC_LIST && type == wantType;
        } else {
            match = true;
        }
        if (match) {
            chunk->ckid = id;
            chunk->cksize = size;
            chunk->fccType = type;
            chunk->dwDataOffset = static_cast<DWORD>(dataOffset);
            chunk->dwFlags = 0;
            return MMSYSERR_NOERROR;
        }
        // Chunks are padded to an even size.
        const long long next = dataOffset + size + (size & 1);
        // The next header is at least 8 bytes further on, so even chunks of size 0 cannot keep the
        // loop in place. A container that does not match is skipped whole; its inner chunks are
        // not searched.
        if (next > limit || next > kMaxOffset) return MMIOERR_CHUNKNOTFOUND;
        MoveTo(f, static_cast<LONG>(next));
    }
}

MMRESULT mmioAscend(HMMIO handle, LPMMCKINFO chunk, UINT) {
    MmioFile* f = FromHandle(handle);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    // Leaves the chunk for the start of its next sibling, using only the record from mmioDescend
    // and not the current position. Data at 20 with an odd size of 5 ends at 25, and the pad byte
    // makes it 26.
    const long long end = static_cast<long long>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
    if (end > kMaxOffset) return MMIOERR_CANNOTSEEK;
    MoveTo(f, static_cast<LONG>(end));
    return MMSYSERR_NOERROR;
}
