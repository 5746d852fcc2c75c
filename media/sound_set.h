// Background music and the interface and tank effects: the DirectSound
// device, one clip per wave file, and the wave reader the clips fill from.
#pragma once

#include "platform/dsound.h"
#include "platform/mmsystem.h"
#include "platform/win32_types.h"

// Index given to PlayEffect; the effect's clip is index + 1 (clip 0 is the music).
enum class SoundEffect : int {
    Window = 0,
    Hover = 1,
    Coin = 2,
    Decide = 3,
    Refuse = 4,
    Bubble = 5,
};

constexpr int kSoundEffectCount = 6;
constexpr int kSoundClipCount = 7;

// A RIFF wave file open for reading its "data" chunk.
class CWaveSource {
public:
    static constexpr DWORD kModeRead = 1;

    CWaveSource();
    ~CWaveSource();
    CWaveSource(const CWaveSource&) = delete;
    CWaveSource& operator=(const CWaveSource&) = delete;

    // format is ignored when reading.
    HRESULT Open(LPCSTR path, WAVEFORMATEX* format, DWORD mode);
    // Data size in bytes; 0 when the open failed.
    DWORD GetSize() const { return m_size; }
    WAVEFORMATEX* GetFormat() const { return m_format; }
    // Back to the start of the "data" chunk.
    HRESULT ResetFile();
    // Copies up to size bytes of what is left of the "data" chunk.
    HRESULT Read(BYTE* buffer, DWORD size, DWORD* read);
    HRESULT Close();

private:
    HRESULT ReadHeader();

    WAVEFORMATEX* m_format;
    HMMIO m_file;
    MMCKINFO m_data;
    MMCKINFO m_riff;
    DWORD m_size;
    MMIOINFO m_io;
    DWORD m_mode;
};

// One wave loaded into a buffer plus duplicates of it, so the sound can play
// several times at once.
class CSoundClip {
public:
    // Takes over the buffers (their pointers are copied) and the wave.
    CSoundClip(IDirectSoundBuffer** buffers, DWORD bytes, DWORD count, CWaveSource* wave);
    virtual ~CSoundClip();
    CSoundClip(const CSoundClip&) = delete;
    CSoundClip& operator=(const CSoundClip&) = delete;

    HRESULT Play(DWORD priority, DWORD flags);
    HRESULT Stop();
    HRESULT Rewind();
    int IsPlaying();
    // The first buffer not playing; when all play, a random one.
    IDirectSoundBuffer* GetFreeBuffer();
    HRESULT FillBuffer(IDirectSoundBuffer* buffer, int repeat);
    HRESULT RestoreBuffer(IDirectSoundBuffer* buffer, int* restored);

private:
    IDirectSoundBuffer** m_buffers;
    DWORD m_bytes;
    CWaveSource* m_wave;
    DWORD m_count;
};

// Owner of the IDirectSound8 object.
class CSoundDevice {
public:
    CSoundDevice();
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    HRESULT Initialize(HWND window, DWORD level, DWORD channels, DWORD rate, DWORD bits);
    HRESULT SetPrimaryFormat(DWORD channels, DWORD rate, DWORD bits);
    HRESULT CreateClip(CSoundClip** out, LPCSTR path, DWORD flags, GUID algorithm, DWORD count);

private:
    IDirectSound8* m_sound;
};

class CSoundSet {
public:
    CSoundSet();
    ~CSoundSet();
    CSoundSet(const CSoundSet&) = delete;
    CSoundSet& operator=(const CSoundSet&) = delete;

    // Opens the device and loads the music and the effects from
    // dataFolder + "snd\". 1 on success; 0 at the first failure, and the
    // set then stays silent.
    int Init(HWND window, const char* dataFolder, int enabled);
    void ReleaseClips();

    // Plays clip `clip` as the music; music already playing as the current
    // music goes on undisturbed.
    void PlayBgm(int clip, int loop);
    void ResumeBgm(int loop);
    // Stops the current music and rewinds it.
    void StopBgm();
    void PlayEffect(SoundEffect effect, int loop);
    // Stops without rewinding.
    void StopEffect(SoundEffect effect);
    // Stops every effect but `except` (-1: all of them).
    void StopEffectsExcept(int except);
    void StopEffectsExcept(SoundEffect except) { StopEffectsExcept(static_cast<int>(except)); }
    int IsEffectPlaying(SoundEffect effect);

    int IsClipPlaying(int clip);
    // Sets the enabled flag and stops the music and every effect.
    void SetEnabled(int enabled);

private:
    CSoundClip* Clip(int index) const;

    CSoundDevice m_device;
    CSoundClip* m_clips[kSoundClipCount];
    int m_currentMusic;
    int m_enabled;
};
