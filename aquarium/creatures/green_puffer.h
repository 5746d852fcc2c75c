// The green puffer group. Its mode (the sub-state) picks the motion: 0 the
// feeding run, 1 a drifting wander driven by the velocity vector, 2 a charge
// at a fish that came in front of it, 3 the coast to a stop after the charge.
// Its spine stays straight. It keeps to the front half of the tank.
//
// The tank scene: construct, Load, SetPopulation; every frame Startle through
// the anemone's proximity test, UpdateAll, KeepInBounds, and after the
// separation passes CheckCharge for every fish of species 0..4 and 6; DrawOne
// in draw order.
#pragma once

#include "aquarium/creatures/species.h"

enum PufferMode {
    PufferFeeding = 0,
    PufferWander = 1,
    PufferCharge = 2,
    PufferAfterCharge = 3,
};

class CGreenPufferSpecies : public CFishSpecies {
public:
    CGreenPufferSpecies();
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void ReleaseAll() override;
    void UpdateAll(DWORD now) override;
    void DrawOne(IDirect3DDevice8* device, int index) override;
    int AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) override;
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;
    // Every puffer strictly inside the radius rises along its up axis, the
    // more the farther it is.
    void Startle(const D3DXVECTOR3& point, float radius) override;
    void ChooseNextState(CFish* fish, int endedState) override;

    // A puffer that sees the fish two body lengths ahead charges at it; a
    // charging puffer that reaches it startles it and pauses.
    void CheckCharge(CCreature* fish);

    // One frame of one puffer by its mode (without the body deform).
    void Behave(CFish* fish);

private:
    void FeedingRun(CFish* fish);
    void Wander(CFish* fish);
    void Avoid(CFish* fish);
};
