/*
 * Drives the moon jellies: a pulsing bell lifts each one while a timed state turns, pitches or
 * advances it. AnimateOne adds the pulse, the state's motion and the drift, and calls
 * ChooseNextState when the timer is used up. KeepInBounds, PushOutOfRock and TestRockPlacement
 * shift a jelly outside AnimateOne, so their shifts do not enter the drift, which is measured
 * within one AnimateOne call.
 */
#include "aquarium/creatures/moon_jelly_species.h"
#include "aquarium/creatures/invertebrate_species.h"

#include <cmath>

#include "aquarium/collision_mesh.h"
#include "media/mesh_cache.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"

namespace {

// Half a degree in radians, the turn or pitch made in one frame.
const float kHalfDegree = 0.008726646f;

// Clamps v into [low, high], the high bound tested first; true when it moved.
bool ClampHighFirst(float* v, float low, float high) {
    if (*v > high) {
        *v = high;
        return true;
    }
    if (*v < low) {
        *v = low;
        return true;
    }
    return false;
}

}  // namespace

CMoonJellySpecies::CMoonJellySpecies() {
    species = MoonJelly;
    // Equal bounds leave a single size, whose half, 0.0495, is the radius in the bounds and rock
    // tests.
    sizeMinimum = 0.099f;
    sizeMaximum = 0.099f;
    xMinimum = -0.6f;
    xMaximum = 0.6f;
    yMaximum = 0.4f;
    yMinimum = -0.15f;
    zMaximum = 0.4f;
    zMinimum = -0.55f;
}

CMoonJellySpecies::~CMoonJellySpecies() { ReleaseAll(); }

int CMoonJellySpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache*,
                            CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) {
    if (!BeginLoad(dataFolder, textures, meshes)) return 0;
    if (!LoadKeys(device, textures, meshes, "kr00.msh", "kr01.msh")) return 0;
    // The 0 lets the group load even when the morph shader cannot be made.
    return InitMorph(device, shaders, 0);
}

void CMoonJellySpecies::DrawAll(IDirect3DDevice8* device) {
    InvertebrateDrawMorphs(this, device, &morph, keyUsage, 0, 1);
}

int CMoonJellySpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    CInvertebrate* one = CreateInvertebrate(record);
    if (!one) return 0;
    // A record with state 2 keeps its stored placement and phase. Others are lifted to the floor
    // height if needed and get a random phase, so that the bells do not beat in step.
    if (!record || record->state != 2) {
        if (y < kJellyFloor) y = kJellyFloor;
        one->SetPosition(x, y, z);
        one->phase = Random() % 360;
    }
    one->state = JellySwim;
    // The first AnimateOne therefore draws a new state at once.
    one->timer = 0;
    one->UpdateCentre();
    return 1;
}

// Tests a point half a size behind the position, against bounds drawn in by the same half. With
// size 0.099 that point may reach x = 0.5505. The correction is then carried back to the position.
void CMoonJellySpecies::KeepInBounds() {
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        float h = one->size * 0.5f;
        D3DXVECTOR3 forward;
        one->GetForward(&forward);
        D3DXVECTOR3 f = forward * h;
        D3DXVECTOR3 p = one->position - f;
        bool moved = InvertebrateClampLowFirst(&p.x, xMinimum + h, xMaximum - h);
        // The clamp stands before the || so that it runs even when an earlier axis has already
        // moved.
        moved = InvertebrateClampLowFirst(&p.z, zMinimum + h, zMaximum - h) || moved;
        moved = ClampHighFirst(&p.y, yMinimum + h, yMaximum - h) || moved;
        if (moved) {
            D3DXVECTOR3 q = p + f;
            one->SetPosition(q.x, q.y, q.z);
        }
    }
}

void CMoonJellySpecies::PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) {
    if (!hull || !rockWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, rockWorld)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        float h = one->size * 0.5f;
        D3DXVECTOR3 up;
        one->GetUnitAxis(1, &up);
        // The sphere sits half a size up the jelly's own axis, so it tilts with the animal.
        D3DXVECTOR3 c = one->position + up * h;
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &c, &inverse);
        D3DXVECTOR3 point, direction;
        float distance = 0.0f;
        // The radius goes into the hull's space unchanged, so the rock's matrix must not scale.
        if (!hull->SphereHit(local, h, &point, &direction, &distance)) continue;
        // A radius of 0.0495 and a distance of 0.03 give a push of 0.0195.
        float depth = h - distance;
        D3DXVECTOR3 out;
        D3DXVec3TransformNormal(&out, &direction, rockWorld);
        one->TranslateBy(out.x * depth, out.y * depth, out.z * depth);
        // One jelly a rock and frame; the others follow in later frames.
        return;
    }
}

