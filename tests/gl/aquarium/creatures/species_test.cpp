// The sample fish bodies on a real device: every species' body carries a
// spine, nine fish of it swim and bend for a few hundred frames without
// leaving their box or producing a non-finite vertex, a removed fish takes
// its vertex buffer with it, and the diagnostic spine strip draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "aquarium/creatures/species.h"
#include "media/fish_body_cache.h"
#include "platform/random.h"
#include "platform/testing.h"

namespace {

// Exercises the fish-group base class through a small subclass that supplies loading, placing and
// per-frame movement. All groups draw their bodies from the fixture's one cache, and each fish has
// its own vertex buffer, which UpdateAll bends to that fish's joint matrices. The first test
// alternates UpdateAll and KeepInBounds for every group and examines the result after the last
// frame; the second poses one spine by hand and counts white pixels. The groups live inside the
// test bodies, so they are gone before TearDown empties the cache.
constexpr int kSize = 64;

// A plain fish group on one sample body: placed with a random heading, it
// cruises, turns at the walls by the common chooser and beats its tail.
class CSampleFishSpecies : public CFishSpecies {
public:
    CSampleFishSpecies(int id, const char* name) : m_name(name) {
        species = id;
        sizeMinimum = 0.15f;
        sizeMaximum = 0.225f;
    }
    int Load(IDirect3DDevice8* device, const char* dataFolder, CFishBodyCache* cache, CTextureManager* textures,
             CMeshCache*, CVertexShaderManager*) override {
        ReleaseAll();
        bodyCache = cache;
        // The subfolder is appended without a separator, so dataFolder must already end in a
        // slash.
        cache->SetFolder((std::string(dataFolder) + "fish/").c_str());
        body = cache->Load(device, m_name, textures);
        return body ? 1 : 0;
    }
    int AddAt(float x, float y, float z, const StoredFishRecord* record) override {
        CFish* fish = CreateFish(record);
        if (!fish) return 0;
        // The qualified name calls CTransform's own version directly, whatever CFish may override
        // or hide.
        fish->CTransform::SetPosition(x, y, z);
        // A heading in whole degrees turned into radians: 90 becomes about 1.5708.
        fish->RotateY((float)(Random() % 360) * 0.0174532924f);
        fish->PlaceSpine();
        fish->UpdateWorld();
        fish->UpdateCentre();
        fish->state = FishCruise;
        // UpdateAll tests the timer before lowering it, so a start of 30 lets 30 updates pass and
        // the 31st picks the first new state, provided nothing else changes the timer.
        fish->timer = 30;
        fish->targetSpeed = 1.0f;
        fish->tailAmplitude = 0.08f;
        return 1;
    }
    void UpdateAll(DWORD) override {
        for (int i = 0; i < GetCount(); ++i) {
            CFish* fish = GetFish(i);
            // Saved before any turn or step, so it holds where the fish stood when this update
            // began.
            fish->previousPosition = fish->position;
            // Only the two turning states rotate the fish, by 0.8 degrees per update in opposite
            // directions.
            if (fish->state == FishTurnA || fish->state == FishTurnB)
                fish->TurnY(fish->state == FishTurnA ? 0.0139626f : -0.0139626f);
            // The step is fixed per call, not scaled by time: 0.00225 at speed 1.
            fish->MoveForward(0.00015f * 15.0f * fish->speed);
            // The mask wraps the phase at 256, so 252 goes on to 2. The shift below then gives a
            // table index from 0 to 31, and a full beat takes about 43 updates.
            fish->tailBeat = (fish->tailBeat + 6) & 255;
            // Closes 4.11 percent of the remaining gap per update, so the speed nears its target
            // without overshooting: from 0 towards 1 it goes to 0.0411, then about 0.0805.
            fish->speed += (fish->targetSpeed - fish->speed) * 0.0411f;
            fish->UpdateSpine(g_sinTable[fish->tailBeat >> 3] * fish->tailAmplitude);
            AdvanceFinPhases(fish);
            if (fish->timer <= 0) ChooseNextState(fish, fish->state);
            // Also runs right after a new state was chosen, so a freshly set timer loses one in
            // the same update.
            fish->timer -= 1;
            // Fish and buffers are matched by index, so both lists must stay in step when a fish
            // is removed.
            body->Deform(GetBuffer(i), fish->GetJointMatrices(), fish->GetAttachmentMatrices());
            fish->UpdateCentre();
        }
    }

private:
    // Only the pointer is kept, so the string must outlive the group; the tests pass literals.
    const char* m_name;
};

bool Finite(float v) { return std::isfinite(v); }

class CreaturesSampleFish : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTrigTables();
        // A fixed seed keeps the random headings and choices the same from run to run.
        SeedRandom(99);
        device = PlatformCreateTestDevice(kSize, kSize, &window);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        // The cached buffers go while the device that made them still exists. TearDown also runs
        // when SetUp's assertion fails, hence the null checks below.
        cache.FreeAll();
        if (device) device->Release();
        if (window) PlatformDestroyTestWindow(window);
    }
    IDirect3DDevice8* device = nullptr;
    HWND window = nullptr;
    CFishBodyCache cache;
};

}  // namespace

