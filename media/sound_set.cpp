/*
 * Loads a fixed list of wave files into DirectSound buffers and plays them as background music and
 * effects. CSoundSet::Init starts the device, whose CreateClip opens a file through a CWaveSource,
 * creates the buffers and hands both to a CSoundClip. The clip keeps its wave source open, because
 * a buffer that lost its memory is filled again from the file. Playing picks an idle buffer of the
 * clip, restores it if needed and starts it. Music is tracked by clip index in m_currentMusic,
 * while an effect number is one less than its clip index.
 */
#include "media/sound_set.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/random.h"
#include "platform/win32.h"

namespace {

// The order matters: index 0 gets a single buffer in Init, and effect e plays entry e + 1, so
// effect 0 is "swin.wav".
const char* const kClipFiles[kSoundClipCount] = {
    "bgm.wav", "swin.wav", "smove.wav", "scoin.wav", "sdecision.wav", "scansel.wav", "sbuble.wav",
};

// A buffer that stays lost is given up after this many restore attempts.
constexpr int kRestoreTries = 10;

// The size of DSBUFFERDESC with 4-byte pointers: five 4-byte fields and a 16-byte GUID.
constexpr DWORD kDescSize = 36;

// The bytes 0x22 0x56 give 0x5622, which is 22050.
WORD ReadLE16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Each byte is widened to DWORD before its shift, so a top byte of 0x80 or more does not run into
// the sign bit of an int.
DWORD ReadLE32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// The format is allocated as a BYTE array with room for extra bytes, so it has to be deleted as
// one. Clearing the pointer makes a second call harmless.
void FreeFormat(WAVEFORMATEX*& format) {
    delete[] reinterpret_cast<BYTE*>(format);
    format = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CWaveSource

CWaveSource::CWaveSource() : m_format(nullptr), m_file(nullptr), m_size(0), m_mode(kModeRead) {
    std::memset(&m_data, 0, sizeof(m_data));
    std::memset(&m_riff, 0, sizeof(m_riff));
    std::memset(&m_io, 0, sizeof(m_io));
}

// Close only closes the file; the format outlives it and is freed separately.
CWaveSource::~CWaveSource() {
    Close();
    FreeFormat(m_format);
}

// Opens a file and leaves it positioned at its sample data. The size stays 0 until every step has
// succeeded, and CreateClip relies on that to detect a failure. The format argument is ignored;
// the format comes from the file.
HRESULT CWaveSource::Open(LPCSTR path, WAVEFORMATEX*, DWORD mode) {
    if (!path) return E_INVALIDARG;
    if (mode != kModeRead) return E_INVALIDARG;
    Close();
    FreeFormat(m_format);
    m_size = 0;
    m_mode = mode;

    // The program carries no wave resources, so a file that cannot be
    // opened is simply missing.
    m_file = mmioOpenA(path, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!m_file) return E_FAIL;

    HRESULT hr = ReadHeader();
    if (FAILED(hr)) {
        FreeFormat(m_format);
        Close();
        return hr;
    }
    hr = ResetFile();
    if (FAILED(hr)) {
        FreeFormat(m_format);
        Close();
        return hr;
    }
    // Taken here because Read counts m_data.cksize down, while m_size must keep the full length.
    m_size = m_data.cksize;
    return S_OK;
}

// Checks the RIFF/WAVE container and builds m_format from the "fmt " chunk. On failure m_format
// may already be allocated; Open frees it.
HRESULT CWaveSource::ReadHeader() {
    if (mmioDescend(m_file, &m_riff, nullptr, 0) != MMSYSERR_NOERROR) return E_FAIL;
    if (m_riff.ckid != FOURCC_RIFF || m_riff.fccType != mmioFOURCC('W', 'A', 'V', 'E')) return E_FAIL;

    MMCKINFO fmt;
    std::memset(&fmt, 0, sizeof(fmt));
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(m_file, &fmt, &m_riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
    // The fields common to all formats take 16 bytes; cbSize is not among them.
    if (fmt.cksize < 16) return E_FAIL;

    BYTE raw[16];
    if (mmioRead(m_file, reinterpret_cast<HPSTR>(raw), 16) != 16) return E_FAIL;
    const WORD tag = ReadLE16(raw);

    WORD extra = 0;
    if (tag != WAVE_FORMAT_PCM) {
        // Other formats carry an extra-size field and that many bytes, which
        // must lie inside the "fmt " chunk.
        BYTE sizeField[2];
        if (fmt.cksize < 18) return E_FAIL;
        if (mmioRead(m_file, reinterpret_cast<HPSTR>(sizeField), 2) != 2) return E_FAIL;
        extra = ReadLE16(sizeField);
        // The chunk holds at least 18 bytes here, so the subtraction cannot wrap. A chunk of 50
        // bytes allows up to 32 extra bytes.
        if (extra > fmt.cksize - 18) return E_FAIL;
    }

    // The extra bytes go directly behind the structure, where readers of a WAVEFORMATEX expect the
    // cbSize bytes.
    BYTE* block = new (std::nothrow) BYTE[sizeof(WAVEFORMATEX) + extra];
    if (!block) return E_FAIL;
    m_format = reinterpret_cast<WAVEFORMATEX*>(block);
    m_format->wFormatTag = tag;
    m_format->nChannels = ReadLE16(raw + 2);
    m_format->nSamplesPerSec = ReadLE32(raw + 4);
    m_format->nAvgBytesPerSec = ReadLE32(raw + 8);
    m_format->nBlockAlign = ReadLE16(raw + 12);
    m_format->wBitsPerSample = ReadLE16(raw + 14);
    m_format->cbSize = extra;
    if (extra > 0 && mmioRead(m_file, reinterpret_cast<HPSTR>(block + sizeof(WAVEFORMATEX)), extra) != extra) {
        return E_FAIL;
    }
    if (mmioAscend(m_file, &fmt, 0) != MMSYSERR_NOERROR) return E_FAIL;
    return S_OK;
}

// Goes back to the start of the sample data and restores m_data.cksize, which Read uses up. It has
// to run before each new pass over the data.
HRESULT CWaveSource::ResetFile() {
    if (!m_file) return CO_E_NOTINITIALIZED;
    // The chunk search runs forward from the current position, so it must start right behind the
    // "WAVE" type. For a RIFF chunk at the start of the file that is 8 + 4 = 12.
    const LONG behindType = static_cast<LONG>(m_riff.dwDataOffset + sizeof(FOURCC));
    if (mmioSeek(m_file, behindType, SEEK_SET) == -1) return E_FAIL;
    m_data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(m_file, &m_data, &m_riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;

    // A header may claim more than the file holds: keep to the bytes present.
    const LONG end = mmioSeek(m_file, 0, SEEK_END);
    if (end == -1) return E_FAIL;
    if (mmioSeek(m_file, static_cast<LONG>(m_data.dwDataOffset), SEEK_SET) == -1) return E_FAIL;
    // With data at offset 44 and a file of 544 bytes, 500 bytes are present, so a claimed size of
    // 1000 is cut to 500. Data starting at or beyond the end counts as 0 instead of wrapping.
    const DWORD present = static_cast<DWORD>(end) > m_data.dwDataOffset ? static_cast<DWORD>(end) - m_data.dwDataOffset : 0;
    if (m_data.cksize > present) m_data.cksize = present;
    return S_OK;
}

// Copies up to size bytes straight out of the mmio buffer and stores the number copied. At the end
// of the data it succeeds with 0 bytes; on failure *read stays 0 if the arguments were valid.
HRESULT CWaveSource::Read(BYTE* buffer, DWORD size, DWORD* read) {
    if (!m_file) return CO_E_NOTINITIALIZED;
    if (!buffer || !read) return E_INVALIDARG;
    *read = 0;
    if (mmioGetInfo(m_file, &m_io, 0) != MMSYSERR_NOERROR) return E_FAIL;

    // Limiting the request to the rest of the chunk keeps chunks behind the sample data out of the
    // sound.
    const DWORD n = size < m_data.cksize ? size : m_data.cksize;
    m_data.cksize -= n;
    DWORD done = 0;
    while (done < n) {
        if (m_io.pchNext == m_io.pchEndRead) {
            if (mmioAdvance(m_file, &m_io, MMIO_READ) != MMSYSERR_NOERROR) return E_FAIL;
            // Still nothing to read after a refill means the file has ended; without this check
            // the loop would never finish.
            if (m_io.pchNext == m_io.pchEndRead) return E_FAIL;
        }
        DWORD chunk = static_cast<DWORD>(m_io.pchEndRead - m_io.pchNext);
        if (chunk > n - done) chunk = n - done;
        std::memcpy(buffer + done, m_io.pchNext, chunk);
        m_io.pchNext += chunk;
        done += chunk;
    }
    // m_io is a copy of the file's buffer state, so the advanced read pointer must be handed back
    // or the next read would repeat these bytes.
    if (mmioSetInfo(m_file, &m_io, 0) != MMSYSERR_NOERROR) return E_FAIL;
    *read = n;
    return S_OK;
}

HRESULT CWaveSource::Close() {
    if (m_file) {
        mmioClose(m_file, 0);
        m_file = nullptr;
    }
    return S_OK;
}

// ----------------------------------------------------------------- CSoundClip

CSoundClip::CSoundClip(IDirectSoundBuffer** buffers, DWORD bytes, DWORD count, CWaveSource* wave)
    : m_buffers(nullptr), m_bytes(bytes), m_wave(wave), m_count(0) {
    // The clip takes over the buffer references and the wave source, but copies the array, which
    // stays with the caller.
    if (buffers && count > 0) {
        m_buffers = new (std::nothrow) IDirectSoundBuffer*[count];
        if (m_buffers) {
            for (DWORD i = 0; i < count; ++i) m_buffers[i] = buffers[i];
            m_count = count;
        } else {
            // Without the array the clip stays silent; it still owns the buffers.
            for (DWORD i = 0; i < count; ++i) {
                if (buffers[i]) buffers[i]->Release();
            }
        }
    }
    if (m_count > 0) {
        // Filling the first buffer is enough: the others are made with DuplicateSoundBuffer and
        // share its sample memory.
        FillBuffer(m_buffers[0], 0);
        for (DWORD i = 0; i < m_count; ++i) m_buffers[i]->SetCurrentPosition(0);
    }
}

CSoundClip::~CSoundClip() {
    // m_count is 0 whenever the array is missing, so the loop needs no separate check.
    for (DWORD i = 0; i < m_count; ++i) {
        if (m_buffers[i]) m_buffers[i]->Release();
    }
    delete[] m_buffers;
    delete m_wave;
}

// Starts one buffer of the clip, so a clip with several buffers can overlap itself. A buffer whose
// memory was lost is restored and refilled from the file first.
HRESULT CSoundClip::Play(DWORD priority, DWORD flags) {
    if (!m_buffers || m_count == 0) return CO_E_NOTINITIALIZED;
    IDirectSoundBuffer* buffer = GetFreeBuffer();
    if (!buffer) return E_FAIL;

    int restored = 0;
    HRESULT hr = RestoreBuffer(buffer, &restored);
    if (FAILED(hr)) return hr;
    if (restored) {
        hr = FillBuffer(buffer, 0);
        if (FAILED(hr)) return hr;
        Rewind();
    } else {
        // Every buffer was busy: the one taken over starts again from the
        // beginning (playing a playing buffer would just go on).
        DWORD status = 0;
        if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) buffer->SetCurrentPosition(0);
    }
    return buffer->Play(0, priority, flags);
}

HRESULT CSoundClip::Stop() {
    if (!m_buffers) return CO_E_NOTINITIALIZED;
    HRESULT result = S_OK;
    for (DWORD i = 0; i < m_count; ++i) {
        const HRESULT hr = m_buffers[i]->Stop();
        // A failure does not end the loop, so the remaining buffers are still stopped; the last
        // error is returned.
        if (FAILED(hr)) result = hr;
    }
    return result;
}

HRESULT CSoundClip::Rewind() {
    if (!m_buffers) return CO_E_NOTINITIALIZED;
    HRESULT result = S_OK;
    for (DWORD i = 0; i < m_count; ++i) {
        const HRESULT hr = m_buffers[i]->SetCurrentPosition(0);
        if (FAILED(hr)) result = hr;
    }
    return result;
}

int CSoundClip::IsPlaying() {
    for (DWORD i = 0; i < m_count; ++i) {
        DWORD status = 0;
        if (SUCCEEDED(m_buffers[i]->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return 1;
    }
    return 0;
}

IDirectSoundBuffer* CSoundClip::GetFreeBuffer() {
    if (!m_buffers || m_count == 0) return nullptr;
    for (DWORD i = 0; i < m_count; ++i) {
        DWORD status = 0;
        // If the query fails, status stays 0 and the buffer counts as free.
        m_buffers[i]->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) return m_buffers[i];
    }
    // The cast to DWORD keeps the remainder within 0 to m_count - 1 even for a negative random
    // number.
    return m_buffers[static_cast<DWORD>(Random()) % m_count];
}

// Writes the wave data from its start into the whole buffer. Space left over is filled by
// repeating the data when repeat is set, otherwise with silence. Every path after a successful
// Lock must reach an Unlock.
HRESULT CSoundClip::FillBuffer(IDirectSoundBuffer* buffer, int repeat) {
    if (!buffer || !m_wave || !m_wave->GetFormat()) return CO_E_NOTINITIALIZED;
    int restored = 0;
    HRESULT hr = RestoreBuffer(buffer, &restored);
    if (FAILED(hr)) return hr;

    void* memory = nullptr;
    DWORD bytes = 0;
    // Locking from offset 0 never wraps around the end, so the second pointer and length are not
    // needed.
    hr = buffer->Lock(0, m_bytes, &memory, &bytes, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    BYTE* out = static_cast<BYTE*>(memory);
    // 8-bit samples are unsigned with their midpoint at 0x80; 16-bit samples are signed and rest
    // at 0.
    const int silence = m_wave->GetFormat()->wBitsPerSample == 8 ? 0x80 : 0;

    hr = m_wave->ResetFile();
    DWORD read = 0;
    if (SUCCEEDED(hr)) hr = m_wave->Read(out, bytes, &read);
    if (FAILED(hr)) {
        buffer->Unlock(memory, bytes, nullptr, 0);
        return hr;
    }
    if (read == 0) {
        std::memset(out, silence, bytes);
    } else if (read < bytes) {
        DWORD filled = read;
        // With 1000 bytes to fill and 400 bytes of data, repeating raises filled from 400 to 800
        // and then to 1000, the last read being cut to 200.
        while (repeat && filled < bytes) {
            DWORD more = 0;
            hr = m_wave->ResetFile();
            if (SUCCEEDED(hr)) hr = m_wave->Read(out + filled, bytes - filled, &more);
            if (FAILED(hr)) {
                buffer->Unlock(memory, bytes, nullptr, 0);
                return hr;
            }
            if (more == 0) break;
            filled += more;
        }
        if (filled < bytes) std::memset(out + filled, silence, bytes - filled);
    }
    return buffer->Unlock(memory, bytes, nullptr, 0);
}

// Returns S_FALSE when the buffer was not lost. That passes as success, so callers look at
// *restored to learn whether the contents must be written again.
HRESULT CSoundClip::RestoreBuffer(IDirectSoundBuffer* buffer, int* restored) {
    if (!buffer) return CO_E_NOTINITIALIZED;
    if (restored) *restored = 0;
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    if (!(status & DSBSTATUS_BUFFERLOST)) return S_FALSE;

    for (int attempt = 1;; ++attempt) {
        hr = buffer->Restore();
        if (SUCCEEDED(hr)) break;
        // Only a buffer that is still lost is worth another try. Ten failed attempts include nine
        // pauses of 10 ms, so the call blocks for about 90 ms before giving up.
        if (hr != DSERR_BUFFERLOST || attempt >= kRestoreTries) return hr;
        Sleep(10);
    }
    if (restored) *restored = 1;
    return S_OK;
}

// --------------------------------------------------------------- CSoundDevice

CSoundDevice::CSoundDevice() : m_sound(nullptr) {}

CSoundDevice::~CSoundDevice() {
    if (m_sound) m_sound->Release();
}

// An earlier device object is released first, so the call can be repeated. The cooperative level
// comes before the primary format because setting that format requires at least priority level.
HRESULT CSoundDevice::Initialize(HWND window, DWORD level, DWORD channels, DWORD rate, DWORD bits) {
    if (m_sound) {
        m_sound->Release();
        m_sound = nullptr;
    }
    HRESULT hr = DirectSoundCreate8(nullptr, &m_sound, nullptr);
    if (FAILED(hr)) return hr;
    hr = m_sound->SetCooperativeLevel(window, level);
    if (FAILED(hr)) return hr;
    hr = SetPrimaryFormat(channels, rate, bits);
    if (FAILED(hr)) return hr;
    return S_OK;
}

HRESULT CSoundDevice::SetPrimaryFormat(DWORD channels, DWORD rate, DWORD bits) {
    if (!m_sound) return CO_E_NOTINITIALIZED;
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = kDescSize;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    // DirectSound requires a size of 0 and no format when the primary buffer is created; the
    // format is set afterwards through SetFormat.
    desc.dwBufferBytes = 0;
    desc.lpwfxFormat = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = m_sound->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(hr)) return hr;

    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = static_cast<WORD>(bits);
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per block, and at 22050 Hz 88200 bytes per
    // second.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    hr = primary->SetFormat(&format);
    primary->Release();
    return FAILED(hr) ? hr : S_OK;
}

// Builds a clip with count buffers for one file. Until the clip exists, this method owns the
// buffers and the wave source and releases them on any failure; *out is written only on success.
HRESULT CSoundDevice::CreateClip(CSoundClip** out, LPCSTR path, DWORD flags, GUID algorithm, DWORD count) {
    if (!m_sound) return CO_E_NOTINITIALIZED;
    if (!path || !out || count == 0) return E_INVALIDARG;

    // The array starts out as nulls, so the cleanup below can tell which buffers were created.
    IDirectSoundBuffer** buffers = new (std::nothrow) IDirectSoundBuffer*[count]();
    CWaveSource* wave = new (std::nothrow) CWaveSource;
    HRESULT hr = S_OK;
    HRESULT result = S_OK;
    if (!buffers || !wave) {
        hr = E_OUTOFMEMORY;
    } else {
        wave->Open(path, nullptr, CWaveSource::kModeRead);
        if (wave->GetSize() == 0) hr = E_FAIL;
    }

    if (SUCCEEDED(hr)) {
        DSBUFFERDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = kDescSize;
        desc.dwFlags = flags;
        desc.dwBufferBytes = wave->GetSize();
        desc.lpwfxFormat = wave->GetFormat();
        desc.guid3DAlgorithm = algorithm;
        hr = m_sound->CreateSoundBuffer(&desc, &buffers[0], nullptr);
        // This is a success code, so loading goes on, but it is kept to be reported to the caller
        // at the end.
        if (hr == DS_NO_VIRTUALIZATION) result = DS_NO_VIRTUALIZATION;
    }
    for (DWORD i = 1; SUCCEEDED(hr) && i < count; ++i) hr = m_sound->DuplicateSoundBuffer(buffers[0], &buffers[i]);

    if (SUCCEEDED(hr)) {
        CSoundClip* clip = new (std::nothrow) CSoundClip(buffers, wave->GetSize(), count, wave);
        if (clip) {
            // The clip has copied the pointers and owns the buffers and the wave source, so only
            // the temporary array is deleted.
            delete[] buffers;
            *out = clip;
            return result;
        }
        hr = E_OUTOFMEMORY;
    }

    if (buffers) {
        for (DWORD i = 0; i < count; ++i) {
            if (buffers[i]) buffers[i]->Release();
        }
    }
    delete[] buffers;
    delete wave;
    return hr;
}

// ------------------------------------------------------------------ CSoundSet

CSoundSet::CSoundSet() : m_currentMusic(-1), m_enabled(0) {
    for (CSoundClip*& clip : m_clips) clip = nullptr;
}

// Runs before m_device is destroyed, so the clips release their buffers while the DirectSound
// object still exists.
CSoundSet::~CSoundSet() { ReleaseClips(); }

int CSoundSet::Init(HWND window, const char* dataFolder, int enabled) {
    if (!dataFolder) return 0;
    char folder[MAX_PATH];
    // The folder name is joined without a separator, so dataFolder must end in one: "data\" leads
    // to "data\snd\". A result that does not fit is rejected rather than used cut off.
    int n = std::snprintf(folder, sizeof(folder), "%s%s", dataFolder, "snd\\");
    if (n < 0 || n >= static_cast<int>(sizeof(folder))) return 0;

    if (FAILED(m_device.Initialize(window, DSSCL_PRIORITY, 2, 22050, 16))) return 0;

    for (int i = 0; i < kSoundClipCount; ++i) {
        char path[MAX_PATH];
        n = std::snprintf(path, sizeof(path), "%s%s", folder, kClipFiles[i]);
        if (n < 0 || n >= static_cast<int>(sizeof(path))) return 0;
        // The music never needs to overlap itself, while an effect can sound up to five times at
        // once.
        const DWORD buffers = i == 0 ? 1 : 5;
        if (FAILED(m_device.CreateClip(&m_clips[i], path, 0, DS3DALG_DEFAULT, buffers))) return 0;
    }
    m_currentMusic = -1;
    // Set only after every clip has loaded; a failure above leaves the earlier value.
    m_enabled = enabled;
    return 1;
}

void CSoundSet::ReleaseClips() {
    for (CSoundClip*& clip : m_clips) {
        delete clip;
        clip = nullptr;
    }
}

// Returns null for an index outside the list, including the -1 that stands for no current music.
CSoundClip* CSoundSet::Clip(int index) const {
    if (index < 0 || index >= kSoundClipCount) return nullptr;
    return m_clips[index];
}

void CSoundSet::PlayBgm(int clip, int loop) {
    CSoundClip* c = Clip(clip);
    if (!m_enabled || !c) return;
    // Music that is already playing goes on undisturbed when it is requested again.
    if (!(c->IsPlaying() && clip == m_currentMusic)) {
        // Works on m_currentMusic, so it must run before that is changed to the new clip.
        StopBgm();
        c->Play(0, loop ? DSBPLAY_LOOPING : 0);
    }
    m_currentMusic = clip;
}

// StopBgm keeps m_currentMusic but rewinds the clip, so music resumed after it starts from the
// beginning.
void CSoundSet::ResumeBgm(int loop) {
    CSoundClip* c = Clip(m_currentMusic);
    if (!m_enabled || !c) return;
    c->Play(0, loop ? DSBPLAY_LOOPING : 0);
}

void CSoundSet::StopBgm() {
    CSoundClip* c = Clip(m_currentMusic);
    if (!c) return;
    c->Stop();
    c->Rewind();
}

void CSoundSet::PlayEffect(SoundEffect effect, int loop) {
    CSoundClip* c = Clip(static_cast<int>(effect) + 1);
    // The check for a negative effect matters because -1 would otherwise map to clip 0, the music.
    if (!m_enabled || !c || static_cast<int>(effect) < 0) return;
    c->Play(0, loop ? DSBPLAY_LOOPING : 0);
}

void CSoundSet::StopEffect(SoundEffect effect) {
    if (static_cast<int>(effect) < 0) return;
    CSoundClip* c = Clip(static_cast<int>(effect) + 1);
    if (c) c->Stop();
}

// Takes a plain int so that a value matching no effect, such as -1, stops them all.
void CSoundSet::StopEffectsExcept(int except) {
    for (int e = 0; e < kSoundEffectCount; ++e) {
        if (e != except) StopEffect(static_cast<SoundEffect>(e));
    }
}

int CSoundSet::IsEffectPlaying(SoundEffect effect) {
    if (static_cast<int>(effect) < 0) return 0;
    CSoundClip* c = Clip(static_cast<int>(effect) + 1);
    return c ? c->IsPlaying() : 0;
}

// Takes the clip index itself, without the shift by one used for effects.
int CSoundSet::IsClipPlaying(int clip) {
    CSoundClip* c = Clip(clip);
    return c ? c->IsPlaying() : 0;
}

// Silences everything whether sound is turned on or off. The stop methods ignore m_enabled, so
// they still work after it is cleared, and m_currentMusic is kept for a later ResumeBgm.
void CSoundSet::SetEnabled(int enabled) {
    m_enabled = enabled;
    StopBgm();
    StopEffectsExcept(-1);
}
