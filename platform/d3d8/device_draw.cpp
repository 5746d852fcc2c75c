// Draw submission: scenes, Clear, and drawing through the fixed-function
// pipeline or a vertex program, with client arrays or GL buffer objects.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/device.h"
#include "platform/testing.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {


// Starts a scene; nesting is refused. The call succeeds even if the context cannot be made
// current, in which case the GL reset is skipped.
HRESULT Device8::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    // Renews the upload allowance that UploadBuffer counts per frame.
    ++frame_;
    // Anything else that drew in this context may have changed GL state.
    if (CurrentOrFail()) {
        // Draw does not require a scene, so merged draws issued since the last EndScene may still
        // wait. They go out before the state is reset.
        FlushBatch();
        SetGlDefaults();
    }
    return D3D_OK;
}

HRESULT Device8::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    // Merged draws belong to the scene that issued them, so they are sent before it closes.
    if (CurrentOrFail()) FlushBatch();
    inScene_ = false;
    return D3D_OK;
}

void Device8::ApplyViewport() {
    // The framebuffer is bound on each call, even when the viewport is unchanged, so draws and
    // clears land in the back buffer whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (!gl_.viewportDirty) return;
    // Direct3D measures Y from the top, GL from the bottom. With a back buffer 480 high, Y 100 and
    // height 200, the GL origin is 480 - 300 = 180.
    glViewport((GLint)viewport_.X, backHeight_ - (GLint)(viewport_.Y + viewport_.Height), (GLsizei)viewport_.Width,
               (GLsizei)viewport_.Height);
    glDepthRange(viewport_.MinZ, viewport_.MaxZ);
    gl_.viewportDirty = false;
}

