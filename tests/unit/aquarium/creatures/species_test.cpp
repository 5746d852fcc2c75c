// Species groups stepped frame by frame without a tank scene: populations
// and records, the box, the common state chooser and wall reactions, fin
// phases, startle, feeding and the food run, health and growth, rocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aquarium/collision_mesh.h"
#include "aquarium/creatures/species.h"
#include "aquarium/species_tables.h"
#include "media/fish_body_cache.h"
#include "media/mesh_writer.h"
#include "platform/random.h"
#include "tests/support/media3d_fake_device.h"
#include "tests/support/media3d_samples.h"

namespace {

// SetUp writes the file under this name and Load asks the cache for it, and SetUp also cuts the
// name off the path to get the folder.
const char kBodyName[] = "creatures_body.fh";

// The smallest concrete fish group: the common base with a body and a plain
// placement (no turn), as the real species place theirs.
class CTestFishSpecies : public CFishSpecies {
public:
    // Equal limits give every fish the same size, so the tests can work with fixed distances: at
    // size 0.2 the centre lies 0.1 behind the head.
    CTestFishSpecies(int id, float size) {
        species = id;
        sizeMinimum = size;
        sizeMaximum = size;
    }
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* cache, CTextureManager* textures,
             CMeshCache*, CVertexShaderManager*) override {
        // Fish of an earlier load are released before the cache and body they came from are
        // replaced.
        ReleaseAll();
        bodyCache = cache;
        cache->SetFolder(dataFolder);
        body = cache->Load(device, kBodyName, textures);
        return body ? 1 : 0;
    }
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override {
        // The fish may be null when a buffer can't be made. Returning 0 at once keeps the lines
        // below from touching it.
        CFish* fish = CreateFish(record);
        if (!fish) return 0;
        // A record in state 2 carries a pose that CreateFish has already applied, so the
        // coordinates are ignored. The qualified call moves the bare transform; the joints are set
        // right after it, by PlaceSpine, and the world matrix and the centre follow from the new
        // pose.
        if (!record || record->state != 2) fish->CTransform::SetPosition(x, y, z);
        fish->PlaceSpine();
        fish->UpdateWorld();
        fish->UpdateCentre();
        // A fixed state, speed and timer for every new fish, restored ones included. The tests
        // rely on them, for instance on a speed of 1 for a fish that does not go to the food.
        fish->targetSpeed = 1.0f;
        fish->state = FishCruise;
        fish->timer = 30;
        fish->tailAmplitude = 0.08f;
        return 1;
    }
};

// The counterpart for the invertebrates. It sets no box, so a test that places creatures at random
// has to fill in the six limits itself.
class CTestInvertebrateSpecies : public CInvertebrateSpecies {
public:
    CTestInvertebrateSpecies() {
        species = MoonJelly;
        sizeMinimum = 0.099f;
        sizeMaximum = 0.099f;
    }
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override {
        CInvertebrate* c = CreateInvertebrate(record);
        if (!c) return 0;
        // Same rule as for the fish: the pose of a record in state 2 is kept.
        if (!record || record->state != 2) c->SetPosition(x, y, z);
        c->UpdateCentre();
        return 1;
    }
};

class CreaturesSpecies : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes a body with five joints to a temporary file, so the fish are loaded from disk in
        // the usual way without the program's own data.
        std::vector<BYTE> bytes;
        ASSERT_TRUE(BuildFhFile(Media3dFishBody(5), &bytes));
        std::string path = Media3dWriteTemp(kBodyName, bytes);
        folder = path.substr(0, path.size() - std::strlen(kBodyName));
        SeedRandom(1234);
    }

    // Every group of a test shares the fixture's cache, so the cache's buffer count covers all of
    // them together. The group is released before the cache, as the test's locals end before the
    // fixture does.
    std::unique_ptr<CTestFishSpecies> Group(int id = TigerAngel, float size = 0.2f) {
        std::unique_ptr<CTestFishSpecies> g(new CTestFishSpecies(id, size));
        // EXPECT and not ASSERT, because ASSERT can't leave a function that returns a value.
        EXPECT_EQ(g->Load(&device, folder.c_str(), &cache, nullptr, nullptr, nullptr), 1);
        return g;
    }
    // A fish facing +z with its head at p.
    CFish* AddFish(CTestFishSpecies* g, D3DXVECTOR3 p) {
        EXPECT_EQ(g->AddAt(p.x, p.y, p.z, nullptr), 1);
        // New fish are appended, so the last index is the one just added. The pointer stays good
        // while more fish are added.
        return g->GetFish(g->GetCount() - 1);
    }

    // Declared before the cache and therefore destroyed after it, so buffers that the cache still
    // holds can be released on a living device.
    RecordingDevice device;
    CFishBodyCache cache;
    std::string folder;
};

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The third row of the rotation is the forward axis. It may carry a scale, so callers use its
// direction or the sign of a component, not its length.
D3DXVECTOR3 Forward(const CCreature* c) { return D3DXVECTOR3(c->rotation._31, c->rotation._32, c->rotation._33); }

