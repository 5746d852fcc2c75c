// CPU cost of one frame of the fullest tank (every species at nine, the air
// stones bubbling, food sinking) on the real device: the simulation step the
// tank view runs, and the tank scene's whole update and render, at 640x480
// and 1024x768. Run with SDL_VIDEODRIVER=offscreen for the headless device.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/records.h"
#include "app/save_data.h"
#include "app/scene.h"
#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "device/keyboard_state.h"
#include "device/render_device.h"
#include "media/fade_overlay.h"
#include "media/fish_body_cache.h"
#include "media/glyph_text.h"
#include "media/mesh_cache.h"
#include "media/sound_set.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"
#include "platform/random.h"
#include "platform/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

LRESULT BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Stats {
    std::vector<double> samples;
    void Add(double us) { samples.push_back(us); }
    double Mean() const {
        double s = 0.0;
        for (double v : samples) s += v;
        return samples.empty() ? 0.0 : s / samples.size();
    }
    double Percentile(double p) {
        if (samples.empty()) return 0.0;
        std::vector<double> v = samples;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, (size_t)(p * (v.size() - 1)))];
    }
};

// Managers, records and context as the application builds them.
struct Tank {
    HWND window = nullptr;
    CRenderDevice renderDevice;
    TankRecord tank;
    SettingsRecord settings;
    PlayStateRecord playState;
    CTextureManager interfaceTextures, tankTextures;
    CMeshCache meshCacheA, meshCacheB;
    CFishBodyCache fishBodies;
    CVertexBufferManager vertexBuffers2, vertexBuffers1;
    CVertexShaderManager shaders;
    CSoundSet sound;
    CFadeOverlay fadeOverlay;
    CKeyboardState keyboard;
    CGlyphText glyphText;
    CSaveData saveData;
    SceneContext context;
    CScene* scene = nullptr;
    int previousId = 0;

    ~Tank() {
        IDirect3DDevice8* device = renderDevice.GetDevice();
        delete scene;
        ReleaseGlyphFont();
        interfaceTextures.FreeAll();
        tankTextures.FreeAll();
        meshCacheA.FreeAll();
        meshCacheB.FreeAll();
        fishBodies.FreeAll();
        vertexBuffers2.FreeAll();
        vertexBuffers1.FreeAll();
        if (device) shaders.FreeAll(device);
        renderDevice.Release();
        if (window) DestroyWindow(window);
    }

    bool Open(int w, int h, const char* data) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = BenchWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TankFrameBench";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "TankFrameBench", "bench", WS_POPUP, 0, 0, w, h, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        if (!window || !renderDevice.Create()) return false;
        InitFrameClock();
        keyboard.Init();
        renderDevice.SelectAdapter((UINT)w, (UINT)h, settings.adapterDescription, settings.deviceType, 1);
        renderDevice.SetWindowed(1);
        renderDevice.SelectMode(1, PackDisplaySize((DWORD)w, (DWORD)h));
        if (!renderDevice.CreateOrResetDevice(window)) return false;
        IDirect3DDevice8* device = renderDevice.GetDevice();
        if (!device) return false;
        SceneContext& c = context;
        c.window = window;
        c.device = &renderDevice;
        c.tank = &tank;
        c.settings = &settings;
        c.playState = &playState;
        c.tankScene = &scene;
        c.keyboard = &keyboard;
        c.meshCacheA = &meshCacheA;
        c.meshCacheB = &meshCacheB;
        c.fishBodies = &fishBodies;
        c.vertexBuffers1 = &vertexBuffers1;
        c.vertexBuffers2 = &vertexBuffers2;
        c.shaders = &shaders;
        c.saveData = &saveData;
        c.interfaceTextures = &interfaceTextures;
        c.tankTextures = &tankTextures;
        c.sound = &sound;
        c.previousId = &previousId;
        c.fadeOverlay = &fadeOverlay;
        c.glyphText = &glyphText;
        renderDevice.GetBackBufferSize(&c.screenWidth, &c.screenHeight);
        std::snprintf(c.dataFolder, sizeof(c.dataFolder), "%s", data);
        std::string periphery = std::string(data) + "periphery\\";
        interfaceTextures.SetFolder(periphery.c_str());
        if (!interfaceTextures.AddPack(device, "periphery.dat", 1)) return false;
        if (!LoadGlyphFont(device, &interfaceTextures, data)) return false;

        for (int s = 0; s < kSpeciesCount; ++s) tank.count[s] = kStoredFishPerSpecies;
        tank.aeration = 1;
        tank.light = 1;
        tank.rocks[0] = -1;
        tank.rocks[1] = 1;
        tank.rocks[2] = 2;
        scene = new (std::nothrow) CTankScene;
        if (!scene || !scene->Init(&context) || !scene->InitHud(&context)) return false;
        scene->RebuildRocks();
        scene->ApplySetup(1);
        scene->OnSceneChange(SceneTankView, 1, 0);
        return true;
    }
};

