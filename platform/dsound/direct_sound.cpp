// IDirectSound8 and its buffers over the software mixer. Buffers keep the
// mixer alive, so releasing them after the device (or after the audio output
// has gone) only frees memory.
#include <cstring>
#include <new>

#include "platform/dsound/sound_internal.h"
#include "platform/dsound_mixer.h"

namespace platform {
namespace sound {

namespace {

// The last device made that is still alive; PlatformMixSound(null) mixes it.
Mixer* g_lastMixer = nullptr;
// Read once per DirectSoundCreate8 call, so a change affects later devices and leaves existing
// ones as they are.
bool g_mixerOnly = false;

// Stands for the primary buffer: it takes a format (the output itself stays
// 22050 Hz stereo 16-bit) and holds no samples.
class PrimaryBuffer final : public RefCounted<IDirectSoundBuffer> {
public:
    // The level is copied when the buffer is made; a later SetCooperativeLevel on the device does
    // not reach it.
    explicit PrimaryBuffer(DWORD level) : level_(level) {}

    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
        if (play) *play = 0;
        if (write) *write = 0;
        return DS_OK;
    }
    HRESULT GetStatus(LPDWORD status) override {
        if (!status) return DSERR_INVALIDPARAM;
        *status = playing_ ? (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) : 0;
        return DS_OK;
    }
    HRESULT Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override {
        return DSERR_PRIOLEVELNEEDED;
    }
    // Only looping play is accepted. The flag it sets is what GetStatus reports and has no effect
    // on mixing.
    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
        playing_ = true;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    // Checks the format and keeps nothing of it. The level starts at 0 on a new device, so this
    // fails until the device was given at least DSSCL_PRIORITY before the buffer was created.
    HRESULT SetFormat(LPCWAVEFORMATEX format) override {
        if (!format) return DSERR_INVALIDPARAM;
        if (level_ < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
        if (!IsPlayableFormat(*format)) return DSERR_BADFORMAT;
        return DS_OK;
    }
    HRESULT Stop() override {
        playing_ = false;
        return DS_OK;
    }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Restore() override { return DS_OK; }

private:
    ~PrimaryBuffer() override = default;
    DWORD level_;
    bool playing_ = false;
};

// Takes over the mixer's first reference from CreateDevice; sound buffers add their own.
class DirectSound final : public RefCounted<IDirectSound8> {
public:
    explicit DirectSound(Mixer* mixer) : mixer_(mixer) {}


    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DSERR_NOAGGREGATION;
        // Four DWORDs, a 4-byte pointer and a 16-byte GUID make 36; with 8-byte pointers the
        // record has 40 bytes.
        if (!desc || (desc->dwSize != 36 && desc->dwSize != sizeof(DSBUFFERDESC))) return DSERR_INVALIDPARAM;

        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            PrimaryBuffer* primary = new (std::nothrow) PrimaryBuffer(level_);
            if (!primary) return DSERR_OUTOFMEMORY;
            *out = primary;
            return DS_OK;
        }

        if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        WAVEFORMATEX format;
        std::memcpy(&format, desc->lpwfxFormat, sizeof(format));
        // Only the fixed part of the format was copied, so no extra bytes may be announced after
        // it.
        format.cbSize = 0;
        if (!IsPlayableFormat(format)) return DSERR_BADFORMAT;
        const DWORD bytes = desc->dwBufferBytes;
        // The 4-byte minimum is one 16-bit stereo frame, the largest playable one, so a buffer
        // holds at least one whole frame.
        if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX || bytes < format.nBlockAlign) return DSERR_INVALIDPARAM;

        SampleData* data = new (std::nothrow) SampleData;
        if (!data) return DSERR_OUTOFMEMORY;
        data->bytes = new (std::nothrow) uint8_t[bytes];
        if (!data->bytes) {
            // The count starts at 1, so this frees the record; deleting its null bytes does
            // nothing.
            data->Release();
            return DSERR_OUTOFMEMORY;
        }
        data->size = bytes;
        // Silence is the midpoint 0x80 in unsigned 8-bit samples and 0 in signed 16-bit ones.
        std::memset(data->bytes, format.wBitsPerSample == 8 ? 0x80 : 0, bytes);

