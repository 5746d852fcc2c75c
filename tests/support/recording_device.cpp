/*
 * Implements a Direct3D 8 device that draws nothing and remembers what it was asked. Setter calls
 * write a log line and update the current state; a draw copies that state, with the vertex and
 * index bytes it reads, into a record that later calls leave alone. Textures and buffers are plain
 * byte arrays. Their live counts sit in a RecordingLive that the device and its objects share, so
 * an object released after the device still has a counter to lower.
 */
#include "tests/support/recording_device.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// These two count over the whole program, whichever device made the object; the counts of a single
// device are in its RecordingLive.
int RecordingTexture::live = 0;
int RecordingTexture::liveSurfaces = 0;

namespace {

UINT BytesPerTexel(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: return 4;
        case D3DFMT_R8G8B8: return 3;
        default: return 2;
    }
}

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Vertices a draw of `primitives` reads.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
    // Three triangles read 9 vertices as a list but 5 as a strip or a fan.
    switch (type) {
        case D3DPT_POINTLIST: return primitives;
        case D3DPT_LINELIST: return 2 * primitives;
        case D3DPT_LINESTRIP: return primitives + 1;
        case D3DPT_TRIANGLELIST: return 3 * primitives;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return primitives + 2;
        default: return 0;
    }
}

// Has no pixels behind it: it can be passed around and counted, but asking for its device,
// description or bits fails.
class RecordingSurface : public platform::RefCounted<IDirect3DSurface8> {
public:
    RecordingSurface() { ++RecordingTexture::liveSurfaces; }
    ~RecordingSurface() override { --RecordingTexture::liveSurfaces; }
    HRESULT GetDevice(IDirect3DDevice8** device) override {
        if (device) *device = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetDesc(D3DSURFACE_DESC*) override { return D3DERR_INVALIDCALL; }
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect() override { return D3D_OK; }
};

// Storage for both kinds of buffer; an index buffer wraps one of these. The device pointer is held
// without a reference, so a buffer left over doesn't keep its device alive.
class RecordingBuffer : public platform::RefCounted<IDirect3DVertexBuffer8> {
public:
    // The bytes start as 0xCD instead of zero, so a part that was never written shows up when the
    // contents are compared.
    RecordingBuffer(RecordingDevice* device, std::shared_ptr<RecordingLive> live, UINT length, DWORD usage, DWORD fvf,
                    D3DFORMAT format, D3DPOOL pool)
        : bytes(length, 0xCD), usage(usage), fvf(fvf), format(format), pool(pool), device_(device),
          live_(std::move(live)) {
        ++live_->buffers;
    }
    ~RecordingBuffer() override { --live_->buffers; }
    HRESULT GetDevice(IDirect3DDevice8** device) override {
        // The caller gets a reference of its own and has to release it, as COM requires.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD) override {
        // Comparing the size with what is left after the offset avoids the overflow that offset +
        // size could have. In a buffer of 100 bytes, offset 60 takes a size of 40 but not 41; a
        // size of 0 passes at any offset up to 100.
        if (offset > bytes.size() || (size && size > bytes.size() - offset)) return D3DERR_INVALIDCALL;
        *data = bytes.data() + offset;
        return D3D_OK;
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override {
        desc->Format = format;
        desc->Type = D3DRTYPE_VERTEXBUFFER;
        desc->Usage = usage;
        desc->Pool = pool;
        desc->Size = static_cast<UINT>(bytes.size());
        desc->FVF = fvf;
        return D3D_OK;
    }
    std::vector<BYTE> bytes;
    DWORD usage, fvf;
    D3DFORMAT format;
    D3DPOOL pool;

private:
    RecordingDevice* device_;
    std::shared_ptr<RecordingLive> live_;
};

// The index buffer interface has the same calls; it wraps a buffer.
class RecordingIndexBuffer : public platform::RefCounted<IDirect3DIndexBuffer8> {
public:
    // Takes over the caller's reference to the inner buffer and gives it up in the destructor, so
    // one index buffer counts as one live buffer.
    explicit RecordingIndexBuffer(RecordingBuffer* inner) : inner(inner) {}
    ~RecordingIndexBuffer() override { inner->Release(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return inner->GetDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        return inner->Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override {
        desc->Format = inner->format;
        desc->Type = D3DRTYPE_INDEXBUFFER;
        desc->Usage = inner->usage;
        desc->Pool = inner->pool;
        desc->Size = static_cast<UINT>(inner->bytes.size());
        return D3D_OK;
    }
    RecordingBuffer* inner;
};

}  // namespace

// A texture made this way belongs to no device: it enters only the program-wide count, and
// GetDevice fails on it.
RecordingTexture::RecordingTexture(UINT w, UINT h, D3DFORMAT f) : RecordingTexture(nullptr, w, h, 1, 0, f, D3DPOOL_MANAGED) {}

RecordingTexture::RecordingTexture(RecordingDevice* device, UINT w, UINT h, UINT lv, DWORD u, D3DFORMAT f, D3DPOOL p)
    : width(w), height(h), levels(lv), usage(u), format(f), pool(p), device_(device) {
    // Each row is 12 bytes longer than its texels, so code that ignores the returned pitch writes
    // to the wrong place. An A8R8G8B8 texture 4 texels wide has a pitch of 28, not 16.
    pitch = static_cast<int>(w * BytesPerTexel(f) + 12);
    bits.assign(static_cast<size_t>(pitch) * h, 0xCD);
    ++live;
}

RecordingTexture::~RecordingTexture() {
    --live;
    // Set only by CreateTexture, which added the same byte count; giving it back here makes room
    // in the device's texture budget.
    if (count_) {
        --count_->textures;
        count_->textureBytes -= bits.size();
    }
}

HRESULT RecordingTexture::GetDevice(IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_;
    // The caller's pointer has already been set to null when this fails.
    if (!device_) return D3DERR_INVALIDCALL;
    device_->AddRef();
    return D3D_OK;
}

HRESULT RecordingTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    // Only level 0 can be reached, whatever number of levels the texture was created with.
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Width = width;
    desc->Height = height;
    return D3D_OK;
}

// Every successful call makes a new surface that the caller must release. It holds no link to the
// texture, so two calls for level 0 return different objects.
HRESULT RecordingTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level != 0) return D3DERR_INVALIDCALL;
    *surface = new RecordingSurface;
    return D3D_OK;
}

