// The sound set and its clips, heard through the mixer with no audio output.
// Every clip is a ramp 1, 2, 3 ...: the mixed value of a lone sounding
// buffer is its position + 1. Then the wave source that reads the clips: the
// writer's output reads back, and damaged files fail cleanly or are cut to
// the bytes they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "media/sound_set.h"
#include "media/wave_writer.h"
#include "platform/dsound_mixer.h"
#include "tests/support/sound_test_files.h"
#include "tests/support/temp_folder.h"

using namespace soundtest;

namespace {

// Plays sound sets and clips through the software mixer and reads back the mixed samples, then
// reads wave files, good and damaged, through CWaveSource. Since the sound set's waves are ramps,
// one mixed sample tells which frame a buffer is at and that nothing else is sounding with it.
// Play positions move on as Listen or Next mixes frames, so a check made with Next also uses up
// one frame. The clip tests reuse the sound set's folder but build their buffers by hand, some
// behind a wrapper that pretends to be lost. The mixer-only switch is turned on before a set or
// device is created and put back at the end.
constexpr size_t kMusicFrames = 30000;
// Both lengths stay below 32768, so the ramp's values fit in 16 bits and no two frames of a file
// share one.
constexpr size_t kEffectFrames = 4000;

const char* const kFiles[7] = {"bgm.wav",       "swin.wav",    "smove.wav", "scoin.wav",
                               "sdecision.wav", "scansel.wav", "sbuble.wav"};

// Writes the seven waves into <folder>snd/, leaving out `skip`.
void WriteSoundFolder(const TempFolder& dir, const char* skip = nullptr) {
    for (int i = 0; i < 7; ++i) {
        if (skip && std::strcmp(skip, kFiles[i]) == 0) continue;
        const std::vector<int16_t> ramp = Ramp(i == 0 ? kMusicFrames : kEffectFrames);
        std::vector<unsigned char> bytes;
        // ASSERT_TRUE returns from the function on failure, which only works in one that returns
        // void.
        ASSERT_TRUE(BuildWaveBytes(ramp.data(), ramp.size(), 1, 22050, &bytes));
        dir.Write(std::string("snd/") + kFiles[i], bytes);
    }
}

// Left channel of the next `frames` mixed frames.
std::vector<int> Listen(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    // Mixing moves the sounding buffers on by that many frames. The output is interleaved stereo,
    // so frame i has its left sample at 2 * i.
    PlatformMixSound(nullptr, out.data(), frames);
    std::vector<int> left(frames);
    for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
}

// Mixes one frame and gives its value: the frame a lone ramp stood at plus 1, or 0 in silence.
int Next() { return Listen(1)[0]; }

class SoundSet : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetSoundMixerOnly(true);
        WriteSoundFolder(dir);
    }
    // The switch outlives the test, so it is put back for the ones that follow.
    void TearDown() override { PlatformSetSoundMixerOnly(false); }
    TempFolder dir;
};

TEST_F(SoundSet, MusicGoesOnUntilAnotherClipIsAskedForAndStopRewinds) {
    CSoundSet set;
    ASSERT_EQ(set.Init(nullptr, dir.Path().c_str(), 1), 1);
    set.PlayBgm(0, 1);
    Listen(1000);
    set.PlayBgm(0, 1);  // already the current music: undisturbed
    // The values 1 to 1000 have been heard; a restart would give 1 here.
    EXPECT_EQ(Next(), 1001);
    set.StopBgm();
    EXPECT_EQ(set.IsClipPlaying(0), 0);
    EXPECT_EQ(Next(), 0);
    set.ResumeBgm(1);
    EXPECT_EQ(Next(), 1);  // rewound by the stop
    Listen(500);

    set.PlayBgm(1, 1);  // another clip as music: the first stops and rewinds
    EXPECT_EQ(set.IsClipPlaying(0), 0);
    // Two sounding ramps would add up, so 1 also shows that the first clip has gone silent.
    EXPECT_EQ(Next(), 1);
    set.PlayBgm(0, 1);
    EXPECT_EQ(set.IsClipPlaying(1), 0);
    // The first clip was past frame 500 when it was stopped, so 1 means that the stop rewound it.
    EXPECT_EQ(Next(), 1);

    // The music loops over its end.
    Listen(kMusicFrames - 2);
    // Value 1 was just heard and Listen took 2 to 29999, which leaves 30000 as the last frame
    // before the loop.
    EXPECT_EQ(Next(), static_cast<int>(kMusicFrames));
    EXPECT_EQ(Next(), 1);
}

