/*
 * Holds the behaviour shared by the tank's populations: a base with mostly empty defaults, a group
 * of invertebrates and a group of fish. SetPopulation calls the virtual AddRandom, which draws a
 * point for AddAt; CreateInvertebrate or CreateFish builds and lists the creature, and
 * InitFromRecord restores or draws its condition. Load empties these groups, so populations are
 * set afterwards. SetEnvironment and SetCompatibility store factors that DecayHealth multiplies
 * into a health loss, ending in Remove. Fish are steered through state, timer and targetSpeed,
 * which Feed, OnWallContact and ChooseNextState write.
 */
#include "aquarium/creatures/species.h"

#include <cmath>
#include <cstring>
#include <new>

#include "aquarium/collision_mesh.h"
#include "aquarium/species_tables.h"
#include "media/fish_body.h"
#include "media/fish_body_cache.h"
#include "platform/random.h"

namespace {

const float kDegree = 0.0174532924f;

float RandomFraction() { return (float)Random() / 32767.0f; }

// Rounding can take the dot product of two unit vectors slightly past 1, where acos returns NaN;
// SwimToFood clamps with this first.
float ClampUnit(float c) {
    if (c > 1.0f) return 1.0f;
    if (c < -1.0f) return -1.0f;
    return c;
}

// Guards the per-species tables against a bad index, such as the -1 a species holds until a
// derived class sets it.
bool ValidSpecies(int s) { return s >= 0 && s < kSpeciesCount; }

// The rows of the rotation are the creature's own axes in the tank: row 0 points right and row 2
// forward.
D3DXVECTOR3 RotationRow(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

}  // namespace

// ---------------------------------------------------------------------------
// CSpecies

CSpecies::CSpecies()
    : species(-1),
      sizeMinimum(1.0f),
      sizeMaximum(1.0f),
      timeStamp(0),
      compatibility(1.0f),
      cloudinessFactor(1.0f),
      algaeFactor(1.0f),
      temperatureLevel(0),
      lightSwitch(0),
      xMinimum(0.0f),
      xMaximum(0.0f),
      yMaximum(0.0f),
      yMinimum(0.0f),
      zMaximum(0.0f),
      zMinimum(0.0f) {}

// Frees the list alone; the creatures it points to are deleted by the derived groups, whose
// destructors run before this one.
CSpecies::~CSpecies() { individuals.Free(); }

int CSpecies::Load(IDirect3DDevice8*, const char*, CFishBodyCache*, CTextureManager*, CMeshCache*,
                   CVertexShaderManager*) {
    return 1;
}

void CSpecies::ReleaseAll() {}

void CSpecies::UpdateAll(DWORD) {}

void CSpecies::DrawOne(IDirect3DDevice8*, int) {}

void CSpecies::DrawAll(IDirect3DDevice8*) {}

int CSpecies::AddWithMatrix(const D3DXMATRIX&, const StoredFishRecord*) { return 1; }

int CSpecies::AddAt(float, float, float, const StoredFishRecord*) { return 1; }

int CSpecies::AddRandom(const StoredFishRecord*) { return 1; }

void CSpecies::Remove(int) {}

void CSpecies::RemoveLast() {
    if (GetCount() > 0) Remove(GetCount() - 1);
}

void CSpecies::KeepInBounds() {}

void CSpecies::PushOutOfRock(CCollisionMesh*, const D3DXMATRIX*) {}

void CSpecies::TestRockPlacement(CCollisionMesh*, const D3DXMATRIX*) {}

void CSpecies::Startle(const D3DXVECTOR3& point, float radius) {
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* c = GetCreature(i);
        D3DXVECTOR3 d = point - c->position;
        float distance = D3DXVec3Length(&d);
        // A radius of zero or less lets nobody in, so the division below cannot meet a zero. At
        // distance 0.1 of radius 0.4 the target speed becomes 0.51.
        if (distance < radius) {
            D3DXMATRIX noseUp;
            D3DXMatrixRotationX(&noseUp, -0.2f * kDegree);
            c->RotateAboutMiddle(noseUp);
            // The closer the individual, the slower it is asked to swim.
            c->targetSpeed = 2.0f * distance / radius + 0.01f;
            if (c->state == FishHover) c->state = FishCruise;
        }
    }
}