// The rectangle and the flags are ignored: a lock hands out the whole level from its first texel.
// Locks and unlocks are counted apart so that a test can check that they balance.
HRESULT RecordingTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT*, DWORD) {
    if (level != 0 || !locked) return D3DERR_INVALIDCALL;
    ++locks;
    locked->Pitch = pitch;
    locked->pBits = bits.data();
    return D3D_OK;
}

HRESULT RecordingTexture::UnlockRect(UINT level) {
    if (level != 0) return D3DERR_INVALIDCALL;
    ++unlocks;
    return D3D_OK;
}

// Joins the bytes low to high, so 10 20 30 FF in memory reads as 0xFF302010. Formats that don't
// have four bytes per texel give their first two bytes, and a position outside the texture gives
// 0.
DWORD RecordingTexture::Texel(UINT x, UINT y) const {
    if (x >= width || y >= height) return 0;
    const BYTE* p = bits.data() + static_cast<size_t>(pitch) * y + x * BytesPerTexel(format);
    if (BytesPerTexel(format) == 4)
        return static_cast<DWORD>(p[0]) | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
    return static_cast<DWORD>(p[0]) | (p[1] << 8);
}

RecordingDevice::RecordingDevice() : live_(std::make_shared<RecordingLive>()) {
    state.world = state.view = state.projection = Identity();
    // Only stage 0 starts enabled, as in Direct3D. Record() stops counting at the first disabled
    // stage, so a draw on a fresh device has one active stage.
    for (int stage = 0; stage < 8; ++stage) {
        state.stageStates[stage][D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        state.stageStates[stage][D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    }
}

RecordingDevice::~RecordingDevice() = default;

void RecordingDevice::Line(const char* format, ...) {
    // Longer lines are cut to 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    log.push_back(text);
}

// Forgets the history but keeps the current state, the live objects and the creation counters, so
// a texture bound before this call still appears in the next draw.
void RecordingDevice::ClearRecords() {
    log.clear();
    draws.clear();
    renderStatesSet.clear();
    transformsSet.clear();
    constantsSet.clear();
}

std::vector<std::string> RecordingDevice::Log(std::initializer_list<const char*> calls) const {
    std::vector<std::string> out;
    for (const std::string& line : log) {
        // Compares the whole first word, so asking for SetVertexShader doesn't bring in
        // SetVertexShaderConstant. A line without a space, such as BeginScene, is taken entire.
        std::string call = line.substr(0, line.find(' '));
        for (const char* c : calls) {
            if (call == c) {
                out.push_back(line);
                break;
            }
        }
    }
    return out;
}

// Matches by prefix, unlike Log(): "SetVertexShader" also counts the constant calls, while
// "SetVertexShader " with a space doesn't.
int RecordingDevice::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log) n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

// Returns an index into the log, or -1 if nothing matches. Passing the last result plus 1 finds
// the next match, which lets a test check the order of calls.
int RecordingDevice::Find(const std::string& prefix, int from) const {
    for (int i = from < 0 ? 0 : from; i < (int)log.size(); ++i)
        if (log[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

// Repeated values stay in the list, in call order, so a redundant set can be seen.
std::vector<DWORD> RecordingDevice::RenderStateValues(D3DRENDERSTATETYPE type) const {
    std::vector<DWORD> out;
    for (const auto& s : renderStatesSet)
        if (s.first == type) out.push_back(s.second);
    return out;
}

std::vector<D3DXMATRIX> RecordingDevice::Transforms(D3DTRANSFORMSTATETYPE type) const {
    std::vector<D3DXMATRIX> out;
    for (const auto& t : transformsSet)
        if (t.first == type) out.push_back(t.second);
    return out;
}

// Gives the buffer's own storage, not a copy, so the reference lasts only as long as the buffer.
// The argument must be a buffer made by a RecordingDevice.
std::vector<BYTE>& RecordingDevice::Bytes(IUnknown* buffer) {
    if (auto* ib = dynamic_cast<RecordingIndexBuffer*>(buffer)) return ib->inner->bytes;
    return dynamic_cast<RecordingBuffer*>(buffer)->bytes;
}

HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS*) {
    ++resetCalls;
    Line("Reset");
    // Queued results are used up first, one per call, and resetDefault answers from then on. With
    // one failure queued and a default of D3D_OK, the first Reset fails and the second succeeds.
    if (!resetResults.empty()) {
        HRESULT hr = resetResults.front();
        resetResults.pop_front();
        return hr;
    }
    return resetDefault;
}

HRESULT RecordingDevice::Present(const RECT* source, const RECT* destination, HWND window, const void* dirty) {
    // One non-null argument is enough to change the line, so an exact "Present" shows that all
    // four were null.
    Line("%s", source || destination || window || dirty ? "Present with arguments" : "Present");
    return D3D_OK;
}

HRESULT RecordingDevice::BeginScene() {
    Line("BeginScene");
    return D3D_OK;
}

HRESULT RecordingDevice::EndScene() {
    Line("EndScene");
    return D3D_OK;
}

HRESULT RecordingDevice::Clear(DWORD, const D3DRECT*, DWORD flags, D3DCOLOR color, float z, DWORD) {
    Line("Clear %u %u %g", flags, color, z);
    return D3D_OK;
}

HRESULT RecordingDevice::SetCursorProperties(UINT x, UINT y, IDirect3DSurface8* surface) {
    cursorHotX = x;
    cursorHotY = y;
    cursorSurface = surface;
    Line("SetCursorProperties %u %u", x, y);
    return D3D_OK;
}

void RecordingDevice::SetCursorPosition(int x, int y, DWORD) {
    // Moves are counted but not logged, so they don't disturb a comparison of call sequences.
    ++cursorMoves;
    cursorX = x;
    cursorY = y;
}

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // An empty textureFormats accepts every format, otherwise only those listed; refusedFormats
    // wins over both.
    bool refused = width == 0 || height == 0 ||
                   std::find(refusedFormats.begin(), refusedFormats.end(), format) != refusedFormats.end() ||
                   (!textureFormats.empty() &&
                    std::find(textureFormats.begin(), textureFormats.end(), format) == textureFormats.end());
    // Must agree with the size the RecordingTexture constructor allocates, row padding included:
    // 64 x 64 in A8R8G8B8 is (256 + 12) * 64 = 17152 bytes.
    uint64_t bytes = static_cast<uint64_t>(width * BytesPerTexel(format) + 12) * height;
    // The budget covers live textures only, and filling it exactly is still allowed.
    bool full = !refused && live_->textureBytes + bytes > textureBudget;
    // Logged before the failure returns, so refused attempts also appear, marked as failed.
    Line("CreateTexture %u %u %u %u %d %d%s", width, height, levels, usage, (int)format, (int)pool,
         refused || full ? " failed" : "");
    if (refused) return D3DERR_INVALIDCALL;
    if (full) return D3DERR_OUTOFVIDEOMEMORY;
    // The device adds no reference for lastTexture; the one reference goes to the caller, and the
    // pointer is good only until the texture is destroyed.
    lastTexture = new RecordingTexture(this, width, height, levels, usage, format, pool);
    lastTexture->count_ = live_;
    ++live_->textures;
    live_->textureBytes += lastTexture->bits.size();
    ++texturesCreated;
    *texture = lastTexture;
    return D3D_OK;
}

bool RecordingDevice::NextBufferFails() {
    // A negative limit turns this off. With failBufferAfter at 2, two buffers are made and the
    // third is refused, as are later ones, because a refusal doesn't raise the count. Vertex and
    // index buffers share it.
    if (failBufferAfter >= 0 && buffersCreated >= failBufferAfter) return true;
    ++buffersCreated;
    return false;
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer8** buffer) {
    *buffer = nullptr;
    lastBufferPool = pool;
    // NextBufferFails() has to come last: it counts the buffer as created, and the short circuit
    // keeps requests refused for another reason out of that count.
    bool refused = length == 0 || failVertexBuffers || NextBufferFails();
    Line("CreateVertexBuffer %u %u %u %d%s", length, usage, fvf, (int)pool, refused ? " failed" : "");
    if (refused) return D3DERR_INVALIDCALL;
    *buffer = new RecordingBuffer(this, live_, length, usage, fvf, D3DFMT_UNKNOWN, pool);
    return D3D_OK;
}

HRESULT RecordingDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DIndexBuffer8** buffer) {
    *buffer = nullptr;
    lastBufferPool = pool;
    bool refused = length == 0 || failIndexBuffers || NextBufferFails();
    Line("CreateIndexBuffer %u %u %d %d%s", length, usage, (int)format, (int)pool, refused ? " failed" : "");
    if (refused) return D3DERR_INVALIDCALL;
    *buffer = new RecordingIndexBuffer(new RecordingBuffer(this, live_, length, usage, 0, format, pool));
    return D3D_OK;
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    Line("SetTransform %d", (int)type);
    if (!matrix) return D3DERR_INVALIDCALL;
    // Every type is recorded here, but only world, view and projection enter the state, so
    // GetTransform fails for the others.
    transformsSet.emplace_back(type, *matrix);
    if (type == D3DTS_WORLD) state.world = *matrix;
    else if (type == D3DTS_VIEW) state.view = *matrix;
    else if (type == D3DTS_PROJECTION) state.projection = *matrix;
    return D3D_OK;
}

HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (type == D3DTS_WORLD) *matrix = state.world;
    else if (type == D3DTS_VIEW) *matrix = state.view;
    else if (type == D3DTS_PROJECTION) *matrix = state.projection;
    else return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT RecordingDevice::SetViewport(const D3DVIEWPORT8* viewport) {
    Line("SetViewport");
    if (!viewport) return D3DERR_INVALIDCALL;
    state.viewport = *viewport;
    return D3D_OK;
}

HRESULT RecordingDevice::SetMaterial(const D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    // The diffuse red, to three decimals, is the only part of the material in the log.
    Line("SetMaterial %.3f", material->Diffuse.r);
    state.material = *material;
    return D3D_OK;
}

HRESULT RecordingDevice::SetLight(DWORD index, const D3DLIGHT8* light) {
    Line("SetLight %u", index);
    if (!light || index >= 8) return D3DERR_INVALIDCALL;
    // The list grows to the highest index set: setting light 3 alone makes four slots, the first
    // three with default contents.
    if (lightSlots.size() <= index) lightSlots.resize(index + 1);
    lightSlots[index] = *light;
    return D3D_OK;
}

HRESULT RecordingDevice::LightEnable(DWORD index, BOOL enable) {
    Line("LightEnable %u %d", index, enable ? 1 : 0);
    if (index >= 8) return D3DERR_INVALIDCALL;
    // A light may be enabled before it is set; Record() leaves it out of draws until its slot
    // exists.
    lightEnabled[index] = enable != FALSE;
    return D3D_OK;
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    Line("SetRenderState %d %u", (int)type, value);
    renderStatesSet.emplace_back(type, value);
    if ((unsigned)type < 256) state.renderStates[type] = value;
    return D3D_OK;
}

HRESULT RecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    Line("SetTexture %u %s", stage, texture ? "texture" : "null");
    if (stage >= 8) return D3DERR_INVALIDCALL;
    state.textures[stage] = texture;
    return D3D_OK;
}

