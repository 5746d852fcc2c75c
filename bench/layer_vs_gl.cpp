// The Direct3D layer against plain GL on the same frame: the fullest tank
// (every species at its shop maximum, three rocks, the air stones on, food
// sinking) drawn by the tank scene through the layer, and the very draws the
// layer sent (the real meshes of the data folder, with the same states,
// culling, lighting, textures and vertex programs) sent again with plain GL
// calls from GL buffer objects, as a hand-written GL renderer would. Frames
// alternate between the two and each ends with glFinish, so both include the
// rasteriser's work; the two pictures are compared pixel by pixel, and
// LAYER_VS_GL_DUMP=file.ppm writes them side by side. Runs on the offscreen
// video driver unless SDL_VIDEODRIVER says otherwise.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/full_tank.h"
#include "platform/d3d8/fvf.h"
#include "platform/random.h"
#include "platform/testing.h"

namespace {

// Direct3D matrices act on row vectors, so the product applies a first and b second. The result's
// memory layout is what GL reads as column-major for column vectors, which is why callers hand
// &m._11 to GL without transposing.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Depth 0..1 to GL's -1..1 and pixel centres half a pixel over, as the layer does.
const float kShift = 0.5f - 1.f / 128.f;
// Goes after the projection. A row vector gets z' = 2z - w, so depth 0 lands on -w and depth w on
// +w, and x and y gain a multiple of w that the later divide turns into a constant offset. For a
// width of 1024 that offset is 2 * 0.4921875 / 1024, about 0.00096. The y term is negative because
// clip y points up while pixel rows count down.
D3DMATRIX Fixup(float w, float h) {
    D3DMATRIX f;
    std::memset(&f, 0, sizeof(f));
    f._11 = f._22 = f._44 = 1.f;
    f._33 = 2.f;
    f._43 = -1.f;
    f._41 = 2.f * kShift / w;
    f._42 = -2.f * kShift / h;
    return f;
}

// The default takes D3DCMP_ALWAYS and also any value outside the enumeration, so an unset state
// lets fragments pass.
GLenum Compare(DWORD f) {
    switch (f) {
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

// D3DBLEND_ONE has no case of its own and falls to the default, as does any factor not listed
// here.
GLenum Blend(DWORD b) {
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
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

// A D3DCOLOR holds alpha in the top byte, then red, green and blue; the output order is red,
// green, blue, alpha. 0xFF804000 becomes about 0.502, 0.251, 0 and 1.
void Floats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xff) / 255.f;
    out[1] = ((c >> 8) & 0xff) / 255.f;
    out[2] = (c & 0xff) / 255.f;
    out[3] = ((c >> 24) & 0xff) / 255.f;
}

// The mask strips the complement and alpha-replicate bits, which Operand reads from the same
// argument. D3DTA_DIFFUSE takes the default branch.
GLenum Source(DWORD a) {
    switch (a & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT: return GL_PREVIOUS;
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;
    }
}

// GL accepts only the two alpha operands in the alpha combiner, so alpha is forced there; in the
// colour combiner it is used just when the argument asks for replicated alpha.
GLenum Operand(DWORD a, bool alpha) {
    bool inverse = (a & D3DTA_COMPLEMENT) != 0;
    if (alpha || (a & D3DTA_ALPHAREPLICATE)) return inverse ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return inverse ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// A texture stage's colour or alpha operation as a combiner.
void Combine(bool alpha, DWORD op, DWORD a1, DWORD a2) {
    // These starting values are plain modulate, which D3DTOP_MODULATE and every operation without
    // a case keep. A third of 0 means the operation takes two arguments.
    GLenum mode = GL_MODULATE, third = 0;
    DWORD args[2] = {a1, a2};
    float scale = 1.f;
    switch (op) {
    // A disabled operation hands on the previous unit's result unchanged.
    case D3DTOP_DISABLE: mode = GL_REPLACE; args[0] = D3DTA_CURRENT; break;
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    // GL_REPLACE reads only argument 0, so the second argument has to be moved there.
    case D3DTOP_SELECTARG2: mode = GL_REPLACE; args[0] = a2; break;
    case D3DTOP_MODULATE2X: scale = 2.f; break;
    case D3DTOP_MODULATE4X: scale = 4.f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X: mode = GL_ADD_SIGNED; scale = 2.f; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
    // GL interpolates as arg0 * t + arg1 * (1 - t), the same order as Direct3D's blend operations,
    // so the arguments stay in place and only the source of t differs between these four. With
    // arguments 0.8 and 0.4 and t = 0.25 the result is 0.2 + 0.3 = 0.5.
    case D3DTOP_BLENDDIFFUSEALPHA: mode = GL_INTERPOLATE; third = GL_PRIMARY_COLOR; break;
    case D3DTOP_BLENDTEXTUREALPHA: mode = GL_INTERPOLATE; third = GL_TEXTURE; break;
    case D3DTOP_BLENDFACTORALPHA: mode = GL_INTERPOLATE; third = GL_CONSTANT; break;
    case D3DTOP_BLENDCURRENTALPHA: mode = GL_INTERPOLATE; third = GL_PREVIOUS; break;
    default: break;
    }
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, (GLint)mode);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB, (GLint)Source(args[0]));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, (GLint)Operand(args[0], alpha));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB, (GLint)Source(args[1]));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, (GLint)Operand(args[1], alpha));
    // The blend weight is an alpha value even in the colour combiner, so its operand is fixed. For
    // two-argument modes GL ignores source 2 and whatever an earlier draw left there.
    if (third) {
        glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB, (GLint)third);
        glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
    // Sent for every operation, scale 1 included, because the unit would otherwise keep the 2 or 4
    // of an earlier draw.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// The recorded frame with plain GL: its own framebuffer of the same size, a
