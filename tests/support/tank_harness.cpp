/*
 * Runs a tank scene on a real render device in its own window. Open must succeed first, since it
 * makes the window, device, context and interface media that the other calls use; CreateTank then
 * adds the scene that Frame steps and Draw renders. Device loss and size changes share one path:
 * release the device objects, reset the device, restore them.
 */
#include "tests/support/tank_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "platform/d3d8.h"
#include "platform/testing.h"
#include "platform/win32.h"

TankHarness::TankHarness() : window(nullptr), width(0), height(0), glyphLoaded(false) {}

TankHarness::~TankHarness() {
    // The flag is set only once the font has loaded, so a harness whose Open failed part way can
    // still be destroyed. The window goes last because the device was created on it.
    if (glyphLoaded) ReleaseGlyphFont();
    Free();
    if (window) DestroyWindow(window);
}

// Says which step of the set-up failed.
static bool TankHarnessFail(const char* step) {
    std::fprintf(stderr, "tank harness: %s failed\n", step);
    return false;
}

bool TankHarness::Open(int w, int h, const std::string& tankDataFolder) {
    width = w;
    height = h;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TankHarnessWindow";
    // The result is not checked: a second harness in the same process finds the class already
    // registered, and CreateWindowExA still works.
    RegisterClassA(&wc);
    window = CreateWindowExA(0, wc.lpszClassName, "tank", WS_POPUP, 0, 0, w, h, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return TankHarnessFail("CreateWindowExA");

    // The device as the application chooses it: a window of the size.
    if (!renderDevice.Create()) return TankHarnessFail("CRenderDevice::Create");
    InitFrameClock();
    keyboard.Init();
    const DWORD size = PackDisplaySize((DWORD)w, (DWORD)h);
    // No stored adapter yet: the first one, as at a first start.
    renderDevice.SelectAdapter((UINT)w, (UINT)h, settings.adapterDescription, settings.deviceType, 1);
    renderDevice.SetWindowed(1);
    renderDevice.SelectMode(1, size);
    if (!renderDevice.CreateOrResetDevice(window)) return TankHarnessFail("CreateOrResetDevice");
    IDirect3DDevice8* device = renderDevice.GetDevice();
    if (!device) return TankHarnessFail("GetDevice");

    Wire(window);
    SceneContext& c = context;
    c.preGame = 1;
    const std::string data = KAIROMI_DATA_DIR;
    std::snprintf(c.dataFolder, sizeof(c.dataFolder), "%s", data.c_str());

    // Interface media from the sample data, as at start-up.
    interfaceTextures.SetFolder((data + "periphery\\").c_str());
    if (!interfaceTextures.AddPack(device, "periphery.dat", 1)) return TankHarnessFail("periphery.dat");
    if (!LoadGlyphFont(device, &interfaceTextures, data.c_str())) return TankHarnessFail("LoadGlyphFont");
    glyphLoaded = true;

    // Replaced only after the interface media have loaded, so a custom folder affects just what is
    // read from here on, such as the tank's own data.
    if (!tankDataFolder.empty()) std::snprintf(c.dataFolder, sizeof(c.dataFolder), "%s", tankDataFolder.c_str());
    return true;
}

int TankHarness::CreateTank() {
    // A second call replaces the scene, so pointers got earlier from Tank() are no longer valid.
    delete tankScene;
    tankScene = new (std::nothrow) CTankScene;
    if (!tankScene) return 0;
    return tankScene->Init(&context);
}

CTankScene* TankHarness::Tank() const { return static_cast<CTankScene*>(tankScene); }

void TankHarness::Frame(DWORD ms, bool tankView) {
    // The clock moves on even when there is no tank. The simulation is stepped before Update, and
    // only when tankView is set.
    g_frameClock.now += ms;
    g_frameClock.delta = ms;
    keyboard.Poll();
    if (!tankScene) return;
    if (tankView) tankScene->StepSimulation(GetFrameTime(), 1);
    tankScene->Update();
}

void TankHarness::Draw(std::vector<uint32_t>* pixels) {
    IDirect3DDevice8* device = Device();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    if (tankScene) tankScene->Render(device);
    // Clears depth but not colour, so the HUD lies over the tank picture without being hidden by
    // the tank's depth values.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (tankScene) tankScene->RenderHud(device);
    device->EndScene();
    int w = 0, h = 0;
    // Reads the back buffer before any Present; with null pixels the frame is only drawn.
    if (pixels) PlatformReadBackBuffer(device, pixels, &w, &h);
}

bool TankHarness::LoseAndRestoreDevice() {
    IDirect3DDevice8* device = Device();
    PlatformArmDeviceLoss();
    RECT empty = {0, 0, 0, 0};
    // The armed loss has to show up as this result; any other means there was no loss to recover
    // from.
    if (device->Present(&empty, &empty, nullptr, nullptr) != D3DERR_DEVICELOST) return false;
    // Direct3D 8 refuses a reset while default-pool resources are alive, so they are released
    // first.
    ReleaseDeviceObjects();
    if (!renderDevice.CreateOrResetDevice(window)) return false;
    return RestoreDeviceObjects();
}

bool TankHarness::ChangeSize(int newWidth, int newHeight) {
    // A refused mode returns before anything is released, leaving the device objects as they were.
    if (!renderDevice.SelectMode(renderDevice.IsWindowed(), PackDisplaySize((DWORD)newWidth, (DWORD)newHeight)))
        return false;
    ReleaseDeviceObjects();
    if (!renderDevice.ResetDevice()) return false;
    if (!RestoreDeviceObjects()) return false;
    // Taken from the context after the restore, not from the arguments; a failed change keeps the
    // old values.
    width = (int)context.screenWidth;
    height = (int)context.screenHeight;
    return true;
}

void TankHarness::ReleaseDeviceObjects() { ReleaseSceneDeviceObjects(context); }

bool TankHarness::RestoreDeviceObjects() {
    IDirect3DDevice8* device = Device();
    if (!device || device->TestCooperativeLevel() != D3D_OK) return false;
    // The shared objects come back before the tank scene, which is handed the same context.
    RestoreSceneDeviceObjects(context);
    if (tankScene) tankScene->RestoreDevice(device, &context);
    return true;
}

std::string TankCopySampleData() {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp fills in the X's in place.
    char pattern[] = "/tmp/kairomi_tank_XXXXXX";
    if (!mkdtemp(pattern)) return std::string();
    std::error_code error;
    fs::path source(KAIROMI_DATA_DIR);
    fs::copy(source, fs::path(pattern) / "data", fs::copy_options::recursive, error);
    if (error) return std::string();
    return std::string(pattern) + "/data/";
}

void TankRemoveFolder(const std::string& folder) {
    if (folder.empty()) return;
    namespace fs = std::filesystem;
    std::error_code error;
    // The path must end in a slash, as TankCopySampleData returns it. For
    // "/tmp/kairomi_tank_abc123/data/" the first parent_path only drops the slash and the second
    // gives "/tmp/kairomi_tank_abc123"; without the slash the second would reach "/tmp".
    fs::path p(folder);
    // The copy lives in its own temporary folder above "data/".
    fs::remove_all(p.parent_path().parent_path(), error);
}
