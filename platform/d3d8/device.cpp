// The device: creation, the back buffer, its defaults and Present.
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
// A held loss (PLATFORM_SIMULATE_DEVICE_LOSS=held) is one whose display
// another program keeps until the next activation probe: until then Reset and
// TestCooperativeLevel answer D3DERR_DEVICELOST, so the first reset fails.

static bool g_lossArmed = false;
// Tells whether the armed loss is a held one. Present copies it into the device's held_ when a
// probe takes the loss.
static bool g_lossHeld = false;
// Set by ArmDeviceLoss or by the first look at the environment, so that creating a device later
// does not overwrite an arming made in code.
static bool g_lossEnvRead = false;

void ArmDeviceLoss(bool held) {
    g_lossEnvRead = true;
    g_lossArmed = true;
    g_lossHeld = held;
}

static void ReadLossSwitch() {
    if (g_lossEnvRead) return;
    g_lossEnvRead = true;
    const char* value = std::getenv("PLATFORM_SIMULATE_DEVICE_LOSS");
    // "held" sets both flags and "1" only the armed one; an unset variable or other text leaves
    // the simulation off.
    g_lossHeld = value && std::strcmp(value, "held") == 0;
    g_lossArmed = value && (std::strcmp(value, "1") == 0 || g_lossHeld);
}

// ---------------------------------------------------------------------------
// Matrices

D3DMATRIX Identity() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.f;
    return m;
}

// In row-vector form v x Multiply(a, b) applies a first, then b. The product is built in a local,
// so the result may be assigned to a variable that was also passed in.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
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
const float kCentreShift = 0.5f - 1.f / 128.f;

D3DMATRIX ClipFixup(float width, float height) {
    D3DMATRIX f = Identity();
    // Keeps the divisions below finite for an empty viewport.
    if (width < 1.f) width = 1.f;
    if (height < 1.f) height = 1.f;
    // Gives z' = 2z - w, so Direct3D's near plane z = 0 lands on -w and its far plane z = w stays
    // on w.
    f._33 = 2.f;
    f._43 = -1.f;
    // The offset is scaled by w and is therefore constant after the perspective divide. At width
    // 640 it is 2 x 0.4921875 / 640, about 0.00154 of the -1..1 range, or 0.4921875 pixels to the
    // right. The y term is negative because GL's y axis points up, so the image moves down by the
    // same amount.
    f._41 = 2.f * kCentreShift / width;
    f._42 = -2.f * kCentreShift / height;
    return f;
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
        // The device has neither owner nor Direct3D object yet, which is why the destructor tests
        // both for null.
        delete device;
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    device->owner_->window = window;
    device->owner_->context = context;
    // A plain pointer without a reference; the destructor clears it for resources that still share
    // the owner record.
    device->owner_->device = device;
    device->direct3d_ = direct3d;
    // Given back in the destructor.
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
    // With level 0 as the last level the texture is complete without a mip chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);

    // Must follow ApplyPresentParameters, whose back-buffer size and depth setting go into the
    // defaults.
    device->SetDefaults();
    ReadLossSwitch();
    *result = D3D_OK;
    return device;
}

Device8::~Device8() {
    ReleaseBindings();
    // SDL may have shut down before the last reference went, and then the cursor is left alone.
    if (cursor_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_GetCursor() == cursor_) SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor_);
    }
    if (owner_) {
        // If the context no longer exists, its GL names went with it and there is nothing to
        // delete.
        if (owner_->MakeCurrent()) {
            for (auto& entry : shaders_) {
                if (entry.second.program) glDeleteProgram(entry.second.program);
            }
            FreeFramebuffer();
            if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (fullscreen_) WindowLeaveFullScreen(owner_->window, backWidth_, backHeight_);
        }
        // Textures and buffers can outlive the device. They share this record, and OwnerDevice
        // answers D3DERR_INVALIDCALL for them from here on.
        owner_->device = nullptr;
    }
    if (direct3d_) direct3d_->Release();
}

bool Device8::CurrentOrFail() {
    if (!owner_->MakeCurrent()) return false;
    return true;
}