TEST_F(SoundSet, EffectsStopWithoutRewindingAndLoopOnlyWhenAsked) {
    CSoundSet set;
    ASSERT_EQ(set.Init(nullptr, dir.Path().c_str(), 1), 1);
    set.PlayEffect(SoundEffect::Bubble, 1);
    Listen(1000);
    set.StopEffect(SoundEffect::Bubble);
    EXPECT_EQ(set.IsEffectPlaying(SoundEffect::Bubble), 0);
    EXPECT_EQ(Next(), 0);
    set.PlayEffect(SoundEffect::Bubble, 1);
    EXPECT_EQ(Next(), 1001);  // resumes where it stopped
    // 1001 has been heard, so these 2999 frames bring the wave to its end at 4000.
    Listen(kEffectFrames - 1001);
    EXPECT_EQ(Next(), 1);  // and loops
    EXPECT_EQ(set.IsEffectPlaying(SoundEffect::Bubble), 1);
    set.StopEffect(SoundEffect::Bubble);

    set.PlayEffect(SoundEffect::Coin, 0);
    // Without the loop flag the clip stops by itself after its 4000 frames.
    Listen(kEffectFrames);
    EXPECT_EQ(set.IsEffectPlaying(SoundEffect::Coin), 0);
    EXPECT_EQ(Next(), 0);
}

TEST_F(SoundSet, StopEffectsExceptSparesOneOrNone) {
    CSoundSet set;
    ASSERT_EQ(set.Init(nullptr, dir.Path().c_str(), 1), 1);
    set.PlayBgm(0, 1);
    // Starts all six effects looping on top of the music.
    for (int e = 0; e < 6; ++e) set.PlayEffect(static_cast<SoundEffect>(e), 1);
    set.StopEffectsExcept(SoundEffect::Bubble);
    for (int e = 0; e < 5; ++e) EXPECT_EQ(set.IsEffectPlaying(static_cast<SoundEffect>(e)), 0) << e;
    EXPECT_EQ(set.IsEffectPlaying(SoundEffect::Bubble), 1);
    // -1 names no effect, so none is spared.
    set.StopEffectsExcept(-1);
    EXPECT_EQ(set.IsEffectPlaying(SoundEffect::Bubble), 0);
    EXPECT_EQ(set.IsClipPlaying(0), 1);  // the music is not an effect

    // Disabling stops what is playing, and Play calls made while disabled stay silent.
    set.SetEnabled(0);
    EXPECT_EQ(set.IsClipPlaying(0), 0);
    set.PlayEffect(SoundEffect::Window, 0);
    set.PlayBgm(0, 1);
    EXPECT_EQ(Next(), 0);
}

