// Objects behind the DirectSound interfaces, shared by the device and the
// mixer. Everything a mixing pass reads or writes (the buffer list and each
// buffer's play state) changes only under Mixer::Lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dsound.h"
#include "platform/internal/ref_counted.h"

namespace platform {
namespace sound {

// Output format of every device.
constexpr DWORD kOutputRate = 22050;
constexpr DWORD kMinRate = 100;
constexpr DWORD kMaxRate = 200000;

// Sample bytes of a buffer, shared with its duplicates.
struct SampleData {
    ULONG refs = 1;
    DWORD size = 0;
    uint8_t* bytes = nullptr;

    void AddRef() { ++refs; }
    void Release();
};

class Mixer;

class SoundBuffer final : public RefCounted<IDirectSoundBuffer> {
public:
    SoundBuffer(Mixer* mixer, SampleData* data, const WAVEFORMATEX& format);

    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;
    HRESULT Restore() override;

    // Mixing state, read and written under the mixer's lock.
    Mixer* mixer;
    SampleData* data;
    WAVEFORMATEX format;
    DWORD frames;    // whole frames in the data
    DWORD frame = 0;  // play cursor
    uint32_t phase = 0;  // fraction of a source frame past the cursor, in 1/2^32
    uint64_t step;   // source frames per output frame, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    SoundBuffer* prev = nullptr;
    SoundBuffer* next = nullptr;

private:
    ~SoundBuffer() override;
};

// The engine of one device: the buffer list, the SDL output (0 for a device
// that only the caller mixes) and the mixing pass.
class Mixer {
public:
    Mixer() = default;
    void AddRef() { ++refs_; }
    void Release();

    bool OpenOutput();
    void CloseOutput();
    void Lock();
    void Unlock();

    void Link(SoundBuffer* buffer);
    void Unlink(SoundBuffer* buffer);

    // Mixes every playing buffer into out (stereo, 2 × frames samples) and
    // moves the buffers on; the caller holds the lock.
    void MixLocked(int16_t* out, size_t frames);

private:
    ~Mixer();
    ULONG refs_ = 1;
    uint32_t output_ = 0;
    SoundBuffer* head_ = nullptr;
};

// Adds one buffer's next `frames` output frames into acc (stereo pairs) and
// advances it; a one-shot buffer that reaches its end stops at position 0.
void MixBufferInto(SoundBuffer* buffer, int32_t* acc, size_t frames);

// A PCM format the mixer plays: 8 or 16 bits, 1 or 2 channels, a rate within
// limits and a block align that matches.
bool IsPlayableFormat(const WAVEFORMATEX& format);

}  // namespace sound
}  // namespace platform
