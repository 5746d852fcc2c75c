/*
 * Keeps the state and geometry the tank's creatures share: a growth clock that pays coins, the
 * axes and centre of a body, and the jointed spine of a fish. InitSpine copies a reference pose,
 * PlaceSpine carries it to the fish, and UpdateSpine then bends it each time it is called. The
 * joints keep their places between those calls, which is what makes the body trail behind the
 * head. Joint positions live in spine space, the fish's position divided by its scale, and the
 * joint matrices hold offsets from that point.
 */
#include "aquarium/creatures/creature.h"

#include <cmath>
#include <new>

namespace {

// Dot products of unit vectors that rounding pushes just past +-1 would make
// acos return NaN.
float ClampUnit(float c) {
    if (c > 1.0f) return 1.0f;
    if (c < -1.0f) return -1.0f;
    return c;
}

// Matrices here act on row vectors, so rows 0, 1 and 2 are the right, up and forward axes.
D3DXVECTOR3 RotationRow(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

}  // namespace

// ---------------------------------------------------------------------------
// CGrowthTimer

CGrowthTimer::CGrowthTimer() : grown(0), accumulator(0), age(0), stage(0), ticks(0) {}

void CGrowthTimer::Advance(int dt, const int* row, int* coins) {
    if (dt < 0) dt = 0;
    // The cap is tested before adding, so the age can pass it by one step and is set back on the
    // next call.
    if (age < (DWORD)kGrowthAgeCap)
        age += (DWORD)dt;
    else
        age = kGrowthAgeCap;
    accumulator += (DWORD)dt;

    // Time has already been added above, so it still accumulates when there is no usable row. The
    // range test also keeps a stage read from a record from indexing outside the row.
    if (!row || stage < 0 || stage >= 10 || row[stage] <= 0) return;
    DWORD step = (DWORD)row[stage] * (DWORD)kGrowthStageUnit;
    // At most one step is paid per call and the rest is carried over: with a step of 100, an
    // accumulator of 250 pays one coin and leaves 150 for later calls.
    if (accumulator > step) {
        if (coins) *coins += 1;
        accumulator -= step;
        ++ticks;
    }
    if (ticks >= 10) {
        ticks = 0;
        ++stage;
        // The bound is tested first so that row[10] is never read. At the end the stage steps back
        // to the last valid one, so a grown creature goes on earning at that stage's rate.
        if (stage >= 10 || row[stage] == 0) {
            --stage;
            grown = 1;
        }
    }
}

void CGrowthTimer::ToRecord(GrowthTimerRecord* out) const {
    out->grown = grown;
    out->accumulator = accumulator;
    out->age = age;
    out->stage = stage;
    out->ticks = ticks;
}

void CGrowthTimer::FromRecord(const GrowthTimerRecord& record) {
    grown = record.grown;
    accumulator = record.accumulator;
    age = record.age;
    stage = record.stage;
    ticks = record.ticks;
}

// ---------------------------------------------------------------------------
// CCreature

CCreature::CCreature()
    : species(-1),
      health(0),
      size(1.0f),
      velocity(0.0f, 0.0f, 0.0f),
      previousPosition(0.0f, 0.0f, 0.0f),
      centre(0.0f, 0.0f, 0.0f),
      targetPoint(0.0f, 0.0f, 0.0f),
      feedingPosition(0.0f, 0.0f, 0.0f),
      subState(0),
      state(0),
      timer(0),
      delay(0),
      speed(0.0f),
      targetSpeed(0.0f) {}

CCreature::~CCreature() {}

void CCreature::ReleaseArrays() {}

void CCreature::UpdateCentre() {}

float CCreature::GetSize() { return size; }

void CCreature::GetCentre(D3DXVECTOR3* out) { *out = centre; }

void CCreature::GetRight(D3DXVECTOR3* out) { *out = RotationRow(rotation, 0); }

void CCreature::GetUp(D3DXVECTOR3* out) { *out = RotationRow(rotation, 1); }

void CCreature::GetForward(D3DXVECTOR3* out) { *out = RotationRow(rotation, 2); }

void CCreature::GetUnitAxis(int row, D3DXVECTOR3* out) {
    // An unknown row falls back to the forward axis.
    if (row < 0 || row > 2) row = 2;
    D3DXVECTOR3 axis = RotationRow(rotation, row);
    D3DXVec3Normalize(out, &axis);
}

// With row vectors the leftmost factor acts first: the point half a size behind the origin moves
// to the origin, p is applied, and the point moves back before the world matrix. For size 1 the
// local point (0,0,-0.5) therefore stays in place under a pure rotation.
void CCreature::RotateAboutMiddle(const D3DXMATRIX& p) {
    D3DXMATRIX front, back, m;
    D3DXMatrixTranslation(&front, 0.0f, 0.0f, size * 0.5f);
    D3DXMatrixTranslation(&back, 0.0f, 0.0f, -size * 0.5f);
    D3DXMatrixMultiply(&m, &front, &p);
    D3DXMatrixMultiply(&m, &m, &back);
    D3DXMatrixMultiply(&m, &m, GetWorldMatrix());
    SetFromMatrix(m);
}

// ---------------------------------------------------------------------------
// CInvertebrate

CInvertebrate::CInvertebrate() : morphWeight(0.0f), phase(0) {}

// The position is the foot of the body, so the centre lies half a size up along its own up axis.
void CInvertebrate::UpdateCentre() {
    D3DXVECTOR3 up;
    GetUnitAxis(1, &up);
    centre = position + up * (size * 0.5f);
}

// ---------------------------------------------------------------------------
// CFish

CFish::CFish()
    : jointCount(0),
      jointMatrices(nullptr),
      jointPositions(nullptr),
      restSegments(nullptr),
      restLengths(nullptr),
      inverseScale(1.0f),
      tailBeat(0),
      tailAmplitude(0.0f),
      wallCode(0),
      finPhaseA(0),
      finPhaseB(0) {
    for (int i = 0; i < kFishAttachmentCount; ++i) D3DXMatrixIdentity(&attachmentMatrices[i]);
    D3DXMatrixIdentity(&bodyScaling);
}

CFish::~CFish() { CFish::ReleaseArrays(); }

// restLengths is not freed because it belongs to the caller of InitSpine. The counts and pointers
// are reset, so a second call does no harm.
void CFish::ReleaseArrays() {
    delete[] jointMatrices;
    jointMatrices = nullptr;
    delete[] jointPositions;
    jointPositions = nullptr;
    delete[] restSegments;
    restSegments = nullptr;
    jointCount = 0;
}

void CFish::SetPosition(float x, float y, float z) {
    CTransform::SetPosition(x, y, z);
    if (!jointPositions || jointCount <= 0) return;
    // Copied by value, because the loop overwrites joint 0 in its first pass while the other
    // joints still need the old head.
    D3DXVECTOR3 head = jointPositions[0];
    // With scale 0.5 the inverse is 2, so a fish at x = 1 has its head joint at x = 2.
    D3DXVECTOR3 target = D3DXVECTOR3(x, y, z) * inverseScale;
    for (int i = 0; i < jointCount; ++i) jointPositions[i] = jointPositions[i] - head + target;
}

// The position is the head end, and the body reaches back from it along the forward axis.
void CFish::UpdateCentre() {
    D3DXVECTOR3 forward = RotationRow(rotation, 2);
    centre = position - forward * (size * 0.5f);
}

int CFish::InitSpine(int n, const D3DXMATRIX* referenceMatrices, const float* boneLengths, float newSize) {
    size = newSize;
    D3DXMatrixScaling(&bodyScaling, newSize, newSize, newSize);
    // Taken from the scale as it is now, so the scale has to be set before the spine is made.
    inverseScale = scale != 0.0f ? 1.0f / scale : 1.0f;

    ReleaseArrays();
    // The first segment swings rigidly from the head, so a spine needs two joints.
    if (n < 2 || !referenceMatrices || !boneLengths) return 0;
    restLengths = boneLengths;

    jointMatrices = new (std::nothrow) D3DXMATRIX[n];
    jointPositions = new (std::nothrow) D3DXVECTOR3[n];
    restSegments = new (std::nothrow) D3DXVECTOR3[n - 1];
    // Any allocation may have failed alone; ReleaseArrays frees those that succeeded and leaves
    // the fish without a spine, which UpdateSpine and SetPosition then skip.
    if (!jointMatrices || !jointPositions || !restSegments) {
        ReleaseArrays();
        return 0;
    }
    jointCount = n;

    for (int i = 0; i < n; ++i) {
        jointMatrices[i] = referenceMatrices[i];
        jointPositions[i] = D3DXVECTOR3(referenceMatrices[i]._41, referenceMatrices[i]._42, referenceMatrices[i]._43);
    }
    // Segment i runs from joint i to joint i + 1, so n joints need n - 1 segments and as many bone
    // lengths.
    for (int i = 0; i < n - 1; ++i) restSegments[i] = jointPositions[i + 1] - jointPositions[i];

    speed = 1.0f;
    velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    wallCode = 0;
    finPhaseA = 0;
    finPhaseB = 0;
    UpdateCentre();
    return 1;
}

// Works on whatever the joints hold now, so it belongs once after InitSpine; a second call would
// rotate and shift them again.
void CFish::PlaceSpine() {
    for (int i = 0; i < jointCount; ++i) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &jointPositions[i], &rotation);
        jointPositions[i] = p + position;
    }
}