TEST_F(SoundSet, AnyLoadFailureLeavesTheSetSilentAndSafe) {
    TempFolder partial;
    // Six of the seven files are there, so one missing wave is enough to fail the whole set.
    WriteSoundFolder(partial, "sbuble.wav");
    const std::string tooLong(300, 'x');
    struct Case {
        const char* name;
        std::string folder;
    } cases[] = {
        {"missing sbuble.wav", partial.Path()},
        {"missing folder", dir.Path() + "nowhere/"},
        {"folder too long", tooLong},
    };
    for (const Case& c : cases) {
        // After a failed Init the set must still take every call below, playing nothing and
        // reporting nothing as playing.
        CSoundSet set;
        EXPECT_EQ(set.Init(nullptr, c.folder.c_str(), 1), 0) << c.name;
        // What deactivation and reactivation call, then the other calls.
        set.StopBgm();
        set.StopEffectsExcept(-1);
        set.ResumeBgm(1);
        EXPECT_EQ(set.IsEffectPlaying(SoundEffect::Bubble), 0);
        set.PlayEffect(SoundEffect::Window, 0);
        set.PlayBgm(0, 1);
        set.StopEffect(SoundEffect::Hover);
        EXPECT_EQ(set.IsClipPlaying(0), 0) << c.name;
        EXPECT_EQ(Next(), 0) << c.name;
    }
}

class SoundClip : public SoundSet {
protected:
    // A clip of `count` real buffers over the Window wave; `raw` keeps their
    // pointers for the test to look at.
    void SetUp() override {
        // The base comes first: it turns the mixer-only switch on and writes the wave that the
        // clips are made from.
        SoundSet::SetUp();
        ASSERT_EQ(PlatformCreateSoundMixer(&sound), DS_OK);
    }
    CSoundClip* MakeClip(DWORD count) {
        CWaveSource* wave = new CWaveSource;
        wave->Open((dir.Path() + "snd/swin.wav").c_str(), nullptr, CWaveSource::kModeRead);
        DSBUFFERDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = 36;
        // The buffer is exactly as large as the wave, so there is nothing to pad.
        desc.dwBufferBytes = wave->GetSize();
        desc.lpwfxFormat = wave->GetFormat();
        raw.assign(count, nullptr);
        sound->CreateSoundBuffer(&desc, &raw[0], nullptr);
        // A duplicate shares the first buffer's samples but has its own play position, so the wave
        // needs to be loaded only once.
        for (DWORD i = 1; i < count; ++i) sound->DuplicateSoundBuffer(raw[0], &raw[i]);
        // The clip takes over the wave and the buffers: a test deletes the clip and nothing else.
        return new CSoundClip(raw.data(), wave->GetSize(), count, wave);
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed, and then sound may still be null.
        if (sound) sound->Release();
        SoundSet::TearDown();
    }
    DWORD Frame(IDirectSoundBuffer* b) {
        DWORD play = 0;
        b->GetCurrentPosition(&play, nullptr);
        // The position is in bytes, and these mono 16-bit waves have two per frame.
        return play / 2;
    }
    IDirectSound8* sound = nullptr;
    std::vector<IDirectSoundBuffer*> raw;
};

TEST_F(SoundClip, FivePlaysSoundAtOnceAndASixthRestartsOne) {
    CSoundClip* clip = MakeClip(5);
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 5; ++i) {
        // Each Play has to take a free buffer. The first one then plays through all five waits of
        // 100 frames and the last through one, which gives 500 down to 100.
        ASSERT_EQ(clip->Play(0, 0), DS_OK);
        Listen(100);
    }
    std::vector<DWORD> before;
    for (IDirectSoundBuffer* b : raw) before.push_back(Frame(b));
    EXPECT_EQ(before, (std::vector<DWORD>{500, 400, 300, 200, 100}));

    ASSERT_EQ(clip->Play(0, 0), DS_OK);
    int restarted = 0;
    for (int i = 0; i < 5; ++i) {
        DWORD status = 0;
        raw[i]->GetStatus(&status);
        EXPECT_TRUE(status & DSBSTATUS_PLAYING) << i;
        const DWORD now = Frame(raw[i]);
        // Nothing is mixed after the sixth Play, so a position differs only if that Play rewound
        // the buffer. Which of the five it picks is left open.
        if (now != before[i]) {
            EXPECT_EQ(now, 0u);
            ++restarted;
        }
    }
    EXPECT_EQ(restarted, 1);
    delete clip;
}

