/*
 * Makes fish groups by species number, loads them through one shared set of caches and measures
 * how far a fish strays from its group's box. A group is made unloaded, so it passes through
 * FishTestCaches::Load before a test relies on its data.
 */
#include "tests/support/fish_test_groups.h"

#include <algorithm>

#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"

std::unique_ptr<CFishSpecies> FishTestMakeGroup(int species) {
    switch (species) {
        case TigerAngel:
            return std::unique_ptr<CFishSpecies>(new CTigerAngelSpecies());
        case SmithButterfly:
            return std::unique_ptr<CFishSpecies>(new CSmithButterflySpecies());
        case BlueAngel:
            return std::unique_ptr<CFishSpecies>(new CBlueAngelSpecies());
        case EmperorAngel:
            return std::unique_ptr<CFishSpecies>(new CEmperorAngelSpecies());
        case Clownfish:
            return std::unique_ptr<CFishSpecies>(new CClownfishSpecies());
        case GreenPuffer:
            return std::unique_ptr<CFishSpecies>(new CGreenPufferSpecies());
        case RainbowAngel:
            return std::unique_ptr<CFishSpecies>(new CRainbowAngelSpecies());
        default:
            // A number without a group gives null, which the caller has to check before loading.
            return nullptr;
    }
}

std::string FishTestDataDir() { return KAIROMI_DATA_DIR; }

FishTestCaches::~FishTestCaches() {
    bodies.FreeAll();
    textures.FreeAll();
    meshes.FreeAll();
}

int FishTestCaches::Load(CFishSpecies* group, IDirect3DDevice8* device) {
    return group->Load(device, FishTestDataDir().c_str(), &bodies, &textures, &meshes, nullptr);
}

float FishTestBoxExcess(const CFishSpecies* group, CFish* fish) {
    float h = fish->size * 0.5f;
    D3DXVECTOR3 f(fish->rotation._31, fish->rotation._32, fish->rotation._33);
    // The position lies half a size ahead of the centre on the forward axis, so step back. With
    // size 2, position z 5 and forward (0, 0, 1), the centre is at z 4.
    D3DXVECTOR3 c = fish->position - f * h;
    float e = 0.0f;
    // The worst single axis counts, not the distance to a corner. With xMinimum -10, h 1 and c.x
    // -9.5 the excess is 0.5.
    e = std::max(e, (group->xMinimum + h) - c.x);
    e = std::max(e, c.x - (group->xMaximum - h));
    e = std::max(e, (group->yMinimum + h) - c.y);
    e = std::max(e, c.y - (group->yMaximum - h));
    e = std::max(e, (group->zMinimum + h) - c.z);
    e = std::max(e, c.z - (group->zMaximum - h));
    return e;
}
