// Shared set-up of the tests that draw on the real offscreen device: the
// windowed device, a simulated device loss, the interface's frame state and
// read-back, and fixtures for the interface sheet and the 2D screens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/texture_manager.h"
#include "platform/d3d8.h"
#include "platform/testing.h"
#include "tests/support/title_harness.h"

// A windowed, double-buffered back buffer of the given size with a 16-bit
// depth buffer.
void GlWindowedParameters(D3DPRESENT_PARAMETERS* pp, HWND window, int width, int height);

// A popup window of its own class and a HAL device on it made through
// Direct3DCreate8, as the application makes it. Use with
// ASSERT_NO_FATAL_FAILURE.
void GlOpenWindowedDevice(const char* className, const char* title, int width, int height, HWND* window,
                          IDirect3D8** d3d, D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** device);

// Arms a device loss and presents: the device is lost and waits for a reset.
void GlLoseDevice(IDirect3DDevice8* device);
// Resets a lost device to a windowed back buffer of the given size.
void GlResetDevice(IDirect3DDevice8* device, HWND window, int width, int height);

// Clears to black, begins the scene and sets the state the tank scene leaves
// for the interface drawn over it.
void GlBeginInterfaceFrame(IDirect3DDevice8* device);
// Ends the scene and reads the back buffer back, expected width x height.
std::vector<uint32_t> GlEndFrame(IDirect3DDevice8* device, int width, int height);

// A 640 x 480 device with the generated interface sheet sh00.dds loaded;
// skipped without generated data.
class GlSheetDraw : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    HWND window = nullptr;
    IDirect3DDevice8* device = nullptr;
    CTextureManager textures;
    IDirect3DTexture8* sheet = nullptr;
};

// A 640 x 480 device with the application's share of a 2D screen around it
// and one scene of that screen, drawn after the tank as the application does.
template <class Scene>
class GlSceneDraw : public ::testing::Test {
public:
    // The device and the harness; the fixture sets its context up after it.
    void OpenHarness() {
        device = PlatformCreateTestDevice(640, 480, &window);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(harness.Setup(device, window, 640, 480)) << harness.error;
    }
    // Sets the frame clock to `start` and makes the scene.
    void StartScene(DWORD start) {
        TitleSetFrameTime(start);
        scene = new Scene;
        ASSERT_EQ(scene->Init(&harness.context), 1);
    }
    void TearDown() override {
        delete scene;
        scene = nullptr;
        harness.interfaceTextures.FreeAll();
        harness.renderDevice.Release();
        if (device) device->Release();
        if (window) PlatformDestroyTestWindow(window);
    }
    void Draw() {
        ASSERT_TRUE(TitleDrawFrame(device, scene, &pixels, &width, &height));
        ASSERT_EQ(width, 640);
        ASSERT_EQ(height, 480);
        std::string message;
        EXPECT_TRUE(PlatformGlErrorFree(&message)) << message;
    }
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    uint32_t Rgb(int x, int y) const { return At(x, y) & 0x00ffffff; }

    HWND window = nullptr;
    IDirect3DDevice8* device = nullptr;
    TitleHarness harness;
    Scene* scene = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};
