/*
 * Runs the anemones, which stay where they are placed and only cycle a morph weight. Loading needs
 * two key meshes and the morph shader, which DrawAll then uses for the whole group. ApplyProximity
 * reaches other creatures only through their group's Startle, so each group decides how it reacts.
 */
#include "aquarium/creatures/anemone_species.h"
#include "aquarium/creatures/invertebrate_species.h"

#include "media/mesh_cache.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"

CAnemoneSpecies::CAnemoneSpecies() {
    species = Anemone;
    sizeMinimum = 0.3f;
    sizeMaximum = 0.3f;
}

CAnemoneSpecies::~CAnemoneSpecies() { ReleaseAll(); }

int CAnemoneSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache*,
                          CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) {
    if (!BeginLoad(dataFolder, textures, meshes)) return 0;
    if (!LoadKeys(device, textures, meshes, "is00.msh", "is01.msh")) return 0;
    return InitMorph(device, shaders, 1);
}

void CAnemoneSpecies::DrawAll(IDirect3DDevice8* device) {
    InvertebrateDrawMorphs(this, device, &morph, keyUsage, 1, 0);
}

int CAnemoneSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CInvertebrate* one = CreateInvertebrate(record);
    if (!one) return 0;
    // A record with state 2 is a restored anemone and keeps its stored place.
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
    float x = InvertebrateRandomFraction() * 0.8f - 0.4f;
    float z = InvertebrateRandomFraction() * -0.15f - 0.3f;
    return AddAt(x, -0.33f, z, record);
}

void CAnemoneSpecies::Startle(const D3DXVECTOR3&, float) {}

void CAnemoneSpecies::AnimateOne(CInvertebrate* one) {
    // The phase runs 0..359 and wraps, so one cycle takes 360 updates.
    one->phase = (one->phase + 1) % 360;
    one->morphWeight = InvertebrateMorphWeight(one->phase, 0.8f);
}

void CAnemoneSpecies::ApplyProximity(CSpecies* group) {
    if (!group) return;
    // Each anemone calls Startle in turn; clownfish overwrite their target each time, so within
    // one pass the last anemone wins.
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        D3DXVECTOR3 p = one->centre;
        p.z += one->size * 0.125f;
        p.y -= InvertebrateRandomFraction() * 0.01f;
        group->Startle(p, 0.4f);
    }
}
