/*
 * Builds small descriptions of a quad mesh, a fish body and a square for the mesh writer. Their
 * values follow simple formulas of the subset or bone index, so a test can work out what it should
 * read back.
 */
#include "tests/support/media3d_samples.h"

#include <cstdio>

D3DMATERIAL8 Media3dMaterial(float r, float g, float b, float a) {
    D3DMATERIAL8 m = {};
    m.Diffuse = {r, g, b, a};
    m.Ambient = {r, g, b, a};
    m.Power = 0.0f;
    return m;
}

std::vector<MeshVertex> Media3dQuad(float x0, float y0, float x1, float y1, float z) {
    // The v coordinate runs against y: the bottom edge y0 has v = 1 and the top edge y1 has v = 0.
    return {
        {x0, y0, z, 0, 0, -1, 0, 1},
        {x0, y1, z, 0, 0, -1, 0, 0},
        {x1, y0, z, 0, 0, -1, 1, 1},
        {x1, y1, z, 0, 0, -1, 1, 0},
    };
}

MshFileDesc Media3dQuadMesh(int subsets, const char* textureName) {
    MshFileDesc desc;
    SetMshVertices(&desc, Media3dQuad(-1, -1, 1, 1));
    for (int i = 0; i < subsets; ++i) {
        MshSubsetDesc s;
        // Subset 0 gets red 0.1 and subset 2 gets 0.3, which tells them apart in the device log,
        // where SetMaterial shows the diffuse red.
        s.material = Media3dMaterial(0.1f * (i + 1), 0.5f, 0.5f);
        s.textureName = textureName;
        s.strip = {0, 1, 2, 3};
        desc.subsets.push_back(s);
    }
    return desc;
}

FhFileDesc Media3dFishBody(int bones) {
    FhFileDesc desc;
    // Vertices at z = -0.5, -1.5, ... (the middle of each slice), two per bone.
    for (int i = 0; i < bones; ++i) {
        float z = -0.5f - (float)i;
        desc.vertices.push_back({-0.2f, 0.0f, z, -1, 0, 0, 0.0f, (float)i});
        desc.vertices.push_back({0.2f, 0.0f, z, 1, 0, 0, 1.0f, (float)i});
        desc.strip.push_back((WORD)(2 * i));
        desc.strip.push_back((WORD)(2 * i + 1));
    }
    // One bone gives only the indices 0 1, too few for a triangle; repeating 0 makes a strip of
    // one triangle without area.
    if (desc.strip.size() < 3) desc.strip.push_back(0);
    desc.material = Media3dMaterial(1.0f, 1.0f, 1.0f);
    desc.textureName = "";
    for (int i = 0; i < bones; ++i) {
        FhBoneDesc b;
        b.zMax = -(float)i;
        b.zMin = -(float)(i + 1);
        D3DXMatrixTranslation(&b.reference, 0.0f, 0.0f, -(float)i);
        b.vertices = {(WORD)(2 * i), (WORD)(2 * i + 1)};
        desc.bones.push_back(b);
    }
    desc.attachments[0] = D3DXVECTOR3(-0.2f, -0.05f, -0.25f);
    desc.attachments[1] = D3DXVECTOR3(0.2f, -0.05f, -0.25f);
    // Lies 0.1 inside the far end of the last bone: with 3 bones z is -2.9, in the slice from -3
    // to -2.
    desc.attachments[2] = D3DXVECTOR3(0.0f, 0.0f, -(float)bones + 0.1f);
    desc.attachments[3] = D3DXVECTOR3(0.0f, 0.0f, -0.1f);
    return desc;
}

XMeshDesc Media3dXSquare() {
    XMeshDesc d;
    d.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    d.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    d.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    d.triangles = {0, 1, 2, 0, 2, 3};
    return d;
}