TEST_F(SoundClip, PadsAShortWaveWithSilence) {
    struct Case {
        int bits;
        // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit PCM is signed around 0, so
        // the silent byte depends on the format.
        unsigned char silence;
    } cases[] = {{8, 0x80}, {16, 0}};
    for (const Case& c : cases) {
        const Bytes samples = {0x10, 0x20, 0x30, 0x40};
        const std::string path =
            dir.Write("short.wav", Riff("WAVE", Concat({Chunk("fmt ", PcmFormat(1, 22050, c.bits)),
                                                        Chunk("data", samples)})));
        IDirectSound8* ds = nullptr;
        ASSERT_EQ(PlatformCreateSoundMixer(&ds), DS_OK);
        CWaveSource* wave = new CWaveSource;
        ASSERT_EQ(wave->Open(path.c_str(), nullptr, CWaveSource::kModeRead), S_OK);
        DSBUFFERDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = 36;
        desc.dwBufferBytes = 12;  // three times the wave
        desc.lpwfxFormat = wave->GetFormat();
        IDirectSoundBuffer* b = nullptr;
        ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        // Scribble first, so the padding is seen to be written.
        void* p = nullptr;
        DWORD n = 0;
        b->Lock(0, 12, &p, &n, nullptr, nullptr, 0);
        std::memset(p, 0x55, n);
        b->Unlock(p, n, nullptr, 0);

        // The constructor fills the buffer, here with 4 bytes from the wave and 8 of silence.
        CSoundClip* clip = new CSoundClip(&b, 12, 1, wave);
        b->Lock(0, 12, &p, &n, nullptr, nullptr, 0);
        const Bytes held(static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + n);
        b->Unlock(p, n, nullptr, 0);
        Bytes expected = samples;
        expected.resize(12, c.silence);
        EXPECT_EQ(held, expected) << c.bits;

        // With repeat the wave fills the buffer over and over.
        ASSERT_EQ(clip->FillBuffer(b, 1), S_OK);
        b->Lock(0, 12, &p, &n, nullptr, nullptr, 0);
        const Bytes repeated(static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + n);
        b->Unlock(p, n, nullptr, 0);
        // The constructor had already read the wave to its end, so FillBuffer must go back to the
        // wave's start first, and again whenever it runs out: 3 x 4 = 12 bytes.
        EXPECT_EQ(repeated, Concat({samples, samples, samples})) << c.bits;
        // The clip and its buffer go before the mixer that made them.
        delete clip;
        ds->Release();
    }
}

// Stands in front of a real buffer and reports it lost until it has been
// restored `failures` + 1 times.
class LosingBuffer final : public IDirectSoundBuffer {
public:
    LosingBuffer(IDirectSoundBuffer* real, int failures) : real_(real), failures_(failures) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs_; }
    // The wrapper deletes itself with its last reference and gives up the real buffer then, so it
    // has to be created with new.
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) {
            real_->Release();
            delete this;
        }
        return left;
    }
    HRESULT GetCurrentPosition(LPDWORD p, LPDWORD w) override { return real_->GetCurrentPosition(p, w); }
    HRESULT GetStatus(LPDWORD s) override {
        HRESULT hr = real_->GetStatus(s);
        // The lost flag is added to the real status, so the loss shows when polling as well as
        // from Lock and Play.
        if (lost_) *s |= DSBSTATUS_BUFFERLOST;
        return hr;
    }
    HRESULT Lock(DWORD o, DWORD b, LPVOID* p1, LPDWORD b1, LPVOID* p2, LPDWORD b2, DWORD f) override {
        if (lost_) return DSERR_BUFFERLOST;
        // Counts only the locks that get through, so one refill shows as one more.
        ++locks;
        return real_->Lock(o, b, p1, b1, p2, b2, f);
    }
    HRESULT Play(DWORD r, DWORD p, DWORD f) override {
        return lost_ ? DSERR_BUFFERLOST : real_->Play(r, p, f);
    }
    HRESULT SetCurrentPosition(DWORD p) override { return real_->SetCurrentPosition(p); }
    HRESULT SetFormat(LPCWAVEFORMATEX f) override { return real_->SetFormat(f); }
    HRESULT Stop() override { return real_->Stop(); }
    HRESULT Unlock(LPVOID a, DWORD b, LPVOID c, DWORD d) override { return real_->Unlock(a, b, c, d); }
    HRESULT Restore() override {
        // Failed calls count too. Each uses up one of failures_, and the first call after they run
        // out brings the buffer back.
        ++restores;
        if (failures_ > 0) {
            --failures_;
            return DSERR_BUFFERLOST;
        }
        lost_ = false;
        return DS_OK;
    }
    void Lose(int failures) {
        lost_ = true;
        failures_ = failures;
    }
    int restores = 0;
    int locks = 0;

