/*
 * Moves, draws and adds the puffers and lets them attack other animals. Each frame UpdateAll runs
 * Behave, which picks the motion by sub-state, then deforms the body and recomputes the centre.
 * Wandering and feeding count a timer down and call ChooseNextState when it runs out. CheckCharge
 * starts a charge and ends it on contact, after which Behave counts the pause down and returns the
 * fish to wandering. The charge overwrites only the sub-state, so the move held in state survives
 * it.
 */
#include "aquarium/creatures/green_puffer.h"

#include <cmath>

#include "aquarium/creatures/fish_species.h"
#include "media/fish_body.h"
#include "media/msh_mesh.h"
#include "platform/random.h"

namespace {

const float kTailAmplitude = 1.0f;
// Added to the velocity once a frame by a thrusting move in Wander. With the 0.97 damping there,
// the step per frame levels off at 0.00003 / 0.03 = 0.001.
const float kThrust = 0.00003f;

float Deg(float degrees) { return degrees * kFishDegree; }

// Row 1 is the up axis and row 2 the forward axis. The row is not normalised.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// A zero vector comes back as zero, so a charging puffer that is exactly at its target point gets
// no step.
D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
    D3DXVECTOR3 u = v;
    if (D3DXVec3LengthSq(&u) > 0.0f) D3DXVec3Normalize(&u, &u);
    return u;
}

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// Both ways of adding a puffer end here. A timer of 30 lets it hover until the 31st frame of
// Wander, unless Avoid clears the timer earlier.
void StartWandering(CFish* fish, float targetSpeed) {
    fish->state = FishHover;
    fish->timer = 30;
    fish->subState = PufferWander;
    fish->tailBeat = 0;
    fish->tailAmplitude = kTailAmplitude;
    fish->targetSpeed = targetSpeed;
}

}  // namespace

CGreenPufferSpecies::CGreenPufferSpecies() {
    species = GreenPuffer;
    sizeMinimum = 0.05625f;
    sizeMaximum = 0.07875f;
    FishKeepToFront(this, 0.5f);
}

int CGreenPufferSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                              CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    return FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, "fh07.fh", "fn07.msh");
}

void CGreenPufferSpecies::ReleaseAll() {}

// Steers by turning and pitching and does not move the fish itself. It runs after the motion but
// before the timer test of its callers, so a timer cleared here ends the move in the same frame.
void CGreenPufferSpecies::Avoid(CFish* fish) {
    const D3DXVECTOR3& p = fish->position;
    float s = fish->size;
    int turned = 0;
    if (p.z < s - 0.6f) {
        // Near the front glass: turn parallel to it.
        float fx = fish->rotation._31;
        if (fx > 0.7f)
            fish->TurnY(-Deg(0.5f));
        else if (fx < -0.7f)
            fish->TurnY(Deg(0.5f));
    }
    // Both side walls turn the fish the same way, and each marks it as turned for the heading test
    // below.
    if (p.x < s - 0.6f) {
        fish->TurnY(Deg(0.5f));
        turned = 1;
    }
    if (p.x > 0.6f - s) {
        fish->TurnY(Deg(0.5f));
        turned = 1;
    }
    // For a size of 0.07 the limit is 0.33. While a wandering puffer stays above it, a new move is
    // drawn every frame.
    if (fish->subState == PufferWander && p.y > 0.4f - s) fish->timer = 0;
    if (p.y < s - 0.32f) {
        if (fish->state == FishNoseDown) fish->timer = 0;
        // The pitch is proportional to the vertical part of the forward axis: nothing when level,
        // more when steep.
        FishPitch(fish, fish->rotation._32 * 0.006f);
    }
    // Skipped at a side wall, because this turn of about 0.7 degrees could outweigh the wall's
    // half degree and swing the fish back toward it. The sign follows the side the heading already
    // leans to, and is swapped when the fish faces the other way.
    if (!turned) {
        // Never straight toward or away from the viewer for long.
        float fx = fish->rotation._31, fz = fish->rotation._33;
        if (fz > 0.8f)
            fish->TurnY(fx > 0.0f ? 0.0122173f : -0.0122173f);
        else if (fz < -0.8f)
            fish->TurnY(fx > 0.0f ? -0.0122173f : 0.0122173f);
    }
    FishLimitAndLevel(fish, fish->state != FishNoseUp && fish->state != FishNoseDown, 0.003f);
}

