#include "tests/support/media2d_fakes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/packed_file.h"

int Media2dFakeTexture::live = 0;
int Media2dFakeTexture::liveSurfaces = 0;

namespace {

class FakeSurface : public IDirect3DSurface8 {
public:
    FakeSurface() { ++Media2dFakeTexture::liveSurfaces; }
    ~FakeSurface() override { --Media2dFakeTexture::liveSurfaces; }
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice8** device) override {
        if (device) *device = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetDesc(D3DSURFACE_DESC*) override { return D3DERR_INVALIDCALL; }
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect() override { return D3D_OK; }

private:
    ULONG refs_ = 1;
};

}  // namespace

Media2dFakeTexture::Media2dFakeTexture(UINT width, UINT height)
    : width_(width), height_(height), texels_((size_t)width * height * 4, 0) {
    ++live;
}

Media2dFakeTexture::~Media2dFakeTexture() { --live; }

HRESULT Media2dFakeTexture::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Media2dFakeTexture::Release() {
    ULONG left = --refs_;
    if (!left) delete this;
    return left;
}

HRESULT Media2dFakeTexture::GetDevice(IDirect3DDevice8** device) {
    if (device) *device = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT Media2dFakeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    std::memset(desc, 0, sizeof(*desc));
    desc->Format = D3DFMT_A8R8G8B8;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

HRESULT Media2dFakeTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (level != 0 || !surface) return D3DERR_INVALIDCALL;
    *surface = new FakeSurface;
    return D3D_OK;
}

HRESULT Media2dFakeTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT*, DWORD) {
    if (level != 0 || !locked) return D3DERR_INVALIDCALL;
    locked->Pitch = (INT)(width_ * 4);
    locked->pBits = texels_.data();
    return D3D_OK;
}

DWORD Media2dFakeTexture::FirstTexel() const {
    if (texels_.size() < 4) return 0;
    return (DWORD)texels_[0] | ((DWORD)texels_[1] << 8) | ((DWORD)texels_[2] << 16) |
           ((DWORD)texels_[3] << 24);
}

HRESULT Media2dFakeDevice::CreateTexture(UINT width, UINT height, UINT, DWORD, D3DFORMAT format, D3DPOOL,
                                         IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (format != D3DFMT_A8R8G8B8 || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    *texture = new Media2dFakeTexture(width, height);
    ++texturesCreated;
    return D3D_OK;
}

HRESULT Media2dFakeDevice::SetCursorProperties(UINT x, UINT y, IDirect3DSurface8* surface) {
    cursorHotX = x;
    cursorHotY = y;
    cursorSurface = surface;
    log.push_back("SetCursorProperties");
    return D3D_OK;
}

HRESULT Media2dFakeDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    char line[64];
    std::snprintf(line, sizeof(line), "SetTexture %u %s", (unsigned)stage, texture ? "tex" : "null");
    log.push_back(line);
    return D3D_OK;
}

HRESULT Media2dFakeDevice::SetVertexShader(DWORD handle) {
    char line[64];
    std::snprintf(line, sizeof(line), "SetVertexShader %u", (unsigned)handle);
    log.push_back(line);
    return D3D_OK;
}

HRESULT Media2dFakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    char line[64];
    std::snprintf(line, sizeof(line), "SetRenderState %d %u", (int)state, (unsigned)value);
    log.push_back(line);
    return D3D_OK;
}

HRESULT Media2dFakeDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void*, UINT stride) {
    char line[64];
    std::snprintf(line, sizeof(line), "DrawPrimitiveUP %d %u %u", (int)type, count, stride);
    log.push_back(line);
    return D3D_OK;
}

std::vector<BYTE> Media2dPackContents(const std::vector<Media2dPackEntry>& entries) {
    std::vector<BYTE> out;
    auto u32 = [&out](DWORD v) {
        for (int i = 0; i < 4; ++i) out.push_back((BYTE)(v >> (8 * i)));
    };
    u32((DWORD)entries.size());
    DWORD offset = 0;
    for (const Media2dPackEntry& e : entries) {
        BYTE name[128] = {};
        std::memcpy(name, e.name.data(), e.name.size() < 128 ? e.name.size() : 128);
        out.insert(out.end(), name, name + 128);
        u32((DWORD)e.image.size());
        u32(offset);
        offset += (DWORD)e.image.size();
    }
    for (const Media2dPackEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
    return out;
}

void Media2dWriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void Media2dWritePacked(const std::string& path, const std::vector<BYTE>& contents) {
    std::vector<BYTE> prefixed(PACKED_WINDOW + contents.size(), 0);
    std::copy(contents.begin(), contents.end(), prefixed.begin() + PACKED_WINDOW);
    std::vector<BYTE> stream(((size_t)9 * contents.size() + 7) / 8 + 1, 0);
    DWORD length = 0;
    EncodePacked(stream.data(), &length, prefixed.data(), (DWORD)contents.size());
    std::vector<BYTE> file;
    DWORD n = (DWORD)contents.size();
    for (int i = 0; i < 4; ++i) file.push_back((BYTE)(n >> (8 * i)));
    file.insert(file.end(), stream.begin(), stream.begin() + length);
    Media2dWriteFile(path, file);
}

std::string Media2dMakeTempFolder() {
    char pattern[] = "/tmp/media2d_XXXXXX";
    if (!mkdtemp(pattern)) return std::string();
    return pattern;
}

void Media2dRemoveFolder(const std::string& folder) {
    if (folder.rfind("/tmp/media2d_", 0) != 0) return;
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder.c_str());
}
