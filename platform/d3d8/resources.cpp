// Textures, surfaces and buffers. Every resource keeps its contents in system
// memory: buffers are drawn from there with client-side arrays, textures are
// copied to GL when a level is unlocked.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/d3d8_internal.h"
#include "platform/d3d8/device.h"
#include "platform/internal/window_gl.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>
#include <new>

namespace platform {

// True only when the owner's context is current on return; callers skip or abandon their GL work
// otherwise. SDL's video state is checked before the window is asked for its context, and a window
// that now has a different context is refused, because this owner's GL names mean nothing there.
bool GlOwner::MakeCurrent() const {
    if (!window || !context) return false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (WindowGlContext(window) != context) return false;
    if (SDL_GL_GetCurrentContext() == context) return true;
    return WindowMakeCurrent(window);
}

// Zero doubles as the answer for unsupported formats. Depth formats fall there too, so neither a
// texture nor a standalone surface can be created with one.
int FormatBytesPerPixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 2;
    case D3DFMT_A8: return 1;
    default: return 0;
    }
}

bool IsTextureFormat(D3DFORMAT format) { return FormatBytesPerPixel(format) != 0; }

bool IsDepthFormat(D3DFORMAT format) { return format == D3DFMT_D16 || format == D3DFMT_D24S8; }

// Scales a channel of the given width to 0..255, rounding to nearest, so that full intensity stays
// full. For 5 bits, 16 gives (16 * 255 + 15) / 31 = 132 and 31 gives 255.
static uint32_t Expand(uint32_t value, int bits) {
    uint32_t max = (1u << bits) - 1;
    return (value * 255 + max / 2) / max;
}

uint32_t PixelToArgb(D3DFORMAT format, const uint8_t* p) {
    uint32_t v16 = (uint32_t)p[0] | ((uint32_t)p[1] << 8);
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    case D3DFMT_X8R8G8B8:
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | 0xFF000000u;
    case D3DFMT_R8G8B8:
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | 0xFF000000u;
    case D3DFMT_R5G6B5:
        return 0xFF000000u | (Expand((v16 >> 11) & 31, 5) << 16) | (Expand((v16 >> 5) & 63, 6) << 8) |
               Expand(v16 & 31, 5);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        // The top bit counts as alpha only for A1R5G5B5. The value 0x7C00 becomes 0xFFFF0000 as
        // X1R5G5B5 but 0x00FF0000 as A1R5G5B5.
        uint32_t a = (format == D3DFMT_X1R5G5B5 || (v16 & 0x8000)) ? 0xFFu : 0u;
        return (a << 24) | (Expand((v16 >> 10) & 31, 5) << 16) | (Expand((v16 >> 5) & 31, 5) << 8) |
               Expand(v16 & 31, 5);
    }
    case D3DFMT_A4R4G4B4:
        return (Expand((v16 >> 12) & 15, 4) << 24) | (Expand((v16 >> 8) & 15, 4) << 16) |
               (Expand((v16 >> 4) & 15, 4) << 8) | Expand(v16 & 15, 4);
    // An alpha-only pixel gets black as its colour: 0x80 becomes 0x80000000.
    case D3DFMT_A8: return (uint32_t)p[0] << 24;
    default: return 0;
    }
}

