// The order in which the scene context's managers give up their device
// objects around a reset, make them again and are freed, seen on a recording
// device through a render device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/scene_objects.h"
#include "media/morph_mesh.h"
#include "tests/support/device_fake_d3d8.h"
#include "tests/support/image_files.h"
#include "tests/support/media3d_samples.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<BYTE> MeshBytes(const char* texture) {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(BuildMshFile(Media3dQuadMesh(1, texture), &bytes));
    return bytes;
}

bool Live(const RecordingDevice* device, DWORD handle) {
    return std::find(device->liveHandles.begin(), device->liveHandles.end(), handle) != device->liveHandles.end();
}

}  // namespace

TEST(AppSceneObjects, ResetRestoresInDependencyOrderAndFreeLeavesOnlyTheOwners) {
    TempFolder folder("scene_objects");
    ASSERT_FALSE(folder.Path().empty());
    folder.Write("iface.tga", imagefiles::SolidTga(4, 4, 0xFF102030));
    folder.Write("tank.tga", imagefiles::SolidTga(4, 4, 0xFF405060));
    folder.Write("a.msh", MeshBytes("iface.tga"));
    folder.Write("b.msh", MeshBytes("tank.tga"));
    FhFileDesc fish = Media3dFishBody(3);  // 12 bytes of indices, told apart from a mesh's 8
    fish.textureName = "tank.tga";
    std::vector<BYTE> fishBytes;
    ASSERT_TRUE(BuildFhFile(fish, &fishBytes));
    folder.Write("fish.fh", fishBytes);
    const std::string dir = folder.Backslashed();

    FakeDirect3D8 d3d;
    FakeD3DAdapter adapter;
    adapter.modes = {FakeMode(640, 480, D3DFMT_X8R8G8B8)};
    d3d.adapters = {adapter};
    SceneObjects o;
    ASSERT_EQ(o.renderDevice.CreateFrom(&d3d), 1);
    o.renderDevice.SelectMode(1, DEFAULT_DISPLAY_SIZE);
    ASSERT_EQ(o.renderDevice.CreateOrResetDevice(nullptr), 1);
    RecordingDevice* dev = d3d.lastDevice;
    IDirect3DDevice8* device = o.renderDevice.GetDevice();
    ASSERT_EQ(device, dev);
    dev->AddRef();  // the counters are read after FreeSceneObjects lets the device go

    o.interfaceTextures.SetFolder(dir.c_str());
    o.tankTextures.SetFolder(dir.c_str());
    o.meshCacheA.SetFolder(dir.c_str());
    o.meshCacheB.SetFolder(dir.c_str());
    o.fishBodies.SetFolder(dir.c_str());
    CMshMesh* meshA = o.meshCacheA.Load(device, "a.msh", &o.interfaceTextures, D3DUSAGE_WRITEONLY);
    CMshMesh* meshB = o.meshCacheB.Load(device, "b.msh", &o.tankTextures, D3DUSAGE_WRITEONLY);
    CFishBody* body = o.fishBodies.Load(device, "fish.fh", &o.tankTextures);
    ASSERT_TRUE(meshA && meshB && body);
    ASSERT_NE(meshA->GetSubset(0)->texture, nullptr);
    ASSERT_NE(meshB->GetSubset(0)->texture, nullptr);
    IDirect3DVertexBuffer8** vb1 = o.vertexBuffers1.Create(device, 96, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT);
    IDirect3DVertexBuffer8** vb2 = o.vertexBuffers2.Create(device, 160, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT);
    DWORD* shader = o.shaders.CreateFromText(device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                             g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE, 0);
    ASSERT_TRUE(*vb1 && *vb2 && *shader);
    const int buffers = dev->LiveBuffers();  // 2 per mesh, the body's indices, 2 managed
    ASSERT_EQ(buffers, 7);
    ASSERT_EQ(dev->LiveTextures(), 2);

    // What a frame left bound goes with the rest.
    dev->SetTexture(0, meshB->GetSubset(0)->texture);
    dev->SetStreamSource(0, *vb1, 12);
    ReleaseSceneDeviceObjects(o.context);
    EXPECT_EQ(dev->LiveTextures(), 0);
    EXPECT_EQ(dev->LiveBuffers(), 0);
    EXPECT_EQ(dev->liveShaders, 0);
    EXPECT_EQ(dev->state.textures[0], nullptr);
    EXPECT_EQ(dev->state.streamBuffers[0], nullptr);

    dev->ClearRecords();
    o.context.screenWidth = o.context.screenHeight = 0;
    RestoreSceneDeviceObjects(o.context);
    EXPECT_EQ(o.context.screenWidth, 640.0f);
    EXPECT_EQ(o.context.screenHeight, 480.0f);
    // Meshes copy bare texture pointers when they load, so both textures are
    // made before the first mesh buffer and each mesh holds what its own
    // manager now has in the slot. Fish bodies hold slots and may come anywhere.
    const int firstMeshBuffer = std::min(dev->Find("CreateVertexBuffer 128 "), dev->Find("CreateIndexBuffer 8 "));
    ASSERT_GE(firstMeshBuffer, 0);
    int texturesBefore = 0;
    for (int i = 0; i < firstMeshBuffer; ++i) texturesBefore += dev->log[i].rfind("CreateTexture", 0) == 0;
    EXPECT_EQ(texturesBefore, 2) << "textures made after a mesh's buffers";
    EXPECT_EQ(dev->Count("CreateTexture"), 2);
    IDirect3DTexture8* iface = o.interfaceTextures.GetRawTexture(device, "iface.tga", 1);
    IDirect3DTexture8* tank = o.tankTextures.GetRawTexture(device, "tank.tga", 1);
    ASSERT_TRUE(iface && tank);
    EXPECT_EQ(meshA->GetSubset(0)->texture, iface);
    EXPECT_EQ(meshB->GetSubset(0)->texture, tank);
    EXPECT_EQ(static_cast<RecordingTexture*>(iface)->FirstTexel(), 0xFF102030u);
    EXPECT_EQ(*body->GetTextureHandle(), tank);
    EXPECT_NE(body->GetIndexBuffer(), nullptr);
    EXPECT_TRUE(*vb1 && *vb2);
    EXPECT_TRUE(Live(dev, *shader));
    EXPECT_EQ(dev->LiveBuffers(), buffers);
    EXPECT_EQ(dev->LiveTextures(), 2);

    // Free takes what the application frees, shaders before the device; the
    // fish bodies and vertex buffers stay with their owners.
    FreeSceneObjects(o.context);
    EXPECT_EQ(o.renderDevice.GetDevice(), nullptr);
    EXPECT_EQ(dev->LiveTextures(), 0);
    EXPECT_EQ(dev->liveShaders, 0);
    EXPECT_EQ(dev->LiveBuffers(), 3);
    EXPECT_EQ(o.meshCacheA.GetCount() + o.meshCacheB.GetCount(), 0u);
    o.Free();
    EXPECT_EQ(dev->LiveBuffers(), 0);
    dev->Release();
}
