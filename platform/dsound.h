// DirectSound 8: one output device and sound buffers mixed in software.
// Secondary buffers hold PCM (8 or 16 bits, mono or stereo, any rate); the
// device mixes every playing buffer into 22050 Hz 16-bit stereo.
#pragma once

#include "platform/mmsystem.h"
#include "platform/win32_types.h"

// Result codes.
#define DS_OK S_OK
#define DS_NO_VIRTUALIZATION ((HRESULT)0x08A5000A)
#define DSERR_NODRIVER ((HRESULT)0x88A50001)
#define DSERR_BUFFERLOST ((HRESULT)0x88A50002)
#define DSERR_INVALIDPARAM ((HRESULT)0x88A50003)
#define DSERR_INVALIDCALL ((HRESULT)0x88A50004)
#define DSERR_BADFORMAT ((HRESULT)0x88A50005)
#define DSERR_OUTOFMEMORY ((HRESULT)0x88A50006)
#define DSERR_UNSUPPORTED ((HRESULT)0x88A50007)
#define DSERR_ALLOCATED ((HRESULT)0x88A50008)
#define DSERR_PRIOLEVELNEEDED ((HRESULT)0x88A50009)
#define DSERR_UNINITIALIZED ((HRESULT)0x88A5000B)
#define DSERR_NOAGGREGATION ((HRESULT)0x88A5000C)
#ifndef CO_E_NOTINITIALIZED
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)
#endif

// Cooperative levels.
#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2
#define DSSCL_EXCLUSIVE 3
#define DSSCL_WRITEPRIMARY 4

// Buffer description flags. Placement, focus and control flags are accepted
// and change nothing: every buffer is mixed in software and always audible.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_GLOBALFOCUS 0x00000004
#define DSBCAPS_STICKYFOCUS 0x00000008
#define DSBCAPS_GETCURRENTPOSITION2 0x00000010
#define DSBCAPS_CTRLVOLUME 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLFREQUENCY 0x00000080
#define DSBCAPS_CTRL3D 0x00000100
#define DSBCAPS_LOCSOFTWARE 0x00000200
#define DSBCAPS_LOCHARDWARE 0x00000400

// Play flags and status bits.
#define DSBPLAY_LOOPING 0x00000001
#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004

// Lock flags.
#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002

// Size limits of a secondary buffer in bytes.
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// The null 3D algorithm: the default (3D is not simulated).
inline constexpr GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// dwSize is 36 (the size of the record in 32-bit programs) or
// sizeof(DSBUFFERDESC); both are accepted.
typedef struct _DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct IDirectSoundBuffer : public IUnknown {
    // play and write receive byte offsets; either may be null.
    virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    // Locks bytes from offset; a range past the end wraps into a second part
    // at the start of the buffer (part2 may be null when none is wanted).
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                         LPDWORD bytes2, DWORD flags) = 0;
    // Playing a buffer that already plays goes on from where it is.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // Primary buffer only.
    virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
    // Stops and keeps the position.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
    // Buffers are never lost here; succeeds at once.
    virtual HRESULT Restore() = 0;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound8 : public IUnknown {
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                      LPUNKNOWN outer) = 0;
    // The duplicate shares the original's sample data and has its own play
    // position, stopped at 0.
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                         LPDIRECTSOUNDBUFFER* duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};
typedef IDirectSound8* LPDIRECTSOUND8;

// device: null for the default output. DSERR_NODRIVER when no audio output
// can be opened.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* sound, LPUNKNOWN outer);
