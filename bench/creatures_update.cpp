// The fullest tank's fish, stepped and drawn per frame: every fish species at
// its maximum of nine, with the sample data, on the offscreen device.
// Prints the CPU time of the per-frame update (behaviour, body deform, box,
// separation, charge test, draw order) and the cost of drawing the fish at
// 640x480 and 1024x768 (frame time with the fish minus that of an empty frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "aquarium/fish_draw_order.h"
#include "media/fish_body.h"
#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "platform/d3dx8.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

double CpuMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

double WallMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

std::string DataFolder() {
    char path[260] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string s(path);
    size_t cut = s.find_last_of("/\\");
    return (cut == std::string::npos ? std::string() : s.substr(0, cut + 1)) + "data/";
}

struct Tank {
    CFishBodyCache bodies;
    CMeshCache meshes;
    CTextureManager textures;
    CTigerAngelSpecies tigers;
    CSmithButterflySpecies butterflies;
    CBlueAngelSpecies blueAngels;
    CEmperorAngelSpecies emperors;
    CClownfishSpecies clownfish;
    CGreenPufferSpecies puffers;
    CRainbowAngelSpecies rainbows;
    CSpecies* table[kFishSpeciesCount];
    CFishDrawOrder order;

    Tank() : table{&tigers, &butterflies, &blueAngels, &emperors, &clownfish, &puffers, &rainbows} {}
    ~Tank() {
        for (CSpecies* s : table) static_cast<CFishSpecies*>(s)->CFishSpecies::ReleaseAll();
        bodies.FreeAll();
        textures.FreeAll();
        meshes.FreeAll();
    }

    bool Load(IDirect3DDevice8* device, const std::string& data) {
        textures.SetFolder((data + "fish\\").c_str());
        if (!textures.AddPack(device, "fish.dat", 1)) return false;
        for (CSpecies* s : table) {
            if (!s->Load(device, data.c_str(), &bodies, &textures, &meshes, nullptr)) return false;
            s->SetPopulation(9, nullptr);
        }
        order.Bind(table);
        return true;
    }

    void Update(DWORD now, const D3DXMATRIX& view) {
        // The anemone's attraction point of the sample tank.
        clownfish.Startle(D3DXVECTOR3(0.0f, -0.18f, -0.375f), 0.4f);
        for (CSpecies* s : table) {
            s->UpdateAll(now);
            s->KeepInBounds();
        }
        SeparateFish(table);
        for (int s = 0; s < kFishSpeciesCount; ++s) {
            if (s == GreenPuffer) continue;
            for (int i = 0; i < table[s]->GetCount(); ++i) puffers.CheckCharge(table[s]->GetCreature(i));
        }
        order.Sort(view);
    }

    void Draw(IDirect3DDevice8* device) {
        for (int i = 0; i < order.GetCount(); ++i) {
            int s = 0, index = 0;
            if (order.GetEntry(i, &s, &index)) table[s]->DrawOne(device, index);
        }
    }
};

void PrepareDevice(IDirect3DDevice8* device, const D3DXMATRIX& view) {
    D3DXMATRIX projection;
    // The tank projection: always the 640x480 aspect.
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 6.0f, 640.0f / 480.0f, 0.1f, 100.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DLIGHT8 light;
    std::memset(&light, 0, sizeof(light));
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 0.8f;
    light.Diffuse.a = 1.0f;
    light.Ambient.r = light.Ambient.g = light.Ambient.b = 0.5f;
    light.Ambient.a = 1.0f;
    D3DXVECTOR3 direction(0.0f, -1.0f, 1.0f);
    D3DXVec3Normalize(&direction, &direction);
    light.Direction = direction;
    light.Range = 1000.0f;
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
}

// Microseconds of wall time per frame of clear, (fish,) present.
double TimeFrames(IDirect3DDevice8* device, Tank* tank, bool fish, int frames) {
    double start = WallMicroseconds();
    for (int f = 0; f < frames; ++f) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        if (fish) tank->Draw(device);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    return (WallMicroseconds() - start) / frames;
}

bool Run(int width, int height, bool measureUpdate) {
    HWND window = nullptr;
    IDirect3DDevice8* device = PlatformCreateTestDevice(width, height, &window);
    if (!device) {
        std::fprintf(stderr, "no offscreen device\n");
        return false;
    }
    bool ok = true;
    {
        std::unique_ptr<Tank> tank(new Tank());
        SeedRandom(12345);
        if (!tank->Load(device, DataFolder())) {
            std::fprintf(stderr, "the sample fish media did not load from %s\n", DataFolder().c_str());
            ok = false;
        } else {
            D3DXVECTOR3 eye(0.0f, 0.005f, -1.89f), at(0.0f, 0.005f, 0.0f), up(0.0f, 1.0f, 0.0f);
            D3DXMATRIX view;
            D3DXMatrixLookAtLH(&view, &eye, &at, &up);
            int count = 0;
            for (CSpecies* s : tank->table) count += s->GetCount();
            // Settle first: the fish spread out from their start points.
            for (int f = 0; f < 200; ++f) tank->Update((DWORD)f * 20, view);
            if (measureUpdate) {
                const int kFrames = 5000;
                double best = 1e30, total = 0.0;
                for (int f = 0; f < kFrames; ++f) {
                    double t0 = CpuMicroseconds();
                    tank->Update((DWORD)(200 + f) * 20, view);
                    double dt = CpuMicroseconds() - t0;
                    total += dt;
                    best = std::min(best, dt);
                }
                std::printf("update: %d fish, %.1f us CPU per frame (best %.1f us; goal under 500 us)\n", count,
                            total / kFrames, best);
                // The share of the body deform (every vertex of every fish, every frame).
                const int kDeforms = 1000;
                double t0 = CpuMicroseconds();
                for (int f = 0; f < kDeforms; ++f)
                    for (CSpecies* s : tank->table) {
                        CFishSpecies* g = static_cast<CFishSpecies*>(s);
                        for (int i = 0; i < g->GetCount(); ++i)
                            g->body->Deform(g->GetBuffer(i), g->GetFish(i)->GetJointMatrices(),
                                            g->GetFish(i)->GetAttachmentMatrices());
                    }
                std::printf("  of which body deform: %.1f us per frame\n", (CpuMicroseconds() - t0) / kDeforms);
            }
            PrepareDevice(device, view);
            const int kFrames = 200;
            TimeFrames(device, tank.get(), true, 20);  // warm-up
            double empty = TimeFrames(device, tank.get(), false, kFrames);
            double full = TimeFrames(device, tank.get(), true, kFrames);
            std::printf("render %dx%d: %d fish, %.1f us per frame (frame %.1f us, empty frame %.1f us)\n", width,
                        height, count, full - empty, full, empty);
        }
    }
    device->Release();
    PlatformDestroyTestWindow(window);
    return ok;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("PLATFORM_NONINTERACTIVE", "1", 0);
    BuildTrigTables();
    bool ok = Run(640, 480, true);
    ok = Run(1024, 768, false) && ok;
    return ok ? 0 : 1;
}