void CSpecies::Feed(D3DXVECTOR3) {}

// Adds or removes just the difference, so existing individuals stay as they are. New ones continue
// at the record with their own index: going from 3 to 5 uses records 3 and 4. A failed add is not
// retried, which leaves the group smaller than n.
void CSpecies::SetPopulation(int n, const StoredFishRecord* records) {
    if (n < 0) n = 0;
    int count = GetCount();
    int d = n - count;
    if (d > 0) {
        for (int i = 0; i < d; ++i) {
            // Only the nine records of the species exist; further ones start fresh.
            int index = count + i;
            AddRandom(records && index < kStoredFishPerSpecies ? records + index : nullptr);
        }
    } else {
        // Removal from the end keeps the indices of the remaining individuals.
        for (int i = 0; i < -d; ++i) RemoveLast();
    }
}

// A missing individual yields an all-zero record. Its state is then not 2, so InitFromRecord
// treats it as a new creature.
StoredFishRecord* CSpecies::MakeRecord(StoredFishRecord* out, int index) {
    std::memset(static_cast<void*>(out), 0, sizeof(*out));
    CCreature* c = GetCreature(index);
    if (!c) return out;
    out->state = 2;
    out->species = c->species;
    out->health = c->health;
    c->growth.ToRecord(&out->growth);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) out->world[row][col] = c->rotation.m[row][col];
    // The translation row is written after the matrix copy because the place comes from position,
    // not from the rotation matrix.
    out->world[3][0] = c->position.x;
    out->world[3][1] = c->position.y;
    out->world[3][2] = c->position.z;
    return out;
}

// A record counts when its state is 2; a null pointer or another state gives a fresh creature with
// this group's species.
void CSpecies::InitFromRecord(CCreature* individual, const StoredFishRecord* record) {
    if (record && record->state == 2) {
        individual->species = record->species;
        individual->health = record->health;
        individual->growth.FromRecord(record->growth);
        D3DXMATRIX m;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) m.m[row][col] = record->world[row][col];
        individual->SetFromMatrix(m);
        return;
    }
    individual->species = species;
    // In double, as the random fraction is written everywhere else.
    double r = Random() / 32767.0;
    int maximum = ValidSpecies(species) ? g_speciesMaxHealth[species] : 0;
    // New creatures start at 40 to 100 percent of the maximum: with a maximum of 1000 and r = 0.5
    // the health is 700. An invalid species gets 0.
    individual->health = (int)((r * 0.6 + 0.4) * maximum);
    individual->growth = CGrowthTimer();
}

void CSpecies::SetEnvironment(float cloudiness1, float algae1, int temperature, int light) {
    cloudinessFactor = cloudiness1;
    algaeFactor = algae1;
    lightSwitch = light;
    // Levels count the distance from 25 in either direction: 25 is level 0, 23 and 27 are level 1,
    // 21 and 29 level 2, 19 and 31 level 3, and anything further level 4.
    int d = temperature - 25;
    if (d < 0) d = -d;
    if (d == 0)
        temperatureLevel = 0;
    else if (d <= 2)
        temperatureLevel = 1;
    else if (d <= 4)
        temperatureLevel = 2;
    else if (d <= 6)
        temperatureLevel = 3;
    else
        temperatureLevel = 4;
}

void CSpecies::SetCompatibility(float factor) { compatibility = factor; }

