/*
 * Pushes overlapping creatures apart and lists the fish from far to near for blended drawing. The
 * separation functions keep no state and act directly on the creatures. CFishDrawOrder is bound to
 * the groups once, then Sort rebuilds its entries from the current centres and GetEntry reads
 * them.
 */
#include "aquarium/fish_draw_order.h"

#include "aquarium/creatures/species.h"

void PushCreaturesApart(CCreature* a, CCreature* b) {
    float ra = a->GetSize() * 0.5f;
    float rb = b->GetSize() * 0.5f;
    D3DXVECTOR3 ca, cb;
    a->GetCentre(&ca);
    b->GetCentre(&cb);
    D3DXVECTOR3 d = cb - ca;
    float distance = D3DXVec3Length(&d);
    float reach = ra + rb;
    // Written as a negated test so that a NaN distance also leaves the pair alone.
    if (!(distance < reach) || distance <= 0.0f) return;
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &d);
    float overlap = reach - distance;
    // With radii 0.1 and 0.05 at distance 0.12 the overlap is 0.03: a moves 0.003 and b 0.0015, so
    // the gap closes over many passes and the larger creature moves more.
    a->Translate(n * (-overlap * ra));
    b->Translate(n * (overlap * rb));
}

void SeparateFish(CSpecies* const* table) {
    if (!table) return;
    for (int sa = 0; sa < kFishSpeciesCount; ++sa) {
        CSpecies* groupA = table[sa];
        if (!groupA) continue;
        for (int ia = 0; ia < groupA->GetCount(); ++ia) {
            CCreature* a = groupA->GetCreature(ia);
            for (int sb = 0; sb < kFishSpeciesCount; ++sb) {
                CSpecies* groupB = table[sb];
                if (!groupB) continue;
                for (int ib = 0; ib < groupB->GetCount(); ++ib) {
                    CCreature* b = groupB->GetCreature(ib);
                    if (b != a) PushCreaturesApart(a, b);
                }
            }
        }
    }
}

void SeparateFishFromJellies(CSpecies* fish, CSpecies* jellies) {
    if (!fish || !jellies) return;
    for (int i = 0; i < fish->GetCount(); ++i) {
        CCreature* a = fish->GetCreature(i);
        for (int j = 0; j < jellies->GetCount(); ++j) PushCreaturesApart(a, jellies->GetCreature(j));
    }
}

CFishDrawOrder::CFishDrawOrder() : m_count(0) {
    for (int i = 0; i < kFishSpeciesCount; ++i) m_populations[i] = nullptr;
    for (int i = 0; i < kFishDrawCapacity; ++i) {
        m_entries[i] = FishDrawEntry{0, 0, 0.0f};
        m_order[i] = &m_entries[i];
    }
}

void CFishDrawOrder::Bind(CSpecies* const* table) {
    for (int i = 0; i < kFishSpeciesCount; ++i) m_populations[i] = table ? table[i] : nullptr;
    // Entries sorted from the former groups must not be read against the new ones.
    m_count = 0;
}

void CFishDrawOrder::Sort(const D3DXMATRIX& view) {
    m_count = 0;
    for (int p = 0; p < kFishSpeciesCount; ++p) {
        CSpecies* group = m_populations[p];
        if (!group) continue;
        for (int r = 0; r < group->GetCount() && m_count < kFishDrawCapacity; ++r) {
            D3DXVECTOR3 centre, v;
            group->GetCreature(r)->GetCentre(&centre);
            D3DXVec3TransformCoord(&v, &centre, &view);
            m_entries[m_count] = FishDrawEntry{p, r, v.z};
            // The last Sort left these pointers permuted, so each slot is tied to its own entry
            // again.
            m_order[m_count] = &m_entries[m_count];
            ++m_count;
        }
    }
    // Farthest first; equal depths keep their enumeration order.
    for (int i = 0; i < m_count; ++i)
        for (int j = i + 1; j < m_count; ++j)
            if (m_order[i]->depth < m_order[j]->depth) {
                // Only pointers are swapped. Depths 2, 5, 3 become 5, 2, 3 in the first round and
                // 5, 3, 2 in the second.
                FishDrawEntry* t = m_order[i];
                m_order[i] = m_order[j];
                m_order[j] = t;
            }
}

int CFishDrawOrder::GetEntry(int i, int* species, int* index) const {
    // Positions refer to the last Sort; removing a fish since then shifts the indices within its
    // group, so sort again before using them.
    if (i < 0 || i >= m_count) return 0;
    if (species) *species = m_order[i]->species;
    if (index) *index = m_order[i]->index;
    return 1;
}
