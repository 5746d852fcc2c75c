// The vertex-shader manager: one shader per name, failures that give the
// empty shader and switch software processing off, and deleted and recreated
// shaders keeping their slots (a morph mesh on a lost shader sets none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/morph_mesh.h"
#include "media/vertex_shader_manager.h"
#include "tests/support/media3d_fake_device.h"

namespace {

// Recorded as usage 16 by the device. Passing it makes the manager wrap the creation in the
// software-processing render state; passing 0 doesn't ask for that.
constexpr DWORD kSoftware = D3DUSAGE_SOFTWAREPROCESSING;

TEST(VertexShaderManager, OneShaderPerName) {
    RecordingDevice device;
    CVertexShaderManager shaders;
    DWORD* first = nullptr;
    for (int species = 0; species < 4; ++species) {
        // Four requests under one name, as four species would make them. Only the first may reach
        // the device.
        DWORD* slot = shaders.CreateFromText(&device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                             g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, kSoftware);
        // Failures return this shared address too, so without the check four failed requests would
        // also compare equal.
        ASSERT_NE(slot, &g_emptyShader);
        if (!first) first = slot;
        // Compares slot addresses, not handles. Every caller holds the same slot and so sees a
        // later deletion or re-creation.
        EXPECT_EQ(slot, first);
    }
    EXPECT_EQ(device.shadersCreated, 1);
    EXPECT_NE(*first, 0u);
    // Created with software processing switched on around it, then off.
    std::vector<std::string> expected = {"SetRenderState " + std::to_string((int)D3DRS_SOFTWAREVERTEXPROCESSING) + " 1", "CreateVertexShader 16 sw=1",
                                         "SetRenderState " + std::to_string((int)D3DRS_SOFTWAREVERTEXPROCESSING) + " 0"};
    // The order matters: the state has to be 1 when the shader is created, which the recorded sw=1
    // shows, and 0 again afterwards.
    EXPECT_EQ(Media3dCalls(device), expected);
    // Names are compared exactly.
    DWORD* other = shaders.CreateFromText(&device, "MORPH_VSH", g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                          g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, 0);
    EXPECT_NE(other, first);
    shaders.FreeAll(&device);
    // Both slots are freed through the device, each handle exactly once.
    EXPECT_EQ(device.liveShaders, 0);
    EXPECT_EQ(device.doubleDeletes, 0);
}

TEST(VertexShaderManager, FailuresGiveTheEmptyShaderAndSwitchSoftwareOff) {
    RecordingDevice device;
    CVertexShaderManager shaders;
    // The second line is no valid instruction, so this request fails because of its text. The next
    // one has good text and fails in the device.
    const char bad[] = "vs.1.0\nfrobnicate r0, v0";
    DWORD* slot = shaders.CreateFromText(&device, "bad", bad, sizeof(bad), g_morphShaderDeclaration,
                                         MORPH_SHADER_DECLARATION_SIZE, kSoftware);
    EXPECT_EQ(slot, &g_emptyShader);
    // The early exit must restore the state as well, or later drawing would stay in software
    // processing.
    EXPECT_EQ(device.state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);

    device.failShaderAfter = 0;
    slot = shaders.CreateFromText(&device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                  g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, kSoftware);
    EXPECT_EQ(slot, &g_emptyShader);
    EXPECT_EQ(device.state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);
    // The empty shader is shared by all failed requests, so its value must remain 0.
    EXPECT_EQ(g_emptyShader, 0u);
    // Empty text and a null device take the same way out as a failed creation: the caller gets a
    // valid pointer to a zero handle, not null.
    EXPECT_EQ(shaders.CreateFromText(&device, "empty", "", 0, g_morphShaderDeclaration, 36, 0), &g_emptyShader);
    EXPECT_EQ(shaders.CreateFromText(nullptr, "x", g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                     g_morphShaderDeclaration, 36, 0),
              &g_emptyShader);
    // A failed name is not remembered: a later request tries again.
    device.failShaderAfter = -1;
    slot = shaders.CreateFromText(&device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                  g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, kSoftware);
    EXPECT_NE(slot, &g_emptyShader);
    shaders.FreeAll(&device);
}

TEST(VertexShaderManager, DeleteAndRecreateKeepTheSlot) {
    RecordingDevice device;
    CVertexShaderManager shaders;
    DWORD* a = shaders.CreateFromText(&device, "a", g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                      g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, kSoftware);
    DWORD* b = shaders.CreateFromText(&device, "b", g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                      g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, 0);
    // Copied by value, because DeleteAll zeroes the slot itself.
    DWORD oldA = *a;
    shaders.DeleteAll(&device);
    EXPECT_EQ(*a, 0u);
    EXPECT_EQ(*b, 0u);
    EXPECT_EQ(device.liveShaders, 0);
    ASSERT_EQ(shaders.RecreateAll(&device), 1);
    EXPECT_NE(*a, 0u);
    // The slot stays where it was but its handle is new. Code may keep the DWORD pointer across a
    // device loss, but not a copy of the handle.
    EXPECT_NE(*a, oldA);
    EXPECT_NE(*b, 0u);

    // A failed re-creation leaves zero handles: nothing dead is set or deleted.
    shaders.DeleteAll(&device);
    // Setting the limit to the number already created makes the very next creation fail.
    device.failShaderAfter = device.shadersCreated;
    EXPECT_EQ(shaders.RecreateAll(&device), 0);
    EXPECT_EQ(*a, 0u);
    EXPECT_EQ(*b, 0u);
    EXPECT_EQ(device.state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);

    CMorphMesh morph;
    // The mesh is given the slot's address, and the handle there is 0 after the failed
    // re-creation.
    morph.Init(&device, nullptr, nullptr, a);
    device.ClearRecords();
    morph.BeginDraw(&device);
    // BeginDraw must test the handle and leave the device's shader alone when it is 0.
    EXPECT_EQ(device.Count("SetVertexShader "), 0);

    // With all handles at 0 there is nothing to delete, so a null device is accepted here.
    shaders.DeleteAll(nullptr);
    shaders.FreeAll(&device);
    EXPECT_EQ(device.doubleDeletes, 0);
    // An empty list counts as success, so a 1 doesn't prove that any shader was made.
    EXPECT_EQ(shaders.RecreateAll(&device), 1);  // nothing left to create
    shaders.FreeAll(nullptr);
}

}  // namespace