// Angle in the horizontal plane between a fish's heading and the way to p.
float HeadingError(const CFish* fish, const D3DXVECTOR3& p) {
    // Both angles are measured from +z toward +x. Their difference is not wrapped, so it is right
    // only while neither direction crosses -z, where atan2 jumps from 180 to -180 degrees. The
    // food places used below keep clear of that.
    D3DXVECTOR3 f = Forward(fish);
    float a = std::atan2(f.x, f.z);
    float b = std::atan2(p.x - fish->position.x, p.z - fish->position.z);
    return std::fabs(a - b);
}

}  // namespace

TEST_F(CreaturesSpecies, PopulationFollowsTheRecords) {
    auto g = Group();
    StoredFishRecord records[kStoredFishPerSpecies];
    // A second group supplies nine records with the healths 1000 to 1008, so each fish made from
    // them shows which record it came from.
    auto source = Group();
    for (int i = 0; i < kStoredFishPerSpecies; ++i) {
        ASSERT_EQ(source->AddRandom(nullptr), 1);
        source->GetCreature(i)->health = 1000 + i;
        source->MakeRecord(&records[i], i);
    }

    g->SetPopulation(2, records);
    ASSERT_EQ(g->GetCount(), 2);
    CCreature* first = g->GetCreature(0);
    g->SetPopulation(2, records);  // same count: untouched
    EXPECT_EQ(g->GetCreature(0), first);
    g->SetPopulation(4, records);  // new fish from records 2 and 3
    ASSERT_EQ(g->GetCount(), 4);
    // The first two fish were not made again, and their healths fit because they came from records
    // 0 and 1 earlier.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g->GetCreature(i)->health, 1000 + i);
    EXPECT_EQ(g->buffers.GetCount(), 4);

    g->SetPopulation(1, records);  // the last ones go
    ASSERT_EQ(g->GetCount(), 1);
    EXPECT_EQ(g->GetCreature(0), first);
    EXPECT_EQ(g->buffers.GetCount(), 1);
    EXPECT_EQ(g->GetCreature(1), nullptr);
    // The cache counts one buffer for the fish left in this group and nine for the source group.
    EXPECT_EQ(cache.GetBufferCount(), 1u + kStoredFishPerSpecies);

    // Past the nine records fish start fresh.
    g->SetPopulation(12, records);
    // Individuals 9 to 11 have no record; asking for one would read past the end of the array.
    EXPECT_EQ(g->GetCount(), 12);
    // Each group has to hand its buffers back when it is destroyed, or the count would not reach
    // 0.
    source.reset();
    g.reset();
    EXPECT_EQ(cache.GetBufferCount(), 0u);
}

TEST_F(CreaturesSpecies, StoredRecordsRoundTrip) {
    auto a = Group(BlueAngel);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(a->AddRandom(nullptr), 1);
        CFish* f = a->GetFish(i);
        // Every fish gets a different turn, health and growth, so a field stored in the wrong
        // place or taken from a neighbour shows up.
        f->RotateY(0.7f * (float)(i + 1));
        f->RotateX(0.1f);
        f->health = 5000 * (i + 1);
        f->growth.grown = i & 1;
        f->growth.accumulator = 111u * (i + 1);
        f->growth.age = 222u * (i + 1);
        f->growth.stage = i + 1;
        f->growth.ticks = i + 4;
    }
    StoredFishRecord records[kStoredFishPerSpecies];
    for (int i = 0; i < 3; ++i) {
        a->MakeRecord(&records[i], i);
        // State 2 marks a record that holds a creature. AddAt looks for exactly this value before
        // it keeps the stored pose.
        EXPECT_EQ(records[i].state, 2);
        EXPECT_EQ(records[i].species, BlueAngel);
        EXPECT_EQ(records[i].world[3][3], 1.0f);
    }

    auto b = Group(BlueAngel);
    b->SetPopulation(3, records);
    ASSERT_EQ(b->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CFish* x = a->GetFish(i);
        CFish* y = b->GetFish(i);
        EXPECT_EQ(y->species, BlueAngel);
        EXPECT_EQ(y->health, x->health);
        EXPECT_EQ(y->growth.grown, x->growth.grown);
        EXPECT_EQ(y->growth.accumulator, x->growth.accumulator);
        EXPECT_EQ(y->growth.age, x->growth.age);
        EXPECT_EQ(y->growth.stage, x->growth.stage);
        EXPECT_EQ(y->growth.ticks, x->growth.ticks);
        ExpectNear(y->position, x->position);
        // The rotation is compared bit for bit, while the position is allowed a small rounding
        // error.
        EXPECT_EQ(y->rotation, x->rotation);
        // The spine was placed by the restored pose.
        ExpectNear(y->jointPositions[0], x->position);
    }
}

