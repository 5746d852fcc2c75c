#include "aquarium/creatures/anemone_species.h"
#include "aquarium/creatures/invertebrate_species.h"

#include "media/mesh_cache.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"

namespace {

float RandomFraction() { return (float)Random() / 32767.0f; }

}  // namespace

CAnemoneSpecies::CAnemoneSpecies() : keyA(nullptr), keyB(nullptr), shader(&g_emptyShader), keyUsage(0) {
    species = Anemone;
    sizeMinimum = 0.3f;
    sizeMaximum = 0.3f;
}

CAnemoneSpecies::~CAnemoneSpecies() { ReleaseAll(); }

int CAnemoneSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache*,
                          CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) {
    ReleaseAll();
    if (!meshes || !InvertebrateSetMediaFolders(dataFolder, textures, meshes)) return 0;
    keyA = meshes->Load(device, "is00.msh", textures, kInvertebrateKeyUsage);
    if (!keyA) return 0;
    keyB = meshes->Load(device, "is01.msh", textures, kInvertebrateKeyUsage);
    if (!keyB) return 0;
    shader = InvertebrateCreateMorphShader(device, shaders);
    if (*shader == 0) return 0;
    morph.Init(device, keyA, keyB, shader);
    keyUsage = InvertebrateMeshUsage(keyA, kInvertebrateKeyUsage);
    return 1;
}

void CAnemoneSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CInvertebrate* one = static_cast<CInvertebrate*>(GetCreature(i));
        AnimateOne(one);
        one->UpdateCentre();
    }
}

void CAnemoneSpecies::DrawAll(IDirect3DDevice8* device) {
    InvertebrateDrawMorphs(this, device, &morph, keyUsage, 1, 0);
}

int CAnemoneSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CInvertebrate* one = CreateInvertebrate(record);
    if (!one) return 0;
    if (!record || record->state != 2) {
        one->SetPosition(x, y, z);
        one->UpdateWorld();
    }
    // Restored ones too, so anemones do not open in step.
    one->phase = Random();
    return 1;
}

int CAnemoneSpecies::AddRandom(const StoredFishRecord* record) {
    StoredFishRecord fresh;
    if (!record) record = &fresh;
    float x = RandomFraction() * 0.8f - 0.4f;
    float z = RandomFraction() * -0.15f - 0.3f;
    return AddAt(x, -0.33f, z, record);
}

void CAnemoneSpecies::Startle(const D3DXVECTOR3&, float) {}

void CAnemoneSpecies::AnimateOne(CInvertebrate* one) {
    one->phase = (one->phase + 1) % 360;
    one->morphWeight = InvertebrateMorphWeight(one->phase, 0.8f);
}

void CAnemoneSpecies::ApplyProximity(CSpecies* group) {
    if (!group) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        D3DXVECTOR3 p = one->centre;
        p.z += one->size * 0.125f;
        p.y -= RandomFraction() * 0.01f;
        group->Startle(p, 0.4f);
    }
}
