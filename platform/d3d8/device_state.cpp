// The device's state: setters, their translation into GL state, and applying
// only what changed before a draw.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/device.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace platform {

// ---------------------------------------------------------------------------
// State translation

static GLenum GlCompare(DWORD func) {
    // Direct3D's compare functions have direct GL counterparts; ApplyRenderStates uses this for
    // both the depth and the alpha test. D3DCMP_ALWAYS has no case of its own and is handled by
    // the default.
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

// D3DCOLOR packs its channels as ARGB from the top byte down, while GL wants RGBA order. For
// example 0x80FF0000 gives {1, 0, 0, 0.502}: the 0x80 in the top byte ends up last, as alpha.
void ColorToFloats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xff) / 255.f;
    out[1] = ((c >> 8) & 0xff) / 255.f;
    out[2] = (c & 0xff) / 255.f;
    out[3] = ((c >> 24) & 0xff) / 255.f;
}

static GLenum CombineSource(DWORD arg) {
    switch (arg & D3DTA_SELECTMASK) {
    // In the first stage GL_PREVIOUS means the primary colour, which agrees with Direct3D, where
    // the current value of stage 0 is the diffuse colour. No special case for stage 0 is needed.
    case D3DTA_CURRENT: return GL_PREVIOUS;
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;  // diffuse (and specular, which combiners cannot read)
    }
}

static GLenum CombineOperand(DWORD arg, bool alpha) {
    bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    // The alpha half of a GL combiner accepts only alpha operands, so it takes this path whatever
    // the replicate flag says. The colour half takes it only with D3DTA_ALPHAREPLICATE, which
    // spreads the argument's alpha over all three channels.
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
    // Modulate is the starting mode, so the modulate cases below need to set no more than their
    // scale.
    GLenum mode = GL_MODULATE;
    DWORD args[3] = {arg1, arg2, D3DTA_CURRENT};
    float scale = 1.f;
    GLenum blendSource = 0;
    // Each case picks a GL mode and, where needed, a scale, a different first argument or a source
    // for the blend weight. D3DTOP_MODULATE2X, for instance, leaves the mode alone and sets the
    // scale to 2, so 0.5 times 0.5 comes out as 0.5 and not 0.25.
    switch (op) {
    case D3DTOP_DISABLE:  // only reached for alpha: pass the current value on
        mode = GL_REPLACE;
        args[0] = D3DTA_CURRENT;
        break;
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    // GL_REPLACE reads source 0 and nothing else, so the second argument has to be moved into the
    // first place.
    case D3DTOP_SELECTARG2: mode = GL_REPLACE; args[0] = arg2; break;
    case D3DTOP_MODULATE: break;
    case D3DTOP_MODULATE2X: scale = 2.f; break;
    case D3DTOP_MODULATE4X: scale = 4.f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X: mode = GL_ADD_SIGNED; scale = 2.f; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
    // GL_INTERPOLATE computes source0 * w + source1 * (1 - w) with w from source 2. That is
    // Direct3D's blend with arg1 weighted by the alpha, so the arguments keep their order and just
    // the weight's source differs between the four blend cases.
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
    // Modes other than interpolate do not read the third source, so whatever an earlier state left
    // there does no harm. The weight is an alpha value for the colour half too.
    if (blendSource) {
        glTexEnvi(GL_TEXTURE_ENV, source[2], (GLint)blendSource);
        glTexEnvi(GL_TEXTURE_ENV, operand[2], GL_SRC_ALPHA);
    }
    // The scale is sent even when it is 1, because GL keeps it per texture unit and a 2x or 4x
    // from an earlier state would otherwise carry over.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// Turns a stage's filter and address states into parameters of the GL texture. The texture must
// already be bound on the active unit, since glTexParameteri acts on whatever is bound there;
// ApplyStages binds it just before the call.
static void ApplySampler(Texture8* texture, const DWORD* stage) {
    GLint mag = stage[D3DTSS_MAGFILTER] == D3DTEXF_POINT || stage[D3DTSS_MAGFILTER] == D3DTEXF_NONE ? GL_NEAREST
                                                                                                      : GL_LINEAR;
    // Any filter other than point and none counts as linear here, anisotropic included.
    bool minLinear = stage[D3DTSS_MINFILTER] != D3DTEXF_POINT && stage[D3DTSS_MINFILTER] != D3DTEXF_NONE;
    GLint min;
    // GL folds Direct3D's separate minification and mip filters into one value: the first word of
    // the GL name is the filter within a level, the last the choice between levels. Linear min
    // with point mip gives GL_LINEAR_MIPMAP_NEAREST; with no mip filter, just the base level is
    // sampled.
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
    // GL keeps these parameters in the texture object, not in the unit, so the record of what was
    // last sent lives with the texture. Each assignment inside a call below updates that record
    // along with GL; a parameter changed elsewhere without updating it would be wrongly skipped
    // here.
    Texture8::Sampler& applied = texture->applied;
    if (applied.minFilter != min) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, applied.minFilter = min);
    if (applied.magFilter != mag) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, applied.magFilter = mag);
    if (applied.wrapS != s) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, applied.wrapS = s);
    if (applied.wrapT != t) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, applied.wrapT = t);
}

