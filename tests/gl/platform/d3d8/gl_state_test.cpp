// The device's cache of GL state: a guard sends only what differs from the
// cache, and SetDefaults puts GL and the cache back in step. A guard that
// sent nothing is seen by changing GL behind the cache's back first.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d8/gl_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/testing.h"

namespace {

using platform::GlState;

// Fixture for the cache tests: SetUp creates a 64 x 64 device for its current GL context, then
// calls SetDefaults so that gl_ and GL agree before a test starts. The tests mix guarded calls
// through gl_ with raw GL calls that gl_ does not see, and read the outcome back from GL itself.
class GlStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device makes its context current; the cache under test is our own.
        device_ = PlatformCreateTestDevice(64, 64, &window_);
        ASSERT_NE(device_, nullptr);
        gl_.SetDefaults();
    }
    // Runs even when SetUp stopped at its assertion, hence the null test on device_. GL errors are
    // collected first, while the device still exists, and the window goes last because the device
    // was created on it.
    void TearDown() override {
        std::string errors;
        EXPECT_TRUE(PlatformGlErrorFree(&errors)) << errors;
        if (device_) device_->Release();
        PlatformDestroyTestWindow(window_);
    }
    static GLint Integer(GLenum name) {
        // glGetIntegerv leaves the value alone when it fails, so -1 keeps a failed query from
        // passing as binding 0 or GL_FALSE.
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    IDirect3DDevice8* device_ = nullptr;
    HWND window_ = nullptr;
    GlState gl_;
};

// Pairs a bit of the cache's mask with the GL capability it must switch, so that one loop can
// check both sides.
struct Capability {
    unsigned bit;
    GLenum cap;
};
const Capability kCapabilities[] = {
    {platform::kGlDepthTest, GL_DEPTH_TEST}, {platform::kGlAlphaTest, GL_ALPHA_TEST},
    {platform::kGlBlend, GL_BLEND},          {platform::kGlCullFace, GL_CULL_FACE},
    {platform::kGlNormalize, GL_NORMALIZE},  {platform::kGlLighting, GL_LIGHTING},
    {platform::kGlColorMaterial, GL_COLOR_MATERIAL},
};

TEST_F(GlStateTest, EachCapabilityBitSwitchesItsOwnCapabilityAlone) {
    for (const Capability& c : kCapabilities) {
        SCOPED_TRACE(c.bit);
        gl_.Enable(c.bit, true);
        // Each pass ends with its own bit off again, so exactly one capability may be on here; a
        // bit wired to two capabilities, or to the wrong one, shows up as a mismatch.
        for (const Capability& other : kCapabilities) {
            EXPECT_EQ(glIsEnabled(other.cap), other.cap == c.cap ? GL_TRUE : GL_FALSE) << other.cap;
        }
        gl_.Enable(c.bit, false);
        EXPECT_EQ(glIsEnabled(c.cap), GL_FALSE);
    }
}

TEST_F(GlStateTest, ARedundantSetSendsNothingUntilTheDefaultsAreSetAgain) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    gl_.Enable(platform::kGlBlend | platform::kGlCullFace, true);
    gl_.FrontFace(GL_CCW);
    gl_.BindArrayBuffer(buffer);
    gl_.WhiteColor();

    // Someone else changes GL; the cache cannot know.
    glDisable(GL_BLEND);
    // Each raw call sets the opposite of what the cache has recorded, so a guarded call that did
    // reach GL would visibly change the value back.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glColor4f(0.f, 0.f, 0.f, 0.f);

    // The same four requests as before: they match the cache, so GL must keep the raw values, for
    // example GL_CW although GL_CCW was asked for.
    gl_.Enable(platform::kGlBlend | platform::kGlCullFace, true);
    gl_.FrontFace(GL_CCW);
    gl_.BindArrayBuffer(buffer);
    gl_.WhiteColor();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0);
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0], 0.f);

    // After the defaults the same calls reach GL.
    gl_.SetDefaults();
    // SetDefaults has recorded both capabilities as off and the front face as GL_CW, so these
    // requests differ from the cache again and are sent.
    gl_.Enable(platform::kGlBlend | platform::kGlCullFace, true);
    gl_.FrontFace(GL_CCW);
    gl_.BindArrayBuffer(buffer);
    gl_.WhiteColor();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), (GLint)buffer);
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0], 1.f);
    EXPECT_EQ(color[3], 1.f);

    // Unbound through the guard before the delete, so the cache does not go on holding a deleted
    // name.
    gl_.BindArrayBuffer(0);
    glDeleteBuffers(1, &buffer);
}

