// The two per-frame services over the fish of species 0..6: the separation
// passes that push overlapping creatures apart, and the back-to-front list by
// which the tank draws its fish.
#pragma once

#include "platform/d3dx8.h"

class CCreature;
class CSpecies;

enum {
    kFishSpeciesCount = 7,  // TigerAngel .. RainbowAngel
    kFishDrawCapacity = 63, // seven species of at most nine
};

// Soft push of a pair whose separation spheres (half the size around the
// stored centre) overlap: each moves away from the other by the overlap
// times its own radius. A pair with coincident centres has no direction and
// is left alone. Centres are not changed.
void PushCreaturesApart(CCreature* a, CCreature* b);
// One pass over every ordered pair of fish of species 0..6 (each unordered
// pair twice). table holds at least the seven fish groups; null entries are
// skipped.
void SeparateFish(CSpecies* const* table);
// One pass over the fish of one group against every moon jelly.
void SeparateFishFromJellies(CSpecies* fish, CSpecies* jellies);

struct FishDrawEntry {
    int species;  // 0..6
    int index;    // within its group
    float depth;  // view-space z of the centre
};

class CFishDrawOrder {
public:
    CFishDrawOrder();

    // Remembers the groups of species 0..6 of the table; count 0.
    void Bind(CSpecies* const* table);
    // Rebuilds the list: the farthest fish first; at most 63 entries.
    void Sort(const D3DXMATRIX& view);
    int GetCount() const { return m_count; }
    // 1 with the species and index of draw position i, 0 when i is out of range.
    int GetEntry(int i, int* species, int* index) const;

private:
    CSpecies* m_populations[kFishSpeciesCount];
    FishDrawEntry m_entries[kFishDrawCapacity];
    FishDrawEntry* m_order[kFishDrawCapacity];
    int m_count;
};