        SoundBuffer* buffer = new (std::nothrow) SoundBuffer(mixer_, data, format);
        // Drops the creation reference. The buffer's constructor has taken its own (1, 2, then 1
        // again); if the allocation failed, the count reaches 0 here and the samples are freed.
        data->Release();
        if (!buffer) return DSERR_OUTOFMEMORY;
        *out = buffer;
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* out) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        // The cast gives null both for a null pointer and for a primary buffer, which has no
        // samples to share.
        SoundBuffer* source = dynamic_cast<SoundBuffer*>(original);
        if (!source) return DSERR_INVALIDCALL;
        SoundBuffer* copy = new (std::nothrow) SoundBuffer(mixer_, source->data, source->format);
        if (!copy) return DSERR_OUTOFMEMORY;
        *out = copy;
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        level_ = level;
        return DS_OK;
    }

    // Lends the pointer without adding a reference.
    Mixer* GetMixer() const { return mixer_; }

private:
    ~DirectSound() override {
        // Buffers may keep the mixer alive past this point, so the output is closed explicitly and
        // not left to the mixer's destructor.
        mixer_->CloseOutput();
        mixer_->Release();
    }
    Mixer* mixer_;
    DWORD level_ = 0;
};

HRESULT CreateDevice(bool withOutput, IDirectSound8** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    Mixer* mixer = new (std::nothrow) Mixer;
    if (!mixer) return DSERR_OUTOFMEMORY;
    DirectSound* sound = new (std::nothrow) DirectSound(mixer);
    if (!sound) {
        mixer->Release();
        return DSERR_OUTOFMEMORY;
    }
    if (withOutput && !mixer->OpenOutput()) {
        // Releasing the device also releases the mixer it now owns; a separate mixer release would
        // be one too many.
        sound->Release();
        return DSERR_NODRIVER;
    }
    // Set only on success, so a failed creation leaves the previous device current. This is a
    // plain pointer without a reference; the mixer's destructor clears it.
    g_lastMixer = mixer;
    *out = sound;
    return DS_OK;
}

}  // namespace

void SampleData::Release() {
    if (--refs == 0) {
        delete[] bytes;
        delete this;
    }
}

Mixer::~Mixer() {
    // Runs a second time when the device's destructor has already closed the output, so
    // CloseOutput must tolerate repeated calls.
    CloseOutput();
    // An older mixer that dies leaves a newer one in place. When the newest dies, the pointer
    // becomes null and does not fall back to an earlier device.
    if (g_lastMixer == this) g_lastMixer = nullptr;
}

void Mixer::Release() {
    if (--refs_ == 0) delete this;
}

SoundBuffer::SoundBuffer(Mixer* owner, SampleData* samples, const WAVEFORMATEX& f)
    : mixer(owner), data(samples), format(f) {
    data->AddRef();
    mixer->AddRef();
    // Rounds down: 10 bytes of 4-byte frames give 2 frames, and the last 2 bytes are not counted.
    frames = data->size / format.nBlockAlign;
    // Widened before the shift, which would otherwise lose the rate. 11025 Hz gives 0x80000000,
    // half a source frame per output frame; 44100 Hz gives exactly 2 << 32.
    step = (static_cast<uint64_t>(format.nSamplesPerSec) << 32) / kOutputRate;
    // Linked last, because from here on a mixing pass can reach the buffer and needs its fields
    // set.
    mixer->Link(this);
}

SoundBuffer::~SoundBuffer() {
    // Unlinked first so that no mixing pass finds the buffer once its samples are released. The
    // mixer goes last, as this may be its final reference.
    mixer->Unlink(this);
    data->Release();
    mixer->Release();
}