// Serves both Create and Reset. The size, format and buffer count finally chosen are written back
// to params, so the caller sees what replaced its zeros.
bool Device8::ApplyPresentParameters(D3DPRESENT_PARAMETERS* params) {
    if (!CurrentOrFail()) return false;
    SDL_Window* window = WindowSdl(owner_->window);
    if (!window) return false;
    bool fullscreen = !params->Windowed;
    int width = (int)params->BackBufferWidth;
    int height = (int)params->BackBufferHeight;
    if (fullscreen) {
        // Full screen needs an explicit size and one of two formats without alpha; a window may
        // leave both open.
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
        if (params->BackBufferFormat != D3DFMT_R5G6B5 && params->BackBufferFormat != D3DFMT_X8R8G8B8) return false;
        // The back buffer keeps its size and is scaled to the screen at
        // Present; no display mode changes.
        if (!WindowEnterFullScreen(owner_->window)) return false;
    } else {
        if (WindowIsFullScreen(owner_->window)) WindowLeaveFullScreen(owner_->window, width, height);
        // One missing dimension is enough to take both from the client area, so 800 x 0 does not
        // keep the 800.
        if (width <= 0 || height <= 0) {
            if (!WindowClientSize(owner_->window, &width, &height) || width <= 0 || height <= 0) return false;
        }
        if (params->BackBufferFormat == D3DFMT_UNKNOWN) params->BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    // Repeated for windows, whose size may have come from the client area.
    if (width > 8192 || height > 8192) return false;
    params->BackBufferWidth = (UINT)width;
    params->BackBufferHeight = (UINT)height;
    if (params->BackBufferCount == 0) params->BackBufferCount = 1;
    // Stored before MakeFramebuffer, which reads the format and size from the members.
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
    // Only A8R8G8B8 stores destination alpha. The other formats, R5G6B5 included, get GL_RGB8,
    // where alpha reads as 1.
    bool alpha = params_.BackBufferFormat == D3DFMT_A8R8G8B8;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, backWidth_, backHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // Depth and stencil are created whether or not the caller asked for them;
    // EnableAutoDepthStencil only decides the initial ZENABLE in SetDefaults.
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
    // glClear obeys the scissor test and the write masks, so state left by earlier drawing is
    // opened up before the new buffers are cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void Device8::FreeFramebuffer() {
    // The context must be current. The names return to 0 at the end, which makes a second call
    // harmless and lets ReadBackBuffer see that there is no framebuffer.
    if (fbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
    }
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
}

void Device8::ReleaseBindings() {
    // A bound object holds one reference. Clearing the slot after the release keeps a later call
    // from giving it back twice.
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
    // States that are not listed below start at zero.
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
        // Stage 0 multiplies the texture with the current colour, which in the first stage is the
        // diffuse colour, and takes alpha from the texture alone. A disabled colour operation ends
        // the chain, so the later stages have no effect until one is enabled.
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Stage s reads texture coordinate set s until told otherwise.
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
    // Covers the whole back buffer, so after a Reset to another size the viewport follows it.
    viewport_.Width = (DWORD)backWidth_;
    viewport_.Height = (DWORD)backHeight_;
    viewport_.MinZ = 0.f;
    viewport_.MaxZ = 1.f;
    std::memset(&material_, 0, sizeof(material_));
    lights_.clear();
    shader_ = 0;
    std::memset(constants_, 0, sizeof(constants_));

    SetGlDefaults();
}

// ---------------------------------------------------------------------------
// Device-level calls

HRESULT Device8::TestCooperativeLevel() {
    if (!lost_) return D3D_OK;
    // D3DERR_DEVICELOST tells the program to wait, D3DERR_DEVICENOTRESET that it may call Reset
    // now.
    return held_ ? D3DERR_DEVICELOST : D3DERR_DEVICENOTRESET;
}

HRESULT Device8::GetDirect3D(IDirect3D8** direct3d) {
    if (!direct3d) return D3DERR_INVALIDCALL;
    *direct3d = direct3d_;
    // The caller receives its own reference and must release it.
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
    // A window reports the adapter's real mode. Full screen never switches the display, so the
    // back buffer's size is reported as if it were the mode.
    if (!fullscreen_) return direct3d_->GetAdapterDisplayMode(0, mode);
    mode->Width = (UINT)backWidth_;
    mode->Height = (UINT)backHeight_;
    mode->RefreshRate = 60;
    mode->Format = params_.BackBufferFormat;
    return D3D_OK;
}

HRESULT Device8::SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) {
    // The cast yields null both for a null pointer and for a surface of another class.
    Surface8* surface = dynamic_cast<Surface8*>(cursorBitmap);
    if (!surface) return D3DERR_INVALIDCALL;
    const PixelLevel* pixels = surface->pixels();
    // The hot spot must lie inside the image: 0 to 31 for a width of 32.
    if (!pixels || xHotSpot >= pixels->width || yHotSpot >= pixels->height) return D3DERR_INVALIDCALL;
    int bpp = FormatBytesPerPixel(surface->format());
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, (int)pixels->width, (int)pixels->height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!image) return E_OUTOFMEMORY;
    for (UINT y = 0; y < pixels->height; ++y) {
        // Both images are stepped by their own pitch in bytes, since a row may be padded beyond
        // its pixels.
        uint32_t* row = (uint32_t*)((uint8_t*)image->pixels + (size_t)y * image->pitch);
        const uint8_t* src = pixels->bits.data() + (size_t)y * pixels->pitch;
        for (UINT x = 0; x < pixels->width; ++x) row[x] = PixelToArgb(surface->format(), src + (size_t)x * bpp);
    }
    // A video driver without colour cursors leaves the device without one;
    // the program's own cursor quad still shows.
    SDL_Cursor* cursor = SDL_CreateColorCursor(image, (int)xHotSpot, (int)yHotSpot);
    SDL_FreeSurface(image);
    SDL_Cursor* old = cursor_;
    // The new cursor is stored and shown before the old one is freed, so SDL is not left using a
    // freed cursor.
    cursor_ = cursor;
    if (cursorShown_ && cursor_) SDL_SetCursor(cursor_);
    if (old) {
        // Still true when the new cursor was not set above, for example because creating it
        // failed; SDL's default then takes over.
        if (SDL_GetCursor() == old) SDL_SetCursor(cursor_ ? cursor_ : SDL_GetDefaultCursor());
        SDL_FreeCursor(old);
    }
    return D3D_OK;
}