// GL upload parameters of a format: internal format, pixel format and type.
static bool GlFormat(D3DFORMAT format, GLint* internal, GLenum* pixelFormat, GLenum* type) {
    switch (format) {
    case D3DFMT_A8R8G8B8: *internal = GL_RGBA8; *pixelFormat = GL_BGRA; *type = GL_UNSIGNED_INT_8_8_8_8_REV; return true;
    // Formats without alpha get an RGB internal format, so alpha reads as 1.
    case D3DFMT_X8R8G8B8: *internal = GL_RGB8; *pixelFormat = GL_BGRA; *type = GL_UNSIGNED_INT_8_8_8_8_REV; return true;
    // Direct3D stores these pixels as blue, green, red in memory, hence GL_BGR with plain bytes.
    case D3DFMT_R8G8B8: *internal = GL_RGB8; *pixelFormat = GL_BGR; *type = GL_UNSIGNED_BYTE; return true;
    case D3DFMT_R5G6B5: *internal = GL_RGB5; *pixelFormat = GL_RGB; *type = GL_UNSIGNED_SHORT_5_6_5; return true;
    case D3DFMT_X1R5G5B5: *internal = GL_RGB5; *pixelFormat = GL_BGRA; *type = GL_UNSIGNED_SHORT_1_5_5_5_REV; return true;
    case D3DFMT_A1R5G5B5: *internal = GL_RGB5_A1; *pixelFormat = GL_BGRA; *type = GL_UNSIGNED_SHORT_1_5_5_5_REV; return true;
    case D3DFMT_A4R4G4B4: *internal = GL_RGBA4; *pixelFormat = GL_BGRA; *type = GL_UNSIGNED_SHORT_4_4_4_4_REV; return true;
    case D3DFMT_A8: *internal = GL_ALPHA8; *pixelFormat = GL_ALPHA; *type = GL_UNSIGNED_BYTE; return true;
    default: return false;
    }
}

static bool AllocateLevel(PixelLevel* level, UINT width, UINT height, int bytesPerPixel) {
    level->width = width;
    level->height = height;
    // Rows are packed without padding: three pixels of 3 bytes give a pitch of 9. The uploads rely
    // on this when they set an unpack alignment of 1.
    level->pitch = width * (UINT)bytesPerPixel;
    size_t size = (size_t)level->pitch * height;
    try {
        // The level starts zero-filled. An allocation failure is turned into false here, so no
        // exception leaves through the COM-style methods.
        level->bits.assign(size, 0);
    } catch (...) {
        return false;
    }
    return true;
}

static HRESULT LockLevel(PixelLevel* level, int bytesPerPixel, D3DLOCKED_RECT* locked, const RECT* rect) {
    // A level takes one lock at a time, and a refused call leaves both the level and the caller's
    // structure untouched.
    if (!locked || level->locked) return D3DERR_INVALIDCALL;
    size_t offset = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > (LONG)level->width ||
            rect->bottom > (LONG)level->height || rect->left >= rect->right || rect->top >= rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        // The pointer goes to the rectangle's first pixel while the pitch stays that of the whole
        // level. With a pitch of 128 and 2 bytes per pixel, left 4 and top 2 give 2 * 128 + 4 * 2
        // = 264.
        offset = (size_t)rect->top * level->pitch + (size_t)rect->left * bytesPerPixel;
    }
    locked->Pitch = (INT)level->pitch;
    locked->pBits = level->bits.data() + offset;
    level->locked = true;
    return D3D_OK;
}

