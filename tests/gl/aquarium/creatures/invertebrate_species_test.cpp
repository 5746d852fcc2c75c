// The four invertebrate groups drawn on the offscreen device with the sample
// data, seen through the tank camera with the states of the tank's passes:
// each shows pixels where its individuals are, the picture changes with the
// morph weight, no GL error is raised, and after a simulated device loss with
// the managers' release and restore the same picture comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aquarium/creatures/invertebrate_species.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "media/vertex_shader_manager.h"
#include "platform/d3dx8.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "tests/support/gl_fixture.h"

namespace {

// The size is 4:3 to match the aspect ratio written out in SetUp. The pixel radii and minimum
// counts in the tests also assume this size, so they have to change together.
constexpr int kWidth = 320, kHeight = 240;
// Deliberately not black: each colour channel is above zero, so the moon jelly check can notice a
// pixel that became darker than the background.
constexpr DWORD kClear = 0xFF102030;

std::string DataFolder() {
    // The emptiness test has to come first, because back() on an empty string is undefined.
    std::string folder = KAIROMI_DATA_DIR;
    if (folder.empty() || folder.back() != '/') folder += "/";
    return folder;
}

// Sums the absolute differences of the three colour bytes and ignores alpha, giving 0 to 765. The
// callers count a pixel as changed above 24, so 0xFF182838 against 0xFF102030 gives 8 + 8 + 8 = 24
// and still counts as unchanged.
int Difference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) d += std::abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF));
    return d;
}