void CMoonJellySpecies::TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) {
    if (!hull || !rockWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, rockWorld)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        // One shift of 0.3 along negative z, without a second test. The stored centre has to be
        // current when this is called.
        if (InvertebrateOverRock(one, hull, inverse)) one->TranslateBy(0.0f, 0.0f, -0.3f);
    }
}

void CMoonJellySpecies::Startle(const D3DXVECTOR3&, float) {}

void CMoonJellySpecies::AnimateOne(CInvertebrate* j) {
    // One degree a frame, so the bell opens once every 180 frames.
    j->phase = (j->phase + 1) % 360;
    j->morphWeight = InvertebrateMorphWeight(j->phase, 0.8f);
    // Must be taken before the first movement, or the drift below would miss part of the frame.
    j->previousPosition = j->position;

    // Each opening of the bell pushes the jelly along its up axis.
    D3DXVECTOR3 up;
    j->GetUp(&up);
    // At most 0.8 * 0.001 = 0.0008 a frame, when the bell is fully open.
    float pulse = j->morphWeight * 0.001f;
    j->TranslateBy(up.x * pulse, up.y * pulse, up.z * pulse);

    switch (j->state) {
        case JellySwim:
            j->MoveForward(0.00005f);
            break;
        case JellyTurnLeft:
            j->TurnY(kHalfDegree);
            j->MoveForward(0.00005f);
            break;
        case JellyTurnRight:
            j->TurnY(-kHalfDegree);
            j->MoveForward(0.00005f);
            break;
        case JellyPitch:
            j->RotateX(kHalfDegree);
            j->MoveForward(0.00005f);
            break;
        case JellyPitchHigh:
            if (j->position.y > kJellyFloor) {
                j->RotateX(kHalfDegree);
                j->MoveForward(0.00006f);
            }
            break;
        default:
            break;
    }

    // Too low: pitch back toward upright in half-degree steps.
    if (j->position.y < kJellyFloor) {
        D3DXVECTOR3 unitUp;
        j->GetUnitAxis(1, &unitUp);
        // Rounding can carry the axis slightly past 1, where acos has no result, hence the clamp.
        // An up.y of 0.5 means 60 degrees and a timer of 120 half-degree steps. This repeats each
        // frame below the floor and overrides the state in progress.
        float tilt = std::acos(InvertebrateClampUnit(unitUp.y)) / kInvertebrateDegree;
        j->state = JellyPitch;
        j->timer = (int)std::fabs(tilt / 0.5f);
    }

    // The drift keeps 80 % of the last frame's whole displacement.
    j->TranslateBy(j->velocity.x * 0.8f, j->velocity.y * 0.8f, j->velocity.z * 0.8f);
    j->velocity = j->position - j->previousPosition;

    // Levels in proportion to the slope of the forward axis. The pitching states are left out
    // because it would work against them.
    if (j->state != JellyPitch && j->state != JellyPitchHigh) j->RotateX(j->rotation._32 * 0.003f);

    // Testing before counting down makes a timer of 60 last exactly 60 frames.
    if (j->timer < 1) ChooseNextState(j, j->state);
    j->timer -= 1;
}

// Works in two steps: the first switch picks the state, the second sets the duration of turns and
// pitches. Hovering or swimming leads to one of six states, while a turn or pitch leads back to
// swimming, so two of them are not chosen in a row.
void CMoonJellySpecies::ChooseNextState(CInvertebrate* j, int state) {
    int a = Random();
    int b = Random();
    switch (state) {
        case JellyHover:
        case JellySwim:
            switch (a % 6) {
                case 0:
                    j->state = JellyHover;
                    j->timer = b % 120 + 60;
                    break;
                case 1:
                    j->state = JellySwim;
                    j->timer = b % 120 + 60;
                    break;
                case 2:
                    j->state = JellyTurnLeft;
                    break;
                case 3:
                    j->state = JellyTurnRight;
                    break;
                case 4:
                    j->state = JellyPitch;
                    break;
                default:
                    j->state = JellyPitchHigh;
                    break;
            }
            break;
        case 3:
        case JellyTurnLeft:
        case JellyTurnRight:
        case JellyPitch:
        case JellyPitchHigh:
            j->state = JellySwim;
            j->timer = Random() % 120 + 30;
            break;
        default:
            break;
    }
    switch (j->state) {
        case JellyTurnLeft:
        case JellyTurnRight:
            // 250 to 349 frames, a turn of 125 to 174.5 degrees.
            j->timer = Random() % 100 + 250;
            break;
        case JellyPitch:
        case JellyPitchHigh:
            // 50 to 99 frames, a pitch of 25 to 49.5 degrees if the jelly stays above the floor.
            j->timer = Random() % 50 + 50;
            break;
        default:
            break;
    }
}