// ---------------------------------------------------------------------------
// State setters

HRESULT Device8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD) {
        // Merged draws carry their own world transform.
        world_ = *matrix;
        gl_.worldViewDirty = true;
    } else if (state == D3DTS_VIEW) {
        // An unchanged view returns before the flush, so setting the same matrix again does not
        // break up a batch.
        if (std::memcmp(&view_, matrix, sizeof(view_)) == 0) return D3D_OK;
        // The flush has to come before the store, here and in the setters below: draws already
        // gathered were issued under the old value and must go out with it.
        FlushBatch();
        view_ = *matrix;
        gl_.worldViewDirty = true;
        gl_.lightsDirty = true;  // lights are given in world space
    } else if (state == D3DTS_PROJECTION) {
        if (std::memcmp(&projection_, matrix, sizeof(projection_)) == 0) return D3D_OK;
        FlushBatch();
        projection_ = *matrix;
        gl_.projectionDirty = true;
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
    // The sums are done in 64 bits because X and Width are 32-bit and could wrap. X = 0xFFFFFFFF
    // with Width = 2 would add up to 1 in 32 bits and pass the test.
    if ((uint64_t)viewport->X + viewport->Width > (uint64_t)backWidth_ ||
        (uint64_t)viewport->Y + viewport->Height > (uint64_t)backHeight_) {
        return D3DERR_INVALIDCALL;
    }
    // Written as a negated condition so that a NaN depth is rejected as well: every comparison
    // with NaN is false, which makes the whole test fail.
    if (!(viewport->MinZ >= 0.f && viewport->MaxZ <= 1.f && viewport->MinZ <= viewport->MaxZ)) {
        return D3DERR_INVALIDCALL;
    }
    FlushBatch();
    viewport_ = *viewport;
    gl_.viewportDirty = true;
    gl_.projectionDirty = true;  // the pixel-centre fix-up depends on the size
    return D3D_OK;
}