// buffer object per draw, and state sent when it differs from the last draw's.
class RawFrame {
public:
    // Needs the GL context still current. Run declares its RawFrame after the tank, so this runs
    // before the tank is torn down. GL ignores zero names, so the unused entries of vbo need no
    // test, and a Build that stopped halfway is cleaned up here too.
    ~RawFrame() {
        for (Draw& d : draws_) {
            glDeleteBuffers(kStreams, d.vbo);
            if (d.ibo) glDeleteBuffers(1, &d.ibo);
        }
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (rb_[0]) glDeleteRenderbuffers(2, rb_);
        if (white_) glDeleteTextures(1, &white_);
    }

    // Each Draw keeps a pointer into *records, so that vector must outlive this object and must
    // not be resized. The records are also changed: pretransformed vertices are rewritten in
    // place, so a second Build from the same records would convert them twice. A false return
    // means that the framebuffer is incomplete or a vertex format could not be decoded.
    bool Build(std::vector<PlatformDrawRecord>* records, int width, int height) {
        width_ = width;
        height_ = height;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        const uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        // The texture has a single level; this limit and the filters without mipmaps make it
        // complete, and an incomplete texture would be treated as if texturing were off. It is
        // bound for active stages that have no texture, where white leaves a modulate unchanged.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
        for (PlatformDrawRecord& r : *records) {
            draws_.emplace_back();
            Draw& d = draws_.back();
            d.r = &r;
            if (!r.program && !platform::DecodeFvf(r.fvf, &d.layout)) return false;
            // Must come before the upload below, since the buffer object takes its copy of stream
            // 0 from the record.
            if (r.pretransformed) ToClipSpace(&r);
            glGenBuffers(kStreams, d.vbo);
            for (int s = 0; s < kStreams; ++s) {
                if (r.streams[s].empty()) continue;
                glBindBuffer(GL_ARRAY_BUFFER, d.vbo[s]);
                glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)r.streams[s].size(), r.streams[s].data(), GL_STATIC_DRAW);
            }
            if (!r.indices.empty()) {
                glGenBuffers(1, &d.ibo);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)r.indices.size(), r.indices.data(), GL_STATIC_DRAW);
            }
            // The range starts inverted so that the first index sets both ends: indices 7, 3, 9
            // give 3 to 9. glDrawRangeElements needs true bounds, as results are undefined for an
            // index outside them. Draws without indices skip the loop and never use the range.
            d.indexRange[0] = 0xFFFFFFFFu;
            d.indexRange[1] = 0;
            for (unsigned i = 0; i < r.count && !r.indices.empty(); ++i) {
                unsigned v = r.indices32 ? ((const uint32_t*)r.indices.data())[i] : ((const uint16_t*)r.indices.data())[i];
                d.indexRange[0] = std::min(d.indexRange[0], v);
                d.indexRange[1] = std::max(d.indexRange[1], v);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return true;
    }

    // The frame's pixels as 0x00RRGGBB, top row first.
    void Read(std::vector<uint32_t>* out) {
        // glReadPixels delivers the bottom row first, so the rows are copied in reverse: with a
        // height of 768, output row 0 comes from row 767. This gives the same row order as the
        // layer's picture, which Run compares index by index.
        std::vector<uint32_t> rows((size_t)width_ * height_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        out->resize(rows.size());
        for (int y = 0; y < height_; ++y)
            std::memcpy(out->data() + (size_t)y * width_, rows.data() + (size_t)(height_ - 1 - y) * width_,
                        (size_t)width_ * 4);
    }

    void Frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width_, height_);
        glDepthRange(0.0, 1.0);
        // glClear obeys the colour and depth masks. The last draw of the previous frame may have
        // switched depth writes off, and without these two calls the old depth values would then
        // survive the clear.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glShadeModel(GL_SMOOTH);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
        // The highlight is added after texturing instead of being multiplied by the texture.
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        // The culled side is fixed here; Apply chooses which triangles count as back faces through
        // the winding order.
        glCullFace(GL_BACK);
        // With no previous draw, Apply treats the render states it tracks as changed, so the frame
        // does not rely on what the layer left in GL.
        last_ = nullptr;
        for (const Draw& d : draws_) {
            Apply(d);
            const PlatformDrawRecord& r = *d.r;
            if (d.ibo) {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
                glDrawRangeElements(r.mode, d.indexRange[0], d.indexRange[1], (GLsizei)r.count,
                                    r.indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
            } else {
                glDrawArrays(r.mode, (GLint)r.first, (GLsizei)r.count);
            }
            // Set only after the draw, because Apply compares the new record with the one drawn
            // before it.
            last_ = &d;
        }
        // Leave GL as the layer expects to find it at a scene's start.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        glMatrixMode(GL_MODELVIEW);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
    }

