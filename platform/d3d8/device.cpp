// The device: state keeping, the back buffer, Present, and drawing through
// the fixed-function GL pipeline with client-side arrays.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/device.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/internal/window_gl.h"

namespace platform {

// ---------------------------------------------------------------------------
// Simulated device loss (PLATFORM_SIMULATE_DEVICE_LOSS=1): one loss per arming.

static bool g_lossArmed = false;
static bool g_lossEnvRead = false;

void ArmDeviceLoss() {
    g_lossEnvRead = true;
    g_lossArmed = true;
}

static void ReadLossSwitch() {
    if (g_lossEnvRead) return;
    g_lossEnvRead = true;
    const char* value = std::getenv("PLATFORM_SIMULATE_DEVICE_LOSS");
    g_lossArmed = value && std::strcmp(value, "1") == 0;
}

// ---------------------------------------------------------------------------
// Matrices

static D3DMATRIX Identity() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.f;
    return m;
}

static D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Direct3D puts pixel centres on integer coordinates, GL half a pixel further.
// The shift is a little under half a pixel so that edges lying exactly on
// pixel centres are decided by Direct3D's top-left rule whatever rule the GL
// rasteriser uses for ties.
static const float kCentreShift = 0.5f - 1.f / 128.f;

D3DMATRIX ClipFixup(float width, float height) {
    D3DMATRIX f = Identity();
    if (width < 1.f) width = 1.f;
    if (height < 1.f) height = 1.f;
    f._33 = 2.f;
    f._43 = -1.f;
    f._41 = 2.f * kCentreShift / width;
    f._42 = -2.f * kCentreShift / height;
    return f;
}

// ---------------------------------------------------------------------------
// State translation

static GLenum GlCompare(DWORD func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

static GLenum GlBlend(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

static void ColorToFloats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xff) / 255.f;
    out[1] = ((c >> 8) & 0xff) / 255.f;
    out[2] = (c & 0xff) / 255.f;
    out[3] = ((c >> 24) & 0xff) / 255.f;
}

static GLenum CombineSource(DWORD arg) {
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT: return GL_PREVIOUS;
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;  // diffuse (and specular, which combiners cannot read)
    }
}

static GLenum CombineOperand(DWORD arg, bool alpha) {
    bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a texture stage as ARB_texture_env_combine.
static void SetCombine(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum source[3] = {GLenum(alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB),
                              GLenum(alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB),
                              GLenum(alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB)};
    const GLenum operand[3] = {GLenum(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                               GLenum(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                               GLenum(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    GLenum mode = GL_MODULATE;
    DWORD args[3] = {arg1, arg2, D3DTA_CURRENT};
    float scale = 1.f;
    GLenum blendSource = 0;
    switch (op) {
    case D3DTOP_DISABLE:  // only reached for alpha: pass the current value on
        mode = GL_REPLACE;
        args[0] = D3DTA_CURRENT;
        break;
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    case D3DTOP_SELECTARG2: mode = GL_REPLACE; args[0] = arg2; break;
    case D3DTOP_MODULATE: break;
    case D3DTOP_MODULATE2X: scale = 2.f; break;
    case D3DTOP_MODULATE4X: scale = 4.f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X: mode = GL_ADD_SIGNED; scale = 2.f; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
    case D3DTOP_BLENDDIFFUSEALPHA: mode = GL_INTERPOLATE; blendSource = GL_PRIMARY_COLOR; break;
    case D3DTOP_BLENDTEXTUREALPHA: mode = GL_INTERPOLATE; blendSource = GL_TEXTURE; break;
    case D3DTOP_BLENDFACTORALPHA: mode = GL_INTERPOLATE; blendSource = GL_CONSTANT; break;
    case D3DTOP_BLENDCURRENTALPHA: mode = GL_INTERPOLATE; blendSource = GL_PREVIOUS; break;
    default: break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, (GLint)mode);
    for (int i = 0; i < 2; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, source[i], (GLint)CombineSource(args[i]));
        glTexEnvi(GL_TEXTURE_ENV, operand[i], (GLint)CombineOperand(args[i], alpha));
    }
    if (blendSource) {
        glTexEnvi(GL_TEXTURE_ENV, source[2], (GLint)blendSource);
        glTexEnvi(GL_TEXTURE_ENV, operand[2], GL_SRC_ALPHA);
    }
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

static void ApplySampler(Texture8* texture, const DWORD* stage) {
    GLint mag = stage[D3DTSS_MAGFILTER] == D3DTEXF_POINT || stage[D3DTSS_MAGFILTER] == D3DTEXF_NONE ? GL_NEAREST
                                                                                                      : GL_LINEAR;
    bool minLinear = stage[D3DTSS_MINFILTER] != D3DTEXF_POINT && stage[D3DTSS_MINFILTER] != D3DTEXF_NONE;
    GLint min;
    switch (stage[D3DTSS_MIPFILTER]) {
    case D3DTEXF_POINT: min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC: min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
    default: min = minLinear ? GL_LINEAR : GL_NEAREST; break;
    }
    auto wrap = [](DWORD mode) -> GLint {
        switch (mode) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        default: return GL_REPEAT;
        }
    };
    GLint s = wrap(stage[D3DTSS_ADDRESSU]);
    GLint t = wrap(stage[D3DTSS_ADDRESSV]);
    Texture8::Sampler& applied = texture->applied;
    if (applied.minFilter != min) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, applied.minFilter = min);
    if (applied.magFilter != mag) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, applied.magFilter = mag);
    if (applied.wrapS != s) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, applied.wrapS = s);
    if (applied.wrapT != t) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, applied.wrapT = t);
}