// Applies dt milliseconds of growth and health loss to the group. TopShell is left out of both.
// The count and coins pointers may be null for the bookkeeping of deaths.
void CSpecies::DecayHealth(int dt, int* coins, int* count) {
    if (species == TopShell || !ValidSpecies(species)) return;
    if (GetCount() == 0) return;
    int level = temperatureLevel < 0 ? 0 : (temperatureLevel >= kTemperatureLevelCount ? kTemperatureLevelCount - 1 : temperatureLevel);
    // The factors are multiplied, so a single zero stops the loss completely.
    float rate = cloudinessFactor * algaeFactor;
    rate *= g_speciesTemperatureDecay[species][level];
    rate *= compatibility;
    rate *= g_speciesLightDecay[species][lightSwitch ? 1 : 0];

    int i = 0;
    while (i < GetCount()) {
        CCreature* c = GetCreature(i);
        // Growth advances before the loss is checked, so it also runs for a creature that dies in
        // this step.
        c->growth.Advance(dt, g_speciesGrowthStages[species], coins);
        // The loss is the float product of the whole ms and the rate, as the
        // health figures are tuned to. A long pause makes it pass the range of
        // an int: it saturates, and the creature dies.
        float loss = std::trunc((float)dt * rate);
        // A double holds every int exactly, which a float does not for large health values.
        double left = (double)c->health - (double)loss;
        // Health of exactly 0 survives. With a loss of 2, a creature at 2 stays alive with 0, and
        // one at 1 dies.
        if (loss >= 2147483648.0f || left < 0.0) {
            c->health = left < -2147483648.0 ? (-2147483647 - 1) : (int)left;
            // Both groups below delete the creature here, so c must not be used afterwards.
            Remove(i);
            if (count) *count -= 1;
            if (coins) *coins -= g_speciesDeathPoints[species];
            continue;  // the next individual moved into this place
        }
        c->health = (int)left;
        ++i;
    }
}

void CSpecies::SetTimeStamp(DWORD now) { timeStamp = now; }

// ---------------------------------------------------------------------------
// CInvertebrateSpecies

CInvertebrateSpecies::CInvertebrateSpecies() {}

CInvertebrateSpecies::~CInvertebrateSpecies() { CInvertebrateSpecies::ReleaseAll(); }

int CInvertebrateSpecies::Load(IDirect3DDevice8*, const char*, CFishBodyCache*, CTextureManager*, CMeshCache*,
                               CVertexShaderManager*) {
    ReleaseAll();
    return 1;
}

// Clearing the list after the deletes leaves no dangling pointers, so a second call, as from Load
// and later the destructor, finds nothing to delete.
void CInvertebrateSpecies::ReleaseAll() {
    for (int i = 0; i < GetCount(); ++i) delete GetCreature(i);
    individuals.Clear();
}

int CInvertebrateSpecies::AddRandom(const StoredFishRecord* record) {
    float x, y, z;
    DrawPointInBox(&x, &y, &z);
    return AddAt(x, y, z, record);
}

void CInvertebrateSpecies::Remove(int index) {
    CCreature* c = GetCreature(index);
    if (!c) return;
    delete c;
    individuals.Erase(index);
}

void CInvertebrateSpecies::Feed(D3DXVECTOR3) {
    if (!ValidSpecies(species)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CCreature* c = GetCreature(i);
        // The sum is made in 64 bits so that a large gain cannot overflow before it is capped at
        // the maximum.
        long long h = (long long)c->health + g_speciesFeedGain[species][0];
        if (h > g_speciesMaxHealth[species]) h = g_speciesMaxHealth[species];
        c->health = (int)h;
    }
}

void CInvertebrateSpecies::AnimateOne(CInvertebrate*) {}

// Returns a creature the list already owns, or null when memory runs out; the caller must not
// delete it.
CInvertebrate* CInvertebrateSpecies::CreateInvertebrate(const StoredFishRecord* record) {
    CInvertebrate* c = new (std::nothrow) CInvertebrate();
    if (!c) return nullptr;
    // The invertebrates of a group share one size, carried by the rotation.
    c->Scale(sizeMinimum);
    c->size = sizeMinimum;
    InitFromRecord(c, record);
    c->velocity = g_zeroVector;
    if (!individuals.Append(c)) {
        delete c;
        return nullptr;
    }
    return c;
}