// The fixture owns the device, the three managers and the groups that load through them. Draw
// leaves its result in pixels, which the counting helpers read, so they describe the latest Draw
// only.
class InvertGlDraw : public ::testing::Test {
protected:
    void SetUp() override {
        device = PlatformCreateTestDevice(kWidth, kHeight, &window);
        ASSERT_NE(device, nullptr);
        textures.SetFolder((DataFolder() + "fish\\").c_str());
        ASSERT_EQ(textures.AddPack(device, "fish.dat", 1), 1);
        // The tank camera.
        D3DXVECTOR3 eye(0.0f, 0.005f, -1.89f), at(0.0f, 0.005f, 0.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // A vertical field of 30 degrees seen from 1.89 away shows about 1.01 world units over 240
        // rows, or roughly 237 pixels per unit at the look-at point.
        D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 6.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    }
    void TearDown() override {
        // The groups go first, while the managers they loaded from are still filled; the managers
        // follow while the device exists, and the device goes before its window.
        groups.clear();
        shaders.FreeAll(device);
        textures.FreeAll();
        meshes.FreeAll();
        // TearDown also runs when an assertion in SetUp failed, so the device may be null here.
        if (device) device->Release();
        PlatformDestroyTestWindow(window);
    }

    int Load(CInvertebrateSpecies* group) {
        return group->Load(device, DataFolder().c_str(), nullptr, &textures, &meshes, &shaders);
    }

    // The tank's invertebrate passes: the jelly additive without z writes,
    // the others blended with lighting off.
    void Draw(CInvertebrateSpecies* group) {
        // Transforms and states are set again on every call, so a picture does not depend on what
        // the previous group left behind or on the device reset in between.
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        // Pixels with alpha below 7 are rejected outright, so nearly transparent texels leave
        // neither colour nor depth.
        device->SetRenderState(D3DRS_ALPHAREF, 7);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Overrides the blending set just above. Adding source to target can never darken a pixel,
        // and without depth writes the overlapping parts of a jelly add up instead of hiding each
        // other.
        if (group->GetSpeciesId() == MoonJelly) {
            device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        device->BeginScene();
        group->DrawAll(device);
        device->EndScene();
        std::string errors;
        EXPECT_TRUE(PlatformGlErrorFree(&errors)) << errors;
        // Starts at 1 so that a query that leaves it untouched cannot pass for FALSE. DrawAll has
        // to hand the device back with software vertex processing off.
        DWORD software = 1;
        device->GetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, &software);
        EXPECT_EQ(software, (DWORD)FALSE);
        int w = 0, h = 0;
        pixels.clear();
        // A failed ASSERT returns from Draw only; the calling test carries on.
        ASSERT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // Pixels unlike the clear colour within `radius` pixels of where the
    // point lands on screen; those pixels are marked in `seen`.
    int ChangedNear(const D3DXVECTOR3& p, int radius, std::vector<char>* seen) {
        D3DXMATRIX vp;
        // View comes before projection because D3DX transforms row vectors. D3DXVec3TransformCoord
        // also divides by w, so ndc is already in the -1 to 1 range.
        D3DXMatrixMultiply(&vp, &view, &projection);
        D3DXVECTOR3 ndc;
        D3DXVec3TransformCoord(&ndc, &p, &vp);
        // Maps ndc to pixels with y flipped, as rows count downward: (0, 0) gives (160, 120), and
        // y = 0.5 gives row 60.
        int cx = (int)((ndc.x + 1.0f) * 0.5f * kWidth), cy = (int)((1.0f - ndc.y) * 0.5f * kHeight);
        int n = 0;
        // The area is a square, not a circle: radius 16 covers 33 by 33 pixels and radius 60
        // covers 121 by 121.
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                // An individual near the edge is counted by its visible part only.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                // The whole square is marked in seen, changed or not, so the caller can look for
                // stray pixels in the rest of the frame.
                size_t i = (size_t)y * kWidth + x;
                (*seen)[i] = 1;
                if (Difference(pixels[i], kClear) > 24) ++n;
            }
        return n;
    }

    // Each pixel counts once here, whereas the counts from ChangedNear can overlap when
    // individuals stand close together.
    int ChangedAnywhere() {
        int n = 0;
        for (uint32_t p : pixels) n += Difference(p, kClear) > 24 ? 1 : 0;
        return n;
    }

    void ReleaseAndRestore() {
        ASSERT_NO_FATAL_FAILURE(GlLoseDevice(device));
        // The device holds references to whatever is bound, and Direct3D 8 refuses a reset while
        // default-pool resources are alive, so everything is unbound before the managers release
        // their objects.
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0);
        device->SetStreamSource(1, nullptr, 0);
        device->SetIndices(nullptr, 0);
        textures.ReleaseDeviceTextures();
        meshes.ReleaseDeviceObjects();
        shaders.DeleteAll(device);
        ASSERT_NO_FATAL_FAILURE(GlResetDevice(device, window, kWidth, kHeight));
        // Textures come back first because the mesh reload is given the texture manager.
        EXPECT_EQ(textures.RestoreDeviceTextures(device), 1);
        EXPECT_EQ(meshes.ReloadAll(device, &textures), 1);
        EXPECT_EQ(shaders.RecreateAll(device), 1);
    }

    HWND window = nullptr;
    IDirect3DDevice8* device = nullptr;
    CTextureManager textures;
    CMeshCache meshes;
    CVertexShaderManager shaders;
    D3DXMATRIX view, projection;
    std::vector<uint32_t> pixels;
    // Declared after the managers, so the groups would also be destroyed before them.
    std::vector<std::unique_ptr<CInvertebrateSpecies>> groups;
};