// ---------------------------------------------------------------------------
// Creation, back buffer, defaults

Device8* Device8::Create(Direct3D8* direct3d, HWND window, DWORD behavior, D3DPRESENT_PARAMETERS* params,
                         HRESULT* result) {
    *result = D3DERR_INVALIDCALL;
    if (!window || !params) return nullptr;
    void* context = WindowGlContext(window);
    if (!context || !WindowSdl(window) || !WindowMakeCurrent(window)) {
        *result = D3DERR_NOTAVAILABLE;
        return nullptr;
    }
    Device8* device = new (std::nothrow) Device8();
    if (!device) {
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    try {
        device->owner_ = std::make_shared<GlOwner>();
    } catch (...) {
        delete device;
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    device->owner_->window = window;
    device->owner_->context = context;
    device->owner_->device = device;
    device->direct3d_ = direct3d;
    direct3d->AddRef();
    device->behavior_ = behavior;

    if (!device->ApplyPresentParameters(params)) {
        device->Release();
        *result = D3DERR_NOTAVAILABLE;
        return nullptr;
    }
    // Stages without a texture read this opaque white texel.
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &device->whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, device->whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);

    device->SetDefaults();
    ReadLossSwitch();
    *result = D3D_OK;
    return device;
}

Device8::~Device8() {
    ReleaseBindings();
    if (cursor_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_GetCursor() == cursor_) SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor_);
    }
    if (owner_) {
        if (owner_->MakeCurrent()) {
            for (auto& entry : shaders_) {
                if (entry.second.program) glDeleteProgram(entry.second.program);
            }
            FreeFramebuffer();
            if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (fullscreen_) {
                if (SDL_Window* window = WindowSdl(owner_->window)) SDL_SetWindowFullscreen(window, 0);
            }
        }
        owner_->device = nullptr;
    }
    if (direct3d_) direct3d_->Release();
}

bool Device8::CurrentOrFail() {
    if (!owner_->MakeCurrent()) return false;
    return true;
}

bool Device8::ApplyPresentParameters(D3DPRESENT_PARAMETERS* params) {
    if (!CurrentOrFail()) return false;
    SDL_Window* window = WindowSdl(owner_->window);
    if (!window) return false;
    bool fullscreen = !params->Windowed;
    int width = (int)params->BackBufferWidth;
    int height = (int)params->BackBufferHeight;
    if (fullscreen) {
        if (width <= 0 || height <= 0) return false;
        if (params->BackBufferFormat != D3DFMT_R5G6B5 && params->BackBufferFormat != D3DFMT_X8R8G8B8) return false;
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    } else {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window, 0);
        if (width <= 0 || height <= 0) {
            if (!WindowClientSize(owner_->window, &width, &height) || width <= 0 || height <= 0) return false;
        }
        if (params->BackBufferFormat == D3DFMT_UNKNOWN) params->BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    if (width > 8192 || height > 8192) return false;
    params->BackBufferWidth = (UINT)width;
    params->BackBufferHeight = (UINT)height;
    if (params->BackBufferCount == 0) params->BackBufferCount = 1;
    params_ = *params;
    backWidth_ = width;
    backHeight_ = height;
    fullscreen_ = fullscreen;
    if (!MakeFramebuffer()) return false;
    WindowSetBackBuffer(owner_->window, width, height, fullscreen);
    return true;
}

bool Device8::MakeFramebuffer() {
    FreeFramebuffer();
    bool alpha = params_.BackBufferFormat == D3DFMT_A8R8G8B8;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, backWidth_, backHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, backWidth_, backHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        FreeFramebuffer();
        return false;
    }
    glViewport(0, 0, backWidth_, backHeight_);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void Device8::FreeFramebuffer() {
    if (fbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
    }
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
}

void Device8::ReleaseBindings() {
    for (auto& texture : textures_) {
        if (texture) texture->Release();
        texture = nullptr;
    }
    for (auto& stream : streams_) {
        if (stream.buffer) stream.buffer->Release();
        stream = Stream();
    }
    if (indices_) indices_->Release();
    indices_ = nullptr;
    baseVertex_ = 0;
}

