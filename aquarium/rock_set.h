// The rock decoration: three rock models from the tank's mesh cache and one
// node per floor slot. Kind 0 (the large reef) always goes into node 0 and is
// drawn alone; kinds 1 and 2 stand in their slot.
#pragma once

#include "aquarium/rock_node.h"
#include "platform/d3d8.h"

class CMeshCache;
class CMshMesh;
class CTextureManager;

enum {
    kRockModelCount = 3,
    kRockNodeCount = 3,
};

// Model file names by kind, and the slot positions of kinds 1 and 2.
extern const char* const g_rockModelNames[kRockModelCount];
extern const D3DXVECTOR3 g_rockSlotPositions[kRockNodeCount];

class CRockSet {
public:
    CRockSet();

    // Sets data folder + "rock\" on the mesh cache and the texture manager,
    // loads "li_01.msh" .. "li_03.msh" (write-only) and empties every node.
    // 0 when a model cannot be loaded (a path that does not fit fails too).
    int Load(IDirect3DDevice8* device, const char* dataFolder, CMeshCache* meshes, CTextureManager* textures);
    // -1 empties the slot; 0 puts the large rock into node 0 whatever the
    // slot (Scaling 2, then (0, -0.37, 0.63)); 1 and 2 put their model into
    // the slot (Scaling 0.8, then the slot position). Other kinds and slots
    // outside 0..2 change nothing.
    void Place(int slot, int kind);
    // Each non-empty node: subset 0 opaque (alpha test NOTEQUAL 0), subset 1
    // blended (alpha test GREATEREQUAL 7). Stops after a node of kind 0.
    void Draw(IDirect3DDevice8* device);

    // Kind of the node, -1 for an empty node or a slot outside 0..2.
    int GetKind(int slot) const;
    // The node, or null when it is empty (or the slot is outside 0..2).
    CRockNode* GetPlaced(int slot);
    CMshMesh* GetModel(int kind) const { return (kind >= 0 && kind < kRockModelCount) ? models[kind] : nullptr; }

    CMshMesh* models[kRockModelCount];
    CRockNode nodes[kRockNodeCount];
};
