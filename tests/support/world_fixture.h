// The fixture of the aquarium world tests: the generated media's packs loaded
// into a texture manager on a recording fake device, with the mesh cache and
// the vertex-buffer manager that the tank's members load through.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "platform/d3dx8.h"
#include "platform/random.h"
#include "tests/support/recording_device.h"
#include "tests/support/temp_folder.h"

// KAIROMI_DATA_DIR with a trailing slash, as the program's data folder.
inline std::string WorldDataFolder() {
    std::string folder = KAIROMI_DATA_DIR;
    if (folder.empty() || folder.back() != '/') folder += "/";
    return folder;
}

inline std::vector<BYTE>& Bytes(IDirect3DVertexBuffer8** handle) { return RecordingDevice::Bytes(*handle); }

template <typename T>
T VertexAt(IDirect3DVertexBuffer8** handle, int i) {
    T v;
    std::memcpy(&v, Bytes(handle).data() + i * sizeof(T), sizeof(T));
    return v;
}

inline bool SameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b, float e = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > e) return false;
    return true;
}

class WorldEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(12345);
        data = WorldDataFolder();
        textures.SetFolder((data + "aqua\\").c_str());
        ASSERT_EQ(textures.AddPack(&device, "aqua.dat", 1), 1);
        textures.SetFolder((data + "rock\\").c_str());
        ASSERT_EQ(textures.AddPack(&device, "rock.dat", 1), 1);
    }
    void TearDown() override {
        meshes.FreeAll();
        textures.FreeAll();
        buffers.FreeAll();
    }
    // A device loss: every manager releases, then re-creates, as the
    // application does around a reset.
    void LoseAndRestoreDevice() {
        textures.ReleaseDeviceTextures();
        meshes.ReleaseDeviceObjects();
        buffers.ReleaseAll();
        textures.RestoreDeviceTextures(&device);
        ASSERT_EQ(meshes.ReloadAll(&device, &textures), 1);
        ASSERT_EQ(buffers.RestoreAll(&device), 1);
    }

    RecordingDevice device;
    std::string data;
    CTextureManager textures;
    CMeshCache meshes;
    CVertexBufferManager buffers;
};
