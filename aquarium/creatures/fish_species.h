// The five fish groups that swim by the common state machine: tiger angel,
// Smith's butterfly, blue angel, emperor angel and rainbow angel. Each group
// has its own speeds, turn and pitch rates, tail beat and fin flapping; the
// structure (state step, speed approach, pitch limit, levelling, tail, chooser)
// is shared. The helpers below are also used by the clownfish and the puffer.
//
// The tank scene constructs each group once, calls Load in its Init,
// SetPopulation in every RebuildFish, UpdateAll + KeepInBounds every frame and
// DrawOne for each fish in draw order (lighting on, the creature light set).
#pragma once

#include "aquarium/creatures/species.h"

// Angles the behaviours use, in radians.
constexpr float kFishDegree = 0.0174532924f;

// Sets the folder of the texture manager, the body cache and the mesh cache
// to dataFolder + "fish\" (whichever are given). 0 when the path does not fit.
int FishSetMediaFolders(const char* dataFolder, CFishBodyCache* bodies, CTextureManager* textures,
                        CMeshCache* meshes);
// The common load of a fish group: its own ReleaseAll, the folders, the body
// from the cache and the fin mesh (D3DUSAGE_WRITEONLY); keeps the cache. 1, or 0
// when the body or the fin mesh cannot be loaded. A null finName loads no fin
// mesh.
int FishLoadMedia(CFishSpecies* group, IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodies,
                  CTextureManager* textures, CMeshCache* meshes, const char* bodyName, const char* finName);

// Pitches the fish about its middle (negative lifts the nose).
void FishPitch(CFish* fish, float angle);
// The pitch limit (beyond 45 degrees up or down it is turned back 1.5 degrees)
// and, unless `level` is 0, the levelling by the forward axis's slope (read
// again after the limit) times `levelRate`, both about the middle.
void FishLimitAndLevel(CFish* fish, int level, float levelRate);
// Speed approaches the target speed by 4.11 % of the gap.
void FishApproachSpeed(CCreature* fish, float rate = 0.0411f);
// tail beat AND 255, then the spine's first segment swings by the tail sine
// times the fish's tail amplitude.
void FishDriveTail(CFish* fish);

// Draws the bent body: Bind, world = body scaling x Translation(position), the
// fish's buffer.
void FishDrawBody(IDirect3DDevice8* device, CFishBody* body, CFish* fish, CDynamicVertexBuffer* buffer);
// World matrix of a fin at attachment `point` turned by `fin` (null: none):
// Scaling(size) x fin x attachment, the attachment's translation scaled by
// the size and the result moved by the position.
void FishFinWorld(CFish* fish, int point, const D3DXMATRIX* fin, D3DXMATRIX* out);
// The two pectoral fin matrices of the flap offsets a0, a1, base and tilt.
void FishPectoralMatrices(float a0, float a1, float base, float tilt, D3DXMATRIX* f0, D3DXMATRIX* f1);
// The pectoral pair from subset 0 of `fins` and, when `tail` is given, the
// third fin at attachment 2 from `tailSubset` of `tail`; z writes off around
// the fins. Bound by the caller's DrawOne after the body.
void FishDrawFins(IDirect3DDevice8* device, CFish* fish, CMshMesh* fins, float a0, float a1, float base,
                  float tilt, CMshMesh* tail, DWORD tailSubset);

// The shared add of the angels: a new fish is moved to (x, y, z) and turned
// about its up axis at random; `keepStoredPose` leaves a fish restored from a
// record of state 2 where its record put it. Then the spine, state 1, timer
// 30, target speed 1.0. 1, or 0 when the fish cannot be made.
int FishAddAt(CFishSpecies* group, float x, float y, float z, const StoredFishRecord* record, float tailAmplitude,
              int keepStoredPose, int pitchAtRandom);