// Direct3D 8's initial state, also restored by Reset.
void Device8::SetDefaults() {
    ReleaseBindings();
    std::memset(renderStates_, 0, sizeof(renderStates_));
    renderStates_[D3DRS_ZENABLE] = params_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates_[D3DRS_ALPHATESTENABLE] = FALSE;
    renderStates_[D3DRS_ALPHAREF] = 0;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_ALPHABLENDENABLE] = FALSE;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_LIGHTING] = TRUE;
    renderStates_[D3DRS_AMBIENT] = 0;
    renderStates_[D3DRS_SPECULARENABLE] = FALSE;
    renderStates_[D3DRS_COLORVERTEX] = TRUE;
    renderStates_[D3DRS_NORMALIZENORMALS] = FALSE;
    renderStates_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    renderStates_[D3DRS_SOFTWAREVERTEXPROCESSING] = (behavior_ & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? TRUE : FALSE;

    for (int s = 0; s < kStageCount; ++s) {
        DWORD* st = stageStates_[s];
        std::memset(st, 0, sizeof(stageStates_[s]));
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st[D3DTSS_TEXCOORDINDEX] = (DWORD)s;
        st[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        st[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        st[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        st[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
    world_ = view_ = projection_ = Identity();
    for (auto& m : textureTransforms_) m = Identity();
    viewport_.X = 0;
    viewport_.Y = 0;
    viewport_.Width = (DWORD)backWidth_;
    viewport_.Height = (DWORD)backHeight_;
    viewport_.MinZ = 0.f;
    viewport_.MaxZ = 1.f;
    std::memset(&material_, 0, sizeof(material_));
    lights_.clear();
    shader_ = 0;
    std::memset(constants_, 0, sizeof(constants_));

    // GL state that never changes afterwards.
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glCullFace(GL_BACK);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    statesDirty_ = stagesDirty_ = lightsDirty_ = materialDirty_ = viewportDirty_ = true;
    enabledUnits_ = kStageCount;
}

// ---------------------------------------------------------------------------
// Device-level calls

HRESULT Device8::TestCooperativeLevel() { return lost_ ? D3DERR_DEVICENOTRESET : D3D_OK; }

HRESULT Device8::GetDirect3D(IDirect3D8** direct3d) {
    if (!direct3d) return D3DERR_INVALIDCALL;
    *direct3d = direct3d_;
    direct3d_->AddRef();
    return D3D_OK;
}

HRESULT Device8::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    Direct3D8::FillCaps(caps);
    return D3D_OK;
}

HRESULT Device8::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (!mode) return D3DERR_INVALIDCALL;
    if (!fullscreen_) return direct3d_->GetAdapterDisplayMode(0, mode);
    mode->Width = (UINT)backWidth_;
    mode->Height = (UINT)backHeight_;
    mode->RefreshRate = 60;
    mode->Format = params_.BackBufferFormat;
    return D3D_OK;
}

HRESULT Device8::SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) {
    Surface8* surface = dynamic_cast<Surface8*>(cursorBitmap);
    if (!surface) return D3DERR_INVALIDCALL;
    const PixelLevel* pixels = surface->pixels();
    if (!pixels || xHotSpot >= pixels->width || yHotSpot >= pixels->height) return D3DERR_INVALIDCALL;
    int bpp = FormatBytesPerPixel(surface->format());
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, (int)pixels->width, (int)pixels->height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!image) return E_OUTOFMEMORY;
    for (UINT y = 0; y < pixels->height; ++y) {
        uint32_t* row = (uint32_t*)((uint8_t*)image->pixels + (size_t)y * image->pitch);
        const uint8_t* src = pixels->bits.data() + (size_t)y * pixels->pitch;
        for (UINT x = 0; x < pixels->width; ++x) row[x] = PixelToArgb(surface->format(), src + (size_t)x * bpp);
    }
    // A video driver without colour cursors leaves the device without one;
    // the program's own cursor quad still shows.
    SDL_Cursor* cursor = SDL_CreateColorCursor(image, (int)xHotSpot, (int)yHotSpot);
    SDL_FreeSurface(image);
    SDL_Cursor* old = cursor_;
    cursor_ = cursor;
    if (cursorShown_ && cursor_) SDL_SetCursor(cursor_);
    if (old) {
        if (SDL_GetCursor() == old) SDL_SetCursor(cursor_ ? cursor_ : SDL_GetDefaultCursor());
        SDL_FreeCursor(old);
    }
    return D3D_OK;
}

void Device8::SetCursorPosition(int x, int y, DWORD) {
    SDL_Window* window = owner_->MakeCurrent() ? WindowSdl(owner_->window) : nullptr;
    if (!window) return;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    int cx = x - wx, cy = y - wy;
    if (fullscreen_ && backWidth_ > 0 && backHeight_ > 0) {
        // Back-buffer pixels to window pixels.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        cx = (int)((long long)cx * ww / backWidth_);
        cy = (int)((long long)cy * wh / backHeight_);
    }
    SDL_WarpMouseInWindow(window, cx, cy);
}

BOOL Device8::ShowCursor(BOOL show) {
    BOOL previous = cursorShown_ ? TRUE : FALSE;
    cursorShown_ = show != FALSE;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (cursorShown_ && cursor_) {
            SDL_SetCursor(cursor_);
            SDL_ShowCursor(SDL_ENABLE);
        } else if (!cursorShown_) {
            SDL_ShowCursor(SDL_DISABLE);
        }
    }
    return previous;
}

HRESULT Device8::Reset(D3DPRESENT_PARAMETERS* params) {
    if (!params) return D3DERR_INVALIDCALL;
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    if (!ApplyPresentParameters(params)) return D3DERR_NOTAVAILABLE;
    SetDefaults();
    lost_ = false;
    inScene_ = false;
    return D3D_OK;
}

static bool EmptyRect(const RECT* r) { return r && (r->right <= r->left || r->bottom <= r->top); }