// ---------------------------------------------------------------------------
// CFishSpecies

CFishSpecies::CFishSpecies() : bodyCache(nullptr), body(nullptr), finMesh(nullptr), feedingPoint(0.0f, 0.0f, 0.0f) {
    compatibility = 1.0f;
    // Zero factors mean that fish lose no health until SetEnvironment is called.
    cloudinessFactor = 0.0f;
    algaeFactor = 0.0f;
    xMinimum = -0.8f;
    xMaximum = 0.8f;
    yMaximum = 0.7f;
    yMinimum = -0.32f;
    zMaximum = 0.4f;
    zMinimum = -0.55f;
}

CFishSpecies::~CFishSpecies() {
    CFishSpecies::ReleaseAll();
    individuals.Free();
    buffers.Free();
}

int CFishSpecies::Load(IDirect3DDevice8*, const char*, CFishBodyCache*, CTextureManager*, CMeshCache*,
                       CVertexShaderManager*) {
    ReleaseAll();
    return 1;
}

// Goes through Remove, not plain deletes, because each fish also has a vertex buffer to give back.
// Working from the end avoids shifting the lists.
void CFishSpecies::ReleaseAll() {
    while (GetCount() > 0) CFishSpecies::Remove(GetCount() - 1);
    individuals.Clear();
    buffers.Clear();
}

int CFishSpecies::AddRandom(const StoredFishRecord* record) {
    float x, y, z;
    DrawPointInBox(&x, &y, &z);
    // Fish are handed a record even when the caller has none. It lives on this stack frame, so
    // AddAt must not keep the pointer.
    StoredFishRecord fresh;
    return AddAt(x, y, z, record ? record : &fresh);
}

// Fish i and buffer i belong together, so both lists are erased at the same index; skipping one
// would give later fish the wrong buffer.
void CFishSpecies::Remove(int index) {
    CCreature* c = GetCreature(index);
    if (!c) return;
    delete c;
    individuals.Erase(index);
    CDynamicVertexBuffer* buffer = buffers.Get(index);
    if (buffer) {
        if (bodyCache)
            bodyCache->UnregisterBuffer(buffer);
        else
            buffer->Delete();
        buffers.Erase(index);
    }
}

// Needs body to be set first and returns null otherwise. Every failure undoes the earlier steps,
// so no fish is listed without its buffer. On success the lists own both objects.
CFish* CFishSpecies::CreateFish(const StoredFishRecord* record) {
    if (!body) return nullptr;
    CFish* fish = new (std::nothrow) CFish();
    if (!fish) return nullptr;
    InitFromRecord(fish, record);
    // Picks linearly between the limits: 0.1 and 0.2 with a fraction of 0.5 give 0.15. Restored
    // fish draw here too.
    float newSize = sizeMinimum + (sizeMaximum - sizeMinimum) * RandomFraction();

    CDynamicVertexBuffer* buffer = body->CreateDynamicBuffer();
    if (!buffer) {
        delete fish;
        return nullptr;
    }
    if (!fish->InitSpine((int)body->GetBoneCount(), body->GetReferenceMatrices(), body->GetBoneLengths(), newSize)) {
        delete fish;
        buffer->Delete();
        return nullptr;
    }
    fish->velocity = g_zeroVector;

    // The buffer array and the individuals stay in step: both grow or neither.
    if (!buffers.Append(buffer)) {
        delete fish;
        buffer->Delete();
        return nullptr;
    }
    if (!individuals.Append(fish)) {
        // The buffer was just appended, so it is the last entry; it must leave the list before it
        // is deleted.
        buffers.Erase(buffers.GetCount() - 1);
        delete fish;
        buffer->Delete();
        return nullptr;
    }
    // A buffer the cache cannot list still draws; it only misses a device reset.
    if (bodyCache) bodyCache->RegisterBuffer(buffer);
    return fish;
}

