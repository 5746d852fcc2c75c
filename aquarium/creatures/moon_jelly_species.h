// The moon jelly group: each jelly pulses (its bell opens and closes every
// 180 frames and each pulse pushes it along its up axis), drifts on its own
// momentum and runs a small state machine of hovering, swimming, turning and
// pitching; a jelly that sinks below y -0.03 pitches back toward upright.
//
// The tank scene: construct, Load (after the fish), SetPopulation, then
// TestRockPlacement for each placed rock; every frame UpdateAll,
// KeepInBounds and PushOutOfRock for each placed rock; DrawAll additive
// (blend ONE / ONE) without z writes, after the other invertebrates.
#pragma once

#include "aquarium/creatures/invertebrate_species.h"

enum MoonJellyState {
    JellyHover = 0,
    JellySwim = 1,
    JellyTurnLeft = 4,   // yaw +0.5 degrees a frame
    JellyTurnRight = 5,  // yaw -0.5 degrees a frame
    JellyPitch = 6,      // pitch +0.5 degrees a frame
    JellyPitchHigh = 7,  // pitch +0.5 degrees a frame while above y -0.03
};

constexpr float kJellyFloor = -0.03f;  // jellies rise back above this height

class CMoonJellySpecies : public CMorphInvertebrateSpecies {
public:
    CMoonJellySpecies();
    ~CMoonJellySpecies() override;

    // Keys "kr00.msh" and "kr01.msh" and the morph shader; 0 when a key
    // cannot be loaded.
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void DrawAll(IDirect3DDevice8* device) override;
    // New jellies start no lower than y -0.03; every jelly chooses its first
    // state on its first frame.
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;
    // Clamps the point half a size behind each jelly's base into the box.
    void KeepInBounds() override;
    // Pushes the first jelly (in list order) whose bell touches the hull out
    // along the touched face; at most one a call.
    void PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) override;
    // A jelly above the rock moves 0.3 toward the front glass.
    void TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) override;
    void Startle(const D3DXVECTOR3& point, float radius) override;  // jellies ignore it
    void AnimateOne(CInvertebrate* individual) override;

    // Picks the state (and timer) that follows `state`.
    void ChooseNextState(CInvertebrate* individual, int state);

};
