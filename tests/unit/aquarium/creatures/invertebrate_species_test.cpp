// Loading the invertebrate groups from the sample data onto a fake device,
// their failures, the order of states and draws in DrawAll, and (without a
// device) every group's morph weights, size and box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "aquarium/creatures/invertebrate_species.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"
#include "tests/support/invertebrate_steps.h"
#include "tests/support/recording_device.h"
#include "tests/support/temp_folder.h"

namespace {

// KAIROMI_DATA_DIR with a trailing slash: the program's data folder.
std::string InvertDataFolder() {
    // KAIROMI_DATA_DIR comes from the build as a string literal. The empty test must come before
    // back(), which is undefined on an empty string; an empty setting therefore ends up as "/".
    std::string folder = KAIROMI_DATA_DIR;
    if (folder.empty() || folder.back() != '/') folder += "/";
    return folder;
}

// t of every c2 written (c2 = (1 - t, t, 0, 0)): the morph weights.
std::vector<float> Weights(const RecordingDevice& device) {
    // Collects the weights in the order they were written, so entry i belongs to the i-th creature
    // drawn. A write that starts at c2 but covers more than one register has more than four floats
    // and is skipped.
    std::vector<float> out;
    for (const RecordingDevice::ConstantWrite& w : device.constantsSet)
        if (w.reg == 2 && w.values.size() == 4) out.push_back(w.values[1]);
    return out;
}

// Builds the text of one log line, with the state's enum value and the setting both in decimal, so
// TRUE reads as 1. The tests compare it with whole entries of the device's log, so the wording
// must match that of RecordingDevice exactly.
std::string State(D3DRENDERSTATETYPE s, DWORD v) {
    return "SetRenderState " + std::to_string((int)s) + " " + std::to_string(v);
}

// Copies by streaming the source's buffer. Inserting no characters sets the fail bit on the
// output, so an empty source counts as a failure just like one that can't be opened.
bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

// Owns the fake device and the three managers that the groups load through. The managers are
// shared by the groups of one test, so mesh counts add up over several loads.
class InvertLoad : public ::testing::Test {
protected:
    // The device goes last because FreeAll of the shaders is still handed it. It was made with new
    // and is given up through Release, as a COM object is, so it must not be deleted as well.
    void TearDown() override {
        shaders.FreeAll(device);
        meshes.FreeAll();
        textures.FreeAll();
        device->Release();
    }

    // Fills in the fixture's managers. The null stands in the place of the fish body cache, which
    // these groups are loaded without.
    int LoadInto(CInvertebrateSpecies* group, const std::string& folder) {
        return group->Load(device, folder.c_str(), nullptr, &textures, &meshes, &shaders);
    }