void Run(int w, int h, const char* data) {
    SeedRandom(1234);
    Tank t;
    if (!t.Open(w, h, data)) {
        std::printf("%dx%d: the tank cannot be set up (data folder %s)\n", w, h, data);
        return;
    }
    CTankScene* tank = static_cast<CTankScene*>(t.scene);
    IDirect3DDevice8* device = t.renderDevice.GetDevice();
    int fish = 0;
    for (int s = 0; s < kSpeciesCount; ++s) fish += tank->GetSpecies(s)->GetCount();

    Stats simulation, update, render, present;
    const int warmUp = 50, frames = 500;
    for (int i = 0; i < warmUp + frames; ++i) {
        g_frameClock.now += 20;
        g_frameClock.delta = 20;
        if (tank->GetFood()->IsIdle()) tank->PerformCareAction(kCareFeed);
        t.keyboard.Poll();

        Clock::time_point a = Clock::now();
        tank->StepSimulation(GetFrameTime(), 1);
        Clock::time_point b = Clock::now();
        tank->Update();
        Clock::time_point c = Clock::now();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        tank->Render(device);
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        tank->RenderHud(device);
        device->EndScene();
        Clock::time_point d = Clock::now();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        Clock::time_point e = Clock::now();
        if (i < warmUp) continue;
        simulation.Add(Micros(b - a));
        update.Add(Micros(c - b));
        render.Add(Micros(d - c));
        present.Add(Micros(e - d));
    }
    std::vector<double> whole;
    for (size_t i = 0; i < update.samples.size(); ++i) whole.push_back(update.samples[i] + render.samples[i]);
    Stats wholeStats;
    wholeStats.samples = whole;
    std::printf("tank frame %dx%d, %d creatures, air stones, food sinking, %d frames:\n", w, h, fish, frames);
    std::printf("  simulation step (StepSimulation active): mean %8.1f us, p95 %8.1f us  (goal < 50 us)\n",
                simulation.Mean(), simulation.Percentile(0.95));
    std::printf("  tank Update:                            mean %8.1f us, p95 %8.1f us\n", update.Mean(),
                update.Percentile(0.95));
    std::printf("  tank Render + HUD:                      mean %8.1f us, p95 %8.1f us\n", render.Mean(),
                render.Percentile(0.95));
    std::printf("  update + render:                        mean %8.1f us, p95 %8.1f us  (goal <= 20000 us)\n",
                wholeStats.Mean(), wholeStats.Percentile(0.95));
    std::printf("  Present (waits for the frame):          mean %8.1f us\n", present.Mean());

    // The care models and the creatures' step alone, without camera keys,
    // overlays, messages and HUD.
    Stats pure;
    CSpecies* groups[kSpeciesCount];
    for (int s = 0; s < kSpeciesCount; ++s) groups[s] = tank->GetSpecies(s);
    for (int i = 0; i < frames; ++i) {
        Clock::time_point a = Clock::now();
        StepCareModels(tank->GetWaterModel(), tank->GetAlgaeModel(), tank->GetTemperatureModel(), &t.tank, 20.0f);
        StepTankCreatures(groups, &t.tank, &t.playState, 20);
        pure.Add(Micros(Clock::now() - a));
    }
    std::printf("  care models + creatures' step alone:    mean %8.1f us, p95 %8.1f us\n", pure.Mean(),
                pure.Percentile(0.95));

    // The murk overlay rewrites its vertex buffer whenever the level moves,
    // that is on every step, right after the frame was submitted.
    Stats murk;
    for (int i = 0; i < frames; ++i) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        tank->Render(device);
        device->EndScene();
        Clock::time_point a = Clock::now();
        tank->m_murkOverlay.SetLevel(0.1f + 0.0001f * (float)(i % 1000));
        murk.Add(Micros(Clock::now() - a));
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    std::printf("  of which a murk level change after a draw: mean %8.1f us, p95 %8.1f us\n", murk.Mean(),
                murk.Percentile(0.95));
}

}  // namespace

int main() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("PLATFORM_NONINTERACTIVE", "1", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The sample data beside the executable, as the program finds it.
    char exe[260] = {};
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    char* slash = std::strrchr(exe, '/');
    char* back = std::strrchr(exe, '\\');
    if (back > slash) slash = back;
    if (slash) slash[1] = 0;
    std::string data = std::string(exe) + "data\\";
    Run(640, 480, data.c_str());
    Run(1024, 768, data.c_str());
    return 0;
}
