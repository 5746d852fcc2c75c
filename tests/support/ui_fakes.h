// Test helpers for the interface toolkit and the message board: a sound set
// whose effects can be asked what was played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/screen_vertex.h"
#include "media/sound_set.h"
#include "tests/support/media2d_fakes.h"
#include "tests/support/sound_test_files.h"
#include "tests/support/temp_folder.h"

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
    TempFolder folder_{"sound"};
    CSoundSet set_;
    bool ok_ = false;
};

// A test whose sound probe must have loaded before it starts.
class UiSoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sound.ok()); }
    UiSoundProbe sound;
};
