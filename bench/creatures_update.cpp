// The fullest tank's creatures, stepped and drawn per frame: every species at
// its maximum of nine, the air stones bubbling, food always sinking and the
// caustics running, with the sample data, on the offscreen device. Prints the
// CPU time of the per-frame update (anemone proximity, behaviours and body
// deforms, boxes, sea slugs on the ground, separation, charge test, bubbles,
// food, caustics, draw order) and the cost of drawing them at 640x480 and
// 1024x768 (frame time with the creatures minus that of an empty frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "aquarium/bubbles.h"
#include "aquarium/caustics.h"
#include "aquarium/creatures/anemone_species.h"
#include "aquarium/creatures/clownfish.h"
#include "aquarium/creatures/moon_jelly_species.h"
#include "aquarium/creatures/sea_slug_species.h"
#include "aquarium/creatures/top_shell_species.h"
#include "aquarium/food_pellets.h"
#include "aquarium/tank_backdrop.h"
#include "aquarium/creatures/fish_species.h"
#include "aquarium/creatures/green_puffer.h"
#include "aquarium/fish_draw_order.h"
#include "media/fish_body.h"
#include "media/fish_body_cache.h"
#include "media/mesh_cache.h"
#include "media/texture_manager.h"
#include "media/vertex_buffer_manager.h"
#include "media/vertex_shader_manager.h"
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
    CVertexBufferManager buffers;
    CVertexShaderManager shaders;
    CTankModel tankModel;
    CAirStoneBubbles bubbles;
    CFoodParticles food;
    CCausticGround caustics;
    CTigerAngelSpecies tigers;
    CSmithButterflySpecies butterflies;
    CBlueAngelSpecies blueAngels;
    CEmperorAngelSpecies emperors;
    CClownfishSpecies clownfish;
    CGreenPufferSpecies puffers;
    CRainbowAngelSpecies rainbows;
    CAnemoneSpecies anemones;
    CMoonJellySpecies jellies;
    CSeaSlugSpecies slugs;
    CTopShellSpecies shells;
    CSpecies* table[kSpeciesCount];
    CFishDrawOrder order;
    IDirect3DDevice8* device = nullptr;

    Tank()
        : table{&tigers, &butterflies, &blueAngels, &emperors, &clownfish, &puffers,
                &rainbows, &anemones,    &jellies,    &slugs,    &shells} {}
    ~Tank() {
        for (CSpecies* s : table) s->ReleaseAll();
        for (int s = 0; s < kFishSpeciesCount; ++s) static_cast<CFishSpecies*>(table[s])->CFishSpecies::ReleaseAll();
        bodies.FreeAll();
        textures.FreeAll();
        meshes.FreeAll();
        shaders.FreeAll(device);
        buffers.FreeAll();
    }

    bool Load(IDirect3DDevice8* d, const std::string& data, int width, int height) {
        device = d;
        const char* packs[3][2] = {{"fish\\", "fish.dat"}, {"aqua\\", "aqua.dat"}, {"rock\\", "rock.dat"}};
        for (auto& pack : packs) {
            textures.SetFolder((data + pack[0]).c_str());
            if (!textures.AddPack(device, pack[1], 1)) return false;
        }
        if (!tankModel.Load(device, data.c_str(), &meshes, &textures)) return false;
        if (!bubbles.Load(device, data.c_str(), &textures, &buffers, 0)) return false;
        bubbles.SetActive(1, 0);
        if (!food.Load(device, data.c_str(), &textures, &buffers)) return false;
        if (!caustics.Load(device, data.c_str(), &meshes, &textures, &buffers, (float)width, (float)height))
            return false;
        for (CSpecies* s : table) {
            if (!s->Load(device, data.c_str(), &bodies, &textures, &meshes, &shaders)) return false;
            s->SetPopulation(9, nullptr);
        }
        order.Bind(table);
        return true;
    }

    // parts (when given) accumulates CPU us of: fish groups, invertebrate
    // groups (with the proximity test and the ground), separation and charge,
    // bubbles + food + caustics + draw order.
    void Update(DWORD now, const D3DXMATRIX& view, double* parts = nullptr) {
        double t0 = CpuMicroseconds();
        tankModel.Update();
        for (CSpecies* s : table) anemones.ApplyProximity(s);
        double t1 = CpuMicroseconds();
        for (int s = 0; s < kFishSpeciesCount; ++s) {
            table[s]->UpdateAll(now);
            table[s]->KeepInBounds();
            table[s]->SetTimeStamp(now);
        }
        double t2 = CpuMicroseconds();
        for (int s = kFishSpeciesCount; s < kSpeciesCount; ++s) {
            table[s]->UpdateAll(now);
            table[s]->KeepInBounds();
            table[s]->SetTimeStamp(now);
        }
        slugs.FollowGround(tankModel.GetGroundMesh(), tankModel.GetWorldMatrix());
        double t3 = CpuMicroseconds();
        SeparateFish(table);
        for (int s = 0; s < kFishSpeciesCount; ++s) SeparateFishFromJellies(table[s], &jellies);
        for (int s = 0; s < kFishSpeciesCount; ++s) {
            if (s == GreenPuffer) continue;
            for (int i = 0; i < table[s]->GetCount(); ++i) puffers.CheckCharge(table[s]->GetCreature(i));
        }
        double t4 = CpuMicroseconds();
        bubbles.Update();
        if (food.IsIdle()) food.Drop();  // the fullest tank: pellets always sinking
        food.Update();
        caustics.Update();
        order.Sort(view);
        if (parts) {
            parts[0] += t2 - t1;
            parts[1] += (t1 - t0) + (t3 - t2);
            parts[2] += t4 - t3;
            parts[3] += CpuMicroseconds() - t4;
        }
    }

    // The creature passes of the tank's render, in its order and states.
    void Draw(IDirect3DDevice8* d, const D3DXMATRIX& view, const D3DLIGHT8& light) {
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        caustics.DrawGround(d);
        d->SetRenderState(D3DRS_ZENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
        d->SetLight(0, &light);
        for (int i = 0; i < order.GetCount(); ++i) {
            int s = 0, index = 0;
            if (order.GetEntry(i, &s, &index)) table[s]->DrawOne(d, index);
        }
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        anemones.DrawAll(d);
        slugs.DrawAll(d);
        shells.DrawAll(d);
        d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        jellies.DrawAll(d);
        bubbles.Draw(d, view);
        d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        food.Draw(d, view);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
};

D3DLIGHT8 CreatureLight() {
    D3DLIGHT8 light;
    std::memset(&light, 0, sizeof(light));
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 0.8f;
    light.Diffuse.a = 1.0f;
    light.Ambient.r = light.Ambient.g = light.Ambient.b = 0.5f;
    light.Ambient.a = 1.0f;
    light.Specular.r = light.Specular.g = light.Specular.b = light.Specular.a = 1.0f;
    D3DXVECTOR3 direction(0.0f, -1.0f, 1.0f);
    D3DXVec3Normalize(&direction, &direction);
    light.Direction = direction;
    light.Range = 1000.0f;
    return light;
}

void PrepareDevice(IDirect3DDevice8* device, const D3DXMATRIX& view) {
    D3DXMATRIX projection;
    // The tank projection: always the 640x480 aspect.
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 6.0f, 640.0f / 480.0f, 0.1f, 100.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DLIGHT8 light = CreatureLight();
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
double TimeFrames(IDirect3DDevice8* device, Tank* tank, const D3DXMATRIX& view, bool fish, int frames) {
    D3DLIGHT8 light = CreatureLight();
    double start = WallMicroseconds();
    for (int f = 0; f < frames; ++f) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        if (fish) tank->Draw(device, view, light);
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
        if (!tank->Load(device, DataFolder(), width, height)) {
            std::fprintf(stderr, "the sample media did not load from %s\n", DataFolder().c_str());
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
                double best = 1e30, total = 0.0, parts[4] = {};
                for (int f = 0; f < kFrames; ++f) {
                    double t0 = CpuMicroseconds();
                    tank->Update((DWORD)(200 + f) * 20, view, parts);
                    double dt = CpuMicroseconds() - t0;
                    total += dt;
                    best = std::min(best, dt);
                }
                std::printf("update: %d creatures, %.1f us CPU per frame (best %.1f us; goal under 500 us)\n", count,
                            total / kFrames, best);
                std::printf("  fish groups %.1f us, invertebrates %.1f us, separation and charge %.1f us, "
                            "bubbles/food/caustics/draw order %.1f us\n",
                            parts[0] / kFrames, parts[1] / kFrames, parts[2] / kFrames, parts[3] / kFrames);
                // The share of the body deform (every vertex of every fish, every frame).
                const int kDeforms = 1000;
                double t0 = CpuMicroseconds();
                for (int f = 0; f < kDeforms; ++f)
                    for (int s = 0; s < kFishSpeciesCount; ++s) {
                        CFishSpecies* g = static_cast<CFishSpecies*>(tank->table[s]);
                        for (int i = 0; i < g->GetCount(); ++i)
                            g->body->Deform(g->GetBuffer(i), g->GetFish(i)->GetJointMatrices(),
                                            g->GetFish(i)->GetAttachmentMatrices());
                    }
                std::printf("  of which body deform: %.1f us per frame\n", (CpuMicroseconds() - t0) / kDeforms);
            }
            PrepareDevice(device, view);
            const int kFrames = 200;
            TimeFrames(device, tank.get(), view, true, 20);  // warm-up
            double empty = TimeFrames(device, tank.get(), view, false, kFrames);
            double full = TimeFrames(device, tank.get(), view, true, kFrames);
            std::printf("render %dx%d: %d creatures, %.1f us per frame (frame %.1f us, empty frame %.1f us)\n", width,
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
