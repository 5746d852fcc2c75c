// The group of one species' individuals. CSpecies is the base of all groups
// (population from the tank records, records of the living, startle, the
// health and growth of the care simulation); CInvertebrateSpecies is the base
// of the four invertebrate groups and CFishSpecies of the seven fish groups
// (box, rocks, feeding, the common state chooser, fin phases, the food run).
// The species classes override the slots their behaviour needs.
#pragma once

#include "aquarium/creatures/creature.h"
#include "app/records.h"
#include "platform/d3dx8.h"

#include <new>

class CCollisionMesh;
class CDynamicVertexBuffer;
class CFishBody;
class CFishBodyCache;
class CMeshCache;
class CMshMesh;
class CTextureManager;
class CVertexShaderManager;

// A growable array of pointers whose growth is tested; it owns the array,
// not what the pointers point to.
template <class T>
class CPointerArray {
public:
    CPointerArray() : m_items(nullptr), m_count(0), m_capacity(0) {}
    ~CPointerArray() { delete[] m_items; }

    int GetCount() const { return m_count; }
    T* Get(int i) const { return (i >= 0 && i < m_count) ? m_items[i] : nullptr; }
    // 1, or 0 when the array cannot grow (nothing is added).
    int Append(T* item) {
        if (m_count == m_capacity) {
            int capacity = m_capacity ? m_capacity * 2 : 16;
            T** items = new (std::nothrow) T*[capacity];
            if (!items) return 0;
            for (int i = 0; i < m_count; ++i) items[i] = m_items[i];
            delete[] m_items;
            m_items = items;
            m_capacity = capacity;
        }
        m_items[m_count++] = item;
        return 1;
    }
    // Closes the gap: the later entries move down by one.
    void Erase(int i) {
        if (i < 0 || i >= m_count) return;
        for (int j = i + 1; j < m_count; ++j) m_items[j - 1] = m_items[j];
        --m_count;
    }
    void Clear() { m_count = 0; }
    void Free() {
        delete[] m_items;
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

private:
    CPointerArray(const CPointerArray&) = delete;
    CPointerArray& operator=(const CPointerArray&) = delete;

    T** m_items;
    int m_count;
    int m_capacity;
};

class CSpecies {
public:
    CSpecies();
    // Slots 0..15, in this order.
    virtual ~CSpecies();  // frees the array, not the individuals
    virtual int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
                     CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders);
    virtual void ReleaseAll();
    virtual void UpdateAll(DWORD now);
    virtual void DrawOne(IDirect3DDevice8* device, int index);
    virtual void DrawAll(IDirect3DDevice8* device);
    virtual int AddWithMatrix(const D3DXMATRIX& matrix, const StoredFishRecord* record);
    virtual int AddAt(float x, float y, float z, const StoredFishRecord* record);
    virtual int AddRandom(const StoredFishRecord* record);
    virtual void Remove(int index);
    virtual void RemoveLast();
    virtual void KeepInBounds();
    virtual void PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld);
    virtual void TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld);
    virtual void Startle(const D3DXVECTOR3& point, float radius);
    virtual void Feed(D3DXVECTOR3 point);

    int GetCount() const { return individuals.GetCount(); }
    // Null when i is at or past the count.
    CCreature* GetCreature(int i) const { return individuals.Get(i); }
    int GetSpeciesId() const { return species; }

    // Makes the group hold n individuals; new ones are built from the record
    // at their own future index (records: the species' nine stored records).
    void SetPopulation(int n, const StoredFishRecord* records);
    // The stored record of individual index (state 2); index below the count.
    StoredFishRecord* MakeRecord(StoredFishRecord* out, int index);
    // Species, health, growth and, for a stored creature, its pose; a new one
    // (null record or state other than 2) gets 40 % to 100 % of the maximum.
    void InitFromRecord(CCreature* individual, const StoredFishRecord* record);
    void SetEnvironment(float cloudiness1, float algae1, int temperature, int light);
    void SetCompatibility(float factor);
    // Ages every individual, earns growth coins, takes health and removes the
    // dead (count and coins follow). dt in whole ms.
    void DecayHealth(int dt, int* coins, int* count);
    void SetTimeStamp(DWORD now);
    // A random point of the box about its centre, x drawn first.
    void DrawPointInBox(float* x, float* y, float* z) const;

    CPointerArray<CCreature> individuals;  // owned individuals, in index order
    int species;
    float sizeMinimum;
    float sizeMaximum;
    DWORD timeStamp;
    float compatibility;
    float cloudinessFactor;
    float algaeFactor;
    int temperatureLevel;  // 0..4
    int lightSwitch;
    // The space that holds the individuals' centres (tank coordinates; z
    // minimum is the front glass). Stored in this order.
    float xMinimum;
    float xMaximum;
    float yMaximum;
    float yMinimum;
    float zMaximum;
    float zMinimum;