HRESULT RecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    Line("SetTextureStageState %u %d %u", stage, (int)type, value);
    if (stage >= 8 || (unsigned)type >= 32) return D3DERR_INVALIDCALL;
    state.stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT RecordingDevice::CreateVertexShader(const DWORD*, const DWORD* function, DWORD* handle, DWORD usage) {
    if (handle) *handle = 0;
    // failShaderAfter works like failBufferAfter: negative means no limit, and refused calls
    // aren't counted.
    bool refused = !function || !handle || (failShaderAfter >= 0 && shadersCreated >= failShaderAfter);
    // The software-processing state at this moment is part of the line, so a test can see whether
    // the switch came before the creation.
    Line("CreateVertexShader %u sw=%u%s", usage, state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING],
         refused ? " failed" : "");
    if (refused) return D3DERR_INVALIDCALL;
    ++shadersCreated;
    ++liveShaders;
    *handle = nextShader_++;
    liveHandles.push_back(*handle);
    return D3D_OK;
}

HRESULT RecordingDevice::SetVertexShader(DWORD handle) {
    Line("SetVertexShader %u", handle);
    state.shader = handle;
    // A handle in the range given out so far means a created shader, even one deleted since;
    // anything else is read as a vertex format. D3DFVF_XYZRHW | D3DFVF_DIFFUSE is 0x44, so it
    // becomes the fvf and marks the vertices as pretransformed.
    bool made = handle >= 0x10000 && handle < nextShader_;
    state.fvf = made ? 0 : handle;
    state.pretransformed = !made && (handle & D3DFVF_XYZRHW) != 0;
    return D3D_OK;
}

