// One whole frame of the fullest tank (every species at its shop maximum,
// three rocks, the air stones bubbling, food sinking) on the real device: the
// simulation step the tank view runs, the tank scene's update, its render and
// HUD, and Present, where the software rasteriser finishes the frame; at
// 640x480 and 1024x768. Where a display can be had (DISPLAY, or a private
// Xvfb started here) the frames go into a real window and are swapped, as the
// program's are; otherwise onto the offscreen driver, whose swap does
// nothing. SDL_VIDEODRIVER, when set, chooses.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/full_tank.h"
#include "platform/random.h"

namespace {

using bench::Clock;
using bench::Micros;
using bench::Stats;

// What the frames were drawn into, for the figure line.
const char* g_surface = "offscreen, no swap";

void Run(int w, int h, const char* data) {
    SeedRandom(1234);
    bench::FullTank t;
    if (!t.Open(w, h, data)) {
        std::printf("%dx%d: the tank cannot be set up (data folder %s)\n", w, h, data);
        return;
    }
    CTankScene* tank = static_cast<CTankScene*>(t.tankScene);
    IDirect3DDevice8* device = t.renderDevice.GetDevice();
    int fish = t.Creatures();
    int rocks = t.Rocks();

    Stats simulation, update, render, present, whole;
    const int warmUp = 50, frames = 500;
    for (int i = 0; i < warmUp + frames; ++i) {
        t.NextFrame();

        Clock::time_point a = Clock::now();
        tank->StepSimulation(GetFrameTime(), 1);
        Clock::time_point b = Clock::now();
        tank->Update();
        Clock::time_point c = Clock::now();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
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
        whole.Add(Micros(e - a));
    }
    std::printf("full tank %dx%d (%s): median frame %.0f us, p95 %.0f us (update + render + present; %d creatures, %d rocks)\n",
                w, h, g_surface, whole.Percentile(0.5), whole.Percentile(0.95), fish, rocks);
    std::printf("tank frame %dx%d, %d creatures, %d rocks, air stones, food sinking, %d frames:\n", w, h, fish, rocks,
                frames);
    std::printf("  simulation step (StepSimulation active): mean %8.1f us, p95 %8.1f us  (goal < 50 us)\n",
                simulation.Mean(), simulation.Percentile(0.95));
    std::printf("  tank Update:                            mean %8.1f us, p95 %8.1f us\n", update.Mean(),
                update.Percentile(0.95));
    std::printf("  tank Render + HUD:                      mean %8.1f us, p95 %8.1f us\n", render.Mean(),
                render.Percentile(0.95));
    std::printf("  Present (waits for the frame):          mean %8.1f us, p95 %8.1f us\n", present.Mean(),
                present.Percentile(0.95));
    std::printf("  whole frame:                            mean %8.1f us, p95 %8.1f us  (goal: median <= %d us)\n",
                whole.Mean(), whole.Percentile(0.95), w <= 640 ? 14000 : 12000);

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
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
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
    pid_t xvfb = -1;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver) {
        bool display = bench::UseDisplay(&xvfb);
        setenv("SDL_VIDEODRIVER", display ? "x11" : "offscreen", 1);
        driver = std::getenv("SDL_VIDEODRIVER");
    }
    if (std::strcmp(driver, "x11") == 0) g_surface = "x11 window, swapped";
    setenv("PLATFORM_NONINTERACTIVE", "1", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string data = bench::DataFolder();
    Run(640, 480, data.c_str());
    Run(1024, 768, data.c_str());
    bench::Stop(xvfb, SIGTERM);
    return 0;
}
