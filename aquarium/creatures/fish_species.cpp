/*
 * Moves, poses and draws the fish groups that share one set of swimming moves. A fish enters
 * through an add function, which sets its pose, lays its spine into the tank and starts it
 * cruising. Each frame UpdateAll runs Behave, which steps the move named by the fish's state,
 * corrects speed and pitch, bends the spine and asks for a new state once the timer has run out;
 * the body is then deformed from the new joints. DrawOne uses that result, so it must follow the
 * update. What differs between the angel groups sits in constant FishKind records, held by
 * reference.
 */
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

constexpr float Deg(float degrees) { return degrees * kFishDegree; }

// A fish fresh in its group cruises for 30 frames before its first choice.
void StartSwimming(CFish* fish, float tailAmplitude) {
    // speed itself is left alone, so the fish eases towards 1.0 through FishApproachSpeed instead
    // of jumping there.
    fish->targetSpeed = 1.0f;
    fish->state = FishCruise;
    fish->timer = 30;
    fish->tailBeat = 0;
    fish->tailAmplitude = tailAmplitude;
}

// Cosine of a flap argument given in degrees.
float CosDegrees(float degrees) { return std::cos(Deg(degrees)); }

// i must be the fish's own index, since it picks the vertex buffer. Behave has to come first,
// because it bends the joints handed over here. A group without a body skips the deform, but the
// centre still follows the fish.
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
    // dataFolder must bring its own trailing separator. snprintf returns the length it needed, so
    // a prefix of 254 characters still fits with the five of the subfolder and the terminator,
    // while 255 is refused before any folder is changed.
    int n = std::snprintf(folder, sizeof(folder), "%sfish\\", dataFolder ? dataFolder : "");
    if (n < 0 || n >= (int)sizeof(folder)) return 0;
    if (textures) textures->SetFolder(folder);
    if (bodies) bodies->SetFolder(folder);
    if (meshes) meshes->SetFolder(folder);
    return 1;
}