HRESULT Device8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    // Waiting merged draws were issued before this clear; sent later, they would appear on top of
    // it.
    FlushBatch();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        // glClear obeys the write masks, so each buffer to be cleared has its mask opened first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        // Depth is clamped to 0..1 before it reaches GL.
        glClearDepth(std::min(1.f, std::max(0.f, z)));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
        gl_.statesDirty = true;  // the depth write mask
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil((GLint)stencil);
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // No flags means nothing to clear, which counts as success.
    if (!mask) return D3D_OK;
    ApplyViewport();
    // glClear ignores the viewport, while a Direct3D clear stays inside it; the scissor rectangle
    // supplies that limit.
    glEnable(GL_SCISSOR_TEST);
    LONG vx1 = (LONG)viewport_.X, vy1 = (LONG)viewport_.Y;
    LONG vx2 = vx1 + (LONG)viewport_.Width, vy2 = vy1 + (LONG)viewport_.Height;
    // Clips a rectangle to the viewport, flips it to GL's bottom-up Y and clears it. With a
    // 640x480 viewport filling the back buffer, (600, 400)-(700, 500) becomes (600, 400)-(640,
    // 480), a 40x80 scissor at y = 480 - 480 = 0. A rectangle wholly outside ends up empty and is
    // skipped.
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max(x1, vx1);
        y1 = std::max(y1, vy1);
        x2 = std::min(x2, vx2);
        y2 = std::min(y2, vy2);
        if (x2 <= x1 || y2 <= y1) return;
        glScissor(x1, backHeight_ - y2, x2 - x1, y2 - y1);
        glClear(mask);
    };
    // Without rectangles the whole viewport is cleared.
    if (count == 0) {
        clearRect(vx1, vy1, vx2, vy2);
    } else {
        for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    // Left on, the last rectangle would cut off the draws that follow.
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Drawing

static bool PrimitiveVertices(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, UINT* count) {
    // Counted in 64 bits because the product can wrap: 1431655766 triangles need 4294967298
    // vertices, which 32 bits would turn into 2.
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
    // GL takes counts as signed 32-bit integers, so larger ones are refused.
    if (n > 0x7fffffff) return false;
    *count = (UINT)n;
    return true;
}


// Where an array starts: an offset into the bound buffer object, or memory.
static const void* ArrayStart(unsigned buffer, size_t offset, const uint8_t* memory) {
    // While a buffer object is bound, GL reads the pointer argument as a byte offset into it.
    return buffer ? (const void*)(uintptr_t)offset : (const void*)memory;
}

// ---------------------------------------------------------------------------
// Submission

HRESULT Device8::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, DrawSource* source) {
    GLenum mode;
    UINT count;
    // Common path of the four draw calls: it counts the vertices, finds which are read, validates
    // the streams, then merges the draw or submits it. Validation comes before any GL call, so a
    // refused draw changes nothing in GL.
    if (!PrimitiveVertices(type, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    // Without this a strip of no primitives would still count 2 vertices. It also guarantees below
    // that at least one vertex is read.
    if (primitiveCount == 0) return D3D_OK;
    source->count = count;

    // The range of vertices the draw reads, checked against every stream it uses.
    uint64_t lowest = source->first, highest = (uint64_t)source->first + count;  // [lowest, highest)
    // Indices in a buffer use its remembered ranges; indices in user memory are scanned on each
    // draw, as nothing tells when they change.
    if (source->indexBuffer) {
        uint32_t low = 0, high = 0;
        source->indexBuffer->Range(source->first, count, &low, &high);
        lowest = low;
        highest = high;
    } else if (source->indices) {
        lowest = UINT64_MAX;
        highest = 0;
        for (UINT i = 0; i < count; ++i) {
            uint64_t index = source->indices32 ? ((const uint32_t*)source->indices)[source->first + i]
                                               : ((const uint16_t*)source->indices)[source->first + i];
            // The indices are widened to 64 bits, so index + 1 cannot wrap even for 0xFFFFFFFF.
            lowest = std::min(lowest, index);
            highest = std::max(highest, index + 1);
        }
    }

    // Bit 0 tells the two uses of shader_ apart: set for a vertex shader handle, clear for an FVF
    // code.
    bool shaderDraw = (shader_ & 1) != 0;
    Shader* shader = nullptr;
    FvfLayout layout;
    if (shaderDraw) {
        auto it = shaders_.find(shader_);
        if (it == shaders_.end()) return D3DERR_INVALIDCALL;
        shader = &it->second;
        // Each element must have a bound stream, fit inside that stream's stride and have enough
        // vertices. A 12-byte element at offset 24, for example, needs a stride of at least 36.
        for (const VertexElement& e : shader->elements) {
            int s = e.stream;
            if (!source->vertices[s] || source->stride[s] == 0) return D3DERR_INVALIDCALL;
            const ElementFormat* format = VertexElementFormat(e.type);
            if (!format || (UINT)(e.offset + format->bytes) > source->stride[s]) return D3DERR_INVALIDCALL;
            // `highest` is exclusive, so it may equal the number of vertices available.
            if (highest > source->vertexCount[s]) return D3DERR_INVALIDCALL;
        }
    } else {
        if (!DecodeFvf(shader_, &layout)) return D3DERR_INVALIDCALL;
        // The stride may be larger than the FVF needs, in which case the extra bytes are stepped
        // over, but never smaller.
        if (!source->vertices[0] || source->stride[0] < (UINT)layout.stride || layout.stride == 0) {
            return D3DERR_INVALIDCALL;
        }
        if (highest > source->vertexCount[0]) return D3DERR_INVALIDCALL;
    }
    if (!CurrentOrFail()) return D3DERR_INVALIDCALL;
    // Tested after validation, so invalid calls are still reported while the device is lost; valid
    // ones succeed without drawing.
    if (lost_) return D3D_OK;  // a lost device draws nothing

    if (!shaderDraw && Batchable(type, count, *source, layout)) return AddToBatch(type, count, *source, layout);
    // This draw cannot join the merged ones, so they go first to keep the order of drawing.
    FlushBatch();
    // Screen-space positions matter only to the fixed-function path; a shader draw takes the World
    // value whatever its vertices hold.
    return Submit(mode, *source, lowest, highest, layout, shader,
                  layout.rhw && !shaderDraw ? Transform::Pretransformed : Transform::World);
}

// One draw to GL: the state it needs, where its vertices come from, the draw.
HRESULT Device8::Submit(GLenumValue mode, const DrawSource& source, uint64_t lowest, uint64_t highest,
                        const FvfLayout& layout, Shader* shader, Transform transform) {
    ApplyViewport();
    ApplyRenderStates();
    ApplyStages();
    unsigned names[kStreamCount] = {};
    // Uploads are done before any array is set: an upload rebinds the array buffer, and GL ties
    // each array to the buffer bound at the moment its pointer is given.
    UploadStreams(source, names);
    if (shader) {
        SetShaderInputs(source, names, shader);
    } else {
        HRESULT result = SetFixedFunctionInputs(source, names, lowest, highest, layout, transform);
        // Fails when there is no memory for converted positions; nothing has been drawn or
        // recorded by then.
        if (FAILED(result)) return result;
    }
    // Recorded here, past the merging, so merged draws show up as the single triangle list GL
    // receives.
    if (recording_) Record(mode, source, highest, layout, shader, transform);
    SendDraw(mode, source, lowest, highest);
    return D3D_OK;
}

// The GL buffer object each stream is drawn from, uploaded if stale; 0 for
// client memory.
void Device8::UploadStreams(const DrawSource& source, unsigned names[kStreamCount]) {
    for (int s = 0; s < kStreamCount; ++s) {
        // Streams from user memory have no buffer and keep the name 0.
        if (source.buffer[s]) names[s] = VertexBufferName(source.buffer[s]);
    }
}

// Binds stream `s`'s buffer object and gives the array pointer of the element
// `offset` bytes into its vertices.
const void* Device8::BindStream(const DrawSource& source, const unsigned names[kStreamCount], int s, int offset) {
    // Name 0 unbinds the buffer object, which client memory needs. The caller must set its array
    // pointer right after this call, before another bind.
    gl_.BindArrayBuffer(names[s]);
    return ArrayStart(names[s], source.offset[s] + (size_t)offset, source.vertices[s] + offset);
}

void Device8::SetShaderInputs(const DrawSource& source, const unsigned names[kStreamCount], Shader* shader) {
    gl_.Enable(kGlLighting, false);
    // The program must be in use before its constants are sent, since glUniform calls write to the
    // current program.
    gl_.UseProgram(shader->program);
    SendShaderConstants(shader);
    bool used[kStreamCount] = {};
    bool vertexArraySet = false;
    for (const VertexElement& e : shader->elements) {
        const void* base = BindStream(source, names, e.stream, e.offset);
        int stride = (int)source.stride[e.stream];
        const ElementFormat& f = *VertexElementFormat(e.type);
        gl_.Attribute(e.reg, true, base, f.glSize, f.glType, f.normalized, stride);
        // GL needs either the position array or generic attribute 0 to start a vertex. When the
        // program does not read attribute 0, the first element with a position format feeds the
        // position array as well; later ones are ignored.
        if (f.position && !shader->usesV0 && !vertexArraySet) {
            // Something must feed GL's position array for the draw to happen.
            gl_.VertexArray(true, base, f.glSize, f.glType, stride);
            vertexArraySet = true;
        }
        used[e.reg] = true;
    }
    for (int i = 0; i < kStreamCount; ++i) {
        // Attributes enabled by an earlier draw would still point at that draw's memory or buffer,
        // so the unused ones are switched off.
        if (!used[i]) gl_.Attribute(i, false, nullptr, 0, 0, false, 0);
    }
    if (!vertexArraySet) gl_.VertexArray(false, nullptr, 0, 0, 0);
    // The program takes its inputs from the generic attributes; fixed-function arrays left on
    // could make GL read stale pointers.
    gl_.NormalArray(false, nullptr, 0);
    gl_.ColorArray(false, nullptr, 0);
    for (int s = 0; s < kStageCount; ++s) gl_.TexCoordArray(s, false, nullptr, 0, 0);
}

// The constants and the clip fix-up, when they changed since the program last had them.
void Device8::SendShaderConstants(Shader* shader) {
    // A negative location means the program has no such uniform. constantsSent starts at 0 and
    // constantsVersion_ at 1, so a new shader gets all 96 registers on its first draw.
    if (shader->constantsLocation >= 0 && shader->constantsSent != constantsVersion_) {
        glUniform4fv(shader->constantsLocation, kConstantCount, constants_);
        shader->constantsSent = constantsVersion_;
    }
    // The fix-up depends only on the viewport size. fixupSent starts at -1, which no width or
    // height equals, so the first draw sends it.
    if (shader->fixupLocation >= 0 &&
        (shader->fixupSent[0] != (float)viewport_.Width || shader->fixupSent[1] != (float)viewport_.Height)) {
        D3DMATRIX fixup = ClipFixup((float)viewport_.Width, (float)viewport_.Height);
        // Sent without transposing: a row-major matrix for row vectors has the same memory layout
        // as GL's column-major one for column vectors.
        glUniformMatrix4fv(shader->fixupLocation, 1, GL_FALSE, &fixup._11);
        shader->fixupSent[0] = (float)viewport_.Width;
        shader->fixupSent[1] = (float)viewport_.Height;
    }
}

HRESULT Device8::SetFixedFunctionInputs(const DrawSource& source, const unsigned names[kStreamCount],
                                        uint64_t lowest, uint64_t highest, const FvfLayout& layout,
                                        Transform transform) {
    // Program 0 returns GL to its fixed-function pipeline.
    gl_.UseProgram(0);
    // Generic array 0 would stand in for the position.
    for (int i = 0; i < kStreamCount; ++i) gl_.Attribute(i, false, nullptr, 0, 0, false, 0);
    int stride = (int)source.stride[0];
    if (layout.rhw) {
        if (!ScreenToClipPositions(source, lowest, highest)) return E_OUTOFMEMORY;
        // clipPositions_ is client memory; with a buffer object still bound, GL would take its
        // address for an offset. Stride 0 means tightly packed, here 4 floats per vertex.
        gl_.BindArrayBuffer(0);
        gl_.VertexArray(true, clipPositions_.data(), 4, GL_FLOAT, 0);
        gl_.Enable(kGlLighting, false);  // never lit
    } else {
        // Untransformed vertices start with a three-float position at offset 0 of stream 0.
        gl_.VertexArray(true, BindStream(source, names, 0, 0), 3, GL_FLOAT, stride);
        if (renderStates_[D3DRS_LIGHTING]) ApplyLighting(layout);
        else gl_.Enable(kGlLighting, false);
    }
    ApplyTransforms(transform);
    // A negative offset means the vertex format lacks that component. GL then uses its current
    // value for each vertex, so that value must be set and not left over from an earlier draw.
    if (layout.normalOffset >= 0) {
        gl_.NormalArray(true, BindStream(source, names, 0, layout.normalOffset), stride);
    } else {
        gl_.NormalArray(false, nullptr, 0);
        // With a zero normal, a lit vertex gets no diffuse light from any direction.
        gl_.ZeroNormal();
    }
    if (layout.diffuseOffset >= 0) {
        gl_.ColorArray(true, BindStream(source, names, 0, layout.diffuseOffset), stride);
    } else {
        gl_.ColorArray(false, nullptr, 0);
        // White leaves a texture's colours unchanged when the two are multiplied.
        gl_.WhiteColor();
    }
    SetTexCoordArrays(source, names, layout);
    return D3D_OK;
}

// Pre-transformed screen positions to clip space on the CPU, into clipPositions_.
bool Device8::ScreenToClipPositions(const DrawSource& source, uint64_t lowest, uint64_t highest) {
    try {
        // Sized from vertex 0 although only [lowest, highest) is filled, so the same vertex
        // numbers and indices work for this array and the others.
        clipPositions_.resize((size_t)highest * 4);
    } catch (...) {
        return false;
    }
    const uint8_t* base = source.vertices[0];
    const size_t stride = source.stride[0];
    float vx = (float)viewport_.X, vy = (float)viewport_.Y;
    float vw = (float)viewport_.Width, vh = (float)viewport_.Height;
    for (uint64_t i = lowest; i < highest; ++i) {
        float p[4];
        // Copied out because user vertex data need not be aligned for floats.
        std::memcpy(p, base + i * stride, sizeof(p));
        // The fourth component holds 1/w: 0.5 gives w = 2. Zero, negative or non-finite values
        // fall back to w = 1, which avoids a division by zero.
        float w = (p[3] > 0.f && std::isfinite(p[3])) ? 1.f / p[3] : 1.f;
        float* out = &clipPositions_[i * 4];
        // Maps the viewport to -1..1 and flips Y, as Direct3D's runs downwards. Leaving the centre
        // shift aside, x = 320 in a 640-wide viewport at X 0 gives 0, and y = 0 at its top gives
        // 1. Multiplying by w cancels GL's later division but keeps w for perspective-correct
        // interpolation.
        out[0] = ((p[0] + kCentreShift - vx) * 2.f / vw - 1.f) * w;
        out[1] = (1.f - (p[1] + kCentreShift - vy) * 2.f / vh) * w;
        // Depth goes from Direct3D's 0..1 to GL's -1..1: 0.25 becomes -0.5 before the scaling by
        // w.
        out[2] = (p[2] * 2.f - 1.f) * w;
        out[3] = w;
    }
    return true;
}

// Each active stage reads the coordinate set its TEXCOORDINDEX names; a set
// the vertices lack reads (0, 0).
void Device8::SetTexCoordArrays(const DrawSource& source, const unsigned names[kStreamCount],
                                const FvfLayout& layout) {
    const int activeStages = gl_.enabledUnits;
    const int stride = (int)source.stride[0];
    for (int s = 0; s < kStageCount; ++s) {
        // The low 16 bits hold the set number; the high bits select generated coordinates and are
        // masked off here.
        DWORD set = stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xffff;
        if (s < activeStages && (int)set < layout.texCount) {
            gl_.TexCoordArray(s, true, BindStream(source, names, 0, layout.texOffset[set]), layout.texSize[set],
                              stride);
        } else {
            gl_.TexCoordArray(s, false, nullptr, 0, 0);
            // With the array off, GL uses the unit's current coordinate, so it is set here instead
            // of keeping an earlier draw's value.
            if (s < activeStages) glMultiTexCoord4f(GL_TEXTURE0 + s, 0.f, 0.f, 0.f, 1.f);
        }
    }
}

void Device8::SendDraw(GLenumValue mode, const DrawSource& source, uint64_t lowest, uint64_t highest) {
    if (!source.indices) {
        glDrawArrays(mode, (GLint)source.first, (GLsizei)source.count);
        return;
    }
    // `first` counts indices while GL wants bytes: first index 6 is byte 12 with 16-bit indices
    // and 24 with 32-bit ones.
    size_t offset = (size_t)source.first * (source.indices32 ? 4 : 2);
    unsigned name = source.indexBuffer ? IndexBufferName(source.indexBuffer) : 0;
    // Needed even after IndexBufferName, which binds nothing when its copy is already current, and
    // to unbind when the indices come from client memory.
    gl_.BindElementBuffer(name);
    const void* indices = ArrayStart(name, offset, (const uint8_t*)source.indices + offset);
    // GL's range includes its end, ours does not: [2, 10) is passed as 2 and 9. Draw never submits
    // an empty range, so the subtraction cannot wrap.
    glDrawRangeElements(mode, (GLuint)lowest, (GLuint)(highest - 1), (GLsizei)source.count,
                        source.indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indices);
}

void Device8::Record(GLenumValue mode, const DrawSource& source, uint64_t highest, const FvfLayout& layout,
                     const Shader* shader, Transform transform) {
    try {
        // Without memory for the entry the draw goes unrecorded but is still sent.
        recording_->emplace_back();
    } catch (...) {
        return;
    }
    PlatformDrawRecord& r = recording_->back();
    r.mode = mode;
    r.first = source.first;
    r.count = source.count;
    if (source.indices) {
        size_t bytes = (size_t)source.count * (source.indices32 ? 4 : 2);
        const uint8_t* from = (const uint8_t*)source.indices + (size_t)source.first * (source.indices32 ? 4 : 2);
        // The record copies the data itself, as the source may be rewritten after the draw. Only
        // the indices used are copied, so the copy starts with the index at `first`.
        r.indices.assign(from, from + bytes);
        r.indices32 = source.indices32;
    }
    for (int s = 0; s < kStreamCount; ++s) {
        if (!source.vertices[s] || !source.stride[s]) continue;
        // Copied from vertex 0, not from the lowest one used, so that the recorded indices and
        // `first` still point at the right vertices.
        size_t vertices = std::min<uint64_t>(highest, source.vertexCount[s]);
        r.streams[s].assign(source.vertices[s], source.vertices[s] + vertices * source.stride[s]);
        r.stride[s] = source.stride[s];
    }
    if (shader) {
        r.program = shader->program;
        for (const VertexElement& e : shader->elements) {
            const ElementFormat* f = VertexElementFormat(e.type);
            if (!f) continue;
            PlatformDrawRecord::Input input = {e.reg, f->glSize, f->glType, f->normalized, e.stream, e.offset};
            // The same choice SetShaderInputs makes: the first position element, when the program
            // does not read attribute 0.
            if (f->position && !shader->usesV0 && r.positionInput < 0) r.positionInput = (int)r.inputs.size();
            r.inputs.push_back(input);
        }
        r.constantsLocation = shader->constantsLocation;
        r.fixupLocation = shader->fixupLocation;
        std::memcpy(r.constants, constants_, sizeof(r.constants));
    } else {
        r.fvf = shader_;
        r.pretransformed = layout.rhw;
        r.viewOnly = transform == Transform::ViewOnly;
    }
    static_assert(sizeof(r.renderStates) >= sizeof(renderStates_), "render states fit the record");
    static_assert(sizeof(r.stageStates[0]) >= sizeof(stageStates_[0]), "stage states fit the record");
    std::memcpy(r.renderStates, renderStates_, sizeof(renderStates_));
    for (int s = 0; s < kStageCount; ++s) {
        std::memcpy(r.stageStates[s], stageStates_[s], sizeof(stageStates_[s]));
        Texture8* texture = static_cast<Texture8*>(textures_[s]);
        r.textures[s] = texture ? texture->glName() : 0;
    }
    r.activeStages = gl_.enabledUnits;
    r.world = world_;
    r.view = view_;
    r.projection = projection_;
    r.viewport = viewport_;
    r.material = material_;
    for (auto& entry : lights_) {
        // At most kGlLightCount lights are kept; the map is ordered, so they are the enabled ones
        // with the lowest indices.
        if (entry.second.enabled && r.lights.size() < (size_t)kGlLightCount) r.lights.push_back(entry.second.light);
    }
}

// ---------------------------------------------------------------------------
// Merged small draws. Runs of tiny non-indexed draws that differ only in the
// world transform (billboards, particles) cost more in per-draw overhead than
// in vertices; their vertices are moved into world space here and sent as one
// triangle list drawn with the view alone. Any state change, other draw,
// Clear, EndScene, Present or read-back sends them first.

static const UINT kBatchDrawVertices = 24;    // largest draw merged
// 6144 vertices are 2048 whole triangles. The largest merged draw, a strip or fan of 24 vertices,
// expands to 22 triangles or 66 vertices, so it fits any freshly emptied batch.
static const UINT kBatchVertices = 6 * 1024;  // vertices per submission

bool Device8::Batchable(D3DPRIMITIVETYPE type, UINT count, const DrawSource& source, const FvfLayout& layout) const {
    // Decides whether a draw can be merged. The vertices are copied in order, so indexed draws
    // stay out, and pre-transformed ones have no world transform to apply.
    if (source.indices || layout.rhw || layout.blendWeights) return false;
    // These three types can be written out as separate triangles; points and lines cannot join a
    // triangle list.
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN) return false;
    // Counts the draw's own vertices, before a strip or fan is expanded.
    if (count > kBatchDrawVertices) return false;
    // Normals would need the world's inverse transpose; lit draws with normals stay as they are.
    if (renderStates_[D3DRS_LIGHTING] && layout.normalOffset >= 0) return false;
    // Only affine world transforms keep w = 1.
    return world_._14 == 0.f && world_._24 == 0.f && world_._34 == 0.f && world_._44 == 1.f;
}

HRESULT Device8::AddToBatch(D3DPRIMITIVETYPE type, UINT count, const DrawSource& source, const FvfLayout& layout) {
    // 24 vertices make 8 triangles as a list, but 22 as a strip or fan, where each vertex after
    // the second adds one.
    UINT triangles = type == D3DPT_TRIANGLELIST ? count / 3 : count - 2;
    // A batch is drawn with one stride, so vertices of another size start a new one.
    if (batch_.vertexCount && batch_.layout.stride != layout.stride) SubmitBatch();
    if (batch_.vertexCount + triangles * 3 > kBatchVertices) SubmitBatch();
    const size_t stride = (size_t)layout.stride;
    try {
        // The space for a full batch is reserved at once, so the writes below need no further
        // checks. It grows only for a larger stride, when the batch has just been sent and is
        // empty. If memory runs out, the batch is left as it was.
        if (batch_.vertices.size() < (size_t)kBatchVertices * stride) batch_.vertices.resize((size_t)kBatchVertices * stride);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    batch_.layout = layout;
    const uint8_t* from = source.vertices[0];
    const size_t fromStride = source.stride[0];
    const D3DMATRIX& w = world_;
    uint8_t* out = batch_.vertices.data() + (size_t)batch_.vertexCount * stride;
    for (UINT t = 0; t < triangles; ++t) {
        UINT corner[3];
        if (type == D3DPT_TRIANGLELIST) {
            corner[0] = 3 * t, corner[1] = 3 * t + 1, corner[2] = 3 * t + 2;
        } else if (type == D3DPT_TRIANGLEFAN) {
            // Each fan triangle shares vertex 0: four vertices give (0, 1, 2) and (0, 2, 3).
            corner[0] = 0, corner[1] = t + 1, corner[2] = t + 2;
        } else if (t % 2 == 0) {
            // A strip of four vertices gives (0, 1, 2) here and (2, 1, 3) from the odd case below.
            corner[0] = t, corner[1] = t + 1, corner[2] = t + 2;
        } else {
            // Odd strip triangles run the other way; keep their facing.
            corner[0] = t + 1, corner[1] = t, corner[2] = t + 2;
        }
        for (UINT c : corner) {
            // The source may have a wider stride than the layout; only the layout's bytes are
            // copied, so the batch is tightly packed.
            const uint8_t* v = from + (size_t)(source.first + c) * fromStride;
            std::memcpy(out, v, stride);
            float p[3];
            std::memcpy(p, v, sizeof(p));
            // Row vector times matrix, with the translation in the fourth row: (1, 2, 3) under a
            // world that only moves x by 10 becomes (11, 2, 3). The result overwrites the position
            // just copied; colours and texture coordinates stay as they were.
            const float q[3] = {p[0] * w._11 + p[1] * w._21 + p[2] * w._31 + w._41,
                                p[0] * w._12 + p[1] * w._22 + p[2] * w._32 + w._42,
                                p[0] * w._13 + p[1] * w._23 + p[2] * w._33 + w._43};
            std::memcpy(out, q, sizeof(q));
            out += stride;
        }
    }
    batch_.vertexCount += triangles * 3;
    return D3D_OK;
}

void Device8::SubmitBatch() {
    UINT count = batch_.vertexCount;
    // Emptied before submitting, so a FlushBatch reached from inside Submit finds nothing to send
    // twice. On a lost device, or without a context, the waiting draws are dropped.
    batch_.vertexCount = 0;
    if (!count || lost_ || !CurrentOrFail()) return;
    DrawSource source;
    // No buffer is named in the source, so the vertices are drawn from client memory and the batch
    // may be refilled once GL has taken the draw.
    source.vertices[0] = batch_.vertices.data();
    source.vertexCount[0] = count;
    source.stride[0] = (UINT)batch_.layout.stride;
    source.first = 0;
    source.count = count;
    // The positions are already in world space; applying world_ again would move them twice.
    Submit(GL_TRIANGLES, source, 0, count, batch_.layout, nullptr, Transform::ViewOnly);
}

// ---------------------------------------------------------------------------
// The draw calls

HRESULT Device8::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    DrawSource source;
    for (int s = 0; s < kStreamCount; ++s) {
        // An unset stream keeps its null pointer, and Draw refuses the call only if the vertex
        // format needs that stream.
        if (!streams_[s].buffer || streams_[s].stride == 0) continue;
        source.buffer[s] = streams_[s].buffer;
        source.vertices[s] = streams_[s].buffer->data();
        // Only whole vertices count: 100 bytes at stride 32 give 3.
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
    // The index count is worked out here as well as in Draw, since the index span must be checked
    // before Draw reads it.
    if (!PrimitiveVertices(primitiveType, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    size_t indexSize = indices_->format() == D3DFMT_INDEX32 ? 4 : 2;
    // The sum is taken in 64 bits so it cannot wrap. Start 30 with 6 16-bit indices needs 72
    // bytes.
    if (((uint64_t)startIndex + count) * indexSize > indices_->size()) return D3DERR_INVALIDCALL;
    DrawSource source;
    for (int s = 0; s < kStreamCount; ++s) {
        if (!streams_[s].buffer || streams_[s].stride == 0) continue;
        // The base vertex becomes a byte offset in each stream, so the indices go to GL unchanged.
        // The vertices available are then counted from that offset.
        size_t offset = (size_t)baseVertex_ * streams_[s].stride;
        // A base beyond the end leaves the stream unset, so a draw that uses it is refused.
        if (offset > streams_[s].buffer->size()) continue;
        source.buffer[s] = streams_[s].buffer;
        source.offset[s] = offset;
        source.vertices[s] = streams_[s].buffer->data() + offset;
        source.vertexCount[s] = (streams_[s].buffer->size() - offset) / streams_[s].stride;
        source.stride[s] = streams_[s].stride;
    }
    source.indices = indices_->data();
    source.indexBuffer = indices_;
    source.indices32 = indexSize == 4;
    source.first = startIndex;
    return Draw(primitiveType, primitiveCount, &source);
}

HRESULT Device8::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexData,
                                 UINT vertexStride) {
    if (!vertexData || vertexStride == 0) return D3DERR_INVALIDCALL;
    GLenum mode;
    UINT count;
    // Validated before the stream is unset, so a call refused here leaves the bindings alone.
    if (!PrimitiveVertices(primitiveType, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    // Direct3D leaves stream 0 unset after a draw from user memory.
    SetStreamSource(0, nullptr, 0);
    DrawSource source;
    source.vertices[0] = (const uint8_t*)vertexData;
    // The length of user memory cannot be checked; the caller must supply as many vertices as the
    // primitives need.
    source.vertexCount[0] = count;
    source.stride[0] = vertexStride;
    return Draw(primitiveType, primitiveCount, &source);
}

HRESULT Device8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT numVertices,
                                        UINT primitiveCount, const void* indexData, D3DFORMAT indexDataFormat,
                                        const void* vertexData, UINT vertexStride) {
    if (!vertexData || !indexData || vertexStride == 0) return D3DERR_INVALIDCALL;
    if (indexDataFormat != D3DFMT_INDEX16 && indexDataFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    // As with DrawPrimitiveUP, stream 0 is left unset, and here the index buffer too.
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    DrawSource source;
    source.vertices[0] = (const uint8_t*)vertexData;
    // Index 0 refers to the start of vertexData, so minVertexIndex adds to the count instead of
    // moving the pointer. With 4 and 10, indices up to 13 pass and Draw refuses 14.
    source.vertexCount[0] = (size_t)minVertexIndex + numVertices;
    source.stride[0] = vertexStride;
    // indexBuffer stays null, so Draw scans these indices itself and SendDraw passes them from
    // client memory.
    source.indices = indexData;
    source.indices32 = indexDataFormat == D3DFMT_INDEX32;
    source.first = 0;
    return Draw(primitiveType, primitiveCount, &source);
}

}  // namespace platform
