// A text .x file through the two loaders that read them: the mesh with its
// materials, drawn range by range, and the collision mesh built from it.
#include "aquarium/collision_mesh.h"
#include "media/texture_manager.h"
#include "media/x_mesh.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = FuzzWriteFile("x/input.x", data, size);
    RecordingDevice* device = FuzzDevice();
    CTextureManager textures;
    textures.SetFolder((FuzzFolder() + "x\\").c_str());
    {
        CXMesh mesh;
        if (mesh.Load(device, path.c_str(), &textures, 1)) {
            mesh.ScaleVertices(0.5f);
            mesh.DrawAll(device);
            if (mesh.BindRange(device))
                for (DWORD i = 0; i < mesh.GetAttributeCount(); ++i) mesh.DrawRange(device, i);
        }
    }
    {
        CCollisionMesh hull;
        hull.Build(device, path.c_str());
    }
    textures.FreeAll();
    device->log.clear();
    return 0;
}
