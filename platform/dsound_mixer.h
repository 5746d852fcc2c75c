// Direct access to the sound mixer, for tests and benchmarks: devices that no
// audio output drives, mixed on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dsound.h"

// Creates a device that opens no audio output; its buffers sound only when
// PlatformMixSound is called.
HRESULT PlatformCreateSoundMixer(IDirectSound8** sound);

// While on, DirectSoundCreate8 makes such mixer-only devices too, so code that
// creates its own device can be driven by a test.
void PlatformSetSoundMixerOnly(bool on);

// Mixes `frames` frames of 22050 Hz stereo from every playing buffer of the
// device into out (2 × frames samples, left first) and moves the buffers on.
// A null device means the most recently created device, while it (or one of
// its buffers) is alive.
void PlatformMixSound(IDirectSound8* sound, int16_t* out, size_t frames);