private:
    static const int kStreams = 16;
    // Borrows its record and holds plain GL names without a destructor, so the vector may copy
    // draws as it grows; RawFrame alone deletes the buffers. An ibo of 0 marks a draw without
    // indices.
    struct Draw {
        const PlatformDrawRecord* r = nullptr;
        platform::FvfLayout layout;
        unsigned vbo[kStreams] = {};
        unsigned ibo = 0;
        unsigned indexRange[2] = {};
    };

    // Screen positions become clip positions once, as a GL program would
    // have written them.
    static void ToClipSpace(PlatformDrawRecord* r) {
        // Undoes the viewport mapping and the perspective divide. The fourth float is 1/w, so x, y
        // and z are multiplied by w, and GL's own divide then gives back the screen position while
        // textures stay perspective correct. In a 1024 by 768 viewport at the origin, x = 512 with
        // 1/w = 0.5 gives w = 2 and a clip x of about 0.0019, the pixel shift alone. The shift is
        // applied here because these draws use identity matrices. The stride must not be zero, or
        // the loop would not advance.
        std::vector<uint8_t>& v = r->streams[0];
        const D3DVIEWPORT8& vp = r->viewport;
        for (size_t at = 0; at + 16 <= v.size(); at += r->stride[0]) {
            float p[4];
            std::memcpy(p, &v[at], sizeof(p));
            float w = p[3] > 0.f ? 1.f / p[3] : 1.f;
            float q[4] = {((p[0] + kShift - vp.X) * 2.f / vp.Width - 1.f) * w,
                          (1.f - (p[1] + kShift - vp.Y) * 2.f / vp.Height) * w, (p[2] * 2.f - 1.f) * w, w};
            std::memcpy(&v[at], q, sizeof(q));
        }
    }

    static void Toggle(GLenum cap, bool on) {
        if (on) glEnable(cap);
        else glDisable(cap);
    }

    // Sends what differs from the previous draw, or everything tracked when there is none. The
    // order matters: lighting loads the view matrix into GL's modelview and clears matricesSent_,
    // so the matrices must follow it.
    void Apply(const Draw& d) {
        const PlatformDrawRecord& r = *d.r;
        const PlatformDrawRecord* p = last_ ? last_->r : nullptr;
        const DWORD* rs = r.renderStates;
        auto changed = [&](int state) { return !p || p->renderStates[state] != rs[state]; };
        if (changed(D3DRS_ZENABLE) || changed(D3DRS_ZFUNC) || changed(D3DRS_ZWRITEENABLE)) {
            Toggle(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != 0);
            glDepthFunc(Compare(rs[D3DRS_ZFUNC]));
            // Writes need both states on, so a change in either one has to run this whole group.
            glDepthMask(rs[D3DRS_ZENABLE] && rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        }
        if (changed(D3DRS_ALPHATESTENABLE) || changed(D3DRS_ALPHAFUNC) || changed(D3DRS_ALPHAREF)) {
            Toggle(GL_ALPHA_TEST, rs[D3DRS_ALPHATESTENABLE] != 0);
            glAlphaFunc(Compare(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.f);
        }
        if (changed(D3DRS_ALPHABLENDENABLE) || changed(D3DRS_SRCBLEND) || changed(D3DRS_DESTBLEND)) {
            Toggle(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
            glBlendFunc(Blend(rs[D3DRS_SRCBLEND]), Blend(rs[D3DRS_DESTBLEND]));
        }
        if (changed(D3DRS_CULLMODE)) {
            Toggle(GL_CULL_FACE, rs[D3DRS_CULLMODE] != D3DCULL_NONE);
            // GL_BACK is what gets culled, so removing clockwise triangles means declaring
            // counter-clockwise ones the front, and the reverse for D3DCULL_CCW.
            glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_CCW : GL_CW);
        }
        if (changed(D3DRS_AMBIENT)) {
            float ambient[4];
            Floats(rs[D3DRS_AMBIENT], ambient);
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        }
        if (changed(D3DRS_NORMALIZENORMALS)) Toggle(GL_NORMALIZE, rs[D3DRS_NORMALIZENORMALS] != 0);
        ApplyStages(r, p);

        // Vertex programs compute their own colours and pretransformed vertices arrive already
        // coloured, so neither goes through GL lighting whatever the render state says.
        const bool lit = !r.program && !r.pretransformed && rs[D3DRS_LIGHTING];
        if (lit) ApplyLighting(d, p);
        if (!p || lit != lit_) Toggle(GL_LIGHTING, lit);
        lit_ = lit;

        if (!p || p->program != r.program) glUseProgram(r.program);
        if (r.program) {
            // All 96 four-float constants are sent for each program draw without comparing. A
            // negative location means the program has no such uniform.
            if (r.constantsLocation >= 0) glUniform4fv(r.constantsLocation, 96, r.constants);
            // Programs write clip positions themselves, so they get the depth and pixel correction
            // as a uniform; fixed-function draws have it multiplied into their projection.
            if (r.fixupLocation >= 0) {
                D3DMATRIX f = Fixup((float)r.viewport.Width, (float)r.viewport.Height);
                glUniformMatrix4fv(r.fixupLocation, 1, GL_FALSE, &f._11);
            }
        } else {
            ApplyMatrices(r, p);
        }
        ApplyArrays(d);
    }

    void ApplyStages(const PlatformDrawRecord& r, const PlatformDrawRecord* p) {
        // Only the stage states of the active stages are compared, since the later ones cannot
        // affect the picture.
        bool same = p && p->activeStages == r.activeStages &&
                    p->renderStates[D3DRS_TEXTUREFACTOR] == r.renderStates[D3DRS_TEXTUREFACTOR] &&
                    std::memcmp(p->textures, r.textures, sizeof(r.textures)) == 0 &&
                    std::memcmp(p->stageStates, r.stageStates, sizeof(r.stageStates[0]) * r.activeStages) == 0;
        if (same) return;
        float factor[4];
        Floats(r.renderStates[D3DRS_TEXTUREFACTOR], factor);
        // Covers the units the previous draw used as well, so leftovers are switched off: going
        // from three stages to one sets up unit 0 and disables units 1 and 2. The first draw of a
        // frame goes through at least eight.
        int units = std::max(r.activeStages, p ? p->activeStages : 8);
        for (int s = 0; s < units; ++s) {
            glActiveTexture(GL_TEXTURE0 + s);
            if (s >= r.activeStages) {
                glDisable(GL_TEXTURE_2D);
                continue;
            }
            const DWORD* st = r.stageStates[s];
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, r.textures[s] ? r.textures[s] : white_);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
            Combine(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
            Combine(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void ApplyLighting(const Draw& d, const PlatformDrawRecord* p) {
        const PlatformDrawRecord& r = *d.r;
        bool sameLights = p && lightsSent_ && p->lights.size() == r.lights.size() &&
                          std::memcmp(&p->view, &r.view, sizeof(r.view)) == 0 &&
                          (r.lights.empty() ||
                           std::memcmp(p->lights.data(), r.lights.data(), sizeof(D3DLIGHT8) * r.lights.size()) == 0);
        if (!sameLights) {
            // GL transforms a light's position and direction by the modelview matrix current at
            // the call. With the view alone loaded, world-space lights end up in eye space, which
            // is also why a changed view means sending the lights again.
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(&r.view._11);
            for (int i = 0; i < 8; ++i) {
                GLenum id = GL_LIGHT0 + i;
                if (i >= (int)r.lights.size()) {
                    glDisable(id);
                    continue;
                }
                const D3DLIGHT8& l = r.lights[i];
                const float diffuse[4] = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a};
                const float specular[4] = {l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a};
                const float ambient[4] = {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a};
                glLightfv(id, GL_DIFFUSE, diffuse);
                glLightfv(id, GL_SPECULAR, specular);
                glLightfv(id, GL_AMBIENT, ambient);
                if (l.Type == D3DLIGHT_DIRECTIONAL) {
                    // Direct3D stores the way the light travels, while GL wants the vector towards
                    // the light, hence the signs. The 0 in w makes it a direction without a
                    // position.
                    const float position[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.f};
                    glLightfv(id, GL_POSITION, position);
                    glLightf(id, GL_CONSTANT_ATTENUATION, 1.f);
                    glLightf(id, GL_LINEAR_ATTENUATION, 0.f);
                    glLightf(id, GL_QUADRATIC_ATTENUATION, 0.f);
                } else {
                    const float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.f};
                    glLightfv(id, GL_POSITION, position);
                    // Three zero factors would make GL divide by zero, so such a light gets a
                    // constant factor of 1 and does not fade with distance.
                    float a0 = l.Attenuation0 == 0.f && l.Attenuation1 == 0.f && l.Attenuation2 == 0.f ? 1.f
                                                                                                       : l.Attenuation0;
                    glLightf(id, GL_CONSTANT_ATTENUATION, a0);
                    glLightf(id, GL_LINEAR_ATTENUATION, l.Attenuation1);
                    glLightf(id, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
                }
                if (l.Type == D3DLIGHT_SPOT) {
                    const float direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
                    glLightfv(id, GL_SPOT_DIRECTION, direction);
                    // Phi is the full cone in radians and GL wants half of it in degrees: a Phi of
                    // 1.0 gives about 28.6. The clamp keeps the value inside the 0 to 90 that GL
                    // accepts for a spot.
                    glLightf(id, GL_SPOT_CUTOFF, std::min(90.f, std::max(0.f, l.Phi * 0.5f * 57.2957795f)));
                    glLightf(id, GL_SPOT_EXPONENT, std::min(128.f, std::max(0.f, l.Falloff)));
                } else {
                    // 180 is GL's value for no cone. It must be sent because the same light number
                    // may have been a spot in an earlier draw.
                    glLightf(id, GL_SPOT_CUTOFF, 180.f);
                }
                glEnable(id);
            }
            lightsSent_ = true;
            // The view now sits in GL's modelview, so ApplyMatrices must not assume its own
            // matrices are still loaded.
            matricesSent_ = false;
        }
        // The vertex colour is the diffuse material when the vertices have one.
        bool colorMaterial = r.renderStates[D3DRS_COLORVERTEX] && d.layout.diffuseOffset >= 0;
        if (colorMaterial != colorMaterial_ || !materialSent_) {
            // Chosen before enabling, because enabling copies the current colour into the tracked
            // properties at once, and GL's default would overwrite the ambient colour too.
            if (colorMaterial) glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
            Toggle(GL_COLOR_MATERIAL, colorMaterial);
        }
        bool specular = r.renderStates[D3DRS_SPECULARENABLE] != 0;
        bool changed = !materialSent_ || specular != specular_ ||
                       std::memcmp(&material_, &r.material, sizeof(material_)) != 0;
        const D3DMATERIAL8& m = r.material;
        // GL's diffuse followed the vertex colours while colour material was on.
        if (!colorMaterial && (changed || colorMaterial_)) {
            const float diffuse[4] = {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a};
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        }
        if (changed) {
            const float ambient[4] = {m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a};
            const float emissive[4] = {m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a};
            // With specular off in the render state the material's specular colour is sent as
            // black, which removes the highlight. That is why the switch counts as a material
            // change above.
            const float specularColor[4] = {specular ? m.Specular.r : 0.f, specular ? m.Specular.g : 0.f,
                                   specular ? m.Specular.b : 0.f, specular ? m.Specular.a : 0.f};
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularColor);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.f, std::max(0.f, m.Power)));
            material_ = m;
            specular_ = specular;
            materialSent_ = true;
        }
        // Updated last, since the diffuse test above needs to know whether the previous lit draw
        // had colour material on.
        colorMaterial_ = colorMaterial;
    }

    void ApplyMatrices(const PlatformDrawRecord& r, const PlatformDrawRecord* p) {
        // These vertices are already in clip space, so both matrices are identity, and a run of
        // such draws loads them once.
        if (r.pretransformed) {
            if (p && matricesSent_ && p->pretransformed) return;
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            matricesSent_ = true;
            return;
        }
        if (!p || !matricesSent_ || p->pretransformed || p->program ||
            std::memcmp(&p->projection, &r.projection, sizeof(r.projection)) != 0) {
            // Correcting after the projection works on clip coordinates, before GL's divide.
            D3DMATRIX projection = Multiply(r.projection, Fixup((float)r.viewport.Width, (float)r.viewport.Height));
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(&projection._11);
            glMatrixMode(GL_MODELVIEW);
        }
        // Loaded for each draw without comparing. It relies on the matrix mode being modelview
        // here, which every path that touches the projection restores.
        D3DMATRIX modelview = r.viewOnly ? r.view : Multiply(r.world, r.view);
        glLoadMatrixf(&modelview._11);
        matricesSent_ = true;
    }

    void ApplyArrays(const Draw& d) {
        const PlatformDrawRecord& r = *d.r;
        // Arrays are switched as the draws need them; buffer offsets are re-given.
        auto set = [](GLenum array, bool on, bool* state) {
            if (on != *state) {
                if (on) glEnableClientState(array);
                else glDisableClientState(array);
                *state = on;
            }
        };
        if (r.program) {
            // Attributes this program does not read are switched off, so GL does not fetch them
            // from the buffers of an earlier draw.
            for (int i = 0; i < 16; ++i) {
                bool used = false;
                for (const auto& in : r.inputs) used = used || in.location == i;
                if (!used && attribute_[i]) {
                    glDisableVertexAttribArray(i);
                    attribute_[i] = false;
                }
            }
            for (size_t k = 0; k < r.inputs.size(); ++k) {
                const auto& in = r.inputs[k];
                // A pointer call captures the buffer bound at that moment, so the bind has to come
                // first, input by input, as inputs may lie in different streams.
                glBindBuffer(GL_ARRAY_BUFFER, d.vbo[in.stream]);
                const void* at = (const void*)(uintptr_t)in.offset;
                glVertexAttribPointer(in.location, in.size, in.type, in.normalized ? GL_TRUE : GL_FALSE,
                                      (GLsizei)r.stride[in.stream], at);
                if (!attribute_[in.location]) glEnableVertexAttribArray(in.location);
                attribute_[in.location] = true;
                // The position is also given as the conventional vertex array. The type is
                // GL_FLOAT whatever in.type says, so the position input must hold floats.
                if ((int)k == r.positionInput) glVertexPointer(in.size, GL_FLOAT, (GLsizei)r.stride[in.stream], at);
            }
            set(GL_VERTEX_ARRAY, r.positionInput >= 0, &vertexOn_);
            set(GL_NORMAL_ARRAY, false, &normalOn_);
            set(GL_COLOR_ARRAY, false, &colorOn_);
            for (int s = 0; s < 8; ++s) {
                if (!texOn_[s]) continue;
                glClientActiveTexture(GL_TEXTURE0 + s);
                set(GL_TEXTURE_COORD_ARRAY, false, &texOn_[s]);
            }
            return;
        }
        // An enabled generic attribute 0 would take precedence over the conventional vertex array,
        // so none may stay on for a fixed-function draw.
        for (int i = 0; i < 16; ++i) {
            if (attribute_[i]) glDisableVertexAttribArray(i);
            attribute_[i] = false;
        }
        const platform::FvfLayout& l = d.layout;
        GLsizei stride = (GLsizei)r.stride[0];
        glBindBuffer(GL_ARRAY_BUFFER, d.vbo[0]);
        set(GL_VERTEX_ARRAY, true, &vertexOn_);
        // Pretransformed positions carry four floats, which ToClipSpace has turned into x, y, z
        // and w.
        glVertexPointer(l.rhw ? 4 : 3, GL_FLOAT, stride, nullptr);
        set(GL_NORMAL_ARRAY, l.normalOffset >= 0, &normalOn_);
        // A draw with a normal array leaves GL's current normal undefined, so a format without
        // normals sets it explicitly; the colour below is handled the same way, with opaque white.
        if (l.normalOffset >= 0) glNormalPointer(GL_FLOAT, stride, (const void*)(uintptr_t)l.normalOffset);
        else glNormal3f(0.f, 0.f, 0.f);
        set(GL_COLOR_ARRAY, l.diffuseOffset >= 0, &colorOn_);
        // The GL_BGRA size lets GL read a D3DCOLOR's bytes as they lie in memory, without
        // converting the vertices.
        if (l.diffuseOffset >= 0) glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, (const void*)(uintptr_t)l.diffuseOffset);
        else glColor4f(1.f, 1.f, 1.f, 1.f);
        for (int s = 0; s < 8; ++s) {
            // The low 16 bits choose the coordinate set, so several stages can share one: stage 1
            // with index 0 reads texOffset[0]. A set the vertices do not have leaves the unit's
            // array off.
            DWORD coords = r.stageStates[s][D3DTSS_TEXCOORDINDEX] & 0xffff;
            bool on = s < r.activeStages && (int)coords < l.texCount;
            if (!on && !texOn_[s]) continue;
            glClientActiveTexture(GL_TEXTURE0 + s);
            set(GL_TEXTURE_COORD_ARRAY, on, &texOn_[s]);
            if (on) glTexCoordPointer(l.texSize[coords], GL_FLOAT, stride, (const void*)(uintptr_t)l.texOffset[coords]);
        }
        glClientActiveTexture(GL_TEXTURE0);
    }

