// Test helpers for the interface toolkit and the message board: a fake device
// that records every 2D draw with its vertices and the texture bound at the
// time, and a sound set whose effects can be asked what was played.
#pragma once

#include <string>
#include <vector>

#include "media/screen_vertex.h"
#include "media/sound_set.h"
#include "tests/support/media2d_fakes.h"
#include "tests/support/sound_test_files.h"

struct UiDraw {
    D3DPRIMITIVETYPE type;
    UINT primitives;
    std::vector<ScreenVertex> vertices;
    IDirect3DBaseTexture8* texture;  // stage 0 at the time of the draw
};

// Creates textures with real texels (as the 2D media fake does) and records draws.
class UiFakeDevice : public Media2dFakeDevice {
public:
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override;

    IDirect3DBaseTexture8* boundTexture = nullptr;
    std::vector<UiDraw> draws;
};

// A sound set on a mixer-only device with short waves for every clip.
class UiSoundProbe {
public:
    UiSoundProbe();
    ~UiSoundProbe();
    UiSoundProbe(const UiSoundProbe&) = delete;
    UiSoundProbe& operator=(const UiSoundProbe&) = delete;

    bool ok() const { return ok_; }
    CSoundSet* set() { return &set_; }
    // The effects that are playing ("Hover", "Decide", ...), space-separated
    // in effect order; then every effect is stopped.
    std::string Take();
    // Fills another set (an application's own) from the same waves.
    bool Load(CSoundSet* other) const;

private:
    soundtest::ScratchFolder folder_;
    CSoundSet set_;
    bool ok_ = false;
};