TEST_F(CreaturesSpecies, NewFishStartFreshInsideTheBoxExtent) {
    auto g = Group(EmperorAngel);
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(g->AddRandom(nullptr), 1);
        CFish* f = g->GetFish(i);
        EXPECT_GE(f->position.x, -0.8f);
        EXPECT_LE(f->position.x, 0.8f);
        // The range is half the box's height to either side of 0, not the box itself. The clamps
        // in KeepInTankClampsTheCentre put the box at y -0.32 to 0.7, which is 1.02 high, so half
        // is 0.51. A new fish can therefore start below the box until it is clamped.
        EXPECT_GE(f->position.y, -0.51f);
        EXPECT_LE(f->position.y, 0.51f);
        EXPECT_GE(f->position.z, -0.475f);
        EXPECT_LE(f->position.z, 0.475f);
        EXPECT_EQ(f->species, EmperorAngel);
        // The lowest draw gives 0.4 of the maximum, and the 1 taken off allows for the truncation
        // to a whole number.
        EXPECT_GE(f->health, (int)(0.4 * g_speciesMaxHealth[EmperorAngel]) - 1);
        EXPECT_LE(f->health, g_speciesMaxHealth[EmperorAngel]);
        EXPECT_EQ(f->growth.age, 0u);
        EXPECT_EQ(f->velocity, g_zeroVector);
        EXPECT_EQ(f->jointCount, 5);
    }
}

// A bought creature's health: trunc((r x 0.6 + 0.4) x maximum), r = value /
// 32767 in double. The maxima pass 2^24 ms, where float would round: the seeds
// include values where it does.
TEST_F(CreaturesSpecies, BoughtHealthIsComputedInDouble) {
    auto g = Group(EmperorAngel);
    ASSERT_EQ(g->AddRandom(nullptr), 1);
    CCreature* c = g->GetCreature(0);
    const int maximum = g_speciesMaxHealth[EmperorAngel];
    int floatDiffers = 0;
    for (DWORD seed = 1; seed <= 300; ++seed) {
        // Reads the value that the next call will draw, then seeds again so that InitFromRecord
        // draws the same one. The health must therefore be its first draw.
        SeedRandom(seed);
        const int value = Random();
        SeedRandom(seed);
        g->InitFromRecord(c, nullptr);
        EXPECT_EQ(c->health, (int)((value / 32767.0 * 0.6 + 0.4) * maximum)) << "value " << value;
        const float rf = (float)value / 32767.0f;
        // Counts the seeds for which the same formula in float gives another whole number. Were
        // there none, the exact comparison above could not tell the two ways of computing apart.
        floatDiffers += (int)((rf * 0.6f + 0.4f) * (float)maximum) != c->health;
    }
    EXPECT_GT(floatDiffers, 0);
}

TEST_F(CreaturesSpecies, FailedCreationLeavesNothingBehind) {
    auto g = Group();
    int live = device.LiveBuffers();
    // The limit equals the number of buffers made so far, so the next creation is the one that
    // fails.
    device.failBufferAfter = device.buffersCreated;
    EXPECT_EQ(g->AddRandom(nullptr), 0);
    EXPECT_EQ(g->GetCount(), 0);
    EXPECT_EQ(g->buffers.GetCount(), 0);
    // Nothing of the half-made fish may remain: no creature in the group, no entry in either
    // buffer count, and no live buffer on the device beyond those there before.
    EXPECT_EQ(cache.GetBufferCount(), 0u);
    EXPECT_EQ(device.LiveBuffers(), live);
}

TEST_F(CreaturesSpecies, KeepInTankClampsTheCentre) {
    struct Case {
        // The head is given, but the clamp works on the centre, 0.1 behind it on the z axis. In
        // the first row the centre is at y -0.5 and is lifted to -0.22.
        D3DXVECTOR3 head;
        int state;
        D3DXVECTOR3 centre;  // after the clamp
        int code;
    } cases[] = {
        {{0.0f, -0.5f, 0.1f}, FishCruise, {0.0f, -0.22f, 0.0f}, 2},     // lifted off the floor, no reaction
        {{0.9f, 0.0f, -0.6f}, FishTurnA, {0.7f, 0.0f, -0.45f}, 5},      // two faces: the later code wins
        {{-0.85f, 0.69f, 0.2f}, FishTurnB, {-0.7f, 0.6f, 0.1f}, 4},     // top then left
        {{0.0f, 0.1f, 0.6f}, FishNoseDown, {0.0f, 0.1f, 0.3f}, 6},
        {{0.0f, 0.1f, 0.0f}, FishCruise, {0.0f, 0.1f, -0.1f}, 0},       // inside: nothing
    };
    for (const Case& c : cases) {
        auto g = Group();
        CFish* f = AddFish(g.get(), c.head);
        f->state = c.state;
        f->timer = 77;
        g->KeepInBounds();
        // The code names the face met last: 1 for the top, 2 for the bottom, 4 for the lower end
        // of x, 5 for the lower end of z, 6 for its upper end and 0 for no contact.
        EXPECT_EQ(f->wallCode, c.code);
        EXPECT_EQ(f->state, c.state);  // none of these react
        EXPECT_EQ(f->timer, 77);
        // The clamp moves the fish by its head, so the centre is worked out again from the new
        // pose before it is compared.
        f->UpdateCentre();
        ExpectNear(f->centre, c.centre);
        // The spine moved with the head.
        ExpectNear(f->jointPositions[0], f->position);
    }
}

