// The software mixer: linear resampling of each playing buffer to the output
// rate, summed in 32 bits and saturated to 16.
#include <SDL.h>

#include <cstring>

#include "platform/dsound/sound_internal.h"

namespace platform {
namespace sound {

namespace {

// Turns the linked list of sound buffers into interleaved 16-bit stereo. SDL's callback or
// PlatformMixSound enters MixLocked, which clears a block of 32-bit sums, lets MixBufferInto pick
// the loop for each buffer's sample format, and clips the totals. The loops add to the sums and
// move each buffer's play cursor, held as a whole frame plus a 32-bit fraction. The list and
// cursors are shared with the audio thread, so code that touches them holds the mixer lock; with
// no output open, that lock does nothing.
template <int Bits, int Channels>
inline void LoadFrame(const uint8_t* base, uint32_t frame, int32_t* left, int32_t* right) {
    // Unsigned 8-bit samples are centred on 128 and scaled to the 16-bit range: 0 becomes -32768,
    // 128 becomes 0 and 255 becomes 32512. Mono goes to both sides.
    if (Bits == 8) {
        const uint8_t* p = base + static_cast<size_t>(frame) * Channels;
        *left = (static_cast<int32_t>(p[0]) - 128) * 256;
        *right = Channels == 2 ? (static_cast<int32_t>(p[Channels - 1]) - 128) * 256 : *left;
    } else {
        // Samples are put together from bytes, low byte first, so the result depends on neither
        // the host's byte order nor the alignment of the data.
        const uint8_t* p = base + static_cast<size_t>(frame) * Channels * 2;
        *left = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        if (Channels == 2) {
            *right = static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8)));
        } else {
            *right = *left;
        }
    }
}

// Adds up to count stereo frames of one buffer to acc and stores the new cursor. Needs the mixer
// lock, at least one frame and a cursor inside the data. A buffer that ends early without looping
// leaves the rest of acc untouched, which amounts to silence.
template <int Bits, int Channels>
void MixTyped(SoundBuffer* b, int32_t* acc, size_t count) {
    const uint8_t* base = b->data->bytes;
    const uint32_t frames = b->frames;
    uint32_t frame = b->frame;
    uint32_t phase = b->phase;
    const uint32_t stepWhole = static_cast<uint32_t>(b->step >> 32);
    const uint32_t stepFraction = static_cast<uint32_t>(b->step);
    const bool looping = b->looping;
    size_t i = 0;

    if (stepWhole == 1 && stepFraction == 0 && phase == 0) {
        // Same rate as the output: no interpolation, copy runs up to the end.
        while (i < count) {
            // A run stops at the end of the data or of the request, whichever is nearer: with 100
            // frames, the cursor at 90 and 30 wanted, the runs are 10 and then 20 from the start
            // when looping.
            size_t run = frames - frame;
            if (run > count - i) run = count - i;
            for (size_t k = 0; k < run; ++k) {
                int32_t l, r;
                LoadFrame<Bits, Channels>(base, frame + static_cast<uint32_t>(k), &l, &r);
                acc[2 * (i + k)] += l;
                acc[2 * (i + k) + 1] += r;
            }
            i += run;
            frame += static_cast<uint32_t>(run);
            if (frame >= frames) {
                frame = 0;
                if (!looping) {
                    // The cursor is already back at 0, so the next Play starts from the beginning.
                    b->playing = false;
                    break;
                }
            }
        }
        b->frame = frame;
        b->phase = 0;
        return;
    }

    while (i < count) {
        // While both neighbours lie inside the data, no wrap or end test is needed.
        if (frame + 1 < frames) {
            uint64_t pos = (static_cast<uint64_t>(frame) << 32) | phase;
            const uint64_t room = (static_cast<uint64_t>(frames - 1) << 32) - pos;
            // The number of steps that start before the last frame, rounded up. With 10 frames,
            // the cursor at 0 and a step of 2.0, the room is 9.0 and the result 5: frames 0, 2, 4,
            // 6 and 8 are read, each with a right-hand neighbour, and the cursor ends at 10.
            uint64_t safe = (room + b->step - 1) / b->step;
            if (safe > count - i) safe = count - i;
            for (uint64_t k = 0; k < safe; ++k, ++i) {
                const uint32_t at = static_cast<uint32_t>(pos >> 32);
                int32_t l0, r0, l1, r1;
                LoadFrame<Bits, Channels>(base, at, &l0, &r0);
                LoadFrame<Bits, Channels>(base, at + 1, &l1, &r1);
                // The top 15 bits of the fraction are the weight. The largest difference, 65535,
                // times 32767 is 2147385345, which still fits in a signed 32-bit value.
                const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(pos) >> 17);
                acc[2 * i] += l0 + (((l1 - l0) * w) >> 15);
                acc[2 * i + 1] += r0 + (((r1 - r0) * w) >> 15);
                pos += b->step;
            }
            frame = static_cast<uint32_t>(pos >> 32);
            phase = static_cast<uint32_t>(pos);
            // A step of more than one frame may have passed the end.
            if (frame >= frames) {
                if (!looping) {
                    frame = 0;
                    phase = 0;
                    b->playing = false;
                    break;
                }
                // The remainder keeps the overshoot, so the loop holds its pitch: with 10 frames,
                // a cursor at 11 goes to 1, not 0.
                frame %= frames;
                continue;
            }
            if (i >= count) break;
        }

        // Reached with output still to fill and the cursor on the last frame. Its neighbour is the
        // first frame when looping, which joins the loop smoothly; otherwise the last frame stands
        // in for it and the value is held.
        uint32_t nextFrame = frame + 1;
        if (nextFrame >= frames) nextFrame = looping ? 0 : frame;
        int32_t l0, r0, l1, r1;
        LoadFrame<Bits, Channels>(base, frame, &l0, &r0);
        LoadFrame<Bits, Channels>(base, nextFrame, &l1, &r1);
        // A 15-bit weight keeps (difference × weight) inside 32 bits.
        const int32_t w = static_cast<int32_t>(phase >> 17);
        acc[2 * i] += l0 + (((l1 - l0) * w) >> 15);
        acc[2 * i + 1] += r0 + (((r1 - r0) * w) >> 15);

        // The fractions are added in 64 bits so that the carry into the whole frame survives: 0.75
        // plus 0.5 leaves a phase of 0.25 and moves the cursor one extra frame.
        const uint64_t sum = static_cast<uint64_t>(phase) + stepFraction;
        phase = static_cast<uint32_t>(sum);
        frame += stepWhole + static_cast<uint32_t>(sum >> 32);
        if (frame >= frames) {
            if (looping) {
                frame %= frames;
            } else {
                frame = 0;
                phase = 0;
                b->playing = false;
                break;
            }
        }
        ++i;
    }
    b->frame = frame;
    b->phase = phase;
}