HRESULT RecordingDevice::DeleteVertexShader(DWORD handle) {
    Line("DeleteVertexShader %u", handle);
    // A handle that was deleted before, or never created, is not in the list and counts as a
    // double delete.
    auto it = std::find(liveHandles.begin(), liveHandles.end(), handle);
    if (it == liveHandles.end()) {
        ++doubleDeletes;
        return D3DERR_INVALIDCALL;
    }
    liveHandles.erase(it);
    --liveShaders;
    return D3D_OK;
}

HRESULT RecordingDevice::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
    Line("SetVertexShaderConstant %u %u", reg, count);
    if (!data) return D3DERR_INVALIDCALL;
    const float* v = static_cast<const float*>(data);
    constantsSet.push_back({reg, std::vector<float>(v, v + 4 * count)});
    // A register is four floats, 16 bytes, and the state holds 96 of them. Four registers set from
    // 94 on are all kept in constantsSet, but only 94 and 95 reach the state.
    for (DWORD i = 0; i < count && reg + i < 96; ++i) std::memcpy(&state.constants[4 * (reg + i)], v + 4 * i, 16);
    return D3D_OK;
}

HRESULT RecordingDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    Line("SetStreamSource %u %s %u", stream, buffer ? "buffer" : "null", stride);
    if (stream >= 16) return D3DERR_INVALIDCALL;
    state.streamBuffers[stream] = buffer;
    state.stride[stream] = stride;
    return D3D_OK;
}