void CFish::UpdateSpine(float tailAngle) {
    const int n = jointCount;
    if (n < 2 || !jointPositions || !restSegments || !restLengths || !jointMatrices) return;
    D3DXVECTOR3* p = jointPositions;
    const float* r = restLengths;
    const D3DXVECTOR3 origin = position * inverseScale;

    // Head and the first segment, rigid to the head and swung by the tail angle.
    p[0] = origin;
    // The swing stands on the left, so it turns the segment in the fish's own frame before the
    // orientation is applied.
    D3DXMATRIX swing, m;
    D3DXMatrixRotationY(&swing, tailAngle);
    D3DXMatrixMultiply(&m, &swing, &rotation);
    D3DXVECTOR3 s0;
    D3DXVec3TransformNormal(&s0, &restSegments[0], &m);
    p[1] = p[0] + s0;

    // Length pass: each joint closes a fifth of its length error toward its
    // predecessor. Coincident joints give no direction and are left alone.
    for (int i = 1; i < n; ++i) {
        D3DXVECTOR3 d = p[i - 1] - p[i];
        float length = D3DXVec3Length(&d);
        if (length <= 0.0f) continue;
        // Negative when the segment is too long: rest 1 and length 1.5 give -0.1, and the joint
        // moves 0.1 toward its predecessor, leaving 1.4.
        float k = (r[i - 1] - length) * 0.2f;
        p[i] -= d * (k / length);
    }

    // Bend pass: each segment turns a fifth of the way toward the one in front
    // and is set to its rest length.
    D3DXVECTOR3 prev = p[1] - p[0];
    if (D3DXVec3LengthSq(&prev) > 0.0f) {
        D3DXVec3Normalize(&prev, &prev);
    } else {
        // With no first segment to follow, the body is taken to point straight back from the head.
        prev = RotationRow(rotation, 2) * -1.0f;
        D3DXVec3Normalize(&prev, &prev);
    }
    for (int i = 2; i < n; ++i) {
        D3DXVECTOR3 cur = p[i] - p[i - 1];
        if (D3DXVec3LengthSq(&cur) > 0.0f)
            D3DXVec3Normalize(&cur, &cur);
        else
            cur = prev;
        float c = ClampUnit(D3DXVec3Dot(&prev, &cur));
        // This is the cosine of half the angle: c = 0 gives 0.7071, acos gives 0.7854, and theta
        // is 1.5708. A fifth of that, 0.314 rad, is the turn made below.
        float half = std::sqrt((c + 1.0f) * 2.0f) * 0.5f;
        float theta = 2.0f * std::acos(ClampUnit(half));
        D3DXVECTOR3 axis;
        D3DXVec3Cross(&axis, &cur, &prev);
        // Parallel segments have no axis to turn about (and no bend to undo).
        if (theta > 0.0f && D3DXVec3LengthSq(&axis) > 1e-12f) {
            D3DXMATRIX turn;
            D3DXMatrixRotationAxis(&turn, &axis, 0.2f * theta);
            D3DXVECTOR3 turned;
            D3DXVec3TransformNormal(&turned, &cur, &turn);
            if (D3DXVec3LengthSq(&turned) > 0.0f) D3DXVec3Normalize(&cur, &turned);
        }
        // Built on the predecessor's final place, so the segments from joint 1 to the tail end up
        // at exactly their rest lengths. The new direction then becomes the one the next segment
        // turns toward, which passes the bend down the body.
        p[i] = p[i - 1] + cur * r[i - 1];
        prev = cur;
    }

    // Joint matrices: joint 0 is the fish's own orientation; every other
    // joint looks at the joint in front of it. Translations are offsets from
    // the fish's position in spine space.
    jointMatrices[0] = rotation;
    jointMatrices[0]._41 = p[0].x - origin.x;
    jointMatrices[0]._42 = p[0].y - origin.y;
    jointMatrices[0]._43 = p[0].z - origin.z;
    CTransform joint;
    joint.rotation = rotation;
    for (int i = 1; i < n; ++i) {
        joint.SetPositionVector(p[i]);
        // The up axis comes from the joint just finished, so the roll of the head carries on down
        // to the tail.
        D3DXVECTOR3 upHint = RotationRow(jointMatrices[i - 1], 1);
        joint.LookAt(p[i - 1], upHint);
        jointMatrices[i] = joint.rotation;
        jointMatrices[i]._41 = p[i].x - origin.x;
        jointMatrices[i]._42 = p[i].y - origin.y;
        jointMatrices[i]._43 = p[i].z - origin.z;
    }
}

void CFish::DrawSpine(IDirect3DDevice8* device) {
    if (!device || !jointPositions || jointCount < 2) return;
    struct SpineVertex {
        float x, y, z;
        DWORD colour;
    };
    enum { kMaxDrawnJoints = 32 };
    SpineVertex vertices[kMaxDrawnJoints];
    // The vertices sit in a fixed array, so a longer spine is drawn only up to its 32nd joint.
    int n = jointCount < kMaxDrawnJoints ? jointCount : kMaxDrawnJoints;
    for (int i = 0; i < n; ++i) {
        vertices[i].x = jointPositions[i].x;
        vertices[i].y = jointPositions[i].y;
        vertices[i].z = jointPositions[i].z;
        vertices[i].colour = 0xffffffff;
    }
    // The joints are already placed in spine space, so no world transform is applied to them.
    device->SetTransform(D3DTS_WORLD, &g_identity);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // A strip through n points has n - 1 lines; the check for two joints above keeps that at one
    // or more.
    device->DrawPrimitiveUP(D3DPT_LINESTRIP, (UINT)(n - 1), vertices, sizeof(SpineVertex));
}
