// The sea slug group: slugs crawl along their forward axis in a slow circle
// over the floor, following the ground mesh of the tank model, and keep
// apart from each other, from the rocks and from the anemones.
//
// The tank scene: construct, Load (after the fish), SetPopulation, then
// TestRockPlacement for each placed rock; every frame Startle through the
// anemones' ApplyProximity, UpdateAll, KeepInBounds, FollowGround with the
// tank model's ground mesh and world matrix, and PushOutOfRock for each
// placed rock; DrawAll with lighting off and blending SRCALPHA / INVSRCALPHA.
#pragma once

#include "aquarium/creatures/invertebrate_species.h"

class CSeaSlugSpecies : public CMorphInvertebrateSpecies {
public:
    CSeaSlugSpecies();
    ~CSeaSlugSpecies() override;

    // Keys "um00.msh" and "um01.msh", the plume and rhinophores "um.msh" and
    // the morph shader; 0 when a mesh cannot be loaded.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    // The morph bodies, then "um.msh" at the same world matrices.
    void DrawAll(IDirect3DDevice8* device) override;
    // A new slug sits on the box floor (the given y is not used) with a random
    // heading.
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;
    // Clamps each centre into the box, then SeparateSlugs.
    void KeepInBounds() override;
    // Pushes each slug that touches the hull out horizontally.
    void PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) override;
    // A slug on the rock moves in front of it (rock z - 0.25).
    void TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) override;
    // Sets every slug closer than 0.6 x radius to the point on that circle,
    // on its own side.
    void Startle(const D3DXVECTOR3& point, float radius) override;
    void AnimateOne(CInvertebrate* individual) override;

    // Every slug's height becomes the ground's under it (ground mesh in the
    // tank model's space, tankWorld its world matrix).
    void FollowGround(CCollisionMesh* ground, const D3DXMATRIX* tankWorld);
    void SeparateSlugs();

    CMshMesh* shellMesh;
};
