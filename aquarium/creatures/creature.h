// One living individual of the tank. CCreature carries what every creature
// shares (species, health, growth, size, centre and the fields the behaviour
// state machines of the species groups run on); CInvertebrate adds the morph
// animation fields, CFish the spine: a chain of joints that bends the skinned
// body. Individuals are created, moved and deleted by their species group.
#pragma once

#include "app/records.h"
#include "media/transform.h"
#include "platform/d3dx8.h"

enum {
    kFishAttachmentCount = 4,  // fin attachment points of a fish body
};

// Growth and coin timer of one creature; the same five words as the
// GrowthTimerRecord inside a StoredFishRecord.
class CGrowthTimer {
public:
    CGrowthTimer();

    // dt whole ms; row is the species' row of g_speciesGrowthStages (ten
    // entries, ending at its first 0). Earns at most one coin per call.
    void Advance(int dt, const int* row, int* coins);
    void ToRecord(GrowthTimerRecord* out) const;
    void FromRecord(const GrowthTimerRecord& record);

    int grown;          // 1 once the last stage has been completed
    DWORD accumulator;  // ms since the last tick
    DWORD age;          // ms lived, capped at 72 hours
    int stage;          // index into the growth-stage row
    int ticks;          // ticks within the stage, 0..9
};

enum {
    kGrowthAgeCap = 259200000,  // 72 hours in ms
    kGrowthStageUnit = 240000,  // ms per unit of a growth-stage entry
};

class CCreature : public CTransform {
public:
    CCreature();
    // Slot 0 is CTransform::SetPosition; the rest follow in this order.
    virtual ~CCreature();
    virtual void ReleaseArrays();
    virtual void UpdateCentre();
    virtual float GetSize();
    virtual void GetCentre(D3DXVECTOR3* out);
    virtual void GetRight(D3DXVECTOR3* out);    // rotation row 0 as stored
    virtual void GetUp(D3DXVECTOR3* out);       // rotation row 1 as stored
    virtual void GetForward(D3DXVECTOR3* out);  // rotation row 2 as stored

    // Rotation row 0..2, normalised.
    void GetUnitAxis(int row, D3DXVECTOR3* out);
    // Turns the creature by p in its own frame about the point half its size
    // behind its origin (the middle of a fish's body).
    void RotateAboutMiddle(const D3DXMATRIX& p);

    int species;  // SpeciesId, -1 until the group sets it
    int health;   // remaining health in ms
    CGrowthTimer growth;
    float size;  // world units (body length of a fish)
    D3DXVECTOR3 velocity;
    D3DXVECTOR3 previousPosition;  // position at the start of the last behaviour update
    D3DXVECTOR3 centre;            // box, rock and separation tests use it
    D3DXVECTOR3 targetPoint;
    D3DXVECTOR3 feedingPosition;  // where the fish was when it was sent to the food
    int subState;
    int state;
    int timer;  // frames left in the state
    int delay;  // frames a fed green puffer waits before it starts
    float speed;
    float targetSpeed;

private:
    CCreature(const CCreature&) = delete;
    CCreature& operator=(const CCreature&) = delete;
};

// Anemone, moon jelly, sea slug and top shell: a two-key morph mesh. The
// rotation carries the size; the origin is the base, the up axis points away
// from it.
class CInvertebrate : public CCreature {
public:
    CInvertebrate();
    void UpdateCentre() override;  // above the base by half the size

    float morphWeight;  // blend weight t of the two key meshes
    int phase;          // animation phase, in the units its species counts
};

// A fish: a skinned body bent along its spine. The origin is the snout, the
// forward axis points from tail to head, the rotation carries no scale.
class CFish : public CCreature {
public:
    CFish();
    ~CFish() override;

    // Moves the spine with the fish: the head joint lands on the new point.
    void SetPosition(float x, float y, float z) override;
    void ReleaseArrays() override;
    void UpdateCentre() override;  // behind the head by half the size

    // Builds the spine in the body's reference pose (body units, relative to
    // the body's origin). 1, or 0 when memory cannot be had or the body has
    // fewer than two joints.
    int InitSpine(int n, const D3DXMATRIX* referenceMatrices, const float* boneLengths, float newSize);
    // Once per frame after the fish has moved: swings the first segment by
    // tailAngle (radians) about the fish's up axis and lets the rest follow.
    void UpdateSpine(float tailAngle);
    // Takes the reference-pose joints into the tank by the fish's orientation
    // and position; once, after the new fish has been placed.
    void PlaceSpine();
    D3DXMATRIX* GetJointMatrices() { return jointMatrices; }
    D3DXMATRIX* GetAttachmentMatrices() { return attachmentMatrices; }
    // The joints as a white line strip, for looking at the spine.
    void DrawSpine(IDirect3DDevice8* device);

    int jointCount;
    D3DXMATRIX* jointMatrices;  // owned; orientation + offset from the position
    D3DXMATRIX attachmentMatrices[kFishAttachmentCount];
    D3DXVECTOR3* jointPositions;  // owned; spine space
    D3DXVECTOR3* restSegments;    // owned; n - 1 reference-pose segments
    const float* restLengths;     // n - 1 bone lengths, owned by the body
    float inverseScale;
    int tailBeat;  // 0..255
    float tailAmplitude;
    D3DXMATRIX bodyScaling;
    int wallCode;  // 0 none, 1 top, 2 bottom, 3 right, 4 left, 5 front, 6 back
    int finPhaseA;  // half-degrees, 0..719
    int finPhaseB;
};
