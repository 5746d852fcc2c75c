// The fullest tank as the application builds it, for the benchmarks: every
// species at its shop maximum, three rocks, the air stones on, the light on,
// on a real device whose back buffer has the given size (a window, or full
// screen where such a window does not fit the desktop). NextFrame drops food
// again whenever it has settled.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "media/transform.h"
#include "platform/win32.h"
#include "app/scene_objects.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Stats {
    std::vector<double> samples;
    void Add(double us) { samples.push_back(us); }
    double Mean() const {
        double s = 0.0;
        for (double v : samples) s += v;
        return samples.empty() ? 0.0 : s / samples.size();
    }
    double Percentile(double p) const {
        if (samples.empty()) return 0.0;
        std::vector<double> v = samples;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, (size_t)(p * (v.size() - 1)))];
    }
};

// Managers, records and context as the application builds them.
struct FullTank : SceneObjects {
    HWND window = nullptr;
    bool glyphLoaded = false;

    ~FullTank() {
        if (glyphLoaded) ReleaseGlyphFont();
        Free();
        if (window) DestroyWindow(window);
    }

    bool Open(int w, int h, const char* data) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TankFrameBench";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "bench", WS_POPUP, 0, 0, w, h, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        if (!window || !renderDevice.Create()) return false;
        BuildTrigTables();  // as the application does at start
        InitFrameClock();
        keyboard.Init();
        renderDevice.SelectAdapter((UINT)w, (UINT)h, settings.adapterDescription, settings.deviceType, 1);
        // A window with its frame must fit the desktop to get the whole
        // size as its client area; otherwise the size runs full screen.
        RECT frame = {0, 0, w, h};
        AdjustWindowRect(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE);
        int windowed = frame.right - frame.left < GetSystemMetrics(SM_CXSCREEN) &&
                               frame.bottom - frame.top < GetSystemMetrics(SM_CYSCREEN)
                           ? 1
                           : 0;
        renderDevice.SetWindowed(windowed);
        renderDevice.SelectMode(windowed, PackDisplaySize((DWORD)w, (DWORD)h));
        // Shown, as the application shows its window: on a real display the
        // frames then reach the screen.
        renderDevice.SetShowWindow(1);
        if (!renderDevice.CreateOrResetDevice(window)) return false;
        IDirect3DDevice8* device = renderDevice.GetDevice();
        if (!device) return false;
        Wire(window);
        SceneContext& c = context;
        if (c.screenWidth != w || c.screenHeight != h) {
            std::printf("the back buffer is %dx%d, not %dx%d\n", (int)c.screenWidth, (int)c.screenHeight, w, h);
            return false;
        }
        std::snprintf(c.dataFolder, sizeof(c.dataFolder), "%s", data);
        std::string periphery = std::string(data) + "periphery\\";
        interfaceTextures.SetFolder(periphery.c_str());
        if (!interfaceTextures.AddPack(device, "periphery.dat", 1)) return false;
        if (!LoadGlyphFont(device, &interfaceTextures, data)) return false;
        glyphLoaded = true;

        for (int s = 0; s < kSpeciesCount; ++s) tank.count[s] = kStoredFishPerSpecies;
        tank.aeration = 1;
        tank.light = 1;
        for (int slot = 0; slot < kRockSlotCount; ++slot) tank.rocks[slot] = slot;
        tankScene = new (std::nothrow) CTankScene;
        if (!tankScene || !tankScene->Init(&context) || !tankScene->InitHud(&context)) return false;
        tankScene->RebuildRocks();
        tankScene->ApplySetup(1);
        tankScene->OnSceneChange(SceneTankView, 1, 0);
        return true;
    }

    CTankScene* Scene() const { return static_cast<CTankScene*>(tankScene); }
    IDirect3DDevice8* Device() { return renderDevice.GetDevice(); }
    int Creatures() const {
        int n = 0;
        for (int s = 0; s < kSpeciesCount; ++s) n += Scene()->GetSpecies(s)->GetCount();
        return n;
    }
    int Rocks() const {
        int n = 0;
        for (int slot = 0; slot < kRockSlotCount; ++slot) n += tank.rocks[slot] >= 0 ? 1 : 0;
        return n;
    }
    // Advances the frame clock by one 20 ms frame and keeps food sinking.
    void NextFrame() {
        g_frameClock.now += 20;
        g_frameClock.delta = 20;
        if (Scene()->GetFood()->IsIdle()) Scene()->PerformCareAction(kCareFeed);
        // The window's events, as the program's message loop takes them.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        keyboard.Poll();
    }
};

// The sample data beside the executable, as the program finds it.
inline std::string DataFolder() {
    char exe[260] = {};
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    std::string s(exe);
    size_t cut = s.find_last_of("/\\");
    return (cut == std::string::npos ? std::string() : s.substr(0, cut + 1)) + "data\\";
}

}  // namespace bench
