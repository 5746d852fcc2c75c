// Without any audio output the sound set stays silent and every call is safe.
#include <gtest/gtest.h>

#include <cstdlib>

#include "media/sound_set.h"
#include "platform/dsound.h"

TEST(SoundWithoutDriver, InitFailsAndTheSetStaysUsable) {
    // A driver SDL does not know: opening audio fails as on a machine without sound.
    setenv("SDL_AUDIODRIVER", "kairomi-no-such-driver", 1);
    IDirectSound8* sound = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &sound, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(sound, nullptr);

    CSoundSet set;
    EXPECT_EQ(set.Init(nullptr, KAIROMI_DATA_DIR, 1), 0);
    // Deactivation, then reactivation in the tank view, then the rest.
    set.StopBgm();
    set.StopEffectsExcept(-1);
    set.ResumeBgm(1);
    if (!set.IsEffectPlaying(SoundEffect::Bubble)) set.PlayEffect(SoundEffect::Bubble, 1);
    set.PlayBgm(0, 1);
    set.StopEffect(SoundEffect::Bubble);
    set.SetEnabled(1);
    EXPECT_EQ(set.IsClipPlaying(0), 0);
}
