/*
 * Writes one short ramp wave under every clip name and loads the set from that folder, so playing
 * effects can be polled without real sound files. Mixer-only mode is on from before loading until
 * after the clips are released.
 */
#include "tests/support/ui_fakes.h"

#include "media/wave_writer.h"
#include "platform/dsound_mixer.h"

namespace {

const char* const kClipFiles[kSoundClipCount] = {"bgm.wav",       "swin.wav",    "smove.wav", "scoin.wav",
                                                 "sdecision.wav", "scansel.wav", "sbuble.wav"};
// Indexed by SoundEffect value, so the order must match that enum.
const char* const kEffectNames[kSoundEffectCount] = {"Window", "Hover", "Coin", "Decide", "Refuse", "Bubble"};

}  // namespace

UiSoundProbe::UiSoundProbe() {
    PlatformSetSoundMixerOnly(true);
    const std::vector<int16_t> ramp = soundtest::Ramp(2000);
    for (const char* name : kClipFiles) {
        std::vector<unsigned char> bytes;
        // Leaving here keeps ok_ false, which also makes Load refuse.
        if (!BuildWaveBytes(ramp.data(), ramp.size(), 1, 22050, &bytes)) return;
        folder_.Write(std::string("snd/") + name, bytes);
    }
    ok_ = set_.Init(nullptr, folder_.Path().c_str(), 1) == 1;
}

UiSoundProbe::~UiSoundProbe() {
    set_.ReleaseClips();
    PlatformSetSoundMixerOnly(false);
}

bool UiSoundProbe::Load(CSoundSet* other) const {
    return ok_ && other->Init(nullptr, folder_.Path().c_str(), 1) == 1;
}

std::string UiSoundProbe::Take() {
    std::string out;
    for (int e = 0; e < kSoundEffectCount; ++e) {
        if (set_.IsEffectPlaying(static_cast<SoundEffect>(e))) {
            if (!out.empty()) out += ' ';
            out += kEffectNames[e];
        }
    }
    // Stopping everything means the next Take reports only effects started since this one.
    set_.StopEffectsExcept(-1);
    return out;
}