HRESULT Device8::GetViewport(D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device8::SetMaterial(const D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    // The comparison is by bytes, so 0.0 and -0.0 count as different. The cost of that is one
    // needless flush, not a wrong result.
    if (std::memcmp(&material_, material, sizeof(material_)) == 0) return D3D_OK;
    FlushBatch();
    material_ = *material;
    gl_.materialDirty = true;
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
    FlushBatch();
    // Indexing creates the entry if this light is new. For a known light just the description is
    // replaced, so an enabled light stays enabled with its new values.
    Light& entry = lights_[index];
    entry.light = *light;
    gl_.lightsDirty = true;
    return D3D_OK;
}

HRESULT Device8::GetLight(DWORD index, D3DLIGHT8* light) {
    auto it = lights_.find(index);
    if (!light || it == lights_.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT Device8::LightEnable(DWORD index, BOOL enable) {
    FlushBatch();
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
    // An entry made above stays in lights_ even when the call disables the light, so GetLight and
    // GetLightEnable succeed for that index from then on.
    it->second.enabled = enable != FALSE;
    gl_.lightsDirty = true;
    return D3D_OK;
}

HRESULT Device8::GetLightEnable(DWORD index, BOOL* enable) {
    auto it = lights_.find(index);
    if (!enable || it == lights_.end()) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The state is used directly as an index into renderStates_, so the range must be checked
    // before the array is touched.
    if (state <= 0 || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    if (renderStates_[state] == value) return D3D_OK;
    FlushBatch();
    renderStates_[state] = value;
    gl_.statesDirty = true;
    // The texture factor is a render state for Direct3D but a per-unit environment colour for GL,
    // sent by ApplyStages, so the stages have to be applied again.
    if (state == D3DRS_TEXTUREFACTOR) gl_.stagesDirty = true;
    // ApplyMaterial sends a black specular colour while specular is off, so switching it means
    // sending the material again.
    if (state == D3DRS_SPECULARENABLE) gl_.materialDirty = true;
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
    // The caller receives its own reference and has to release it. An empty stage yields null with
    // D3D_OK.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device8::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= kStageCount) return D3DERR_INVALIDCALL;
    // Accepting nothing but Texture8 or null here is what allows ApplyStages to use a plain
    // static_cast on textures_.
    if (texture && !dynamic_cast<Texture8*>(texture)) return D3DERR_INVALIDCALL;
    if (textures_[stage] == texture) return D3D_OK;
    FlushBatch();
    // The device holds one reference for each stage a texture is set on. The old texture is
    // released after the flush, because gathered draws may still need it.
    if (texture) texture->AddRef();
    if (textures_[stage]) textures_[stage]->Release();
    textures_[stage] = texture;
    gl_.stagesDirty = true;
    return D3D_OK;
}

HRESULT Device8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= kStageCount || type <= 0 || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kStageCount || type <= 0 || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    if (stageStates_[stage][type] == value) return D3D_OK;
    FlushBatch();
    stageStates_[stage][type] = value;
    gl_.stagesDirty = true;
    return D3D_OK;
}

HRESULT Device8::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
    if (streamNumber >= kStreamCount) return D3DERR_INVALIDCALL;
    VertexBuffer8* buffer = nullptr;
    if (streamData) {
        buffer = dynamic_cast<VertexBuffer8*>(streamData);
        if (!buffer) return D3DERR_INVALIDCALL;
        // The new reference is taken before the old one is released. If the same buffer is set
        // again, perhaps with another stride, and the stream holds its last reference, the count
        // goes 1, 2, 1 and never touches 0.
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
        // A buffer of a foreign type is refused before anything is changed, so the previous
        // indices and base vertex stay in force.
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
    // One flag covers all render states: any change sends the whole group again, and a draw with
    // no change costs one test.
    if (!gl_.statesDirty) return;
    const DWORD* rs = renderStates_;
    // No depth test also means no depth writes, as in Direct3D.
    gl_.Enable(kGlDepthTest, rs[D3DRS_ZENABLE] != 0);
    if (rs[D3DRS_ZENABLE]) {
        // The function and write mask can be left unsent while the test is off, since turning it
        // on through SetRenderState sets statesDirty and brings control back here. The alpha test
        // and blending below work the same way.
        glDepthFunc(GlCompare(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }
    gl_.Enable(kGlAlphaTest, rs[D3DRS_ALPHATESTENABLE] != 0);
    if (rs[D3DRS_ALPHATESTENABLE]) {
        // The reference is an 8-bit value in Direct3D and a fraction in GL: 0x80 becomes 128 /
        // 255, about 0.502. Higher bits are ignored.
        glAlphaFunc(GlCompare(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.f);
    }
    gl_.Enable(kGlBlend, rs[D3DRS_ALPHABLENDENABLE] != 0);
    if (rs[D3DRS_ALPHABLENDENABLE]) glBlendFunc(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]));
    // Direct3D culls by winding on screen; the picture reaches GL unflipped,
    // so counter-clockwise on screen is counter-clockwise for GL too.
    gl_.Enable(kGlCullFace, rs[D3DRS_CULLMODE] != D3DCULL_NONE);
    // The Direct3D mode names the winding to drop, whereas GL is told which winding is the front
    // and, by default, culls the back. Culling clockwise faces therefore means declaring
    // counter-clockwise as front.
    if (rs[D3DRS_CULLMODE] != D3DCULL_NONE) gl_.FrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_CCW : GL_CW);
    float ambient[4];
    ColorToFloats(rs[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    gl_.Enable(kGlNormalize, rs[D3DRS_NORMALIZENORMALS] != 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.statesDirty = false;
}

// Sets up one GL texture unit per active stage, each with its texture, sampler, constant colour
// and two combiner halves.
void Device8::ApplyStages() {
    if (!gl_.stagesDirty) return;
    // The chain ends at the first stage whose colour operation is disabled, whatever later stages
    // hold. With MODULATE, DISABLE, ADD in stages 0 to 2, active is 1 and stage 2 plays no part.
    int active = 0;
    while (active < kStageCount && stageStates_[active][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++active;
    float factor[4];
    ColorToFloats(renderStates_[D3DRS_TEXTUREFACTOR], factor);
    // The loop also covers units left on by the previous call. Going from three stages to one, it
    // sets up unit 0 and switches off units 1 and 2, which would otherwise still texture the draw.
    int units = std::max(active, gl_.enabledUnits);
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
            // An active stage without a texture still runs its combiner, so it samples a white
            // texture; modulating by it leaves the other argument unchanged.
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // The constant colour belongs to the unit in GL, so the one Direct3D texture factor is
        // copied to each active unit.
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombine(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
        SetCombine(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
    }
    // Leaves unit 0 selected, so later texture calls that choose no unit act on the first one.
    glActiveTexture(GL_TEXTURE0);
    gl_.enabledUnits = active;
    gl_.stagesDirty = false;
}

// Fills one GL light slot. The slot may have held another kind of light before, so each kind also
// resets the spot cutoff and attenuation that such a light could have left. GL transforms the
// position and spot direction by the modelview matrix at the time of the call, so the view must be
// loaded first, as ApplyLighting does.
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
        // A cutoff of 180 is GL's special value for no cone at all.
        glLightf(id, GL_SPOT_CUTOFF, 180.f);
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0.f);
        return;
    }
    // A w of 1 makes this a place in the world; the 0 used for directional lights above makes it a
    // direction at infinity.
    const float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.f};
    glLightfv(id, GL_POSITION, position);
    float a0 = l.Attenuation0, a1 = l.Attenuation1, a2 = l.Attenuation2;
    // GL divides by the attenuation sum, so three zeros would be a division by zero. A constant
    // term of 1 gives a light that does not fade with distance.
    if (a0 == 0.f && a1 == 0.f && a2 == 0.f) a0 = 1.f;
    glLightf(id, GL_CONSTANT_ATTENUATION, a0);
    glLightf(id, GL_LINEAR_ATTENUATION, a1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, a2);
    if (l.Type == D3DLIGHT_SPOT) {
        const float direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
        glLightfv(id, GL_SPOT_DIRECTION, direction);
        // Phi is the full cone angle in radians, GL's cutoff the half angle in degrees. A Phi of
        // 1.0472 (60 degrees) gives 30. The clamp below keeps the result in 0 to 90, the range GL
        // accepts besides 180.
        float cutoff = l.Phi * 0.5f * 57.2957795f;
        glLightf(id, GL_SPOT_CUTOFF, std::min(90.f, std::max(0.f, cutoff)));
        glLightf(id, GL_SPOT_EXPONENT, std::min(128.f, std::max(0.f, l.Falloff)));
    } else {
        glLightf(id, GL_SPOT_CUTOFF, 180.f);
    }
}

void Device8::ApplyLighting(const FvfLayout& layout) {
    if (gl_.lightsDirty) {
        // Light positions are taken through the current modelview: the view.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&view_._11);
        // The modelview matrix now holds the view without the world. Recording that makes a
        // following ApplyTransforms for World load its matrix again, so lighting has to be applied
        // before the transforms of a draw.
        gl_.transform = Transform::ViewOnly;
        int slot = 0;
        for (auto& entry : lights_) {
            // Enabled lights are packed into the GL slots in the order lights_ yields them, so a
            // slot number is not a light index. Enabled lights beyond kGlLightCount are left out.
            if (!entry.second.enabled || slot >= kGlLightCount) continue;
            SetGlLight(GL_LIGHT0 + slot, entry.second.light);
            glEnable(GL_LIGHT0 + slot);
            ++slot;
        }
        // Slots not filled this time are switched off, or lights disabled since the last pass
        // would keep shining.
        for (; slot < kGlLightCount; ++slot) glDisable(GL_LIGHT0 + slot);
        gl_.lightsDirty = false;
    }
    // Done for every lit draw, not just when lights change, because the vertex layout can differ
    // from draw to draw. A negative diffuseOffset counts as having no vertex colour.
    ApplyMaterial(renderStates_[D3DRS_COLORVERTEX] && layout.diffuseOffset >= 0);
    gl_.Enable(kGlLighting, true);
}

void Device8::ApplyMaterial(bool colorMaterial) {
    // The vertex colour is the diffuse material. GL keeps the last colour as
    // material afterwards, so the diffuse is sent again before the next draw
    // without vertex colours.
    gl_.Enable(kGlColorMaterial, colorMaterial);
    if (colorMaterial) gl_.diffuseStale = true;
    // Trace: a draw with vertex colours and a clean material marks the diffuse stale and returns
    // here. The next draw without them gets past, sends the diffuse alone and clears the mark; the
    // one after that returns here again.
    if (!gl_.materialDirty && (colorMaterial || !gl_.diffuseStale)) return;
    const D3DMATERIAL8& m = material_;
    const float ambient[4] = {m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a};
    const float emissive[4] = {m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a};
    float specular[4] = {0.f, 0.f, 0.f, 0.f};
    // Fixed-function GL lighting has no switch for specular, so turning it off is done with a
    // black specular material.
    if (renderStates_[D3DRS_SPECULARENABLE]) {
        specular[0] = m.Specular.r;
        specular[1] = m.Specular.g;
        specular[2] = m.Specular.b;
        specular[3] = m.Specular.a;
    }
    // While colour material is on, GL takes the diffuse from the vertex colour, so sending it
    // would have no effect. The mark stays set and the stored diffuse follows with the first draw
    // that has no vertex colours. This also relies on colour material being switched above, before
    // the diffuse is sent.
    if (!colorMaterial) {
        const float diffuse[4] = {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        gl_.diffuseStale = false;
    }
    if (gl_.materialDirty) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        // GL raises an error for a shininess outside 0 to 128, and Direct3D's power may be larger.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.f, std::max(0.f, m.Power)));
        gl_.materialDirty = false;
    }
}

// Brings GL's two matrices into line with the kind of draw. gl_.transform records what the
// modelview matrix holds, which allows loads to be skipped when consecutive draws want the same.
void Device8::ApplyTransforms(Transform transform) {
    if (transform == Transform::Pretransformed) {
        if (gl_.transform == Transform::Pretransformed) return;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gl_.transform = Transform::Pretransformed;
        // The identity has overwritten the real projection. The flag is needed besides
        // gl_.transform because ApplyLighting can change that to ViewOnly before the next call,
        // and the check below would then miss the lost projection.
        gl_.projectionDirty = true;
        return;
    }
    if (gl_.projectionDirty || gl_.transform == Transform::Pretransformed || gl_.transform == Transform::Unknown) {
        // Direct3D multiplies row vectors from the left, so the factor on the right acts last: the
        // fix-up is applied to the projected position.
        D3DMATRIX projection = Multiply(projection_, ClipFixup((float)viewport_.Width, (float)viewport_.Height));
        glMatrixMode(GL_PROJECTION);
        // Row-major storage with row vectors has the same memory layout as GL's column-major
        // storage with column vectors, so the matrix is loaded without transposing.
        glLoadMatrixf(&projection._11);
        // The loads below do not select a matrix themselves and rely on modelview being current.
        glMatrixMode(GL_MODELVIEW);
        gl_.projectionDirty = false;
    }
    if (transform == Transform::ViewOnly) {
        if (gl_.transform != Transform::ViewOnly) glLoadMatrixf(&view_._11);
    } else if (gl_.transform != Transform::World || gl_.worldViewDirty) {
        // The product is cached, so returning to World from another transform with neither matrix
        // changed reloads it without multiplying again.
        if (gl_.worldViewDirty) gl_.worldView = Multiply(world_, view_);
        glLoadMatrixf(&gl_.worldView._11);
        gl_.worldViewDirty = false;
    }
    gl_.transform = transform;
}

// GL's defaults and the cache of them, with the programs' constants sent
// again: at creation, at Reset and at every scene's start.
void Device8::SetGlDefaults() {
    gl_.SetDefaults();
    // Both numbers are moved: with a version of 5 before the call, each program ends with 0 as
    // sent against a version of 6, so the two differ.
    for (auto& entry : shaders_) entry.second.constantsSent = 0;
    ++constantsVersion_;
}

}  // namespace platform
