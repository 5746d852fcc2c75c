// The per-frame update of the fullest tank: CTankScene::Update as the
// application calls it every frame (anemone proximity, every creature's
// behaviour and body deform, sea slugs on the ground, rock push-out,
// separation, the puffers' charge test, camera, bubbles, food, caustics,
// the care step and the draw order), with every species at its shop
// maximum, three rocks, the air stones on and food always sinking. Times are
// the main thread's CPU time, so other work on the machine does not count.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/full_tank.h"
#include "platform/random.h"

namespace {

double ThreadMicros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

bool Run(const std::string& data) {
    SeedRandom(12345);
    bench::FullTank t;
    if (!t.Open(640, 480, data.c_str())) {
        std::printf("tank update: the tank cannot be set up (data folder %s)\n", data.c_str());
        return false;
    }
    CTankScene* tank = t.Scene();
    // Settle first: the fish spread out from their start points.
    for (int f = 0; f < 200; ++f) {
        t.NextFrame();
        tank->StepSimulation(GetFrameTime(), 1);
        tank->Update();
    }
    const int kFrames = 3000;
    bench::Stats cpu, wall;
    for (int f = 0; f < kFrames; ++f) {
        t.NextFrame();
        tank->StepSimulation(GetFrameTime(), 1);
        bench::Clock::time_point w0 = bench::Clock::now();
        double c0 = ThreadMicros();
        tank->Update();
        cpu.Add(ThreadMicros() - c0);
        wall.Add(bench::Micros(bench::Clock::now() - w0));
    }
    std::printf("tank update: median %.0f us (CTankScene::Update, %d creatures)\n", cpu.Percentile(0.5),
                t.Creatures());
    std::printf("  CPU: mean %.1f us, p95 %.1f us, best %.1f us; wall: median %.1f us, p95 %.1f us; %d frames, "
                "%d rocks (goal under 500 us)\n",
                cpu.Mean(), cpu.Percentile(0.95), cpu.Percentile(0.0), wall.Percentile(0.5), wall.Percentile(0.95),
                kFrames, t.Rocks());
    return true;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("PLATFORM_NONINTERACTIVE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return Run(bench::DataFolder()) ? 0 : 1;
}
