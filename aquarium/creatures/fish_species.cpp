#include "aquarium/creatures/fish_species.h"

#include <cmath>
#include <cstdio>

#include "media/fish_body.h"
#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/msh_mesh.h"
#include "media/texture_manager.h"
#include "platform/random.h"

namespace {

const float kPi = 3.14159265f;

float Deg(float degrees) { return degrees * kFishDegree; }

// A fish fresh in its group cruises for 30 frames before its first choice.
void StartSwimming(CFish* fish, float tailAmplitude) {
    fish->targetSpeed = 1.0f;
    fish->state = FishCruise;
    fish->timer = 30;
    fish->tailBeat = 0;
    fish->tailAmplitude = tailAmplitude;
}

// Cosine of a flap argument given in degrees.
float CosDegrees(float degrees) { return std::cos(Deg(degrees)); }

// Three fin beats to one tail beat.
float TripleFlap(const CFish* fish) { return 0.5f * CosDegrees((float)fish->tailBeat * 3.0f / 255.0f * 360.0f); }

void Deform(CFishSpecies* group, int i, CFish* fish) {
    if (group->body) group->body->Deform(group->GetBuffer(i), fish->GetJointMatrices(), fish->GetAttachmentMatrices());
    fish->UpdateCentre();
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared pieces

int FishSetMediaFolders(const char* dataFolder, CFishBodyCache* bodies, CTextureManager* textures,
                        CMeshCache* meshes) {
    char folder[260];
    int n = std::snprintf(folder, sizeof(folder), "%sfish\\", dataFolder ? dataFolder : "");
    if (n < 0 || n >= (int)sizeof(folder)) return 0;
    if (textures) textures->SetFolder(folder);
    if (bodies) bodies->SetFolder(folder);
    if (meshes) meshes->SetFolder(folder);
    return 1;
}

int FishLoadMedia(CFishSpecies* group, IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodies,
                  CTextureManager* textures, CMeshCache* meshes, const char* bodyName, const char* finName) {
    group->ReleaseAll();
    if (!bodies) return 0;
    if (!FishSetMediaFolders(dataFolder, bodies, textures, meshes)) return 0;
    group->bodyCache = bodies;
    group->body = bodies->Load(device, bodyName, textures);
    if (!group->body) return 0;
    if (finName) {
        if (!meshes) return 0;
        group->finMesh = meshes->Load(device, finName, textures, D3DUSAGE_WRITEONLY);
        if (!group->finMesh) return 0;
    }
    return 1;
}

void FishPitch(CFish* fish, float angle) {
    D3DXMATRIX m;
    D3DXMatrixRotationX(&m, angle);
    fish->RotateAboutMiddle(m);
}

void FishLimitAndLevel(CFish* fish, int level, float levelRate) {
    float f = fish->rotation._32;
    if (f < -0.707107f)
        FishPitch(fish, -0.0261799f);
    else if (f > 0.707107f)
        FishPitch(fish, 0.0261799f);
    if (level) FishPitch(fish, fish->rotation._32 * levelRate);
}

void FishApproachSpeed(CCreature* fish, float rate) { fish->speed += (fish->targetSpeed - fish->speed) * rate; }

void FishDriveTail(CFish* fish) {
    fish->tailBeat &= 255;
    fish->UpdateSpine(g_sinTable[fish->tailBeat >> 3] * fish->tailAmplitude);
}

void FishDrawBody(IDirect3DDevice8* device, CFishBody* body, CFish* fish, CDynamicVertexBuffer* buffer) {
    if (!device || !body || !buffer) return;
    body->Bind(device);
    // The orientation is already in the bent vertices.
    D3DXMATRIX translation, world;
    D3DXMatrixTranslation(&translation, fish->position.x, fish->position.y, fish->position.z);
    D3DXMatrixMultiply(&world, &fish->bodyScaling, &translation);
    device->SetTransform(D3DTS_WORLD, &world);
    buffer->Draw(device);
}

void FishFinWorld(CFish* fish, int point, const D3DXMATRIX* fin, D3DXMATRIX* out) {
    float s = fish->size;
    D3DXMATRIX a = fish->GetAttachmentMatrices()[point];
    a._41 *= s;
    a._42 *= s;
    a._43 *= s;
    D3DXMATRIX scaling, turned, result;
    D3DXMatrixScaling(&scaling, s, s, s);
    if (fin) {
        D3DXMatrixMultiply(&turned, &scaling, fin);
        D3DXMatrixMultiply(&result, &turned, &a);
    } else {
        D3DXMatrixMultiply(&result, &scaling, &a);
    }
    result._41 += fish->position.x;
    result._42 += fish->position.y;
    result._43 += fish->position.z;
    *out = result;
}

void FishPectoralMatrices(float a0, float a1, float base, float tilt, D3DXMATRIX* f0, D3DXMATRIX* f1) {
    D3DXMATRIX y, z;
    D3DXMatrixRotationY(&y, base + a0);
    D3DXMatrixRotationZ(&z, tilt);
    D3DXMatrixMultiply(f0, &y, &z);
    D3DXMatrixRotationY(&y, -base - a1);
    D3DXMatrixRotationZ(&z, -tilt);
    D3DXMatrixMultiply(f1, &y, &z);
}

void FishDrawFins(IDirect3DDevice8* device, CFish* fish, CMshMesh* fins, float a0, float a1, float base,
                  float tilt, CMshMesh* tail, DWORD tailSubset) {
    // The fins are thin and semi-transparent: they must not hide what lies
    // behind them in the depth buffer.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    D3DXMATRIX world;
    if (fins) {
        fins->Bind(device);
        fins->PrepareSubset(device, 0);
        D3DXMATRIX f[2];
        FishPectoralMatrices(a0, a1, base, tilt, &f[0], &f[1]);
        for (int k = 0; k < 2; ++k) {
            FishFinWorld(fish, k, &f[k], &world);
            device->SetTransform(D3DTS_WORLD, &world);
            fins->DrawSubset(device, 0);
        }
    }
    if (tail) {
        if (tail != fins) tail->Bind(device);
        tail->PrepareSubset(device, tailSubset);
        FishFinWorld(fish, 2, nullptr, &world);
        device->SetTransform(D3DTS_WORLD, &world);
        tail->DrawSubset(device, tailSubset);
    }
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

int FishAddAt(CFishSpecies* group, float x, float y, float z, const StoredFishRecord* record, float tailAmplitude,
              int keepStoredPose, int pitchAtRandom) {
    CFish* fish = group->CreateFish(record);
    if (!fish) return 0;
    int stored = record && record->state == 2;
    if (!(keepStoredPose && stored)) {
        // The joints still hold the body template; PlaceSpine takes them along.
        fish->CTransform::SetPosition(x, y, z);
        fish->RotateY(Deg((float)(Random() % 360)));
        if (pitchAtRandom) FishPitch(fish, Deg((float)(Random() % 30)));
    }
    fish->PlaceSpine();
    fish->UpdateWorld();
    fish->UpdateCentre();
    StartSwimming(fish, tailAmplitude);
    return 1;
}

int FishAddWithMatrix(CFishSpecies* group, const D3DXMATRIX& matrix, const StoredFishRecord* record,
                      float tailAmplitude) {
    CFish* fish = group->CreateFish(record);
    if (!fish) return 0;
    fish->SetFromMatrix(matrix);
    fish->PlaceSpine();
    fish->UpdateCentre();
    StartSwimming(fish, tailAmplitude);
    return 1;
}

// ---------------------------------------------------------------------------
// Tiger angel: the fullest member; flaps its pectoral fins from the fin phases
// and has its own chooser.

CTigerAngelSpecies::CTigerAngelSpecies() {
    species = TigerAngel;
    sizeMinimum = 0.15f;
    sizeMaximum = 0.225f;
}

int CTigerAngelSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh00.fh",
                         meshes ? "fn00.msh" : nullptr);
}

void CTigerAngelSpecies::ReleaseAll() {}

void CTigerAngelSpecies::Behave(CFish* fish) {
    const float k = 15.0f;
    float speed = fish->speed;
    fish->previousPosition = fish->position;
    switch (fish->state) {
        case FishHover:
            fish->tailBeat += (int)(5.0f * speed + 1.0f);
            fish->MoveForward(0.00015f * speed);
            break;
        case FishCruise:
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += 6;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->tailBeat += 2;
            fish->TurnY(fish->state == FishTurnA ? 0.0139626f : -0.0139626f);
            fish->MoveForward(0.0001f * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown:
            FishPitch(fish, fish->state == FishNoseUp ? -Deg(0.15f) : Deg(0.15f));
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += 4;
            break;
        case FishToFood:
            SwimToFood(fish);
            fish->MoveForward(0.00015f * k * speed);
            fish->timer -= 1;
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                FishPitch(fish, Deg(0.15f));
                fish->MoveForward(0.00015f * k * speed);
                fish->tailBeat += 4;
                fish->timer = 100;
            } else {
                fish->state = FishNoseUp;
                fish->timer = 250;
            }
            break;
        default:
            break;
    }
    FishApproachSpeed(fish);
    FishLimitAndLevel(fish, fish->state != FishNoseUp && fish->state != FishNoseDown, 0.003f);
    FishDriveTail(fish);
    AdvanceFinPhases(fish);
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CTigerAngelSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        Deform(this, i, fish);
    }
}

void CTigerAngelSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    // The two pectorals beat on their own phases: together while swimming,
    // alternately while hovering.
    float a0 = 0.5f * CosDegrees((float)(fish->finPhaseA >> 1));
    float a1 = 0.5f * CosDegrees((float)(fish->finPhaseB >> 1));
    FishDrawFins(device, fish, finMesh, a0, a1, kPi / 4.0f, 0.3490659f, finMesh, 1);
}

int CTigerAngelSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, 0.08f);
}

int CTigerAngelSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    return FishAddAt(this, x, y, z, record, 0.08f, 1, 1);
}

void CTigerAngelSpecies::ChooseNextState(CFish* fish, int e) {
    int a = Random();
    int b = Random();
    int c = Random();
    fish->targetSpeed = 0.2f + 1.2f * (float)c / 32767.0f;
    switch (e) {
        case FishHover:
        case FishCruise:
            switch (a % 10) {
                case 0:
                    fish->state = FishHover;
                    fish->timer = b % 120 + 60;
                    break;
                case 1:
                    fish->state = FishCruise;
                    fish->timer = b % 120 + 60;
                    break;
                case 2:
                    fish->state = FishTurnA;
                    break;
                case 3:
                    fish->state = FishTurnB;
                    break;
                case 4:
                case 5:
                case 6:
                    fish->state = FishNoseUp;
                    break;
                default:
                    fish->state = FishNoseDown;
                    break;
            }
            break;
        case FishTurnA:
        case FishTurnB:
        case FishNoseUp:
        case FishNoseDown:
            fish->state = FishCruise;
            fish->timer = Random() % 120 + 30;
            break;
        case FishToFood:
            fish->state = FishAfterFeeding;
            break;
        case FishAfterFeeding:
            fish->state = FishNoseUp;
            break;
        default:
            // A touched side (11) included: the state stays.
            break;
    }
    switch (fish->state) {
        case FishHover:
            fish->targetSpeed = 0.0f;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->timer = Random() % 100 + 250;
            break;
        case FishNoseUp:
        case FishNoseDown:
            fish->timer = Random() % 50 + 50;
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------
// Smith's butterfly: hovers in place, turns the other way round, no timer
// step of its own on the way to the food.

CSmithButterflySpecies::CSmithButterflySpecies() {
    species = SmithButterfly;
    sizeMinimum = 0.12f;
    sizeMaximum = 0.18f;
}

int CSmithButterflySpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                                 CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh01.fh", "fn01.msh");
}

void CSmithButterflySpecies::ReleaseAll() {}

void CSmithButterflySpecies::Behave(CFish* fish) {
    const float k = 20.0f;
    float speed = fish->speed;
    fish->previousPosition = fish->position;
    switch (fish->state) {
        case FishHover:
            fish->tailBeat += 5;
            break;
        case FishCruise:
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += 8;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->TurnY(fish->state == FishTurnA ? -Deg(0.5f) : Deg(0.5f));
            fish->tailBeat += 7;
            fish->MoveForward(0.0001f * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown:
            FishPitch(fish, fish->state == FishNoseUp ? -Deg(0.15f) : Deg(0.15f));
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += 7;
            break;
        case FishToFood:
            SwimToFood(fish);
            fish->MoveForward(0.00015f * k * speed);
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                FishPitch(fish, Deg(0.15f));
                fish->MoveForward(0.00013f * k * speed);
                fish->tailBeat = (int)((float)fish->tailBeat + 6.0f * speed);
                fish->timer = 100;
            } else {
                fish->state = FishNoseUp;
                fish->timer = 250;
            }
            break;
        default:
            break;
    }
    FishApproachSpeed(fish);
    FishLimitAndLevel(fish, fish->state != FishNoseUp && fish->state != FishNoseDown, 0.003f);
    FishDriveTail(fish);
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CSmithButterflySpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        Deform(this, i, fish);
    }
}

void CSmithButterflySpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a = TripleFlap(fish);
    FishDrawFins(device, fish, finMesh, a, a, kPi / 4.0f, 0.3490659f, finMesh, 1);
}

int CSmithButterflySpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, 0.125f);
}

int CSmithButterflySpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    return FishAddAt(this, x, y, z, record, 0.125f, 0, 0);
}

// ---------------------------------------------------------------------------
// Blue angel: pitches about its head, drifts while hovering, beats its tail
// once more every frame and ignores the faces of its box.

CBlueAngelSpecies::CBlueAngelSpecies() {
    species = BlueAngel;
    sizeMinimum = 0.135f;
    sizeMaximum = 0.18f;
}

int CBlueAngelSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                            CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh02.fh", "fn02.msh");
}

void CBlueAngelSpecies::ReleaseAll() {}

void CBlueAngelSpecies::Behave(CFish* fish) {
    const float k = 13.0f;
    float speed = fish->speed;
    fish->previousPosition = fish->position;
    switch (fish->state) {
        case FishHover:
            fish->tailBeat += 2;
            fish->MoveForward(0.00015f * k * speed);
            break;
        case FishCruise:
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += 6;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->TurnY(fish->state == FishTurnA ? Deg(0.5f) : -Deg(0.5f));
            fish->tailBeat += 4;
            fish->MoveForward(0.0001f * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown:
            fish->RotateX(fish->state == FishNoseUp ? -Deg(0.5f) : Deg(0.5f));
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += 5;
            break;
        case FishToFood:
            SwimToFood(fish);
            fish->MoveForward(0.00015f * k * speed);
            fish->timer -= 1;
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                fish->RotateX(Deg(0.15f));
                fish->MoveForward(0.00015f * k * speed);
                fish->tailBeat = (int)((float)fish->tailBeat + 6.0f * speed);
                fish->timer = 100;
            } else {
                fish->state = FishNoseUp;
                fish->timer = 250;
            }
            break;
        default:
            break;
    }
    fish->tailBeat += 1;
    FishApproachSpeed(fish);
    // Limit and levelling about the head.
    float f = fish->rotation._32;
    if (f < -0.707107f)
        fish->RotateX(-0.0261799f);
    else if (f > 0.707107f)
        fish->RotateX(0.0261799f);
    if (fish->state != FishNoseUp && fish->state != FishNoseDown) fish->RotateX(fish->rotation._32 * 0.001f);
    FishDriveTail(fish);
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CBlueAngelSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        Deform(this, i, fish);
    }
}

void CBlueAngelSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a = TripleFlap(fish);
    FishDrawFins(device, fish, finMesh, a, a, 0.8726646f, 0.5235988f, finMesh, 1);
}

int CBlueAngelSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, 0.08f);
}

int CBlueAngelSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    return FishAddAt(this, x, y, z, record, 0.08f, 0, 0);
}

void CBlueAngelSpecies::OnWallContact(CFish*) {}

// ---------------------------------------------------------------------------
// Emperor angel: slower pitch, faster turns, fins beating once per tail beat.

CEmperorAngelSpecies::CEmperorAngelSpecies() {
    species = EmperorAngel;
    sizeMinimum = 0.18f;
    sizeMaximum = 0.24f;
}

int CEmperorAngelSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                               CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh04.fh", "fn04.msh");
}

void CEmperorAngelSpecies::ReleaseAll() {}

void CEmperorAngelSpecies::Behave(CFish* fish) {
    const float k = 15.0f;
    float speed = fish->speed;
    fish->previousPosition = fish->position;
    switch (fish->state) {
        case FishHover:
            fish->tailBeat += 3;
            fish->tailBeat += (int)(5.0f * speed + 1.0f);
            fish->MoveForward(0.00015f * speed);
            break;
        case FishCruise:
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += 6;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->TurnY(fish->state == FishTurnA ? Deg(0.5f) : -Deg(0.5f));
            fish->tailBeat += 6;
            fish->MoveForward(0.00015f * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown:
            FishPitch(fish, fish->state == FishNoseUp ? -Deg(0.12f) : Deg(0.12f));
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += 2;
            break;
        case FishToFood:
            SwimToFood(fish);
            fish->MoveForward(0.00015f * k * speed);
            fish->timer -= 1;
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                FishPitch(fish, Deg(0.12f));
                fish->MoveForward(0.00013f * k * speed);
                fish->tailBeat = (int)((float)fish->tailBeat + 6.0f * speed);
                fish->timer = 100;
            } else {
                fish->state = FishNoseUp;
                fish->timer = 250;
            }
            break;
        default:
            break;
    }
    FishApproachSpeed(fish);
    FishLimitAndLevel(fish, fish->state != FishNoseUp && fish->state != FishNoseDown, 0.003f);
    FishDriveTail(fish);
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CEmperorAngelSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        Deform(this, i, fish);
    }
}

void CEmperorAngelSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a = 0.25f * CosDegrees((float)fish->tailBeat / 255.0f * 360.0f);
    FishDrawFins(device, fish, finMesh, a, a, 0.5235988f, 0.4363323f, finMesh, 1);
}

int CEmperorAngelSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, 0.08f);
}

int CEmperorAngelSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    return FishAddAt(this, x, y, z, record, 0.08f, 0, 0);
}

// ---------------------------------------------------------------------------
// Rainbow angel: the tiger's moves with a quicker tail; its caudal fin is a
// mesh of its own.

CRainbowAngelSpecies::CRainbowAngelSpecies() : tailFinMesh(nullptr) {
    species = RainbowAngel;
    sizeMinimum = 0.135f;
    sizeMaximum = 0.18f;
}

int CRainbowAngelSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                               CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    if (!FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh08.fh", "fn08s.msh")) return 0;
    tailFinMesh = meshes->Load(device, "fn08u.msh", textures, D3DUSAGE_WRITEONLY);
    return tailFinMesh ? 1 : 0;
}

void CRainbowAngelSpecies::ReleaseAll() {}

void CRainbowAngelSpecies::Behave(CFish* fish) {
    const float k = 20.0f;
    float speed = fish->speed;
    fish->previousPosition = fish->position;
    switch (fish->state) {
        case FishHover:
            fish->tailBeat += (int)(5.0f * speed + 1.0f);
            fish->MoveForward(0.00015f * speed);
            break;
        case FishCruise:
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += 6;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->TurnY(fish->state == FishTurnA ? 0.0139626f : -0.0139626f);
            fish->tailBeat += 6;
            fish->MoveForward(0.0001f * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown:
            FishPitch(fish, fish->state == FishNoseUp ? -Deg(0.15f) : Deg(0.15f));
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += 2;
            break;
        case FishToFood:
            SwimToFood(fish);
            fish->MoveForward(0.00015f * k * speed);
            fish->timer -= 1;
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                FishPitch(fish, Deg(0.15f));
                fish->MoveForward(0.00013f * k * speed);
                fish->tailBeat = (int)((float)fish->tailBeat + 6.0f * speed);
                fish->timer = 100;
            } else {
                fish->state = FishNoseUp;
                fish->timer = 250;
            }
            break;
        default:
            break;
    }
    FishApproachSpeed(fish);
    FishLimitAndLevel(fish, fish->state != FishNoseUp && fish->state != FishNoseDown, 0.003f);
    FishDriveTail(fish);
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CRainbowAngelSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        Deform(this, i, fish);
    }
}

void CRainbowAngelSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a = TripleFlap(fish);
    FishDrawFins(device, fish, finMesh, a, a, kPi / 4.0f, 0.3490659f, tailFinMesh, 0);
}

int CRainbowAngelSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, 0.08f);
}

int CRainbowAngelSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    return FishAddAt(this, x, y, z, record, 0.08f, 0, 0);
}
