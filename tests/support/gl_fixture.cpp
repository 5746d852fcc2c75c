/*
 * Opens a window with a Direct3D 8 device, drives it through loss and reset, and brackets a frame
 * between a fixed blend state and a read-back of its pixels. Creation and reset share one function
 * for the presentation parameters, so a device comes back with the format it began with. The sheet
 * fixture builds its own device instead and loads one texture from a pack on it.
 */
#include "tests/support/gl_fixture.h"

#include <sys/stat.h>

#include <cstring>

#include "media/screen_vertex.h"
#include "platform/win32.h"

namespace {

LRESULT GlFixtureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void GlWindowedParameters(D3DPRESENT_PARAMETERS* pp, HWND window, int width, int height) {
    // Fields not set below stay zero, as Direct3D 8 requires of the full-screen refresh rate in
    // windowed mode.
    std::memset(pp, 0, sizeof(*pp));
    pp->BackBufferWidth = width;
    pp->BackBufferHeight = height;
    pp->BackBufferFormat = D3DFMT_X8R8G8B8;
    pp->BackBufferCount = 1;
    pp->SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp->hDeviceWindow = window;
    pp->Windowed = TRUE;
    pp->EnableAutoDepthStencil = TRUE;
    pp->AutoDepthStencilFormat = D3DFMT_D16;
}

void GlOpenWindowedDevice(const char* className, const char* title, int width, int height, HWND* window,
                          IDirect3D8** d3d, D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** device) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = GlFixtureWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    *window = CreateWindowExA(0, className, title, WS_POPUP, 0, 0, width, height, nullptr, nullptr, wc.hInstance,
                              nullptr);
    // A failed assertion leaves only this function. Whatever was already stored through the
    // pointers stays with the caller, who releases it.
    ASSERT_NE(*window, nullptr);
    *d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(*d3d, nullptr);
    GlWindowedParameters(pp, *window, width, height);
    ASSERT_EQ((*d3d)->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, *window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   pp, device),
              D3D_OK);
    ASSERT_NE(*device, nullptr);
}

void GlLoseDevice(IDirect3DDevice8* device) {
    PlatformArmDeviceLoss();
    RECT empty = {0, 0, 0, 0};
    // The armed loss is reported by this Present. The check after it confirms the state in which
    // Reset is allowed.
    ASSERT_EQ(device->Present(&empty, &empty, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

void GlResetDevice(IDirect3DDevice8* device, HWND window, int width, int height) {
    D3DPRESENT_PARAMETERS pp;
    GlWindowedParameters(&pp, window, width, height);
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
}

void GlBeginInterfaceFrame(IDirect3DDevice8* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->BeginScene();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Source alpha weighs the new pixel against the old: red 200 at alpha 128 over black gives
    // about 100.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
}

std::vector<uint32_t> GlEndFrame(IDirect3DDevice8* device, int width, int height) {
    device->EndScene();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(PlatformReadBackBuffer(device, &pixels, &w, &h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // A size mismatch above doesn't stop the test, so the buffer is brought to the requested size
    // and indexing by y * width + x stays in range.
    pixels.resize((size_t)width * height);
    return pixels;
}

void GlSheetDraw::SetUp() {
    std::string data = KAIROMI_DATA_DIR;
    struct stat st;
    // Skipping leaves device and window null, and TearDown still runs, which is why it tests both.
    if (stat((data + "periphery/periphery.dat").c_str(), &st) != 0) GTEST_SKIP() << "no generated data";
    device = PlatformCreateTestDevice(kWidth, kHeight, &window);
    ASSERT_NE(device, nullptr);
    textures.SetFolder((data + "periphery\\").c_str());
    ASSERT_EQ(textures.AddPack(device, "periphery.dat", 1), 1);
    sheet = *textures.GetTexture(device, "sh00.dds", 1);
    ASSERT_NE(sheet, nullptr);
}

void GlSheetDraw::TearDown() {
    // The textures go before the device that made them, and the window goes last. The sheet isn't
    // released separately, since it came from this manager.
    textures.FreeAll();
    if (device) device->Release();
    if (window) PlatformDestroyTestWindow(window);
}
