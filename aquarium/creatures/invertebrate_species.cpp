/*
 * Holds the shared working parts of the animals drawn by blending two key meshes. A group loads
 * through BeginLoad, LoadKeys and InitMorph in that order, and each returns 0 to stop the load.
 * Each frame UpdateAll has the group's AnimateOne move every animal, and InvertebrateDrawMorphs
 * later passes the animal's morphWeight to the shader. The other functions push animals apart,
 * clamp values and look for rock below an animal.
 */
#include "aquarium/creatures/invertebrate_species.h"

#include <cmath>
#include <cstdio>

#include "aquarium/collision_mesh.h"
#include "media/mesh_cache.h"
#include "media/msh_mesh.h"
#include "media/texture_manager.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"

int InvertebrateSetMediaFolders(const char* dataFolder, CTextureManager* textures, CMeshCache* meshes) {
    char folder[260];
    // The data folder must bring its own trailing separator; a null one gives a relative "fish\"
    // folder.
    int n = std::snprintf(folder, sizeof(folder), "%sfish\\", dataFolder ? dataFolder : "");
    // snprintf returns the length it needed, so 260 or more means the path was cut. Neither folder
    // is changed then.
    if (n < 0 || n >= (int)sizeof(folder)) return 0;
    if (textures) textures->SetFolder(folder);
    if (meshes) meshes->SetFolder(folder);
    return 1;
}

DWORD* InvertebrateCreateMorphShader(IDirect3DDevice8* device, CVertexShaderManager* shaders) {
    if (!shaders) return &g_emptyShader;
    return shaders->CreateFromText(device, g_morphShaderName, g_morphShaderText, MORPH_SHADER_TEXT_LENGTH,
                                   g_morphShaderDeclaration, MORPH_SHADER_DECLARATION_SIZE,
                                   D3DUSAGE_SOFTWAREPROCESSING);
}

// Reads the flags from the buffer itself, since the answer decides whether InvertebrateDrawMorphs
// switches to software processing.
DWORD InvertebrateMeshUsage(CMshMesh* mesh, DWORD requested) {
    if (!mesh || !mesh->GetVertexBuffer()) return requested;
    D3DVERTEXBUFFER_DESC desc;
    if (FAILED(mesh->GetVertexBuffer()->GetDesc(&desc))) return requested;
    return desc.Usage;
}

float InvertebrateMorphWeight(int degrees, float amplitude) {
    // The absolute value halves the period: a full circle gives two pulses, with peaks at 90 and
    // 270 degrees and zero at 0 and 180.
    return std::fabs(std::sin((float)degrees * kInvertebrateDegree)) * amplitude;
}

// Key A supplies the subset settings and the morph issues the draws, so the subset numbers must
// match between them.
void InvertebrateDrawMorphs(CSpecies* group, IDirect3DDevice8* device, CMorphMesh* morph, DWORD keyUsage,
                            int anemoneSubsets, int endDraw) {
    if (!group || !device || !morph || group->GetCount() == 0) return;
    CMshMesh* keyA = morph->GetKeyA();
    if (!keyA) return;
    const int software = (keyUsage & D3DUSAGE_SOFTWAREPROCESSING) != 0;
    // Direct3D 8 needs this state on a mixed device to draw from buffers made for software
    // processing. It is reset after the last draw.
    if (software) device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, TRUE);
    morph->BeginDraw(device);
    for (int i = 0; i < group->GetCount(); ++i) {
        CInvertebrate* one = static_cast<CInvertebrate*>(group->GetCreature(i));
        morph->SetConstants(device, one->GetWorldMatrix(), one->morphWeight);
        if (anemoneSubsets) {
            // Column and disc opaque, the tentacles blended over them.
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            device->SetRenderState(D3DRS_ALPHAREF, 0);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
            keyA->PrepareSubset(device, 0);
            morph->DrawSubset(device, 0);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            device->SetRenderState(D3DRS_ALPHAREF, 7);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            keyA->PrepareSubset(device, 1);
            morph->DrawSubset(device, 1);
        } else {
            keyA->PrepareSubset(device, 0);
            morph->DrawSubset(device, 0);
        }
    }
    if (endDraw) morph->EndDraw(device);
    if (software) device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, FALSE);
}

void InvertebrateDrawShells(CSpecies* group, IDirect3DDevice8* device, CMshMesh* shell) {
    if (!group || !device || !shell || group->GetCount() == 0) return;
    // All the shells share one mesh, so binding and subset settings are done once and only the
    // world matrix changes per animal.
    shell->Bind(device);
    shell->PrepareSubset(device, 0);
    for (int i = 0; i < group->GetCount(); ++i) {
        CCreature* one = group->GetCreature(i);
        device->SetTransform(D3DTS_WORLD, one->GetWorldMatrix());
        shell->Draw(device);
    }
}