public:
    // The client arrays are left as the layer expects (all off).
    void ResetArrays() {
        for (int i = 0; i < 16; ++i) {
            if (attribute_[i]) glDisableVertexAttribArray(i);
            attribute_[i] = false;
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        for (int s = 0; s < 8; ++s) {
            glClientActiveTexture(GL_TEXTURE0 + s);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            texOn_[s] = false;
        }
        glClientActiveTexture(GL_TEXTURE0);
        vertexOn_ = normalOn_ = colorOn_ = false;
        // The layer draws between two raw frames and overwrites GL's lights, material and
        // matrices, so the next Frame has to send them again. This is why each Frame is followed
        // by this call before the layer draws.
        lightsSent_ = materialSent_ = matricesSent_ = false;
        colorMaterial_ = false;
        glDisable(GL_COLOR_MATERIAL);
    }

private:
    std::vector<Draw> draws_;
    // Points into draws_, which therefore must not change once Build is done.
    const Draw* last_ = nullptr;
    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, rb_[2] = {}, white_ = 0;
    // The Sent flags say whether GL still holds what this class last gave it; they are cleared
    // when something else may have overwritten it.
    bool lit_ = false, lightsSent_ = false, materialSent_ = false, matricesSent_ = false;
    bool colorMaterial_ = false, specular_ = false;
    D3DMATERIAL8 material_ = {};
    // Mirrors of GL's array switches, kept to skip redundant calls. They hold only as long as
    // nobody else changes the arrays between the draws of a frame.
    bool vertexOn_ = false, normalOn_ = false, colorOn_ = false, texOn_[8] = {}, attribute_[16] = {};
};

