// Small mesh and body descriptions shared by the media3d tests.
#pragma once

#include <cstring>
#include <vector>

#include "media/mesh_writer.h"

// Overwrite a little-endian field of a written file at `at`, to damage it.
inline void PutU32(std::vector<BYTE>* b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = (BYTE)(v >> (8 * i));
}
inline void PutU16(std::vector<BYTE>* b, size_t at, WORD v) {
    (*b)[at] = (BYTE)v;
    (*b)[at + 1] = (BYTE)(v >> 8);
}
inline void PutF32(std::vector<BYTE>* b, size_t at, float f) {
    DWORD v;
    std::memcpy(&v, &f, 4);
    PutU32(b, at, v);
}

D3DMATERIAL8 Media3dMaterial(float r, float g, float b, float a = 1.0f);

// A quad in the z = 0 plane from (x0, y0) to (x1, y1), four vertices in strip
// order (bottom left, top left, bottom right, top right), normals toward -z.
std::vector<MeshVertex> Media3dQuad(float x0, float y0, float x1, float y1, float z = 0.0f);

// A .msh with the quad and `subsets` subsets, each the strip 0 1 2 3 with its
// own material (diffuse r = 0.1 x (index + 1)) and texture name.
MshFileDesc Media3dQuadMesh(int subsets, const char* textureName = "");

// A fish body along z: `bones` bones from z = 0 backwards, each one unit long
// (bone i covers -(i + 1) < z <= -i, origin at (0, 0, -i)), two vertices per
// bone slice boundary, a strip through them all, every vertex listed under the
// bone whose slice holds it, attachment points in bones 0, 0, last and 0.
FhFileDesc Media3dFishBody(int bones);

// A .x description of two triangles making a unit square in the y = 0 plane,
// with normals and texture coordinates.
XMeshDesc Media3dXSquare();
