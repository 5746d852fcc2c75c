/*
 * Keeps the rock models apart from the nodes that place them. Load fetches the models and empties
 * the nodes, Place then writes a kind and pose into a node, and Draw looks the model up by that
 * kind. Load has to come first, as it would wipe earlier placements. A model that failed to load
 * leaves a null pointer, which Draw skips.
 */
#include "aquarium/rock_set.h"

#include <cstdio>

#include "media/mesh_cache.h"
#include "media/msh_mesh.h"
#include "media/texture_manager.h"

const char* const g_rockModelNames[kRockModelCount] = {"li_01.msh", "li_02.msh", "li_03.msh"};

const D3DXVECTOR3 g_rockSlotPositions[kRockNodeCount] = {
    D3DXVECTOR3(-0.6f, -0.353f, 0.0f),
    D3DXVECTOR3(0.0f, -0.39f, 0.5f),
    D3DXVECTOR3(0.6f, -0.353f, -0.03f),
};

CRockSet::CRockSet() {
    for (int i = 0; i < kRockModelCount; ++i) models[i] = nullptr;
}

int CRockSet::Load(IDirect3DDevice8* device, const char* dataFolder, CMeshCache* meshes, CTextureManager* textures) {
    if (!dataFolder || !meshes || !textures) return 0;
    char folder[260];
    int length = std::snprintf(folder, sizeof(folder), "%srock\\", dataFolder);
    if (length < 0 || length >= (int)sizeof(folder)) return 0;
    // Both folders must be set before the loop, which passes bare file names.
    meshes->SetFolder(folder);
    textures->SetFolder(folder);
    for (int i = 0; i < kRockModelCount; ++i) {
        models[i] = meshes->Load(device, g_rockModelNames[i], textures, D3DUSAGE_WRITEONLY);
        if (!models[i]) return 0;
        nodes[i].Set(-1, g_identity);
    }
    return 1;
}

void CRockSet::Place(int slot, int kind) {
    if (slot < 0 || slot >= kRockNodeCount || kind < -1 || kind > 2) return;
    D3DXMATRIX scaling, translation, matrix;
    int node = slot;
    switch (kind) {
        case -1:
            matrix = g_identity;
            break;
        case 0:
            // The large reef covers the whole floor, whatever slot it was given.
            node = 0;
            D3DXMatrixScaling(&scaling, 2.0f, 2.0f, 2.0f);
            D3DXMatrixTranslation(&translation, 0.0f, -0.37f, 0.63f);
            // Scaling comes first, so the offset stays as given; the other way round -0.37 would
            // become -0.74.
            D3DXMatrixMultiply(&matrix, &scaling, &translation);
            break;
        default:
            D3DXMatrixScaling(&scaling, 0.8f, 0.8f, 0.8f);
            D3DXMatrixTranslation(&translation, g_rockSlotPositions[slot].x, g_rockSlotPositions[slot].y,
                                  g_rockSlotPositions[slot].z);
            D3DXMatrixMultiply(&matrix, &scaling, &translation);
            break;
    }
    // The other nodes are not emptied: after Place(2, 0) a rock in node 1 keeps its kind but is
    // not drawn, and it comes back once node 0 is no longer kind 0.
    nodes[node].Set(kind, matrix);
}

void CRockSet::Draw(IDirect3DDevice8* device) {
    if (!device) return;
    for (int i = 0; i < kRockNodeCount; ++i) {
        CRockNode& node = nodes[i];
        if (node.kind < 0 || node.kind >= kRockModelCount) continue;
        CMshMesh* model = models[node.kind];
        if (model) {
            device->SetTransform(D3DTS_WORLD, &node.world);
            // Subset 0 goes down opaque first so that subset 1 can blend over it. Blending and the
            // alpha reference of 7 stay set after the last rock.
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            device->SetRenderState(D3DRS_ALPHAREF, 0);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
            model->Bind(device);
            model->PrepareSubset(device, 0);
            model->DrawSubset(device, 0);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_ALPHAREF, 7);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            model->PrepareSubset(device, 1);
            model->DrawSubset(device, 1);
        }
        // Nothing stands beside the large reef.
        if (node.kind == 0) break;
    }
}

int CRockSet::GetKind(int slot) const {
    if (slot < 0 || slot >= kRockNodeCount) return -1;
    return nodes[slot].kind;
}

CRockNode* CRockSet::GetPlaced(int slot) {
    // The pointer leads into nodes, so a later Place changes what it shows.
    if (slot < 0 || slot >= kRockNodeCount || nodes[slot].kind == -1) return nullptr;
    return &nodes[slot];
}
