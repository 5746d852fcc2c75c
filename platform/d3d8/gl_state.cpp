// Sends OpenGL state changes only when they differ from a cached copy held in the GlState members.
// SetDefaults forces GL and the cache into one known state; after that each guard compares, calls
// GL and records the new value, so changing the same state directly in GL would make a later guard
// skip a call that is needed. The array methods also compare and record the buffer bound through
// BindArrayBuffer, so that call has to come before them.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/gl_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform {

static const GLenum kCapabilities[] = {GL_DEPTH_TEST, GL_ALPHA_TEST,     GL_BLEND,         GL_CULL_FACE,
                                       GL_NORMALIZE,  GL_LIGHTING,       GL_COLOR_MATERIAL};
// One bit per table entry: seven entries give (1 << 7) - 1 = 0x7F. Entry i of the table belongs to
// bit i of GlCapability, so the two must keep the same order.
static const unsigned kAllCapabilities = (1u << (sizeof(kCapabilities) / sizeof(kCapabilities[0]))) - 1;

void GlState::SetDefaults() {
    // State the device never changes afterwards.
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    // The culled side stays fixed here; which winding counts as back is switched through
    // FrontFace.
    glCullFace(GL_BACK);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // With colour material on, the vertex colour is the diffuse material.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);

    // These calls bypass the guards on purpose: the cache may be wrong at this point, and a guard
    // would skip whatever it believes is already set.
    for (GLenum cap : kCapabilities) glDisable(cap);
    enabled_ = 0;
    glFrontFace(GL_CW);
    frontFace_ = GL_CW;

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
        // A fresh Array has buffer ~0u, which matches no bound buffer, so the first enable after
        // this specifies its pointer again.
        texArrays_[s] = Array();
    }
    glClientActiveTexture(GL_TEXTURE0);
    clientUnit_ = 0;
    for (int i = 0; i < kStreamCount; ++i) {
        glDisableVertexAttribArray((GLuint)i);
        attributes_[i] = Array();
    }
    vertexArray_ = normalArray_ = colorArray_ = Array();
    colorWhite_ = normalZero_ = false;

    statesDirty = stagesDirty = lightsDirty = materialDirty = viewportDirty = true;
    projectionDirty = worldViewDirty = true;
    diffuseStale = true;
    // Any unit may have been left with texturing on, so the count starts at the maximum.
    enabledUnits = kStageCount;
    transform = GlTransform::Unknown;
}

void GlState::Enable(unsigned caps, bool on) {
    // Keeps only the bits that really flip. With enabled_ 0b0101 and caps 0b0110 switched on,
    // change is 0b0010, so one glEnable is sent and enabled_ becomes 0b0111.
    unsigned change = (on ? ~enabled_ : enabled_) & caps & kAllCapabilities;
    if (!change) return;
    for (unsigned i = 0; change; ++i, change >>= 1) {
        if (!(change & 1)) continue;
        if (on) glEnable(kCapabilities[i]);
        else glDisable(kCapabilities[i]);
    }
    if (on) enabled_ |= caps & kAllCapabilities;
    else enabled_ &= ~caps;
}

void GlState::FrontFace(unsigned mode) {
    if (frontFace_ == mode) return;
    glFrontFace(mode);
    frontFace_ = mode;
}

void GlState::BindArrayBuffer(unsigned name) {
    if (arrayBuffer_ == name) return;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    arrayBuffer_ = name;
}

void GlState::BindElementBuffer(unsigned name) {
    if (elementBuffer_ == name) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    elementBuffer_ = name;
}

void GlState::UseProgram(unsigned program) {
    if (program_ == program) return;
    glUseProgram(program);
    program_ = program;
}

void GlState::ForgetBuffer(unsigned name) {
    if (arrayBuffer_ == name) arrayBuffer_ = 0;
    if (elementBuffer_ == name) elementBuffer_ = 0;
    auto forget = [name](Array& a) {
        // The enabled flag stays as it is, because GL still has the array switched on: a later
        // disable must reach GL, and a later enable must specify the pointer again.
        if (a.buffer == name) a.buffer = ~0u;
    };
    forget(vertexArray_);
    forget(normalArray_);
    forget(colorArray_);
    for (auto& a : texArrays_) forget(a);
    for (auto& a : attributes_) forget(a);
}

// Common path of the fixed-function arrays. The unit is -1 for arrays that do not belong to a
// texture unit.
void GlState::SetArray(Array* array, unsigned glArray, int unit, bool enable, const void* pointer, int size,
                       unsigned type, int stride) {
    // Leaving before the unit switch spares a glClientActiveTexture call for texture units whose
    // array is already off.
    if (!enable && !array->enabled) return;
    // GL applies texture coordinate calls to the active client unit, so it must be selected before
    // the enable, disable or pointer call below.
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
    // The same offset in another buffer is a different source, so the bound buffer is compared
    // along with the pointer.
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

void GlState::VertexArray(bool enable, const void* pointer, int size, unsigned type, int stride) {
    SetArray(&vertexArray_, GL_VERTEX_ARRAY, -1, enable, pointer, size, type, stride);
}

void GlState::NormalArray(bool enable, const void* pointer, int stride) {
    SetArray(&normalArray_, GL_NORMAL_ARRAY, -1, enable, pointer, 3, GL_FLOAT, stride);
    // A draw from the array leaves the current normal undefined.
    if (enable) normalZero_ = false;
}

void GlState::ColorArray(bool enable, const void* pointer, int stride) {
    // GL_BGRA in place of a component count makes GL read the bytes as blue, green, red, alpha,
    // the memory order of a D3DCOLOR.
    SetArray(&colorArray_, GL_COLOR_ARRAY, -1, enable, pointer, GL_BGRA, GL_UNSIGNED_BYTE, stride);
    if (enable) colorWhite_ = false;
}

void GlState::TexCoordArray(int unit, bool enable, const void* pointer, int size, int stride) {
    SetArray(&texArrays_[unit], GL_TEXTURE_COORD_ARRAY, unit, enable, pointer, size, GL_FLOAT, stride);
}

// Works like SetArray, but a generic attribute is addressed by its location, so there is no client
// unit to select, and normalized is part of the comparison.
void GlState::Attribute(int location, bool enable, const void* pointer, int size, unsigned type, bool normalized,
                        int stride) {
    Array* array = &attributes_[location];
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

// The flag holds until ColorArray enables its array, since drawing from that array leaves the
// current colour undefined.
void GlState::WhiteColor() {
    if (colorWhite_) return;
    glColor4f(1.f, 1.f, 1.f, 1.f);
    colorWhite_ = true;
}

void GlState::ZeroNormal() {
    if (normalZero_) return;
    glNormal3f(0.f, 0.f, 0.f);
    normalZero_ = true;
}

}  // namespace platform
