/*
 * Loads, steps and draws the aquarium and carries changes between the tank record m_tank and the
 * live objects. Init must succeed before Update and Render; Update moves the creatures, refreshes
 * the view and sorts the fish, and Render draws them in that order. StepSimulation runs the
 * keyboard camera, care models and StepFish only when active, but steps the HUD on every call.
 * RebuildFish, RebuildRocks and ApplySetup bring the record into the scene; StoreFishInRecord
 * writes fish back. Calls made through m_tankScene reach the scene registered there. RestoreDevice
 * refills buffers and device state after a reset.
 */
#include "aquarium/tank_scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/records.h"
#include "aquarium/species_tables.h"
#include "device/frame_clock.h"
#include "device/keyboard_state.h"
#include "device/render_device.h"
#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/vertex_shader_manager.h"
#include "platform/d3dx8.h"
#include "platform/win32.h"

const D3DXVECTOR3 g_tankFeedingPoint(0.0f, 3.0f, 0.0f);
const D3DXVECTOR3 g_tankCameraHome(0.0f, 0.005f, -1.89f);

namespace {

const float kDegree = 0.0174532924f;
const float kPi = 3.14159265f;

// The three packs of the tank texture manager, in the order they are added:
// a name found in a later pack wins.
const char* const kTankPacks[3][2] = {
    {"fish\\", "fish.dat"},
    {"aqua\\", "aqua.dat"},
    {"rock\\", "rock.dat"},
};

D3DCOLORVALUE Color(float r, float g, float b, float a) {
    D3DCOLORVALUE c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    return c;
}

void SetState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state, DWORD value) { device->SetRenderState(state, value); }

// The scene in the application's tank-scene field, so that calls reach the
// scene registered there; `fallback` when the field is unset.
CScene* SceneInSlot(CScene** slot, CScene* fallback) { return (slot && *slot) ? *slot : fallback; }

// The source blend, then the destination blend.
void SetBlend(IDirect3DDevice8* device, DWORD source, DWORD destination) {
    SetState(device, D3DRS_SRCBLEND, source);
    SetState(device, D3DRS_DESTBLEND, destination);
}

// A directional light of the given colours along `direction`.
void SetDirectionalLight(D3DLIGHT8* light, const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& specular,
                         const D3DCOLORVALUE& ambient, const D3DXVECTOR3& direction, float range) {
    // Clears the position, falloff and cone fields, which a directional light does not use.
    // Direct3D ignores its range too, so the 1000 and the 0 that Init passes make no difference to
    // the lighting.
    std::memset(light, 0, sizeof(*light));
    light->Type = D3DLIGHT_DIRECTIONAL;
    light->Diffuse = diffuse;
    light->Specular = specular;
    light->Ambient = ambient;
    light->Direction.x = direction.x;
    light->Direction.y = direction.y;
    light->Direction.z = direction.z;
    light->Range = range;
}

// Data folder + "rock\<prefix>0<n>.x" built into the hull; 0 when the path
// is too long or the hull cannot be built.
int BuildRockHull(CCollisionMesh* hull, IDirect3DDevice8* device, const char* dataFolder, const char* prefix, int n) {
    char path[300];
    const int k = std::snprintf(path, sizeof(path), "%srock\\%s0%d.x", dataFolder, prefix, n);
    // snprintf returns the length the whole path needs, so a cut path is caught as well. The limit
    // counts the closing zero: 259 characters pass, 260 do not.
    if (k < 0 || (size_t)k >= 260) return 0;
    return hull->Build(device, path);
}

// visit(kind, world) for every placed rock of a known kind, in slot order.
template <typename Visit>
void ForEachPlacedRock(CRockSet* rocks, Visit visit) {
    for (int slot = 0; slot < kRockNodeCount; ++slot) {
        CRockNode* node = rocks->GetPlaced(slot);
        if (!node) continue;
        const int kind = node->GetKind();
        // The visitors use the kind as an index into the hull arrays, so a value outside them has
        // to be dropped here.
        if (kind < 0 || kind >= kRockModelCount) continue;
        visit(kind, node->GetWorldMatrix());
    }
}

}  // namespace