TEST_F(CreaturesSpecies, WallContactReactions) {
    // The turn's side and the timers are random, so the ranges are tried over many seeds.
    for (int seed = 0; seed < 40; ++seed) {
        SeedRandom(seed);
        auto g = Group();
        // A cruising fish touching a side turns for 100 to 199 frames.
        CFish* side = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.0f, 0.6f));
        side->state = FishCruise;
        // A fish rising into the top cruises on.
        CFish* top = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.69f, 0.0f));
        top->state = FishNoseUp;
        // A fish hovering at the bottom does not react.
        CFish* bottom = AddFish(g.get(), D3DXVECTOR3(0.0f, -0.5f, 0.0f));
        bottom->state = FishHover;
        bottom->timer = 5;
        // Clamps and reacts in one call, whereas KeepInBounds is the clamp alone. The reaction
        // depends on the face and on the state the fish was in.
        g->KeepInTank();

        EXPECT_TRUE(side->state == FishTurnA || side->state == FishTurnB);
        EXPECT_GE(side->timer, 100);
        EXPECT_LE(side->timer, 199);
        EXPECT_EQ(top->wallCode, 1);
        EXPECT_EQ(top->state, FishCruise);
        EXPECT_GE(top->timer, 30);
        EXPECT_LE(top->timer, 149);
        EXPECT_EQ(bottom->state, FishHover);
        EXPECT_EQ(bottom->timer, 5);
    }
}

TEST_F(CreaturesSpecies, CommonChooserOutcomes) {
    auto g = Group();
    CFish* f = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    // The states whose end is handed to the common chooser here. For each, the test checks the
    // range of every timer and speed and then the exact set of states that may follow.
    const int ended[] = {0, 1, 3, 4, 7, 8, 9, 10, 11};
    for (int e : ended) {
        int seen[16] = {};
        for (int seed = 0; seed < 300; ++seed) {
            // Spreads the seeds, so the ended states don't all work through the same list of
            // sequences.
            SeedRandom(seed * 7 + e);
            f->state = e;
            // A value that no renewal produces. If it is still there afterwards, the chooser left
            // the timer alone, as it does for state 10.
            f->timer = -1;
            g->ChooseNextState(f, e);
            ASSERT_GE(f->state, 0);
            ASSERT_LT(f->state, 16);
            ++seen[f->state];
            float ts = f->targetSpeed;
            switch (f->state) {
                case FishHover:
                    EXPECT_EQ(ts, 0.0f);
                    EXPECT_GE(f->timer, 60);
                    EXPECT_LE(f->timer, 179);
                    break;
                case FishCruise:
                    EXPECT_GE(ts, 0.2f);
                    EXPECT_LE(ts, 1.4f + 1e-6f);
                    // A cruise after hovering or cruising lasts 60 to 179 frames, and after any
                    // other state 30 to 149.
                    if (e == 0 || e == 1) {
                        EXPECT_GE(f->timer, 60);
                        EXPECT_LE(f->timer, 179);
                    } else {
                        EXPECT_GE(f->timer, 30);
                        EXPECT_LE(f->timer, 149);
                    }
                    break;
                case FishTurnA:
                case FishTurnB:
                    EXPECT_GE(f->timer, 100);
                    EXPECT_LE(f->timer, 199);
                    break;
                case FishNoseUp:
                case FishNoseDown:
                    EXPECT_GE(f->timer, 50);
                    EXPECT_LE(f->timer, 99);
                    break;
                case FishAfterFeeding:
                    // From the food run the speed is drawn again, higher.
                    EXPECT_GE(ts, e == FishToFood ? 1.2f : 0.2f);
                    // Both limits are 1.0 higher after the food run than otherwise. The 1e-6
                    // allows for float rounding at the top of the range.
                    EXPECT_LE(ts, e == FishToFood ? 2.4f + 1e-6f : 1.4f + 1e-6f);
                    break;
                default:
                    break;
            }
        }
        // Checks the set from both sides. A total of 300 means no state outside the list came up,
        // and a count above 0 for each one means none of the list is out of reach.
        auto only = [&](std::initializer_list<int> allowed) {
            int total = 0;
            for (int s : allowed) total += seen[s];
            EXPECT_EQ(total, 300) << "ended state " << e;
            for (int s : allowed) EXPECT_GT(seen[s], 0) << "ended state " << e << " never gave " << s;
        };
        switch (e) {
            case 0: only({0, 1, 7, 8}); break;
            case 1: only({0, 1, 3, 4, 7, 8}); break;
            case 9: only({10}); break;
            case 10: only({10}); EXPECT_EQ(f->timer, -1); break;  // unchanged, timer not renewed
            case 11: only({3, 4}); break;
            default: only({1}); break;
        }
    }
}

