// One of the three rock slots on the tank floor: where the rock stands and
// which of the three models it shows.
#pragma once

#include "media/transform.h"

class CRockNode : public CTransform {
public:
    CRockNode();

    // Reset, then the kind (-1 empty, 0..2 a model) and the pose from the matrix.
    void Set(int kind, const D3DXMATRIX& matrix);
    int GetKind() const { return kind; }

    int kind;
};