int FishLoadMedia(CFishSpecies* group, IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodies,
                  CTextureManager* textures, CMeshCache* meshes, const char* bodyName, const char* finName) {
    // The release comes before the checks, so a load that returns 0 has still run it. A body
    // loaded before the fin mesh fails stays in the group.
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

// The origin is the snout, half a length from the pivot, so this changes the position as well as
// the rotation.
void FishPitch(CFish* fish, float angle) {
    D3DXMATRIX m;
    D3DXMatrixRotationX(&m, angle);
    fish->RotateAboutMiddle(m);
}

void FishLimitAndLevel(CFish* fish, int level, float levelRate) {
    // The height component of the forward axis is the sine of the pitch, because a fish's rotation
    // carries no scale. Above 0 the nose points up, and a positive FishPitch angle lowers it, so
    // each correction works against the slope.
    float f = fish->rotation._32;
    if (f < -0.707107f)
        FishPitch(fish, -0.0261799f);
    else if (f > 0.707107f)
        FishPitch(fish, 0.0261799f);
    // A slope of 0.5 at rate 0.003 lowers the nose by 0.0015 radians; the correction fades out as
    // the fish comes level.
    if (level) FishPitch(fish, fish->rotation._32 * levelRate);
}

// With a rate between 0 and 1 the speed nears the target without passing it: from 0 towards 1.0 at
// 0.0411 it goes to 0.0411, then 0.0805, and covers about half the gap in 17 calls.
void FishApproachSpeed(CCreature* fish, float rate) { fish->speed += (fish->targetSpeed - fish->speed) * rate; }

void FishDriveTail(CFish* fish) {
    // The moves add beats without wrapping, so the mask must precede the lookup: 260 becomes 4.
    // The shift then gives an index of 0 to 31, eight neighbouring beats sharing one sine entry.
    fish->tailBeat &= 255;
    fish->UpdateSpine(g_sinTable[fish->tailBeat >> 3] * fish->tailAmplitude);
}

void FishDrawBody(IDirect3DDevice8* device, CFishBody* body, CFish* fish, CDynamicVertexBuffer* buffer) {
    if (!device || !body || !buffer) return;
    body->Bind(device);
    // The orientation is already in the bent vertices.
    D3DXMATRIX translation, world;
    D3DXMatrixTranslation(&translation, fish->position.x, fish->position.y, fish->position.z);
    // Scaling comes first; in the other order the position would be scaled too and the fish drawn
    // in the wrong place.
    D3DXMatrixMultiply(&world, &fish->bodyScaling, &translation);
    device->SetTransform(D3DTS_WORLD, &world);
    buffer->Draw(device);
}

void FishFinWorld(CFish* fish, int point, const D3DXMATRIX* fin, D3DXMATRIX* out) {
    float s = fish->size;
    D3DXMATRIX a = fish->GetAttachmentMatrices()[point];
    // Only the offset of this copy is scaled: at size 0.2 an offset of 0.5 becomes 0.1. The
    // turning part stays as it is, since the scaling matrix below already sizes the fin.
    a._41 *= s;
    a._42 *= s;
    a._43 *= s;
    D3DXMATRIX scaling, turned, result;
    D3DXMatrixScaling(&scaling, s, s, s);
    if (fin) {
        // The fin is sized and turned about its own origin before the attachment carries it to the
        // body; turning it afterwards would swing it about the body's origin.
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
    // Negating both angles mirrors the second fin when a0 equals a1: a base of 45 degrees with
    // offsets of 10 gives 55 and -55.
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
        // A mesh shared with the pectorals is still bound from above. The tail fin gets no flap
        // matrix; it follows attachment 2 alone.
        if (tail != fins) tail->Bind(device);
        tail->PrepareSubset(device, tailSubset);
        FishFinWorld(fish, 2, nullptr, &world);
        device->SetTransform(D3DTS_WORLD, &world);
        tail->DrawSubset(device, tailSubset);
    }
    // Depth writes are switched on outright, whatever the setting was before the call.
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

int FishAddAt(CFishSpecies* group, float x, float y, float z, const StoredFishRecord* record, float tailAmplitude,
              int keepStoredPose, int pitchAtRandom) {
    CFish* fish = group->CreateFish(record);
    if (!fish) return 0;
    int stored = record && record->state == 2;
    // Both conditions are needed: a stored fish of a group without keepStoredPose is placed afresh
    // at x, y, z like a new one.
    if (!(keepStoredPose && stored)) {
        // The joints still hold the body template; PlaceSpine takes them along.
        fish->CTransform::SetPosition(x, y, z);
        fish->RotateY(Deg((float)(Random() % 360)));
        if (pitchAtRandom) FishPitch(fish, Deg((float)(Random() % 30)));
    }
    // Must follow the last turn, because the joints are carried over by the orientation and
    // position the fish has now.
    fish->PlaceSpine();
    fish->UpdateWorld();
    fish->UpdateCentre();
    StartSwimming(fish, tailAmplitude);
    return 1;
}

CFish* FishCreateWithMatrix(CFishSpecies* group, const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    CFish* fish = group->CreateFish(record);
    if (!fish) return nullptr;
    // Set after CreateFish, so the matrix decides the pose even when a record is given, and before
    // PlaceSpine, which reads that pose.
    fish->SetFromMatrix(matrix);
    fish->PlaceSpine();
    fish->UpdateCentre();
    return fish;
}

int FishAddWithMatrix(CFishSpecies* group, const D3DXMATRIX& matrix, const StoredFishRecord* record,
                      float tailAmplitude) {
    CFish* fish = FishCreateWithMatrix(group, matrix, record);
    if (!fish) return 0;
    StartSwimming(fish, tailAmplitude);
    return 1;
}

void FishKeepToFront(CSpecies* group, float yMaximum) {
    group->xMinimum = -0.6f;
    group->xMaximum = 0.6f;
    group->yMaximum = yMaximum;
    group->yMinimum = -0.32f;
    group->zMaximum = 0.0f;
    group->zMinimum = -0.55f;
}

// Dividing by 255 puts beats 0 and 255 at the same phase for a whole number of flaps, so the fin
// does not jump when the tail beat wraps. With 3 flaps, tail beat 85 is 360 degrees, full
// amplitude again.
float FishFlap(const CFish* fish, float amplitude, float beats) {
    return amplitude * CosDegrees((float)fish->tailBeat * beats / 255.0f * 360.0f);
}

// The angels pass fish->state itself as `move`, so a change made here already counts for the rest
// of Behave.
void FishSwimMove(CFishSpecies* group, CFish* fish, const FishSwimming& s, int& move, int toFood) {
    const float k = s.k;
    float speed = fish->speed;
    switch (move) {
        case FishHover:
            fish->tailBeat += s.hoverBeat;
            // The cast drops the fraction: speed 0.5 adds 3 beats and speed 1 adds 6. The extra 1
            // keeps the tail moving at speed 0.
            if (s.hoverBeatBySpeed) fish->tailBeat += (int)(5.0f * speed + 1.0f);
            if (s.hoverStep != 0.0f) fish->MoveForward(s.hoverStep * speed);
            break;
        case FishCruise:
            // With k at 15 and speed 1 this is 0.00225 units a frame.
            fish->MoveForward(0.00015f * k * speed);
            fish->tailBeat += s.cruiseBeat;
            break;
        case FishTurnA:
        case FishTurnB:
            fish->tailBeat += s.turnBeat;
            fish->TurnY(move == FishTurnA ? s.turnRate : -s.turnRate);
            fish->MoveForward(s.turnStep * k * speed);
            break;
        case FishNoseUp:
        case FishNoseDown: {
            float angle = move == FishNoseUp ? -s.pitchRate : s.pitchRate;
            if (s.pitchAboutHead)
                fish->RotateX(angle);
            else
                FishPitch(fish, angle);
            fish->MoveForward(0.0001f * k * speed);
            fish->tailBeat += s.pitchBeat;
            break;
        }
        case FishToFood:
            if (toFood) {
                group->SwimToFood(fish);
                fish->MoveForward(0.00015f * k * speed);
                // Behave takes one off as well, so the timer falls by two a frame and 100 lasts
                // about 50 frames.
                if (s.foodTimerStep) fish->timer -= 1;
            }
            break;
        case FishAfterFeeding:
            // While the fish is above its feeding height, the positive risePitch noses it down as
            // it swims.
            if (fish->position.y > fish->feedingPosition.y) {
                if (s.pitchAboutHead)
                    fish->RotateX(s.risePitch);
                else
                    FishPitch(fish, s.risePitch);
                fish->MoveForward(s.riseStep * k * speed);
                if (s.riseBeatBySpeed)
                    fish->tailBeat = (int)((float)fish->tailBeat + 6.0f * speed);
                else
                    fish->tailBeat += 4;
                // Refilled each frame so the state cannot time out on the way down; otherwise
                // Behave would choose a new state before the height is reached.
                fish->timer = 100;
            } else {
                move = FishNoseUp;
                fish->timer = 250;
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------
// The angel groups

CAngelSpecies::CAngelSpecies(const FishKind& k) : kind(k), tailFinMesh(nullptr) {}

int CAngelSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                        CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager*) {
    const char* finName = (kind.finOptional && !meshes) ? nullptr : kind.finName;
    if (!FishLoadMedia(this, device, dataFolder, bodyCache, textures, meshes, kind.bodyName, finName)) return 0;
    if (!kind.tailFinName) return 1;
    // meshes cannot be null here: the one kind with a tail fin name is not finOptional, so
    // FishLoadMedia has already failed without a mesh cache.
    tailFinMesh = meshes->Load(device, kind.tailFinName, textures, D3DUSAGE_WRITEONLY);
    return tailFinMesh ? 1 : 0;
}

void CAngelSpecies::ReleaseAll() {}

void CAngelSpecies::Behave(CFish* fish) {
    fish->previousPosition = fish->position;
    FishSwimMove(this, fish, kind.swimming, fish->state, 1);
    fish->tailBeat += kind.frameBeat;
    // Updated after the move, so a new target speed shows in the motion one frame later.
    FishApproachSpeed(fish);
    // Levelling would work against the two pitch moves, so it rests during them; the 45 degree
    // limit still applies.
    int level = fish->state != FishNoseUp && fish->state != FishNoseDown;
    if (kind.swimming.pitchAboutHead) {
        // Limit and levelling about the head.
        float f = fish->rotation._32;
        if (f < -0.707107f)
            fish->RotateX(-0.0261799f);
        else if (f > 0.707107f)
            fish->RotateX(0.0261799f);
        if (level) fish->RotateX(fish->rotation._32 * 0.001f);
    } else {
        FishLimitAndLevel(fish, level, 0.003f);
    }
    // Comes after the last turn and move of the frame, so the spine follows the final pose.
    FishDriveTail(fish);
    if (kind.finPhases) AdvanceFinPhases(fish);
    // The test precedes the decrement, and a timer set by the chooser loses one in the same frame.
    // A timer of 100 therefore gives 100 moves of the new state, if nothing else changes it.
    if (fish->timer <= 0) ChooseNextState(fish, fish->state);
    fish->timer -= 1;
}

void CAngelSpecies::UpdateAll(DWORD) {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        Behave(fish);
        Deform(this, i, fish);
    }
}

void CAngelSpecies::DrawOne(IDirect3DDevice8* device, int index) {
    CFish* fish = GetFish(index);
    if (!fish || !device) return;
    // The body goes first, so its depth is already there when the semi-transparent fins are drawn
    // over it.
    FishDrawBody(device, body, fish, GetBuffer(index));
    float a0, a1;
    if (kind.finPhases) {
        // The two pectorals beat on their own phases: together while
        // swimming, alternately while hovering.
        a0 = 0.5f * CosDegrees((float)(fish->finPhaseA >> 1));
        a1 = 0.5f * CosDegrees((float)(fish->finPhaseB >> 1));
    } else {
        a0 = a1 = FishFlap(fish, kind.flapAmplitude, kind.flapBeats);
    }
    // A tail mesh of its own is drawn from subset 0, a shared one from subset 1. With no finMesh,
    // possible for the tiger angel, no fins are drawn.
    if (kind.tailFinName)
        FishDrawFins(device, fish, finMesh, a0, a1, kind.finBase, kind.finTilt, tailFinMesh, 0);
    else
        FishDrawFins(device, fish, finMesh, a0, a1, kind.finBase, kind.finTilt, finMesh, 1);
}

int CAngelSpecies::AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) {
    return FishAddWithMatrix(this, matrix, record, kind.tailAmplitude);
}

int CAngelSpecies::AddAt(float x, float y, float z, const StoredFishRecord* record) {
    return FishAddAt(this, x, y, z, record, kind.tailAmplitude, kind.keepStoredPose, kind.pitchAtRandom);
}

namespace {

// Fields: k; hover beat, by speed, step; cruise beat; turn rate, beat, step;
// pitch rate, beat, about the head; rise pitch, step, beat by speed; food
// timer step.

// Tiger angel: the fullest member; flaps its pectoral fins from the fin phases
// and has its own chooser.
const FishKind kTigerAngel = {
    "fh00.fh", "fn00.msh", 1, nullptr, 0.08f, 1, 1,
    {15.0f, 0, 1, 0.00015f, 6, 0.0139626f, 2, 0.0001f, Deg(0.15f), 4, 0, Deg(0.15f), 0.00015f, 0, 1},
    0, 1, 0.0f, 0.0f, kPi / 4.0f, 0.3490659f};

// Smith's butterfly: hovers in place, turns the other way round, no timer
// step of its own on the way to the food.
const FishKind kSmithButterfly = {
    "fh01.fh", "fn01.msh", 0, nullptr, 0.125f, 0, 0,
    {20.0f, 5, 0, 0.0f, 8, -Deg(0.5f), 7, 0.0001f, Deg(0.15f), 7, 0, Deg(0.15f), 0.00013f, 1, 0},
    0, 0, 0.5f, 3.0f, kPi / 4.0f, 0.3490659f};

// Blue angel: pitches about its head, drifts while hovering, beats its tail
// once more every frame and ignores the faces of its box.
const FishKind kBlueAngel = {
    "fh02.fh", "fn02.msh", 0, nullptr, 0.08f, 0, 0,
    {13.0f, 2, 0, 0.00015f * 13.0f, 6, Deg(0.5f), 4, 0.0001f, Deg(0.5f), 5, 1, Deg(0.15f), 0.00015f, 1, 1},
    1, 0, 0.5f, 3.0f, 0.8726646f, 0.5235988f};

// Emperor angel: slower pitch, faster turns, fins beating once per tail beat.
const FishKind kEmperorAngel = {
    "fh04.fh", "fn04.msh", 0, nullptr, 0.08f, 0, 0,
    {15.0f, 3, 1, 0.00015f, 6, Deg(0.5f), 6, 0.00015f, Deg(0.12f), 2, 0, Deg(0.12f), 0.00013f, 1, 1},
    0, 0, 0.25f, 1.0f, 0.5235988f, 0.4363323f};

// Rainbow angel: the tiger's moves with a quicker tail; its caudal fin is a
// mesh of its own.
const FishKind kRainbowAngel = {
    "fh08.fh", "fn08s.msh", 0, "fn08u.msh", 0.08f, 0, 0,
    {20.0f, 0, 1, 0.00015f, 6, 0.0139626f, 6, 0.0001f, Deg(0.15f), 2, 0, Deg(0.15f), 0.00013f, 1, 1},
    0, 0, 0.5f, 3.0f, kPi / 4.0f, 0.3490659f};

}  // namespace

CTigerAngelSpecies::CTigerAngelSpecies() : CAngelSpecies(kTigerAngel) {
    species = TigerAngel;
    sizeMinimum = 0.15f;
    sizeMaximum = 0.225f;
}

void CTigerAngelSpecies::ChooseNextState(CFish* fish, int e) {
    // Six of the ten entries are pitch moves, so an even draw over the table would pitch three
    // times in five. The length passed below must match the table.
    static const int kAfterSwim[] = {FishHover,  FishCruise, FishTurnA,    FishTurnB,    FishNoseUp,
                                     FishNoseUp, FishNoseUp, FishNoseDown, FishNoseDown, FishNoseDown};
    int a, b;
    FishDrawChoice(fish, &a, &b);
    // A result of 0 leaves the choice to this group: food leads to state 10, and state 10 to nose
    // up. e keeps the ended state even though fish->state is rewritten.
    if (!FishChooseMove(e, nullptr, 0, kAfterSwim, 10, a, b, &fish->state, &fish->timer)) {
        if (e == FishToFood)
            fish->state = FishAfterFeeding;
        else if (e == FishAfterFeeding)
            fish->state = FishNoseUp;
        // Otherwise (a touched side, 11, included) the state stays.
    }
    // Timed last, because it takes the state just chosen.
    FishTimeMove(fish, fish->state, 250);
}

CSmithButterflySpecies::CSmithButterflySpecies() : CAngelSpecies(kSmithButterfly) {
    species = SmithButterfly;
    sizeMinimum = 0.12f;
    sizeMaximum = 0.18f;
}

CBlueAngelSpecies::CBlueAngelSpecies() : CAngelSpecies(kBlueAngel) {
    species = BlueAngel;
    sizeMinimum = 0.135f;
    sizeMaximum = 0.18f;
}

// With nothing done here, a contact leaves the current state and timer running.
void CBlueAngelSpecies::OnWallContact(CFish*) {}

// The pectorals swing 0.25 radians about a base of 0.5235988, so between about 0.27 and 0.77.
CEmperorAngelSpecies::CEmperorAngelSpecies() : CAngelSpecies(kEmperorAngel) {
    species = EmperorAngel;
    sizeMinimum = 0.18f;
    sizeMaximum = 0.24f;
}

// The one kind with a tail fin name, so its Load fetches a second mesh and fails without it.
CRainbowAngelSpecies::CRainbowAngelSpecies() : CAngelSpecies(kRainbowAngel) {
    species = RainbowAngel;
    sizeMinimum = 0.135f;
    sizeMaximum = 0.18f;
}