HRESULT Device8::Present(const RECT* sourceRect, const RECT* destRect, HWND, const void*) {
    if (lost_) return D3DERR_DEVICELOST;
    if (EmptyRect(sourceRect) || EmptyRect(destRect)) {
        // The activation probe: shows nothing.
        if (g_lossArmed) {
            g_lossArmed = false;
            lost_ = true;
            return D3DERR_DEVICELOST;
        }
        return D3D_OK;
    }
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    SDL_Window* window = WindowSdl(owner_->window);
    if (!window) return D3DERR_INVALIDCALL;
    int drawWidth = 0, drawHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawWidth, &drawHeight);
    RECT src = {0, 0, backWidth_, backHeight_};
    if (sourceRect) src = *sourceRect;
    RECT dst = {0, 0, drawWidth, drawHeight};
    if (destRect && !fullscreen_) dst = *destRect;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    bool sameSize = src.right - src.left == dst.right - dst.left && src.bottom - src.top == dst.bottom - dst.top;
    glBlitFramebuffer(src.left, backHeight_ - src.bottom, src.right, backHeight_ - src.top, dst.left,
                      drawHeight - dst.bottom, dst.right, drawHeight - dst.top, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return D3D_OK;
}

HRESULT Device8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                               IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!IsTextureFormat(format) || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))) {
        return D3DERR_INVALIDCALL;
    }
    if (width == 0 || height == 0) return D3DERR_INVALIDCALL;
    Texture8* created = Texture8::Create(owner_, width, height, levels, usage, format, pool);
    if (!created) return D3DERR_OUTOFVIDEOMEMORY;
    stagesDirty_ = true;
    *texture = created;
    return D3D_OK;
}

HRESULT Device8::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer8** vertexBuffer) {
    if (!vertexBuffer) return D3DERR_INVALIDCALL;
    *vertexBuffer = nullptr;
    if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
    VertexBuffer8* buffer = nullptr;
    try {
        buffer = new VertexBuffer8(owner_, length, usage, fvf, pool);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *vertexBuffer = buffer;
    return D3D_OK;
}

HRESULT Device8::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DIndexBuffer8** indexBuffer) {
    if (!indexBuffer) return D3DERR_INVALIDCALL;
    *indexBuffer = nullptr;
    if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    IndexBuffer8* buffer = nullptr;
    try {
        buffer = new IndexBuffer8(owner_, length, usage, format, pool);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *indexBuffer = buffer;
    return D3D_OK;
}

HRESULT Device8::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = Surface8::Standalone(owner_, width, height, format);
    return *surface ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device8::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    // Anything else that drew in this context may have changed GL state.
    statesDirty_ = stagesDirty_ = lightsDirty_ = materialDirty_ = viewportDirty_ = true;
    enabledUnits_ = kStageCount;
    return D3D_OK;
}

HRESULT Device8::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

void Device8::ApplyViewport() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (!viewportDirty_) return;
    glViewport((GLint)viewport_.X, backHeight_ - (GLint)(viewport_.Y + viewport_.Height), (GLsizei)viewport_.Width,
               (GLsizei)viewport_.Height);
    glDepthRange(viewport_.MinZ, viewport_.MaxZ);
    viewportDirty_ = false;
}