HRESULT RecordingDevice::SetIndices(IDirect3DIndexBuffer8* buffer, UINT base) {
    Line("SetIndices %s %u", buffer ? "buffer" : "null", base);
    state.indexBuffer = buffer;
    state.baseVertex = base;
    return D3D_OK;
}

// Call it after Line(), because the draw's call index is taken from the last log line. The
// returned reference points into draws and holds only until the next draw is added.
RecordedDraw& RecordingDevice::Record(D3DPRIMITIVETYPE type, UINT primitives) {
    draws.push_back(state);
    RecordedDraw& d = draws.back();
    d.type = type;
    d.primitives = primitives;
    d.call = log.size() - 1;
    d.lights.clear();
    // Enabled lights are packed together, so with lights 0 and 2 on, light 2 becomes the second
    // entry.
    for (size_t i = 0; i < lightSlots.size(); ++i)
        if (lightEnabled[i]) d.lights.push_back(lightSlots[i]);
    d.activeStages = 0;
    while (d.activeStages < 8 && d.stageStates[d.activeStages][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++d.activeStages;
    for (auto& s : d.streams) s.clear();
    d.vertices.clear();
    return d;
}

namespace {

// Copies vertices 0 up to `end` of every bound stream that is ours.
void CopyStreams(RecordedDraw* d, UINT end) {
    // Copying from vertex 0, not from the first one drawn, keeps start positions and indices valid
    // in the copy. Streams without a buffer or with a stride of 0 stay empty.
    for (int s = 0; s < 16; ++s) {
        auto* buffer = dynamic_cast<RecordingBuffer*>(d->streamBuffers[s]);
        if (!buffer || !d->stride[s]) continue;
        // A draw that reaches past the end of the buffer gets only the bytes that exist.
        size_t bytes = std::min(buffer->bytes.size(), static_cast<size_t>(end) * d->stride[s]);
        d->streams[s].assign(buffer->bytes.begin(), buffer->bytes.begin() + bytes);
    }
}

}  // namespace

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
    Line("DrawPrimitive %d %u %u", (int)type, start, count);
    RecordedDraw& d = Record(type, count);
    d.first = start;
    d.count = VertexCount(type, count);
    CopyStreams(&d, start + d.count);
    return D3D_OK;
}

HRESULT RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                              UINT count) {
    Line("DrawIndexedPrimitive %d %u %u %u %u", (int)type, minIndex, vertices, start, count);
    RecordedDraw& d = Record(type, count);
    d.indexed = true;
    d.first = start;
    d.count = VertexCount(type, count);
    d.minIndex = minIndex;
    d.numVertices = vertices;
    if (auto* ib = dynamic_cast<RecordingIndexBuffer*>(d.indexBuffer)) {
        d.indices32 = ib->inner->format == D3DFMT_INDEX32;
        size_t size = d.indices32 ? 4 : 2;
        // Both ends are held within the buffer. With 16-bit indices, start 6 and two listed
        // triangles, the copy takes bytes 12 to 24.
        size_t from = std::min(ib->inner->bytes.size(), start * size);
        size_t to = std::min(ib->inner->bytes.size(), from + d.count * size);
        d.indices.assign(ib->inner->bytes.begin() + from, ib->inner->bytes.begin() + to);
    }
    // Indices are relative to the base vertex, so base 100, minIndex 4 and 20 vertices need the
    // first 124 vertices.
    CopyStreams(&d, d.baseVertex + minIndex + vertices);
    return D3D_OK;
}

