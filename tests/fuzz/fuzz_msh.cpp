// A .msh mesh loaded, drawn into the fake device and reloaded.
#include "media/msh_mesh.h"
#include "media/texture_manager.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = FuzzWriteFile("mesh/input.msh", data, size);
    RecordingDevice* device = FuzzDevice();
    CTextureManager textures;
    textures.SetFolder((FuzzFolder() + "mesh\\").c_str());
    {
        // The mesh ends with this block, before FreeAll is called on the manager passed to its
        // Load.
        CMshMesh mesh;
        if (mesh.Load(device, path.c_str(), &textures, D3DUSAGE_WRITEONLY)) {
            mesh.Draw(device);
            mesh.Reload(device, &textures);
        }
    }
    textures.FreeAll();
    // The device is static and outlives this input, so its log is emptied before returning.
    device->log.clear();
    return 0;
}
