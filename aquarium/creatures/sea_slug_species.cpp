/*
 * Moves the slugs by plain position changes: AnimateOne turns and advances a slug, and the other
 * per-frame methods then correct where it ended up. Bounds and rock tests work on the centre,
 * while the stored position lies half a size from it along the up axis. FollowGround has to come
 * after KeepInBounds, because it replaces the height that the box clamp chose. CreateInvertebrate
 * both builds a slug and puts it in the list, so AddAt has nothing left to register.
 */
#include "aquarium/creatures/sea_slug_species.h"
#include "aquarium/creatures/invertebrate_species.h"

#include "aquarium/collision_mesh.h"
#include "media/mesh_cache.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"

CSeaSlugSpecies::CSeaSlugSpecies() : shellMesh(nullptr) {
    species = SeaSlug;
    sizeMinimum = 0.099f;
    sizeMaximum = 0.099f;
    xMinimum = -0.6f;
    xMaximum = 0.6f;
    yMaximum = -0.2f;
    yMinimum = -0.375f;
    zMaximum = 0.0f;
    zMinimum = -0.58f;
}

CSeaSlugSpecies::~CSeaSlugSpecies() { ReleaseAll(); }

int CSeaSlugSpecies::Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache*,
                          CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) {
    if (!BeginLoad(dataFolder, textures, meshes)) return 0;
    if (!LoadKeys(device, textures, meshes, "um00.msh", "um01.msh")) return 0;
    shellMesh = meshes->Load(device, "um.msh", textures, kInvertebrateShellUsage);
    if (!shellMesh) return 0;
    return InitMorph(device, shaders, 0);
}

void CSeaSlugSpecies::DrawAll(IDirect3DDevice8* device) {
    if (!keyA) return;
    InvertebrateDrawMorphs(this, device, &morph, keyUsage, 0, 0);
    InvertebrateDrawShells(this, device, shellMesh);
}

int CSeaSlugSpecies::AddAt(float x, float, float z, const StoredFishRecord* record) {
    CInvertebrate* one = CreateInvertebrate(record);
    if (!one) return 0;
    // InitFromRecord has already applied the saved matrix of a record in state 2; placing that
    // slug again would lose its stored place and heading.
    if (!record || record->state != 2) {
        one->SetPosition(x, yMinimum, z);
        one->RotateY((float)(Random() % 360) * kInvertebrateDegree);
    }
    one->UpdateWorld();
    one->UpdateCentre();
    // Restored slugs restart their pulse as well, since MakeRecord saves no phase.
    one->phase = 0;
    return 1;
}

void CSeaSlugSpecies::KeepInBounds() {
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        // The box is narrowed by half a size on every side. With size 0.099, h is 0.0495 and the
        // centre's y stays between -0.3255 and -0.2495.
        float h = one->size * 0.5f;
        D3DXVECTOR3 up;
        one->GetUp(&up);
        D3DXVECTOR3 f = up * h;
        D3DXVECTOR3 p = one->centre;
        bool moved = InvertebrateClampLowFirst(&p.x, xMinimum + h, xMaximum - h);
        // The clamp stands before the || so that it runs even when x has already moved; the other
        // way round, z would be left outside the box.
        moved = InvertebrateClampLowFirst(&p.z, zMinimum + h, zMaximum - h) || moved;
        if (p.y > yMaximum - h) {
            p.y = yMaximum - h;
            moved = true;
        } else if (p.y < yMinimum + h) {
            p.y = yMinimum + h;
            moved = true;
        }
        if (moved) {
            // SetPosition takes the position, not the centre, so the half size along the up axis
            // is added back.
            D3DXVECTOR3 q = p + f;
            one->SetPosition(q.x, q.y, q.z);
        }
    }
    SeparateSlugs();
}

void CSeaSlugSpecies::SeparateSlugs() { InvertebrateSeparate(this); }

void CSeaSlugSpecies::PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) {
    if (!hull || !rockWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, rockWorld)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        float h = one->size * 0.5f;
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &one->centre, &inverse);
        D3DXVECTOR3 point, direction;
        float distance = 0.0f;
        if (!hull->SphereHit(local, h, &point, &direction, &distance)) continue;
        // The overlap of the sphere with the hull: with h 0.0495 and a hit at distance 0.03, the
        // push is 0.0195 long before its vertical part is dropped.
        float depth = h - distance;
        D3DXVECTOR3 q;
        D3DXVec3TransformCoord(&q, &point, rockWorld);
        D3DXVECTOR3 away = one->centre - q;
        // A centre on the hull itself gives no direction to push in.
        if (D3DXVec3Length(&away) == 0.0f) continue;
        D3DXVECTOR3 n;
        D3DXVec3Normalize(&n, &away);
        n *= depth;
        // Sideways only: the ground keeps the height.
        one->TranslateBy(n.x, 0.0f, n.z);
    }
}

void CSeaSlugSpecies::TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) {
    if (!hull || !rockWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, rockWorld)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        if (InvertebrateOverRock(one, hull, inverse)) {
            D3DXVECTOR3 p = one->position;
            p.z = rockWorld->_43 - 0.25f;
            one->SetPositionVector(p);
        }
    }
}

void CSeaSlugSpecies::Startle(const D3DXVECTOR3& point, float radius) {
    // With radius 0.5 the circle is 0.3 wide from its middle. A slug 0.1 to the right gives d =
    // -0.1 and s / length = 3, so it lands 0.3 to the right.
    float s = 0.6f * radius;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        D3DXVECTOR3 d = point - one->position;
        float length = D3DXVec3Length(&d);
        // A slug exactly at the point has no side to be put on.
        if (!(length < s) || length == 0.0f) continue;
        D3DXVECTOR3 p = point - d * (s / length);
        one->SetPositionVector(p);
    }
}

void CSeaSlugSpecies::AnimateOne(CInvertebrate* one) {
    one->phase = (one->phase + 1) % 360;
    one->morphWeight = InvertebrateMorphWeight(one->phase, 0.7f);
    // This is 0.01 degree a frame, so a full circle takes 36000 frames.
    one->RotateY(0.000174533f);
    one->MoveForward(0.0001f);
}

void CSeaSlugSpecies::FollowGround(CCollisionMesh* ground, const D3DXMATRIX* tankWorld) {
    if (!ground || !tankWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, tankWorld)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* one = GetCreature(i);
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &one->position, &inverse);
        // The segment reaches 5 units above and below the slug in the ground's own space, so
        // ground is found even when the slug has sunk under it. Without a hit the slug keeps its
        // height.
        D3DXVECTOR3 a = p + D3DXVECTOR3(0.0f, 5.0f, 0.0f);
        D3DXVECTOR3 b = p - D3DXVECTOR3(0.0f, 5.0f, 0.0f);
        D3DXVECTOR3 hit;
        if (!ground->SegmentHit(a, b, &hit, nullptr, nullptr)) continue;
        D3DXVECTOR3 q;
        D3DXVec3TransformCoord(&q, &hit, tankWorld);
        D3DXVECTOR3 moved = one->position;
        // Taking over just the height keeps x and z free of rounding from the trip through the
        // inverse matrix.
        moved.y = q.y;
        one->SetPositionVector(moved);
    }
}
