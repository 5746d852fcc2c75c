/*
 * Keeps a group of shells crawling over the front glass. On each update a shell takes a tiny step
 * along its heading, turns slightly with regard to its goal and is then held inside the patch. The
 * goal sits in the individual's targetPoint: PickTarget and KeepInBounds write it, AnimateOne
 * reads it. Drawing needs the meshes from Load and does nothing while keyA is null.
 */
#include "aquarium/creatures/top_shell_species.h"
#include "aquarium/creatures/invertebrate_species.h"

#include <cmath>

#include "media/mesh_cache.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"

namespace {

// The crawl direction in the shell's own frame: back along the forward axis,
// turned 45 degrees about the world z axis.
D3DXMATRIX MakeCrawlTurn() {
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, 3.14159265f / 4.0f);
    return m;
}

const D3DXMATRIX g_crawlTurn = MakeCrawlTurn();

}  // namespace

CTopShellSpecies::CTopShellSpecies() : shellMesh(nullptr) {
    species = TopShell;
    sizeMinimum = 0.0495f;
    sizeMaximum = 0.0495f;
}

CTopShellSpecies::~CTopShellSpecies() { ReleaseAll(); }

int CTopShellSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache*,
                           CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) {
    if (!BeginLoad(dataFolder, textures, meshes)) return 0;
    shellMesh = meshes->Load(device, "ka.msh", textures, kInvertebrateShellUsage);
    keyA = meshes->Load(device, "ka01.msh", textures, kInvertebrateKeyUsage);
    keyB = meshes->Load(device, "ka00.msh", textures, kInvertebrateKeyUsage);
    if (!shellMesh || !keyA || !keyB) return 0;
    return InitMorph(device, shaders, 0);
}

void CTopShellSpecies::UpdateAll(DWORD now) {
    CMorphInvertebrateSpecies::UpdateAll(now);
    KeepInBounds();
}

void CTopShellSpecies::DrawAll(IDirect3DDevice8* device) {
    if (!keyA) return;
    InvertebrateDrawMorphs(this, device, &morph, keyUsage, 0, 0);
    InvertebrateDrawShells(this, device, shellMesh);
}

int CTopShellSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CInvertebrate* one = CreateInvertebrate(record);
    if (!one) return 0;
    // A stored shell (state 2) brings its own pose from the record, so x, y and z count only for a
    // new one.
    if (!record || record->state != 2) {
        one->SetPosition(x, y, z);
        // Up axis along +z into the tank, forward along the glass.
        one->RotateX(3.14159265f / 2.0f);
        one->RotateY((float)Random() * 3.141592f / 32767.0f);
        one->UpdateWorld();
    }
    // The raw number may be far above 719; the first AnimateOne reduces it, so 10000 becomes 10001
    // % 720 = 641.
    one->phase = Random();
    PickTarget(one);
    return 1;
}

int CTopShellSpecies::AddRandom(const StoredFishRecord* record) {
    float x = InvertebrateRandomFraction() - 0.5f;
    float y = InvertebrateRandomFraction() * 0.2f - 0.1f;
    return AddAt(x, y, kTopShellGlassZ, record);
}

void CTopShellSpecies::PickTarget(CInvertebrate* one) {
    // x can reach 0.62, past the 0.42 edge; a shell drawn to such a goal is stopped at the edge by
    // KeepInBounds and given a goal at x -0.3 instead.
    float x = InvertebrateRandomFraction() - 0.38f;
    float y = InvertebrateRandomFraction() * 0.3f - 0.3f;
    one->targetPoint = D3DXVECTOR3(x, y, one->position.z);
}

void CTopShellSpecies::AnimateOne(CInvertebrate* one) {
    one->previousPosition = one->position;
    // A full morph cycle takes 720 frames: phase / 2 runs 0..359 and holds each value for two
    // frames.
    one->phase = (one->phase + 1) % 720;
    one->morphWeight = InvertebrateMorphWeight(one->phase / 2, 0.8f);

    D3DXVECTOR3 forward, back, v;
    one->GetUnitAxis(2, &forward);
    back = -forward;
    D3DXVec3TransformNormal(&v, &back, &g_crawlTurn);
    // v has unit length, so each frame moves the shell 0.00001 and a way of 0.1 takes 10000
    // frames.
    one->TranslateBy(v.x * 0.00001f, v.y * 0.00001f, v.z * 0.00001f);

    D3DXVECTOR3 g = one->targetPoint - one->position;
    float length = D3DXVec3Length(&g);
    // Returning here also keeps a zero length out of the division below.
    if (length < 0.01f) {
        PickTarget(one);
        return;
    }
    D3DXVECTOR3 unit = g / length;
    // Rounding can put the dot product just past 1, where acos yields NaN and would spoil the
    // rotation.
    float c = InvertebrateClampUnit(D3DXVec3Dot(&unit, &v));
    // Always the same way round, at most 0.0018 degrees a frame.
    one->RotateY(-std::acos(c) * 0.00001f);
}

void CTopShellSpecies::KeepInBounds() {
    for (int i = 0; i < GetCount(); ++i) {
        CInvertebrate* one = static_cast<CInvertebrate*>(GetCreature(i));
        D3DXVECTOR3 p = one->position;
        if (p.y < -0.3f) {
            p.y = -0.3f;
            PickTarget(one);
            one->targetPoint.y = 0.0f;
        }
        if (p.x > 0.42f) {
            p.x = 0.42f;
            // Only x of the goal changes, so the y of 0 set by the floor case above survives in
            // this corner.
            one->targetPoint.x = -0.3f;
        } else if (p.x < -0.42f) {
            p.x = -0.42f;
            PickTarget(one);
            one->targetPoint.x = 0.3f;
        }
        one->SetPositionVector(p);
    }
    SeparateShells();
}

void CTopShellSpecies::SeparateShells() { InvertebrateSeparate(this); }

void CTopShellSpecies::Startle(const D3DXVECTOR3&, float) {}
