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


HRESULT Device8::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    ++frame_;
    // Anything else that drew in this context may have changed GL state.
    if (CurrentOrFail()) {
        FlushBatch();
        ForgetGlState();
    }
    return D3D_OK;
}

HRESULT Device8::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    if (CurrentOrFail()) FlushBatch();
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
    FlushBatch();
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


// Where an array starts: an offset into the bound buffer object, or memory.
static const void* ArrayStart(unsigned buffer, size_t offset, const uint8_t* memory) {
    return buffer ? (const void*)(uintptr_t)offset : (const void*)memory;
}

// ---------------------------------------------------------------------------
// The client-array cache: arrays stay enabled and bound between draws, and
// only what a draw changes is sent.

void Device8::ResetClientArrays() {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    arrayBuffer_ = elementBuffer_ = 0;
    glUseProgram(0);
    program_ = 0;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (int s = 0; s < kStageCount; ++s) {
        glClientActiveTexture(GL_TEXTURE0 + s);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        texArrays_[s] = ClientArray();
    }
    glClientActiveTexture(GL_TEXTURE0);
    clientUnit_ = 0;
    for (int i = 0; i < kStreamCount; ++i) {
        glDisableVertexAttribArray((GLuint)i);
        attributes_[i] = ClientArray();
    }
    vertexArray_ = normalArray_ = colorArray_ = ClientArray();
    colorWhite_ = normalZero_ = false;
    glKnown_ = true;
}

void Device8::BindArrayBuffer(unsigned name) {
    if (arrayBuffer_ == name) return;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    arrayBuffer_ = name;
}

void Device8::BindElementBuffer(unsigned name) {
    if (elementBuffer_ == name) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    elementBuffer_ = name;
}

void Device8::UseProgram(unsigned program) {
    if (program_ == program) return;
    glUseProgram(program);
    program_ = program;
}

void Device8::ForgetGlBuffer(unsigned name) {
    // GL unbinds a deleted buffer; arrays keep using it until re-pointed,
    // and its name may come back for another buffer.
    if (arrayBuffer_ == name) arrayBuffer_ = 0;
    if (elementBuffer_ == name) elementBuffer_ = 0;
    auto forget = [name](ClientArray& a) {
        if (a.buffer == name) a.buffer = ~0u;
    };
    forget(vertexArray_);
    forget(normalArray_);
    forget(colorArray_);
    for (auto& a : texArrays_) forget(a);
    for (auto& a : attributes_) forget(a);
}

// `pointer` is taken from the buffer bound with BindArrayBuffer.
void Device8::SetArray(ClientArray* array, unsigned glArray, int unit, bool enable, const void* pointer, int size,
                       unsigned type, int stride) {
    if (!enable && !array->enabled) return;
    if (unit >= 0 && clientUnit_ != unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        clientUnit_ = unit;
    }
    if (!enable) {
        glDisableClientState(glArray);
        array->enabled = false;
        return;
    }
    if (!array->enabled) {
        glEnableClientState(glArray);
        array->enabled = true;
    }
    if (array->buffer == arrayBuffer_ && array->pointer == pointer && array->size == size && array->type == type &&
        array->stride == stride) {
        return;
    }
    switch (glArray) {
    case GL_VERTEX_ARRAY: glVertexPointer(size, type, stride, pointer); break;
    case GL_NORMAL_ARRAY: glNormalPointer(type, stride, pointer); break;
    case GL_COLOR_ARRAY: glColorPointer(size, type, stride, pointer); break;
    default: glTexCoordPointer(size, type, stride, pointer); break;
    }
    array->buffer = arrayBuffer_;
    array->pointer = pointer;
    array->size = size;
    array->type = type;
    array->stride = stride;
}

