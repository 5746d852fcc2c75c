// Placement of everything that has a position: a position, an orientation
// whose rows are the object's own axes (right, up, forward), the world matrix
// composed from the two, and running totals of angles and scale. Matrices are
// Direct3D row-vector matrices: p' = p x M, row 3 holds the translation.
#pragma once

#include "platform/d3dx8.h"

class CTransform {
public:
    CTransform();

    // Slot 0 of the table; one creature class moves its spine with it.
    virtual void SetPosition(float x, float y, float z);

    void Reset();
    void SetPositionVector(const D3DXVECTOR3& v);
    void Translate(const D3DXVECTOR3& v);
    // Moves the position without going through SetPosition.
    void TranslateBy(float dx, float dy, float dz);
    void MoveForward(float distance);
    void MoveUp(float distance);
    void MoveRight(float distance);
    void MoveLevel(float distance);

    void RotateX(float angle);
    void RotateY(float angle);
    void TurnY(float angle);  // about the parent's vertical axis
    void RotateZ(float angle);
    void Scale(float factor);
    void PreMultiply(const D3DXMATRIX& m);
    void ApplyMatrix(const D3DXMATRIX& m);
    void SetFromMatrix(const D3DXMATRIX& m);
    void LookAt(const D3DXVECTOR3& target, const D3DXVECTOR3& upHint);

    void UpdateWorld();
    D3DXMATRIX* GetWorldMatrix();
    void GetPosition(D3DXVECTOR3* out) const;
    D3DXVECTOR3* GetPositionRef() { return &position; }
    D3DXMATRIX* GetRotationMatrix() { return &rotation; }

    D3DXVECTOR3 position;
    D3DXMATRIX rotation;  // rows 0..2 carry the accumulated scale
    D3DXMATRIX world;     // valid after UpdateWorld
    D3DXVECTOR3 angles;   // radians about X, Y, Z, summed
    float scale;          // product of the Scale factors
};

// Filled by static initialisation before the entry point; only read.
extern const D3DXMATRIX g_identity;
extern const D3DXMATRIX g_mirrorZ;  // diag(1, 1, -1, 1)
extern const D3DXVECTOR3 g_zeroVector;
// Entry i = sin(i x 0.1963495); filled once by BuildTrigTables.
extern float g_sinTable[32];

void BuildTrigTables();

// out = Translation(-world row 3) x transpose(world's upper 3x3): the inverse
// of a world matrix whose 3x3 part is orthonormal.
void ViewFromWorld(D3DXMATRIX* out, const D3DXMATRIX* world);
