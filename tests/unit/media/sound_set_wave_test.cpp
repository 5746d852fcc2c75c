// Reading wave files: the writer's output reads back, and damaged files fail
// cleanly or are cut to the bytes they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/sound_set.h"
#include "media/wave_writer.h"
#include "platform/dsound_mixer.h"
#include "tests/support/sound_test_files.h"

using namespace soundtest;

namespace {

// Builds wave files in a scratch folder, some through WriteWaveFile and some chunk by chunk, and
// reads them with CWaveSource: Open finds the chunks, Read walks the data, and ResetFile goes back
// to its start. The later tests also give the paths to CSoundDevice::CreateClip, so a file is
// judged as a playable clip too. Those tests turn the mixer-only switch on before they initialize
// the device and off again at their end.
TEST(WaveSource, ReadsBackWhatTheWriterWrote) {
    ScratchFolder dir;
    std::vector<int16_t> samples(2 * 9000);  // larger than one I/O buffer
    // The sum is unsigned and the cast keeps its low 16 bits, so sample 0 is -30000 and later
    // values wrap. No two of the 18000 are equal, so a block read twice or out of place shows up.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 7 - 30000);
    const std::string path = dir.Path() + "w.wav";
    ASSERT_TRUE(WriteWaveFile(path.c_str(), samples.data(), 9000, 2, 22050));

    CWaveSource wave;
    ASSERT_EQ(wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead), S_OK);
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
    // 1001 bytes is 500 samples and half of another, so the second read has to go on from an odd
    // byte.
    ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(back.data()), 1001, &got), S_OK);
    EXPECT_EQ(got, 1001u);
    // 36000 - 1001 = 34999 bytes are left. The vector has room for 36020 in all, so this relies on
    // Read stopping at the end of the data.
    ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(back.data()) + 1001, 100000, &got), S_OK);
    EXPECT_EQ(got, 9000u * 4 - 1001);
    back.resize(samples.size());
    EXPECT_EQ(back, samples);

    // Goes back to the first data byte, not to the RIFF header, or first would hold header
    // letters.
    ASSERT_EQ(wave.ResetFile(), S_OK);
    int16_t first = 0;
    ASSERT_EQ(wave.Read(reinterpret_cast<BYTE*>(&first), 2, &got), S_OK);
    EXPECT_EQ(first, samples[0]);
}

TEST(WaveSource, FindsChunksPastOddSizedOnesAndKeepsExtraFormatBytes) {
    ScratchFolder dir;
    const Bytes data = Samples16({11, 22, 33});
    // A non-PCM "fmt " with two extra bytes, and an odd "junk" chunk (padded) before the data.
    Bytes fmt = PcmFormat(1, 22050, 16);
    fmt[0] = 2;
    fmt.insert(fmt.end(), {2, 0, 0xAB, 0xCD});
    const std::string path =
        dir.Write("a.wav", Riff("WAVE", Concat({Chunk("fmt ", fmt), Chunk("junk", {1, 2, 3}), Chunk("data", data)})));

    CWaveSource wave;
    ASSERT_EQ(wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead), S_OK);
    EXPECT_EQ(wave.GetSize(), 6u);
    ASSERT_EQ(wave.GetFormat()->cbSize, 2);
    // The extra bytes lie directly behind the 18-byte structure, so the format block has to be
    // larger than sizeof(WAVEFORMATEX).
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
    // The undamaged file is 52 bytes: 12 of RIFF header, 24 of format chunk and 16 of data chunk.
    // The cuts below count from this: 12 + 8 + 10 leaves 10 of the 16 format bytes, and 12 + 24 +
    // 5 leaves 5 of the 8 data header bytes.
    Bytes whole = Riff("WAVE", Concat({fmt, data}));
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
    ScratchFolder dir;
    PlatformSetSoundMixerOnly(true);
    CSoundDevice device;
    ASSERT_EQ(device.Initialize(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
    for (const Case& c : cases) {
        const std::string path = dir.Write("bad.wav", c.file);
        CWaveSource wave;
        // The result of Open is not looked at; what counts is a size of 0 and that no clip comes
        // of the file.
        wave.Open(path.c_str(), nullptr, CWaveSource::kModeRead);
        EXPECT_EQ(wave.GetSize(), 0u) << c.name;
        CSoundClip* clip = nullptr;
        EXPECT_TRUE(FAILED(device.CreateClip(&clip, path.c_str(), 0, DS3DALG_DEFAULT, 5))) << c.name;
        EXPECT_EQ(clip, nullptr) << c.name;
    }
    CSoundClip* clip = nullptr;
    EXPECT_EQ(device.CreateClip(&clip, (dir.Path() + "missing.wav").c_str(), 0, DS3DALG_DEFAULT, 5), E_FAIL);
    PlatformSetSoundMixerOnly(false);
}

TEST(WaveSource, ADataSizeClaimIsCutToTheBytesPresent) {
    ScratchFolder dir;
    const Bytes samples(1024, 0x11);
    // The RIFF size is raised as well, so that the end of the file, not the RIFF chunk, is what
    // cuts the data claim of 1 GB.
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
    // 1024 bytes are 512 mono frames at the device's own rate, so frame 511 holds the last sample
    // and frame 512 is silence. Mixing 88 frames past the end lets the clip stop by itself.
    std::vector<int16_t> out(2 * 600);
    PlatformMixSound(nullptr, out.data(), 600);
    EXPECT_EQ(out[2 * 511], 0x1111);
    EXPECT_EQ(out[2 * 512], 0);
    EXPECT_EQ(clip->IsPlaying(), 0);
    delete clip;
    PlatformSetSoundMixerOnly(false);
}

}  // namespace