private:
    ULONG refs_ = 1;
    IDirectSoundBuffer* real_;
    int failures_;
    bool lost_ = false;
};

TEST_F(SoundClip, ALostBufferIsRestoredRefilledAndRewoundOrGivenUp) {
    IDirectSoundBuffer* real = nullptr;
    CWaveSource* wave = new CWaveSource;
    wave->Open((dir.Path() + "snd/swin.wav").c_str(), nullptr, CWaveSource::kModeRead);
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 36;
    desc.dwBufferBytes = wave->GetSize();
    desc.lpwfxFormat = wave->GetFormat();
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &real, nullptr), DS_OK);
    IDirectSoundBuffer* other = nullptr;
    ASSERT_EQ(sound->DuplicateSoundBuffer(real, &other), DS_OK);
    // The buffer is not lost until Lose is called, so the clip's constructor can fill it normally.
    LosingBuffer* losing = new LosingBuffer(real, 0);
    IDirectSoundBuffer* buffers[2] = {losing, other};
    CSoundClip* clip = new CSoundClip(buffers, wave->GetSize(), 2, wave);

    // The other buffer was part way through; the lost one is found free.
    other->SetCurrentPosition(200);
    // Byte 300 is frame 150, which would sound as 151 if the buffer were not rewound.
    real->SetCurrentPosition(300);
    losing->Lose(2);
    const int locksBefore = losing->locks;
    ASSERT_EQ(clip->Play(0, 0), DS_OK);
    // Two calls fail and the third one works.
    EXPECT_EQ(losing->restores, 3);
    EXPECT_EQ(losing->locks, locksBefore + 1);  // refilled
    DWORD position = 1;
    other->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);  // the whole clip rewound
    EXPECT_EQ(Next(), 1);

    // One that stays lost is given up after ten tries.
    clip->Stop();
    losing->Lose(1000);
    losing->restores = 0;
    EXPECT_EQ(clip->Play(0, 0), DSERR_BUFFERLOST);
    // Far more failures are lined up than this, so 10 is the clip's own limit.
    EXPECT_EQ(losing->restores, 10);
    delete clip;
}

}  // namespace

using namespace soundtest;

namespace {

TEST(WaveSource, ReadsBackWhatTheWriterWrote) {
    TempFolder dir;
    std::vector<int16_t> samples(2 * 9000);  // larger than one I/O buffer
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 7 - 30000);
    const std::string path = dir.Path() + "w.wav";
    ASSERT_TRUE(WriteWaveFile(path.c_str(), samples.data(), 9000, 2, 22050));