// A new fish set from the matrix, its spine placed; null when it cannot be
// made. FishAddWithMatrix then starts it as FishAddAt does.
CFish* FishCreateWithMatrix(CFishSpecies* group, const D3DXMATRIX& matrix, const StoredFishRecord* record);
int FishAddWithMatrix(CFishSpecies* group, const D3DXMATRIX& matrix, const StoredFishRecord* record,
                      float tailAmplitude);

// The box of the groups that keep to the front half of the tank.
void FishKeepToFront(CSpecies* group, float yMaximum);
// A pectoral flap offset: amplitude x cos(beats per tail beat x the tail
// phase).
float FishFlap(const CFish* fish, float amplitude, float beats);

// What sets one group's common swimming moves apart. A step is a forward
// move per unit of speed, times `k` (the hover's step is not).
struct FishSwimming {
    float k;
    int hoverBeat;         // tail beats while hovering,
    int hoverBeatBySpeed;  // plus 5 x speed + 1 when set
    float hoverStep;       // 0: the hover stays in place
    int cruiseBeat;
    float turnRate;  // state 3's turn; state 4 turns back
    int turnBeat;
    float turnStep;
    float pitchRate;  // state 8's pitch; state 7 lifts the nose as much
    int pitchBeat;
    int pitchAboutHead;   // RotateX in place of the pitch about the middle
    float risePitch;      // state 10, sinking back to the height it fed at
    float riseStep;
    int riseBeatBySpeed;  // its tail by 6 x speed, else by 4
    int foodTimerStep;    // state 9 steps the timer once more
};

// One frame of the common move `move` (a fish's state, or the clownfish's
// sub-state while it rests); state 10 ending writes 7 to it. State 9 runs only
// when `toFood`; other values do nothing.
void FishSwimMove(CFishSpecies* group, CFish* fish, const FishSwimming& swimming, int& move, int toFood);

// What sets one of the five angel groups apart.
struct FishKind {
    const char* bodyName;
    const char* finName;
    int finOptional;          // without a mesh cache the group loads no fins
    const char* tailFinName;  // the caudal fin's own mesh, or null (subset 1 of the fins)
    float tailAmplitude;
    int keepStoredPose;
    int pitchAtRandom;
    FishSwimming swimming;
    int frameBeat;        // tail beats added after every move
    int finPhases;        // the pectorals beat on the fin phases
    float flapAmplitude;  // otherwise both flap together by FishFlap
    float flapBeats;
    float finBase;
    float finTilt;
};

// The five angel groups: Load (the kind's body and fin meshes), an empty
// ReleaseAll (the fish go with the destructor), UpdateAll (behaviour, body
// deform, centre of every fish), DrawOne (body and fins of one fish) and the
// adds, all from the kind.
class CAngelSpecies : public CFishSpecies {
public:
    explicit CAngelSpecies(const FishKind& kind);
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void ReleaseAll() override;
    void UpdateAll(DWORD now) override;
    void DrawOne(IDirect3DDevice8* device, int index) override;
    int AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record) override;
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override;

    // One frame of one fish's behaviour (without the body deform).
    void Behave(CFish* fish);

    const FishKind& kind;
    CMshMesh* tailFinMesh;  // the kind's caudal fin mesh (owned by the mesh cache)
};

class CTigerAngelSpecies : public CAngelSpecies {
public:
    CTigerAngelSpecies();
    void ChooseNextState(CFish* fish, int endedState) override;
};

class CSmithButterflySpecies : public CAngelSpecies {
public:
    CSmithButterflySpecies();
};

class CBlueAngelSpecies : public CAngelSpecies {
public:
    CBlueAngelSpecies();
    // The blue angel does not react to the faces of its box.
    void OnWallContact(CFish* fish) override;
};

class CEmperorAngelSpecies : public CAngelSpecies {
public:
    CEmperorAngelSpecies();
};

class CRainbowAngelSpecies : public CAngelSpecies {
public:
    CRainbowAngelSpecies();
};