void Device8::SetAttribute(int location, bool enable, const void* pointer, int size, unsigned type, bool normalized,
                           int stride) {
    ClientArray* array = &attributes_[location];
    if (!enable) {
        if (array->enabled) glDisableVertexAttribArray((GLuint)location);
        array->enabled = false;
        return;
    }
    if (!array->enabled) {
        glEnableVertexAttribArray((GLuint)location);
        array->enabled = true;
    }
    if (array->buffer == arrayBuffer_ && array->pointer == pointer && array->size == size && array->type == type &&
        array->stride == stride && array->normalized == normalized) {
        return;
    }
    glVertexAttribPointer((GLuint)location, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
    array->buffer = arrayBuffer_;
    array->pointer = pointer;
    array->size = size;
    array->type = type;
    array->stride = stride;
    array->normalized = normalized;
}

// ---------------------------------------------------------------------------
// Submission

HRESULT Device8::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, DrawSource* source) {
    GLenum mode;
    UINT count;
    if (!PrimitiveVertices(type, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    source->count = count;

    // The range of vertices the draw reads, checked against every stream it uses.
    uint64_t lowest = source->first, highest = (uint64_t)source->first + count;  // [lowest, highest)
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
            lowest = std::min(lowest, index);
            highest = std::max(highest, index + 1);
        }
    }

    bool shaderDraw = (shader_ & 1) != 0;
    Shader* shader = nullptr;
    FvfLayout layout;
    if (shaderDraw) {
        auto it = shaders_.find(shader_);
        if (it == shaders_.end()) return D3DERR_INVALIDCALL;
        shader = &it->second;
        for (const VertexElement& e : shader->elements) {
            int s = e.stream;
            if (!source->vertices[s] || source->stride[s] == 0) return D3DERR_INVALIDCALL;
            const ElementFormat* format = VertexElementFormat(e.type);
            if (!format || (UINT)(e.offset + format->bytes) > source->stride[s]) return D3DERR_INVALIDCALL;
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

    if (!shaderDraw && Batchable(type, count, *source, layout)) return AddToBatch(type, count, *source, layout);
    FlushBatch();
    return Submit(mode, *source, lowest, highest, layout, shader,
                  layout.rhw && !shaderDraw ? Transform::Pretransformed : Transform::World);
}

HRESULT Device8::Submit(GLenumValue mode, const DrawSource& source, uint64_t lowest, uint64_t highest,
                        const FvfLayout& layout, Shader* shader, Transform transform) {
    if (!glKnown_) ResetClientArrays();
    ApplyViewport();
    ApplyRenderStates();
    ApplyStages();
    int activeStages = enabledUnits_;

    unsigned names[kStreamCount] = {};
    for (int s = 0; s < kStreamCount; ++s) {
        if (source.buffer[s]) names[s] = VertexBufferName(source.buffer[s]);
    }
    auto start = [&](int s, int offset) {
        BindArrayBuffer(names[s]);
        return ArrayStart(names[s], source.offset[s] + (size_t)offset, source.vertices[s] + offset);
    };

    if (shader) {
        if (lightingOn_) {
            glDisable(GL_LIGHTING);
            lightingOn_ = false;
        }
        UseProgram(shader->program);
        if (shader->constantsLocation >= 0 && shader->constantsSent != constantsVersion_) {
            glUniform4fv(shader->constantsLocation, kConstantCount, constants_);
            shader->constantsSent = constantsVersion_;
        }
        if (shader->fixupLocation >= 0 &&
            (shader->fixupSent[0] != (float)viewport_.Width || shader->fixupSent[1] != (float)viewport_.Height)) {
            D3DMATRIX fixup = ClipFixup((float)viewport_.Width, (float)viewport_.Height);
            glUniformMatrix4fv(shader->fixupLocation, 1, GL_FALSE, &fixup._11);
            shader->fixupSent[0] = (float)viewport_.Width;
            shader->fixupSent[1] = (float)viewport_.Height;
        }
        bool used[kStreamCount] = {};
        bool vertexArraySet = false;
        for (const VertexElement& e : shader->elements) {
            const void* base = start(e.stream, e.offset);
            int stride = (int)source.stride[e.stream];
            const ElementFormat& f = *VertexElementFormat(e.type);
            SetAttribute(e.reg, true, base, f.glSize, f.glType, f.normalized, stride);
            if (f.position && !shader->usesV0 && !vertexArraySet) {
                // Something must feed GL's position array for the draw to happen.
                SetArray(&vertexArray_, GL_VERTEX_ARRAY, -1, true, base, f.glSize, f.glType, stride);
                vertexArraySet = true;
            }
            used[e.reg] = true;
        }
        for (int i = 0; i < kStreamCount; ++i) {
            if (!used[i]) SetAttribute(i, false, nullptr, 0, 0, false, 0);
        }
        if (!vertexArraySet) SetArray(&vertexArray_, GL_VERTEX_ARRAY, -1, false, nullptr, 0, 0, 0);
        SetArray(&normalArray_, GL_NORMAL_ARRAY, -1, false, nullptr, 0, 0, 0);
        SetArray(&colorArray_, GL_COLOR_ARRAY, -1, false, nullptr, 0, 0, 0);
        for (int s = 0; s < kStageCount; ++s) SetArray(&texArrays_[s], GL_TEXTURE_COORD_ARRAY, s, false, nullptr, 0, 0, 0);
    } else {
        UseProgram(0);
        // Generic array 0 would stand in for the position.
        for (int i = 0; i < kStreamCount; ++i) SetAttribute(i, false, nullptr, 0, 0, false, 0);
        int stride = (int)source.stride[0];
        if (layout.rhw) {
            // Screen positions to clip space on the CPU; never lit.
            try {
                clipPositions_.resize((size_t)highest * 4);
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            const uint8_t* base = source.vertices[0];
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
            BindArrayBuffer(0);
            SetArray(&vertexArray_, GL_VERTEX_ARRAY, -1, true, clipPositions_.data(), 4, GL_FLOAT, 0);
            if (lightingOn_) {
                glDisable(GL_LIGHTING);
                lightingOn_ = false;
            }
        } else {
            SetArray(&vertexArray_, GL_VERTEX_ARRAY, -1, true, start(0, 0), 3, GL_FLOAT, stride);
            if (renderStates_[D3DRS_LIGHTING]) {
                ApplyLighting(layout);
            } else if (lightingOn_) {
                glDisable(GL_LIGHTING);
                lightingOn_ = false;
            }
        }
        ApplyTransforms(transform);
        if (layout.normalOffset >= 0) {
            SetArray(&normalArray_, GL_NORMAL_ARRAY, -1, true, start(0, layout.normalOffset), 3, GL_FLOAT, stride);
            normalZero_ = false;
        } else {
            SetArray(&normalArray_, GL_NORMAL_ARRAY, -1, false, nullptr, 0, 0, 0);
            if (!normalZero_) glNormal3f(0.f, 0.f, 0.f);
            normalZero_ = true;
        }
        if (layout.diffuseOffset >= 0) {
            SetArray(&colorArray_, GL_COLOR_ARRAY, -1, true, start(0, layout.diffuseOffset), GL_BGRA, GL_UNSIGNED_BYTE,
                     stride);
            colorWhite_ = false;
        } else {
            SetArray(&colorArray_, GL_COLOR_ARRAY, -1, false, nullptr, 0, 0, 0);
            if (!colorWhite_) glColor4f(1.f, 1.f, 1.f, 1.f);
            colorWhite_ = true;
        }
        for (int s = 0; s < kStageCount; ++s) {
            DWORD set = stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xffff;
            if (s < activeStages && (int)set < layout.texCount) {
                SetArray(&texArrays_[s], GL_TEXTURE_COORD_ARRAY, s, true, start(0, layout.texOffset[set]),
                         layout.texSize[set], GL_FLOAT, stride);
            } else {
                SetArray(&texArrays_[s], GL_TEXTURE_COORD_ARRAY, s, false, nullptr, 0, 0, 0);
                if (s < activeStages) glMultiTexCoord4f(GL_TEXTURE0 + s, 0.f, 0.f, 0.f, 1.f);
            }
        }
    }

    if (recording_) Record(mode, source, highest, layout, shader, transform);
    if (source.indices) {
        size_t offset = (size_t)source.first * (source.indices32 ? 4 : 2);
        unsigned name = source.indexBuffer ? IndexBufferName(source.indexBuffer) : 0;
        BindElementBuffer(name);
        const void* indices = ArrayStart(name, offset, (const uint8_t*)source.indices + offset);
        glDrawRangeElements(mode, (GLuint)lowest, (GLuint)(highest - 1), (GLsizei)source.count,
                            source.indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indices);
    } else {
        glDrawArrays(mode, (GLint)source.first, (GLsizei)source.count);
    }
    return D3D_OK;
}

void Device8::Record(GLenumValue mode, const DrawSource& source, uint64_t highest, const FvfLayout& layout,
                     const Shader* shader, Transform transform) {
    try {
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
        r.indices.assign(from, from + bytes);
        r.indices32 = source.indices32;
    }
    for (int s = 0; s < kStreamCount; ++s) {
        if (!source.vertices[s] || !source.stride[s]) continue;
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
    r.activeStages = enabledUnits_;
    r.world = world_;
    r.view = view_;
    r.projection = projection_;
    r.viewport = viewport_;
    r.material = material_;
    for (auto& entry : lights_) {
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
static const UINT kBatchVertices = 6 * 1024;  // vertices per submission

bool Device8::Batchable(D3DPRIMITIVETYPE type, UINT count, const DrawSource& source, const FvfLayout& layout) const {
    if (source.indices || layout.rhw || layout.blendWeights) return false;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN) return false;
    if (count > kBatchDrawVertices) return false;
    // Normals would need the world's inverse transpose; lit draws with normals stay as they are.
    if (renderStates_[D3DRS_LIGHTING] && layout.normalOffset >= 0) return false;
    // Only affine world transforms keep w = 1.
    return world_._14 == 0.f && world_._24 == 0.f && world_._34 == 0.f && world_._44 == 1.f;
}

HRESULT Device8::AddToBatch(D3DPRIMITIVETYPE type, UINT count, const DrawSource& source, const FvfLayout& layout) {
    UINT triangles = type == D3DPT_TRIANGLELIST ? count / 3 : count - 2;
    if (batch_.vertexCount && batch_.layout.stride != layout.stride) SubmitBatch();
    if (batch_.vertexCount + triangles * 3 > kBatchVertices) SubmitBatch();
    const size_t stride = (size_t)layout.stride;
    try {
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
            corner[0] = 0, corner[1] = t + 1, corner[2] = t + 2;
        } else if (t % 2 == 0) {
            corner[0] = t, corner[1] = t + 1, corner[2] = t + 2;
        } else {
            // Odd strip triangles run the other way; keep their facing.
            corner[0] = t + 1, corner[1] = t, corner[2] = t + 2;
        }
        for (UINT c : corner) {
            const uint8_t* v = from + (size_t)(source.first + c) * fromStride;
            std::memcpy(out, v, stride);
            float p[3];
            std::memcpy(p, v, sizeof(p));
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
    batch_.vertexCount = 0;
    if (!count || lost_ || !CurrentOrFail()) return;
    DrawSource source;
    source.vertices[0] = batch_.vertices.data();
    source.vertexCount[0] = count;
    source.stride[0] = (UINT)batch_.layout.stride;
    source.first = 0;
    source.count = count;
    Submit(GL_TRIANGLES, source, 0, count, batch_.layout, nullptr, Transform::ViewOnly);
}

// ---------------------------------------------------------------------------
// The draw calls

HRESULT Device8::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    DrawSource source;
    for (int s = 0; s < kStreamCount; ++s) {
        if (!streams_[s].buffer || streams_[s].stride == 0) continue;
        source.buffer[s] = streams_[s].buffer;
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

}  // namespace platform
