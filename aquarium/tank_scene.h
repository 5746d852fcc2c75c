// The aquarium behind every screen: the tank, its backdrop and overlays,
// bubbles, food and caustics, the rocks and their hulls, the eleven species
// groups and their draw order, the care simulation, the coin HUD and the
// message board. Created once at start-up and never replaced; the screens
// reach it only through the tank-scene slot of the scene context and the
// hook slots of CScene.
#pragma once

#include "app/scene.h"
#include "aquarium/bubbles.h"
#include "aquarium/caustics.h"
#include "aquarium/collision_mesh.h"
#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "aquarium/fish_draw_order.h"
#include "aquarium/food_pellets.h"
#include "aquarium/rock_set.h"
#include "aquarium/tank_backdrop.h"
#include "aquarium/tank_simulation.h"
#include "media/camera.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "platform/d3d8.h"
#include "ui/medal_icon.h"
#include "ui/number_display.h"

#include "aquarium/creatures/anemone_species.h"
#include "aquarium/creatures/moon_jelly_species.h"
#include "aquarium/creatures/sea_slug_species.h"
#include "aquarium/creatures/top_shell_species.h"
#include "aquarium/message_board.h"

class CFishBodyCache;
class CMeshCache;
class CVertexShaderManager;

// Care actions of PerformCareAction.
enum {
    kCareFeed = 0,
    kCareChangeWater = 1,
    kCareRemoveAlgae = 2,
    kCareResetHeater = 3,
};

// Where the feed action puts the food for the fish.
extern const D3DXVECTOR3 g_tankFeedingPoint;
// The camera's rest position.
extern const D3DXVECTOR3 g_tankCameraHome;

class CTankScene : public CScene {
public:
    CTankScene();
    ~CTankScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnRButtonUp(float x, float y, DWORD keys) override;
    void OnRButtonDown(float x, float y, DWORD keys) override;
    void RebuildFish() override;
    void RebuildRocks() override;
    void ApplySetup(int skipWarmUp) override;
    void PerformCareAction(int action) override;
    void UpdateKeyboardCamera() override;
    void StepFish() override;
    void RestoreDevice(IDirect3DDevice8* device, SceneContext* context) override;
    int InitHud(SceneContext* context) override;
    void RenderHud(IDirect3DDevice8* device) override;
    void StepSimulation(DWORD now, int active) override;
    void OnSceneChange(int sceneId, int entering, int changed) override;
    void OnMouseMove(float x, float y, DWORD keys) override;
    int GetStatus(int value) override;

    // Camera back to its rest pose and the 640x480 projection.
    void ResetCamera();
    // The living creatures into the tank record's stored-fish records.
    void StoreFishInRecord();
    // The placement tests of every group against every placed rock.
    void TestRockPlacements();
    // The HUD's per-call update (second half of StepSimulation).
    void UpdateHud(DWORD now);
    void FadeHudIn(DWORD now);
    void FadeHudOut(DWORD now);

    CSpecies* GetSpecies(int s) const { return (s >= 0 && s < kSpeciesCount) ? m_speciesTable[s] : nullptr; }
    CCamera* GetCamera() { return &m_camera; }
    CFoodParticles* GetFood() { return &m_food; }
    CWaterModel* GetWaterModel() { return &m_waterModel; }
    CAlgaeModel* GetAlgaeModel() { return &m_algaeModel; }
    CTemperatureModel* GetTemperatureModel() { return &m_temperatureModel; }
    int IsHudInteractive() const { return m_hudInteractive; }
    int IsTurning() const { return m_turning; }
    int GetYawPosition() const { return m_yawPosition; }
    int GetPitchPosition() const { return m_pitchPosition; }

    // Keyboard camera.
    int m_turning;
    int m_yawPosition;    // -1..1
    int m_pitchPosition;  // 0..1
    float m_turnIncrement;
    float m_stepAngle;
    float m_turned;
    float m_turnSign;
    D3DXVECTOR3 m_stepAxis;

    CFishBodyCache* m_fishBodies;
    CMeshCache* m_meshes;
    CVertexShaderManager* m_shaders;
    char m_dataFolder[260];

    CCamera m_camera;
    CTankModel m_tankModel;
    CLightOverlay m_lightOverlay;
    CMurkOverlay m_murkOverlay;
    CAlgaeOverlay m_algaeOverlay;
    CBackground m_background;
    CAirStoneBubbles m_airStoneBubbles;
    COutletBubbles m_outletBubbles;
    CBubbleSprites m_bubbleSprites;
    CFoodParticles m_food;
    CCausticGround m_causticGround;

    CTigerAngelSpecies m_tigerAngels;
    CSmithButterflySpecies m_smithButterflies;
    CBlueAngelSpecies m_blueAngels;
    CEmperorAngelSpecies m_emperorAngels;
    CClownfishSpecies m_clownfish;
    CGreenPufferSpecies m_greenPuffers;
    CRainbowAngelSpecies m_rainbowAngels;
    CAnemoneSpecies m_anemones;
    CMoonJellySpecies m_moonJellies;
    CSeaSlugSpecies m_seaSlugs;
    CTopShellSpecies m_topShells;
    CSpecies* m_speciesTable[kSpeciesCount];
    // The invertebrates as a table of four: anemone, moon jelly, sea slug,
    // top shell.
    CSpecies** m_invertebrates;

    CFishDrawOrder m_drawOrder;
    CRockSet m_rockSet;
    int m_selectedRock;
    CCollisionMesh m_pushOutHulls[kRockModelCount];
    CCollisionMesh m_placementHulls[kRockModelCount];
    CCollisionMesh* m_groundMesh;
    D3DLIGHT8 m_creatureLight;
    D3DLIGHT8 m_tankLight;
    int m_status;
    int m_hudInteractive;

    // HUD.
    TextureHandle m_hudSheet;
    CMedalIcon m_medal;
    CNumberDisplay m_coinDisplay;
    CFadeSprite m_hudCaption;
    CFadeSprite m_hudPanel;
    IDirect3DTexture8* m_noTexture;  // what the sheet handle points at before InitHud

    CMessageBoard m_messageBoard;
    CWaterModel m_waterModel;
    CAlgaeModel m_algaeModel;
    CTemperatureModel m_temperatureModel;

    float m_mouseX;
    float m_mouseY;
    int m_rightDrag;
    int m_leftDrag;

private:
    CTankScene(const CTankScene&) = delete;
    CTankScene& operator=(const CTankScene&) = delete;

    IDirect3DDevice8* GetD3DDevice() const;
    int LoadHulls(IDirect3DDevice8* device);
    void StartTurn(float angle, const D3DXVECTOR3& axis);
};
