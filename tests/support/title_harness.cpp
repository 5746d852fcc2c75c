/*
 * Builds a scene context around a device the test supplies, and draws scenes with it. Setup passes
 * the device through the fake Direct3D object, so the render device obtains it by its own creation
 * call, then loads the interface pack and points the context at the harness's members. The context
 * is therefore usable only while the harness lives. Frame time is set separately from drawing, by
 * hand.
 */
#include "tests/support/title_harness.h"

#include <cstdio>
#include <cstring>

#include "device/frame_clock.h"
#include "platform/testing.h"

TitleDirect3D::TitleDirect3D() {
    FakeD3DAdapter adapter;
    adapter.desktop = {2048, 1536, 60, D3DFMT_X8R8G8B8};
    adapter.modes = {FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode(1024, 768, D3DFMT_R5G6B5)};
    adapters = {adapter};
}

HRESULT TitleDirect3D::CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                    IDirect3DDevice8** device) {
    ++createCalls;
    if (!handOut) {
        *device = nullptr;
        return E_FAIL;
    }
    // The caller receives a reference of its own, as COM creation calls give, so its later Release
    // leaves the harness's reference intact.
    handOut->AddRef();
    *device = handOut;
    return D3D_OK;
}

TitleHarness::TitleHarness() {}

bool TitleHarness::Fail(const std::string& why) {
    // Returns false so that Setup can record the reason and leave in one statement.
    error = why;
    std::fprintf(stderr, "title harness: %s\n", why.c_str());
    return false;
}

TitleHarness::~TitleHarness() {
    // Textures go before the device that made them.
    interfaceTextures.FreeAll();
    tankTextures.FreeAll();
    // The render device lets go first; the harness's own reference, null if Setup never ran, goes
    // last.
    renderDevice.Release();
    if (device) device->Release();
}

bool TitleHarness::Setup(IDirect3DDevice8* newDevice, HWND window, float width, float height) {
    device = newDevice;
    // Taken before any step that can fail, so the destructor's Release is balanced after an early
    // return too.
    device->AddRef();
    d3d.handOut = device;
    if (!renderDevice.CreateFrom(&d3d)) return Fail("no adapter");
    renderDevice.SelectMode(1, PackDisplaySize((DWORD)width, (DWORD)height));
    if (!renderDevice.CreateOrResetDevice(window)) return Fail("no device");
    // The pack below is loaded on `device` while scenes reach theirs through the context, so both
    // must be the same object.
    if (renderDevice.GetDevice() != device) return Fail("another device");

    std::string data = TitleDataFolder();
    interfaceTextures.SetFolder((data + "periphery\\").c_str());
    if (!interfaceTextures.AddPack(device, "periphery.dat", 1)) return Fail("no periphery.dat in " + data);

    overlay.Init(width, height, 0, 0.0f, 0, 0);

    context.window = window;
    // A path longer than the array is cut, but still null-terminated.
    std::snprintf(context.dataFolder, sizeof(context.dataFolder), "%s", data.c_str());
    context.screenWidth = width;
    context.screenHeight = height;
    context.device = &renderDevice;
    context.tank = &tank;
    context.settings = &settings;
    context.playState = &playState;
    context.tankScene = &tankScene;
    context.previousId = &previousId;
    context.interfaceTextures = &interfaceTextures;
    context.tankTextures = &tankTextures;
    context.sound = &sound;
    context.fadeOverlay = &overlay;
    context.preGame = 1;
    return true;
}

std::string TitleDataFolder() {
    // As the program names it: ending in a backslash, which the platform maps.
    std::string folder = KAIROMI_DATA_DIR;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // "/d/data/" becomes "/d/data\"; an empty setting gives a lone backslash.
    return folder + "\\";
}

void TitleSetFrameTime(DWORD now) {
    // The delta needs the old time, so it comes before the overwrite: 1000 then 1020 gives 20.
    // Unsigned subtraction keeps it right when the clock wraps.
    g_frameClock.delta = now - g_frameClock.now;
    g_frameClock.now = now;
}

bool TitleDrawFrame(IDirect3DDevice8* device, CScene* scene, std::vector<uint32_t>* pixels, int* width,
                    int* height) {
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // With the greater-or-equal test, a pixel of alpha 6 is dropped and one of alpha 7 is blended.
    device->SetRenderState(D3DRS_ALPHAREF, 7);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Without the target flag this resets depth alone; the black background stays and the colour
    // argument is unused.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    scene->Render(device);
    device->EndScene();
    return PlatformReadBackBuffer(device, pixels, width, height);
}

void TitleRecordingTank::OnSceneChange(int id, int entering, int changed) {
    // Arguments are joined by spaces, so (3, 1, 0) is recorded as "OnSceneChange 3 1 0".
    calls.push_back("OnSceneChange " + std::to_string(id) + " " + std::to_string(entering) + " " +
                    std::to_string(changed));
}