void Run(int w, int h, const std::string& data) {
    // Seeded before the tank is built, so its random choices start from the same point in each
    // run.
    SeedRandom(1234);
    bench::FullTank t;
    if (!t.Open(w, h, data.c_str())) {
        std::printf("layer vs raw GL: the tank cannot be set up (data folder %s)\n", data.c_str());
        return;
    }
    CTankScene* tank = t.Scene();
    IDirect3DDevice8* device = t.Device();
    // Let the fish spread out and the food fall, then keep that one frame.
    for (int f = 0; f < 100; ++f) {
        // The clock must advance before the step that reads the frame time. A hundred frames of 20
        // ms make two simulated seconds; NextFrame is not called again, so the layer frames below
        // all draw the tank at this moment.
        t.NextFrame();
        tank->StepSimulation(GetFrameTime(), 1);
        tank->Update();
    }
    // glFinish is inside, so timing this call includes the drawing itself and not just the queuing
    // of commands.
    auto layerFrame = [&]() {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        tank->Render(device);
        device->EndScene();
        glFinish();
    };
    std::vector<PlatformDrawRecord> records;
    layerFrame();  // buffers reach GL before the recorded frame
    // Recording runs from this call until the one with a null list, so exactly one frame is
    // captured.
    PlatformRecordDraws(device, &records);
    layerFrame();
    PlatformRecordDraws(device, nullptr);
    RawFrame raw;
    if (!raw.Build(&records, w, h)) {
        std::printf("layer vs raw GL: the recorded frame cannot be rebuilt with GL\n");
        return;
    }
    // The same picture both ways, or the comparison means nothing.
    std::vector<uint32_t> viaLayer, viaGl;
    int bw = 0, bh = 0;
    layerFrame();
    PlatformReadBackBuffer(device, &viaLayer, &bw, &bh);
    raw.Frame();
    raw.Read(&viaGl);
    raw.ResetArrays();
    size_t differ = 0;
    for (size_t i = 0; i < viaGl.size() && i < viaLayer.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            int a = (int)((viaLayer[i] >> shift) & 0xff), b = (int)((viaGl[i] >> shift) & 0xff);
            // Channels may differ by up to 8 of 255 without counting. The break counts a pixel
            // once even when all three channels are off, and the top byte is not compared.
            if (std::abs(a - b) > 8) {
                ++differ;
                break;
            }
        }
    }
    if (const char* dump = std::getenv("LAYER_VS_GL_DUMP")) {
        // Both pictures side by side as a PPM, to see where they differ.
        FILE* f = std::fopen(dump, "wb");
        if (f) {
            std::fprintf(f, "P6 %d %d 255\n", 2 * w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 2 * w; ++x) {
                    uint32_t c = x < w ? viaLayer[(size_t)y * w + x] : viaGl[(size_t)y * w + x - w];
                    unsigned char rgb[3] = {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c};
                    std::fwrite(rgb, 1, 3, f);
                }
            std::fclose(f);
        }
    }
    size_t triangles = 0;
    // A triangle list has three vertices per triangle; other modes are counted as strips or fans,
    // so 6 vertices give 2 triangles in a list and 4 in a strip.
    for (const PlatformDrawRecord& r : records) triangles += r.mode == GL_TRIANGLES ? r.count / 3 : r.count - 2;

    bench::Stats layer, plain;
    const int warmUp = 20, frames = 300;
    // The first 20 rounds are drawn but not recorded, which leaves 300 samples for each side.
    // Alternating within a round spreads slow spells of the machine over both.
    for (int i = 0; i < warmUp + frames; ++i) {
        bench::Clock::time_point a = bench::Clock::now();
        layerFrame();
        bench::Clock::time_point b = bench::Clock::now();
        raw.Frame();
        glFinish();
        bench::Clock::time_point c = bench::Clock::now();
        // Done after the last time stamp, so putting GL back for the layer is not charged to the
        // raw side.
        raw.ResetArrays();
        if (i < warmUp) continue;
        layer.Add(bench::Micros(b - a));
        plain.Add(bench::Micros(c - b));
    }
    // The medians are compared, so a few stalled frames do not move the ratio. With 300 samples
    // the percentile takes sorted index 149 for 0.5 and 284 for 0.95.
    double l = layer.Percentile(0.5), g = plain.Percentile(0.5);
    std::printf("layer vs raw GL %dx%d: ratio %.2f (layer %.0f us, raw GL %.0f us)\n", w, h, l / g, l, g);
    std::printf("  %zu draws, %zu triangles, %d frames each, interleaved; p95 layer %.0f us, raw GL %.0f us "
                "(goal: ratio <= 1.05)\n",
                records.size(), triangles, frames, layer.Percentile(0.95), plain.Percentile(0.95));
    std::printf("  pixels differing between the two pictures: %.2f %%\n",
                viaGl.empty() ? 100.0 : 100.0 * (double)differ / (double)viaGl.size());
}

}  // namespace

int main() {
    // The final 0 keeps a value already set in the environment. These must be set before Run opens
    // the window and device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("PLATFORM_NONINTERACTIVE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string data = bench::DataFolder();
    // Run reports failures only as printed text; the exit status is 0 either way.
    Run(1024, 768, data);
    return 0;
}