CTankScene::CTankScene()
    : m_turning(0),
      m_yawPosition(0),
      m_pitchPosition(0),
      m_turnIncrement(0.0f),
      m_stepAngle(0.0f),
      m_turned(0.0f),
      m_turnSign(1.0f),
      m_stepAxis(0.0f, 1.0f, 0.0f),
      m_fishBodies(nullptr),
      m_meshes(nullptr),
      m_shaders(nullptr),
      m_invertebrates(nullptr),
      m_selectedRock(-1),
      m_groundMesh(nullptr),
      m_status(-1),
      m_hudInteractive(0),
      m_hudSheet(nullptr),
      m_noTexture(nullptr),
      m_mouseX(0.0f),
      m_mouseY(0.0f),
      m_rightDrag(0),
      m_leftDrag(0) {
    std::memset(m_dataFolder, 0, sizeof(m_dataFolder));
    // The table holds addresses of members, so its entries stay valid as long as the scene does.
    // The per-species loops reach the groups through it, by species number.
    m_speciesTable[TigerAngel] = &m_tigerAngels;
    m_speciesTable[SmithButterfly] = &m_smithButterflies;
    m_speciesTable[BlueAngel] = &m_blueAngels;
    m_speciesTable[EmperorAngel] = &m_emperorAngels;
    m_speciesTable[Clownfish] = &m_clownfish;
    m_speciesTable[GreenPuffer] = &m_greenPuffers;
    m_speciesTable[RainbowAngel] = &m_rainbowAngels;
    m_speciesTable[Anemone] = &m_anemones;
    m_speciesTable[MoonJelly] = &m_moonJellies;
    m_speciesTable[SeaSlug] = &m_seaSlugs;
    m_speciesTable[TopShell] = &m_topShells;
    // A window into the same table: [0] anemone, [1] moon jelly, [2] sea slug, [3] top shell. This
    // holds only while those four species numbers stay consecutive and in that order.
    m_invertebrates = &m_speciesTable[Anemone];
    // Points at the null m_noTexture until InitHud finds a sheet, so the HUD can read through it
    // before then.
    m_hudSheet = &m_noTexture;
    std::memset(&m_creatureLight, 0, sizeof(m_creatureLight));
    std::memset(&m_tankLight, 0, sizeof(m_tankLight));
}

// The members go in reverse order of construction; the species groups free
// their individuals.
CTankScene::~CTankScene() {}

IDirect3DDevice8* CTankScene::GetD3DDevice() const { return m_device ? m_device->GetDevice() : nullptr; }

