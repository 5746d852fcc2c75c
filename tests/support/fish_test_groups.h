// The seven fish groups loaded from the sample data folder on a device, for
// the fish behaviour and drawing tests and nothing else.
#pragma once

#include <memory>
#include <string>

#include "aquarium/creatures/species.h"
#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"

// A new group of a fish species (0..6), constructed and not loaded.
std::unique_ptr<CFishSpecies> FishTestMakeGroup(int species);

// The sample data folder with a trailing slash.
std::string FishTestDataDir();

// The caches a tank hands to its groups. Groups made through Load must be
// destroyed before this object (their fish buffers are registered here).
struct FishTestCaches {
    CFishBodyCache bodies;
    CMeshCache meshes;
    CTextureManager textures;
    ~FishTestCaches();
    // Loads group on device from the sample data; the group's Load result.
    int Load(CFishSpecies* group, IDirect3DDevice8* device);
};

// Largest distance by which the fish's centre (recomputed from its position
// and forward axis) lies outside the group's box shrunk by half its size;
// 0 when inside.
float FishTestBoxExcess(const CFishSpecies* group, CFish* fish);