// On success the caller receives a reference it must release. An owner whose device pointer is
// null gives a null result and an error.
HRESULT OwnerDevice(const GlOwnerRef& owner, IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = owner ? owner->device : nullptr;
    if (!*device) return D3DERR_INVALIDCALL;
    (*device)->AddRef();
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Textures

namespace {

// Texture memory of every device of the process. The D3DX loaders ask for it
// (GetAvailableTextureMem) before decoding, so a data folder full of large
// pictures is refused file by file instead of filling the machine.
uint64_t s_textureBudget = kDefaultTextureBudget;
// Raised at the end of a successful Texture8::Create and lowered by the destructor. It counts the
// pixel bytes of all levels; standalone surfaces are not included.
uint64_t s_textureBytesInUse = 0;

}  // namespace

uint64_t TextureBytesAvailable() {
    // The budget can be set below what is already in use. With 100 allowed and 120 used, the
    // unsigned subtraction would wrap to a huge number, so the answer is 0.
    return s_textureBytesInUse < s_textureBudget ? s_textureBudget - s_textureBytesInUse : 0;
}
uint64_t TextureBytesInUse() { return s_textureBytesInUse; }
// Zero restores the default budget. Existing textures stay; only later creations are measured
// against the new value.
void SetTextureBudget(uint64_t bytes) { s_textureBudget = bytes ? bytes : kDefaultTextureBudget; }

// Builds the system-memory levels first and the GL texture last, returning null on any failure.
// The budget is checked before anything is allocated, so a refused texture costs no memory.
Texture8* Texture8::Create(const GlOwnerRef& owner, UINT width, UINT height, UINT levels, DWORD usage,
                           D3DFORMAT format, D3DPOOL pool) {
    int bpp = FormatBytesPerPixel(format);
    if (bpp == 0 || width == 0 || height == 0 || width > 8192 || height > 8192) return nullptr;
    UINT full = 1;
    // Counts the levels down to 1x1, halving each side but never below 1. A 256x64 texture has 9
    // levels, the last ones 4x1, 2x1 and 1x1.
    for (UINT w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) ++full;
    // Zero asks for the full chain, and a larger request is cut to it.
    if (levels == 0 || levels > full) levels = full;
    uint64_t bytes = 0;
    // Sums the exact size of the chain. A 4x2 texture with 4 bytes per pixel and three levels
    // needs (8 + 2 + 1) * 4 = 44 bytes.
    for (UINT i = 0, w = width, h = height; i < levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        bytes += (uint64_t)w * h * (uint64_t)bpp;
    if (bytes > TextureBytesAvailable()) return nullptr;

    Texture8* texture = new (std::nothrow) Texture8(owner);
    if (!texture) return nullptr;
    texture->format_ = format;
    texture->usage_ = usage;
    texture->pool_ = pool;
    try {
        texture->levels_.resize(levels);
    } catch (...) {
        delete texture;
        return nullptr;
    }
    UINT w = width, h = height;
    for (UINT i = 0; i < levels; ++i) {
        if (!AllocateLevel(&texture->levels_[i], w, h, bpp)) {
            delete texture;
            return nullptr;
        }
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }

    if (!owner->MakeCurrent()) {
        delete texture;
        return nullptr;
    }
    GLint internal;
    GLenum pixelFormat, type;
    // The result needs no check: GlFormat knows every format for which FormatBytesPerPixel
    // returned a size above.
    GlFormat(format, &internal, &pixelFormat, &type);
    GLint previous = 0;
    // The binding is put back afterwards, so creating a texture does not disturb what is bound on
    // the active unit.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &texture->name_);
    glBindTexture(GL_TEXTURE_2D, texture->name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL treats a mipmapped texture as incomplete when levels up to the maximum are missing, so a
    // shortened chain must state its last level: 3 levels give 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, (GLint)levels - 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (UINT i = 0; i < levels; ++i) {
        const PixelLevel& level = texture->levels_[i];
        // Sends the zeroed pixels and, above all, creates the storage of each level, which Upload
        // later only refills.
        glTexImage2D(GL_TEXTURE_2D, (GLint)i, internal, (GLsizei)level.width, (GLsizei)level.height, 0, pixelFormat,
                     type, level.bits.data());
    }
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
    // Charged only here, once nothing can fail any more. The destructor gives back this same
    // amount.
    texture->charged_ = bytes;
    s_textureBytesInUse += bytes;
    return texture;
}

Texture8::~Texture8() {
    // The bytes are returned even when the GL context can no longer be reached.
    s_textureBytesInUse -= charged_;
    if (name_ && owner_->MakeCurrent()) {
        // The device is told while the name still exists; deleting a bound texture makes GL reset
        // that binding to 0.
        if (owner_->device) owner_->device->TextureBindingsChanged();
        glDeleteTextures(1, &name_);
    }
}

HRESULT Texture8::GetDevice(IDirect3DDevice8** device) { return OwnerDevice(owner_, device); }

HRESULT Texture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = (UINT)levels_[level].bits.size();
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = levels_[level].width;
    desc->Height = levels_[level].height;
    return D3D_OK;
}

// Each successful call makes a new surface object. Surfaces of the same level share its pixels and
// its lock, and each keeps the texture alive.
HRESULT Texture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    *surface = Surface8::ForTexture(this, level);
    return *surface ? D3D_OK : E_OUTOFMEMORY;
}

// The flags are ignored: whatever they say, UnlockRect sends the whole level to GL.
HRESULT Texture8::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return LockLevel(&levels_[level], FormatBytesPerPixel(format_), lockedRect, rect);
}