TEST_F(GlStateTest, TheDefaultsUndoWhatSomeoneElseLeftInGl) {
    static const float vertices[8] = {};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Texture coordinate arrays are enabled per client unit. Leaving unit 3 selected gives
    // SetDefaults two things to undo: the array on that unit and the selection itself.
    glClientActiveTexture(GL_TEXTURE3);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableVertexAttribArray(5);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glFrontFace(GL_CCW);

    gl_.SetDefaults();
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), GL_FALSE);
    EXPECT_EQ(Integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
    // The query answers for the selected client unit, so unit 3 has to be chosen to see its array.
    // Unit 0 is put back afterwards, because the cache was not told of the change.
    glClientActiveTexture(GL_TEXTURE3);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
    glClientActiveTexture(GL_TEXTURE0);
    GLint attribute = -1;
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribute);
    EXPECT_EQ(attribute, GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);

    // The cache now says "off", so switching on is sent.
    gl_.VertexArray(true, vertices, 2, GL_FLOAT, 0);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
    gl_.VertexArray(false, nullptr, 0, 0, 0);
    glDeleteBuffers(1, &buffer);
}

TEST_F(GlStateTest, DrawingFromAnArrayMakesTheCurrentColourAndNormalUnknown) {
    static const unsigned char colors[4] = {};
    static const float normals[3] = {};
    // These first calls make white and the zero normal known to the cache; without them the later
    // calls would be sent anyway and the test would prove nothing.
    gl_.WhiteColor();
    gl_.ZeroNormal();
    gl_.ColorArray(true, colors, 0);
    gl_.NormalArray(true, normals, 0);
    // What a draw from the arrays may leave behind.
    glColor4f(0.f, 0.f, 0.f, 0.f);
    // Y is 1 here so that normal[1] reading 0 at the end can only come from a ZeroNormal that was
    // sent.
    glNormal3f(0.f, 1.f, 0.f);
    gl_.ColorArray(false, nullptr, 0);
    gl_.NormalArray(false, nullptr, 0);
    gl_.WhiteColor();
    gl_.ZeroNormal();
    GLfloat color[4] = {}, normal[3] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(color[0], 1.f);
    EXPECT_EQ(normal[1], 0.f);
}

TEST_F(GlStateTest, AForgottenBufferIsBoundAgainAndItsArraysArePointedAgain) {
    static const float vertices[8] = {};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl_.BindArrayBuffer(buffer);
    // With a buffer bound, the null pointer is an offset of 0 into that buffer.
    gl_.VertexArray(true, nullptr, 2, GL_FLOAT, 0);
    // Deleting a bound buffer resets GL's bindings to 0 without the cache noticing; forgetting the
    // name keeps the cache from treating it as still bound.
    gl_.ForgetBuffer(buffer);
    glDeleteBuffers(1, &buffer);

    // A new buffer may get the same name (a compatibility context makes one on
    // bind); both the binding and the array's pointer are sent again.
    gl_.BindArrayBuffer(buffer);
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), (GLint)buffer);
    gl_.VertexArray(true, nullptr, 2, GL_FLOAT, 0);
    // GL records this binding when the pointer is set, not when a buffer is bound, so it proves
    // that the pointer call itself was repeated.
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BUFFER_BINDING), (GLint)buffer);
    gl_.SetDefaults();
    glDeleteBuffers(1, &buffer);
}

}  // namespace
