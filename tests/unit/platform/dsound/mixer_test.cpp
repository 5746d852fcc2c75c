// The DirectSound layer through its mixer, with no audio output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/dsound_mixer.h"

namespace {

// Describes uncompressed audio. Frame size is channels times bytes per sample, so 2 channels at 16
// bits give 4 bytes, and at 22050 Hz 88200 bytes a second. The block size must be set before the
// byte rate, which is computed from it.
WAVEFORMATEX Pcm(int channels, int rate, int bits) {
    WAVEFORMATEX f;
    std::memset(&f, 0, sizeof(f));
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    f.wBitsPerSample = static_cast<WORD>(bits);
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

// Gives each test a fresh mixer device and a list of buffers to release. Mix pulls frames by hand,
// so results don't depend on time or on an audio device. A buffer on the list must not also be
// released by the test.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlatformCreateSoundMixer(&sound), DS_OK);
        ASSERT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // Buffers go before the device. The null check covers a test that has already released the
        // device itself and cleared the pointer.
        for (IDirectSoundBuffer* b : buffers) b->Release();
        if (sound) sound->Release();
    }

    // A buffer holding `bytes` (its size is theirs).
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<unsigned char>& bytes) {
        // The description takes a pointer to a writable format, so it gets a local copy of the
        // const argument.
        WAVEFORMATEX f = format;
        DSBUFFERDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        if (!b) return nullptr;
        void* p = nullptr;
        DWORD n = 0;
        // A lock from offset 0 over the whole size can't wrap, so the second block's pointers are
        // left null.
        EXPECT_EQ(b->Lock(0, desc.dwBufferBytes, &p, &n, nullptr, nullptr, 0), DS_OK);
        std::memcpy(p, bytes.data(), n);
        b->Unlock(p, n, nullptr, 0);
        // From here TearDown owns the reference.
        buffers.push_back(b);
        return b;
    }
    IDirectSoundBuffer* Make16(int channels, int rate, const std::vector<int16_t>& samples) {
        std::vector<unsigned char> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return Make(Pcm(channels, rate, 16), bytes);
    }
    std::vector<int16_t> Mix(size_t frames) {
        // Two values per frame, left then right. The 12345 fill makes a frame the mixer left
        // unwritten show up where a test expects 0.
        std::vector<int16_t> out(frames * 2, 12345);
        PlatformMixSound(sound, out.data(), frames);
        return out;
    }
    DWORD Position(IDirectSoundBuffer* b) {
        // The 99s differ from every position the tests expect, so a call that leaves them unset is
        // noticed. Positions are in bytes, not frames.
        DWORD play = 99, write = 99;
        EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
        return play;
    }
    DWORD Status(IDirectSoundBuffer* b) {
        DWORD s = 99;
        EXPECT_EQ(b->GetStatus(&s), DS_OK);
        return s;
    }

    IDirectSound8* sound = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(Mixer, ResamplesLinearlyToTheOutputRate) {
    // 11025 Hz: every second output frame lies halfway between two samples.
    IDirectSoundBuffer* half = Make16(1, 11025, {0, 1000, 2000, 3000, -3000});
    // The source advances half a sample per output frame. Frame 7 falls at 3.5, between 3000 and
    // -3000, which gives 0, and frame 8 lands on the last sample.
    half->Play(0, 0, 0);
    std::vector<int16_t> out = Mix(9);
    const int16_t expected[9] = {0, 500, 1000, 1500, 2000, 2500, 3000, 0, -3000};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(out[2 * k], expected[k]) << k;
        EXPECT_EQ(out[2 * k + 1], expected[k]) << k;  // mono feeds both sides
    }

    // 44100 Hz stereo: every other frame, each side its own.
    half->Stop();
    // The step is two source frames, so output reads frames 0, 2 and 4. The fourth would be frame
    // 6, past the six stored, and comes out silent.
    IDirectSoundBuffer* twice = Make16(2, 44100, {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6});
    twice->Play(0, 0, 0);
    out = Mix(4);
    EXPECT_EQ(out, (std::vector<int16_t>{1, -1, 3, -3, 5, -5, 0, 0}));
    EXPECT_EQ(Status(twice), 0u);  // stepped past its end

    // Looping at twice the rate wraps onto the other samples.
    twice->Stop();
    IDirectSoundBuffer* loop = Make16(1, 44100, {1, 2, 3, 4, 5});
    loop->Play(0, 0, DSBPLAY_LOOPING);
    out = Mix(7);
    // Source indexes run 0, 2, 4, then 6 wraps to 1, then 3, 5 wraps to 0, and 2. The odd length
    // makes the second pass hit the samples the first one skipped.
    const int16_t wrapped[7] = {1, 3, 5, 2, 4, 1, 3};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(out[2 * k], wrapped[k]) << k;
}

