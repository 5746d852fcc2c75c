#include "aquarium/creatures/clownfish.h"

#include <cmath>

#include "aquarium/creatures/fish_species.h"
#include "media/fish_body.h"
#include "platform/random.h"

namespace {

const float kPi = 3.14159265f;
const float kTailAmplitude = 0.08f;

float Deg(float degrees) { return degrees * kFishDegree; }

float ClampUnit(float c) {
    if (c > 1.0f) return 1.0f;
    if (c < -1.0f) return -1.0f;
    return c;
}

D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
    D3DXVECTOR3 u = v;
    if (D3DXVec3LengthSq(&u) > 0.0f) D3DXVec3Normalize(&u, &u);
    return u;
}

}  // namespace

CClownfishSpecies::CClownfishSpecies() {
    species = Clownfish;
    sizeMinimum = 0.05625f;
    sizeMaximum = 0.0675f;
    xMinimum = -0.6f;
    xMaximum = 0.6f;
    yMaximum = 0.4f;
    yMinimum = -0.32f;
    zMaximum = 0.0f;
    zMinimum = -0.55f;
}

int CClownfishSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                            CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh06.fh", "fn06.msh");
}

void CClownfishSpecies::ReleaseAll() {}

void CClownfishSpecies::Behave(CFish* fish) {
    const float k = 9.0f;
    float speed = fish->speed;
    int resting = fish->state == ClownfishResting;
    // Resting, the common steps run on the sub-state.
    int& which = resting ? fish->subState : fish->state;
    fish->previousPosition = fish->position;
    switch (which) {
        case FishHover:
            fish->tailBeat += 5;
            fish->MoveForward(0.00015f * k * speed);
            break;
        case FishCruise:
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += 6;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->tailBeat += 6;
            fish->TurnY(which == FishTurnA ? Deg(0.8f) : -Deg(0.8f));
            fish->MoveForward(0.0001f * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown:
            FishPitch(fish, which == FishNoseUp ? -Deg(0.15f) : Deg(0.15f));
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += 2;
            break;
        case FishToFood:
            if (!resting) {
                SwimToFood(fish);
                fish->MoveForward(0.00015f * k * speed);
            }
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                FishPitch(fish, Deg(0.15f));
                fish->MoveForward(0.00013f * k * speed);
                fish->tailBeat = (int)((float)fish->tailBeat + 6.0f * speed);
                fish->timer = 100;
            } else {
                which = FishNoseUp;
                fish->timer = 250;
            }
            break;
        case ClownfishToAnemone:
            if (!resting) SteerToAnemone(fish, fish->targetPoint);
            break;
        default:
            break;
    }
    FishApproachSpeed(fish);

    // The limit and the levelling both use the forward axis as it was here.
    D3DXVECTOR3 f;
    fish->GetUnitAxis(2, &f);
    if (f.y < -0.707107f)
        FishPitch(fish, -0.0261799f);
    else if (f.y > 0.707107f)
        FishPitch(fish, 0.0261799f);
    int pitching = resting ? fish->subState : fish->state;
    if (pitching != FishNoseUp && pitching != FishNoseDown) FishPitch(fish, f.y * 0.003f);

    FishDriveTail(fish);
    if (fish->timer <= 0) ChooseNextState(fish, resting ? fish->subState : fish->state);
    fish->timer -= 1;
}

void CClownfishSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        fish->UpdateCentre();
        if (body) body->Deform(GetBuffer(i), fish->GetJointMatrices(), fish->GetAttachmentMatrices());
    }
}

void CClownfishSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a = 0.5f * std::cos(Deg((float)fish->tailBeat * 3.0f / 255.0f * 360.0f));
    FishDrawFins(device, fish, finMesh, a, a, kPi / 4.0f, 0.3490659f, finMesh, 1);
}

int CClownfishSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, kTailAmplitude);
}

int CClownfishSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CFish* fish = CreateFish(record);
    if (!fish) return 0;
    if (!record || record->state != 2) {
        // A little nearer the front glass than the point drawn in the box.
        fish->CTransform::SetPosition(x, y, z - 0.2f);
        fish->RotateY(Deg((float)(Random() % 360)));
    }
    fish->UpdateWorld();
    fish->PlaceSpine();
    fish->UpdateCentre();
    fish->state = FishCruise;
    fish->timer = 30;
    fish->tailBeat = 0;
    fish->tailAmplitude = kTailAmplitude;
    fish->targetSpeed = 0.0f;
    return 1;
}

void CClownfishSpecies::Startle(const D3DXVECTOR3& point, float) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        if (fish->timer > 5 || fish->state == ClownfishResting || fish->state == FishToFood) continue;
        fish->state = ClownfishToAnemone;
        fish->targetPoint = point;
        fish->targetSpeed = 20.0f;
    }
}

void CClownfishSpecies::SteerToAnemone(CFish* fish, const D3DXVECTOR3& target) {
    D3DXVECTOR3 d = target - fish->position;
    float dist = D3DXVec3Length(&d);
    float dy = target.y - fish->position.y;
    D3DXVECTOR3 f = D3DXVECTOR3(fish->rotation._31, fish->rotation._32, fish->rotation._33);

    if (dy < 0.02f) {
        if (f.y < 0.607107f) FishPitch(fish, 0.0261799f);
    } else {
        FishPitch(fish, std::asin(ClampUnit(f.y)) * 0.04f);
    }

    if (dist > 0.15f) {
        D3DXVECTOR3 fu = Unit(f);
        D3DXVECTOR3 r = Unit(D3DXVECTOR3(fish->rotation._11, fish->rotation._12, fish->rotation._13));
        D3DXVECTOR3 u = Unit(d);
        float c1 = D3DXVec3Dot(&r, &u);
        float c2 = D3DXVec3Dot(&fu, &u);
        float theta = std::acos(ClampUnit(c2));
        fish->TurnY(c2 > c1 ? -0.05f * theta : 0.05f * theta);
        fish->timer = 100;
    } else {
        fish->state = ClownfishResting;
        fish->subState = FishHover;
        fish->speed *= 0.19f;
        fish->targetSpeed = 0.0f;
        fish->timer = (Random() & 31) + 100;
    }

    fish->tailBeat += 6;
    fish->MoveForward(0.00015f * fish->speed);
}

void CClownfishSpecies::ChooseNextState(CFish* fish, int e) {
    if (fish->state == ClownfishResting)
        ChooseSubState(fish, e);
    else
        CFishSpecies::ChooseNextState(fish, e);
}

void CClownfishSpecies::ChooseSubState(CFish* fish, int e) {
    int a = Random();
    int b = Random();
    int c = Random();
    fish->targetSpeed = 0.2f + 1.2f * (float)c / 32767.0f;
    switch (e) {
        case FishHover:
        case FishCruise:
            switch (a % 9) {
                case 0:
                    fish->subState = FishHover;
                    fish->timer = b % 120 + 60;
                    break;
                case 1:
                    fish->subState = FishCruise;
                    fish->timer = b % 120 + 60;
                    break;
                case 2:
                    fish->subState = FishTurnA;
                    break;
                case 3:
                    fish->subState = FishTurnB;
                    break;
                case 4:
                    fish->subState = FishNoseUp;
                    break;
                default:
                    // Out of the anemone; the attraction pulls it back soon.
                    fish->state = FishCruise;
                    fish->subState = FishHover;
                    break;
            }
            break;
        case FishTurnA:
        case FishTurnB:
        case FishNoseUp:
        case FishNoseDown:
            fish->subState = FishCruise;
            fish->timer = Random() % 120 + 30;
            break;
        case FishToFood:
            fish->subState = FishAfterFeeding;
            break;
        case FishTouchedSide:
            fish->subState = (a % 2) == 0 ? FishTurnA : FishTurnB;
            break;
        default:
            break;
    }
    switch (fish->subState) {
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