TEST_F(CreaturesSpecies, FinPhasesFallApartWhenHoveringAndBeatTogetherWhenSwimming) {
    auto g = Group();
    CFish* f = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    f->state = FishHover;
    for (int frame = 1; frame <= 6; ++frame) {
        g->AdvanceFinPhases(f);
        // While the gap between the fins is too small, A runs ahead alone by 36 a frame and B
        // waits. After six frames A is at 216.
        EXPECT_EQ(f->finPhaseA, 36 * frame);
        EXPECT_EQ(f->finPhaseB, 0);
    }
    g->AdvanceFinPhases(f);
    // The gap of 216 is now large enough, so both advance by 18 and it stays: 216 + 18 = 234
    // against 18.
    EXPECT_EQ(f->finPhaseA, 234);
    EXPECT_EQ(f->finPhaseB, 18);

    // Swimming: A closes the gap by 5 a frame, then both beat by 24.
    f->state = FishCruise;
    // The gap starts at 10. The first frame brings it to 5, which is close enough, so the second
    // frame moves both.
    f->finPhaseA = 700;
    f->finPhaseB = 710;
    g->AdvanceFinPhases(f);
    EXPECT_EQ(f->finPhaseA, 705);
    g->AdvanceFinPhases(f);
    // The phases run to 720: 705 + 24 = 729 becomes 9, and 710 + 24 = 734 becomes 14. The gap of 5
    // remains and is not closed further.
    EXPECT_EQ(f->finPhaseA, 9);  // both by 24, wrapped
    EXPECT_EQ(f->finPhaseB, 14);
}

TEST_F(CreaturesSpecies, StartleInsideTheRadiusOnly) {
    auto g = Group();
    // The head is exactly 0.4 from the point and the centre slightly farther, so this fish must
    // keep its pose, state and speed to the bit.
    CFish* atEdge = AddFish(g.get(), D3DXVECTOR3(0.4f, 0.0f, 0.0f));
    CFish* near = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.2f, 0.0f));
    CFish* turning = AddFish(g.get(), D3DXVECTOR3(0.0f, -0.2f, 0.0f));
    atEdge->state = FishHover;
    atEdge->targetSpeed = 0.5f;
    near->state = FishHover;
    turning->state = FishTurnA;
    D3DXMATRIX before = atEdge->rotation;

    g->Startle(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.4f);
    EXPECT_EQ(atEdge->rotation, before);
    EXPECT_EQ(atEdge->state, FishHover);
    EXPECT_EQ(atEdge->targetSpeed, 0.5f);
    EXPECT_NEAR(near->targetSpeed, 1.01f, 1e-6f);
    EXPECT_EQ(near->state, FishCruise);
    EXPECT_GT(Forward(near).y, 0.0f);  // nose up
    // A fish already turning is within the radius too, but its turn is not cut short, while the
    // hovering one is sent cruising.
    EXPECT_EQ(turning->state, FishTurnA);
}