    CWaveSource wave;
    ASSERT_EQ(wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead), S_OK);
    // 9000 frames of 2 channels with 2 bytes each.
    ASSERT_EQ(wave.GetSize(), 9000u * 4);
    const WAVEFORMATEX* f = wave.GetFormat();
    EXPECT_EQ(f->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f->nChannels, 2);
    EXPECT_EQ(f->nSamplesPerSec, 22050u);
    EXPECT_EQ(f->nAvgBytesPerSec, 22050u * 4);
    EXPECT_EQ(f->nBlockAlign, 4);
    EXPECT_EQ(f->wBitsPerSample, 16);
    EXPECT_EQ(f->cbSize, 0);

    // In two pieces; the second asks for more than is left.
    std::vector<int16_t> back(samples.size() + 10);
    DWORD got = 0;
    ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(back.data()), 1001, &got), S_OK);
    // 1001 is odd, so the first read ends in the middle of a sample and the second has to go on
    // from that very byte, with 36000 - 1001 = 34999 left.
    EXPECT_EQ(got, 1001u);
    ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(back.data()) + 1001, 100000, &got), S_OK);
    EXPECT_EQ(got, 9000u * 4 - 1001);
    back.resize(samples.size());
    EXPECT_EQ(back, samples);

    // After the reset, reading starts at the first sample again and not at the file's header.
    ASSERT_EQ(wave.ResetFile(), S_OK);
    int16_t first = 0;
    ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(&first), 2, &got), S_OK);
    EXPECT_EQ(first, samples[0]);
}

TEST(WaveSource, FindsChunksPastOddSizedOnesAndKeepsExtraFormatBytes) {
    TempFolder dir;
    const Bytes data = Samples16({11, 22, 33});
    // A non-PCM "fmt " with two extra bytes, and an odd "junk" chunk (padded) before the data.
    Bytes fmt = PcmFormat(1, 22050, 16);
    // This is the low byte of the format tag: 1 is PCM, and any other value means that an extra
    // size field can follow.
    fmt[0] = 2;
    // 2, 0 is the extra size in little-endian order, followed by the two bytes it announces.
    fmt.insert(fmt.end(), {2, 0, 0xAB, 0xCD});
    const std::string path =
        dir.Write("a.wav", Riff("WAVE", Concat({Chunk("fmt ", fmt), Chunk("junk", {1, 2, 3}), Chunk("data", data)})));

    CWaveSource wave;
    // RIFF chunks start at even offsets, so the 3-byte junk chunk takes up 4. A reader that
    // skipped only 3 would look for the data header one byte too early.
    ASSERT_EQ(wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead), S_OK);
    EXPECT_EQ(wave.GetSize(), 6u);
    ASSERT_EQ(wave.GetFormat()->cbSize, 2);
    // The extra bytes lie directly behind the structure.
    const BYTE* extra = reinterpret_cast<const BYTE*>(wave.GetFormat()) + sizeof(WAVEFORMATEX);
    EXPECT_EQ(extra[0], 0xAB);
    EXPECT_EQ(extra[1], 0xCD);
    BYTE back[6];
    DWORD got = 0;
    ASSERT_EQ(wave.Read(back, 6, &got), S_OK);
    EXPECT_EQ(Bytes(back, back + 6), data);
}