void Device8::SetCursorPosition(int x, int y, DWORD) {
    // Screen coordinates; in full screen they are back-buffer pixels.
    if (owner_->MakeCurrent()) WindowWarpCursor(owner_->window, x, y);
}

BOOL Device8::ShowCursor(BOOL show) {
    BOOL previous = cursorShown_ ? TRUE : FALSE;
    // The wish is recorded even if nothing can be done now. Showing without a cursor image leaves
    // SDL's cursor as it is.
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
    // A held loss refuses every Reset until a further probe Present clears held_.
    if (held_) return D3DERR_DEVICELOST;
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    // Done while the old framebuffer still exists, because the next call replaces it.
    FlushBatch();
    if (!ApplyPresentParameters(params)) return D3DERR_NOTAVAILABLE;
    SetDefaults();
    // Cleared only after everything succeeded, so a failed Reset leaves a lost device lost.
    lost_ = false;
    inScene_ = false;
    return D3D_OK;
}

// Start-up timing: the first frame that reaches a window.
void ReportFramePresented() {
    // Once per process, not per device; the environment is read on the first frame only.
    static bool reported = false;
    if (reported) return;
    reported = true;
    const char* value = std::getenv("PLATFORM_REPORT_FIRST_FRAME");
    if (!value || std::strcmp(value, "1") != 0) return;
    std::fprintf(stderr, "platform: first frame presented\n");
    std::fflush(stderr);
}

// A null rectangle stands for the whole surface and is not empty, while {0, 0, 0, 0} is.
static bool EmptyRect(const RECT* r) { return r && (r->right <= r->left || r->bottom <= r->top); }