void CFishSpecies::KeepInBounds() { KeepInTank(); }

// Clamps the centre into the box narrowed by half a size and reports the wall touched. Codes are 1
// top, 2 bottom, 3 and 4 high and low x, 5 and 6 low and high z. Axes are tested in the order y,
// x, z and a later one overwrites the code, so a fish in a top corner at low z reports 5.
void CFishSpecies::KeepInTank() {
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        float h = fish->size * 0.5f;
        D3DXVECTOR3 c = fish->centre;
        int code = 0;
        if (c.y > yMaximum - h) {
            c.y = yMaximum - h;
            code = 1;
        } else if (c.y < yMinimum + h) {
            c.y = yMinimum + h;
            code = 2;
        }
        if (c.x < xMinimum + h) {
            c.x = xMinimum + h;
            code = 4;
        } else if (c.x > xMaximum - h) {
            c.x = xMaximum - h;
            code = 3;
        }
        if (c.z < zMinimum + h) {
            c.z = zMinimum + h;
            code = 5;
        } else if (c.z > zMaximum - h) {
            c.z = zMaximum - h;
            code = 6;
        }
        if (code != 0) {
            D3DXVECTOR3 forward = RotationRow(fish->rotation, 2);
            // A fish's position is its head, half a size ahead of the centre, so the clamped
            // centre is converted before it is set.
            D3DXVECTOR3 head = c + forward * (fish->size * 0.5f);
            fish->SetPosition(head.x, head.y, head.z);
            fish->wallCode = code;
            OnWallContact(fish);
        }
    }
}

void CFishSpecies::PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) {
    if (!hull || !rockWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, rockWorld)) return;
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        float r = fish->size * 0.5f;
        D3DXVECTOR3 local;
        // The hull test runs in the rock's own space; the touched point is brought back to the
        // tank's space before the push is worked out.
        D3DXVec3TransformCoord(&local, &fish->centre, &inverse);
        D3DXVECTOR3 q, direction;
        float t = 0.0f;
        if (!hull->SphereHit(local, r, &q, &direction, &t)) continue;
        // With r = 0.1 and the surface 0.04 from the centre, the fish moves 0.06, just enough for
        // the sphere to touch. Unlike the slugs, it may move vertically.
        float depth = r - t;
        D3DXVECTOR3 touch;
        D3DXVec3TransformCoord(&touch, &q, rockWorld);
        D3DXVECTOR3 away = fish->centre - touch;
        // A centre on the hull's surface gives no direction to push along.
        if (D3DXVec3LengthSq(&away) <= 0.0f) continue;
        D3DXVec3Normalize(&away, &away);
        fish->Translate(away * depth);
    }
}

void CFishSpecies::TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) {
    if (!hull || !rockWorld) return;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, rockWorld)) return;
    int moved = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CFish* fish = GetFish(i);
        D3DXVECTOR3 top = fish->centre;
        // A segment from the centre straight down to y -1 finds a rock underneath the fish as well
        // as one around its lower half.
        D3DXVECTOR3 bottom(top.x, -1.0f, top.z);
        D3DXVECTOR3 a, b;
        D3DXVec3TransformCoord(&a, &top, &inverse);
        D3DXVec3TransformCoord(&b, &bottom, &inverse);
        if (hull->SegmentHit(a, b, nullptr, nullptr, nullptr)) {
            // Toward the front glass, where the rocks leave open water; the
            // box clamp below uses the moved centre.
            fish->TranslateBy(0.0f, 0.0f, -0.3f);
            fish->UpdateCentre();
            moved = 1;
        }
    }
    if (moved) KeepInBounds();
}

