// Fish separation (soft pushes of overlapping pairs, fish against jellies)
// and the back-to-front draw order.
#include <gtest/gtest.h>

#include <cmath>

#include "aquarium/creatures/species.h"
#include "aquarium/fish_draw_order.h"

namespace {

// A group whose individuals are placed by hand: only size and centre matter.
class CPlacedGroup : public CInvertebrateSpecies {
public:
    CCreature* Put(float x, float y, float z, float size) {
        CInvertebrate* c = new CInvertebrate();
        c->size = size;
        c->SetPosition(x, y, z);
        c->centre = D3DXVECTOR3(x, y, z);
        individuals.Append(c);
        return c;
    }
};

struct Tank {
    CPlacedGroup groups[kFishSpeciesCount];
    CPlacedGroup jellies;
    CSpecies* table[kFishSpeciesCount];
    Tank() {
        for (int i = 0; i < kFishSpeciesCount; ++i) table[i] = &groups[i];
    }
};

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = 1e-6f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(CreaturesSeparation, OverlappingPairIsPushedApartTwicePerPass) {
    Tank tank;
    CCreature* a = tank.groups[0].Put(0.0f, 0.0f, 0.0f, 0.2f);
    CCreature* b = tank.groups[3].Put(0.15f, 0.0f, 0.0f, 0.2f);
    SeparateFish(tank.table);
    // Overlap 0.05 x radius 0.1 = 0.005 per visit, two visits.
    ExpectNear(a->position, D3DXVECTOR3(-0.01f, 0.0f, 0.0f));
    ExpectNear(b->position, D3DXVECTOR3(0.16f, 0.0f, 0.0f));
    // The push leaves the centres to the creatures' own update.
    ExpectNear(a->centre, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

TEST(CreaturesSeparation, PairCases) {
    struct Case {
        float ax, sizeA, bx, sizeB;
        float moveA, moveB;  // x moves after one pass
    } cases[] = {
        {0.0f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f},        // just touching: left alone
        {0.0f, 0.2f, 0.3f, 0.2f, 0.0f, 0.0f},           // apart
        {0.0f, 0.1f, 0.1f, 0.3f, -0.01f, 0.03f},        // overlap 0.1: the larger moves further
        {0.0f, 0.2f, 0.0f, 0.2f, 0.0f, 0.0f},           // coincident: no direction, skipped
    };
    for (const Case& c : cases) {
        Tank tank;
        CCreature* a = tank.groups[1].Put(c.ax, 0.1f, 0.2f, c.sizeA);
        CCreature* b = tank.groups[1].Put(c.bx, 0.1f, 0.2f, c.sizeB);
        SeparateFish(tank.table);
        EXPECT_NEAR(a->position.x - c.ax, c.moveA, 1e-6f);
        EXPECT_NEAR(b->position.x - c.bx, c.moveB, 1e-6f);
        EXPECT_TRUE(std::isfinite(a->position.x) && std::isfinite(b->position.x));
        EXPECT_EQ(a->position.y, 0.1f);
        EXPECT_EQ(b->position.z, 0.2f);
    }
}

TEST(CreaturesSeparation, LoneFishAndJellies) {
    Tank tank;
    CCreature* lone = tank.groups[6].Put(0.0f, 0.0f, 0.0f, 0.2f);
    SeparateFish(tank.table);
    for (int s = 0; s < kFishSpeciesCount; ++s) SeparateFishFromJellies(tank.table[s], &tank.jellies);
    ExpectNear(lone->position, D3DXVECTOR3(0.0f, 0.0f, 0.0f));

    // One visit per fish-jelly pair; the jelly is pushed too.
    CCreature* jelly = tank.jellies.Put(0.0f, 0.15f, 0.0f, 0.2f);
    for (int s = 0; s < kFishSpeciesCount; ++s) SeparateFishFromJellies(tank.table[s], &tank.jellies);
    ExpectNear(lone->position, D3DXVECTOR3(0.0f, -0.005f, 0.0f));
    ExpectNear(jelly->position, D3DXVECTOR3(0.0f, 0.155f, 0.0f));
    SeparateFishFromJellies(nullptr, &tank.jellies);
    SeparateFish(nullptr);
}

TEST(CreaturesDrawOrder, FarthestFirstAndStableAtEqualDepth) {
    Tank tank;
    CFishDrawOrder order;
    order.Bind(tank.table);
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    order.Sort(view);
    EXPECT_EQ(order.GetCount(), 0);

    // All at one depth: species 0..6, individuals in index order.
    for (int s = 6; s >= 0; --s)
        for (int i = 0; i < 2; ++i) tank.groups[s].Put(0.1f * s, 0.0f, 0.3f, 0.2f);
    order.Sort(view);
    ASSERT_EQ(order.GetCount(), 14);
    for (int k = 0; k < 14; ++k) {
        int species = -1, index = -1;
        ASSERT_EQ(order.GetEntry(k, &species, &index), 1);
        EXPECT_EQ(species, k / 2);
        EXPECT_EQ(index, k % 2);
    }
    EXPECT_EQ(order.GetEntry(14, nullptr, nullptr), 0);
    EXPECT_EQ(order.GetEntry(-1, nullptr, nullptr), 0);

    // A fish farther from the camera than all others comes first, the
    // nearest last; the view matrix decides the depth.
    tank.groups[4].GetCreature(1)->centre.z = 0.9f;
    tank.groups[2].GetCreature(0)->centre.z = -0.5f;
    D3DXMatrixTranslation(&view, 0.0f, 0.0f, 1.89f);
    order.Sort(view);
    int species = -1, index = -1;
    order.GetEntry(0, &species, &index);
    EXPECT_EQ(species, 4);
    EXPECT_EQ(index, 1);
    order.GetEntry(13, &species, &index);
    EXPECT_EQ(species, 2);
    EXPECT_EQ(index, 0);

    // Seen from the other side the order turns round.
    D3DXMATRIX back;
    D3DXMatrixRotationY(&back, 3.14159265f);
    order.Sort(back);
    order.GetEntry(0, &species, &index);
    EXPECT_EQ(species, 2);
    EXPECT_EQ(index, 0);
}

TEST(CreaturesDrawOrder, HoldsAtMost63Fish) {
    Tank tank;
    for (int s = 0; s < kFishSpeciesCount; ++s)
        for (int i = 0; i < 10; ++i) tank.groups[s].Put(0.0f, 0.0f, 0.01f * (s * 10 + i), 0.1f);
    CFishDrawOrder order;
    order.Bind(tank.table);
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    order.Sort(view);
    ASSERT_EQ(order.GetCount(), 63);
    int species = -1, index = -1;
    order.GetEntry(0, &species, &index);
    EXPECT_EQ(species, 6);  // the deepest one that fitted
    EXPECT_EQ(index, 2);
}
