// Cost of mixing seven sounding buffers (the music and six effects, some at
// other rates so the resampling path runs) into 22050 Hz stereo.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/dsound_mixer.h"

namespace {

// Builds one looping 16-bit PCM buffer, fills it with a sine wave and starts it, so that it is
// sounding before the first mix. Returns null when creation fails; otherwise the caller must
// release it.
IDirectSoundBuffer* MakeBuffer(IDirectSound8* sound, int channels, int rate, DWORD frames) {
    WAVEFORMATEX f;
    std::memset(&f, 0, sizeof(f));
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<WORD>(channels * 2);
    // For stereo at 22050 Hz a frame is 4 bytes, which gives 88200 bytes per second.
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = frames * f.nBlockAlign;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &b, nullptr))) return nullptr;
    void* p = nullptr;
    DWORD n = 0;
    b->Lock(0, desc.dwBufferBytes, &p, &n, nullptr, nullptr, 0);
    int16_t* s = static_cast<int16_t*>(p);
    // The lock reports bytes, so n / 2 is the number of samples over all channels.
    for (DWORD i = 0; i < n / 2; ++i) s[i] = static_cast<int16_t>(8000.0 * std::sin(i * 0.05));
    b->Unlock(p, n, nullptr, 0);
    b->Play(0, 0, DSBPLAY_LOOPING);
    return b;
}

double Measure(IDirectSound8* sound, int seconds) {
    std::vector<int16_t> out(2 * 512);
    const size_t total = 22050u * static_cast<size_t>(seconds);
    const auto start = std::chrono::steady_clock::now();
    // Each call mixes 512 frames of two samples. For 20 seconds total is 441000, so 862 calls run
    // and the last one goes slightly past the end.
    for (size_t done = 0; done < total; done += 512) PlatformMixSound(sound, out.data(), 512);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / seconds;
}

}  // namespace

int main() {
    IDirectSound8* sound = nullptr;
    if (FAILED(PlatformCreateSoundMixer(&sound))) return 1;
    sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);

    struct Setup {
        const char* name;
        int rates[7];
    } setups[] = {
        {"all at 22050 Hz (the game's waves)", {22050, 22050, 22050, 22050, 22050, 22050, 22050}},
        {"resampled (11025, 44100, 32000 Hz)", {44100, 11025, 32000, 11025, 44100, 32000, 22050}},
    };
    for (const Setup& s : setups) {
        std::vector<IDirectSoundBuffer*> buffers;
        // At 22050 Hz these frames last ten seconds, at 44100 Hz only five; looping keeps the
        // buffer sounding either way.
        buffers.push_back(MakeBuffer(sound, 2, s.rates[0], 22050 * 10));
        for (int i = 1; i < 7; ++i) buffers.push_back(MakeBuffer(sound, 1, s.rates[i], 22050));
        Measure(sound, 2);  // warm up
        const double ms = Measure(sound, 20);
        std::printf("mixer: 7 buffers, %s: %.3f ms CPU per second of audio (goal < 1 ms)\n", s.name, ms);
        for (IDirectSoundBuffer* b : buffers) {
            // MakeBuffer may have returned null, and its entry stays in the list.
            if (b) b->Release();
        }
    }
    sound->Release();
    return 0;
}
