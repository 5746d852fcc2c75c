// Vertex-buffer and vertex-shader managers, and the morph mesh's calls.
#include <gtest/gtest.h>

#include <cstring>

#include "media/mesh_cache.h"
#include "media/morph_mesh.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// Create hands out the address of a slot, not the buffer itself. The slot goes null on release and
// is refilled on restore, so a caller may keep the address but must read the buffer through it
// each time.
TEST(VertexBufferManager, HandlesSurviveReleaseAndRestore) {
    RecordingDevice device;
    {
        CVertexBufferManager manager;
        IDirect3DVertexBuffer8** a = manager.Create(&device, 96, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED);
        IDirect3DVertexBuffer8** b = manager.Create(&device, 72, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_MANAGED);
        ASSERT_TRUE(*a && *b);
        EXPECT_NE(a, b);

        manager.ReleaseAll();
        EXPECT_EQ(*a, nullptr);
        EXPECT_EQ(*b, nullptr);
        EXPECT_EQ(device.LiveBuffers(), 0);

        device.ClearRecords();
        ASSERT_EQ(manager.RestoreAll(&device), 1);
        ASSERT_TRUE(*a && *b);
        // Newest first, each with its own parameters.
        std::vector<std::string> expected = {"CreateVertexBuffer 72 8 338 1", "CreateVertexBuffer 96 8 274 1"};
        EXPECT_EQ(Media3dCalls(device), expected);
        D3DVERTEXBUFFER_DESC desc;
        (*a)->GetDesc(&desc);
        EXPECT_EQ(desc.Size, 96u);
        EXPECT_EQ(desc.FVF, 0x112u);

        // A failed restore stops at the newest record; the older stays empty.
        manager.ReleaseAll();
        // Makes the next creation fail. b is the newer record and is tried first, so a is not
        // attempted at all.
        device.failBufferAfter = device.buffersCreated;
        EXPECT_EQ(manager.RestoreAll(&device), 0);
        EXPECT_EQ(*a, nullptr);
        EXPECT_EQ(*b, nullptr);
        EXPECT_EQ(manager.RestoreAll(nullptr), 0);
        device.failBufferAfter = -1;
        ASSERT_EQ(manager.RestoreAll(&device), 1);

        // Remove of an unknown buffer changes nothing; of a known one frees it.
        manager.Remove(nullptr);
        IDirect3DVertexBuffer8* stranger = nullptr;
        device.CreateVertexBuffer(8, 0, 0x2, D3DPOOL_MANAGED, &stranger);
        manager.Remove(stranger);
        // Three live buffers are a, b and the stranger: Remove must not release a buffer it has no
        // record of.
        EXPECT_EQ(device.LiveBuffers(), 3);
        stranger->Release();
        manager.Remove(*b);
        EXPECT_EQ(device.LiveBuffers(), 1);
        // A second release and restore shows that the record of b went with its buffer; otherwise
        // two buffers would come back.
        manager.ReleaseAll();
        ASSERT_EQ(manager.RestoreAll(&device), 1);
        EXPECT_EQ(device.LiveBuffers(), 1);
        EXPECT_NE(*a, nullptr);
    }
    // The manager's block has ended, so its destructor must have released the buffer still
    // recorded.
    EXPECT_EQ(device.LiveBuffers(), 0);
}

TEST(VertexBufferManager, FailedCreationsShareTheEmptyHandle) {
    RecordingDevice device;
    device.failBufferAfter = 0;
    CVertexBufferManager manager;
    IDirect3DVertexBuffer8** a = manager.Create(&device, 96, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED);
    IDirect3DVertexBuffer8** b = manager.Create(nullptr, 96, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED);
    // A failed Create returns the address of a shared empty slot instead of null, so callers can
    // dereference the result without a check. CreateBuffer returns the buffer itself, and there a
    // failure is a plain null.
    EXPECT_EQ(a, &g_emptyVertexBuffer.buffer);
    EXPECT_EQ(b, a);
    EXPECT_EQ(*a, nullptr);
    EXPECT_EQ(manager.CreateBuffer(&device, 4, 0, 0x2, D3DPOOL_MANAGED), nullptr);
    // Nothing was kept: a restore creates nothing.
    device.failBufferAfter = -1;
    device.ClearRecords();
    EXPECT_EQ(manager.RestoreAll(&device), 1);
    EXPECT_TRUE(Media3dCalls(device).empty());
    manager.FreeAll();
    // Freeing again with nothing recorded must do no harm.
    manager.FreeAll();
}

constexpr DWORD kSoftware = D3DUSAGE_SOFTWAREPROCESSING;