TEST_F(Mixer, SumsBuffersAndSaturates) {
    IDirectSoundBuffer* a = Make16(2, 22050, {30000, -30000, 100, -100});
    IDirectSoundBuffer* b = Make16(2, 22050, {30000, -30000, 200, -200});
    // 8-bit stereo: 0x80 is silence, one step is 256.
    IDirectSoundBuffer* c = Make(Pcm(2, 22050, 8), {0x81, 0x7f, 0x82, 0x7e});
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    c->Play(0, 0, 0);
    std::vector<int16_t> out = Mix(3);
    // The left sum is 30000 + 30000 + 256 = 60256, which must clamp to 32767 instead of wrapping
    // round to a negative value. The right side mirrors it.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    // 100 + 200 from the 16-bit buffers, plus two 8-bit steps (0x82 is 2 above silence, so 512).
    EXPECT_EQ(out[2], 300 + 512);
    EXPECT_EQ(out[3], -300 - 512);
    EXPECT_EQ(out[4], 0);  // all three ended
    EXPECT_EQ(out[5], 0);
}

TEST_F(Mixer, OneShotStopsAtItsEndAndLoopingWraps) {
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int16_t>(i + 1);
    IDirectSoundBuffer* once = Make16(1, 22050, ramp);
    once->Play(0, 0, 0);
    // 50 frames more than the buffer holds, so the end falls inside a single mix call.
    std::vector<int16_t> out = Mix(150);
    EXPECT_EQ(out[2 * 99], 100);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_EQ(Status(once), 0u);
    EXPECT_EQ(Position(once), 0u);  // a finished one-shot replays from the start
    once->Play(0, 0, 0);
    EXPECT_EQ(Mix(1)[0], 1);
    once->Stop();

    IDirectSoundBuffer* loop = Make16(1, 22050, ramp);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    out = Mix(250);
    EXPECT_EQ(out[2 * 99], 100);
    EXPECT_EQ(out[2 * 100], 1);
    // Frame 249 is 49 frames into the third pass, and the ramp holds 50 there.
    EXPECT_EQ(out[2 * 249], 50);
    EXPECT_EQ(Status(loop), static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    // 250 frames leave the cursor 50 frames into the loop, at 2 bytes each.
    EXPECT_EQ(Position(loop), 50u * 2);
}

TEST_F(Mixer, PlayGoesOnStopKeepsThePositionAndDuplicatesShareData) {
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(i + 1);
    IDirectSoundBuffer* b = Make16(1, 22050, ramp);
    b->Play(0, 0, 0);
    Mix(10);
    b->Play(0, 0, 0);  // already playing: no rewind
    EXPECT_EQ(Mix(1)[0], 11);
    b->Stop();
    // Ten frames and then one were mixed, so the cursor stands at frame 11. The silent mix that
    // follows must not move it, or the next Play would not give 12.
    EXPECT_EQ(Position(b), 11u * 2);
    EXPECT_EQ(Mix(1)[0], 0);
    b->Play(0, 0, 0);
    EXPECT_EQ(Mix(1)[0], 12);
    b->Stop();
    EXPECT_EQ(b->SetCurrentPosition(500 * 2), DS_OK);
    // Byte 2000 is the buffer's size, one past the last valid position. The refused call must
    // leave the cursor at frame 500, which is checked at the end.
    EXPECT_EQ(b->SetCurrentPosition(1000 * 2), DSERR_INVALIDPARAM);

    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(sound->DuplicateSoundBuffer(b, &copy), DS_OK);
    buffers.push_back(copy);
    // The duplicate starts at its own beginning, although the original stands at byte 1000.
    EXPECT_EQ(Position(copy), 0u);
    // Writing through the original changes what the duplicate plays.
    void* p = nullptr;
    DWORD n = 0;
    ASSERT_EQ(b->Lock(0, 2, &p, &n, nullptr, nullptr, 0), DS_OK);
    static_cast<int16_t*>(p)[0] = -7;
    b->Unlock(p, n, nullptr, 0);
    copy->Play(0, 0, 0);
    EXPECT_EQ(Mix(1)[0], -7);
    EXPECT_EQ(Position(b), 500u * 2);  // the original's cursor did not move
}

TEST_F(Mixer, LockSplitsAtTheEndOfTheBuffer) {
    IDirectSoundBuffer* b = Make16(1, 22050, std::vector<int16_t>(50));
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // The buffer is 100 bytes. From offset 80 only 20 fit, so the other 20 come from the start,
    // and the first block lies 80 bytes after the second.
    ASSERT_EQ(b->Lock(80, 40, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    EXPECT_EQ(static_cast<char*>(p1) - static_cast<char*>(p2), 80);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    // 21 bytes from offset 80 would reach byte 101, past the end.
    EXPECT_EQ(b->Unlock(p1, n1 + 1, nullptr, 0), DSERR_INVALIDPARAM);

    // With this flag the byte count of 0 is ignored and the whole buffer comes back as one block.
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(p2, nullptr);
    // An offset equal to the size is refused, not wrapped to 0. The next line asks for one byte
    // more than the buffer holds.
    EXPECT_EQ(b->Lock(100, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 101, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(Mixer, CreationChecksTheDescriptionAndFormat) {
    WAVEFORMATEX f = Pcm(1, 22050, 16);
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwBufferBytes = 64;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    for (DWORD size : {36u, static_cast<DWORD>(sizeof(DSBUFFERDESC))}) {
        desc.dwSize = size;
        ASSERT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DS_OK) << size;
        // Made without Make, so it isn't on the fixture's list and must be released here.
        b->Release();
    }
    desc.dwSize = 20;
    EXPECT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
    // b still held the pointer released in the loop, so this shows that a failed create clears it.
    EXPECT_EQ(b, nullptr);

    desc.dwSize = 36;
    const WAVEFORMATEX bad[] = {Pcm(1, 22050, 24), Pcm(3, 22050, 16), Pcm(1, 0, 16)};
    for (const WAVEFORMATEX& w : bad) {
        // desc points at f, so assigning f changes the format the next call sees.
        f = w;
        EXPECT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DSERR_BADFORMAT);
    }
    f = Pcm(2, 22050, 16);
    // Two 16-bit channels need 4 bytes per frame, so a block size of 2 contradicts the other
    // fields.
    f.nBlockAlign = 2;
    EXPECT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DSERR_BADFORMAT);
    f = Pcm(2, 22050, 16);
    f.wFormatTag = 2;
    EXPECT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DSERR_BADFORMAT);

    // The primary buffer takes a format and holds no samples.
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 36;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    f = Pcm(2, 22050, 16);
    EXPECT_EQ(b->SetFormat(&f), DS_OK);
    b->Release();
}

TEST_F(Mixer, BuffersOutliveTheirDevice) {
    IDirectSoundBuffer* b = Make16(1, 22050, {5, 6, 7});
    b->Play(0, 0, 0);
    // Clearing the pointer afterwards keeps TearDown from releasing the device a second time.
    sound->Release();
    sound = nullptr;
    int16_t out[2] = {0, 0};
    PlatformMixSound(nullptr, out, 1);  // the last device still mixes its buffers
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(Status(b), static_cast<DWORD>(DSBSTATUS_PLAYING));
}

// Creates the device through DirectSoundCreate8, which opens the audio output, instead of through
// the fixture's mixer.
TEST(SoundOutput, OpensAndClosesOnTheAudioDriver) {
    // SDL's dummy driver unless the caller chose one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    IDirectSound8* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &sound, nullptr), DS_OK);
    ASSERT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    WAVEFORMATEX f = Pcm(1, 22050, 16);
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 36;
    desc.dwBufferBytes = 4000;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING);
    // The device goes first, while the looping buffer is still playing, the reverse of the
    // fixture's order.
    sound->Release();
    b->Release();
}

}  // namespace