void CFishSpecies::Feed(D3DXVECTOR3 point) {
    if (ValidSpecies(species)) {
        const float maximum = (float)g_speciesMaxHealth[species];
        for (int i = 0; i < GetCount(); ++i) {
            CCreature* c = GetCreature(i);
            // The ratio is taken before the meal is added, so it shows the hunger the fish came
            // with. A maximum of 0 counts as fully fed.
            float ratio = maximum != 0.0f ? (float)c->health / maximum : 1.0f;
            if (ratio < 0.6f) {
                c->state = FishToFood;
                c->subState = 0;  // the green puffer's feeding run
                c->timer = 800 + Random() % 400;
                c->delay = Random() % 45;
                // Hungrier fish hurry more: at half health the target speed is 1.5, near the 0.6
                // limit about 1.4.
                c->targetSpeed = species == GreenPuffer ? 3.0f : 2.0f - ratio;
                c->feedingPosition = c->position;
            }
            long long h = (long long)c->health + g_speciesFeedGain[species][0];
            if (h > g_speciesMaxHealth[species]) h = g_speciesMaxHealth[species];
            c->health = (int)h;
        }
    }
    // The group shares one point, so a new feeding also redirects fish still swimming to the
    // previous one.
    feedingPoint = point;
}

void CFishSpecies::AnimateOne(CFish*) {}

void CSpecies::DrawPointInBox(float* x, float* y, float* z) const {
    float w = xMaximum - xMinimum;
    float h = yMaximum - yMinimum;
    float dz = zMaximum - zMinimum;
    float r1 = RandomFraction();
    float r2 = RandomFraction();
    float r3 = RandomFraction();
    *x = r1 * w - w / 2.0f;
    *y = r2 * h - h / 2.0f;
    *z = r3 * dz - dz / 2.0f;
}

// Draws two raw numbers for the choice of move and sets a target speed from 0.2 to 1.4.
// FishTimeMove must follow, as it sets the speed back to 0 when the choice is hovering.
void FishDrawChoice(CCreature* fish, int* a, int* b) {
    *a = Random();
    *b = Random();
    int c = Random();
    fish->targetSpeed = 0.2f + 1.2f * (float)c / 32767.0f;
}

// Returns 1 when e was an ordinary move and a successor was chosen, 0 when the caller must handle
// e itself. A null afterHover makes hovering use the swim table. The table in use needs at least
// one entry, because its count is a divisor. Turns and nose moves lead back to cruising.
int FishChooseMove(int e, const int* afterHover, int hoverCount, const int* afterSwim, int swimCount, int a, int b,
                   int* move, int* timer) {
    switch (e) {
        case FishHover:
        case FishCruise: {
            const int* moves = afterSwim;
            int count = swimCount;
            if (e == FishHover && afterHover) {
                moves = afterHover;
                count = hoverCount;
            }
            *move = moves[a % count];
            // Hovering and cruising get 60 to 179 frames here; turns and nose moves get their time
            // from FishTimeMove.
            if (*move == FishHover || *move == FishCruise) *timer = b % 120 + 60;
            return 1;
        }
        case FishTurnA:
        case FishTurnB:
        case FishNoseUp:
        case FishNoseDown:
            *move = FishCruise;
            *timer = Random() % 120 + 30;
            return 1;
        default:
            return 0;
    }
}

void FishTimeMove(CCreature* fish, int move, int turnFrames) {
    switch (move) {
        case FishHover:
            fish->targetSpeed = 0.0f;
            break;
        case FishTurnA:
        case FishTurnB:
            // With turnFrames 100 a turn lasts 100 to 199 frames; nose moves below last 50 to 99.
            fish->timer = Random() % 100 + turnFrames;
            break;
        case FishNoseUp:
        case FishNoseDown:
            fish->timer = Random() % 50 + 50;
            break;
        default:
            break;
    }
}