HRESULT SoundBuffer::GetCurrentPosition(LPDWORD play, LPDWORD write) {
    mixer->Lock();
    // The cursor counts frames, so frame 100 of 16-bit stereo is byte 400; the fraction in phase
    // is left out.
    const DWORD position = frame * format.nBlockAlign;
    mixer->Unlock();
    // The mixer reads the samples when it mixes them, so writing may start
    // right at the play cursor.
    if (play) *play = position;
    if (write) *write = position;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(LPDWORD status) {
    if (!status) return DSERR_INVALIDPARAM;
    mixer->Lock();
    DWORD s = 0;
    if (playing) s |= DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0);
    mixer->Unlock();
    *status = s;
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                          LPDWORD bytes2, DWORD flags) {
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    *part1 = nullptr;
    *bytes1 = 0;
    if (part2) *part2 = nullptr;
    if (bytes2) *bytes2 = 0;
    const DWORD size = data->size;
    // The cursor replaces the caller's offset, and the next flag replaces the caller's byte count;
    // both then pass the same range check.
    if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // The check above keeps offset below size, so the subtraction cannot wrap. With size 1000,
    // offset 900 and 300 bytes, the first part is 100 bytes and the second is 200 from the start.
    const DWORD first = bytes < size - offset ? bytes : size - offset;
    *part1 = data->bytes + offset;
    *bytes1 = first;
    // Without both second-part pointers the call still succeeds, and bytes1 shows how much was
    // really given.
    if (first < bytes && part2 && bytes2) {
        *part2 = data->bytes;
        *bytes2 = bytes - first;
    }
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD flags) {
    mixer->Lock();
    playing = true;
    // The latest call decides: playing again without the flag turns looping off.
    looping = (flags & DSBPLAY_LOOPING) != 0;
    mixer->Unlock();
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
    if (position >= data->size) return DSERR_INVALIDPARAM;
    mixer->Lock();
    frame = position / format.nBlockAlign;
    // A position in a trailing partial frame lands past the last whole one. With 10 bytes and
    // 4-byte frames, position 9 gives frame 2 of 2 and goes to 0.
    if (frame >= frames) frame = 0;
    // Drops the old fraction so that playback starts exactly on the chosen frame.
    phase = 0;
    mixer->Unlock();
    return DS_OK;
}

HRESULT SoundBuffer::SetFormat(LPCWAVEFORMATEX) { return DSERR_INVALIDCALL; }

HRESULT SoundBuffer::Stop() {
    mixer->Lock();
    playing = false;
    mixer->Unlock();
    return DS_OK;
}

// Lock hands out pointers into the samples themselves, so nothing is copied back; this only checks
// that the parts lie within the buffer.
HRESULT SoundBuffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) {
    const uint8_t* begin = data->bytes;
    const uint8_t* end = begin + data->size;
    auto inside = [&](LPVOID p, DWORD n) {
        const uint8_t* q = static_cast<const uint8_t*>(p);
        // Comparing the length with the room left avoids forming a pointer past the end. An empty
        // part exactly at the end is accepted.
        return q >= begin && q <= end && n <= static_cast<size_t>(end - q);
    };
    if (!part1 || !inside(part1, bytes1)) return DSERR_INVALIDPARAM;
    if (part2 && !inside(part2, bytes2)) return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT SoundBuffer::Restore() { return DS_OK; }

}  // namespace sound
}  // namespace platform

using platform::sound::DirectSound;

HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* sound, LPUNKNOWN outer) {
    if (!sound) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (device) {
        static const GUID none = {};
        // A GUID of zero bytes counts as the default device, like null; no other device can be
        // selected.
        if (std::memcmp(device, &none, sizeof(GUID)) != 0) return DSERR_NODRIVER;
    }
    return platform::sound::CreateDevice(!platform::sound::g_mixerOnly, sound);
}

HRESULT PlatformCreateSoundMixer(IDirectSound8** sound) {
    return platform::sound::CreateDevice(false, sound);
}

void PlatformSetSoundMixerOnly(bool on) { platform::sound::g_mixerOnly = on; }

void PlatformMixSound(IDirectSound8* sound, int16_t* out, size_t frames) {
    using platform::sound::Mixer;
    Mixer* mixer = platform::sound::g_lastMixer;
    if (sound) {
        DirectSound* ours = dynamic_cast<DirectSound*>(sound);
        // A device of another implementation has no mixer here and gets silence, not the last
        // device's sound.
        mixer = ours ? ours->GetMixer() : nullptr;
    }
    if (!mixer) {
        std::memset(out, 0, sizeof(int16_t) * 2 * frames);
        return;
    }
    mixer->Lock();
    mixer->MixLocked(out, frames);
    mixer->Unlock();
}