// Works by small steps over several frames. With radii of 0.05 and centres 0.08 apart the overlap
// is 0.02, each push is 0.001, and the two visits to the pair widen the gap by 0.004.
void InvertebrateSeparate(CSpecies* group) {
    if (!group) return;
    const int count = group->GetCount();
    for (int i = 0; i < count; ++i) {
        CCreature* a = group->GetCreature(i);
        for (int j = 0; j < count; ++j) {
            if (j == i) continue;
            CCreature* b = group->GetCreature(j);
            D3DXVECTOR3 ci, cj;
            a->GetCentre(&ci);
            b->GetCentre(&cj);
            float ri = a->GetSize() * 0.5f;
            float rj = b->GetSize() * 0.5f;
            D3DXVECTOR3 d = cj - ci;
            float length = D3DXVec3Length(&d);
            // Animals that just touch are left alone, and so is a pair whose distance is not a
            // number.
            if (!(length < ri + rj)) continue;
            // Two at one point have no direction between them: they part along
            // (1, 0, 1), the lower index toward -(1, 0, 1). The direction turns
            // with the order of the pair, as a real one does, or the pushes of
            // (i, j) and (j, i) would cancel.
            if (length == 0.0f) d = i < j ? D3DXVECTOR3(1.0f, 0.0f, 1.0f) : D3DXVECTOR3(-1.0f, 0.0f, -1.0f);
            D3DXVECTOR3 n;
            D3DXVec3Normalize(&n, &d);
            float overlap = ri + rj - length;
            a->TranslateBy(-n.x * ri * overlap, -n.y * ri * overlap, -n.z * ri * overlap);
            b->TranslateBy(n.x * rj * overlap, n.y * rj * overlap, n.z * rj * overlap);
        }
    }
}

bool InvertebrateClampLowFirst(float* v, float low, float high) {
    if (*v < low) {
        *v = low;
        return true;
    }
    if (*v > high) {
        *v = high;
        return true;
    }
    return false;
}

float InvertebrateClampUnit(float c) { return c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c); }

float InvertebrateRandomFraction() { return (float)Random() / 32767.0f; }

// Moves the two end points into the hull's space instead of transforming the hull. The hull must
// not be null, and the centre must be up to date.
bool InvertebrateOverRock(const CCreature* one, CCollisionMesh* hull, const D3DXMATRIX& inverse) {
    D3DXVECTOR3 a = one->centre;
    D3DXVECTOR3 b(a.x, -1.0f, a.z);
    D3DXVECTOR3 la, lb;
    D3DXVec3TransformCoord(&la, &a, &inverse);
    D3DXVec3TransformCoord(&lb, &b, &inverse);
    return hull->SegmentHit(la, lb, nullptr, nullptr, nullptr) != 0;
}

// The shader starts at the shared empty slot, so the pointer can be read before anything is
// loaded.
CMorphInvertebrateSpecies::CMorphInvertebrateSpecies()
    : keyA(nullptr), keyB(nullptr), shader(&g_emptyShader), keyUsage(0) {}

void CMorphInvertebrateSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CInvertebrate* one = static_cast<CInvertebrate*>(GetCreature(i));
        AnimateOne(one);
        // Must follow the animation, because the separation and rock tests read the stored centre.
        one->UpdateCentre();
    }
}

int CMorphInvertebrateSpecies::BeginLoad(const char* dataFolder, CTextureManager* textures, CMeshCache* meshes) {
    // The old meshes are given up first, so a load that fails here leaves the group released.
    ReleaseAll();
    return meshes && InvertebrateSetMediaFolders(dataFolder, textures, meshes) ? 1 : 0;
}

// Relies on BeginLoad having refused a null mesh cache. If the second key fails, the first stays
// set.
int CMorphInvertebrateSpecies::LoadKeys(IDirect3DDevice8* device, CTextureManager* textures, CMeshCache* meshes,
                                        const char* nameA, const char* nameB) {
    keyA = meshes->Load(device, nameA, textures, kInvertebrateKeyUsage);
    if (!keyA) return 0;
    keyB = meshes->Load(device, nameB, textures, kInvertebrateKeyUsage);
    return keyB ? 1 : 0;
}

// Needs both keys loaded. With needShader at 0 an empty handle is accepted and the load still
// succeeds.
int CMorphInvertebrateSpecies::InitMorph(IDirect3DDevice8* device, CVertexShaderManager* shaders, int needShader) {
    shader = InvertebrateCreateMorphShader(device, shaders);
    if (needShader && *shader == 0) return 0;
    morph.Init(device, keyA, keyB, shader);
    keyUsage = InvertebrateMeshUsage(keyA, kInvertebrateKeyUsage);
    return 1;
}