// Here e is what just ended or happened, which may differ from fish->state, as with
// FishTouchedSide. Repeated table entries act as weights: after cruising, a = 17 gives index 7,
// FishNoseDown, which holds three of the ten places.
void CFishSpecies::ChooseNextState(CFish* fish, int e) {
    static const int kAfterHover[] = {FishHover, FishCruise, FishNoseUp, FishNoseDown};
    static const int kAfterCruise[] = {FishHover,  FishCruise, FishTurnA,    FishTurnB,    FishNoseUp,
                                       FishNoseUp, FishNoseUp, FishNoseDown, FishNoseDown, FishNoseDown};
    int a, b;
    FishDrawChoice(fish, &a, &b);
    if (!FishChooseMove(e, kAfterHover, 4, kAfterCruise, 10, a, b, &fish->state, &fish->timer)) {
        switch (e) {
            case FishToFood:
                fish->state = FishAfterFeeding;
                fish->targetSpeed = 1.2f + 1.2f * (float)Random() / 32767.0f;
                break;
            case FishTouchedSide:
                fish->state = (a % 2) == 0 ? FishTurnA : FishTurnB;
                break;
            default:
                // The timer is not renewed, so the chooser runs again next frame.
                break;
        }
    }
    // Runs after the switch so that a turn chosen at a wall also gets its duration.
    FishTimeMove(fish, fish->state, 100);
}

void CFishSpecies::OnWallContact(CFish* fish) {
    switch (fish->wallCode) {
        case 1:
            if (fish->state == FishNoseUp) {
                // Both branches level out into cruising. The first draws a new target speed and 30
                // to 149 frames, the second keeps the speed and takes 100 to 139.
                if (Random() & 1) {
                    ChooseNextState(fish, FishNoseUp);
                } else {
                    fish->state = FishCruise;
                    fish->timer = Random() % 40 + 100;
                }
            }
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            // A fish already turning is left alone; otherwise contact in every frame would restart
            // its turn over and over.
            if (fish->state == FishHover || fish->state == FishCruise) ChooseNextState(fish, FishTouchedSide);
            break;
        default:
            break;
    }
}

void CFishSpecies::AdvanceFinPhases(CFish* fish) {
    int& a = fish->finPhaseA;
    int& b = fish->finPhaseB;
    int gap = a - b;
    if (gap < 0) gap = -gap;
    if (fish->state != FishHover) {
        // Swimming: A catches up until both beat together.
        if (gap < 6) {
            a += 24;
            b += 24;
        } else {
            a += 5;
        }
    } else {
        // Hovering: the fins fall apart and then beat alternately.
        if (gap <= 180) {
            a += 36;
        } else {
            a += 18;
            b += 18;
        }
    }
    a %= 720;
    b %= 720;
}

void CFishSpecies::SwimToFood(CFish* fish) {
    D3DXVECTOR3 d = feedingPoint - fish->position;
    if (D3DXVec3LengthSq(&d) > 0.0f) D3DXVec3Normalize(&d, &d);
    D3DXVECTOR3 f = RotationRow(fish->rotation, 2);
    // One hundredth of the remaining angle is turned each frame, so the turn softens as the nose
    // nears the food: at 90 degrees it is 0.9 degree.
    float angle = std::acos(ClampUnit(D3DXVec3Dot(&f, &d))) * 0.01f;

    D3DXMATRIX pitch;
    if (fish->position.y < feedingPoint.y) {
        // Stops raising the nose once it points about 37 degrees upward, so a fish below the food
        // does not tip over backward.
        if (f.y < 0.6f) {
            D3DXMatrixRotationX(&pitch, -0.01f);
            fish->RotateAboutMiddle(pitch);
            fish->MoveForward(0.0001f);
        }
    } else {
        D3DXMatrixRotationX(&pitch, 0.01f);
        fish->RotateAboutMiddle(pitch);
        fish->MoveForward(-0.0001f);
    }

    // A positive turn swings the nose toward the right axis.
    D3DXVECTOR3 right = RotationRow(fish->rotation, 0);
    if (D3DXVec3Dot(&right, &d) > 0.0f)
        fish->TurnY(angle);
    else
        fish->TurnY(-angle);

    fish->tailBeat += 6;
    fish->MoveForward(0.00015f);
    fish->timer -= 1;
}