// The name is the key: four requests for the same name build one shader and get the same slot, so
// the species loop costs a single creation.
TEST(VertexShaderManager, OneShaderPerName) {
    RecordingDevice device;
    CVertexShaderManager shaders;
    DWORD* first = nullptr;
    for (int species = 0; species < 4; ++species) {
        DWORD* slot = shaders.CreateFromText(&device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                             g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, kSoftware);
        ASSERT_NE(slot, &g_emptyShader);
        if (!first) first = slot;
        EXPECT_EQ(slot, first);
    }
    EXPECT_EQ(device.shadersCreated, 1);
    EXPECT_NE(*first, 0u);
    // Created with software processing switched on around it, then off.
    std::vector<std::string> expected = {"SetRenderState " + std::to_string((int)D3DRS_SOFTWAREVERTEXPROCESSING) + " 1", "CreateVertexShader 16 sw=1",
                                         "SetRenderState " + std::to_string((int)D3DRS_SOFTWAREVERTEXPROCESSING) + " 0"};
    EXPECT_EQ(Media3dCalls(device), expected);
    // Names are compared exactly.
    DWORD* other = shaders.CreateFromText(&device, "MORPH_VSH", g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                          g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, 0);
    EXPECT_NE(other, first);
    // Shader handles are deleted through the device, so FreeAll needs it, and each handle has to
    // be deleted exactly once.
    shaders.FreeAll(&device);
    EXPECT_EQ(device.liveShaders, 0);
    EXPECT_EQ(device.doubleDeletes, 0);
}

TEST(VertexShaderManager, FailuresGiveTheEmptyShaderAndSwitchSoftwareOff) {
    RecordingDevice device;
    CVertexShaderManager shaders;
    // The second line is no valid instruction, so this text fails in the assembler, before any
    // shader is created on the device.
    const char bad[] = "vs.1.0\nfrobnicate r0, v0";
    DWORD* slot = shaders.CreateFromText(&device, "bad", bad, sizeof(bad), g_morphShaderDeclaration,
                                         MORPH_SHADER_DECLARATION_SIZE, kSoftware);
    EXPECT_EQ(slot, &g_emptyShader);
    EXPECT_EQ(device.state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);

    // This time the text is good and the device refuses the creation. The render state must be
    // switched off again on this path too, or later drawing would stay in software processing.
    device.failShaderAfter = 0;
    slot = shaders.CreateFromText(&device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                  g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, kSoftware);
    EXPECT_EQ(slot, &g_emptyShader);
    EXPECT_EQ(device.state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);
    // The failed requests share this one variable, so a handle written into it would show up for
    // all of them.
    EXPECT_EQ(g_emptyShader, 0u);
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
    // Keeps the old handle by value, because the slot behind a is about to be overwritten.
    DWORD oldA = *a;
    // Deleting zeroes the handles but keeps the records, which is what lets RecreateAll fill the
    // same slots with new shaders.
    shaders.DeleteAll(&device);
    EXPECT_EQ(*a, 0u);
    EXPECT_EQ(*b, 0u);
    EXPECT_EQ(device.liveShaders, 0);
    ASSERT_EQ(shaders.RecreateAll(&device), 1);
    EXPECT_NE(*a, 0u);
    EXPECT_NE(*a, oldA);
    EXPECT_NE(*b, 0u);

    // A failed re-creation leaves zero handles: nothing dead is set or deleted.
    shaders.DeleteAll(&device);
    device.failShaderAfter = device.shadersCreated;
    EXPECT_EQ(shaders.RecreateAll(&device), 0);
    EXPECT_EQ(*a, 0u);
    EXPECT_EQ(*b, 0u);
    EXPECT_EQ(device.state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING], 0u);

    CMorphMesh morph;
    // The mesh holds the address of the slot, so it sees the zero left by the failed re-creation.
    morph.Init(&device, nullptr, nullptr, a);
    device.ClearRecords();
    morph.BeginDraw(&device);
    // With a zero handle BeginDraw must set no shader. The trailing space in the searched text
    // keeps SetVertexShaderConstant out of the count.
    EXPECT_EQ(device.Count("SetVertexShader "), 0);

    // No device is needed here, as the handles are already zero. FreeAll then drops the records as
    // well, so the next RecreateAll has no work and still reports success.
    shaders.DeleteAll(nullptr);
    shaders.FreeAll(&device);
    EXPECT_EQ(device.doubleDeletes, 0);
    EXPECT_EQ(shaders.RecreateAll(&device), 1);  // nothing left to create
    shaders.FreeAll(nullptr);
}