// Returns 0 at the first step that fails, without undoing the earlier ones. The HUD is not built
// here; that takes a call to InitHud, such as the one in RestoreDevice.
int CTankScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;

    m_status = -1;
    m_leftDrag = 0;
    m_rightDrag = 0;
    m_turning = 0;
    m_turnIncrement = 0.0f;
    m_yawPosition = 0;
    m_pitchPosition = 0;
    m_meshes = context->meshCacheB;
    m_fishBodies = context->fishBodies;
    m_shaders = context->shaders;
    std::memcpy(m_dataFolder, context->dataFolder, sizeof(m_dataFolder));
    // The copy takes a fixed number of bytes whatever the string's length, so the last byte is
    // forced to zero to guarantee an end.
    m_dataFolder[sizeof(m_dataFolder) - 1] = 0;

    IDirect3DDevice8* device = GetD3DDevice();
    if (!device || !m_tankTextures || !m_meshes || !m_fishBodies || !m_shaders || !m_vertexBuffers1) return 0;
    const float w = m_screenWidth;
    const float h = m_screenHeight;

    m_tankTextures->SetFolder(m_dataFolder);
    for (int i = 0; i < 3; ++i) {
        char folder[260];
        if (!JoinDataFolder(folder, m_dataFolder, kTankPacks[i][0])) return 0;
        // AddPack is given a bare file name, so the manager's folder has to be switched before
        // each pack.
        m_tankTextures->SetFolder(folder);
        if (!m_tankTextures->AddPack(device, kTankPacks[i][1], 1)) return 0;
    }

    ResetCamera();

    if (!m_tankModel.Load(device, m_dataFolder, m_meshes, m_tankTextures)) return 0;
    // Points into m_tankModel, so it needs no release of its own. Update skips the
    // ground-following step while it is null.
    m_groundMesh = m_tankModel.GetGroundMesh();

    if (!m_background.Load(device, m_dataFolder, w, h, m_tankTextures, m_vertexBuffers1, m_tank->background))
        return 0;
    // Aeration 1 activates these sprites and the air-stone bubbles, 2 the outlet bubbles, and
    // other values neither. ApplySetup applies the same rule to a running scene.
    if (!m_bubbleSprites.Load(device, m_dataFolder, m_tankTextures, m_vertexBuffers1, m_tank->aeration == 1))
        return 0;
    if (!m_airStoneBubbles.Load(device, m_dataFolder, m_tankTextures, m_vertexBuffers1, m_tank->aeration == 1))
        return 0;
    if (!m_outletBubbles.Load(device, m_dataFolder, m_tankTextures, m_vertexBuffers1, m_tank->aeration == 2))
        return 0;
    if (!m_food.Load(device, m_dataFolder, m_tankTextures, m_vertexBuffers1)) return 0;
    if (!m_causticGround.Load(device, m_dataFolder, m_meshes, m_tankTextures, m_vertexBuffers1, w, h)) return 0;
    if (!m_lightOverlay.Load(device, m_vertexBuffers1, w, h, m_tank->light, 0xff000070)) return 0;
    if (!m_murkOverlay.Load(device, m_vertexBuffers1, w, h, m_tank->cloudiness)) return 0;
    if (!m_algaeOverlay.Load(device, m_dataFolder, m_tankTextures, m_vertexBuffers1, m_tank->algae)) return 0;

    m_selectedRock = -1;
    if (!m_rockSet.Load(device, m_dataFolder, m_meshes, m_tankTextures)) return 0;
    // The hulls must exist before RebuildFish at the end of Init, because that call tests the
    // creatures against the placement hulls.
    if (!LoadHulls(device)) return 0;

    m_invertebrates = &m_speciesTable[Anemone];

    const DWORD now = GetFrameTime();
    for (int s = 0; s < kSpeciesCount; ++s) {
        if (!m_speciesTable[s]->Load(device, m_dataFolder, m_fishBodies, m_tankTextures, m_meshes, m_shaders))
            return 0;
        m_speciesTable[s]->SetTimeStamp(now);
    }
    m_drawOrder.Bind(m_speciesTable);

    // Creature light: a soft key light from above and in front.
    D3DXVECTOR3 direction(0.0f, -1.0f, 1.0f);
    // Scales (0, -1, 1), of length 1.414, to (0, -0.707, 0.707): the light travels down and
    // towards positive z.
    D3DXVec3Normalize(&direction, &direction);
    SetDirectionalLight(&m_creatureLight, Color(0.8f, 0.8f, 0.8f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f),
                        Color(0.5f, 0.5f, 0.5f, 1.0f), direction, 1000.0f);
    // Tank light: the glass and the floor show their own colours.
    SetDirectionalLight(&m_tankLight, Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f),
                        Color(1.0f, 1.0f, 1.0f, 1.0f), D3DXVECTOR3(0.0f, -1.0f, 0.0f), 0.0f);

    // Comes last because it fills the species groups loaded above and tests them against the
    // rocks.
    CScene* self = SceneInSlot(m_tankScene, this);
    self->RebuildFish();
    return 1;
}

int CTankScene::LoadHulls(IDirect3DDevice8* device) {
    // File numbers start at 1 and array entries at 0: n = 1 fills entry 0 of both arrays from
    // "hli01.x" and "ali01.x". The first set pushes creatures out in Update, the second serves
    // TestRockPlacements.
    for (int n = 1; n <= kRockModelCount; ++n) {
        if (!BuildRockHull(&m_pushOutHulls[n - 1], device, m_dataFolder, "hli", n)) return 0;
        if (!BuildRockHull(&m_placementHulls[n - 1], device, m_dataFolder, "ali", n)) return 0;
    }
    return 1;
}

// Frees nothing: the scene's objects are members and last until the destructor.
void CTankScene::Release() {}

void CTankScene::ResetCamera() {
    // Does not stop a running turn. Init clears m_turning beforehand, and UpdateKeyboardCamera
    // calls this only between turns.
    m_camera.Reset();
    m_camera.SetPositionVector(g_tankCameraHome);
    m_camera.UpdateView();
    // Always the 640x480 aspect, whatever the back buffer.
    m_camera.SetProjection(640, 480, kPi / 6.0f);
    // Without a device the projection stays in the camera alone; RestoreDevice sends it again. The
    // two positions below must return to 0 with the view, or the key limits would no longer match
    // it.
    if (IDirect3DDevice8* device = GetD3DDevice()) m_camera.SetProjectionTransform(device);
    m_yawPosition = 0;
    m_pitchPosition = 0;
}

