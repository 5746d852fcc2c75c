// Test helpers for the title screen and the start menu: a scene context built
// around any device (recording or real) with the generated interface pack loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records.h"
#include "app/scene.h"
#include "device/render_device.h"
#include "media/fade_overlay.h"
#include "media/screen_vertex.h"
#include "media/sound_set.h"
#include "media/texture_manager.h"
#include "tests/support/device_fake_d3d8.h"
#include "tests/support/recording_device.h"

// An IDirect3D8 with one adapter that hands out the device it was given.
class TitleDirect3D : public FakeDirect3D8 {
public:
    TitleDirect3D();
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behavior,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;
    IDirect3DDevice8* handOut = nullptr;
};

// The application's share of a scene's world: device framework, records,
// texture managers with periphery.dat, fade overlay, a silent sound set.
class TitleHarness {
public:
    TitleHarness();
    ~TitleHarness();

    // Holds a reference to the device until destruction. False when the
    // device framework or the interface pack cannot be set up.
    bool Setup(IDirect3DDevice8* device, HWND window, float width, float height);

    TitleDirect3D d3d;
    CRenderDevice renderDevice;
    TankRecord tank;
    SettingsRecord settings;
    PlayStateRecord playState;
    CTextureManager interfaceTextures;
    CTextureManager tankTextures;
    CSoundSet sound;
    CFadeOverlay overlay;
    CScene* tankScene = nullptr;
    int previousId = 0;
    SceneContext context;
    IDirect3DDevice8* device = nullptr;
    std::string error;  // why Setup failed

private:
    bool Fail(const std::string& why);
};

// The generated data folder with a trailing backslash.
std::string TitleDataFolder();
// Sets the frame clock as if a frame had just been ticked at `now`.
void TitleSetFrameTime(DWORD now);

// Draws one frame as the application does after the tank: clear to black,
// the device state the tank scene leaves, a cleared depth buffer, then the
// scene; reads the back buffer back (0xAARRGGBB, top row first). False when
// the pixels cannot be read.
bool TitleDrawFrame(IDirect3DDevice8* device, CScene* scene, std::vector<uint32_t>* pixels, int* width,
                    int* height);

// A tank scene that records the scene changes the 2D screens tell it about
// and counts the interface drawn over it.
class TitleRecordingTank : public CScene {
public:
    void RenderHud(IDirect3DDevice8*) override { ++hudDraws; }
    void OnSceneChange(int id, int entering, int changed) override;
    std::vector<std::string> calls;
    int hudDraws = 0;
};

class UiSoundProbe;  // tests/support/ui_fakes.h

// A 2D screen's scene on the fake device with the harness, a sound probe
// and a recording tank behind it; the frame clock runs from `Start`, clicks
// go to the screen's points.
template <class Scene, class Tank, class Point, DWORD Start, class SoundProbe = UiSoundProbe>
struct TitleSceneFixture : ::testing::Test {
    RecordingDevice* device = new RecordingDevice;
    TitleHarness harness;
    SoundProbe sound;
    Tank tank;
    Scene* scene = new Scene;
    DWORD t = 0;

    void SetUp() override {
        ASSERT_TRUE(sound.ok());
        ASSERT_TRUE(harness.Setup(device, nullptr, 640, 480));
        harness.context.sound = sound.set();
        harness.tankScene = &tank;
    }
    void TearDown() override {
        delete scene;
        device->Release();
    }
    // Frames of 20 ms for `ms` milliseconds.
    void Frames(DWORD ms) {
        for (DWORD end = t + ms; t < end;) {
            t += 20;
            TitleSetFrameTime(Start + t);
            scene->Update();
        }
    }
    void Click(Point p) {
        scene->OnMouseMove(p.x, p.y, 0);
        scene->OnLButtonDown(p.x, p.y, 0);
        scene->OnLButtonUp(p.x, p.y, 0);
    }
    TankRecord& record() { return harness.tank; }
};
