/*
 * Keeps an object's position and its axes apart and composes them into a world matrix on demand.
 * Moves change position, while turns and scaling rework the rotation matrix and add to running
 * totals. Neither touches world, which is stale until UpdateWorld or GetWorldMatrix runs.
 * ApplyMatrix and SetFromMatrix go the other way and split a full matrix into the two parts.
 */
#include "media/transform.h"

#include <cmath>

namespace {

D3DXMATRIX MakeIdentity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

D3DXMATRIX MakeMirrorZ() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._33 = -1.0f;
    return m;
}

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

const D3DXMATRIX g_identity = MakeIdentity();
const D3DXMATRIX g_mirrorZ = MakeMirrorZ();
const D3DXVECTOR3 g_zeroVector(0.0f, 0.0f, 0.0f);
float g_sinTable[32];

// Index 8 gives the argument 1.570796 and so a value close to 1. Until this has run, the table
// holds only zeros.
void BuildTrigTables() {
    for (int i = 0; i < 32; ++i) {
        float argument = (float)i * 0.1963495f;
        g_sinTable[i] = (float)std::sin((double)argument);
    }
}

// A world matrix that only shifts by (5, 0, 0) gives a shift by (-5, 0, 0). The translation is the
// left factor because row vectors meet it first. World is read completely before out is written,
// so both may be the same matrix.
void ViewFromWorld(D3DXMATRIX* out, const D3DXMATRIX* world) {
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, -world->_41, -world->_42, -world->_43);
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = world->m[j][i];
    D3DXMatrixMultiply(out, &translation, &r);
}

CTransform::CTransform() { Reset(); }

void CTransform::Reset() {
    position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXMatrixIdentity(&rotation);
    D3DXMatrixIdentity(&world);
    angles = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    scale = 1.0f;
}

void CTransform::SetPosition(float x, float y, float z) { position = D3DXVECTOR3(x, y, z); }

void CTransform::SetPositionVector(const D3DXVECTOR3& v) { position = v; }

void CTransform::Translate(const D3DXVECTOR3& v) {
    position.x += v.x;
    position.y += v.y;
    position.z += v.z;
}

void CTransform::TranslateBy(float dx, float dy, float dz) {
    position.x += dx;
    position.y += dy;
    position.z += dz;
}

// The rows carry the accumulated scale, so it multiplies the distance: after Scale(2) on a fresh
// transform, MoveForward(3) adds 6 to z.
void CTransform::MoveForward(float distance) {
    position.x += distance * rotation._31;
    position.y += distance * rotation._32;
    position.z += distance * rotation._33;
}

void CTransform::MoveUp(float distance) {
    position.x += distance * rotation._21;
    position.y += distance * rotation._22;
    position.z += distance * rotation._23;
}

void CTransform::MoveRight(float distance) {
    position.x += distance * rotation._11;
    position.y += distance * rotation._12;
    position.z += distance * rotation._13;
}

void CTransform::MoveLevel(float distance) {
    D3DXVECTOR3 level(rotation._31, 0.0f, rotation._33);
    float length = Length(level);
    // Dividing by the flattened length removes pitch and scale: forward (0, 0.6, 0.8) with
    // distance 2 adds 2 to z. A vertical forward row has no level part to divide by, so the up row
    // gives the direction.
    if (length > 0.0f) {
        position.x += distance * level.x / length;
        position.z += distance * level.z / length;
    } else {
        MoveUp(distance);
    }
}

void CTransform::RotateX(float angle) {
    D3DXMATRIX r;
    D3DXMatrixRotationX(&r, angle);
    PreMultiply(r);
    angles.x += angle;
}

void CTransform::RotateY(float angle) {
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, angle);
    PreMultiply(r);
    angles.y += angle;
}

void CTransform::TurnY(float angle) {
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, angle);
    D3DXMATRIX before = rotation;
    // The turn is the right-hand factor here, while RotateY puts it on the left through
    // PreMultiply and so turns about the object's own Y axis.
    D3DXMatrixMultiply(&rotation, &before, &r);
    angles.y += angle;
}

void CTransform::RotateZ(float angle) {
    D3DXMATRIX r;
    D3DXMatrixRotationZ(&r, angle);
    PreMultiply(r);
    angles.z += angle;
}

void CTransform::Scale(float factor) {
    scale *= factor;
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, factor, factor, factor);
    PreMultiply(s);
}

void CTransform::PreMultiply(const D3DXMATRIX& m) {
    D3DXMATRIX before = rotation;
    D3DXMatrixMultiply(&rotation, &m, &before);
}

void CTransform::ApplyMatrix(const D3DXMATRIX& m) {
    UpdateWorld();
    D3DXMatrixMultiply(&rotation, &world, &m);
    // The product's row 3 is the new translation; it moves to position and is then cleared. The
    // angles and scale totals are left as they were.
    position = D3DXVECTOR3(rotation._41, rotation._42, rotation._43);
    rotation._41 = 0.0f;
    rotation._42 = 0.0f;
    rotation._43 = 0.0f;
}

void CTransform::SetFromMatrix(const D3DXMATRIX& m) {
    world = m;
    rotation = m;
    rotation._41 = 0.0f;
    rotation._42 = 0.0f;
    rotation._43 = 0.0f;
    position = D3DXVECTOR3(m._41, m._42, m._43);
}

void CTransform::LookAt(const D3DXVECTOR3& target, const D3DXVECTOR3& upHint) {
    D3DXVECTOR3 forward(target.x - position.x, target.y - position.y, target.z - position.z);
    float length = Length(forward);
    if (length < 1e-6f) return;
    forward.x /= length;
    forward.y /= length;
    forward.z /= length;

    // Removes from the hint its part along forward, which leaves an up vector at right angles to
    // it.
    float d = upHint.x * forward.x + upHint.y * forward.y + upHint.z * forward.z;
    D3DXVECTOR3 up(upHint.x - d * forward.x, upHint.y - d * forward.y, upHint.z - d * forward.z);
    length = Length(up);
    // A hint parallel to forward leaves nothing, so the Y axis is tried, then Z. With forward and
    // hint both (0, 1, 0), the first two give zero and up becomes (0, 0, 1).
    if (length < 1e-6f) {
        up = D3DXVECTOR3(-forward.y * forward.x, 1.0f - forward.y * forward.y, -forward.y * forward.z);
        length = Length(up);
        if (length < 1e-6f) {
            up = D3DXVECTOR3(-forward.z * forward.x, -forward.z * forward.y,
                             1.0f - forward.z * forward.z);
            length = Length(up);
            if (length < 1e-6f) return;
        }
    }
    up.x /= length;
    up.y /= length;
    up.z /= length;
    D3DXVECTOR3 right(up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                      up.x * forward.y - up.y * forward.x);

    rotation._11 = right.x;
    rotation._12 = right.y;
    rotation._13 = right.z;
    rotation._21 = up.x;
    rotation._22 = up.y;
    rotation._23 = up.z;
    rotation._31 = forward.x;
    rotation._32 = forward.y;
    rotation._33 = forward.z;
    rotation._41 = 0.0f;
    rotation._42 = 0.0f;
    rotation._43 = 0.0f;
}

void CTransform::UpdateWorld() {
    world = rotation;
    world._41 = position.x;
    world._42 = position.y;
    world._43 = position.z;
}

// The pointer leads into the object, so its contents go stale after a later move until the matrix
// is composed again.
D3DXMATRIX* CTransform::GetWorldMatrix() {
    UpdateWorld();
    return &world;
}

void CTransform::GetPosition(D3DXVECTOR3* out) const { *out = position; }
