// What the device's GL context holds, as the device last sent it, and the
// guards that send a change only when it differs from that. GL state the
// device derives from Direct3D state is sent by the device under the dirty
// flags here; everything else goes through the guards.
#pragma once

#include "platform/d3d8.h"

namespace platform {

constexpr int kStageCount = 8;
constexpr int kStreamCount = 16;

// Where GL's modelview and projection stand.
enum class GlTransform { Unknown, Pretransformed, World, ViewOnly };

// Capabilities switched through GlState::Enable, as bits.
enum GlCapability : unsigned {
    kGlDepthTest = 1u << 0,
    kGlAlphaTest = 1u << 1,
    kGlBlend = 1u << 2,
    kGlCullFace = 1u << 3,
    kGlNormalize = 1u << 4,
    kGlLighting = 1u << 5,
    kGlColorMaterial = 1u << 6,
};

class GlState {
public:
    // One GL client array or generic attribute as last specified.
    struct Array {
        bool enabled = false;
        unsigned buffer = ~0u;  // ~0u: pointer unknown
        const void* pointer = nullptr;
        int size = 0;
        unsigned type = 0;
        int stride = 0;
        bool normalized = false;
    };

    // Puts the context into the state the device starts from and makes this
    // cache describe it: at creation, at Reset and at every scene's start,
    // since anything else that draws in the context may have changed GL.
    // Everything derived from Direct3D state is marked dirty.
    void SetDefaults();

    // The guards. `caps` is a set of GlCapability bits.
    void Enable(unsigned caps, bool on);
    void FrontFace(unsigned mode);
    void BindArrayBuffer(unsigned name);
    void BindElementBuffer(unsigned name);
    void UseProgram(unsigned program);
    unsigned program() const { return program_; }
    // Client arrays; a pointer is taken from the buffer bound with
    // BindArrayBuffer. Disabling ignores the other arguments.
    void VertexArray(bool enable, const void* pointer, int size, unsigned type, int stride);
    void NormalArray(bool enable, const void* pointer, int stride);
    void ColorArray(bool enable, const void* pointer, int stride);
    void TexCoordArray(int unit, bool enable, const void* pointer, int size, int stride);
    void Attribute(int location, bool enable, const void* pointer, int size, unsigned type, bool normalized,
                   int stride);
    // The current colour and normal, for draws without those arrays.
    void WhiteColor();
    void ZeroNormal();
    // A GL buffer object is about to be deleted: GL unbinds it, arrays keep
    // using it until re-pointed, and its name may come back for another buffer.
    void ForgetBuffer(unsigned name);

    // Direct3D state that GL does not hold yet.
    bool statesDirty = true;
    bool stagesDirty = true;
    bool lightsDirty = true;
    bool materialDirty = true;
    bool viewportDirty = true;
    bool projectionDirty = true;
    bool worldViewDirty = true;
    bool diffuseStale = true;         // GL's diffuse material followed vertex colours
    int enabledUnits = kStageCount;   // texture units that may have GL_TEXTURE_2D on
    GlTransform transform = GlTransform::Unknown;
    D3DMATRIX worldView = {};         // GL's modelview when `transform` is World

private:
    void SetArray(Array* array, unsigned glArray, int unit, bool enable, const void* pointer, int size,
                  unsigned type, int stride);

    unsigned enabled_ = 0;  // GlCapability bits on
    unsigned frontFace_ = 0;
    unsigned arrayBuffer_ = 0, elementBuffer_ = 0, program_ = 0;
    Array vertexArray_, normalArray_, colorArray_;
    Array texArrays_[kStageCount];
    Array attributes_[kStreamCount];
    int clientUnit_ = 0;
    bool colorWhite_ = false;  // GL's current colour is opaque white
    bool normalZero_ = false;  // GL's current normal is zero
};

}  // namespace platform