// The length is in bytes and a stereo 16-bit frame takes 4, so 2048 bytes are 512 frames.
void AudioCallback(void* user, Uint8* stream, int length) {
    // SDL holds the device lock while it calls us.
    static_cast<Mixer*>(user)->MixLocked(reinterpret_cast<int16_t*>(stream),
                                         static_cast<size_t>(length) / 4);
}

}  // namespace

bool IsPlayableFormat(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels != 1 && f.nChannels != 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < kMinRate || f.nSamplesPerSec > kMaxRate) return false;
    // The block size must agree with the other fields, 4 for 16-bit stereo, because LoadFrame
    // finds frames from the template arguments while byte positions are worked out with
    // nBlockAlign.
    return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Sample width and channel count are settled once here, so the inner loops carry no format tests.
// IsPlayableFormat admits just these four combinations.
void MixBufferInto(SoundBuffer* b, int32_t* acc, size_t count) {
    if (!b->playing || b->frames == 0 || count == 0) return;
    const bool wide = b->format.wBitsPerSample == 16;
    const bool stereo = b->format.nChannels == 2;
    if (wide) {
        if (stereo) {
            MixTyped<16, 2>(b, acc, count);
        } else {
            MixTyped<16, 1>(b, acc, count);
        }
    } else {
        if (stereo) {
            MixTyped<8, 2>(b, acc, count);
        } else {
            MixTyped<8, 1>(b, acc, count);
        }
    }
}

// The caller holds the lock. Output is made in blocks that fit the stack array: 1200 frames become
// 512, 512 and 176. Clipping waits until all buffers are summed, so loud buffers of opposite sign
// can still cancel; a total of 40000 becomes 32767.
void Mixer::MixLocked(int16_t* out, size_t frames) {
    constexpr size_t kChunk = 512;
    int32_t acc[2 * kChunk];
    while (frames > 0) {
        const size_t n = frames < kChunk ? frames : kChunk;
        std::memset(acc, 0, sizeof(int32_t) * 2 * n);
        for (SoundBuffer* b = head_; b; b = b->next) MixBufferInto(b, acc, n);
        for (size_t k = 0; k < 2 * n; ++k) {
            int32_t v = acc[k];
            if (v > 32767) v = 32767;
            if (v < -32768) v = -32768;
            out[k] = static_cast<int16_t>(v);
        }
        out += 2 * n;
        frames -= n;
    }
}

bool Mixer::OpenOutput() {
    // The audio subsystem is started only when nobody has done so yet; a failure here ends as
    // DSERR_NODRIVER in CreateDevice.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return false;
    // SDL opens devices paused, so the id is stored before the first callback can run and Lock
    // already works by then.
    output_ = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

// May be called repeatedly: the device destructor and the mixer destructor both do, and the second
// call finds output_ at 0.
void Mixer::CloseOutput() {
    if (output_ == 0) return;
    // Closing waits for a running callback; none starts afterwards.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(output_);
    output_ = 0;
}

void Mixer::Lock() {
    // Without an output there is no audio thread, so nothing is locked and callers must not mix
    // and change buffers from different threads.
    if (output_ != 0) SDL_LockAudioDevice(output_);
}

void Mixer::Unlock() {
    if (output_ != 0) SDL_UnlockAudioDevice(output_);
}

// Puts the buffer at the head of the list. The order does not affect the sound, since the samples
// are summed.
void Mixer::Link(SoundBuffer* b) {
    Lock();
    b->prev = nullptr;
    b->next = head_;
    if (head_) head_->prev = b;
    head_ = b;
    Unlock();
}

// Takes the buffer out by its own links, without a search. The lock ensures that the callback is
// not standing on this buffer while the links change.
void Mixer::Unlink(SoundBuffer* b) {
    Lock();
    if (b->prev) {
        b->prev->next = b->next;
    } else if (head_ == b) {
        head_ = b->next;
    }
    if (b->next) b->next->prev = b->prev;
    b->prev = b->next = nullptr;
    Unlock();
}

}  // namespace sound
}  // namespace platform
