/*
 * Moves the clownfish through three phases: common swimming, a steered run to an anemone and
 * resting there. Startle starts the run, SteerToAnemone ends it by switching to the resting state,
 * and ChooseSubState may send the fish out again. While resting, the swimming steps work on the
 * sub-state, so the main state keeps marking the fish as inside. Each update moves the fish,
 * limits and levels its pitch, drives the tail and then picks a new move if the timer has run out.
 */
#include "aquarium/creatures/clownfish.h"

#include <cmath>

#include "aquarium/creatures/fish_species.h"
#include "media/fish_body.h"
#include "platform/random.h"

namespace {

const float kPi = 3.14159265f;
const float kTailAmplitude = 0.08f;

constexpr float Deg(float degrees) { return degrees * kFishDegree; }

float ClampUnit(float c) {
    if (c > 1.0f) return 1.0f;
    if (c < -1.0f) return -1.0f;
    return c;
}

// A zero vector is returned unchanged, since it has no direction to normalise.
D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
    D3DXVECTOR3 u = v;
    if (D3DXVec3LengthSq(&u) > 0.0f) D3DXVec3Normalize(&u, &u);
    return u;
}

// Fields as in the angels' kinds.
const FishSwimming kSwimming = {9.0f,       5, 0, 0.00015f * 9.0f, 6, Deg(0.8f), 6, 0.0001f, Deg(0.15f), 2, 0,
                                Deg(0.15f), 0.00013f, 1, 0};

}  // namespace

CClownfishSpecies::CClownfishSpecies() {
    species = Clownfish;
    sizeMinimum = 0.05625f;
    sizeMaximum = 0.0675f;
    FishKeepToFront(this, 0.4f);
}

int CClownfishSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                            CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh06.fh", "fn06.msh");
}

void CClownfishSpecies::ReleaseAll() {}

void CClownfishSpecies::Behave(CFish* fish) {
    // Taken once at the start of the frame; the reference below depends on it, and the fish may
    // change state while it moves.
    int resting = fish->state == ClownfishResting;
    // Resting, the common steps run on the sub-state.
    int& which = resting ? fish->subState : fish->state;
    fish->previousPosition = fish->position;
    if (which == ClownfishToAnemone) {
        if (!resting) SteerToAnemone(fish, fish->targetPoint);
    } else {
        FishSwimMove(this, fish, kSwimming, which, !resting);
    }
    FishApproachSpeed(fish);

    // The limit and the levelling both use the forward axis as it was here.
    D3DXVECTOR3 f;
    fish->GetUnitAxis(2, &f);
    if (f.y < -0.707107f)
        FishPitch(fish, -0.0261799f);
    else if (f.y > 0.707107f)
        FishPitch(fish, 0.0261799f);
    // Read again because the move may have changed the state. Nose-up and nose-down moves are left
    // out, as levelling would work against them; otherwise an axis with y 0.5 gives a correction
    // of 0.0015 rad per frame.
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
        // The centre depends on the position and orientation that Behave has just changed, so it
        // is refreshed after it.
        fish->UpdateCentre();
        if (body) body->Deform(GetBuffer(i), fish->GetJointMatrices(), fish->GetAttachmentMatrices());
    }
}

void CClownfishSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a = FishFlap(fish, 0.5f, 3.0f);
    FishDrawFins(device, fish, finMesh, a, a, kPi / 4.0f, 0.3490659f, finMesh, 1);
}

int CClownfishSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, kTailAmplitude);
}

int CClownfishSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CFish* fish = CreateFish(record);
    if (!fish) return 0;
    // A restored fish (state 2) keeps its stored position and heading.
    if (!record || record->state != 2) {
        // A little nearer the front glass than the point drawn in the box.
        fish->CTransform::SetPosition(x, y, z - 0.2f);
        fish->RotateY(Deg((float)(Random() % 360)));
    }
    // PlaceSpine rotates the joints and adds the position. That is why the position above is set
    // through CTransform: CFish::SetPosition would already have shifted the joints, and the offset
    // would count twice.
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
        // A fish is drawn away only when its move is almost over. SteerToAnemone sets the timer
        // back to 100, so a fish already on its way keeps its first target.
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
        // Corrects 4 % of the climb angle per frame: y 0.5 is 0.5236 rad and gives 0.0209.
        FishPitch(fish, std::asin(ClampUnit(f.y)) * 0.04f);
    }

    if (dist > 0.15f) {
        D3DXVECTOR3 fu = Unit(f);
        D3DXVECTOR3 r = Unit(D3DXVECTOR3(fish->rotation._11, fish->rotation._12, fish->rotation._13));
        D3DXVECTOR3 u = Unit(d);
        float c1 = D3DXVec3Dot(&r, &u);
        float c2 = D3DXVec3Dot(&fu, &u);
        // The turn is a twentieth of the angle between heading and target, so it fades as the fish
        // lines up: 1.5708 rad off gives 0.0785, dead ahead gives none.
        float theta = std::acos(ClampUnit(c2));
        fish->TurnY(c2 > c1 ? -0.05f * theta : 0.05f * theta);
        // Holding the timer up keeps Behave from choosing another move before the fish arrives.
        fish->timer = 100;
    } else {
        // Within 0.15 the run is over: the fish drops to 19 % of its speed and hovers for a first
        // spell of 100 to 131 frames.
        fish->state = ClownfishResting;
        fish->subState = FishHover;
        fish->speed *= 0.19f;
        fish->targetSpeed = 0.0f;
        fish->timer = (Random() & 31) + 100;
    }

    fish->tailBeat += 6;
    // Runs on the arrival frame too, then with the reduced speed. At speed 20 a step is 0.003.
    fish->MoveForward(0.00015f * fish->speed);
}

void CClownfishSpecies::ChooseNextState(CFish* fish, int e) {
    if (fish->state == ClownfishResting)
        ChooseSubState(fish, e);
    else
        CFishSpecies::ChooseNextState(fish, e);
}

void CClownfishSpecies::ChooseSubState(CFish* fish, int e) {
    // -1: out of the anemone; the attraction pulls it back soon.
    static const int kAfterSwim[] = {FishHover, FishCruise, FishTurnA, FishTurnB, FishNoseUp, -1, -1, -1, -1};
    int a, b;
    FishDrawChoice(fish, &a, &b);
    if (FishChooseMove(e, nullptr, 0, kAfterSwim, 9, a, b, &fish->subState, &fish->timer)) {
        // The -1 is only a mark in the table and must not stay in the sub-state, which
        // FishTimeMove receives below and Behave uses as the move while resting.
        if (fish->subState < 0) {
            fish->state = FishCruise;
            fish->subState = FishHover;
        }
    } else if (e == FishToFood) {
        fish->subState = FishAfterFeeding;
    } else if (e == FishTouchedSide) {
        fish->subState = (a % 2) == 0 ? FishTurnA : FishTurnB;
    }
    FishTimeMove(fish, fish->subState, 250);
}