HRESULT RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
    Line("DrawPrimitiveUP %d %u %u", (int)type, count, stride);
    RecordedDraw& d = Record(type, count);
    d.userPointer = true;
    d.count = VertexCount(type, count);
    // The data comes from the caller's pointer, so the record drops the bound streams; the
    // device's own state keeps them.
    for (auto& b : d.streamBuffers) b = nullptr;
    for (auto& s : d.stride) s = 0;
    d.stride[0] = stride;
    if (data) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        d.streams[0].assign(p, p + static_cast<size_t>(d.count) * stride);
    }
    // Filled for the user-pointer draws only; the buffer draws leave it empty.
    d.vertices = d.Vertices<ScreenVertex>();
    return D3D_OK;
}

HRESULT RecordingDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                                const void* indices, D3DFORMAT format, const void* data,
                                                UINT stride) {
    Line("DrawIndexedPrimitiveUP %d %u %u %u %u", (int)type, minIndex, vertices, count, stride);
    RecordedDraw& d = Record(type, count);
    d.indexed = d.userPointer = true;
    d.count = VertexCount(type, count);
    d.minIndex = minIndex;
    d.numVertices = vertices;
    d.indexBuffer = nullptr;
    // No base vertex applies here: the indices count straight from the start of the caller's data.
    d.baseVertex = 0;
    d.indices32 = format == D3DFMT_INDEX32;
    if (indices) {
        const uint8_t* p = static_cast<const uint8_t*>(indices);
        d.indices.assign(p, p + static_cast<size_t>(d.count) * (d.indices32 ? 4 : 2));
    }
    for (auto& b : d.streamBuffers) b = nullptr;
    for (auto& s : d.stride) s = 0;
    d.stride[0] = stride;
    if (data) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        // The pointer stands at vertex 0 even if minIndex is higher, so minIndex 2 with 4 vertices
        // copies 6 strides.
        d.streams[0].assign(p, p + static_cast<size_t>(minIndex + vertices) * stride);
    }
    d.vertices = d.Vertices<ScreenVertex>();
    return D3D_OK;
}