TEST_F(CreaturesSampleFish, EverySpeciesSwimsInsideItsBox) {
    const struct {
        int id;
        const char* body;
    } species[] = {{TigerAngel, "fh00.fh"}, {SmithButterfly, "fh01.fh"}, {BlueAngel, "fh02.fh"},
                   {EmperorAngel, "fh04.fh"}, {Clownfish, "fh06.fh"}, {GreenPuffer, "fh07.fh"},
                   {RainbowAngel, "fh08.fh"}};
    std::vector<std::unique_ptr<CSampleFishSpecies>> groups;
    for (const auto& s : species) {
        groups.emplace_back(new CSampleFishSpecies(s.id, s.body));
        CSampleFishSpecies* g = groups.back().get();
        ASSERT_EQ(g->Load(device, KAIROMI_DATA_DIR, &cache, nullptr, nullptr, nullptr), 1) << s.body;
        ASSERT_GE(g->body->GetBoneCount(), 2u);
        g->SetPopulation(kStoredFishPerSpecies, nullptr);
        ASSERT_EQ(g->GetCount(), kStoredFishPerSpecies);
    }
    // Seven species with nine fish each, one buffer per fish.
    EXPECT_EQ(cache.GetBufferCount(), 63u);

    for (int frame = 0; frame < 400; ++frame) {
        for (auto& g : groups) {
            g->UpdateAll((DWORD)frame * 20);
            g->KeepInBounds();
        }
    }

    for (auto& g : groups) {
        for (int i = 0; i < g->GetCount(); ++i) {
            CFish* fish = g->GetFish(i);
            fish->UpdateCentre();
            // The centre must stay half a body size from each wall: a fish of size 0.2 may come no
            // nearer than 0.1, less the 0.01 tolerance.
            float h = fish->size * 0.5f;
            // One frame's move past the clamp at most.
            EXPECT_GE(fish->centre.x, g->xMinimum + h - 0.01f);
            EXPECT_LE(fish->centre.x, g->xMaximum - h + 0.01f);
            EXPECT_GE(fish->centre.y, g->yMinimum + h - 0.01f);
            EXPECT_LE(fish->centre.y, g->yMaximum - h + 0.01f);
            EXPECT_GE(fish->centre.z, g->zMinimum + h - 0.01f);
            EXPECT_LE(fish->centre.z, g->zMaximum - h + 0.01f);
            // restLengths[j - 1] belongs to the link between joints j - 1 and j. Starting at 2
            // leaves the link between joints 0 and 1 unchecked.
            for (int j = 2; j < fish->jointCount; ++j) {
                D3DXVECTOR3 s = fish->jointPositions[j] - fish->jointPositions[j - 1];
                EXPECT_NEAR(D3DXVec3Length(&s), fish->restLengths[j - 1], 1e-4f);
            }
            for (int j = 0; j < fish->jointCount; ++j)
                for (int e = 0; e < 16; ++e) ASSERT_TRUE(Finite(fish->GetJointMatrices()[j].m[e / 4][e % 4]));
            // The bent body is finite wherever its reference pose is.
            CDynamicVertexBuffer* buffer = g->GetBuffer(i);
            const MeshVertex* v = buffer->GetVertices();
            const MeshVertex* r = g->body->GetReferenceVertices();
            // The count comes from the fish's buffer, so the reference pose must hold at least as
            // many vertices, in the same order.
            for (DWORD k = 0; k < buffer->GetVertexCount(); ++k) {
                if (!(Finite(r[k].x) && Finite(r[k].y) && Finite(r[k].z) && Finite(r[k].nx) && Finite(r[k].ny) &&
                      Finite(r[k].nz)))
                    continue;
                ASSERT_TRUE(Finite(v[k].x) && Finite(v[k].y) && Finite(v[k].z) && Finite(v[k].nx) &&
                            Finite(v[k].ny) && Finite(v[k].nz))
                    << "vertex " << k;
            }
        }
    }

    // Removing fish takes their buffers off the cache.
    groups[0]->Remove(4);
    groups[0]->RemoveLast();
    EXPECT_EQ(groups[0]->GetCount(), 7);
    EXPECT_EQ(groups[0]->buffers.GetCount(), 7);
    // Of the 63 buffers, the two removed fish account for the drop to 61; the other groups keep
    // theirs.
    EXPECT_EQ(cache.GetBufferCount(), 61u);
    // Destroying the groups must hand back the remaining 61 buffers without any call to FreeAll.
    groups.clear();
    EXPECT_EQ(cache.GetBufferCount(), 0u);
}

