/*
 * Stores a rock's kind with its pose, starting out empty.
 */
#include "aquarium/rock_node.h"

CRockNode::CRockNode() : kind(-1) {}

void CRockNode::Set(int newKind, const D3DXMATRIX& matrix) {
    Reset();
    kind = newKind;
    SetFromMatrix(matrix);
}