HRESULT Device8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(std::min(1.f, std::max(0.f, z)));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
        statesDirty_ = true;  // the depth write mask
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil((GLint)stencil);
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (!mask) return D3D_OK;
    ApplyViewport();
    glEnable(GL_SCISSOR_TEST);
    LONG vx1 = (LONG)viewport_.X, vy1 = (LONG)viewport_.Y;
    LONG vx2 = vx1 + (LONG)viewport_.Width, vy2 = vy1 + (LONG)viewport_.Height;
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max(x1, vx1);
        y1 = std::max(y1, vy1);
        x2 = std::min(x2, vx2);
        y2 = std::min(y2, vy2);
        if (x2 <= x1 || y2 <= y1) return;
        glScissor(x1, backHeight_ - y2, x2 - x1, y2 - y1);
        glClear(mask);
    };
    if (count == 0) {
        clearRect(vx1, vy1, vx2, vy2);
    } else {
        for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// State setters

HRESULT Device8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD) {
        world_ = *matrix;
    } else if (state == D3DTS_VIEW) {
        view_ = *matrix;
        lightsDirty_ = true;  // lights are given in world space
    } else if (state == D3DTS_PROJECTION) {
        projection_ = *matrix;
    } else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE3) {
        textureTransforms_[state - D3DTS_TEXTURE0] = *matrix;
    } else {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Device8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD) {
        *matrix = world_;
    } else if (state == D3DTS_VIEW) {
        *matrix = view_;
    } else if (state == D3DTS_PROJECTION) {
        *matrix = projection_;
    } else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE3) {
        *matrix = textureTransforms_[state - D3DTS_TEXTURE0];
    } else {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Device8::SetViewport(const D3DVIEWPORT8* viewport) {
    if (!viewport || viewport->Width == 0 || viewport->Height == 0) return D3DERR_INVALIDCALL;
    if ((uint64_t)viewport->X + viewport->Width > (uint64_t)backWidth_ ||
        (uint64_t)viewport->Y + viewport->Height > (uint64_t)backHeight_) {
        return D3DERR_INVALIDCALL;
    }
    if (!(viewport->MinZ >= 0.f && viewport->MaxZ <= 1.f && viewport->MinZ <= viewport->MaxZ)) {
        return D3DERR_INVALIDCALL;
    }
    viewport_ = *viewport;
    viewportDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::GetViewport(D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device8::SetMaterial(const D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    material_ = *material;
    materialDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::GetMaterial(D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = material_;
    return D3D_OK;
}

HRESULT Device8::SetLight(DWORD index, const D3DLIGHT8* light) {
    if (!light) return D3DERR_INVALIDCALL;
    if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT && light->Type != D3DLIGHT_DIRECTIONAL) {
        return D3DERR_INVALIDCALL;
    }
    Light& entry = lights_[index];
    entry.light = *light;
    lightsDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::GetLight(DWORD index, D3DLIGHT8* light) {
    auto it = lights_.find(index);
    if (!light || it == lights_.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT Device8::LightEnable(DWORD index, BOOL enable) {
    auto it = lights_.find(index);
    if (it == lights_.end()) {
        // Enabling a light never set gives the default white directional light.
        Light entry;
        std::memset(&entry.light, 0, sizeof(entry.light));
        entry.light.Type = D3DLIGHT_DIRECTIONAL;
        entry.light.Diffuse = {1.f, 1.f, 1.f, 0.f};
        entry.light.Direction = {0.f, 0.f, 1.f};
        it = lights_.emplace(index, entry).first;
    }
    it->second.enabled = enable != FALSE;
    lightsDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::GetLightEnable(DWORD index, BOOL* enable) {
    auto it = lights_.find(index);
    if (!enable || it == lights_.end()) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state <= 0 || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    statesDirty_ = true;
    if (state == D3DRS_TEXTUREFACTOR) stagesDirty_ = true;
    if (state == D3DRS_SPECULARENABLE) materialDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state <= 0 || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device8::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (!texture || stage >= kStageCount) return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device8::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= kStageCount) return D3DERR_INVALIDCALL;
    if (texture && !dynamic_cast<Texture8*>(texture)) return D3DERR_INVALIDCALL;
    if (texture) texture->AddRef();
    if (textures_[stage]) textures_[stage]->Release();
    textures_[stage] = texture;
    stagesDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= kStageCount || type <= 0 || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kStageCount || type <= 0 || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    stageStates_[stage][type] = value;
    stagesDirty_ = true;
    return D3D_OK;
}

HRESULT Device8::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
    if (streamNumber >= kStreamCount) return D3DERR_INVALIDCALL;
    VertexBuffer8* buffer = nullptr;
    if (streamData) {
        buffer = dynamic_cast<VertexBuffer8*>(streamData);
        if (!buffer) return D3DERR_INVALIDCALL;
        buffer->AddRef();
    }
    if (streams_[streamNumber].buffer) streams_[streamNumber].buffer->Release();
    streams_[streamNumber].buffer = buffer;
    streams_[streamNumber].stride = stride;
    return D3D_OK;
}

HRESULT Device8::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) {
    if (streamNumber >= kStreamCount || !streamData || !stride) return D3DERR_INVALIDCALL;
    *streamData = streams_[streamNumber].buffer;
    if (*streamData) (*streamData)->AddRef();
    *stride = streams_[streamNumber].stride;
    return D3D_OK;
}

HRESULT Device8::SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) {
    IndexBuffer8* buffer = nullptr;
    if (indexData) {
        buffer = dynamic_cast<IndexBuffer8*>(indexData);
        if (!buffer) return D3DERR_INVALIDCALL;
        buffer->AddRef();
    }
    if (indices_) indices_->Release();
    indices_ = buffer;
    baseVertex_ = baseVertexIndex;
    return D3D_OK;
}

HRESULT Device8::GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) {
    if (!indexData || !baseVertexIndex) return D3DERR_INVALIDCALL;
    *indexData = indices_;
    if (indices_) indices_->AddRef();
    *baseVertexIndex = baseVertex_;
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Applying state to GL before a draw

void Device8::ApplyRenderStates() {
    if (!statesDirty_) return;
    const DWORD* rs = renderStates_;
    if (rs[D3DRS_ZENABLE]) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GlCompare(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        // No test and no writes, as in Direct3D.
        glDisable(GL_DEPTH_TEST);
    }
    if (rs[D3DRS_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GlCompare(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    // Direct3D culls by winding on screen; the picture reaches GL unflipped,
    // so counter-clockwise on screen is counter-clockwise for GL too.
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_NONE: glDisable(GL_CULL_FACE); break;
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        break;
    default:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        break;
    }
    float ambient[4];
    ColorToFloats(rs[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    if (rs[D3DRS_NORMALIZENORMALS]) glEnable(GL_NORMALIZE);
    else glDisable(GL_NORMALIZE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    statesDirty_ = false;
}

void Device8::ApplyStages() {
    if (!stagesDirty_) return;
    int active = 0;
    while (active < kStageCount && stageStates_[active][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++active;
    float factor[4];
    ColorToFloats(renderStates_[D3DRS_TEXTUREFACTOR], factor);
    int units = std::max(active, enabledUnits_);
    for (int s = 0; s < units; ++s) {
        glActiveTexture(GL_TEXTURE0 + s);
        if (s >= active) {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        const DWORD* st = stageStates_[s];
        glEnable(GL_TEXTURE_2D);
        Texture8* texture = static_cast<Texture8*>(textures_[s]);
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture->glName());
            ApplySampler(texture, st);
        } else {
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombine(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
        SetCombine(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
    }
    glActiveTexture(GL_TEXTURE0);
    enabledUnits_ = active;
    stagesDirty_ = false;
}

static void SetGlLight(GLenum id, const D3DLIGHT8& l) {
    const float diffuse[4] = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a};
    const float specular[4] = {l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a};
    const float ambient[4] = {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a};
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_SPECULAR, specular);
    glLightfv(id, GL_AMBIENT, ambient);
    if (l.Type == D3DLIGHT_DIRECTIONAL) {
        // GL wants the direction towards the light.
        const float position[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.f};
        glLightfv(id, GL_POSITION, position);
        glLightf(id, GL_SPOT_CUTOFF, 180.f);
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0.f);
        return;
    }
    const float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.f};
    glLightfv(id, GL_POSITION, position);
    float a0 = l.Attenuation0, a1 = l.Attenuation1, a2 = l.Attenuation2;
    if (a0 == 0.f && a1 == 0.f && a2 == 0.f) a0 = 1.f;
    glLightf(id, GL_CONSTANT_ATTENUATION, a0);
    glLightf(id, GL_LINEAR_ATTENUATION, a1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, a2);
    if (l.Type == D3DLIGHT_SPOT) {
        const float direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
        glLightfv(id, GL_SPOT_DIRECTION, direction);
        float cutoff = l.Phi * 0.5f * 57.2957795f;
        glLightf(id, GL_SPOT_CUTOFF, std::min(90.f, std::max(0.f, cutoff)));
        glLightf(id, GL_SPOT_EXPONENT, std::min(128.f, std::max(0.f, l.Falloff)));
    } else {
        glLightf(id, GL_SPOT_CUTOFF, 180.f);
    }
}

void Device8::ApplyLighting(const FvfLayout& layout) {
    if (lightsDirty_) {
        // Light positions are taken through the current modelview: the view.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&view_._11);
        int slot = 0;
        for (auto& entry : lights_) {
            if (!entry.second.enabled || slot >= kGlLightCount) continue;
            SetGlLight(GL_LIGHT0 + slot, entry.second.light);
            glEnable(GL_LIGHT0 + slot);
            ++slot;
        }
        for (; slot < kGlLightCount; ++slot) glDisable(GL_LIGHT0 + slot);
        lightsDirty_ = false;
    }
    bool colorMaterial = renderStates_[D3DRS_COLORVERTEX] && layout.diffuseOffset >= 0;
    if (materialDirty_ || colorMaterial) {
        glDisable(GL_COLOR_MATERIAL);
        const D3DMATERIAL8& m = material_;
        const float diffuse[4] = {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a};
        const float ambient[4] = {m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a};
        const float emissive[4] = {m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a};
        float specular[4] = {0.f, 0.f, 0.f, 0.f};
        if (renderStates_[D3DRS_SPECULARENABLE]) {
            specular[0] = m.Specular.r;
            specular[1] = m.Specular.g;
            specular[2] = m.Specular.b;
            specular[3] = m.Specular.a;
        }
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.f, std::max(0.f, m.Power)));
        materialDirty_ = false;
    }
    if (colorMaterial) {
        // The vertex colour is the diffuse material; GL keeps the last colour
        // as material afterwards, so the material is set again next time.
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        materialDirty_ = true;
    }
    glEnable(GL_LIGHTING);
}

void Device8::ApplyTransforms(bool pretransformed) {
    glMatrixMode(GL_PROJECTION);
    if (pretransformed) {
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    D3DMATRIX projection = Multiply(projection_, ClipFixup((float)viewport_.Width, (float)viewport_.Height));
    glLoadMatrixf(&projection._11);
    glMatrixMode(GL_MODELVIEW);
    D3DMATRIX modelview = Multiply(world_, view_);
    glLoadMatrixf(&modelview._11);
}

// ---------------------------------------------------------------------------
// Drawing

static bool PrimitiveVertices(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, UINT* count) {
    uint64_t n = primitives;
    switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS; break;
    case D3DPT_LINELIST: *mode = GL_LINES; n *= 2; break;
    case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP; n += 1; break;
    case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES; n *= 3; break;
    case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP; n += 2; break;
    case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN; n += 2; break;
    default: return false;
    }
    if (n > 0x7fffffff) return false;
    *count = (UINT)n;
    return true;
}

static int ElementBytes(int type) {
    switch (type) {
    case D3DVSDT_FLOAT1: return 4;
    case D3DVSDT_FLOAT2: return 8;
    case D3DVSDT_FLOAT3: return 12;
    case D3DVSDT_FLOAT4: return 16;
    case D3DVSDT_D3DCOLOR:
    case D3DVSDT_UBYTE4:
    case D3DVSDT_SHORT2: return 4;
    case D3DVSDT_SHORT4: return 8;
    default: return 0;
    }
}

HRESULT Device8::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, DrawSource* source) {
    GLenum mode;
    UINT count;
    if (!PrimitiveVertices(type, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    source->count = count;

    // The range of vertices the draw reads, checked against every stream it uses.
    uint64_t lowest = source->first, highest = (uint64_t)source->first + count;  // [lowest, highest)
    if (source->indices) {
        lowest = UINT64_MAX;
        highest = 0;
        for (UINT i = 0; i < count; ++i) {
            uint64_t index = source->indices32 ? ((const uint32_t*)source->indices)[source->first + i]
                                               : ((const uint16_t*)source->indices)[source->first + i];
            lowest = std::min(lowest, index);
            highest = std::max(highest, index + 1);
        }
    }

    bool shaderDraw = (shader_ & 1) != 0;
    const Shader* shader = nullptr;
    FvfLayout layout;
    if (shaderDraw) {
        auto it = shaders_.find(shader_);
        if (it == shaders_.end()) return D3DERR_INVALIDCALL;
        shader = &it->second;
        for (const VertexElement& e : shader->elements) {
            int s = e.stream;
            if (!source->vertices[s] || source->stride[s] == 0) return D3DERR_INVALIDCALL;
            if ((UINT)(e.offset + ElementBytes(e.type)) > source->stride[s]) return D3DERR_INVALIDCALL;
            if (highest > source->vertexCount[s]) return D3DERR_INVALIDCALL;
        }
    } else {
        if (!DecodeFvf(shader_, &layout)) return D3DERR_INVALIDCALL;
        if (!source->vertices[0] || source->stride[0] < (UINT)layout.stride || layout.stride == 0) {
            return D3DERR_INVALIDCALL;
        }
        if (highest > source->vertexCount[0]) return D3DERR_INVALIDCALL;
    }
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    if (lost_) return D3D_OK;  // a lost device draws nothing

    ApplyViewport();
    ApplyRenderStates();
    ApplyStages();
    int activeStages = enabledUnits_;

    std::vector<GLuint> enabledAttributes;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (shaderDraw) {
        glDisable(GL_LIGHTING);
        glUseProgram(shader->program);
        if (shader->constantsLocation >= 0) glUniform4fv(shader->constantsLocation, kConstantCount, constants_);
        if (shader->fixupLocation >= 0) {
            D3DMATRIX fixup = ClipFixup((float)viewport_.Width, (float)viewport_.Height);
            glUniformMatrix4fv(shader->fixupLocation, 1, GL_FALSE, &fixup._11);
        }
        bool vertexArraySet = false;
        for (const VertexElement& e : shader->elements) {
            const uint8_t* base = source->vertices[e.stream] + e.offset;
            GLsizei stride = (GLsizei)source->stride[e.stream];
            GLuint location = (GLuint)e.reg;
            switch (e.type) {
            case D3DVSDT_FLOAT1:
            case D3DVSDT_FLOAT2:
            case D3DVSDT_FLOAT3:
            case D3DVSDT_FLOAT4:
                glVertexAttribPointer(location, e.type - D3DVSDT_FLOAT1 + 1, GL_FLOAT, GL_FALSE, stride, base);
                if (!shader->usesV0 && !vertexArraySet && e.type != D3DVSDT_FLOAT1) {
                    // Something must feed GL's position array for the draw to happen.
                    glVertexPointer(e.type - D3DVSDT_FLOAT1 + 1, GL_FLOAT, stride, base);
                    vertexArraySet = true;
                }
                break;
            case D3DVSDT_D3DCOLOR: glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base); break;
            case D3DVSDT_UBYTE4: glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, base); break;
            case D3DVSDT_SHORT2: glVertexAttribPointer(location, 2, GL_SHORT, GL_FALSE, stride, base); break;
            case D3DVSDT_SHORT4: glVertexAttribPointer(location, 4, GL_SHORT, GL_FALSE, stride, base); break;
            default: break;
            }
            glEnableVertexAttribArray(location);
            enabledAttributes.push_back(location);
        }
        if (!vertexArraySet) glDisableClientState(GL_VERTEX_ARRAY);
    } else {
        const uint8_t* base = source->vertices[0];
        GLsizei stride = (GLsizei)source->stride[0];
        if (layout.rhw) {
            // Screen positions to clip space on the CPU; never lit.
            try {
                clipPositions_.resize((size_t)highest * 4);
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            float vx = (float)viewport_.X, vy = (float)viewport_.Y;
            float vw = (float)viewport_.Width, vh = (float)viewport_.Height;
            for (uint64_t i = lowest; i < highest; ++i) {
                float p[4];
                std::memcpy(p, base + i * stride, sizeof(p));
                float w = (p[3] > 0.f && std::isfinite(p[3])) ? 1.f / p[3] : 1.f;
                float* out = &clipPositions_[i * 4];
                out[0] = ((p[0] + kCentreShift - vx) * 2.f / vw - 1.f) * w;
                out[1] = (1.f - (p[1] + kCentreShift - vy) * 2.f / vh) * w;
                out[2] = (p[2] * 2.f - 1.f) * w;
                out[3] = w;
            }
            glVertexPointer(4, GL_FLOAT, 0, clipPositions_.data());
            glDisable(GL_LIGHTING);
        } else {
            glVertexPointer(3, GL_FLOAT, stride, base);
            if (renderStates_[D3DRS_LIGHTING]) ApplyLighting(layout);
            else glDisable(GL_LIGHTING);
        }
        ApplyTransforms(layout.rhw);
        if (layout.normalOffset >= 0) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, base + layout.normalOffset);
        } else {
            glNormal3f(0.f, 0.f, 0.f);
        }
        if (layout.diffuseOffset >= 0) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.diffuseOffset);
        } else {
            glColor4f(1.f, 1.f, 1.f, 1.f);
        }
        for (int s = 0; s < activeStages; ++s) {
            DWORD set = stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xffff;
            glClientActiveTexture(GL_TEXTURE0 + s);
            if ((int)set < layout.texCount) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(layout.texSize[set], GL_FLOAT, stride, base + layout.texOffset[set]);
            } else {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glMultiTexCoord4f(GL_TEXTURE0 + s, 0.f, 0.f, 0.f, 1.f);
            }
        }
    }

    if (source->indices) {
        const uint8_t* indices = (const uint8_t*)source->indices + (size_t)source->first * (source->indices32 ? 4 : 2);
        glDrawElements(mode, (GLsizei)count, source->indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indices);
    } else {
        glDrawArrays(mode, (GLint)source->first, (GLsizei)count);
    }

    // Leave no array pointing at memory the caller may free.
    for (GLuint location : enabledAttributes) glDisableVertexAttribArray(location);
    if (shaderDraw) glUseProgram(0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (int s = 0; s < activeStages; ++s) {
        glClientActiveTexture(GL_TEXTURE0 + s);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    return D3D_OK;
}

HRESULT Device8::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    DrawSource source;
    for (int s = 0; s < kStreamCount; ++s) {
        if (!streams_[s].buffer || streams_[s].stride == 0) continue;
        source.vertices[s] = streams_[s].buffer->data();
        source.vertexCount[s] = streams_[s].buffer->size() / streams_[s].stride;
        source.stride[s] = streams_[s].stride;
    }
    source.first = startVertex;
    return Draw(primitiveType, primitiveCount, &source);
}

HRESULT Device8::DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT, UINT, UINT startIndex,
                                      UINT primitiveCount) {
    if (!indices_) return D3DERR_INVALIDCALL;
    GLenum mode;
    UINT count;
    if (!PrimitiveVertices(primitiveType, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    size_t indexSize = indices_->format() == D3DFMT_INDEX32 ? 4 : 2;
    if (((uint64_t)startIndex + count) * indexSize > indices_->size()) return D3DERR_INVALIDCALL;
    DrawSource source;
    for (int s = 0; s < kStreamCount; ++s) {
        if (!streams_[s].buffer || streams_[s].stride == 0) continue;
        size_t offset = (size_t)baseVertex_ * streams_[s].stride;
        if (offset > streams_[s].buffer->size()) continue;
        source.vertices[s] = streams_[s].buffer->data() + offset;
        source.vertexCount[s] = (streams_[s].buffer->size() - offset) / streams_[s].stride;
        source.stride[s] = streams_[s].stride;
    }
    source.indices = indices_->data();
    source.indices32 = indexSize == 4;
    source.first = startIndex;
    return Draw(primitiveType, primitiveCount, &source);
}

HRESULT Device8::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexData,
                                 UINT vertexStride) {
    if (!vertexData || vertexStride == 0) return D3DERR_INVALIDCALL;
    GLenum mode;
    UINT count;
    if (!PrimitiveVertices(primitiveType, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    // Direct3D leaves stream 0 unset after a draw from user memory.
    SetStreamSource(0, nullptr, 0);
    DrawSource source;
    source.vertices[0] = (const uint8_t*)vertexData;
    source.vertexCount[0] = count;
    source.stride[0] = vertexStride;
    return Draw(primitiveType, primitiveCount, &source);
}

HRESULT Device8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT numVertices,
                                        UINT primitiveCount, const void* indexData, D3DFORMAT indexDataFormat,
                                        const void* vertexData, UINT vertexStride) {
    if (!vertexData || !indexData || vertexStride == 0) return D3DERR_INVALIDCALL;
    if (indexDataFormat != D3DFMT_INDEX16 && indexDataFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    DrawSource source;
    source.vertices[0] = (const uint8_t*)vertexData;
    source.vertexCount[0] = (size_t)minVertexIndex + numVertices;
    source.stride[0] = vertexStride;
    source.indices = indexData;
    source.indices32 = indexDataFormat == D3DFMT_INDEX32;
    source.first = 0;
    return Draw(primitiveType, primitiveCount, &source);
}

// ---------------------------------------------------------------------------
// Test support

bool Device8::ReadBackBuffer(std::vector<uint32_t>* argb, int* width, int* height) {
    if (!argb || !fbo_ || !CurrentOrFail()) return false;
    try {
        argb->assign((size_t)backWidth_ * backHeight_, 0);
    } catch (...) {
        return false;
    }
    std::vector<uint32_t> rows((size_t)backWidth_ * backHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, backWidth_, backHeight_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (int y = 0; y < backHeight_; ++y) {
        std::memcpy(argb->data() + (size_t)y * backWidth_, rows.data() + (size_t)(backHeight_ - 1 - y) * backWidth_,
                    (size_t)backWidth_ * 4);
    }
    if (width) *width = backWidth_;
    if (height) *height = backHeight_;
    return true;
}

}  // namespace platform