TEST(WaveSource, DamagedFilesFailCleanly) {
    const Bytes fmt = Chunk("fmt ", PcmFormat(1, 22050, 16));
    const Bytes data = Chunk("data", Samples16({1, 2, 3, 4}));
    Bytes nonPcm = PcmFormat(1, 22050, 16);
    nonPcm[0] = 2;
    nonPcm.insert(nonPcm.end(), {200, 0});  // extra size 200 in an 18-byte chunk
    Bytes whole = Riff("WAVE", Concat({fmt, data}));
    // For the cuts below: the RIFF header is 12 bytes and the fmt chunk 8 + 16 = 24, so the data
    // chunk starts at 36. A riff size of 4 + 24 covers the WAVE tag and fmt and ends right before
    // data.
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not riff", Concat({Bytes{'R', 'I', 'F', 'X'}, Bytes(whole.begin() + 4, whole.end())})},
        {"not wave", Riff("AVI ", Concat({fmt, data}))},
        {"no fmt", Riff("WAVE", data)},
        {"short fmt", Riff("WAVE", Concat({Chunk("fmt ", Bytes(14, 0)), data}))},
        {"fmt cut off", Bytes(whole.begin(), whole.begin() + 12 + 8 + 10)},
        {"fmt claims past the end", Riff("WAVE", Concat({Chunk("fmt ", PcmFormat(1, 22050, 16), 4000), data}))},
        // The end of the chunk lies past what a 32-bit offset holds (found by fuzzing: the
        // position wrapped negative and the next read came from before the buffer).
        {"fmt end past the offset range",
         Riff("WAVE", Concat({Chunk("fmt ", PcmFormat(1, 22050, 16), 0x7FFFFFF3), data}))},
        {"extra size past fmt", Riff("WAVE", Concat({Chunk("fmt ", nonPcm), data}))},
        {"no data", Riff("WAVE", fmt)},
        {"data header cut off", Bytes(whole.begin(), whole.begin() + 12 + 24 + 5)},
        {"data outside the riff size", Riff("WAVE", Concat({fmt, data}), 4 + 24)},
        {"empty data", Riff("WAVE", Concat({fmt, Chunk("data", {})}))},
    };
    TempFolder dir;
    PlatformSetSoundMixerOnly(true);
    CSoundDevice device;
    ASSERT_EQ(device.Initialize(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
    for (const Case& c : cases) {
        const std::string path = dir.Write("bad.wav", c.file);
        CWaveSource wave;
        // The result is not looked at here; what must hold after a bad file is a size of 0.
        wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead);
        EXPECT_EQ(wave.GetSize(), 0u) << c.name;
        CSoundClip* clip = nullptr;
        EXPECT_TRUE(FAILED(device.CreateClip(&clip, path.c_str(), 0, DS3DALG_DEFAULT, 5))) << c.name;
        // A failed CreateClip must leave the caller's pointer null.
        EXPECT_EQ(clip, nullptr) << c.name;
    }
    CSoundClip* clip = nullptr;
    EXPECT_EQ(device.CreateClip(&clip, (dir.Path() + "missing.wav").c_str(), 0, DS3DALG_DEFAULT, 5), E_FAIL);
    PlatformSetSoundMixerOnly(false);
}

TEST(WaveSource, ADataSizeClaimIsCutToTheBytesPresent) {
    TempFolder dir;
    const Bytes samples(1024, 0x11);
    // The data chunk claims 1 << 30 bytes and the RIFF header almost twice that, while 1024 bytes
    // of samples are there.
    const std::string path = dir.Write(
        "big.wav", Riff("WAVE", Concat({Chunk("fmt ", PcmFormat(1, 22050, 16)),
                                        Chunk("data", samples, 1 << 30)}), 0x7FFFFFF0));
    CWaveSource wave;
    ASSERT_EQ(wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead), S_OK);
    EXPECT_EQ(wave.GetSize(), 1024u);
    std::vector<BYTE> back(4096);
    DWORD got = 0;
    ASSERT_EQ(wave.Read(back.data(), 4096, &got), S_OK);
    EXPECT_EQ(got, 1024u);

    // And the clip made from it holds a 1 KB buffer.
    PlatformSetSoundMixerOnly(true);
    CSoundDevice device;
    ASSERT_EQ(device.Initialize(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
    CSoundClip* clip = nullptr;
    ASSERT_EQ(device.CreateClip(&clip, path.c_str(), 0, DS3DALG_DEFAULT, 1), S_OK);
    ASSERT_EQ(clip->Play(0, 0), DS_OK);
    std::vector<int16_t> out(2 * 600);
    PlatformMixSound(nullptr, out.data(), 600);
    // 1024 bytes are 512 mono frames, each made of two 0x11 bytes. Frame 511 is the last with
    // sound, and the 600 mixed frames run past it into silence.
    EXPECT_EQ(out[2 * 511], 0x1111);
    EXPECT_EQ(out[2 * 512], 0);
    EXPECT_EQ(clip->IsPlaying(), 0);
    delete clip;
    PlatformSetSoundMixerOnly(false);
}

}  // namespace