    RecordingDevice* device = new RecordingDevice;
    CTextureManager textures;
    CMeshCache meshes;
    CVertexShaderManager shaders;
};

TEST_F(InvertLoad, EveryGroupLoadsItsKeysShellAndShaderFromTheFishFolder) {
    const std::string data = InvertDataFolder();
    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
    ASSERT_EQ(LoadInto(&anemones, data), 1);
    // The separator after "fish" is a backslash although the data folder ends in a slash; the
    // comparison is on the text, so a change of separator in Load fails here.
    EXPECT_EQ(std::string(meshes.GetFolder()), data + "fish\\");
    EXPECT_EQ(std::string(textures.GetFolder()), data + "fish\\");
    ASSERT_EQ(LoadInto(&jellies, data), 1);
    ASSERT_EQ(LoadInto(&slugs, data), 1);
    ASSERT_EQ(LoadInto(&shells, data), 1);
    // Two keys for each of the four groups make 8, and one shell each for the slugs and the top
    // shells makes 10.
    EXPECT_EQ(meshes.GetCount(), 10u);

    // The table copies pointers and usage values, so it has to be built after the loads. The top
    // shell's keys run the other way round from the other groups: key A is ka01 and key B is ka00.
    struct Row {
        const char* a;
        const char* b;
        CMshMesh* keyA;
        CMshMesh* keyB;
        DWORD* shader;
        DWORD usage;
    } rows[] = {
        {"is00.msh", "is01.msh", anemones.keyA, anemones.keyB, anemones.shader, anemones.keyUsage},
        {"kr00.msh", "kr01.msh", jellies.keyA, jellies.keyB, jellies.shader, jellies.keyUsage},
        {"um00.msh", "um01.msh", slugs.keyA, slugs.keyB, slugs.shader, slugs.keyUsage},
        {"ka01.msh", "ka00.msh", shells.keyA, shells.keyB, shells.shader, shells.keyUsage},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(r.keyA && r.keyB) << r.a;
        EXPECT_STREQ(r.keyA->GetBaseName(), r.a);
        EXPECT_STREQ(r.keyB->GetBaseName(), r.b);
        // The two keys are blended vertex by vertex from two streams, so a different vertex count
        // would pair the wrong vertices or run past the shorter buffer.
        EXPECT_EQ(r.keyA->GetVertexCount(), r.keyB->GetVertexCount()) << r.a;
        EXPECT_EQ(r.usage, (DWORD)(D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING)) << r.a;
        EXPECT_NE(*r.shader, 0u) << r.a;
        // Compares the pointers and not the handles: the groups refer to one shared shader slot,
        // so a handle replaced there changes for all of them.
        EXPECT_EQ(r.shader, anemones.shader) << "one morph shader for all";
    }
    // DrawAll draws an anemone in two parts, the opaque column and the blended tentacles, and each
    // part needs a subset of its own.
    EXPECT_GE(anemones.keyA->GetSubsetCount(), 2u);
    ASSERT_TRUE(slugs.shellMesh && shells.shellMesh);
    EXPECT_STREQ(slugs.shellMesh->GetBaseName(), "um.msh");
    EXPECT_STREQ(shells.shellMesh->GetBaseName(), "ka.msh");
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(shells.shellMesh->GetVertexBuffer()->GetDesc(&desc), D3D_OK);
    // Unlike the keys, the shell's buffer lacks the software-processing flag, because it is drawn
    // after software processing has been switched off.
    EXPECT_EQ(desc.Usage, (DWORD)D3DUSAGE_WRITEONLY);

    // Loading again starts from an empty group.
    ASSERT_EQ(jellies.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    // The mesh count stays at 10 after this second load, so the keys are found in the cache and
    // not added again, while the jelly added just before is gone.
    ASSERT_EQ(LoadInto(&jellies, data), 1);
    EXPECT_EQ(jellies.GetCount(), 0);
    EXPECT_EQ(meshes.GetCount(), 10u);
}

TEST_F(InvertLoad, OnlyTheAnemoneNeedsTheShader) {
    // With 0 allowed, the first shader creation already fails. This must be set before any load,
    // since the groups share one shader.
    device->failShaderAfter = 0;
    const std::string data = InvertDataFolder();
    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
    EXPECT_EQ(LoadInto(&anemones, data), 0);
    EXPECT_EQ(LoadInto(&jellies, data), 1);
    EXPECT_EQ(LoadInto(&slugs, data), 1);
    EXPECT_EQ(LoadInto(&shells, data), 1);
    // The pointer itself is still valid after the failure and leads to a handle of 0, so code may
    // read through it without a null test.
    EXPECT_EQ(*jellies.shader, 0u);
    // Drawing without a shader is harmless.
    ASSERT_EQ(jellies.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    jellies.DrawAll(device);
}

TEST_F(InvertLoad, MissingMeshesFailTheLoad) {
    // The fish folder exists but holds nothing, so the loads fail on the files and not on the
    // folder.
    TempFolder emptyFolder("invert");
    emptyFolder.Folder("fish");
    const std::string empty = emptyFolder.Path();
    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
    EXPECT_EQ(LoadInto(&anemones, empty), 0);
    EXPECT_EQ(LoadInto(&jellies, empty), 0);
    EXPECT_EQ(LoadInto(&slugs, empty), 0);
    EXPECT_EQ(LoadInto(&shells, empty), 0);
    // A mesh that could not be read leaves no entry in the cache.
    EXPECT_EQ(meshes.GetCount(), 0u);

    // The top shell tries all three of its meshes before it fails.
    TempFolder partialFolder("invert");
    partialFolder.Folder("fish");
    const std::string partial = partialFolder.Path();
    for (const char* name : {"ka01.msh", "ka00.msh", "um00.msh"})
        ASSERT_TRUE(CopyFile(InvertDataFolder() + "fish/" + name, partial + "fish/" + name));
    // Both keys are present and ka.msh is not. The load fails, yet the two keys it did read stay
    // in the cache, which gives the count of 2.
    EXPECT_EQ(LoadInto(&shells, partial), 0);
    EXPECT_EQ(meshes.GetCount(), 2u);
    // The slugs find um00.msh only. It joins the two meshes left by the top shells, so the count
    // rises to 3 even though this load fails too.
    EXPECT_EQ(LoadInto(&slugs, partial), 0);
    EXPECT_EQ(meshes.GetCount(), 3u);

    // A data folder too long for a path fails cleanly.
    EXPECT_EQ(LoadInto(&jellies, std::string(300, 'a')), 0);
    // Here the folder is good and the mesh cache is null, which must also end in 0.
    EXPECT_EQ(jellies.Load(device, InvertDataFolder().c_str(), nullptr, &textures, nullptr, &shaders), 0);

    // Nothing loaded: drawing does nothing.
    ASSERT_EQ(jellies.AddAt(0.0f, 0.1f, 0.0f, nullptr), 1);
    // Adding a creature works without meshes. The records are cleared afterwards so that the log
    // can hold nothing but what DrawAll does.
    device->ClearRecords();
    jellies.DrawAll(device);
    EXPECT_TRUE(device->log.empty());
}

// ---------------------------------------------------------------------------

class InvertDraw : public InvertLoad {
protected:
    // Every group gets two creatures and 30 frames, so that the morph weights differ from 0 when
    // they are compared. A slug that starts at phase 0, for example, has reached 0.7 x sin(30
    // degrees) = 0.35.
    void SetUp() override {
        const std::string data = InvertDataFolder();
        ASSERT_EQ(LoadInto(&anemones, data), 1);
        ASSERT_EQ(LoadInto(&jellies, data), 1);
        ASSERT_EQ(LoadInto(&slugs, data), 1);
        ASSERT_EQ(LoadInto(&shells, data), 1);
        SeedRandom(5);
        for (CInvertebrateSpecies* g : {(CInvertebrateSpecies*)&anemones, (CInvertebrateSpecies*)&jellies,
                                        (CInvertebrateSpecies*)&slugs, (CInvertebrateSpecies*)&shells}) {
            for (int i = 0; i < 2; ++i) ASSERT_EQ(g->AddRandom(nullptr), 1);
            for (int f = 0; f < 30; ++f) g->UpdateAll(0);
        }
        // Loading also talks to the device. Clearing here makes the first log entry the first call
        // of DrawAll, which ExpectSoftwareProcessingAround relies on.
        device->ClearRecords();
    }

    // The lines from the first software-processing switch to its end.
    void ExpectSoftwareProcessingAround(int* end) {
        // The switch has to come before the streams are used, since the keys' buffers were created
        // for software processing. A failed ASSERT here leaves only this helper; the calling test
        // goes on with whatever end holds.
        ASSERT_EQ(device->log.front(), State(D3DRS_SOFTWAREVERTEXPROCESSING, TRUE));
        *end = device->Find(State(D3DRS_SOFTWAREVERTEXPROCESSING, FALSE));
        ASSERT_GT(*end, 0);
    }

    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
};

TEST_F(InvertDraw, AnemoneDrawsItsColumnOpaqueAndItsTentaclesBlended) {
    anemones.DrawAll(device);
    int end = 0;
    ExpectSoftwareProcessingAround(&end);
    EXPECT_EQ(device->log[1], "SetVertexShader " + std::to_string(*anemones.shader));
    // Key B is bound once, with a stride of 32 bytes, and serves both anemones.
    EXPECT_EQ(device->Count("SetStreamSource 1 buffer 32"), 1);
    EXPECT_EQ(device->Count("SetStreamSource 1 null"), 0);  // stream 1 stays bound
    ASSERT_EQ(Weights(*device).size(), 2u);
    // Marks the current place in the log. Each search starts from it, so the second anemone's
    // states can't be mistaken for the first one's.
    int at = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(Weights(*device)[i], static_cast<CInvertebrate*>(anemones.GetCreature(i))->morphWeight);
        at = device->Find("SetVertexShaderConstant 2 1", at);
        ASSERT_GE(at, 0);
        const std::string opaque[] = {State(D3DRS_ALPHABLENDENABLE, FALSE), State(D3DRS_ALPHAREF, 0),
                                      State(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL)};
        // The opaque states must follow directly on the weight. The previous anemone left blending
        // on, so without them the next column would be drawn blended.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(device->log[at + 1 + k], opaque[k]);
        int first = device->Find("DrawIndexedPrimitive", at);
        int blended = device->Find(State(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL), at);
        // The column's draw has to be in the log before the blend states are set, otherwise it
        // would be drawn with them.
        ASSERT_GT(blended, first);
        EXPECT_EQ(device->log[blended + 1], State(D3DRS_ALPHAREF, 7));
        EXPECT_EQ(device->log[blended + 2], State(D3DRS_ALPHABLENDENABLE, TRUE));
        int second = device->Find("DrawIndexedPrimitive", blended);
        ASSERT_GT(second, blended);
        EXPECT_LT(second, end);
        at = second;
    }
    EXPECT_EQ(device->Count("DrawIndexedPrimitive"), 4);
    // Nothing follows the switch back to hardware processing, because an anemone has no separate
    // shell to draw.
    EXPECT_EQ(end, (int)device->log.size() - 1);
}

TEST_F(InvertDraw, JellyDrawsOneSubsetEachAndUnbindsKeyB) {
    jellies.DrawAll(device);
    int end = 0;
    ExpectSoftwareProcessingAround(&end);
    EXPECT_EQ(device->Count("DrawIndexedPrimitive"), 2);
    // Key B is unbound as the last step before software processing ends, so later drawing does not
    // find it on stream 1.
    EXPECT_EQ(device->log[end - 1], "SetStreamSource 1 null 0");
    EXPECT_EQ(device->Count("SetRenderState " + std::to_string((int)D3DRS_ALPHAFUNC)), 0);
    ASSERT_EQ(Weights(*device).size(), 2u);
    EXPECT_FLOAT_EQ(Weights(*device)[1], static_cast<CInvertebrate*>(jellies.GetCreature(1))->morphWeight);
}

TEST_F(InvertDraw, SlugAndShellDrawTheirShellWithTheFixedPipelineAfterTheBody) {
    struct Case {
        CInvertebrateSpecies* group;
        CMshMesh* shell;
    } cases[] = {{&slugs, slugs.shellMesh}, {&shells, shells.shellMesh}};
    for (const Case& c : cases) {
        // Each group starts with an empty log, because the helper looks at the first entry and the
        // counts below are per group.
        device->ClearRecords();
        c.group->DrawAll(device);
        int end = 0;
        ExpectSoftwareProcessingAround(&end);
        // These two lines pin the order weight, body, weight: the first draw lies between the
        // first and the second write of c2, so a body is never drawn with its neighbour's weight.
        EXPECT_GT(device->Find("DrawIndexedPrimitive"), device->Find("SetVertexShaderConstant 2 1"));
        EXPECT_LT(device->Find("DrawIndexedPrimitive"), device->Find("SetVertexShaderConstant 2 1", device->Find("SetVertexShaderConstant 2 1") + 1));
        EXPECT_EQ(device->Count("SetStreamSource 1 null"), 0);
        // After the bodies: the shell's own vertex format and its world matrices.
        EXPECT_EQ(device->log[end + 1], "SetVertexShader " + std::to_string(c.shell->GetHeader().fvf));
        ASSERT_EQ(device->Transforms(D3DTS_WORLD).size(), 2u);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(device->Transforms(D3DTS_WORLD)[i], *c.group->GetCreature(i)->GetWorldMatrix());
        // Each body is a single draw, while a shell takes one per subset. Two creatures with a
        // shell of one subset would give 2 + 2 = 4.
        int bodies = 2, shellDraws = 2 * (int)c.shell->GetSubsetCount();
        EXPECT_EQ(device->Count("DrawIndexedPrimitive"), bodies + shellDraws);
        // No world transform is set while the bodies are drawn; the first one belongs to a shell.
        EXPECT_GT(device->Find("SetTransform " + std::to_string((int)D3DTS_WORLD)), end);
    }
}

TEST_F(InvertDraw, EmptyGroupsAndKeysWithoutSoftwareProcessingSetNothingExtra) {
    CMoonJellySpecies empty;
    ASSERT_EQ(LoadInto(&empty, InvertDataFolder()), 1);
    device->ClearRecords();
    empty.DrawAll(device);
    EXPECT_TRUE(device->log.empty());
    // Overwrites the usage noted at load time, which is what DrawAll goes by. Without the software
    // flag it must leave the processing state alone and still draw both jellies.
    jellies.keyUsage = D3DUSAGE_WRITEONLY;
    jellies.DrawAll(device);
    EXPECT_EQ(device->Count("SetRenderState " + std::to_string((int)D3DRS_SOFTWAREVERTEXPROCESSING)), 0);
    EXPECT_EQ(device->Count("DrawIndexedPrimitive"), 2);
}

}  // namespace

namespace {

using namespace invert_test;

// The weight is the amplitude times the sine of the phase, so half a period gives the full
// amplitude and a sixth gives half of it. For the jellies, frame 30 is 30 degrees and 0.8 x 0.5 =
// 0.4. The top shell counts in half-degrees and needs 60 frames for the same angle.
TEST(InvertMorph, EveryGroupBlendsItsKeysWithItsOwnPeriodAndDepth) {
    struct Case {
        CInvertebrateSpecies* group;
        int period;       // frames from closed to closed
        float amplitude;  // largest weight
    };
    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
    Case cases[] = {{&anemones, 180, 0.8f}, {&jellies, 180, 0.8f}, {&slugs, 180, 0.7f}, {&shells, 360, 0.8f}};
    SeedRandom(7);
    for (Case& c : cases) {
        ASSERT_EQ(c.group->AddRandom(nullptr), 1);
        CInvertebrate* one = At(*c.group, 0);
        // Fixes the start, as a new jelly gets a random phase.
        one->phase = 0;
        float largest = 0.0f;
        // Two periods take the counter through a full turn, so its wrap is met as well as the
        // largest weight.
        for (int frame = 1; frame <= 2 * c.period; ++frame) {
            c.group->UpdateAll(0);
            float t = one->morphWeight;
            largest = std::fmax(largest, t);
            ASSERT_LE(t, c.amplitude + 1e-6f) << c.group->GetSpeciesId();
            if (frame == c.period / 2) {
                EXPECT_NEAR(t, c.amplitude, 1e-4f) << c.group->GetSpeciesId();
            }
            if (frame == c.period) {
                EXPECT_NEAR(t, 0.0f, 1e-4f) << c.group->GetSpeciesId();
            }
            if (frame == c.period / 6) {
                EXPECT_NEAR(t, c.amplitude * 0.5f, 1e-4f) << c.group->GetSpeciesId();
            }
        }
        EXPECT_NEAR(largest, c.amplitude, 1e-4f);
        // The counter wraps: 360 degrees, or 720 half-degrees for the shell.
        EXPECT_EQ(one->phase, (2 * c.period) % (c.period == 360 ? 720 : 360));
    }
}

TEST(InvertMorph, GroupsCarryTheirSpeciesSizeAndBox) {
    CAnemoneSpecies a;
    CMoonJellySpecies j;
    CSeaSlugSpecies s;
    CTopShellSpecies t;
    EXPECT_EQ(a.GetSpeciesId(), Anemone);
    EXPECT_EQ(j.GetSpeciesId(), MoonJelly);
    EXPECT_EQ(s.GetSpeciesId(), SeaSlug);
    EXPECT_EQ(t.GetSpeciesId(), TopShell);
    EXPECT_FLOAT_EQ(a.sizeMinimum, 0.3f);
    EXPECT_FLOAT_EQ(j.sizeMaximum, 0.099f);
    EXPECT_FLOAT_EQ(s.sizeMinimum, 0.099f);
    EXPECT_FLOAT_EQ(t.sizeMinimum, 0.0495f);
    // The order is that of the group's members: x minimum, x maximum, y maximum, y minimum, z
    // maximum, z minimum. For y and z the maximum comes first.
    float jellyBox[6] = {-0.6f, 0.6f, 0.4f, -0.15f, 0.4f, -0.55f};
    float slugBox[6] = {-0.6f, 0.6f, -0.2f, -0.375f, 0.0f, -0.58f};
    // The loop reads six floats from xMinimum on, so the box members must stay adjacent and in
    // this order. Moving one in the class calls for the same change here.
    const float* jb = &j.xMinimum;
    const float* sb = &s.xMinimum;
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(jb[i], jellyBox[i]) << i;
        EXPECT_FLOAT_EQ(sb[i], slugBox[i]) << i;
    }
}

}  // namespace