TEST_F(CreaturesSpecies, FeedingSendsTheHungryToTheFood) {
    const int maximum = g_speciesMaxHealth[TigerAngel];
    const int gain = g_speciesFeedGain[TigerAngel][0];
    struct Case {
        double ratio;
        bool goes;
    } cases[] = {{0.8, false}, {0.6, false}, {0.59, true}, {0.5, true}, {0.0, true}};
    for (int seed = 0; seed < 20; ++seed) {
        SeedRandom(seed);
        auto g = Group(TigerAngel);
        for (const Case& c : cases) {
            CFish* f = AddFish(g.get(), D3DXVECTOR3(0.1f, -0.1f, 0.2f));
            f->health = (int)(c.ratio * maximum);
        }
        g->Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
        ExpectNear(g->feedingPoint, D3DXVECTOR3(0.0f, 3.0f, 0.0f));
        for (int i = 0; i < 5; ++i) {
            CFish* f = g->GetFish(i);
            int before = (int)(cases[i].ratio * maximum);
            // Every fish gains, whether or not it goes to the food, and the health stops at the
            // maximum.
            EXPECT_EQ(f->health, before + gain < maximum ? before + gain : maximum);
            if (!cases[i].goes) {
                EXPECT_EQ(f->state, FishCruise) << cases[i].ratio;
                EXPECT_EQ(f->targetSpeed, 1.0f);
                continue;
            }
            EXPECT_EQ(f->state, FishToFood) << cases[i].ratio;
            // The hungrier the fish, the faster it goes: 1.41 at a ratio of 0.59, 1.5 at 0.5 and 2
            // at 0. The ratio is the one from before the gain, so the speed must be worked out
            // from the old health.
            EXPECT_NEAR(f->targetSpeed, 2.0 - cases[i].ratio, 1e-6);
            EXPECT_GE(f->timer, 800);
            EXPECT_LE(f->timer, 1199);
            EXPECT_GE(f->delay, 0);
            EXPECT_LE(f->delay, 44);
            EXPECT_EQ(f->subState, 0);
            // Each fish keeps the place from which it set out.
            ExpectNear(f->feedingPosition, f->position);
        }
    }

    // The green puffer goes at speed 3.
    auto puffers = Group(GreenPuffer, 0.07f);
    CFish* p = AddFish(puffers.get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    // At half its health an ordinary fish would go at 1.5, so the 3 expected below can't come from
    // the common rule.
    p->health = g_speciesMaxHealth[GreenPuffer] / 2;
    // A value left over from an earlier run, to show that Feed starts the food run from its first
    // step.
    p->subState = 1;
    puffers->Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(p->state, FishToFood);
    EXPECT_EQ(p->subState, 0);
    EXPECT_EQ(p->targetSpeed, 3.0f);
}

TEST_F(CreaturesSpecies, SwimToFoodTurnsTowardTheFood) {
    // One place to each side in front, one behind, and one above, so both directions of turn and
    // of pitch are met.
    const D3DXVECTOR3 foods[] = {{0.5f, -0.1f, 0.5f}, {-0.5f, -0.1f, 0.5f}, {0.3f, -0.1f, -0.5f}, {-0.4f, 0.5f, 0.1f}};
    for (const D3DXVECTOR3& food : foods) {
        // A new group for each place, so the fish starts at the origin facing +z every time.
        auto g = Group();
        CFish* f = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        f->state = FishToFood;
        f->timer = 500;
        g->feedingPoint = food;
        float error = HeadingError(f, food);
        for (int frame = 0; frame < 20; ++frame) {
            g->SwimToFood(f);
            float now = HeadingError(f, food);
            // The error must shrink in every single frame, so the turn may neither stall nor swing
            // past the food within these 20 frames.
            EXPECT_LT(now, error) << "food " << food.x << " " << food.z << " frame " << frame;
            error = now;
        }
        // Each call counts one frame off the timer, 500 - 20 = 480, and the tail beat moves on by
        // 6, which makes 120.
        EXPECT_EQ(f->timer, 480);
        EXPECT_EQ(f->tailBeat, 120);
        // Food above: the nose comes up; food below: it goes down.
        if (food.y > 0.0f)
            EXPECT_GT(Forward(f).y, 0.0f);
        else
            EXPECT_LT(Forward(f).y, 0.0f);
    }
}

TEST_F(CreaturesSpecies, EnvironmentLevelsAndHealthDecay) {
    auto g = Group(TigerAngel);
    // The level grows with the distance from 25 degrees, on the warm side and on the cold: 2
    // degrees off give level 1, 3 give 2, 6 give 3, and 7 or more give 4.
    const struct {
        int t;
        int level;
    } levels[] = {{25, 0}, {27, 1}, {23, 1}, {28, 2}, {19, 3}, {32, 4}, {40, 4}};
    for (const auto& l : levels) {
        g->SetEnvironment(1.0f, 1.0f, l.t, 1);
        EXPECT_EQ(g->temperatureLevel, l.level) << l.t;
    }

    // At rate 1 a fish with 100 ms left dies of a 101 ms step, after earning
    // the growth coin of the same step; two dying neighbours both go.
    g->SetEnvironment(1.0f, 1.0f, 25, 0);
    g->SetCompatibility(1.0f);
    for (int i = 0; i < 4; ++i) AddFish(g.get(), D3DXVECTOR3(0.1f * i, 0.0f, 0.0f));
    g->GetCreature(0)->health = 100;
    // The first growth step is 19 x 240000 = 4560000 ms. Starting 50 short of it, the 101 ms carry
    // the timer past it by 51, so the fish earns its coin before it dies.
    g->GetCreature(0)->growth.accumulator = 19u * 240000u - 50u;
    g->GetCreature(1)->health = 50;
    g->GetCreature(2)->health = 5000;
    // Losing exactly what it has leaves this fish at 0, and it lives: a fish dies only when its
    // health falls below 0.
    g->GetCreature(3)->health = 101;
    CCreature* survivor = g->GetCreature(2);
    int coins = 150;
    int count = 4;
    g->DecayHealth(101, &coins, &count);
    EXPECT_EQ(g->GetCount(), 2);
    EXPECT_EQ(count, 2);
    // One coin comes from growth, and each of the two deaths takes off the species' points.
    EXPECT_EQ(coins, 150 + 1 - 2 * g_speciesDeathPoints[TigerAngel]);
    // Removal moves the later fish down. Individuals 0 and 1 die in the same call, so the loop
    // must look at the same index again after a removal or it would skip the second.
    EXPECT_EQ(g->GetCreature(0), survivor);
    EXPECT_EQ(survivor->health, 4899);
    EXPECT_EQ(g->GetCreature(1)->health, 0);
    EXPECT_EQ(g->buffers.GetCount(), 2);

    // A long pause in the worst water: the loss passes the range of an int
    // and the fish dies.
    g->SetEnvironment(2.0f, 2.0f, 32, 0);
    g->SetCompatibility(4.0f);
    g->GetCreature(0)->health = g_speciesMaxHealth[TigerAngel];
    g->DecayHealth(100000000, &coins, &count);
    EXPECT_EQ(g->GetCount(), 0);

    // The top shell neither ages nor decays.
    CTestInvertebrateSpecies shells;
    // The species is changed after construction, so the exemption is seen to hang on the species
    // number and not on the class.
    shells.species = TopShell;
    ASSERT_EQ(shells.AddAt(0.0f, 0.0f, -0.6f, nullptr), 1);
    int shellHealth = shells.GetCreature(0)->health;
    shells.DecayHealth(1000000, &coins, &count);
    EXPECT_EQ(shells.GetCreature(0)->health, shellHealth);
    EXPECT_EQ(shells.GetCreature(0)->growth.age, 0u);
}

TEST(CreaturesGrowth, TicksStagesAndTheLastStage) {
    CGrowthTimer t;
    const int* row = g_speciesGrowthStages[TigerAngel];  // 19, 23, 27, 30
    int coins = 0;
    // Exactly 19 steps, 4560000 ms, only equal the limit, and no coin is due until it is passed.
    t.Advance(19 * 240000, row, &coins);  // not past the step yet
    EXPECT_EQ(coins, 0);
    t.Advance(1, row, &coins);
    EXPECT_EQ(coins, 1);
    // The limit is subtracted and not cleared to 0, so the one millisecond beyond it counts toward
    // the next tick.
    EXPECT_EQ(t.accumulator, 1u);
    EXPECT_EQ(t.ticks, 1);
    // At most one tick per call, however long the step.
    t.Advance(100 * 240000, row, &coins);
    EXPECT_EQ(coins, 2);

    // The moon jelly's row has ten entries and no 0: its tenth is its last.
    CGrowthTimer jelly;
    jelly.stage = 9;
    // The tick earned here is the tenth of the stage. It completes the stage, so the ticks return
    // to 0 and the fully grown mark is set, but the index must not move past 9, the end of the
    // row.
    jelly.ticks = 9;
    jelly.accumulator = 30u * 240000u;
    jelly.Advance(1, g_speciesGrowthStages[MoonJelly], &coins);
    EXPECT_EQ(jelly.stage, 9);
    EXPECT_EQ(jelly.grown, 1);
    EXPECT_EQ(jelly.ticks, 0);

    // A row ending in 0: the stage stays at the last entry.
    CGrowthTimer tiger;
    tiger.stage = 3;
    tiger.ticks = 9;
    tiger.accumulator = 30u * 240000u;
    tiger.Advance(1, row, &coins);
    EXPECT_EQ(tiger.stage, 3);
    EXPECT_EQ(tiger.grown, 1);

    // The age stops at 72 hours.
    CGrowthTimer old;
    // 72 x 3600 x 1000 ms. The age is held at this value, so it can't run on and overflow.
    old.age = 259200000u;
    old.Advance(5000, row, &coins);
    EXPECT_EQ(old.age, 259200000u);
}

TEST_F(CreaturesSpecies, RocksPushOutAndMoveOff) {
    // A floor-like hull facing up over x, z in [-0.5, 0.5].
    const D3DXVECTOR3 corners[] = {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
    // The two triangles share a diagonal. Their corners run clockwise seen from above, which makes
    // the upper side the front in Direct3D's left-handed space.
    const WORD faces[] = {0, 1, 2, 0, 2, 3};
    CCollisionMesh hull;
    ASSERT_EQ(hull.BuildFromTriangles(corners, 4, faces, 2), 1);
    D3DXMATRIX rock;
    // Puts the hull at y -0.1, and its outline in x and z stays the same.
    D3DXMatrixTranslation(&rock, 0.0f, -0.1f, 0.0f);

    auto g = Group();
    CFish* sunk = AddFish(g.get(), D3DXVECTOR3(0.0f, -0.05f, 0.1f));   // centre 0.05 above the hull
    CFish* clear = AddFish(g.get(), D3DXVECTOR3(0.0f, 0.2f, 0.1f));
    CFish* aside = AddFish(g.get(), D3DXVECTOR3(0.7f, 0.0f, 0.1f));
    g->PushOutOfRock(&hull, &rock);
    // The fish counts as a sphere of radius 0.1. Its centre is 0.05 above the hull, so it is
    // lifted by the missing 0.05, from -0.05 to 0. The second fish is 0.3 above and the third is
    // beyond the hull's edge at x 0.5.
    ExpectNear(sunk->position, D3DXVECTOR3(0.0f, 0.0f, 0.1f));
    ExpectNear(clear->position, D3DXVECTOR3(0.0f, 0.2f, 0.1f));
    ExpectNear(aside->position, D3DXVECTOR3(0.7f, 0.0f, 0.1f));

    // Fish over the hull move toward the front glass and stay in their box.
    sunk->UpdateCentre();
    g->TestRockPlacement(&hull, &rock);
    ExpectNear(sunk->position, D3DXVECTOR3(0.0f, 0.0f, -0.2f));
    // This fish does not touch the hull, but it is over it, and that alone moves it by 0.3 toward
    // the front, from z 0.1 to -0.2.
    ExpectNear(clear->position, D3DXVECTOR3(0.0f, 0.2f, -0.2f));
    ExpectNear(aside->position, D3DXVECTOR3(0.7f, 0.0f, 0.1f));
    g->TestRockPlacement(&hull, &rock);  // still over it: once more, then the box holds it
    // Another 0.3 would put the head at z -0.5 and the centre at -0.6. The box holds the centre at
    // -0.45, so the head ends 0.1 in front of that, at -0.35.
    EXPECT_NEAR(sunk->position.z, -0.45f + 0.1f, 1e-5f);
    EXPECT_EQ(sunk->wallCode, 5);
    ExpectNear(sunk->jointPositions[0], sunk->position);
}

TEST_F(CreaturesSpecies, InvertebrateGroupBasics) {
    CTestInvertebrateSpecies g;
    // The limits of the moon jelly's box, set by hand before SetPopulation because new creatures
    // are placed within them.
    g.xMinimum = -0.6f;
    g.xMaximum = 0.6f;
    g.yMaximum = 0.4f;
    g.yMinimum = -0.15f;
    g.zMaximum = 0.4f;
    g.zMinimum = -0.55f;
    // Without records every creature starts fresh.
    g.SetPopulation(3, nullptr);
    ASSERT_EQ(g.GetCount(), 3);
    CCreature* c = g.GetCreature(0);
    D3DXVECTOR3 up;
    c->GetUp(&up);
    // The size is carried as the scale of the rotation, so each axis row has the size as its
    // length.
    EXPECT_NEAR(D3DXVec3Length(&up), 0.099f, 1e-6f);
    EXPECT_EQ(c->size, 0.099f);
    EXPECT_EQ(c->species, MoonJelly);
    EXPECT_GE(c->position.x, -0.6f);
    EXPECT_LE(c->position.x, 0.6f);

    // One creature just below its maximum and one at 0: the first meal is cut off at the maximum,
    // the second counts in full.
    c->health = g_speciesMaxHealth[MoonJelly] - 10;
    g.GetCreature(1)->health = 0;
    g.Feed(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(c->health, g_speciesMaxHealth[MoonJelly]);
    EXPECT_EQ(g.GetCreature(1)->health, g_speciesFeedGain[MoonJelly][0]);

    StoredFishRecord records[kStoredFishPerSpecies];
    // Creature 0 is stored in slot 1 on purpose, and slot 0 stays unfilled. SetPopulation may
    // therefore read only the slot of the individual it is adding.
    g.MakeRecord(&records[1], 0);
    // Drops to one creature first, so that the next call has to make individual 1 anew.
    g.SetPopulation(1, records);
    EXPECT_EQ(g.GetCount(), 1);
    g.SetPopulation(2, records);  // the new individual 1 comes from record 1
    ASSERT_EQ(g.GetCount(), 2);
    EXPECT_EQ(g.GetCreature(1)->health, g_speciesMaxHealth[MoonJelly]);
    // The new creature has the stored health, pose and place of creature 0, which shows that its
    // slot was used and not a fresh start.
    EXPECT_EQ(g.GetCreature(1)->rotation, c->rotation);
    ExpectNear(g.GetCreature(1)->position, c->position);
}