TEST_F(CreaturesSampleFish, SpineStripDraws) {
    CSampleFishSpecies g(TigerAngel, "fh00.fh");
    ASSERT_EQ(g.Load(device, KAIROMI_DATA_DIR, &cache, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(g.AddAt(0.5f, 0.0f, 0.5f, nullptr), 1);
    CFish* fish = g.GetFish(0);
    // Facing +x, so the spine runs to the left of the head along the middle row.
    D3DXMatrixRotationY(&fish->rotation, 1.5707963f);
    // Replaces the placed spine with a straight one, joint 0 at x 0.5 and the last at -0.4. The
    // division needs at least two joints.
    for (int i = 0; i < fish->jointCount; ++i)
        fish->jointPositions[i] = fish->position - D3DXVECTOR3(0.9f * (float)i / (float)(fish->jointCount - 1), 0.0f, 0.0f);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    // With identity view and projection, positions are clip coordinates: x 0.5 lands at pixel 48,
    // x -0.4 near pixel 19, and y 0 on the middle row.
    device->SetTransform(D3DTS_VIEW, &g_identity);
    device->SetTransform(D3DTS_PROJECTION, &g_identity);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    fish->DrawSpine(device);
    device->EndScene();

    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
    ASSERT_EQ(w, kSize);
    int white = 0, elsewhere = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The mask ignores alpha, and only pure white counts; a tinted pixel adds to neither
            // total.
            bool lit = (pixels[y * w + x] & 0x00FFFFFF) == 0x00FFFFFF;
            if (!lit) continue;
            // The window is wider than the expected span of 19 to 48 and allows one row either
            // way; white outside it fails the test.
            if (std::abs(y - h / 2) <= 1 && x >= 12 && x <= 49)
                ++white;
            else
                ++elsewhere;
        }
    EXPECT_GE(white, 25);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_TRUE(PlatformGlErrorFree());
}
