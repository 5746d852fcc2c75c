// A wave file made into a sound clip on a mixer-only sound device, played
// and mixed for a moment.
#include <vector>

#include "media/sound_set.h"
#include "platform/dsound_mixer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSoundDevice* device = [] {
        PlatformSetSoundMixerOnly(true);
        CSoundDevice* d = new CSoundDevice;  // lives for the run
        if (FAILED(d->Initialize(nullptr, DSSCL_PRIORITY, 2, 22050, 16))) std::abort();
        return d;
    }();
    std::string path = FuzzWriteFile("snd/input.wav", data, size);
    CSoundClip* clip = nullptr;
    if (SUCCEEDED(device->CreateClip(&clip, path.c_str(), 0, DS3DALG_DEFAULT, 2)) && clip) {
        clip->Play(0, 0);
        std::vector<int16_t> out(2 * 256);
        PlatformMixSound(nullptr, out.data(), 256);
        clip->Stop();
        delete clip;
    }
    return 0;
}
