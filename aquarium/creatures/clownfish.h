// The clownfish group: the common swimming machine outside the anemone, a
// steering run to the anemone when the anemone's attraction reaches a fish
// (state 12), and a resting state inside it (16) in which the same machine
// runs in the sub-state. It keeps to the front half of the tank.
//
// The tank scene: construct, Load, SetPopulation, every frame the anemone's
// proximity test calls Startle (the attraction), then UpdateAll and
// KeepInBounds; DrawOne in draw order.
#pragma once

#include "aquarium/creatures/species.h"

enum {
    ClownfishToAnemone = 12,  // steering to the anemone's point
    ClownfishResting = 16,    // inside the anemone; the sub-state swims
};

class CClownfishSpecies : public CFishSpecies {
public:
    CClownfishSpecies();
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void ReleaseAll() override;
    void UpdateAll(DWORD now) override;
    void DrawOne(IDirect3DDevice8* device, int index) override;
    int AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) override;
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;
    // The anemone's attraction: every clownfish near the end of its state,
    // neither resting nor going to the food, steers to the point. The radius
    // is not used.
    void Startle(const D3DXVECTOR3& point, float radius) override;
    // Inside the anemone the resting chooser (ChooseSubState); outside it the
    // common chooser of the fish groups, so runs outside end as everyone's
    // (a fed clownfish leaves state 9 for 10).
    void ChooseNextState(CFish* fish, int endedState) override;

    // The resting chooser: writes its result to the sub-state; some choices
    // after a hover or a swim make the fish leave the anemone (state 1).
    void ChooseSubState(CFish* fish, int endedSubState);
    // One frame of state 12.
    void SteerToAnemone(CFish* fish, const D3DXVECTOR3& target);
    // One frame of one fish's behaviour (without the body deform).
    void Behave(CFish* fish);
};