// While delay lasts, the fish only creeps. Afterwards it steps 0.00315 times its speed, and takes
// a second equal step while it is 0.2 or more below the top. Nearer the top it loses 2 % of its
// speed a frame instead. The timer drops by two in a swimming frame and by one in a waiting frame.
void CGreenPufferSpecies::FeedingRun(CFish* fish) {
    fish->previousPosition = fish->position;
    if (fish->delay > 0) {
        fish->MoveForward(0.00015f * fish->speed);
        fish->delay -= 1;
    } else {
        SwimToFood(fish);
        fish->MoveForward(0.00015f * 21.0f * fish->speed);
        fish->timer -= 1;
        if (yMaximum - fish->position.y < 0.2f)
            fish->speed *= 0.98f;
        else
            fish->MoveForward(0.00015f * 21.0f * fish->speed);
    }
    fish->tailBeat = 6;
    Avoid(fish);
    fish->UpdateSpine(0.0f);
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

// Position follows the velocity vector, which the moves push and the damping wears down by half in
// about 23 frames. Hovering and turning add no thrust, so the fish coasts through them. The axes
// are copied before the switch, so a turn changes the thrust direction from the next frame on.
void CGreenPufferSpecies::Wander(CFish* fish) {
    fish->previousPosition = fish->position;
    D3DXVECTOR3 up = Row(fish->rotation, 1), forward = Row(fish->rotation, 2);
    switch (fish->state) {
        case FishHover:
            fish->tailBeat += 6;
            break;
        case FishCruise:
            fish->velocity += forward * kThrust;
            fish->tailBeat += 6;
            break;
        case FishTurnA:
            fish->TurnY(Deg(0.5f));
            fish->tailBeat += 6;
            break;
        case FishTurnB:
            fish->TurnY(-Deg(0.5f));
            fish->tailBeat += 6;
            break;
        // This move and the next lift or lower the fish along its own up axis; they do not pitch
        // it.
        case FishNoseUp:
            fish->velocity += up * kThrust;
            fish->tailBeat += 6;
            break;
        case FishNoseDown:
            fish->velocity -= up * kThrust;
            fish->tailBeat += 6;
            break;
        case FishToFood:
            // Only after a charge broke a feeding run, when the speed has
            // coasted to about 0.
            SwimToFood(fish);
            // After a charge the timer arrives here already used up, so this case runs for one
            // frame before ChooseNextState turns it into the sinking move.
            fish->MoveForward(0.00015f * 600.0f * fish->speed);
            fish->timer -= 1;
            if (yMaximum - fish->position.y < 0.3f)
                fish->speed *= 0.2f;
            else
                fish->MoveForward(0.00015f * 600.0f * fish->speed);
            fish->tailBeat = 6;
            break;
        case FishAfterFeeding:
            if (fish->position.y > fish->feedingPosition.y) {
                FishPitch(fish, Deg(0.15f));
                fish->velocity -= up * kThrust;
                fish->tailBeat += 4;
                // Refilled each frame so that it does not run out on the way down; reaching the
                // feeding height ends the sinking.
                fish->timer = 100;
            } else {
                fish->subState = PufferWander;
                // A cleared timer makes ChooseNextState pick a real move at the end of this same
                // frame.
                fish->timer = 0;
                fish->tailBeat = 6;
                fish->state = FishHover;
            }
            break;
        default:
            break;
    }
    // With steps of 6 from 0 the low four bits return to zero every 8 frames (48, 96 and so on).
    // Sinking from 6 in steps of 4 gives 10, 14, 18, 22 and never meets the test.
    if ((fish->tailBeat & 15) == 0) {
        // A random push now and then keeps the drift alive.
        float a = (float)Random() / 32767.0f * 360.0f;
        float b = (float)Random() / 32767.0f * 360.0f;
        float c = (float)Random() / 32767.0f * 360.0f;
        D3DXMATRIX x, y, z, xy, m;
        D3DXMatrixRotationX(&x, Deg(a));
        D3DXMatrixRotationY(&y, Deg(b));
        D3DXMatrixRotationZ(&z, Deg(c));
        D3DXMatrixMultiply(&xy, &x, &y);
        D3DXMatrixMultiply(&m, &xy, &z);
        // The third row of a pure rotation has length 1, so the push is ten times kThrust in a
        // random direction.
        fish->velocity += Row(m, 2) * 0.0003f;
    }
    fish->Translate(fish->velocity);
    fish->velocity *= 0.97f;
    Avoid(fish);
    fish->UpdateSpine(0.0f);
    // 256 is a multiple of 16, so wrapping here does not disturb the rhythm of the random push.
    fish->tailBeat &= 255;
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CGreenPufferSpecies::Behave(CFish* fish) {
    switch (fish->subState) {
        case PufferFeeding:
            FeedingRun(fish);
            break;
        case PufferWander:
            Wander(fish);
            break;
        case PufferCharge:
            fish->previousPosition = fish->position;
            fish->tailBeat = (fish->tailBeat + 6) & 255;
            // Straight at the point the prey had; the puffer does not turn.
            fish->Translate(Unit(fish->targetPoint - fish->position) * (0.0012f * fish->speed));
            FishApproachSpeed(fish);
            break;
        case PufferAfterCharge:
            fish->previousPosition = fish->position;
            fish->tailBeat = (fish->tailBeat + 6) & 255;
            fish->timer -= 1;
            // CheckCharge starts no charge in this mode, so the 120 frames are also the rest
            // between two charges.
            if (fish->timer <= 0) fish->subState = PufferWander;
            fish->MoveForward(0.0012f * fish->speed);
            FishApproachSpeed(fish, 0.0811f);
            break;
        default:
            break;
    }
}

void CGreenPufferSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        // The joints are read after the motion, so the mesh matches this frame's pose. Without a
        // body the fish still moves.
        if (body) body->Deform(GetBuffer(i), fish->GetJointMatrices(), fish->GetAttachmentMatrices());
        fish->UpdateCentre();
    }
}

void CGreenPufferSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    FishDrawBody(device, body, fish, GetBuffer(index));
    // The fins are still tested against depth but do not write it, so they cannot hide what is
    // drawn behind them later. The device keeps this state, hence the reset at the end.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    if (finMesh) {
        float a = FishFlap(fish, 0.5f, 10.0f);
        D3DXMATRIX f[2], world;
        // The two fixed angles are 60 and 20 degrees in radians.
        FishPectoralMatrices(a, a, 1.0471976f, 0.3490659f, &f[0], &f[1]);
        FishFinWorld(fish, 0, &f[0], &world);
        device->SetTransform(D3DTS_WORLD, &world);
        finMesh->Draw(device);
        finMesh->PrepareSubset(device, 0);
        FishFinWorld(fish, 1, &f[1], &world);
        device->SetTransform(D3DTS_WORLD, &world);
        finMesh->DrawSubset(device, 0);
    }
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

int CGreenPufferSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    CFish* fish = FishCreateWithMatrix(this, matrix, record);
    if (!fish) return 0;
    StartWandering(fish, 1.0f);
    return 1;
}

int CGreenPufferSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CFish* fish = CreateFish(record);
    if (!fish) return 0;
    // A record with state 2 keeps the placement CreateFish gave it, and x, y and z are ignored.
    if (!record || record->state != 2) {
        fish->CTransform::SetPosition(x, y, z);
        fish->RotateY(Deg((float)(Random() % 360)));
        fish->UpdateWorld();
    }
    // Spine and centre are laid out only once the final placement is known.
    fish->PlaceSpine();
    fish->UpdateCentre();
    StartWandering(fish, 1.0f);
    return 1;
}

void CGreenPufferSpecies::Startle(const D3DXVECTOR3& point, float radius) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        float distance = Distance(point, fish->position);
        // The strict comparison also rules out a division by zero, since no distance is below a
        // radius of 0. At half the radius the rise is 0.0005.
        if (distance < radius) fish->MoveUp(0.001f * distance / radius);
    }
}

void CGreenPufferSpecies::ChooseNextState(CFish* fish, int e) {
    // FishNoseDown stands twice to give it more weight than the other moves.
    static const int kAfterSwim[] = {FishHover, FishCruise, FishTurnA, FishTurnB, FishNoseUp, FishNoseDown, FishNoseDown};
    // Both values are drawn before the early return, so every call advances the shared random
    // source by at least two.
    int a = Random();
    int b = Random();
    if (e == FishToFood) {
        // The feeding run ends: back to wandering, sinking to the old height.
        fish->subState = PufferWander;
        fish->state = FishAfterFeeding;
        fish->targetSpeed = fish->speed;
        return;
    }
    float r1 = (float)Random() / 32767.0f;
    float r2 = (float)Random() / 32767.0f;
    // Lies between 0 and 3; for example r1 = 0.5 and r2 = 0.25 give 1.25.
    fish->targetSpeed = 2.0f * r1 + r2;
    FishChooseMove(e, nullptr, 0, kAfterSwim, 7, a, b, &fish->state, &fish->timer);
    FishTimeMove(fish, fish->state, 250);
}

// Makes two tests per puffer, in this order, so prey that is already close enough can be charged
// and struck within one call. Run it after UpdateAll, because it compares stored centres.
void CGreenPufferSpecies::CheckCharge(CCreature* prey) {
    if (!prey) return;
    for (int i = 0; i < GetCount(); ++i) {
        CFish* puffer = GetFish(i);
        D3DXVECTOR3 forward;
        puffer->GetUnitAxis(2, &forward);
        D3DXVECTOR3 front = puffer->position + forward * (2.0f * puffer->size);
        // The sphere is centred two sizes ahead with a radius of two sizes. At size 0.07 it spans
        // from the puffer's position to 0.28 ahead. A charging puffer passes the test too and is
        // aimed afresh.
        if (Distance(prey->centre, front) < 2.0f * puffer->size && puffer->subState != PufferAfterCharge) {
            puffer->targetSpeed = 4.0f;
            puffer->speed = 4.0f;
            puffer->targetPoint = prey->centre;
            puffer->subState = PufferCharge;
            puffer->timer = 0;
        }
        // 1.2 times the sum of both half sizes: prey of 0.1 and a puffer of 0.07 meet at 0.102.
        float reach = 1.2f * (prey->size * 0.5f + puffer->size * 0.5f);
        if (Distance(prey->centre, puffer->centre) < reach && puffer->subState == PufferCharge) {
            puffer->subState = PufferAfterCharge;
            puffer->timer = 120;
            puffer->targetSpeed = 0.0f;
            prey->state = FishTurnB;
            prey->timer = 20;
            if (prey->species == TigerAngel) {
                // The old speed must be saved as the target before the burst overwrites it.
                prey->targetSpeed = prey->speed;
                prey->speed = 3.0f;
            } else if (prey->species == Clownfish) {
                prey->targetSpeed = prey->speed;
                prey->speed = 7.0f;
            }
        }
    }
}