TEST_F(InvertGlDraw, EveryGroupDrawsWhereItsIndividualsAreAndSurvivesADeviceLoss) {
    // The order must match the minimum array below, which is indexed by the same g: 1000 for the
    // anemones, 60 for the jellies, 20 for the slugs and 80 for the shells.
    groups.emplace_back(new CAnemoneSpecies);
    groups.emplace_back(new CMoonJellySpecies);
    groups.emplace_back(new CSeaSlugSpecies);
    groups.emplace_back(new CTopShellSpecies);
    // Smallest expected count of changed pixels around one individual.
    const int minimum[4] = {1000, 60, 20, 80};
    for (int g = 0; g < 4; ++g) {
        CInvertebrateSpecies* group = groups[g].get();
        SCOPED_TRACE(group->GetSpeciesId());
        ASSERT_EQ(Load(group), 1);
        // A fixed seed makes the random placement repeatable, so the pixel thresholds meet the
        // same picture on each run.
        SeedRandom(1234);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(group->AddRandom(nullptr), 1);
        for (int f = 0; f < 45; ++f) {
            group->UpdateAll(0);
            group->KeepInBounds();
        }
        // The separation of slugs and shells may have moved them: centres again.
        for (int i = 0; i < 3; ++i) group->GetCreature(i)->UpdateCentre();

        Draw(group);
        int total = ChangedAnywhere();
        std::vector<char> seen(pixels.size(), 0);
        for (int i = 0; i < 3; ++i) {
            D3DXVECTOR3 c;
            group->GetCreature(i)->GetCentre(&c);
            // Anemones get the wider radius of 60 pixels; the other three groups have to fit
            // within 16.
            int n = ChangedNear(c, group->GetSpeciesId() == Anemone ? 60 : 16, &seen);
            EXPECT_GE(n, minimum[g]) << "individual " << i;
        }
        int elsewhere = 0;
        // Adds one for each changed pixel that lies outside all three squares.
        for (size_t i = 0; i < pixels.size(); ++i) elsewhere += !seen[i] && Difference(pixels[i], kClear) > 24;
        EXPECT_EQ(elsewhere, 0) << "drawn only where the individuals are";
        if (group->GetSpeciesId() == MoonJelly) {
            // Added light: nothing is darker than the water behind it.
            for (uint32_t p : pixels)
                for (int shift = 0; shift < 24; shift += 8)
                    ASSERT_GE((p >> shift) & 0xFF, (kClear >> shift) & 0xFF);
        }

        ReleaseAndRestore();
        Draw(group);
        // Nothing is updated between the two draws, so the restored picture should match. The
        // slack is 5 percent plus 3 pixels: a total of 3000 allows a difference of 153.
        EXPECT_NEAR(ChangedAnywhere(), total, total / 20 + 3);
        // Frees the group but keeps its empty slot, so the later indices still line up.
        groups[g].reset();
    }
}

TEST_F(InvertGlDraw, ThePictureFollowsTheMorphWeight) {
    groups.emplace_back(new CAnemoneSpecies);
    groups.emplace_back(new CMoonJellySpecies);
    groups.emplace_back(new CSeaSlugSpecies);
    groups.emplace_back(new CTopShellSpecies);
    for (auto& owned : groups) {
        CInvertebrateSpecies* group = owned.get();
        SCOPED_TRACE(group->GetSpeciesId());
        ASSERT_EQ(Load(group), 1);
        SeedRandom(99);
        ASSERT_EQ(group->AddRandom(nullptr), 1);
        group->UpdateAll(0);
        // The cast is unchecked and relies on these groups holding CInvertebrate objects; it is
        // needed to reach centre and morphWeight.
        CInvertebrate* one = static_cast<CInvertebrate*>(group->GetCreature(0));
        // A close look from the front and a little above.
        D3DXVECTOR3 at = one->centre, eye = one->centre + D3DXVECTOR3(0.0f, 0.12f, -0.3f), up(0.0f, 1.0f, 0.0f);
        // Replaces the tank camera in the shared view matrix, aimed anew at each group's one
        // creature.
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // Set after UpdateAll, with no update between the draws, so the weight is the only thing
        // that differs between the pictures.
        one->morphWeight = 0.0f;
        Draw(group);
        std::vector<uint32_t> closed = pixels;
        one->morphWeight = 0.7f;
        Draw(group);
        int differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i) differing += Difference(pixels[i], closed[i]) > 24 ? 1 : 0;
        EXPECT_GT(differing, 150) << "key B shows";
        // The same weight gives the same picture.
        one->morphWeight = 0.0f;
        Draw(group);
        // Exact equality shows that the earlier difference came from the weight and not from state
        // carried over from one draw to the next.
        EXPECT_EQ(pixels, closed);
    }
}

}  // namespace