private:
    CSpecies(const CSpecies&) = delete;
    CSpecies& operator=(const CSpecies&) = delete;
};

class CInvertebrateSpecies : public CSpecies {
public:
    CInvertebrateSpecies();
    ~CInvertebrateSpecies() override;  // ReleaseAll first
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void ReleaseAll() override;  // deletes every individual
    int AddRandom(const StoredFishRecord* record) override;
    void Remove(int index) override;
    void Feed(D3DXVECTOR3 point) override;  // health gain, capped at the maximum
    // Slot 16.
    virtual void AnimateOne(CInvertebrate* individual);

    // A new invertebrate, scaled to the minimum size, appended; null on failure.
    CInvertebrate* CreateInvertebrate(const StoredFishRecord* record);
};

class CFishSpecies : public CSpecies {
public:
    CFishSpecies();
    ~CFishSpecies() override;  // CFishSpecies::ReleaseAll, then both arrays
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* bodyCache,
             CTextureManager* textures, CMeshCache* meshes, CVertexShaderManager* shaders) override;
    void ReleaseAll() override;  // removes every fish
    int AddRandom(const StoredFishRecord* record) override;
    void Remove(int index) override;  // also deletes the fish's vertex buffer
    void KeepInBounds() override;     // KeepInTank
    void PushOutOfRock(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) override;
    void TestRockPlacement(CCollisionMesh* hull, const D3DXMATRIX* rockWorld) override;
    void Feed(D3DXVECTOR3 point) override;
    // Slots 16..19.
    virtual void AnimateOne(CFish* fish);
    virtual void ChooseNextState(CFish* fish, int endedState);
    virtual void OnWallContact(CFish* fish);
    virtual void AdvanceFinPhases(CFish* fish);

    // A new fish with its vertex buffer and spine, appended; null with
    // nothing left behind on failure. The caller places it and runs PlaceSpine.
    CFish* CreateFish(const StoredFishRecord* record);
    // Clamps every fish's centre into the box minus half its size.
    void KeepInTank();
    // One frame of swimming to the feeding point (state 9).
    void SwimToFood(CFish* fish);

    CFish* GetFish(int i) const { return static_cast<CFish*>(individuals.Get(i)); }
    CDynamicVertexBuffer* GetBuffer(int i) const { return buffers.Get(i); }

    CFishBodyCache* bodyCache;  // not owned
    CFishBody* body;            // owned by the cache
    CPointerArray<CDynamicVertexBuffer> buffers;  // one per fish, same order
    CMshMesh* finMesh;  // owned by the mesh cache
    D3DXVECTOR3 feedingPoint;
};

// Fish behaviour states shared by the fish groups; 11 only enters the chooser.
enum FishState {
    FishHover = 0,
    FishCruise = 1,
    FishTurnA = 3,
    FishTurnB = 4,
    FishNoseUp = 7,
    FishNoseDown = 8,
    FishToFood = 9,
    FishAfterFeeding = 10,
    FishTouchedSide = 11,
};

// Pieces of the fish groups' choosers. FishDrawChoice draws the two numbers a
// choice uses and then sets the target speed from a third (0.2 to 1.4).
void FishDrawChoice(CCreature* fish, int* a, int* b);
// The common part of the choice after the move e, written to *move: after a
// hover or a swim entry a % count of the table (afterHover, or afterSwim for
// both when afterHover is null; a hover or a swim picked lasts b % 120 + 60
// frames), after a turn or a pitch a swim of 30 to 149 frames. 1 when e was
// one of these moves, 0 (nothing changed) otherwise.
int FishChooseMove(int e, const int* afterHover, int hoverCount, const int* afterSwim, int swimCount, int a, int b,
                   int* move, int* timer);
// Settles the move just chosen: a hover stands still, a turn lasts
// turnFrames + 0..99 frames and a pitch 50..99.
void FishTimeMove(CCreature* fish, int move, int turnFrames);
