// The release, restore and free passes shared by the application and the
// tank harness, over a whole tank on the real device: each owner the context
// points at gives up its device objects, gets them back after the reset, and
// is freed at the end, except what is left to its owner's destruction.
#include "app/scene_objects.h"

#include <gtest/gtest.h>

#include "aquarium/creatures/invertebrate_species.h"
#include "aquarium/tank_scene.h"
#include "platform/d3d8.h"
#include "tests/support/tank_harness.h"

namespace {

TEST(SceneObjects, EveryOwnerGivesUpItsDeviceObjectsAndGetsThemBack) {
    TankHarness h;
    ASSERT_TRUE(h.Open(640, 480));
    ASSERT_EQ(h.CreateTank(), 1);
    IDirect3DDevice8* device = h.Device();
    CTankScene* tank = h.Tank();
    ASSERT_EQ(tank->InitHud(&h.context), 1);

    // Something of every owner: the tank brings the tank textures, meshes,
    // bodies and the morph shader; the rest is added here.
    CFishBody* body = h.fishBodies.Find("fh00.fh");
    CMshMesh* tankMesh = h.meshCacheB.Find("fn00.msh");
    const std::string fish = std::string(KAIROMI_DATA_DIR) + "fish\\";
    h.meshCacheA.SetFolder(fish.c_str());
    h.interfaceTextures.SetFolder(fish.c_str());
    CMshMesh* interfaceMesh = h.meshCacheA.Load(device, "fn00.msh", &h.interfaceTextures, 0);
    IDirect3DVertexBuffer8** buffer1 = h.vertexBuffers1.Create(device, 64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED);
    IDirect3DVertexBuffer8** buffer2 = h.vertexBuffers2.Create(device, 64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED);
    DWORD* shader = InvertebrateCreateMorphShader(device, &h.shaders);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(tankMesh, nullptr);
    ASSERT_NE(interfaceMesh, nullptr);
    ASSERT_NE(buffer1, nullptr);
    ASSERT_NE(buffer2, nullptr);
    struct Held {
        const char* owner;
        const void* object;
    };
    auto held = [&] {
        return std::vector<Held>{{"tank textures", *tank->m_food.texture},
                                 {"interface textures", *tank->m_hudSheet},
                                 {"tank meshes", tankMesh->GetVertexBuffer()},
                                 {"interface meshes", interfaceMesh->GetVertexBuffer()},
                                 {"fish bodies", body->GetIndexBuffer()},
                                 {"vertex buffers 1", *buffer1},
                                 {"vertex buffers 2", *buffer2},
                                 {"shaders", (const void*)(uintptr_t)*shader}};
    };
    for (const Held& x : held()) EXPECT_NE(x.object, nullptr) << x.owner << " before";

    ReleaseSceneDeviceObjects(h.context);
    for (const Held& x : held()) EXPECT_EQ(x.object, nullptr) << x.owner << " released";

    ASSERT_TRUE(h.renderDevice.CreateOrResetDevice(h.window));
    h.context.screenWidth = h.context.screenHeight = 0;
    RestoreSceneDeviceObjects(h.context);
    for (const Held& x : held()) EXPECT_NE(x.object, nullptr) << x.owner << " restored";
    EXPECT_EQ(h.context.screenWidth, 640.0f);
    EXPECT_EQ(h.context.screenHeight, 480.0f);

    // The end: the tank scene, the textures, the meshes and the device go;
    // fish bodies and vertex buffers stay for their owners.
    FreeSceneObjects(h.context);
    EXPECT_EQ(h.tankScene, nullptr);
    EXPECT_EQ(h.meshCacheA.GetCount(), 0u);
    EXPECT_EQ(h.meshCacheB.GetCount(), 0u);
    EXPECT_EQ(h.renderDevice.GetDevice(), nullptr);
    EXPECT_GT(h.fishBodies.GetBodyCount(), 0u);
}

}  // namespace
