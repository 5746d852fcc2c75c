// The top shell group: shells live on the inside of the front glass (z -0.6)
// with their sole toward the viewer, crawl very slowly along the glass toward
// a goal, turning by a tiny amount each frame, and pick a new goal on
// reaching it or the edge of their patch (x -0.42..0.42, y -0.3 and up).
//
// The tank scene: construct, Load (after the fish), SetPopulation; every
// frame UpdateAll (which already keeps them in bounds) and KeepInBounds;
// DrawAll with lighting off and blending SRCALPHA / INVSRCALPHA.
#pragma once

#include "aquarium/creatures/invertebrate_species.h"

constexpr float kTopShellGlassZ = -0.6f;

class CTopShellSpecies : public CMorphInvertebrateSpecies {
public:
    CTopShellSpecies();
    ~CTopShellSpecies() override;

    // The cone "ka.msh", the keys "ka01.msh" and "ka00.msh" and the morph
    // shader; 0 when one of the three meshes cannot be loaded.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    // AnimateOne and UpdateCentre per shell, then KeepInBounds.
    void UpdateAll(DWORD now) override;
    // The morph feet, then the cone at the same world matrices.
    void DrawAll(IDirect3DDevice8* device) override;
    // A new shell is turned onto the glass with a random heading along it.
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;
    // A point on the glass: x -0.5..0.5, y -0.1..0.1.
    int AddRandom(const StoredFishRecord* record) override;
    void KeepInBounds() override;
    void Startle(const D3DXVECTOR3& point, float radius) override;  // shells ignore it
    void AnimateOne(CInvertebrate* individual) override;

    // A fresh goal on the glass: x -0.38..0.62, y -0.3..0, its own z.
    void PickTarget(CInvertebrate* individual);
    void SeparateShells();

    CMshMesh* shellMesh;  // owned by the mesh cache
};