void CTankScene::Update() {
    const DWORD now = GetFrameTime();
    m_tankModel.Update();

    // A pass of its own, finished before any group is updated, so every species meets the anemones
    // as the last step left them.
    for (int s = 0; s < kSpeciesCount; ++s) m_anemones.ApplyProximity(m_speciesTable[s]);
    for (int s = 0; s < kSpeciesCount; ++s) {
        // The order matters: the group still carries its old time stamp during UpdateAll, is then
        // held inside the bounds, and only afterwards takes the new stamp.
        m_speciesTable[s]->UpdateAll(now);
        m_speciesTable[s]->KeepInBounds();
        m_speciesTable[s]->SetTimeStamp(now);
    }
    // Runs after the slugs have moved and uses the world matrix that m_tankModel.Update left at
    // the top of this step.
    if (m_groundMesh) m_seaSlugs.FollowGround(m_groundMesh, m_tankModel.GetWorldMatrix());

    // The anemone and the top shell are not pushed out of the rocks.
    static const int kPushed[9] = {0, 1, 2, 3, 4, 5, 6, MoonJelly, SeaSlug};
    // One hull per kind serves all rocks of that kind, since each node supplies its own world
    // matrix. The nine numbers in kPushed index m_speciesTable.
    ForEachPlacedRock(&m_rockSet, [this](int kind, const D3DXMATRIX* world) {
        for (int i = 0; i < 9; ++i) m_speciesTable[kPushed[i]]->PushOutOfRock(&m_pushOutHulls[kind], world);
    });

    SeparateFish(m_speciesTable);
    for (int s = 0; s < kFishSpeciesCount; ++s) SeparateFishFromJellies(m_speciesTable[s], &m_moonJellies);

    // Every fish but the puffers themselves may provoke a puffer's charge.
    for (int s = 0; s < kFishSpeciesCount; ++s) {
        if (s == GreenPuffer) continue;
        CSpecies* group = m_speciesTable[s];
        for (int i = 0; i < group->GetCount(); ++i) m_greenPuffers.CheckCharge(group->GetCreature(i));
    }

    // The view must be current before the sort at the end of this method; Render later passes the
    // same matrix to the bubbles and the food.
    m_camera.UpdateView();
    if (IDirect3DDevice8* device = GetD3DDevice()) m_camera.SetViewTransform(device);

    m_airStoneBubbles.Update();
    m_outletBubbles.Update();
    m_food.Update();
    m_causticGround.Update();

    // With active 0 this call only steps the HUD; the camera keys, care models and StepFish are
    // left out.
    CScene* self = SceneInSlot(m_tankScene, this);
    self->StepSimulation(now, 0);

    // Sorted last, once the creatures have reached their final places and the view is up to date.
    // Render draws from this order without sorting again.
    m_drawOrder.Sort(*m_camera.GetViewMatrix());
}

