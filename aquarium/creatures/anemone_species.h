// The anemone group: anemones stay where they were put on the floor band in
// front of the back reef, open and close their tentacles every 180 frames and
// startle the creatures around them.
//
// The tank scene: construct, Load (after the fish), SetPopulation; every
// frame ApplyProximity for each of the eleven groups, then UpdateAll;
// DrawAll with lighting off and blending SRCALPHA / INVSRCALPHA.
#pragma once

#include "aquarium/creatures/invertebrate_species.h"

class CAnemoneSpecies : public CMorphInvertebrateSpecies {
public:
    CAnemoneSpecies();
    ~CAnemoneSpecies() override;

    // Keys "is00.msh" and "is01.msh" and the morph shader; 0 when a key or
    // the shader cannot be made.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void DrawAll(IDirect3DDevice8* device) override;
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;
    // A point of the band x -0.4..0.4, y -0.33, z -0.45..-0.3.
    int AddRandom(const StoredFishRecord* record) override;
    void Startle(const D3DXVECTOR3& point, float radius) override;  // anemones ignore it
    void AnimateOne(CInvertebrate* individual) override;

    // Startles the group's individuals within 0.4 of a point beside each
    // anemone (a little in front of its centre, jittered downward).
    void ApplyProximity(CSpecies* group);

};