TEST(MorphMesh, DrawCalls) {
    RecordingDevice device;
    Media3dWriteTemp("keyA.msh", [] {
        std::vector<BYTE> b;
        BuildMshFile(Media3dQuadMesh(2), &b);
        return b;
    }());
    CMeshCache cache;
    cache.SetFolder(Media3dTempFolder().c_str());
    CMshMesh* keyA = cache.Load(&device, "keyA.msh", nullptr, 24);
    CMshMesh* keyB = cache.Load(&device, "keyA.msh", nullptr, 24);
    ASSERT_NE(keyA, nullptr);
    DWORD handle = 0x20000;

    // A distinct translation on each axis and a scale in x alone make a swapped row, a wrong
    // multiplication order or a missing transpose visible in the constants below.
    D3DXMATRIX view, projection, world;
    D3DXMatrixTranslation(&view, 0, 0, 5);
    D3DXMatrixIdentity(&projection);
    projection._11 = 2.0f;
    D3DXMatrixTranslation(&world, 1, 2, 3);
    // SetConstants is given just the world matrix and takes view and projection from the device,
    // so both must be set before it is called.
    device.SetTransform(D3DTS_VIEW, &view);
    device.SetTransform(D3DTS_PROJECTION, &projection);

    CMorphMesh morph;
    EXPECT_EQ(morph.Init(&device, keyA, keyB, &handle), 1);
    device.ClearRecords();
    // The calls depend on this order: BeginDraw sets the shader and both key streams, SetConstants
    // fills the registers, PrepareSubset sets texture and material, DrawSubset draws, and EndDraw
    // unbinds stream 1 so that later draws don't inherit it.
    morph.BeginDraw(&device);
    morph.SetConstants(&device, &world, 0.25f);
    keyA->PrepareSubset(&device, 0);
    morph.DrawSubset(&device, 0);
    morph.EndDraw(&device);
    std::vector<std::string> expected = {
        "SetVertexShader 131072",         "SetStreamSource 0 buffer 32",
        "SetStreamSource 1 buffer 32",    "SetVertexShaderConstant 0 1",
        "SetVertexShaderConstant 1 1",    "SetVertexShaderConstant 4 4",
        "SetVertexShaderConstant 8 4",    "SetVertexShaderConstant 2 1",
        "SetTexture 0 null",              "SetMaterial 0.100",
        "SetIndices buffer 0",            "DrawIndexedPrimitive 5 0 4 0 2",
        "SetStreamSource 1 null 0",
    };
    EXPECT_EQ(Media3dCalls(device), expected);
    // A register holds four floats, so constants[8] is the x of c2. The weights of the two keys
    // add up to 1: for 0.25 they are 0.75 and 0.25.
    EXPECT_FLOAT_EQ(device.state.constants[8], 0.75f);
    EXPECT_FLOAT_EQ(device.state.constants[9], 0.25f);
    EXPECT_FLOAT_EQ(device.state.constants[4], 1.0f);
    // c4..c7 are the rows of the transposed world x view x projection: the
    // translation (1, 2, 8) scaled by 2 in x ends in column 3.
    EXPECT_FLOAT_EQ(device.state.constants[16], 2.0f);
    EXPECT_FLOAT_EQ(device.state.constants[19], 2.0f);
    EXPECT_FLOAT_EQ(device.state.constants[23], 2.0f);
    EXPECT_FLOAT_EQ(device.state.constants[27], 8.0f);
    EXPECT_FLOAT_EQ(device.state.constants[31], 1.0f);
    // c8 to c11 hold the transposed world x view without the projection, so the x translation in
    // constants[35] is 1 and not 2, while z is 3 + 5 = 8 in both matrices.
    EXPECT_FLOAT_EQ(device.state.constants[47], 1.0f);
    EXPECT_FLOAT_EQ(device.state.constants[43], 8.0f);
    EXPECT_FLOAT_EQ(device.state.constants[35], 1.0f);
    cache.FreeAll();
    EXPECT_EQ(device.LiveBuffers(), 0);
}

TEST(MorphMesh, ShaderText) {
    EXPECT_EQ(std::strlen(g_morphShaderText), 149u);
    // 0xFFFFFFFF ends a vertex shader declaration. At index 8 it makes nine DWORDs, the 36 bytes
    // passed as a size above.
    EXPECT_EQ(g_morphShaderDeclaration[8], 0xFFFFFFFFu);
    // The length counts the terminating zero, so the last character sits at length - 2.
    EXPECT_EQ(g_morphShaderText[MORPH_SHADER_TEXT_LENGTH - 2], '4');
}

}  // namespace