HRESULT Device8::Present(const RECT* sourceRect, const RECT* destRect, HWND, const void*) {
    // One empty rectangle is enough to make the call a probe, which never draws. With a held loss
    // armed, the first probe loses the device, Reset fails, the second probe clears held_ but
    // still reports the loss, and then Reset succeeds.
    bool probe = EmptyRect(sourceRect) || EmptyRect(destRect);
    if (lost_) {
        // By the next activation the other program has let the display go.
        if (probe) held_ = false;
        return D3DERR_DEVICELOST;
    }
    if (probe) {
        // The activation probe: shows nothing.
        if (g_lossArmed) {
            // Disarmed as it is taken, so one arming costs a single device a single loss.
            g_lossArmed = false;
            lost_ = true;
            held_ = g_lossHeld;
            return D3DERR_DEVICELOST;
        }
        return D3D_OK;
    }
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    FlushBatch();
    SDL_Window* window = WindowSdl(owner_->window);
    if (!window) return D3DERR_INVALIDCALL;
    // Into the size the window really has; in full screen letterboxed to
    // the back buffer's aspect, with black bars.
    int drawWidth = 0, drawHeight = 0, areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    // With no area to draw into, the frame is skipped and still counts as a success.
    if (!WindowPresentArea(owner_->window, backWidth_, backHeight_, &drawWidth, &drawHeight, &areaX, &areaY,
                           &areaWidth, &areaHeight))
        return D3D_OK;
    RECT src = {0, 0, backWidth_, backHeight_};
    if (sourceRect) src = *sourceRect;
    // A 640 x 480 back buffer letterboxed in a 1920 x 1080 window fills 1440 x 1080 from x = 240,
    // so dst runs from 240 to 1680.
    RECT dst = {areaX, areaY, areaX + areaWidth, areaY + areaHeight};
    // The caller's target rectangle counts only in a window; full screen keeps the letterboxed
    // area.
    if (destRect && !fullscreen_) dst = *destRect;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Clears the whole window to black when the picture leaves part of it uncovered; the blit then
    // draws over the middle.
    if (fullscreen_ && (areaWidth != drawWidth || areaHeight != drawHeight)) {
        glViewport(0, 0, drawWidth, drawHeight);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The viewport and colour mask were changed directly, so the cached GL state is marked for
        // renewal.
        gl_.viewportDirty = gl_.statesDirty = true;
    }
    // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the scaling.
    bool sameSize = src.right - src.left == dst.right - dst.left && src.bottom - src.top == dst.bottom - dst.top;
    // Direct3D rectangles count rows from the top and GL from the bottom, so top and bottom swap
    // and are subtracted from the height. Rows 100 to 200 of a 480-row back buffer become 280 to
    // 380.
    glBlitFramebuffer(src.left, backHeight_ - src.bottom, src.right, backHeight_ - src.top, dst.left,
                      drawHeight - dst.bottom, dst.right, drawHeight - dst.top, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    ReportFramePresented();
    // The blit left the window as the draw target; later drawing belongs in the back buffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Test support

bool Device8::ReadBackBuffer(std::vector<uint32_t>* argb, int* width, int* height) {
    if (!argb || !fbo_ || !CurrentOrFail()) return false;
    FlushBatch();
    try {
        argb->assign((size_t)backWidth_ * backHeight_, 0);
    } catch (...) {
        return false;
    }
    std::vector<uint32_t> rows((size_t)backWidth_ * backHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are read tightly packed, as the copy below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // This format and type pair yields each pixel as a 0xAARRGGBB word.
    glReadPixels(0, 0, backWidth_, backHeight_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // GL returns the bottom row first and the caller gets the top row first: with 480 rows, row 0
    // comes from row 479.
    for (int y = 0; y < backHeight_; ++y) {
        std::memcpy(argb->data() + (size_t)y * backWidth_, rows.data() + (size_t)(backHeight_ - 1 - y) * backWidth_,
                    (size_t)backWidth_ * 4);
    }
    if (width) *width = backWidth_;
    if (height) *height = backHeight_;
    return true;
}

}  // namespace platform