// Device states carry over from one pass to the next, and some passes rely on what an earlier one
// set. Before moving, adding or removing a pass, check which states the following ones inherit.
void CTankScene::Render(IDirect3DDevice8* device) {
    if (!device) return;
    const D3DXMATRIX& view = *m_camera.GetViewMatrix();

    // 1. The picture behind the tank.
    SetState(device, D3DRS_ZENABLE, TRUE);
    SetState(device, D3DRS_LIGHTING, FALSE);
    // With ZENABLE off Direct3D neither tests nor writes depth, so the picture and the tank body
    // cannot hide anything drawn later. Pass 8 also needs their pixels to have no depth of their
    // own.
    SetState(device, D3DRS_ZENABLE, FALSE);
    m_background.Draw(device);

    // 2. The tank body, lit by the tank light.
    SetState(device, D3DRS_ZENABLE, FALSE);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    // The body is mirrored in z, which reverses the winding of its triangles, so it needs the
    // opposite culling to the rocks in pass 4.
    SetState(device, D3DRS_CULLMODE, D3DCULL_CW);
    SetState(device, D3DRS_LIGHTING, TRUE);
    // Both scene lights share index 0, so each lit pass must set its own light first. SetLight
    // only replaces the properties; RestoreDevice enables the index.
    device->SetLight(0, &m_tankLight);
    m_tankModel.Draw(device);

    // 3. Caustics added onto the ground.
    SetState(device, D3DRS_LIGHTING, FALSE);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    // Source and target are simply added, so black parts of the caustics leave the ground
    // unchanged.
    SetBlend(device, D3DBLEND_ONE, D3DBLEND_ONE);
    m_causticGround.DrawGround(device);

    // 4. Rocks.
    SetState(device, D3DRS_ZENABLE, TRUE);
    // The rocks are drawn with blending off; these factors are set for pass 5, which only switches
    // blending on.
    SetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    SetState(device, D3DRS_ALPHABLENDENABLE, FALSE);
    SetState(device, D3DRS_CULLMODE, D3DCULL_CCW);
    m_rockSet.Draw(device);

    // 5. The fish, farthest first.
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetState(device, D3DRS_LIGHTING, TRUE);
    device->SetLight(0, &m_creatureLight);
    // Blending mixes each fish with what is already in the target, so a nearer one has to come
    // after those behind it. An entry that GetEntry refuses is skipped.
    for (int i = 0; i < m_drawOrder.GetCount(); ++i) {
        int species = 0, index = 0;
        if (m_drawOrder.GetEntry(i, &species, &index)) m_speciesTable[species]->DrawOne(device, index);
    }

    // 6. Anemone, sea slug, top shell.
    SetState(device, D3DRS_LIGHTING, FALSE);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // Index 1, the moon jellies, is left out here because pass 7 draws them with a different
    // blend.
    m_invertebrates[0]->DrawAll(device);
    m_invertebrates[2]->DrawAll(device);
    m_invertebrates[3]->DrawAll(device);

    // 7. Moon jellies, additive without depth writes (the blend operation
    // stays at its default, ADD).
    SetState(device, D3DRS_ZWRITEENABLE, FALSE);
    // Adding gives the same sum in any order, and without depth writes one jelly cannot hide
    // another, so this group needs no sorting.
    SetBlend(device, D3DBLEND_ONE, D3DBLEND_ONE);
    m_invertebrates[1]->DrawAll(device);

    // 8. Caustics on whatever lies in front of the backdrop.
    SetState(device, D3DRS_ZWRITEENABLE, TRUE);
    SetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    SetState(device, D3DRS_LIGHTING, FALSE);
    SetState(device, D3DRS_ZWRITEENABLE, FALSE);
    // The reversed test passes where the stored depth is nearer than the quad or equal to it. With
    // a quad at 0.95, for instance, a rock pixel at 0.9 takes caustics and a pixel still at 1 does
    // not. Depth writes are off so that the quad does not replace the depths the bubbles and food
    // are tested against.
    SetState(device, D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlend(device, D3DBLEND_ONE, D3DBLEND_ONE);
    m_causticGround.DrawScreenQuad(device);
    // Must be put back at once, or the bubbles and food would show only where something stands in
    // front of them.
    SetState(device, D3DRS_ZFUNC, D3DCMP_LESSEQUAL);

    // 9. Bubbles.
    device->SetLight(0, &m_creatureLight);
    SetState(device, D3DRS_LIGHTING, FALSE);
    SetState(device, D3DRS_ZWRITEENABLE, FALSE);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlend(device, D3DBLEND_ONE, D3DBLEND_ONE);
    m_airStoneBubbles.Draw(device, view);
    m_outletBubbles.Draw(device, view);

    // 10. Food.
    SetState(device, D3DRS_ZWRITEENABLE, TRUE);
    // Depth writes, switched on again for this pass, stay on into the next frame; pass 4 needs
    // them and does not set them itself. The additive blend is the one set for the bubbles.
    m_food.Draw(device, view);

    // 11. Murk.
    SetState(device, D3DRS_ZENABLE, FALSE);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlend(device, D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR);
    m_murkOverlay.Draw(device);

    // 12. The tint while the light is off.
    SetState(device, D3DRS_ZENABLE, TRUE);
    // Only the destination factor changes; the source factor ONE is the one set for pass 11, so
    // the tint is added to the picture.
    SetState(device, D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_lightOverlay.Draw(device);

    // 13. Algae.
    SetState(device, D3DRS_ZENABLE, FALSE);
    SetState(device, D3DRS_LIGHTING, TRUE);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetState(device, D3DRS_ALPHATESTENABLE, TRUE);
    // These factors are also what the frame leaves behind. RenderHud switches blending on but sets
    // no factors, so its half-transparent panel depends on the last ones set.
    SetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    m_algaeOverlay.Draw(device);
}

void CTankScene::OnLButtonUp(float, float, DWORD) {
    m_leftDrag = 0;
    if (m_selectedRock >= 0) m_selectedRock = -1;
    ReleaseCapture();
}

void CTankScene::OnLButtonDown(float x, float y, DWORD) {
    m_mouseX = x;
    m_mouseY = y;
    m_leftDrag = 1;
    // The flag that lets RenderHud draw the board also gates its clicks, so a hidden board takes
    // none.
    if (m_hudInteractive) m_messageBoard.OnClick(x, y, m_sound);
}

void CTankScene::OnRButtonUp(float, float, DWORD) {
    m_rightDrag = 0;
    ReleaseCapture();
}

void CTankScene::OnRButtonDown(float x, float y, DWORD) {
    m_mouseX = x;
    m_mouseY = y;
    m_rightDrag = 1;
}

void CTankScene::OnMouseMove(float x, float y, DWORD) {
    // Nothing selects a rock, so there is nothing to drag.
    m_mouseX = x;
    m_mouseY = y;
}

void CTankScene::RebuildFish() {
    // Counts as they stand before the rebuild: a species added now enters
    // the factors at the next rebuild.
    int present[kSpeciesCount];
    // Taken in one go because SetPopulation below changes the counts. With no clownfish alive, a
    // first one in the record is built in this call while present[Clownfish] is still 0; the next
    // rebuild sees 1.
    for (int s = 0; s < kSpeciesCount; ++s) present[s] = m_speciesTable[s]->GetCount() > 0;
    for (int s = 0; s < kSpeciesCount; ++s) m_speciesTable[s]->SetCompatibility(CompatibilityFactor(s, present));
    for (int s = 0; s < kSpeciesCount; ++s) {
        m_speciesTable[s]->SetPopulation(m_tank->count[s], m_tank->fish[s]);
    }
    // The individuals just built have not met the rocks yet, so the test must follow the last
    // SetPopulation.
    TestRockPlacements();
}

void CTankScene::TestRockPlacements() {
    ForEachPlacedRock(&m_rockSet, [this](int kind, const D3DXMATRIX* world) {
        // Unlike the push-out in Update, this covers every species, the anemone and top shell
        // included, and uses the placement hulls.
        for (int s = 0; s < kSpeciesCount; ++s) m_speciesTable[s]->TestRockPlacement(&m_placementHulls[kind], world);
    });
}

void CTankScene::RebuildRocks() {
    for (int slot = 0; slot < kRockSlotCount; ++slot) m_rockSet.Place(slot, m_tank->rocks[slot]);
    // Runs after all slots are placed, because it walks the rocks now in the set.
    TestRockPlacements();
}

// Applies the record's settings to objects already loaded, without loading anything. The murk and
// algae levels are left alone; StepSimulation sets those.
void CTankScene::ApplySetup(int skipWarmUp) {
    m_lightOverlay.SetShown(!m_tank->light);
    m_background.SetBackground(m_tank->background);
    m_airStoneBubbles.SetActive(m_tank->aeration == 1, skipWarmUp);
    m_bubbleSprites.SetActive(m_tank->aeration == 1);
    m_outletBubbles.SetActive(m_tank->aeration == 2, skipWarmUp);
}

void CTankScene::PerformCareAction(int action) {
    switch (action) {
        case kCareFeed:
            // Only the fish species are fed; the anemone, jellies, slugs and shells are not in
            // this range.
            for (int s = 0; s < kFishSpeciesCount; ++s) m_speciesTable[s]->Feed(g_tankFeedingPoint);
            // Ignored while the pellets of the last feeding still sink.
            m_food.Drop();
            break;
        case kCareChangeWater:
            m_waterModel.StartWaterChange();
            m_messageBoard.Acknowledge(1);
            break;
        case kCareRemoveAlgae:
            m_algaeModel.StartCleaning();
            m_messageBoard.Acknowledge(2);
            break;
        case kCareResetHeater:
            // Takes effect at once, while the water change and the algae cleaning only start here
            // and are left to the care models.
            m_temperatureModel.SetTemperature(m_tank->waterTemperature);
            break;
        default:
            break;
    }
}

// Prepares a turn without rotating anything. The angle is in degrees, and its sign is kept apart
// so that UpdateKeyboardCamera can count upwards in both directions.
void CTankScene::StartTurn(float angle, const D3DXVECTOR3& axis) {
    m_stepAngle = angle;
    m_stepAxis = axis;
    m_turnIncrement = 0.0f;
    m_turned = 0.0f;
    m_turnSign = angle < 0.0f ? -1.0f : 1.0f;
    m_turning = 1;
}

void CTankScene::UpdateKeyboardCamera() {
    if (!m_turning) {
        if (!m_keyboard) return;
        if (m_keyboard->TestKey(VK_SPACE, KEY_PRESSED)) ResetCamera();
        // Tested one after the other: a later key of the same frame replaces
        // the step of an earlier one.
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        if (m_keyboard->TestKey(VK_LEFT, KEY_PRESSED) && m_yawPosition > -1) {
            StartTurn(10.0f, up);
            m_yawPosition = -1;
        }
        if (m_keyboard->TestKey(VK_RIGHT, KEY_PRESSED) && m_yawPosition < 1) {
            StartTurn(-10.0f, up);
            m_yawPosition = 1;
        }
        const D3DXMATRIX* r = m_camera.GetRotationMatrix();
        // The first row of the rotation matrix is the x axis as the camera's rotation has turned
        // it, so the pitch follows the current yaw.
        const D3DXVECTOR3 right(r->_11, r->_12, r->_13);
        // The pitch position is only ever 0 or 1: Up works from 0, and Down works from 1 and leads
        // back to 0.
        if (m_keyboard->TestKey(VK_UP, KEY_PRESSED) && m_pitchPosition < 1) {
            StartTurn(4.0f, right);
            m_pitchPosition += 1;
        }
        if (m_keyboard->TestKey(VK_DOWN, KEY_PRESSED) && m_pitchPosition > 0) {
            StartTurn(-4.0f, right);
            m_pitchPosition -= 1;
        }
        return;
    }

    // Each call turns by the increment, which starts at 0 and grows by 0.2, so a turn begins
    // slowly and speeds up. After n calls the sum is 0.1 x n x (n - 1) degrees: for a step of 10
    // it is 9 after ten calls and 11 after eleven, where the turn ends. A step of 4 ends after
    // seven calls at 4.2. The pace depends on the number of calls, not on elapsed time.
    const float step = (float)(int)std::fabs(m_stepAngle);
    if (m_turned < step) {
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &m_stepAxis, m_turnIncrement * m_turnSign * kDegree);
        m_camera.ApplyMatrix(turn);
        m_turned += m_turnIncrement;
        m_turnIncrement += 0.2f;
    }
    // Checked in the same call as the last rotation, so the next call can already accept a key.
    if (m_turned >= step) m_turning = 0;
}

void CTankScene::StepFish() {
    // Uses the whole-number time scale, while the care models in StepSimulation get a fractional
    // one from the same frame delta.
    StepTankCreatures(m_speciesTable, m_tank, m_playState, ScaleTimeWhole(GetFrameDelta()));
}

void CTankScene::StepSimulation(DWORD now, int active) {
    if (active) {
        CScene* self = SceneInSlot(m_tankScene, this);
        // Stands outside the pause test, so the camera can still be turned while the simulation is
        // paused.
        self->UpdateKeyboardCamera();
        if (!m_settings->simulationPaused) {
            const float dt = ScaleTime((float)GetFrameDelta());
            // Goes first because the overlays and the message checks below read their levels from
            // the record passed to it.
            StepCareModels(&m_waterModel, &m_algaeModel, &m_temperatureModel, m_tank, dt);
            m_murkOverlay.SetLevel(m_tank->cloudiness);
            m_algaeOverlay.SetLevel(m_tank->algae);
            self->StepFish();
            m_messageBoard.Animate(GetFrameTime());
            m_messageBoard.CheckWater(m_tank->cloudiness);
            m_messageBoard.CheckAlgae(m_tank->algae);
            m_messageBoard.CheckTemperature(m_tank->waterTemperature);
            m_messageBoard.CheckNewSpecies(m_tank->furtherSpecies);
            // The top shell never dies, so it never has a message.
            for (int s = 0; s < TopShell; ++s)
                if (m_playState->lossFlags[s]) m_messageBoard.ShowDeath(s, *m_tank);
        }
    }
    UpdateHud(now);
}

void CTankScene::StoreFishInRecord() {
    for (int s = 0; s < kSpeciesCount; ++s) {
        CSpecies* group = m_speciesTable[s];
        // Stops at the live count or the record's capacity, whichever is smaller. With two fish,
        // entries 0 and 1 are written and the rest keep their old contents.
        for (int j = 0; j < group->GetCount() && j < kStoredFishPerSpecies; ++j)
            group->MakeRecord(&m_tank->fish[s][j], j);
    }
}

void CTankScene::OnSceneChange(int sceneId, int entering, int changed) {
    // Cleared for every scene change; only the tank view below sets it again, so elsewhere the
    // message board is neither drawn nor clickable.
    m_hudInteractive = 0;
    const DWORD now = GetFrameTime();
    switch (sceneId) {
        case SceneSettings:
            if (entering) {
                if (!changed) FadeHudIn(now);
                // Saves the live individuals on the way in, so the record holds their present
                // state while the settings are open.
                StoreFishInRecord();
            } else if (changed) {
                // The board and care models keep state of their own, so after a change they have
                // to be started again from the record.
                m_messageBoard.Reset(*m_settings, *m_tank);
                m_algaeModel.Init(m_tank->algae, m_tank->count[TopShell]);
                m_waterModel.Init(m_tank->cloudiness);
                m_temperatureModel.Init(m_tank->waterTemperature);
            }
            break;
        case SceneFishShop:
            if (entering) {
                FadeHudIn(now);
            } else if (changed) {
                CScene* self = SceneInSlot(m_tankScene, this);
                // Only after a change: a rebuild sets every population from the record, so an
                // unchanged visit leaves the live fish as they are.
                self->RebuildFish();
            }
            break;
        case SceneTankSetup:
            if (entering) {
                FadeHudIn(now);
            } else if (changed) {
                CScene* self = SceneInSlot(m_tankScene, this);
                // Only the rocks are placed again here; the creatures stay and are tested against
                // the new placement.
                self->RebuildRocks();
            }
            break;
        case SceneEncyclopedia:
            if (entering) FadeHudIn(now);
            break;
        case SceneTankView:
            m_hudInteractive = 1;
            if (entering)
                FadeHudIn(now);
            else
                FadeHudOut(now);
            break;
        default:
            break;
    }
}

void CTankScene::RestoreDevice(IDirect3DDevice8* device, SceneContext* context) {
    if (!device || !context) return;
    // The size comes from the context because m_screenWidth and m_screenHeight still hold the old
    // one until InitHud runs below.
    const float w = context->screenWidth;
    const float h = context->screenHeight;

    m_airStoneBubbles.RestoreDevice(device);
    m_outletBubbles.RestoreDevice(device);
    m_bubbleSprites.RestoreDevice(device);
    m_food.RestoreDevice(device);
    m_algaeOverlay.RestoreDevice(device);
    m_murkOverlay.RestoreDevice(device, w, h);
    m_background.RestoreDevice(device);
    m_lightOverlay.RestoreDevice(device, w, h);
    m_causticGround.RestoreDevice(device, w, h);

    CScene* self = SceneInSlot(m_tankScene, this);
    // Rebuilds the HUD for the new size. It also clears m_hudInteractive and starts the sprites
    // afresh, so the HUD stays hidden until the next fade-in.
    self->InitHud(context);

    // A reset drops the device's transforms, lights and render states, so the matrices the camera
    // kept are sent again and the states below are set from scratch.
    m_camera.SetViewTransform(device);
    m_camera.SetProjectionTransform(device);
    // Render only calls SetLight, so without this line light 0 would stay off and the lit passes
    // would lose it.
    device->LightEnable(0, TRUE);

    SetState(device, D3DRS_LIGHTING, TRUE);
    SetState(device, D3DRS_ZENABLE, TRUE);
    SetState(device, D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    SetState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    SetState(device, D3DRS_ALPHATESTENABLE, TRUE);
    // With GREATEREQUAL, a pixel of alpha 7 out of 255 is kept and one of 6 is dropped. A dropped
    // pixel writes no depth either, so the clear parts of a texture do not hide what lies behind.
    SetState(device, D3DRS_ALPHAREF, 7);
    SetState(device, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Texture times vertex or lit colour: white leaves the texture as it is, and a diffuse alpha
    // of 0x80 halves the texture's alpha.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    SetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

// Ignores its argument and does not read m_status.
int CTankScene::GetStatus(int) { return -1; }