HRESULT Texture8::UnlockRect(UINT level) {
    if (level >= levels_.size() || !levels_[level].locked) return D3DERR_INVALIDCALL;
    levels_[level].locked = false;
    // The lock is cleared first and the pixels are sent from system memory, which remains the
    // master copy.
    Upload(level);
    return D3D_OK;
}

void Texture8::Upload(UINT index) {
    if (!name_ || !owner_->MakeCurrent()) return;
    // Draws still waiting to be sent must see the old contents.
    if (owner_->device) owner_->device->FlushBatch();
    GLint internal;
    GLenum pixelFormat, type;
    GlFormat(format_, &internal, &pixelFormat, &type);
    const PixelLevel& level = levels_[index];
    GLint previous = 0;
    // Read after the flush, so the binding restored below is the one the flushed draws left
    // behind.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Replaces the contents within the storage made by Create, so size and format must match that
    // level, and here both come from the same fields.
    glTexSubImage2D(GL_TEXTURE_2D, (GLint)index, 0, 0, (GLsizei)level.width, (GLsizei)level.height, pixelFormat,
                    type, level.bits.data());
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
}

// ---------------------------------------------------------------------------
// Surfaces

Surface8* Surface8::ForTexture(Texture8* texture, UINT level) {
    Surface8* surface = new (std::nothrow) Surface8();
    if (!surface) return nullptr;
    // The reference keeps the level's pixels valid for the surface's lifetime; the destructor
    // releases it.
    texture->AddRef();
    surface->texture_ = texture;
    surface->level_ = level;
    surface->format_ = texture->format();
    return surface;
}

// Makes a surface with its own pixels in system memory and no GL texture behind it. It needs no
// current context and keeps the owner only to answer GetDevice.
Surface8* Surface8::Standalone(const GlOwnerRef& owner, UINT width, UINT height, D3DFORMAT format) {
    int bpp = FormatBytesPerPixel(format);
    if (bpp == 0 || width == 0 || height == 0 || width > 8192 || height > 8192) return nullptr;
    Surface8* surface = new (std::nothrow) Surface8();
    if (!surface) return nullptr;
    surface->owner_ = owner;
    surface->format_ = format;
    if (!AllocateLevel(&surface->own_, width, height, bpp)) {
        delete surface;
        return nullptr;
    }
    return surface;
}

Surface8::~Surface8() {
    // This may be the last reference, in which case the texture and its GL name go with the
    // surface.
    if (texture_) texture_->Release();
}

HRESULT Surface8::GetDevice(IDirect3DDevice8** device) {
    if (texture_) return texture_->GetDevice(device);
    return OwnerDevice(owner_, device);
}

HRESULT Surface8::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    // A texture level reports the usage and pool of its texture; a standalone surface reports
    // system memory below.
    if (texture_) return texture_->GetLevelDesc(level_, desc);
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = 0;
    desc->Pool = D3DPOOL_SYSTEMMEM;
    desc->Size = (UINT)own_.bits.size();
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = own_.width;
    desc->Height = own_.height;
    return D3D_OK;
}

HRESULT Surface8::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    // The lock flag lives in the texture's level, so a level locked through the texture cannot be
    // locked again through its surface.
    if (texture_) return texture_->LockRect(level_, lockedRect, rect, flags);
    return LockLevel(&own_, FormatBytesPerPixel(format_), lockedRect, rect);
}

HRESULT Surface8::UnlockRect() {
    // Unlocking through the texture also uploads the level; a standalone surface has nothing to
    // send and only clears its flag.
    if (texture_) return texture_->UnlockRect(level_);
    if (!own_.locked) return D3DERR_INVALIDCALL;
    own_.locked = false;
    return D3D_OK;
}

// The pixels still belong to the texture or to this surface, so the pointer must not outlive the
// surface.
const PixelLevel* Surface8::pixels() const { return texture_ ? texture_->level(level_) : &own_; }

D3DFORMAT Surface8::format() const { return format_; }

}  // namespace platform
